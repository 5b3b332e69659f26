// The program's arguments from the wide command line, split as the C runtime
// splits argv (SplitCommandLine), so that Japanese text in a .bat of code
// page 932 arrives as typed, whatever the ANSI code page, and a quote doubled
// inside quotes arrives as one quote.
#include "platform/ProgramArguments.h"

#include "platform/win32/WinApi.h"

namespace platform {

std::vector<std::u16string> ProgramArguments() {
    const wchar_t* line = GetCommandLineW();
    if (line == nullptr) return {};
    std::vector<std::u16string> args = SplitCommandLine(reinterpret_cast<const char16_t*>(line));
    if (!args.empty()) args.erase(args.begin());  // the program's name
    return args;
}

}  // namespace platform
