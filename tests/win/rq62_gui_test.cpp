// rq62.exe as the user meets it: the program is started in a folder of its own, its
// window is read from outside (another process, as a user's tools would see it) and
// driven with posted keys; the files it leaves are compared byte for byte with what
// the headless driver writes for the same input and choices.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "form_test_support.h"
#include "support/RunProgram.h"
#include "support/StartProcess.h"
#include "resources/Form1Layout.h"

using formtest::ProgramDir;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
namespace fs = std::filesystem;

namespace {

const fs::path kExe = RQ62_EXE;
const fs::path kDriver = RQ62_HEADLESS_EXE;
const fs::path kFixture = fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "app" / "cp932-points" / "in";
// Segments, circles, arcs and ellipses crossing at chosen points: the curve mode's drawing.
const fs::path kCurveFixture = fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "app" / "curves-markers" / "in";

constexpr DWORD kWindowDeadlineMs = 20000;
constexpr DWORD kStateDeadlineMs = 10000;
constexpr DWORD kExitDeadlineMs = 20000;

// ---- small helpers ---------------------------------------------------------------------

std::string Utf8(std::wstring_view s) {
    if (s.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Utf8(std::u16string_view s) { return Utf8(std::wstring(s.begin(), s.end())); }

// Polls until `done` holds or the deadline passes; posted work is done later by the
// other process, so every expectation on it waits like this.
bool WaitUntil(const std::function<bool()>& done, DWORD deadlineMs = kStateDeadlineMs) {
    const ULONGLONG end = GetTickCount64() + deadlineMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(15);
    }
}

// A message sent to the other process, with a deadline so that a hung dialog fails
// the test instead of hanging it.
LRESULT Send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(w, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &result)) {
        ADD_FAILURE() << "message " << msg << " got no answer";
        return LRESULT(-12345);
    }
    return static_cast<LRESULT>(result);
}

// GetWindowText does not ask another process's controls: WM_GETTEXT does.
std::string Text(HWND w) {
    const LRESULT len = Send(w, WM_GETTEXTLENGTH);
    if (len < 0) return "<no text>";
    std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
    const LRESULT got = Send(w, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return Utf8(buf);
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const LRESULT count = Send(combo, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT len = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
        if (len < 0) {
            items.push_back("<no item>");
            continue;
        }
        std::wstring buf(static_cast<size_t>(len) + 1, L'\0');
        const LRESULT got = Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
        buf.resize(got > 0 ? static_cast<size_t>(got) : 0);
        items.push_back(Utf8(buf));
    }
    return items;
}

std::string ClassOf(HWND w) {
    wchar_t buf[64] = {};
    GetClassNameW(w, buf, 64);
    return Utf8(buf);
}

LONG_PTR Style(HWND w) { return GetWindowLongPtrW(w, GWL_STYLE); }

const form1::Control* ControlOf(HWND w) {
    return w ? form1::Find(static_cast<form1::Id>(GetWindowLongPtrW(w, GWLP_ID))) : nullptr;
}

std::string NameOf(HWND w) {
    if (!w) return "(no focus)";
    const form1::Control* c = ControlOf(w);
    return c ? Utf8(c->name) : "(window " + ClassOf(w) + ")";
}

// Which of the host's lines are segments: exactly four numbers.
int CountSegmentLines(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string f;
        int numbers = 0;
        bool allNumbers = true;
        while (fields >> f) {
            char* end = nullptr;
            std::strtod(f.c_str(), &end);
            if (end != f.c_str() + f.size()) allNumbers = false;
            ++numbers;
        }
        if (allNumbers && numbers == 4) ++count;
    }
    return count;
}

std::vector<std::vector<std::string>> PointLines(const std::string& answer) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(answer);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        if (!f.empty() && f[0] == "pt") out.push_back(f);
    }
    return out;
}

std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
}

// What rq62.dat holds: the window's outer top-left and the choices.
struct Settings {
    int left, top, stp, kind;
    std::string magnification;
    int colour;

    // As a user or an older version may have left it: LF lines, no byte order mark.
    std::string Written() const {
        std::string s;
        for (const std::string& l : Lines()) s += l + "\n";
        return s;
    }
    // As the program writes it.
    std::string Saved() const { return formtest::kBom + formtest::Crlf(Lines()); }
    std::vector<std::string> Lines() const {
        return {std::to_string(left), std::to_string(top), std::to_string(stp), std::to_string(kind), magnification,
                std::to_string(colour)};
    }
};

const Settings kDefaults{50, 50, 0, 0, "1", 0};

// A program folder: a copy of rq62.exe, the host's file and, when given, settings.
struct ProgramFolder {
    ProgramDir Dir;
    std::string Input;

    explicit ProgramFolder(const std::string* settings, const fs::path& fixture = kFixture) {
        fs::copy_file(kExe, Dir.File("rq62.exe"));
        Input = ReadBytes(fixture / "JWC_TEMP.TXT");
        WriteBytes(Dir.File("JWC_TEMP.TXT"), Input);
        if (settings) WriteBytes(Dir.File("rq62.dat"), *settings);
    }
    fs::path Exe() const { return Dir.File("rq62.exe"); }
    std::string Answer() const { return ReadBytes(Dir.File("JWC_TEMP.TXT")); }
    std::string SavedSettings() const { return ReadBytes(Dir.File("rq62.dat")); }
};

// The headless driver's answer for the host file `input` and settings `settings`
// (null: none); the settings it saves come back in `saved`. `curves` runs it in curve mode.
std::string HeadlessAnswer(const std::string& input, const std::string* settings, std::string* saved = nullptr,
                           bool curves = false) {
    ProgramDir dir;
    TempDir logs;
    WriteBytes(dir.File("JWC_TEMP.TXT"), input);
    if (settings) WriteBytes(dir.File("rq62.dat"), *settings);
    std::vector<fs::path> args{dir.Path};
    if (curves) args.insert(args.begin(), "--curves");
    EXPECT_EQ(testsupport::RunProgram(kDriver, args, logs.File("stderr.txt")), 0);
    if (saved) *saved = ReadBytes(dir.File("rq62.dat"));
    return ReadBytes(dir.File("JWC_TEMP.TXT"));
}

// After an OK: the answer and the settings are what the headless driver writes from the
// same input with the settings the dialog saved, and the settings are `expected`.
void ExpectOkFiles(const ProgramFolder& folder, const Settings& expected, bool curves = false) {
    const std::string saved = folder.SavedSettings();
    EXPECT_EQ(saved, expected.Saved());
    std::string headlessSaved;
    const std::string answer = HeadlessAnswer(folder.Input, &saved, &headlessSaved, curves);
    EXPECT_EQ(folder.Answer(), answer);
    EXPECT_NE(folder.Answer(), folder.Input);
    EXPECT_EQ(saved, headlessSaved);
}

// ---- the running program -------------------------------------------------------------

class Dialog {
public:
    Dialog() = default;
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;
    ~Dialog() { Stop(); }

    HWND Dlg = nullptr;
    DWORD Thread = 0;

    // Starts the program (with `args` after its quoted name, as the launcher writes them)
    // and waits until its window is on screen with a focused control.
    testing::AssertionResult Start(const fs::path& exe, std::wstring_view args = {}) {
        std::wstring cmd = L"\"" + exe.wstring() + L"\"";
        if (!args.empty()) cmd += L" " + std::wstring(args);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        if (!testsupport::StartProcess(exe, cmd, false, exe.parent_path(), si, Process))
            return testing::AssertionFailure() << "cannot start " << exe.string() << ": " << GetLastError();
        if (!WaitUntil([&] { return (Dlg = FindWindowOf(Process.dwProcessId)) != nullptr; }, kWindowDeadlineMs))
            return testing::AssertionFailure() << "no visible dialog window within " << kWindowDeadlineMs << " ms";
        Thread = GetWindowThreadProcessId(Dlg, nullptr);
        if (!WaitUntil([&] { return Focus() != nullptr; }))
            return testing::AssertionFailure() << "no control took the focus";
        return testing::AssertionSuccess();
    }

    // Waits for the process to end; its exit code, or -1 if it is still running.
    int WaitExit() {
        if (!Process.hProcess || WaitForSingleObject(Process.hProcess, kExitDeadlineMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(Process.hProcess, &code);
        return static_cast<int>(code);
    }

    // Ends a program that is still running (a failed test) and forgets it.
    void Stop() {
        if (!Process.hProcess) return;
        if (WaitForSingleObject(Process.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(Process.hProcess, 99);
            WaitForSingleObject(Process.hProcess, 10000);
        }
        CloseHandle(Process.hThread);
        CloseHandle(Process.hProcess);
        Process = {};
        Dlg = nullptr;
    }

    HWND Item(int id) const { return GetDlgItem(Dlg, id); }

    HWND Focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(Thread, &info) ? info.hwndFocus : nullptr;
    }

    testing::AssertionResult WaitFocus(int id) const {
        HWND want = Item(id);
        if (WaitUntil([&] { return Focus() == want; })) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "focus on " << NameOf(Focus()) << ", expected " << NameOf(want);
    }

    // The dialog manager's own way of moving the focus; posted, so it also marks that
    // everything posted before it has been handled once the focus is there.
    testing::AssertionResult FocusOn(int id) const {
        PostMessageW(Dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        return WaitFocus(id);
    }

    // A typed key, as the keyboard would deliver it to the focused control.
    void Key(UINT vk, HWND target = nullptr) const {
        if (!target) target = Focus();
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
        const LPARAM extended = (vk >= VK_PRIOR && vk <= VK_DOWN) ? (1 << 24) : 0;
        PostMessageW(target, WM_KEYDOWN, vk, 1 | scan | extended);
        PostMessageW(target, WM_KEYUP, vk, 1 | scan | extended | (1 << 30) | (LPARAM(1) << 31));
    }

    void Keys(UINT vk, int times, HWND target) const {
        for (int i = 0; i < times; ++i) Key(vk, target);
    }

    // Alt with a letter (an access key).
    void AltKey(char letter) const {
        HWND target = Focus();
        const UINT vk = static_cast<UINT>(letter);
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(target, WM_SYSKEYDOWN, vk, 1 | scan | (1 << 29));
        PostMessageW(target, WM_SYSKEYUP, vk, 1 | scan | (1 << 29) | (1 << 30) | (LPARAM(1) << 31));
    }

    void Type(HWND target, std::wstring_view text) const {
        for (wchar_t ch : text) PostMessageW(target, WM_CHAR, ch, 1);
    }

    bool Checked(int id) const { return Send(Item(id), BM_GETCHECK) == BST_CHECKED; }
    LRESULT Selection(int id) const { return Send(Item(id), CB_GETCURSEL); }

    POINT TopLeft() const {
        RECT rc{};
        GetWindowRect(Dlg, &rc);
        return {rc.left, rc.top};
    }

private:
    PROCESS_INFORMATION Process{};

    struct Search {
        DWORD pid;
        HWND found;
    };

    // A plain function: 32-bit Windows calls it with its own convention, which a
    // lambda cannot take.
    static BOOL CALLBACK MatchWindow(HWND w, LPARAM lp) {
        auto* s = reinterpret_cast<Search*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner != s->pid || !IsWindowVisible(w) || ClassOf(w) != "#32770") return TRUE;
        s->found = w;
        return FALSE;
    }

    static HWND FindWindowOf(DWORD pid) {
        Search search{pid, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

// ---- the window and its controls ------------------------------------------------------

const char* ClassFor(form1::Kind kind) {
    switch (kind) {
    case form1::Kind::GroupBox:
    case form1::Kind::RadioButton:
    case form1::Kind::DefaultButton:
    case form1::Kind::CancelButton: return "button";
    case form1::Kind::Label:
    case form1::Kind::StatusLabel: return "static";
    case form1::Kind::DropDownList: return "combobox";
    case form1::Kind::Edit:
    case form1::Kind::Memo: return "edit";
    case form1::Kind::Panel: break;
    }
    return "";
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The styles that make each kind behave as the user expects.
void ExpectKindStyles(const form1::Control& c, HWND w) {
    const LONG_PTR s = Style(w);
    const auto has = [s](LONG_PTR bits) { return (s & bits) == bits; };
    switch (c.kind) {
    case form1::Kind::GroupBox: EXPECT_EQ(s & BS_TYPEMASK, BS_GROUPBOX); break;
    case form1::Kind::RadioButton: EXPECT_EQ(s & BS_TYPEMASK, BS_AUTORADIOBUTTON); break;
    case form1::Kind::Label: EXPECT_FALSE(has(WS_TABSTOP)); break;
    case form1::Kind::DropDownList:
        EXPECT_EQ(s & 3, CBS_DROPDOWNLIST);
        EXPECT_TRUE(has(WS_TABSTOP));
        break;
    case form1::Kind::Edit:
        EXPECT_FALSE(has(ES_MULTILINE));
        EXPECT_FALSE(has(ES_READONLY));
        EXPECT_TRUE(has(WS_TABSTOP));
        EXPECT_EQ(Send(w, EM_GETLIMITTEXT), form1::kEdit1MaxChars);
        break;
    case form1::Kind::Memo:
        EXPECT_TRUE(has(ES_MULTILINE));
        EXPECT_TRUE(has(ES_READONLY));
        EXPECT_TRUE(has(WS_VSCROLL));
        EXPECT_TRUE(has(ES_AUTOHSCROLL)) << "the memo wraps its lines";
        EXPECT_FALSE(has(WS_TABSTOP));
        break;
    case form1::Kind::StatusLabel: EXPECT_EQ(s & SS_TYPEMASK, SS_CENTER); break;
    case form1::Kind::DefaultButton:
        EXPECT_EQ(s & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        EXPECT_TRUE(has(WS_TABSTOP));
        break;
    case form1::Kind::CancelButton:
        EXPECT_EQ(s & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_TRUE(has(WS_TABSTOP));
        break;
    case form1::Kind::Panel: break;
    }
}

std::string MemoText() {
    std::string text;
    for (std::u16string_view line : form1::kMemo1Lines) {
        if (!text.empty()) text += "\r\n";
        text += Utf8(line);
    }
    return text;
}

std::vector<std::string> ColourItems() {
    std::vector<std::string> items = {"現在線色"};
    for (int i = 1; i <= 9; ++i) items.push_back("線色" + std::to_string(i));
    for (int i = 1; i <= 256; ++i) items.push_back("SXF-" + std::to_string(i));
    return items;
}

TEST(DialogLooks, WindowAndEveryControlMatchTheLayoutTable) {
    const std::string settings = ReadBytes(kFixture / "rq62.dat");
    ProgramFolder folder(&settings);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));

    EXPECT_EQ(Text(d.Dlg), Utf8(form1::kCaption));
    RECT client{};
    GetClientRect(d.Dlg, &client);
    EXPECT_EQ(client.right - client.left, form1::kClientWidth);
    EXPECT_EQ(client.bottom - client.top, form1::kClientHeight);
    const LONG_PTR style = Style(d.Dlg);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // Every control that is a window, in the table's order, which is also the stacking order.
    std::vector<HWND> stacked;
    for (HWND w = GetWindow(d.Dlg, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) stacked.push_back(w);
    std::vector<HWND> tableOrder;
    for (const form1::Control& c : form1::kControls) {
        if (c.kind == form1::Kind::Panel) {
            EXPECT_EQ(d.Item(c.id), nullptr) << Utf8(c.name) << " is painted, not a window";
            continue;
        }
        SCOPED_TRACE(Utf8(c.name));
        HWND w = d.Item(c.id);
        ASSERT_NE(w, nullptr);
        tableOrder.push_back(w);
        EXPECT_EQ(GetParent(w), d.Dlg);
        EXPECT_EQ(Lower(ClassOf(w)), ClassFor(c.kind));
        EXPECT_TRUE(Style(w) & WS_VISIBLE);
        EXPECT_FALSE(Style(w) & WS_DISABLED);
        RECT rc{};
        GetWindowRect(w, &rc);
        MapWindowPoints(HWND_DESKTOP, d.Dlg, reinterpret_cast<POINT*>(&rc), 2);
        const form1::Rect want = form1::ClientRect(c.id);
        EXPECT_EQ(rc.left, want.left);
        EXPECT_EQ(rc.top, want.top);
        EXPECT_EQ(rc.right - rc.left, want.width);
        EXPECT_EQ(rc.bottom - rc.top, want.height);
        ExpectKindStyles(c, w);
        // Lists, the edit, the memo and the status label are filled on show; checked below.
        if (c.kind != form1::Kind::DropDownList && c.kind != form1::Kind::Edit && c.kind != form1::Kind::Memo &&
            c.kind != form1::Kind::StatusLabel) {
            EXPECT_EQ(Text(w), Utf8(c.caption));
        }
    }
    EXPECT_EQ(stacked, tableOrder);

    std::vector<std::string> kinds;
    for (std::u16string_view item : form1::kComboBox1Items) kinds.push_back(Utf8(item));
    EXPECT_EQ(ComboItems(d.Item(form1::kComboBox1)), kinds);
    EXPECT_EQ(ComboItems(d.Item(form1::kComboBox2)), ColourItems());
    EXPECT_EQ(Text(d.Item(form1::kMemo1)), MemoText());
    // The note is longer than its box: it opens at its first line and scrolls.
    HWND memo = d.Item(form1::kMemo1);
    EXPECT_EQ(Send(memo, EM_GETLINECOUNT), static_cast<LRESULT>(std::size(form1::kMemo1Lines)));
    EXPECT_EQ(Send(memo, EM_GETFIRSTVISIBLELINE), 0);
    PostMessageW(memo, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_TRUE(WaitUntil([&] { return Send(memo, EM_GETFIRSTVISIBLELINE) > 0; }));

    PostMessageW(d.Dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(d.WaitExit(), 0);
}

// ---- what the dialog shows for the settings it finds --------------------------------

struct ShowCase {
    const char* name;
    bool hasFile;
    Settings file;
    int kindShown;    // -1: no selection
    int colourShown;  // -1: no selection
};

// Failures name the row, not its bytes.
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class DialogShows : public testing::TestWithParam<ShowCase> {};

TEST_P(DialogShows, SettingsPositionAndSegmentCount) {
    const ShowCase& c = GetParam();
    const std::string settings = c.file.Written();
    ProgramFolder folder(c.hasFile ? &settings : nullptr);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));

    const POINT at = d.TopLeft();
    EXPECT_EQ(at.x, c.file.left);
    EXPECT_EQ(at.y, c.file.top);
    const bool marker = c.file.stp == 1;
    EXPECT_EQ(d.Checked(form1::kRadioButton1), !marker);
    EXPECT_EQ(d.Checked(form1::kRadioButton2), marker);
    // Only the checked radio button is a tab stop.
    EXPECT_EQ((Style(d.Item(form1::kRadioButton1)) & WS_TABSTOP) != 0, !marker);
    EXPECT_EQ((Style(d.Item(form1::kRadioButton2)) & WS_TABSTOP) != 0, marker);
    EXPECT_EQ(d.Selection(form1::kComboBox1), c.kindShown);
    EXPECT_EQ(Text(d.Item(form1::kEdit1)), c.file.magnification);
    EXPECT_EQ(Send(d.Item(form1::kComboBox2), CB_GETCOUNT), 266);
    EXPECT_EQ(d.Selection(form1::kComboBox2), c.colourShown);
    const int segments = CountSegmentLines(folder.Input);
    EXPECT_GT(segments, 0);
    EXPECT_EQ(Text(d.Item(form1::kLabelM)), "線分：" + std::to_string(segments));
    EXPECT_EQ(NameOf(d.Focus()), NameOf(d.Item(marker ? form1::kRadioButton2 : form1::kRadioButton1)));

    PostMessageW(d.Dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(d.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DialogShows,
    testing::Values(ShowCase{"MissingFileGivesDefaults", false, kDefaults, 0, 0},
                    ShowCase{"MarkerKind3Times2_5Colour12", true, {200, 150, 1, 3, "2.5", 12}, 3, 12},
                    ShowCase{"OutOfRangeKindAndColourSelectNothing", true, {30, 40, 0, 9, "0.75", 300}, -1, -1}),
    [](const testing::TestParamInfo<ShowCase>& i) { return std::string(i.param.name); });

// ---- ways to answer: OK ----------------------------------------------------------------

struct OkCase {
    const char* name;
    Settings file;
    std::function<testing::AssertionResult(const Dialog&)> press;
};

// Failures name the row, not its bytes.
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class DialogOk : public testing::TestWithParam<OkCase> {};

TEST_P(DialogOk, WritesTheHeadlessAnswerAndSavesTheChoices) {
    const OkCase& c = GetParam();
    const std::string settings = c.file.Written();
    ProgramFolder folder(&settings);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));
    ASSERT_TRUE(c.press(d));
    ASSERT_EQ(d.WaitExit(), 0);
    ExpectOkFiles(folder, c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DialogOk,
    testing::Values(OkCase{"EnterInEdit1", {120, 80, 0, 3, "2.5", 10},
                           [](const Dialog& d) {
                               auto focused = d.FocusOn(form1::kEdit1);
                               if (focused) d.Key(VK_RETURN);
                               return focused;
                           }},
                    OkCase{"EnterInClosedColourList", {60, 70, 1, 6, "3", 265},
                           [](const Dialog& d) {
                               auto focused = d.FocusOn(form1::kComboBox2);
                               if (focused) d.Key(VK_RETURN);
                               return focused;
                           }},
                    OkCase{"AltY", {140, 90, 1, 5, "0.5", 3},
                           [](const Dialog& d) {
                               d.AltKey('Y');
                               return testing::AssertionSuccess();
                           }}),
    [](const testing::TestParamInfo<OkCase>& i) { return std::string(i.param.name); });

// ---- ways to leave without an answer ---------------------------------------------------

struct CancelCase {
    const char* name;
    std::function<testing::AssertionResult(const Dialog&)> leave;
};

// Failures name the row, not its bytes.
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class DialogCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(DialogCancel, LeavesEveryFileAsItWas) {
    const std::string settings = ReadBytes(kFixture / "rq62.dat");
    ProgramFolder folder(&settings);
    const auto before = Snapshot(folder.Dir.Path);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));
    ASSERT_TRUE(GetParam().leave(d));
    ASSERT_EQ(d.WaitExit(), 0);
    EXPECT_EQ(Snapshot(folder.Dir.Path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DialogCancel,
    testing::Values(CancelCase{"Escape",
                               [](const Dialog& d) {
                                   d.Key(VK_ESCAPE);
                                   return testing::AssertionSuccess();
                               }},
                    CancelCase{"AltN",
                               [](const Dialog& d) {
                                   d.AltKey('N');
                                   return testing::AssertionSuccess();
                               }},
                    CancelCase{"CloseBox",
                               [](const Dialog& d) {
                                   PostMessageW(d.Dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
                                   return testing::AssertionSuccess();
                               }},
                    CancelCase{"EnterOnButton2",
                               [](const Dialog& d) {
                                   auto focused = d.FocusOn(form1::kButton2);
                                   if (focused) d.Key(VK_RETURN);
                                   return focused;
                               }}),
    [](const testing::TestParamInfo<CancelCase>& i) { return std::string(i.param.name); });

// ---- keys --------------------------------------------------------------------------------

TEST(DialogKeys, Edit1TakesAtMost16Characters) {
    ProgramFolder folder(nullptr);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));
    ASSERT_TRUE(d.FocusOn(form1::kEdit1));
    HWND edit = d.Item(form1::kEdit1);
    Send(edit, EM_SETSEL, 0, -1);
    d.Type(edit, L"1234567890abcdefg");
    // Posted after the characters: once it has taken effect, every character has been handled.
    PostMessageW(edit, EM_SETSEL, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Send(edit, EM_GETSEL) == MAKELRESULT(0, 0); }));
    EXPECT_EQ(Text(edit), "1234567890abcdef");
    // Closed as a user would, not killed: the next test starts right after this one ends.
    d.Key(VK_ESCAPE, edit);
    EXPECT_EQ(d.WaitExit(), 0);
}

struct TabCase {
    const char* name;
    Settings file;
};

// Failures name the row, not its bytes.
void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class DialogTabOrder : public testing::TestWithParam<TabCase> {};

TEST_P(DialogTabOrder, TabVisitsTheInputsInOrderAndAltSEntersTheGroup) {
    const TabCase& c = GetParam();
    const std::string settings = c.file.Written();
    ProgramFolder folder(&settings);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));
    const int radio = c.file.stp == 1 ? form1::kRadioButton2 : form1::kRadioButton1;
    const int other = c.file.stp == 1 ? form1::kRadioButton1 : form1::kRadioButton2;
    ASSERT_TRUE(d.WaitFocus(radio));
    for (int next : {int(form1::kComboBox1), int(form1::kEdit1), int(form1::kComboBox2), int(form1::kButton1),
                     int(form1::kButton2), radio}) {
        d.Key(VK_TAB);
        ASSERT_TRUE(d.WaitFocus(next)) << "Tab towards " << NameOf(d.Item(next));
    }
    ASSERT_TRUE(d.FocusOn(form1::kButton1));
    d.AltKey('S');
    EXPECT_TRUE(d.WaitFocus(radio));
    // Visiting changes no choice.
    EXPECT_TRUE(d.Checked(radio));
    EXPECT_FALSE(d.Checked(other));

    d.Key(VK_ESCAPE);
    EXPECT_EQ(d.WaitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogTabOrder,
                         testing::Values(TabCase{"PointChecked", kDefaults},
                                         TabCase{"MarkerChecked", {60, 70, 1, 2, "3", 4}}),
                         [](const testing::TestParamInfo<TabCase>& i) { return std::string(i.param.name); });

// ---- the window's place -------------------------------------------------------------------

TEST(DialogPosition, MovedWindowIsSavedAndTheNextStartOpensThere) {
    ProgramFolder folder(nullptr);
    {
        Dialog d;
        ASSERT_TRUE(d.Start(folder.Exe()));
        SetWindowPos(d.Dlg, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitUntil([&] {
            const POINT p = d.TopLeft();
            return p.x == 123 && p.y == 77;
        }));
        d.Key(VK_RETURN);
        ASSERT_EQ(d.WaitExit(), 0);
    }
    Settings moved = kDefaults;
    moved.left = 123;
    moved.top = 77;
    ExpectOkFiles(folder, moved);

    Dialog again;
    ASSERT_TRUE(again.Start(folder.Exe()));
    const POINT at = again.TopLeft();
    EXPECT_EQ(at.x, 123);
    EXPECT_EQ(at.y, 77);
    again.Key(VK_ESCAPE);
    EXPECT_EQ(again.WaitExit(), 0);
}

// ---- choices made with the keyboard ---------------------------------------------------------

TEST(DialogChoices, KeyedChoicesReachTheSettingsAndTheAnswer) {
    ProgramFolder folder(nullptr);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe()));
    ASSERT_TRUE(d.WaitFocus(form1::kRadioButton1));

    d.Key(VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return d.Checked(form1::kRadioButton2); }));
    EXPECT_FALSE(d.Checked(form1::kRadioButton1));
    EXPECT_TRUE(d.WaitFocus(form1::kRadioButton2));
    // The tab stop follows the choice.
    EXPECT_FALSE(Style(d.Item(form1::kRadioButton1)) & WS_TABSTOP);
    EXPECT_TRUE(Style(d.Item(form1::kRadioButton2)) & WS_TABSTOP);

    // Each FocusOn is posted after the keys before it, so it also waits for them.
    ASSERT_TRUE(d.FocusOn(form1::kComboBox1));
    d.Keys(VK_DOWN, 3, d.Item(form1::kComboBox1));
    ASSERT_TRUE(d.FocusOn(form1::kEdit1));
    EXPECT_EQ(d.Selection(form1::kComboBox1), 3);

    Send(d.Item(form1::kEdit1), EM_SETSEL, 0, -1);
    d.Type(d.Item(form1::kEdit1), L"2.5");
    ASSERT_TRUE(d.FocusOn(form1::kComboBox2));
    EXPECT_EQ(Text(d.Item(form1::kEdit1)), "2.5");

    d.Keys(VK_DOWN, 12, d.Item(form1::kComboBox2));
    ASSERT_TRUE(d.FocusOn(form1::kButton1));
    EXPECT_EQ(d.Selection(form1::kComboBox2), 12);

    d.Key(VK_RETURN);
    ASSERT_EQ(d.WaitExit(), 0);
    const Settings chosen{50, 50, 1, 3, "2.5", 12};
    ExpectOkFiles(folder, chosen);

    // Markers of kind 3 (code -4) at 2.5 times, at exactly the points a plain run gives.
    const std::string plain = HeadlessAnswer(folder.Input, nullptr);
    const std::string answer = folder.Answer();
    EXPECT_NE(answer, plain);
    const auto markers = PointLines(answer);
    const auto points = PointLines(plain);
    ASSERT_GT(points.size(), 0u);
    ASSERT_EQ(markers.size(), points.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(points[i].size(), 3u);
        ASSERT_EQ(markers[i].size(), 6u);
        EXPECT_EQ(markers[i][1], points[i][1]);
        EXPECT_EQ(markers[i][2], points[i][2]);
        EXPECT_EQ(markers[i][3], "2.5");
        EXPECT_EQ(markers[i][4], "0");
        EXPECT_EQ(markers[i][5], "-4");
    }
}

// ---- curve mode ----------------------------------------------------------------------------

// Which of the host's lines are circles or arcs.
int CountCurveLines(const std::string& bytes) {
    std::istringstream in(bytes);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("ci ", 0) == 0) ++count;
    return count;
}

// The second launcher's command line: the dialog counts both kinds, and OK writes the
// headless driver's curve answer, whose first points are the default answer's.
TEST(DialogCurves, SwitchCountsCurvesAndWritesTheCurveAnswer) {
    const Settings chosen{70, 60, 1, 2, "1.5", 5};
    const std::string settings = chosen.Written();
    ProgramFolder folder(&settings, kCurveFixture);
    Dialog d;
    ASSERT_TRUE(d.Start(folder.Exe(), L"/curves"));
    const int curves = CountCurveLines(folder.Input);
    ASSERT_GT(curves, 0);
    EXPECT_EQ(Text(d.Item(form1::kLabelM)), "線分：" + std::to_string(CountSegmentLines(folder.Input)) + "　円・円弧：" +
                                                std::to_string(curves));
    ASSERT_TRUE(d.FocusOn(form1::kButton1));
    d.Key(VK_RETURN);
    ASSERT_EQ(d.WaitExit(), 0);
    ExpectOkFiles(folder, chosen, true);

    const auto all = PointLines(folder.Answer());
    const auto segmentsOnly = PointLines(HeadlessAnswer(folder.Input, &settings));
    ASSERT_GT(segmentsOnly.size(), 0u);
    ASSERT_GT(all.size(), segmentsOnly.size());
    EXPECT_TRUE(std::equal(segmentsOnly.begin(), segmentsOnly.end(), all.begin()));
}

}  // namespace
