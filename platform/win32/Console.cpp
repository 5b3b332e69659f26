// Messages for the user. A console takes UTF-16 from WriteConsoleW and shows
// it whatever its code page; bytes written into a file or a pipe are read by
// whoever reads them in the console's output code page (a .bat's "> log.txt",
// the type command), so they are converted into that one.
#include "platform/win32/WinApi.h"

#include <climits>
#include <string>

#include "platform/Console.h"

namespace platform {

bool WriteConsoleLine(std::u16string_view text) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return false;
    std::u16string line(text);
    line += u"\r\n";
    if (line.size() > INT_MAX / 4) return false;
    const int units = static_cast<int>(line.size());
    DWORD mode = 0;
    if (GetConsoleMode(err, &mode)) {
        DWORD written = 0;
        return WriteConsoleW(err, Wide(line), static_cast<DWORD>(units), &written, nullptr) &&
               written == static_cast<DWORD>(units);
    }
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = GetOEMCP();  // no console: what one would show
    const int size = WideCharToMultiByte(codePage, 0, Wide(line), units, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, Wide(line), units, bytes.data(), size, nullptr, nullptr);
    DWORD written = 0;
    return WriteFile(err, bytes.data(), static_cast<DWORD>(size), &written, nullptr) &&
           written == static_cast<DWORD>(size);
}

}  // namespace platform
