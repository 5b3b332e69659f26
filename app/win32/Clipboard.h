// The system clipboard's Unicode text.
#pragma once

#include <optional>
#include <string>

#include "app/win32/NativeControl.h"

namespace win32ui {

// The clipboard's text (the system makes it from any text format), up to
// its NUL; none when it holds no text or cannot be opened.
std::optional<std::u16string> ReadClipboardText(HWND owner);
// Puts text on the clipboard as Unicode text, in place of what it held;
// false when that failed (the clipboard then holds what it did).
bool WriteClipboardText(HWND owner, const std::u16string& text);

}  // namespace win32ui
