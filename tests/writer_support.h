// Helpers of the writer tests: the command buffer as UTF-8 lines for readable
// failures, and a table row type of calls in, exact lines out.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/TextSave_internal.h"

namespace writer_test {

inline std::string U8(std::u16string_view s) {
    std::string out;
    platform::detail::AppendUtf8(out, s);
    return out;
}

// The valid lines of the command buffer.
inline std::vector<std::string> Out(const TJGdata& d) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < d.t_MemN; ++i) lines.push_back(U8(d.t_Mem[static_cast<size_t>(i)]));
    return lines;
}

struct CallCase {
    const char* name;
    std::function<void(TJGdata&)> calls;
    std::vector<std::string> lines;
};

inline std::ostream& operator<<(std::ostream& os, const CallCase& c) {
    return os << c.name;
}

// Runs the case on a document prepared for output (S_Init done).
inline std::vector<std::string> RunCase(const CallCase& c) {
    TJGdata d;
    d.S_Init();
    c.calls(d);
    return Out(d);
}

// Runs every case of a table, each named in its failures.
inline void RunAll(const std::vector<CallCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunCase(c), c.lines);
    }
}

}  // namespace writer_test
