// The tool's questions: a small modal dialog of our own (so that its buttons
// read as the tool names them, "はい(&Y)", "再試行(&R)" ..., on any system),
// sized to its text at the window's density and centred on the screen.
#pragma once

#include <cstddef>
#include <optional>

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

// The index of the button chosen; Escape or the close box answer nothing.
std::optional<std::size_t> Ask(HWND owner, const controls::TQuestion& question);

}  // namespace win32ui
