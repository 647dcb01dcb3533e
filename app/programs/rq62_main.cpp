// rq62.exe: the program the host starts. The window owns its task-bar button and
// carries the program's title; when it has closed, the process ends with 0.
//   rq62.exe            the segments' crossings (the launcher rq62.bat)
//   rq62.exe /curves    with circles, arcs and ellipses too (rq62_curves.bat)
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/ProgramArgs.h"
#include "app/win/Form1Window.h"

namespace {

// The arguments after the program's name, split as Windows splits any command line.
std::vector<std::u16string> CommandLineArgs() {
    std::vector<std::u16string> args;
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int k = 1; k < argc; ++k) {
        std::u16string a;
        for (const wchar_t* p = argv[k]; *p; ++p) a += static_cast<char16_t>(*p);
        args.push_back(std::move(a));
    }
    ::LocalFree(argv);
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow) {
    // The manifest asks for the themed controls; they must be registered first.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    Form1Window window;
    window.Form().CurveMode = ParseProgramArgs(CommandLineArgs(), ProgramEntry::Dialog).curves;
    if (!window.Show(instance, cmdShow)) return 0;
    return Form1Window::RunMessageLoop(window.Handle());
}
