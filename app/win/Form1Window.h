// Form1Window: the program's one dialog on Win32. It builds the window from the
// layout table (resources/Form1Layout.h), gives TForm1 its controls through FormView
// and only moves values between the controls and the form; the flow is TForm1's.
#pragma once

#include <windows.h>

#include <string>

#include "app/FormView.h"
#include "app/Unit1.h"

class Form1Window final : public FormView {
public:
    // `exePath` as for TForm1: empty means the running executable's own path.
    explicit Form1Window(std::u16string exePath = {});
    ~Form1Window() override;
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    // Creates the window, runs the form's show handler and shows it. False when
    // the window could not be created.
    bool Show(HINSTANCE instance, int cmdShow);
    HWND Handle() const { return Dlg; }
    TForm1& Form() { return Model; }

    // Serves messages, with dialog navigation and keys, until the window is gone.
    static int RunMessageLoop(HWND dlg);

    // FormView
    void CheckRadioButton1() override;
    void CheckRadioButton2() override;
    bool RadioButton2Checked() override;
    void SetComboBox1ItemIndex(int32_t index) override;
    int32_t ComboBox1ItemIndex() override;
    void SetEdit1Text(std::u16string_view text) override;
    std::u16string Edit1Text() override;
    void ClearComboBox2() override;
    void AddComboBox2Item(std::u16string_view text) override;
    void SetComboBox2ItemIndex(int32_t index) override;
    int32_t ComboBox2ItemIndex() override;
    void PaintLabelM(std::u16string_view text) override;
    void SetFormPos(int32_t left, int32_t top) override;
    int32_t FormLeft() override;
    int32_t FormTop() override;
    void Close() override;

private:
    TForm1 Model;
    HWND Dlg = nullptr;
    HFONT Font = nullptr;
    HBRUSH GreenBrush = nullptr;
    HBRUSH MemoBrush = nullptr;
    HICON BigIcon = nullptr;
    HICON SmallIcon = nullptr;
    bool Closed = false;

    static INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR OnMessage(UINT msg, WPARAM wp, LPARAM lp);
    void OnInitDialog();
    void OnCommand(int id, int code);
    void OnClose();
    void OnPaint();
    INT_PTR OnControlColour(HDC dc, HWND control);

    void CreateControls();
    void FitClientArea();
    void FitComboHeight(HWND combo, int height);
    HWND Item(int id) const { return ::GetDlgItem(Dlg, id); }
};
