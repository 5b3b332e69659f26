/*
 * Binds a native push button to a controls::TButton. The constructor creates the window with the
 * control's caption and attaches itself as the control's view, and the destructor detaches it.
 * Caption changes come in through StateChanged, while clicks and focus changes go out through
 * OnCommand.
 */
#include "app/win32/Button.h"

namespace win32ui {

TButtonWindow::TButtonWindow(controls::TButton& control, const TCreateArgs& args, bool isDefault) : control_(control) {
    // BS_NOTIFY is what makes the button send BN_SETFOCUS and BN_KILLFOCUS, which feed onFocus.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    Own(CreateWindowExW(0, L"BUTTON", Wide(control_.Caption), style, 0, 0, 0, 0, args.parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), nullptr));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    control_.AttachView(this);
}

TButtonWindow::~TButtonWindow() { control_.AttachView(nullptr); }

void TButtonWindow::ShowAsDefault(bool isDefault) const {
    // TRUE redraws the button so the new default frame shows at once.
    SendMessageW(hwnd_, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButtonWindow::StateChanged() { SetWindowTextIfChanged(hwnd_, control_.Caption); }

LRESULT TButtonWindow::OnCommand(WORD code) {
    switch (code) {
        case BN_CLICKED:
            control_.Click();
            break;
        case BN_SETFOCUS:
            if (onFocus) onFocus(true);
            break;
        case BN_KILLFOCUS:
            if (onFocus) onFocus(false);
            break;
        default:
            break;
    }
    return 0;
}

HBRUSH TButtonWindow::OnCtlColor(HDC /*dc*/) { return background; }

}  // namespace win32ui
