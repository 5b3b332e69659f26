/*
 * Wraps a native STATIC child window around a controls::TLabel. The constructor creates it in the
 * chosen alignment with the given font and attaches itself as the control's view. StateChanged
 * copies the control's text in, and OnCtlColor paints it on the colour and brush the owner passed.
 */
#include "app/win32/Label.h"

namespace win32ui {

TLabelWindow::TLabelWindow(controls::TLabel& control, const TCreateArgs& args, TLabelAlign align, COLORREF background,
                           HBRUSH backgroundBrush)
    : control_(control), background_(background), brush_(backgroundBrush) {
    // SS_NOPREFIX shows an "&" in the text as written, not as an underline marker.
    DWORD style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
    switch (align) {
        case TLabelAlign::Left: style |= SS_LEFT; break;
        case TLabelAlign::Centre: style |= SS_CENTER; break;
        case TLabelAlign::LeftMiddle: style |= SS_LEFT | SS_CENTERIMAGE; break;  // one line, vertically centred
    }
    Own(CreateWindowExW(0, L"STATIC", Wide(control_.Text()), style, 0, 0, 0, 0, args.parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), nullptr));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    control_.AttachView(this);
}

TLabelWindow::~TLabelWindow() { control_.AttachView(nullptr); }

// Selects the window's own font into a screen DC, and restores the DC's previous object before
// releasing it.
int TLabelWindow::TextWidth() const {
    const std::u16string text = control_.Text();
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return size.cx;
}

void TLabelWindow::StateChanged() { SetWindowTextIfChanged(hwnd_, control_.Text()); }

void TLabelWindow::RepaintNow() {
    // The form is busy and does not return to the message loop: paint now.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// The returned brush paints the label's area, and SetBkColor puts the same colour behind the
// glyphs, so the text sits on its panel's colour.
HBRUSH TLabelWindow::OnCtlColor(HDC dc) {
    SetBkColor(dc, background_);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return brush_;
}

}  // namespace win32ui
