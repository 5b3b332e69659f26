#include "app/win32/TabStrip.h"

#include <commctrl.h>

namespace win32ui {
namespace {

// A tab's height at 96 DPI where the tab control does not tell the height
// its font gives (Wine answers no item rectangle for a strip not laid out).
constexpr int kTabHeight = 20;

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_TABS | TCS_SINGLELINE |
                         TCS_FIXEDWIDTH | TCS_FOCUSONBUTTONDOWN;

HWND CreateStrip(HWND parent, int id, HFONT font, DWORD style) {
    HWND strip = CreateWindowExW(0, WC_TABCONTROLW, L"", style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
    SendMessageW(strip, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return strip;
}

void InsertTab(HWND strip, int index, const std::u16string& caption) {
    std::u16string text = caption;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = WideBuffer(text);
    TabCtrl_InsertItem(strip, index, &item);
}

// The height the tab control gives a tab in `font`, else kTabHeight at the
// window's density. Asked of a fresh strip that is never shown, as the
// strip itself was when it was made: one whose tab size was set may keep
// its height.
int TabHeight(HWND parent, HFONT font, const std::u16string& caption, controls::TDpi dpi) {
    HWND strip = CreateStrip(parent, 0, font, kStyle & ~WS_VISIBLE);
    InsertTab(strip, 0, caption);
    RECT first{};
    const int height = TabCtrl_GetItemRect(strip, 0, &first) ? first.bottom - first.top : dpi.Scale(kTabHeight);
    DestroyWindow(strip);
    return height;
}

}  // namespace

TTabStripWindow::TTabStripWindow(controls::TTabControl& control, const TCreateArgs& args, int tabWidth)
    : control_(control), tabWidth_(tabWidth), dpi_(args.dpi) {
    Own(CreateStrip(args.parent, args.id, args.font, kStyle));
    int index = 0;
    for (const std::u16string& caption : control_.Tabs) InsertTab(hwnd_, index++, caption);
    SizeTabs(args.font);
    TabCtrl_SetCurSel(hwnd_, control_.TabIndex());
    control_.AttachView(this);
}

// Tabs of the fixed width, as high as the font makes them.
void TTabStripWindow::SizeTabs(HFONT font) {
    const std::u16string caption = control_.Tabs.empty() ? u"" : control_.Tabs.front();
    TabCtrl_SetItemSize(hwnd_, dpi_.Scale(tabWidth_), TabHeight(GetParent(hwnd_), font, caption, dpi_));
}

void TTabStripWindow::Rescale(HFONT font, controls::TDpi dpi) {
    dpi_ = dpi;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SizeTabs(font);
}

TTabStripWindow::~TTabStripWindow() { control_.AttachView(nullptr); }

RECT TTabStripWindow::DisplayRect() const {
    RECT rect;
    GetClientRect(hwnd_, &rect);
    TabCtrl_AdjustRect(hwnd_, FALSE, &rect);
    MapWindowPoints(hwnd_, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    return rect;
}

void TTabStripWindow::SelectNext(bool forward) {
    const int count = static_cast<int>(control_.Tabs.size());
    if (count == 0) return;
    UserSelect((control_.TabIndex() + (forward ? 1 : count - 1)) % count);
}

void TTabStripWindow::UserSelect(int index) {
    control_.UserSelect(index);
    // Refused or unchanged: the strip shows what the control holds.
    if (TabCtrl_GetCurSel(hwnd_) != control_.TabIndex()) TabCtrl_SetCurSel(hwnd_, control_.TabIndex());
}

void TTabStripWindow::StateChanged() {
    if (TabCtrl_GetCurSel(hwnd_) != control_.TabIndex()) TabCtrl_SetCurSel(hwnd_, control_.TabIndex());
}

LRESULT TTabStripWindow::OnNotify(const NMHDR& header) {
    switch (header.code) {
        case TCN_SELCHANGING:
            return FALSE;  // the form is asked when the change has happened (below)
        case TCN_SELCHANGE:
            // The control still holds the tab being left, so the form stores
            // that page before it shows the new one.
            UserSelect(TabCtrl_GetCurSel(hwnd_));
            return 0;
        default:
            return 0;
    }
}

}  // namespace win32ui
