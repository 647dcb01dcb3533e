// Helpers of the form and settings tests: a view that records what the form does
// to its controls and a private temporary program folder (files: support/Files.h).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/FormView.h"
#include "app/Unit1.h"
#include "support/Files.h"
#include "support/RecordingView.h"

namespace formtest {

using testsupport::ReadBytes;
using testsupport::RecordingView;
using testsupport::WriteBytes;

// The controls as show sets them when there is no settings file.
inline void ExpectDefaultControls(const RecordingView& v) {
    EXPECT_EQ(v.Left, 50);
    EXPECT_EQ(v.Top, 50);
    EXPECT_TRUE(v.Radio1);
    EXPECT_FALSE(v.Radio2);
    EXPECT_EQ(v.Kind, 0);
    EXPECT_EQ(v.Edit, u"1");
    EXPECT_EQ(v.Colour, 0);
}

// Lines joined with CR LF after each, as the host and the program write them.
inline std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

inline const std::string kBom = "\xEF\xBB\xBF";

// The lines of a text, each without its LF or CR LF (standard error is in text mode on
// Windows).
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

// A fresh, empty folder that stands for the program folder; removed afterwards.
class ProgramDir : public testsupport::TempDir {
public:
    ProgramDir() : testsupport::TempDir("app") {}
    // The path the form takes for the executable's: settings file "rq62.dat" beside it.
    std::u16string ExePath() const { return (Path / "rq62.exe").u16string(); }
};

// A form on a recording view whose program folder is `dir`.
struct FormOnView {
    explicit FormOnView(const ProgramDir& dir) : Form(View, dir.ExePath()) { View.Form = &Form; }
    RecordingView View;
    TForm1 Form;
};

}  // namespace formtest
