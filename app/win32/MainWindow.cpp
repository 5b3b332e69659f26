#include "app/win32/MainWindow.h"

#include <algorithm>
#include <commctrl.h>
#include <initializer_list>
#include <utility>

#include "app/WindowPlace.h"
#include "app/win32/Clipboard.h"
#include "app/win32/ConfirmBox.h"
#include "app/win32/OpenDialog.h"
#include "app/win32/Resource.h"
#include "platform/Platform.h"

namespace win32ui {
namespace {

// Posted by CloseForm: the window goes once the handler that closed it has
// returned.
constexpr UINT kMsgDestroy = WM_APP + 1;
// Posted by ShowWarning: the warnings wait for the window to be shown.
constexpr UINT kMsgShowWarnings = WM_APP + 2;

// What Windows shows beside the tool's name on its screen of the programs
// that keep the session from ending, while the tool asks about its edits.
constexpr wchar_t kSessionHeldReason[] = L"保存していない変更があります";

// Sizes in pixels at 96 dots per inch, as the window is designed; the
// layout and the fonts scale them to the window's density (Scaled).
constexpr int kFontHeight = 13;
constexpr int kPanel2Height = 41;
constexpr int kLabelMHeight = 16;
constexpr int kPanel3Height = 28;
constexpr int kLabel1Width = 42;
constexpr int kLabel1Margin = 2;  // right of its text
constexpr int kButton3Width = 98;
constexpr int kGridLabelHeight = 16;
constexpr int kTabWidth = 26;

// A button's place on Panel2 and its size.
struct TDesignRect {
    int left, top, width, height;
};
constexpr TDesignRect kButton1Rect{4, 4, 85, 35};
constexpr TDesignRect kButton2Rect{100, 4, 130, 35};
constexpr TDesignRect kButton4Rect{273, 4, 157, 35};

HFONT MakeFont(const wchar_t* face, BYTE charset, BYTE pitchAndFamily, controls::TDpi dpi) {
    return CreateFontW(-dpi.Scale(kFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face);
}

// The program's icon at the size the system metrics name.
HICON ProgramIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(Instance(), MAKEINTRESOURCEW(IDI_T506), IMAGE_ICON,
                                         GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), 0));
}

RECT Rect(int left, int top, int right, int bottom) {
    return RECT{left, top, std::max(left, right), std::max(top, bottom)};
}

}  // namespace

TMainWindow::TMainWindow()
    : paleGreen_(CreateSolidBrush(kPaleGreen)),
      form_(std::make_unique<TForm1>(*this, platform::ExecutablePath())) {}

TMainWindow::~TMainWindow() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool TMainWindow::Create(int showCommand) {
    if (!RegisterBoundClass<TMainWindow>({.name = kClassName,
                                          .background = paleGreen_.get(),
                                          .icon = ProgramIcon(SM_CXICON, SM_CYICON),
                                          .smallIcon = ProgramIcon(SM_CXSMICON, SM_CYSMICON)})) {
        return false;
    }
    // The main window owns the task-bar button.
    CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, kClassName, Wide(TForm1::kTitle),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, kDesignWidth, kDesignHeight,
                    nullptr, nullptr, Instance(), this);
    if (!hwnd_) return false;
    dpi_ = WindowDpi(hwnd_);
    MakeFonts();
    CreateControls();
    Layout();
    form_->FormShow();
    ShowWindow(hwnd_, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
    UpdateWindow(hwnd_);
    if (!IsChild(hwnd_, GetFocus())) SetFocus(focusOrder_.front());
    return true;
}

// The window's font (Tahoma) and Button3's, at the window's density.
void TMainWindow::MakeFonts() {
    uiFont_.reset(MakeFont(L"Tahoma", DEFAULT_CHARSET, DEFAULT_PITCH | FF_SWISS, dpi_));
    gothicFont_.reset(MakeFont(L"ＭＳ ゴシック", SHIFTJIS_CHARSET, FIXED_PITCH | FF_MODERN, dpi_));
}

void TMainWindow::CreateControls() {
    TForm1& f = *form_;
    const auto args = [this](HWND parent, int id) { return TCreateArgs{parent, id, uiFont_.get(), dpi_}; };

    // Panel1 (fills) above Panel2 (bottom): children are created in focus
    // order within each panel.
    panel1_ = std::make_unique<TPanelWindow>(f.Panel1, args(hwnd_, IDC_PANEL1), kPaleGreen);
    panel2_ = std::make_unique<TPanelWindow>(f.Panel2, args(hwnd_, IDC_PANEL2), kPaleGreen);
    const HWND p1 = panel1_->Handle();

    // The page's panels lie over the tab strip's page area, above it.
    panel3_ = std::make_unique<TPanelWindow>(f.Panel3, args(p1, IDC_PANEL3), std::nullopt);
    panel4_ = std::make_unique<TPanelWindow>(f.Panel4, args(p1, IDC_PANEL4), std::nullopt);
    splitter1_ = std::make_unique<TSplitterWindow>(f.Splitter1, args(p1, IDC_SPLITTER1));
    panel5_ = std::make_unique<TPanelWindow>(f.Panel5, args(p1, IDC_PANEL5), std::nullopt);
    tabControl1_ = std::make_unique<TTabStripWindow>(f.TabControl1, args(p1, IDC_TABCONTROL1), kTabWidth);
    SetWindowPos(tabControl1_->Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    labelM_ = std::make_unique<TLabelWindow>(f.LabelM, args(p1, IDC_LABELM), TLabelAlign::Centre, kPaleGreen,
                                             paleGreen_.get());

    const HWND p3 = panel3_->Handle();
    label1_ = std::make_unique<TLabelWindow>(f.Label1, args(p3, IDC_LABEL1), TLabelAlign::LeftMiddle, panel3_->Colour(),
                                             panel3_->Brush());
    edit1_ = std::make_unique<TEditWindow>(f.Edit1, args(p3, IDC_EDIT1));
    button3_ = std::make_unique<TButtonWindow>(f.Button3, TCreateArgs{p3, IDC_BUTTON3, gothicFont_.get(), dpi_}, false);
    button3_->background = panel3_->Brush();

    const HWND p4 = panel4_->Handle();
    label2_ = std::make_unique<TLabelWindow>(f.Label2, args(p4, IDC_LABEL2), TLabelAlign::Left, panel4_->Colour(),
                                             panel4_->Brush());
    stringGrid1_ = std::make_unique<TStringGridWindow>(f.StringGrid1, args(p4, IDC_STRINGGRID1));
    const HWND p5 = panel5_->Handle();
    label3_ = std::make_unique<TLabelWindow>(f.Label3, args(p5, IDC_LABEL3), TLabelAlign::Left, panel5_->Colour(),
                                             panel5_->Brush());
    stringGrid2_ = std::make_unique<TStringGridWindow>(f.StringGrid2, args(p5, IDC_STRINGGRID2));

    const HWND p2 = panel2_->Handle();
    button1_ = std::make_unique<TButtonWindow>(f.Button1, args(p2, IDC_BUTTON1), true);
    button2_ = std::make_unique<TButtonWindow>(f.Button2, args(p2, IDC_BUTTON2), false);
    button4_ = std::make_unique<TButtonWindow>(f.Button4, args(p2, IDC_BUTTON4), false);
    for (TButtonWindow* button : {button1_.get(), button2_.get(), button3_.get(), button4_.get()}) {
        if (button != button3_.get()) button->background = panel2_->Brush();
        button->onFocus = [this, button](bool focused) { ButtonFocusChanged(button, focused); };
    }

    panel4_->onWidthChanged = [this] { Layout(); };
    splitter1_->measurePanel = [this] {
        const RECT page = tabControl1_->DisplayRect();
        return TSplitterWindow::TPanelSpan{static_cast<int>(page.left), form_->Panel4.Width()};
    };
    splitter1_->onMoved = [this](int width) { form_->Panel4.SetWidth(width); };

    focusOrder_ = {tabControl1_->Handle(), edit1_->Handle(),   button3_->Handle(), stringGrid1_->Handle(),
                   stringGrid2_->Handle(), button1_->Handle(), button2_->Handle(), button4_->Handle()};
}

// Every child rectangle from the client rectangle: Panel2 at the bottom,
// Panel1 filling the rest; inside the tab strip's page area Panel3 at the
// top, Panel4 at the left with the splitter right of it, Panel5 filling.
// The sizes of the design are scaled to the window's density; the panel's
// width (the form's) is in window pixels already.
void TMainWindow::Layout() {
    if (!hwnd_ || !panel1_) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right;
    const int height = client.bottom;
    const int panel2Height = Scaled(kPanel2Height);
    panel2_->Move(Rect(0, height - panel2Height, width, height));
    const std::pair<TButtonWindow*, TDesignRect> buttons[] = {
        {button1_.get(), kButton1Rect}, {button2_.get(), kButton2Rect}, {button4_.get(), kButton4Rect}};
    for (const auto& [button, design] : buttons) {
        const int left = Scaled(design.left);
        const int top = Scaled(design.top);
        button->Move(Rect(left, top, left + Scaled(design.width), top + Scaled(design.height)));
    }

    const int labelMHeight = Scaled(kLabelMHeight);
    const int height1 = std::max(0, height - panel2Height);
    panel1_->Move(Rect(0, 0, width, height1));
    labelM_->Move(Rect(0, height1 - labelMHeight, width, height1));
    tabControl1_->Move(Rect(0, 0, width, height1 - labelMHeight));

    const RECT page = tabControl1_->DisplayRect();
    const int pageWidth = page.right - page.left;
    form_->Splitter1.SetAreaWidth(pageWidth);
    const int panel3Height = Scaled(kPanel3Height);
    panel3_->Move(Rect(page.left, page.top, page.right, page.top + panel3Height));
    // The label grows with its text, as a label sized to its caption does.
    const int label1Width = std::max(Scaled(kLabel1Width), label1_->TextWidth() + Scaled(kLabel1Margin));
    const int button3Width = Scaled(kButton3Width);
    label1_->Move(Rect(0, 0, label1Width, panel3Height));
    button3_->Move(Rect(std::max(0, pageWidth - button3Width), 0, pageWidth, panel3Height));
    edit1_->Move(Rect(label1Width, 0, pageWidth - button3Width, panel3Height));

    const int top = std::min<int>(page.top + panel3Height, page.bottom);
    const int panel4Width = std::max(0, form_->Panel4.Width());
    const int rowsHeight = page.bottom - top;
    const int gridLabelHeight = Scaled(kGridLabelHeight);
    panel4_->Move(Rect(page.left, top, page.left + panel4Width, page.bottom));
    label2_->Move(Rect(0, 0, panel4Width, gridLabelHeight));
    stringGrid1_->Move(Rect(0, gridLabelHeight, panel4Width, rowsHeight));
    const int splitterLeft = page.left + panel4Width;
    splitter1_->Move(Rect(splitterLeft, top, splitterLeft + splitter1_->Width(), page.bottom));
    const int panel5Left = splitterLeft + splitter1_->Width();
    const int panel5Width = std::max(0, static_cast<int>(page.right) - panel5Left);
    panel5_->Move(Rect(panel5Left, top, panel5Left + panel5Width, page.bottom));
    label3_->Move(Rect(0, 0, panel5Width, gridLabelHeight));
    stringGrid2_->Move(Rect(0, gridLabelHeight, panel5Width, rowsHeight));

    form_->StringGrid1.SetClientWidth(stringGrid1_->ClientWidth());
    form_->StringGrid2.SetClientWidth(stringGrid2_->ClientWidth());
    const SIZE panel4Size{panel4Width, std::max(0, rowsHeight)};
    if (panel4Size.cx != panel4Size_.cx || panel4Size.cy != panel4Size_.cy) {
        panel4Size_ = panel4Size;
        form_->Panel4.Resized();
    }
}

void TMainWindow::MoveFocus(bool forward) {
    const int count = static_cast<int>(focusOrder_.size());
    int current = -1;
    for (HWND h = GetFocus(); h && h != hwnd_ && current < 0; h = GetParent(h)) {
        const auto found = std::find(focusOrder_.begin(), focusOrder_.end(), h);
        if (found != focusOrder_.end()) current = static_cast<int>(found - focusOrder_.begin());
    }
    for (int step = 1; step <= count; ++step) {
        int index = 0;
        if (current < 0) index = forward ? step - 1 : count - step;
        else index = forward ? (current + step) % count : (current - step + count) % count;
        const HWND candidate = focusOrder_[static_cast<std::size_t>(index)];
        RECT rect{};
        GetClientRect(candidate, &rect);
        if (!IsWindowVisible(candidate) || !IsWindowEnabled(candidate) || IsRectEmpty(&rect)) continue;
        SetFocus(candidate);
        if (candidate == edit1_->Handle()) SendMessageW(candidate, EM_SETSEL, 0, -1);
        return;
    }
}

// A button with the focus is the one Enter presses; otherwise OK is.
void TMainWindow::ButtonFocusChanged(const TButtonWindow* button, bool focused) {
    for (const TButtonWindow* each : {button1_.get(), button2_.get(), button3_.get(), button4_.get()}) {
        each->ShowAsDefault(focused ? each == button : each == button1_.get());
    }
}

bool TMainWindow::PreTranslateMessage(const MSG& message) {
    if (!hwnd_ || (message.hwnd != hwnd_ && !IsChild(hwnd_, message.hwnd))) return false;
    // A key pressed again while OK ended the run (Enter, out of habit) is
    // no second OK.
    const bool input = (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) ||
                       (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST);
    if (closing_ && input) return true;
    if (message.message != WM_KEYDOWN) return false;
    if (GetKeyState(VK_MENU) < 0) return false;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (message.wParam) {
        case VK_TAB:
            if (control) tabControl1_->SelectNext(!shift);
            else MoveFocus(!shift);
            return true;
        // Not the edit boxes' own undo: the page's history holds every change,
        // the comment's and an open cell's typing included.
        case 'Z':
            if (!control) return false;
            if (shift) form_->RedoPage();
            else form_->UndoPage();
            return true;
        case 'Y':
            if (!control || shift) return false;
            form_->RedoPage();
            return true;
        default:
            return false;
    }
}

controls::TAnswer TMainWindow::ConfirmYesNo(const std::u16string& title, const std::u16string& text,
                                            controls::TAnswer defaultAnswer) {
    const std::optional<std::size_t> chosen =
        win32ui::Ask(hwnd_, {title, text, {u"はい(&Y)", u"いいえ(&N)"}, defaultAnswer == controls::TAnswer::No ? 1u : 0u});
    if (!chosen) return controls::TAnswer::Dismissed;
    return *chosen == 0 ? controls::TAnswer::Yes : controls::TAnswer::No;
}

std::optional<std::size_t> TMainWindow::Ask(const controls::TQuestion& question) { return win32ui::Ask(hwnd_, question); }

// Painting and the messages other programs send (a question about the
// window's text) are handled meanwhile; keys and clicks wait, and are
// dropped once the window closes.
void TMainWindow::Linger(std::int32_t milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(std::max(milliseconds, 0));
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_PAINT | QS_SENDMESSAGE);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&message);
    }
}

void TMainWindow::ShowWarning(const std::u16string& title, const std::u16string& text) {
    warnings_.push_back({title, text});
    PostMessageW(hwnd_, kMsgShowWarnings, 0, 0);
}

LRESULT TMainWindow::OnShowWarnings() {
    // One post per warning: the first one shows them all.
    std::vector<TWarning> warnings;
    warnings.swap(warnings_);
    for (const TWarning& warning : warnings) {
        MessageBoxW(hwnd_, Wide(warning.text), Wide(warning.title), MB_OK | MB_ICONWARNING);
    }
    return 0;
}

bool TMainWindow::ExecuteOpenDialog(controls::TOpenDialog& dialog) { return win32ui::ExecuteOpenDialog(hwnd_, dialog); }

void TMainWindow::CloseForm() {
    if (closing_ || !hwnd_) return;
    closing_ = true;
    // The run happens here, with the window still shown.
    form_->FormClose();
    // What the run could not save is told over the window, before it goes.
    if (!warnings_.empty()) OnShowWarnings();
    ShowWindow(hwnd_, SW_HIDE);
    PostMessageW(hwnd_, kMsgDestroy, 0, 0);
}

controls::TBounds TMainWindow::FormBounds() const {
    RECT rect{};
    if (IsIconic(hwnd_)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(hwnd_, &placement);
        rect = placement.rcNormalPosition;
    } else {
        GetWindowRect(hwnd_, &rect);
    }
    return controls::TBounds{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The bounds are made for the monitor they lie on, at its density: when the
// window comes to another density on the way, it keeps them (not the
// rectangle the system suggests, scaled from the density it had), and a
// system that says nothing of the change is answered here.
void TMainWindow::SetFormBounds(const controls::TBounds& bounds) {
    placing_ = bounds;
    SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
    placing_.reset();
    if (const controls::TDpi now = WindowDpi(hwnd_); now != dpi_) TakeDpi(now, bounds);
}

controls::TFormScale TMainWindow::FormScale() const { return {dpi_, StretchesUnawarePrograms()}; }

std::vector<controls::TMonitor> TMainWindow::Monitors() const {
    struct TSearch {
        controls::TDpi windowDpi;
        std::vector<controls::TMonitor> found;
    } search{dpi_, {}};
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (!GetMonitorInfoW(monitor, &info)) return TRUE;
            auto& s = *reinterpret_cast<TSearch*>(data);
            const RECT& work = info.rcWork;
            const controls::TMonitor found{{work.left, work.top, work.right - work.left, work.bottom - work.top},
                                           MonitorDpi(monitor, s.windowDpi)};
            // The primary monitor first.
            if (info.dwFlags & MONITORINFOF_PRIMARY) s.found.insert(s.found.begin(), found);
            else s.found.push_back(found);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::optional<std::u16string> TMainWindow::ClipboardText() { return ReadClipboardText(hwnd_); }

bool TMainWindow::SetClipboardText(const std::u16string& text) { return WriteClipboardText(hwnd_, text); }

LRESULT TMainWindow::OnSize() {
    Layout();
    form_->FormResize();
    return 0;
}

// The window has come to a screen of another density: the fonts are made
// again for it, every control takes its font and sizes, the window takes the
// rectangle the system suggests (or the one SetFormBounds gives), the form
// its panel width, and the layout follows. The fonts made before go once no
// control holds them.
LRESULT TMainWindow::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
    TakeDpi(DpiOfChange(wParam), placing_ ? *placing_
                                          : controls::TBounds{suggested.left, suggested.top,
                                                              suggested.right - suggested.left,
                                                              suggested.bottom - suggested.top});
    return 0;
}

void TMainWindow::TakeDpi(controls::TDpi dpi, const controls::TBounds& bounds) {
    const controls::TDpi before = dpi_;
    dpi_ = dpi;
    const TFontHandle oldUiFont = std::move(uiFont_);
    const TFontHandle oldGothicFont = std::move(gothicFont_);
    MakeFonts();
    if (panel1_) {  // the controls are there
        for (TNativeControl* control :
             std::initializer_list<TNativeControl*>{tabControl1_.get(), labelM_.get(), label1_.get(), edit1_.get(),
                                                    label2_.get(), stringGrid1_.get(), label3_.get(),
                                                    stringGrid2_.get(), button1_.get(), button2_.get(), button4_.get()}) {
            control->Rescale(uiFont_.get(), dpi_);
        }
        button3_->Rescale(gothicFont_.get(), dpi_);
    }
    SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
    form_->FormDpiChanged(before);
    Layout();
    form_->FormResize();
}

LRESULT TMainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ForwardToControl(WM_COMMAND, wParam, lParam, result)) return result;
    // From the dialog manager: Enter presses the default button, Escape the
    // cancel button.
    switch (LOWORD(wParam)) {
        case IDOK:
        case IDC_BUTTON1:
            form_->Button1.Click();
            break;
        case IDCANCEL:
        case IDC_BUTTON2:
            form_->Button2.Click();
            break;
        default:
            break;
    }
    return 0;
}

LRESULT TMainWindow::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) savedFocus_ = focus;
        return 0;
    }
    // Back to the control that had the focus, as a dialog does (a grid's
    // cell editor has closed meanwhile: then its grid).
    HWND target = savedFocus_ && IsWindow(savedFocus_) ? savedFocus_ : nullptr;
    if (target && !IsWindowVisible(target)) target = GetParent(target);
    if (!target || !IsWindowVisible(target) || !IsChild(hwnd_, target)) {
        target = focusOrder_.empty() ? nullptr : focusOrder_.front();
    }
    if (target) SetFocus(target);
    return 0;
}

LRESULT TMainWindow::OnClose() {
    // Close box, system menu, Alt+F4: the form closes without its run, once
    // it has made sure no edit is lost unasked.
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (canClose) CloseForm();
    return 0;
}

// The user signs out, or Windows shuts down or restarts: the form asks as
// the close box asks where edits would be lost, and Windows names the reason
// while it does (and while the session waits for another of the tool's
// boxes, which disables the window, to be answered).
LRESULT TMainWindow::OnQueryEndSession() {
    if (closing_) return TRUE;
    ShutdownBlockReasonCreate(hwnd_, kSessionHeldReason);
    bool canEnd = true;
    form_->FormQueryEndSession(canEnd, !IsWindowEnabled(hwnd_));
    if (canEnd) ShutdownBlockReasonDestroy(hwnd_);
    return canEnd ? TRUE : FALSE;
}

// The session ends after all (the user agreed, there was nothing to lose,
// or it was forced): the tool ends as by Cancel, writing nothing, so that
// the exchange file keeps the host's "hq" and the drawing stays as it was;
// Windows may end the program as soon as this returns. A session that goes
// on keeps the tool as it was.
LRESULT TMainWindow::OnEndSession(bool ending) {
    ShutdownBlockReasonDestroy(hwnd_);
    if (!ending || closing_) return 0;
    closing_ = true;
    form_->FormClose();
    ShowWindow(hwnd_, SW_HIDE);
    PostMessageW(hwnd_, kMsgDestroy, 0, 0);
    return 0;
}

// Never smaller than the window can be used at, at its density.
LRESULT TMainWindow::OnGetMinMaxInfo(LPARAM lParam) {
    auto& info = *reinterpret_cast<MINMAXINFO*>(lParam);
    info.ptMinTrackSize.x = Scaled(kSmallestWidth);
    info.ptMinTrackSize.y = Scaled(kSmallestHeight);
    return 0;
}

LRESULT TMainWindow::OnDestroy() {
    ShutdownBlockReasonDestroy(hwnd_);
    PostQuitMessage(0);
    return 0;
}

LRESULT TMainWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: return OnSize();
        case WM_COMMAND: return OnCommand(wParam, lParam);
        case WM_ACTIVATE: return OnActivate(wParam);
        case WM_CLOSE: return OnClose();
        case WM_DPICHANGED: return OnDpiChanged(wParam, lParam);
        case WM_QUERYENDSESSION: return OnQueryEndSession();
        case WM_ENDSESSION: return OnEndSession(wParam != FALSE);
        case WM_GETMINMAXINFO: return OnGetMinMaxInfo(lParam);
        case WM_DESTROY: return OnDestroy();
        case DM_GETDEFID: return MAKELRESULT(IDC_BUTTON1, DC_HASDEFID);
        case kMsgDestroy:
            DestroyWindow(hwnd);
            return 0;
        case kMsgShowWarnings: return OnShowWarnings();
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: {
            LRESULT result = 0;
            if (ForwardToControl(message, wParam, lParam, result)) return result;
            break;
        }
        default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win32ui
