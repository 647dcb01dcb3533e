// The Win32 dialog: a modeless dialog (so that the dialog manager gives Tab, the
// access keys, Enter for the default button and Escape for Cancel) whose controls
// are made from the layout table. Every message case calls one short function.
#include "app/win/Form1Window.h"

#include <commctrl.h>
#include <imm.h>

#include <vector>

#include "resources/Form1Layout.h"

namespace {

using form1::Kind;

constexpr int kIconId = 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW;
// Items a drop-down list shows at once before it scrolls.
constexpr int kDropDownCount = 8;

COLORREF Colour(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::wstring Wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

struct WindowKind {
    const wchar_t* cls;
    DWORD style;
    DWORD exStyle;
};

// Each control starts a group of its own except the second radio button, so that the
// arrow keys move only between the two radio buttons. Checking a radio button makes it
// the group's one tab stop, so Tab enters the group at the choice already made.
WindowKind KindOf(const form1::Control& c) {
    const DWORD child = WS_CHILD | WS_VISIBLE;
    switch (c.kind) {
    case Kind::GroupBox: return {L"BUTTON", child | BS_GROUPBOX | WS_GROUP, 0};
    case Kind::RadioButton:
        return {L"BUTTON", child | BS_AUTORADIOBUTTON | WS_TABSTOP | (c.id == form1::kRadioButton1 ? WS_GROUP : 0), 0};
    case Kind::Label: return {L"STATIC", child | SS_LEFTNOWORDWRAP | WS_GROUP, 0};
    case Kind::DropDownList: return {L"COMBOBOX", child | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0};
    case Kind::Edit: return {L"EDIT", child | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE};
    case Kind::Memo:
        return {L"EDIT", child | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL | WS_GROUP, WS_EX_CLIENTEDGE};
    case Kind::StatusLabel: return {L"STATIC", child | SS_CENTER | SS_NOPREFIX | WS_GROUP, 0};
    case Kind::DefaultButton: return {L"BUTTON", child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0};
    case Kind::CancelButton: return {L"BUTTON", child | BS_PUSHBUTTON | WS_TABSTOP, 0};
    case Kind::Panel: break;
    }
    return {nullptr, 0, 0};
}

// An empty in-memory dialog template: the controls are made in WM_INITDIALOG, in pixels.
std::vector<WORD> DialogTemplate() {
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
    d->style = kWindowStyle;
    d->dwExtendedStyle = kWindowExStyle;
    t.push_back(0);  // no menu
    t.push_back(0);  // the standard dialog class
    for (char16_t ch : form1::kCaption) t.push_back(ch);
    t.push_back(0);
    return t;
}

std::wstring JoinedMemoText() {
    std::wstring text;
    for (std::u16string_view line : form1::kMemo1Lines) {
        if (!text.empty()) text += L"\r\n";
        text += Wide(line);
    }
    return text;
}

}  // namespace

Form1Window::Form1Window(std::u16string exePath) : Model(*this, std::move(exePath)) {}

Form1Window::~Form1Window() {
    if (Dlg) ::DestroyWindow(Dlg);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(Font), static_cast<HGDIOBJ>(GreenBrush), static_cast<HGDIOBJ>(MemoBrush)})
        if (o) ::DeleteObject(o);
    for (HICON icon : {BigIcon, SmallIcon})
        if (icon) ::DestroyIcon(icon);
}

bool Form1Window::Show(HINSTANCE instance, int cmdShow) {
    const std::vector<WORD> tmpl = DialogTemplate();
    ::CreateDialogIndirectParamW(instance, reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()), nullptr, DialogProc,
                                 reinterpret_cast<LPARAM>(this));
    if (!Dlg) return false;
    ::ShowWindow(Dlg, cmdShow);
    // No control is named to take the focus first: the first one in tab order gets it.
    if (HWND first = ::GetNextDlgTabItem(Dlg, nullptr, FALSE))
        ::SendMessageW(Dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    ::UpdateWindow(Dlg);
    return true;
}

int Form1Window::RunMessageLoop(HWND dlg) {
    MSG msg;
    while (::IsWindow(dlg) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (::IsDialogMessageW(dlg, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

// ---- messages ---------------------------------------------------------------------

INT_PTR CALLBACK Form1Window::DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        ::SetWindowLongPtrW(dlg, DWLP_USER, lp);
        auto* self = reinterpret_cast<Form1Window*>(lp);
        self->Dlg = dlg;
        self->OnInitDialog();
        return FALSE;  // the focus is given once the window is visible
    }
    auto* self = reinterpret_cast<Form1Window*>(::GetWindowLongPtrW(dlg, DWLP_USER));
    if (!self) return FALSE;
    if (msg == WM_NCDESTROY) {
        self->Dlg = nullptr;
        return FALSE;
    }
    return self->OnMessage(msg, wp, lp);
}

INT_PTR Form1Window::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND: OnCommand(LOWORD(wp), HIWORD(wp)); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(GreenBrush);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return OnControlColour(reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
    default: return FALSE;
    }
}

void Form1Window::OnInitDialog() {
    GreenBrush = ::CreateSolidBrush(Colour(form1::kMoneyGreen));
    MemoBrush = ::CreateSolidBrush(Colour(form1::kMemoColour));
    Font = ::CreateFontW(-form1::kFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         Wide(form1::kFontFace).c_str());
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    BigIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                              ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0));
    SmallIcon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    if (BigIcon) ::SendMessageW(Dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(BigIcon));
    if (SmallIcon) ::SendMessageW(Dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon));
    ::SendMessageW(Dlg, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);

    CreateControls();
    FitClientArea();
    Model.FormShow();
}

void Form1Window::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    switch (id) {
    case form1::kButton1: Model.Button1Click(); break;
    case form1::kButton2: Model.Button2Click(); break;
    default: break;
    }
}

// Every way of closing comes here; the form's close handler runs once, while the
// window is still on screen (the run shows its progress in LabelM).
void Form1Window::OnClose() {
    if (!Closed) {
        Closed = true;
        Model.FormClose();
    }
    ::DestroyWindow(Dlg);
}

// The panels have no behaviour of their own: the window paints their raised edges.
void Form1Window::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(Dlg, &ps);
    for (const form1::Control& c : form1::kControls) {
        if (c.kind != Kind::Panel) continue;
        const form1::Rect r = form1::ClientRect(c.id);
        RECT rc{r.left, r.top, r.left + r.width, r.top + r.height};
        ::DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
    }
    ::EndPaint(Dlg, &ps);
}

INT_PTR Form1Window::OnControlColour(HDC dc, HWND control) {
    const bool memo = ::GetDlgCtrlID(control) == form1::kMemo1;
    ::SetBkColor(dc, Colour(memo ? form1::kMemoColour : form1::kMoneyGreen));
    return reinterpret_cast<INT_PTR>(memo ? MemoBrush : GreenBrush);
}

// ---- building the window -------------------------------------------------------------

void Form1Window::CreateControls() {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (const form1::Control& c : form1::kControls) {
        const WindowKind k = KindOf(c);
        if (!k.cls) continue;
        const form1::Rect r = form1::ClientRect(c.id);
        HWND w = ::CreateWindowExW(k.exStyle, k.cls, Wide(c.caption).c_str(), k.style, r.left, r.top, r.width,
                                   r.height, Dlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance,
                                   nullptr);
        if (!w) continue;
        ::SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
        // Digits are typed half-width even where the input method is on elsewhere.
        if (c.imeOff) ::ImmAssociateContext(w, nullptr);
        if (c.kind == Kind::DropDownList) FitComboHeight(w, r.height);
    }
    HWND kinds = Item(form1::kComboBox1);
    for (std::u16string_view item : form1::kComboBox1Items)
        ::SendMessageW(kinds, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    ::SendMessageW(kinds, CB_SETCURSEL, 0, 0);
    ::SendMessageW(Item(form1::kEdit1), EM_LIMITTEXT, form1::kEdit1MaxChars, 0);
    ::SetWindowTextW(Item(form1::kMemo1), JoinedMemoText().c_str());
    ::SendMessageW(Dlg, DM_SETDEFID, form1::kButton1, 0);
}

void Form1Window::FitClientArea() {
    RECT rc{0, 0, form1::kClientWidth, form1::kClientHeight};
    ::AdjustWindowRectEx(&rc, kWindowStyle, FALSE, kWindowExStyle);
    ::SetWindowPos(Dlg, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A closed drop-down list is as high as its selection field makes it: set that
// field so that the closed list has the table's height, and let the open list show
// a few items.
void Form1Window::FitComboHeight(HWND combo, int height) {
    // Steered by the height seen, since what the field reports back need not be what
    // was set (Wine adds its margin to it).
    LRESULT field = ::SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int attempt = 0; field != CB_ERR && attempt < 4; ++attempt) {
        RECT rc;
        ::GetWindowRect(combo, &rc);
        const int off = height - (rc.bottom - rc.top);
        if (off == 0) break;
        field += off;
        ::SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
    ::SendMessageW(combo, CB_SETMINVISIBLE, kDropDownCount, 0);
    const LRESULT item = ::SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    RECT rc;
    ::GetWindowRect(combo, &rc);
    ::MapWindowPoints(HWND_DESKTOP, Dlg, reinterpret_cast<POINT*>(&rc), 2);
    const int dropped = height + kDropDownCount * static_cast<int>(item > 0 ? item : height) + 2;
    ::SetWindowPos(combo, nullptr, 0, 0, rc.right - rc.left, dropped, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- FormView ------------------------------------------------------------------------------

void Form1Window::CheckRadioButton1() {
    ::CheckRadioButton(Dlg, form1::kRadioButton1, form1::kRadioButton2, form1::kRadioButton1);
}

void Form1Window::CheckRadioButton2() {
    ::CheckRadioButton(Dlg, form1::kRadioButton1, form1::kRadioButton2, form1::kRadioButton2);
}

bool Form1Window::RadioButton2Checked() {
    return ::IsDlgButtonChecked(Dlg, form1::kRadioButton2) == BST_CHECKED;
}

void Form1Window::SetComboBox1ItemIndex(int32_t index) {
    ::SendMessageW(Item(form1::kComboBox1), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int32_t Form1Window::ComboBox1ItemIndex() {
    return static_cast<int32_t>(::SendMessageW(Item(form1::kComboBox1), CB_GETCURSEL, 0, 0));
}

void Form1Window::SetEdit1Text(std::u16string_view text) {
    ::SetWindowTextW(Item(form1::kEdit1), Wide(text).c_str());
}

std::u16string Form1Window::Edit1Text() {
    HWND edit = Item(form1::kEdit1);
    std::wstring buf(static_cast<size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    const int n = ::GetWindowTextW(edit, buf.data(), static_cast<int>(buf.size()));
    return std::u16string(buf.begin(), buf.begin() + (n > 0 ? n : 0));
}

void Form1Window::ClearComboBox2() {
    HWND colours = Item(form1::kComboBox2);
    ::SendMessageW(colours, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(colours, CB_RESETCONTENT, 0, 0);
}

void Form1Window::AddComboBox2Item(std::u16string_view text) {
    ::SendMessageW(Item(form1::kComboBox2), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void Form1Window::SetComboBox2ItemIndex(int32_t index) {
    ::SendMessageW(Item(form1::kComboBox2), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int32_t Form1Window::ComboBox2ItemIndex() {
    return static_cast<int32_t>(::SendMessageW(Item(form1::kComboBox2), CB_GETCURSEL, 0, 0));
}

// The run does not serve the message loop: the label is repainted here and now.
void Form1Window::PaintLabelM(std::u16string_view text) {
    HWND label = Item(form1::kLabelM);
    ::SetWindowTextW(label, Wide(text).c_str());
    ::RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Form1Window::SetFormPos(int32_t left, int32_t top) {
    ::SetWindowPos(Dlg, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int32_t Form1Window::FormLeft() {
    RECT rc{};
    ::GetWindowRect(Dlg, &rc);
    return rc.left;
}

int32_t Form1Window::FormTop() {
    RECT rc{};
    ::GetWindowRect(Dlg, &rc);
    return rc.top;
}

void Form1Window::Close() {
    if (Dlg) ::SendMessageW(Dlg, WM_CLOSE, 0, 0);
}
