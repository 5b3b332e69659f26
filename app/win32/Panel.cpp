/*
 * Makes the panel's child window with either its own colour or the system face colour, paints its
 * background with that brush, and gives static and button children the same colour. It is bound as
 * the TPanel's view; the destructor undoes construction in reverse order.
 */
#include "app/win32/Panel.h"

namespace win32ui {
namespace {

constexpr wchar_t kClassName[] = L"T506Panel";

}  // namespace

TPanelWindow::TPanelWindow(controls::TPanel& control, const TCreateArgs& args, std::optional<COLORREF> colour)
    : control_(control) {
    if (colour) {
        colour_ = *colour;
        brush_ = CreateSolidBrush(colour_);
        ownBrush_ = true;
    } else {
        // The brush from GetSysColorBrush belongs to the system, so ownBrush_ stays false and the
        // destructor leaves it.
        colour_ = GetSysColor(COLOR_BTNFACE);
        brush_ = GetSysColorBrush(COLOR_BTNFACE);
    }
    RegisterBoundClass<TPanelWindow>({.name = kClassName});
    // WS_EX_CONTROLPARENT lets Tab move into the panel's children; the window starts with no size.
    CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                    0, 0, args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), this);
    control_.AttachView(this);
}

TPanelWindow::~TPanelWindow() {
    // Detached first so the control stops calling StateChanged on an object being destroyed.
    control_.AttachView(nullptr);
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);  // while this object can still answer
    // The brush goes only after the window, which may paint with it until then.
    if (ownBrush_) DeleteObject(brush_);
}

void TPanelWindow::StateChanged() {
    if (onWidthChanged) onWidthChanged();
}

LRESULT TPanelWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Messages ForwardToControl takes end here with its result.
    if (ForwardToControl(message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(hwnd, &rect);
            FillRect(reinterpret_cast<HDC>(wParam), &rect, brush_);
            // Nonzero tells the system the background is erased.
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // Children without a colour of their own show the panel's.
            SetBkColor(reinterpret_cast<HDC>(wParam), colour_);
            // The child paints its background with this brush, which lives as long as the panel.
            return reinterpret_cast<LRESULT>(brush_);
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace win32ui
