#include "app/win32/TabStrip.h"

#include <commctrl.h>

namespace win32ui {

TTabStripWindow::TTabStripWindow(controls::TTabControl& control, const TCreateArgs& args, int tabWidth)
    : control_(control) {
    Own(CreateWindowExW(0, WC_TABCONTROLW, L"",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_TABS | TCS_SINGLELINE |
                            TCS_FIXEDWIDTH | TCS_FOCUSONBUTTONDOWN,
                        0, 0, 0, 0, args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(),
                        nullptr));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    int index = 0;
    for (const std::u16string& caption : control_.Tabs) {
        std::u16string text = caption;
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = WideBuffer(text);
        TabCtrl_InsertItem(hwnd_, index++, &item);
    }
    // Keep the height the font gives; only the width is fixed.
    RECT first{};
    const int height = TabCtrl_GetItemRect(hwnd_, 0, &first) ? first.bottom - first.top : 20;
    TabCtrl_SetItemSize(hwnd_, tabWidth, height);
    TabCtrl_SetCurSel(hwnd_, control_.TabIndex());
    control_.AttachView(this);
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
