// The program's arguments from the wide command line, split by the system's
// own rules (the ones the C runtime follows for argv), so that Japanese text
// in a .bat of code page 932 arrives as typed, whatever the ANSI code page.
#include "platform/ProgramArguments.h"

#include <memory>

#include "platform/win32/WinApi.h"
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace platform {

std::vector<std::u16string> ProgramArguments() {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> argv(CommandLineToArgvW(GetCommandLineW(), &count),
                                                             &LocalFree);
    std::vector<std::u16string> args;
    if (!argv) return args;
    for (int i = 1; i < count; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv.get()[i]));
    return args;
}

}  // namespace platform
