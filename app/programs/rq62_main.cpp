// rq62.exe: the program the host starts. The window owns its task-bar button and
// carries the program's title; when it has closed, the process ends with 0.
#include <windows.h>

#include <commctrl.h>

#include "app/win/Form1Window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow) {
    // The manifest asks for the themed controls; they must be registered first.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    Form1Window window;
    if (!window.Show(instance, cmdShow)) return 0;
    return Form1Window::RunMessageLoop(window.Handle());
}
