// A dialog without a window, for the form tests and the fuzz checks: the controls are
// plain values that record what the form does to them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/FormView.h"
#include "app/Unit1.h"

namespace testsupport {

// As on a fresh dialog: first marker kind selected, magnification "1", empty colour list.
class RecordingView : public FormView {
public:
    TForm1* Form = nullptr;

    bool Radio1 = true;
    bool Radio2 = false;
    int32_t Kind = 0;
    std::u16string Edit = u"1";
    std::vector<std::u16string> Colours;
    int32_t Colour = -1;
    std::vector<std::u16string> Painted;
    std::function<void(std::u16string_view)> OnPaint;
    int32_t Left = 0;
    int32_t Top = 0;
    int Closes = 0;

    void CheckRadioButton1() override { Radio1 = true, Radio2 = false; }
    void CheckRadioButton2() override { Radio1 = false, Radio2 = true; }
    bool RadioButton2Checked() override { return Radio2; }
    // The lists keep whatever index they are given, so that tests see the form's own
    // mapping of out-of-range indexes to -1.
    void SetComboBox1ItemIndex(int32_t index) override { Kind = index; }
    int32_t ComboBox1ItemIndex() override { return Kind; }
    void SetEdit1Text(std::u16string_view text) override { Edit.assign(text); }
    std::u16string Edit1Text() override { return Edit; }
    void ClearComboBox2() override {
        Colours.clear();
        Colour = -1;
    }
    void AddComboBox2Item(std::u16string_view text) override { Colours.emplace_back(text); }
    void SetComboBox2ItemIndex(int32_t index) override { Colour = index; }
    int32_t ComboBox2ItemIndex() override { return Colour; }
    void PaintLabelM(std::u16string_view text) override {
        Painted.emplace_back(text);
        if (OnPaint) OnPaint(text);
    }
    void SetFormPos(int32_t left, int32_t top) override { Left = left, Top = top; }
    int32_t FormLeft() override { return Left; }
    int32_t FormTop() override { return Top; }
    void Close() override {
        ++Closes;
        if (Form) Form->FormClose();
    }
};

}  // namespace testsupport
