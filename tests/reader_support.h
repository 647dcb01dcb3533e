// Helpers of the reader's tests: feeding lines to a document, fixture paths, and
// whether the ANSI code page is CP932 (scratch files: support/Files.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"

namespace readertest {

// Passes each line to the reader as the file loop would.
inline void Feed(TJGdata& d, std::initializer_list<std::u16string_view> lines) {
    for (std::u16string_view l : lines) d.ReadTempLine(l);
}

inline std::filesystem::path FixtureDir() {
    return std::filesystem::path(RQ62_SOURCE_DIR) / "tests" / "data" / "reader";
}

inline std::u16string U16(const std::filesystem::path& p) {
    return p.u16string();
}

// The lines of a loaded text, as strings.
inline std::vector<std::u16string> LinesOf(const platform::TextLines& t) {
    std::vector<std::u16string> v;
    for (size_t i = 0; i < t.Count(); ++i) v.emplace_back(t.Line(i));
    return v;
}

// CP932 expectations hold on POSIX always, and on Windows only under code page 932.
inline bool AnsiIsCp932() {
    return platform::DecodeAnsi("\x82\xA0\x8A\xBF") == u"\u3042\u6F22";
}

}  // namespace readertest

// Windows takes its ANSI code page from the system (Wine: from LANG); POSIX builds are CP932.
#ifdef _WIN32
#define READER_REQUIRE_CP932() \
    if (!readertest::AnsiIsCp932()) GTEST_SKIP() << "the ANSI code page is not 932 (run Wine with LANG=ja_JP.UTF-8)"
#else
#define READER_REQUIRE_CP932() ASSERT_TRUE(readertest::AnsiIsCp932()) << "CP932 through iconv is missing"
#endif
