/*
 * Wraps a native EDIT child window around a controls::TEdit. The constructor creates it with the
 * control's text and attaches itself as the control's view. StateChanged pushes the form's text
 * in, and OnCommand reports the user's typing and leaving back to the control.
 */
#include "app/win32/Edit.h"

namespace win32ui {

TEditWindow::TEditWindow(controls::TEdit& control, const TCreateArgs& args) : control_(control) {
    Own(CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", Wide(control_.Text()),
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, args.parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), nullptr));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    control_.AttachView(this);
}

TEditWindow::~TEditWindow() { control_.AttachView(nullptr); }

// Setting an edit's text raises EN_CHANGE, so the flag is set around the write to keep OnCommand
// from reporting it as typing.
void TEditWindow::StateChanged() {
    showingFormText_ = true;
    SetWindowTextIfChanged(hwnd_, control_.Text());
    showingFormText_ = false;
}

LRESULT TEditWindow::OnCommand(WORD code) {
    if (code == EN_CHANGE && !showingFormText_) control_.UserEdited(WindowText(hwnd_));
    if (code == EN_KILLFOCUS) control_.UserExited();
    return 0;
}

}  // namespace win32ui
