// FormView: what the form's flow needs from its window, one group of calls per
// control of the dialog. The Win32 dialog, the headless driver and the tests each
// implement it, so that all of them run the very same flow in TForm1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class FormView {
public:
    virtual ~FormView() = default;

    // RadioButton1 "点" and RadioButton2 "点マーカー" form one group: checking one
    // unchecks the other.
    virtual void CheckRadioButton1() = 0;
    virtual void CheckRadioButton2() = 0;
    virtual bool RadioButton2Checked() = 0;

    // ComboBox1, the marker kind list; -1 means no selection.
    virtual void SetComboBox1ItemIndex(int32_t index) = 0;
    virtual int32_t ComboBox1ItemIndex() = 0;

    // Edit1, the magnification text.
    virtual void SetEdit1Text(std::u16string_view text) = 0;
    virtual std::u16string Edit1Text() = 0;

    // ComboBox2, the colour list, filled on show; -1 means no selection.
    virtual void ClearComboBox2() = 0;  // removes the selection and every item
    virtual void AddComboBox2Item(std::u16string_view text) = 0;
    virtual void SetComboBox2ItemIndex(int32_t index) = 0;
    virtual int32_t ComboBox2ItemIndex() = 0;

    // LabelM, the status label: shows the text and repaints it at once.
    virtual void PaintLabelM(std::u16string_view text) = 0;

    // The window's left and top edge in screen pixels.
    virtual void SetFormPos(int32_t left, int32_t top) = 0;
    virtual int32_t FormLeft() = 0;
    virtual int32_t FormTop() = 0;

    // Closes the window; closing runs TForm1::FormClose once, before this returns.
    virtual void Close() = 0;
};
