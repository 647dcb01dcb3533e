// The dialog Form1 as data: every control with its form name, kind, parent, place,
// size and caption, in the order that is both the windows' stacking order and the
// tab order. The Win32 front end builds the window from this table alone, and the
// GUI tests check the window on screen against it. No Win32 types here: the table is
// plain data that any build can read.
#pragma once

#include <cstdint>
#include <string_view>

namespace form1 {

// The window: client size at 96 dpi, caption and colours (0xRRGGBB).
inline constexpr int32_t kClientWidth = 473;
inline constexpr int32_t kClientHeight = 206;
inline constexpr std::u16string_view kCaption = u"rq62－線分交点に点を作図";
inline constexpr uint32_t kMoneyGreen = 0xC0DCC0;
inline constexpr uint32_t kMemoColour = 0xBBEBF4;
// Every control's font: Tahoma, character height 13 pixels (a negative LOGFONT height).
inline constexpr std::u16string_view kFontFace = u"Tahoma";
inline constexpr int32_t kFontHeight = 13;
inline constexpr int32_t kEdit1MaxChars = 16;

enum class Kind {
    Panel,          // a raised panel, painted by the window itself
    GroupBox,
    RadioButton,
    Label,
    DropDownList,   // choose only, no typing
    Edit,
    Memo,           // read-only note, vertical scroll bar, no word wrap, no tab stop
    StatusLabel,    // centred text
    DefaultButton,  // Enter presses it
    CancelButton,   // Escape presses it
};

// Control identifiers: the buttons carry the dialog manager's OK and Cancel numbers,
// so that Enter and Escape reach them without special handling.
enum Id : int32_t {
    kNone = 0,
    kButton1 = 1,  // IDOK
    kButton2 = 2,  // IDCANCEL
    kPanel1 = 100,
    kPanel2,
    kGroupBox2,
    kRadioButton1,
    kRadioButton2,
    kLabel1,
    kComboBox1,
    kLabel2,
    kEdit1,
    kLabel3,
    kComboBox2,
    kMemo1,
    kLabelM,
};

struct Control {
    Id id;
    std::u16string_view name;  // the form name
    Kind kind;
    Id parent;                 // kNone: the window's client area
    int32_t left, top, width, height;  // relative to the parent's client area
    std::u16string_view caption;
    bool imeOff;               // the input method editor is switched off here
};

// Stacking and tab order: a group box comes before what it holds, so that its access
// key moves the focus to the first control inside it.
inline constexpr Control kControls[] = {
    {kPanel1, u"Panel1", Kind::Panel, kNone, 0, 0, 473, 165, u"", false},
    {kPanel2, u"Panel2", Kind::Panel, kNone, 0, 165, 473, 41, u"", false},
    {kGroupBox2, u"GroupBox2", Kind::GroupBox, kPanel1, 8, 8, 249, 105, u"作図タイプ(&S)", false},
    {kRadioButton1, u"RadioButton1", Kind::RadioButton, kGroupBox2, 8, 24, 89, 17, u"点", false},
    {kRadioButton2, u"RadioButton2", Kind::RadioButton, kGroupBox2, 112, 24, 113, 17, u"点マーカー", false},
    {kLabel1, u"Label1", Kind::Label, kGroupBox2, 112, 52, 38, 16, u"種類：", false},
    {kComboBox1, u"ComboBox1", Kind::DropDownList, kGroupBox2, 160, 48, 73, 24, u"", true},
    {kLabel2, u"Label2", Kind::Label, kGroupBox2, 112, 76, 38, 16, u"倍率：", false},
    {kEdit1, u"Edit1", Kind::Edit, kGroupBox2, 160, 72, 73, 24, u"1", true},
    {kLabel3, u"Label3", Kind::Label, kPanel1, 88, 124, 30, 16, u"線色", false},
    {kComboBox2, u"ComboBox2", Kind::DropDownList, kPanel1, 128, 120, 113, 24, u"", true},
    {kMemo1, u"Memo1", Kind::Memo, kPanel1, 272, 8, 193, 137, u"", false},
    {kLabelM, u"LabelM", Kind::StatusLabel, kPanel1, 1, 148, 471, 16, u"", false},
    {kButton1, u"Button1", Kind::DefaultButton, kPanel2, 4, 4, 85, 35, u"ＯＫ (&Y)", false},
    {kButton2, u"Button2", Kind::CancelButton, kPanel2, 100, 4, 130, 35, u"キャンセル (&N)", false},
};

inline constexpr const Control* Find(Id id) {
    for (const Control& c : kControls)
        if (c.id == id) return &c;
    return nullptr;
}

struct Rect {
    int32_t left, top, width, height;
};

// A control's place in the window's client area: its own place plus its parents'.
inline constexpr Rect ClientRect(Id id) {
    const Control* c = Find(id);
    if (!c) return {0, 0, 0, 0};
    Rect r{c->left, c->top, c->width, c->height};
    for (const Control* p = Find(c->parent); p; p = Find(p->parent)) {
        r.left += p->left;
        r.top += p->top;
    }
    return r;
}

// The marker kind list, in order.
inline constexpr std::u16string_view kComboBox1Items[] = {u"＊", u"○", u"・", u"＋", u"□", u"△", u"×"};

// The note in Memo1, line by line; the indented lines begin with the ideographic blank.
inline constexpr std::u16string_view kMemo1Lines[] = {
    u"○現在のレイヤ",
    u"（書込みレイヤ）に",
    u"　作図します",
    u"○寸法図形・寸法属性は",
    u"　処理対象外です",
    u"○曲線属性が同じ場合",
    u"　交点が線分端点となる",
    u"　場合は点作図を行いません",
    u"　",
    u"◆ブロック図形内のもの",
    u"　は処理出来ませんので",
    u"　御注意下さい。",
    u"　ブロック編集内で行う",
    u"　場合には、本ソフトを",
    u"　Jw_cadのインストール・",
    u"　フォルダに配置して",
    u"　実行を行う必要がある",
    u"　場合があります。",
};

}  // namespace form1
