// The Yes/No confirmation box: a small modal dialog of our own (so that its
// buttons read "はい(&Y)" and "いいえ(&N)" on any system), Yes the default,
// centred on the screen.
#pragma once

#include <string>

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

// Escape or the close box answer Dismissed.
controls::TAnswer ConfirmYesNo(HWND owner, const std::u16string& title, const std::u16string& text);

}  // namespace win32ui
