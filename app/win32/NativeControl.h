// What every control of the Win32 window shares: the HWND it owns, the
// binding of that HWND back to its object, the forwarding of notifications
// from a parent to the control that sent them, and UTF-16 text helpers.
#pragma once

#include "platform/win32/WinApi.h"

#include <string>

#include "app/controls/Dpi.h"

namespace win32ui {

using platform::Wide;
using platform::WideBuffer;

std::u16string WindowText(HWND hwnd);
// Sets the text only when it differs, so that an edit box does not report
// the form's own change back as typing.
void SetWindowTextIfChanged(HWND hwnd, const std::u16string& text);

// The pale green of the window, Panel1 and Panel2.
constexpr COLORREF kPaleGreen = RGB(192, 220, 192);

// What a control is created with.
struct TCreateArgs {
    HWND parent = nullptr;
    int id = 0;
    HFONT font = nullptr;
    controls::TDpi dpi;  // the window's density, for the sizes a control keeps itself
};

class TNativeControl {
public:
    TNativeControl() = default;
    virtual ~TNativeControl();
    TNativeControl(const TNativeControl&) = delete;
    TNativeControl& operator=(const TNativeControl&) = delete;

    HWND Handle() const { return hwnd_; }
    // Places the control inside its parent's client area.
    void Move(const RECT& rect) const;
    // The window has come to a screen of another density: the control takes
    // the font made for it, and the sizes it keeps itself follow. The font
    // stays its owner's.
    virtual void Rescale(HFONT font, controls::TDpi dpi);

    // Notifications that the parent forwards (WM_COMMAND, WM_NOTIFY,
    // WM_CTLCOLOR*). A null brush lets the system choose the colours.
    virtual LRESULT OnCommand(WORD /*code*/) { return 0; }
    virtual LRESULT OnNotify(const NMHDR& /*header*/) { return 0; }
    virtual HBRUSH OnCtlColor(HDC /*dc*/) { return nullptr; }

    // The control object bound to a window, or null.
    static TNativeControl* FromHandle(HWND hwnd);

    // Takes ownership of a created window and binds it to this object.
    void Own(HWND hwnd);
    // A window of our own class has ended.
    void Forget() { hwnd_ = nullptr; }

protected:
    HWND hwnd_ = nullptr;
};

// Window procedure of our own window classes: binds the object passed as
// lpCreateParams to the window at WM_NCCREATE and hands every message to its
// HandleMessage; the binding ends with the window.
template <class T>
LRESULT CALLBACK BoundWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    T* self = nullptr;
    if (message == WM_NCCREATE) {
        self = static_cast<T*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (self) self->Own(hwnd);
    } else {
        self = reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = self->HandleMessage(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->Forget();
    }
    return result;
}

// For a parent's window procedure: hands WM_COMMAND, WM_NOTIFY and
// WM_CTLCOLOR* to the control that sent them. False when no control of ours
// did (the caller then goes on as usual).
bool ForwardToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

HINSTANCE Instance();

// What sets one of our own window classes apart.
struct TClassArgs {
    const wchar_t* name = nullptr;
    LPCWSTR cursor = nullptr;  // a system cursor; none: the arrow
    UINT style = 0;
    HBRUSH background = nullptr;
    HICON icon = nullptr, smallIcon = nullptr;
};

// Registers a window class of our own the first time it is asked for: its
// windows are bound to objects of T (BoundWindowProc). True when the class
// is there.
template <class T>
bool RegisterBoundClass(const TClassArgs& args) {
    static const bool registered = [&args] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = args.style;
        wc.lpfnWndProc = &BoundWindowProc<T>;
        wc.hInstance = Instance();
        wc.hIcon = args.icon;
        wc.hIconSm = args.smallIcon;
        wc.hCursor = LoadCursorW(nullptr, args.cursor ? args.cursor : reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.hbrBackground = args.background;
        wc.lpszClassName = args.name;
        return RegisterClassExW(&wc) != 0;
    }();
    return registered;
}

}  // namespace win32ui
