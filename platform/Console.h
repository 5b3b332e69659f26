// Messages for the user of a console program, in characters the console
// shows. Private to the library (razodira::Notice hands it to programs).
#pragma once

#include <string_view>

namespace platform {

// Writes the text and a line break to the program's standard error. On a
// Windows console as UTF-16 (WriteConsoleW), so that every character its
// font has shows, whatever its code page; redirected on Windows (into a
// file, a pipe), in the console's output code page (932, Shift-JIS, on a
// Japanese system; the OEM code page when the program has no console),
// where a character the code page lacks becomes "?"; on other systems in
// UTF-8. False when it could not be written whole.
bool WriteConsoleLine(std::u16string_view text);

}  // namespace platform
