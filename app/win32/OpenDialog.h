// The file-open dialog: shows the system's dialog with the settings held in
// a TOpenDialog and returns the file chosen.
#pragma once

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

// True and dialog.FileName set to the full path when a file was chosen.
bool ExecuteOpenDialog(HWND owner, controls::TOpenDialog& dialog);

}  // namespace win32ui
