// The dialog built in this process from the same code as rq62.exe, for what another
// process cannot see: every control's font, the input method switched off where
// digits are typed, the colours and raised panel edges as painted, and the status
// label painted at once while the run holds the message loop.
#include <windows.h>

#include <imm.h>

#include <gtest/gtest.h>

#include <string>

#include "app/win/Form1Window.h"
#include "form_test_support.h"
#include "resources/Form1Layout.h"

using formtest::ProgramDir;

namespace {

COLORREF Rgb(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Serves this thread's pending messages, so that the window has painted.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class Form1WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteBytes(Dir.File("JWC_TEMP.TXT"), "hq\r\n 0 0 100 100\r\n 0 100 100 0\r\n");
        ASSERT_TRUE(Window.Show(GetModuleHandleW(nullptr), SW_SHOWNOACTIVATE));
        UpdateWindow(Window.Handle());
        Pump();
    }
    void TearDown() override {
        if (IsWindow(Window.Handle())) Window.Form().Button2Click();
    }

    HWND Item(form1::Id id) const { return GetDlgItem(Window.Handle(), id); }

    COLORREF PixelAt(int x, int y) const {
        HDC dc = GetDC(Window.Handle());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(Window.Handle(), dc);
        return c;
    }

    ProgramDir Dir;
    Form1Window Window{Dir.ExePath()};
};

TEST_F(Form1WindowTest, EveryControlUsesTahomaOfCharacterHeight13) {
    for (const form1::Control& c : form1::kControls) {
        if (c.kind == form1::Kind::Panel) continue;
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        auto font = reinterpret_cast<HFONT>(SendMessageW(Item(c.id), WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW lf{};
        ASSERT_NE(GetObjectW(font, sizeof(lf), &lf), 0);
        EXPECT_EQ(std::wstring(lf.lfFaceName), L"Tahoma");
        EXPECT_EQ(lf.lfHeight, -form1::kFontHeight);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_FALSE(lf.lfItalic);
        // The face the system really draws with, not only the one asked for.
        HDC dc = GetDC(Item(c.id));
        HGDIOBJ old = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        SelectObject(dc, old);
        ReleaseDC(Item(c.id), dc);
        EXPECT_EQ(std::wstring(face), L"Tahoma");
    }
}

// The input method is off exactly where the table says: the lists and the
// magnification; the note keeps the system's own (its negative twin).
TEST_F(Form1WindowTest, InputMethodIsOffInTheListsAndTheMagnification) {
    for (const form1::Control& c : form1::kControls) {
        if (c.kind == form1::Kind::Panel) continue;
        if (!c.imeOff && c.id != form1::kMemo1) continue;
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        HIMC context = ImmGetContext(Item(c.id));
        EXPECT_EQ(context == nullptr, c.imeOff);
        if (context) ImmReleaseContext(Item(c.id), context);
    }
}

TEST_F(Form1WindowTest, PaintsMoneyGreenRaisedPanelsAndTheNoteColour) {
    const COLORREF green = Rgb(form1::kMoneyGreen);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(light, green);
    ASSERT_NE(shadow, green);
    const form1::Rect p1 = form1::ClientRect(form1::kPanel1);
    const form1::Rect p2 = form1::ClientRect(form1::kPanel2);
    struct Row {
        const char* what;
        int x, y;
        COLORREF expected;
    } rows[] = {
        {"window background", 262, 60, green},
        {"Panel2 background", 300, p2.top + 20, green},
        {"Panel1 left edge", p1.left, 60, light},
        {"Panel1 top edge", 262, p1.top, light},
        {"Panel1 right edge", p1.left + p1.width - 1, 60, shadow},
        {"Panel1 bottom edge", 262, p1.top + p1.height - 1, shadow},
        {"Panel2 top edge", 300, p2.top, light},
        {"Panel2 bottom edge", 300, p2.top + p2.height - 1, shadow},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(PixelAt(r.x, r.y), r.expected);
    }
    // The note's first line is short: right of it, the note's background shows.
    HWND memo = Item(form1::kMemo1);
    RECT inside;
    GetClientRect(memo, &inside);
    POINT pt{inside.right - 8, inside.top + 6};
    MapWindowPoints(memo, Window.Handle(), &pt, 1);
    EXPECT_EQ(PixelAt(pt.x, pt.y), Rgb(form1::kMemoColour));
}

// While the run holds the message loop, each new status text is on screen before
// the run goes on: nothing of the label is left waiting to be painted.
TEST_F(Form1WindowTest, StatusTextIsPaintedAtOnce) {
    HWND label = Item(form1::kLabelM);
    InvalidateRect(Window.Handle(), nullptr, TRUE);
    Window.PaintLabelM(u"線分データ参照中です");
    EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE));
    wchar_t text[64] = {};
    GetWindowTextW(label, text, 64);
    EXPECT_EQ(std::wstring(text), L"線分データ参照中です");
}

TEST_F(Form1WindowTest, ShowFillsTheControlsFromTheModel) {
    EXPECT_EQ(Window.Edit1Text(), u"1");
    EXPECT_EQ(Window.ComboBox1ItemIndex(), 0);
    EXPECT_EQ(Window.ComboBox2ItemIndex(), 0);
    EXPECT_FALSE(Window.RadioButton2Checked());
    EXPECT_EQ(SendMessageW(Item(form1::kComboBox2), CB_GETCOUNT, 0, 0), 266);
    wchar_t text[64] = {};
    GetWindowTextW(Item(form1::kLabelM), text, 64);
    EXPECT_EQ(std::wstring(text), L"線分：2");
    // The view's calls reach the controls and read back as set.
    Window.CheckRadioButton2();
    EXPECT_TRUE(Window.RadioButton2Checked());
    EXPECT_EQ(IsDlgButtonChecked(Window.Handle(), form1::kRadioButton1), BST_UNCHECKED);
    Window.SetComboBox1ItemIndex(-1);
    EXPECT_EQ(Window.ComboBox1ItemIndex(), -1);
    Window.SetEdit1Text(u"2.5");
    EXPECT_EQ(Window.Edit1Text(), u"2.5");
}

// OK runs the whole flow in the window's close: the answer is written and the window
// is gone when the click returns.
TEST_F(Form1WindowTest, OkWritesTheAnswerAndClosesTheWindow) {
    const std::string before = testsupport::ReadBytes(Dir.File("JWC_TEMP.TXT"));
    Window.Form().Button1Click();
    EXPECT_FALSE(IsWindow(Window.Handle()));
    const std::string answer = testsupport::ReadBytes(Dir.File("JWC_TEMP.TXT"));
    EXPECT_NE(answer, before);
    EXPECT_NE(answer.find("pt 50 50\r\n"), std::string::npos) << answer;
    EXPECT_TRUE(std::filesystem::exists(Dir.File("rq62.dat")));
}

// The note is read-only and takes no keys of the dialog's: Enter in it presses OK,
// Escape presses Cancel.
TEST(Form1WindowKeys, EnterAndEscapeInTheNoteReachTheButtons) {
    const std::string input = "hq\r\n 0 0 100 100\r\n 0 100 100 0\r\n";
    struct Row {
        WPARAM key;
        bool answered;
    } rows[] = {{VK_RETURN, true}, {VK_ESCAPE, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        ProgramDir dir;
        testsupport::WriteBytes(dir.File("JWC_TEMP.TXT"), input);
        Form1Window window{dir.ExePath()};
        ASSERT_TRUE(window.Show(GetModuleHandleW(nullptr), SW_SHOWNOACTIVATE));
        HWND memo = GetDlgItem(window.Handle(), form1::kMemo1);
        SetFocus(memo);
        ASSERT_EQ(GetFocus(), memo);
        PostMessageW(memo, WM_KEYDOWN, r.key, 1);
        // Key-up flags (previous state, transition) and a repeat count of 1, as a bit pattern.
        PostMessageW(memo, WM_KEYUP, r.key, static_cast<LPARAM>(0xC0000001));
        const ULONGLONG deadline = GetTickCount64() + 10000;
        MSG msg;
        while (IsWindow(window.Handle()) && GetTickCount64() < deadline) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                Sleep(5);
                continue;
            }
            if (IsDialogMessageW(window.Handle(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        EXPECT_FALSE(IsWindow(window.Handle()));
        EXPECT_EQ(testsupport::ReadBytes(dir.File("JWC_TEMP.TXT")) != input, r.answered);
        EXPECT_EQ(std::filesystem::exists(dir.File("rq62.dat")), r.answered);
        if (IsWindow(window.Handle())) window.Form().Button2Click();
    }
}

}  // namespace
