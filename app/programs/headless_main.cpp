// rq62-headless: runs the program's whole flow without a window, as a user who
// opens the dialog and presses OK without touching any control.
//
//   rq62-headless [--curves] [DIR]
//
// --curves asks for the curve mode, as rq62.exe /curves does: the crossings with
// circles, arcs and ellipses follow the segments' own.
// DIR (default: this program's own folder) stands for the program folder: the
// exchange file is DIR/JWC_TEMP.TXT and the settings file DIR/rq62.dat. Every status
// text that the dialog would paint goes to standard error, one per line, in UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "app/ProgramArgs.h"
#include "app/Unit1.h"
#include "platform/Platform.h"

namespace {

// Holds the controls' state as plain values; closing runs the form's close handler.
class HeadlessView final : public FormView {
public:
    TForm1* Form = nullptr;

    void CheckRadioButton1() override { Marker = false; }
    void CheckRadioButton2() override { Marker = true; }
    bool RadioButton2Checked() override { return Marker; }

    void SetComboBox1ItemIndex(int32_t index) override { Kind = index >= 0 && index < 7 ? index : -1; }
    int32_t ComboBox1ItemIndex() override { return Kind; }

    void SetEdit1Text(std::u16string_view text) override { Magnification.assign(text); }
    std::u16string Edit1Text() override { return Magnification; }

    void ClearComboBox2() override {
        Colours = 0;
        Colour = -1;
    }
    void AddComboBox2Item(std::u16string_view) override { ++Colours; }
    void SetComboBox2ItemIndex(int32_t index) override { Colour = index >= 0 && index < Colours ? index : -1; }
    int32_t ComboBox2ItemIndex() override { return Colour; }

    void PaintLabelM(std::u16string_view text) override {
        std::string line = platform::ToUtf8(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    void SetFormPos(int32_t left, int32_t top) override {
        Left = left;
        Top = top;
    }
    int32_t FormLeft() override { return Left; }
    int32_t FormTop() override { return Top; }

    void Close() override {
        if (Form) Form->FormClose();
    }

private:
    bool Marker = false;
    int32_t Kind = 0;
    std::u16string Magnification;
    int32_t Colours = 0;
    int32_t Colour = -1;
    int32_t Left = 0;
    int32_t Top = 0;
};

int Run(const std::vector<std::u16string>& args) {
    const ProgramArgs parsed = ParseProgramArgs(args, ProgramEntry::Headless);
    if (!parsed.usable) {
        std::fputs("usage: rq62-headless [--curves] [DIR]\n", stderr);
        return 2;
    }
    std::u16string dir = parsed.dir;
    if (dir.empty()) dir = ExtractFilePath(platform::ExecutablePath());
    if (dir.empty() || !platform::IsPathDelimiter(dir.back())) dir += platform::PathSeparator();
    HeadlessView view;
    // The form derives both files from the executable's path: DIR/rq62 gives
    // DIR/JWC_TEMP.TXT and DIR/rq62.dat.
    TForm1 form(view, dir + u"rq62");
    form.CurveMode = parsed.curves;
    view.Form = &form;
    form.FormShow();
    form.Button1Click();
    return 0;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> args;
    for (int k = 1; k < argc; ++k) {
        std::u16string a;
        for (const wchar_t* p = argv[k]; *p; ++p) a += static_cast<char16_t>(*p);
        args.push_back(std::move(a));
    }
    return Run(args);
}
#else
int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int k = 1; k < argc; ++k) args.push_back(platform::FromUtf8(argv[k]));
    return Run(args);
}
#endif
