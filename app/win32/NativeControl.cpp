/*
 * Binds each control object to its HWND through a window property, so that a parent's window
 * procedure can hand WM_COMMAND, WM_NOTIFY and WM_CTLCOLOR* to the object of the control that sent
 * them. Own stores the object's pointer, FromHandle reads it back, and the destructor removes it
 * before destroying the window.
 */
#include "app/win32/NativeControl.h"

#include <commctrl.h>

namespace win32ui {
namespace {

constexpr wchar_t kControlProperty[] = L"t506.control";

}  // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::u16string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    // Room for the terminating null; the text is then cut to the count actually copied, or emptied
    // when the copy fails.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int got = GetWindowTextW(hwnd, WideBuffer(text), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

void SetWindowTextIfChanged(HWND hwnd, const std::u16string& text) {
    if (WindowText(hwnd) != text) SetWindowTextW(hwnd, Wide(text));
}

TNativeControl::~TNativeControl() {
    if (hwnd_ && IsWindow(hwnd_)) {
        // Removing the binding first means notifications sent while the window is being destroyed
        // no longer reach this object through FromHandle.
        RemovePropW(hwnd_, kControlProperty);
        DestroyWindow(hwnd_);
    }
}

void TNativeControl::Own(HWND hwnd) {
    hwnd_ = hwnd;
    if (hwnd_) SetPropW(hwnd_, kControlProperty, this);
}

void TNativeControl::Move(const RECT& rect) const {
    if (!hwnd_) return;
    // An inverted rectangle gives a zero extent, not a negative one: left 100 and right 80 make
    // width 0.
    const int width = rect.right > rect.left ? rect.right - rect.left : 0;
    const int height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    SetWindowPos(hwnd_, nullptr, rect.left, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TNativeControl::Rescale(HFONT font, controls::TDpi /*dpi*/) {
    if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

TNativeControl* TNativeControl::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    return static_cast<TNativeControl*>(GetPropW(hwnd, kControlProperty));
}

bool ForwardToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            // Menu and accelerator commands carry a null lParam, so FromHandle gives null and the
            // caller handles them.
            if (TNativeControl* control = TNativeControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                result = control->OnCommand(HIWORD(wParam));
                return true;
            }
            return false;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (TNativeControl* control = header ? TNativeControl::FromHandle(header->hwndFrom) : nullptr) {
                result = control->OnNotify(*header);
                return true;
            }
            return false;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            if (TNativeControl* control = TNativeControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                // A control that returns a null brush is reported as unhandled, so the caller's
                // default colours apply.
                if (HBRUSH brush = control->OnCtlColor(reinterpret_cast<HDC>(wParam))) {
                    result = reinterpret_cast<LRESULT>(brush);
                    return true;
                }
            }
            return false;
        default:
            return false;
    }
}

}  // namespace win32ui
