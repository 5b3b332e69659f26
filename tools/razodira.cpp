// razodira: the inspector of exchange files, for people who write programs
// on the library. The program is inspector::Run (RazodiraCommands.h); this is only
// its entry, which hands over the command line as text.
#include <iostream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tools/RazodiraCommands.h"

#ifdef _WIN32
// The wide command line: a path in any script reaches the program as it was
// typed, whatever the ANSI code page (or --acp) says.
int wmain(int argc, wchar_t** argv) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    return inspector::Run(args, std::cout, std::cerr);
}
#else
// A path that is no UTF-8 is kept byte for byte, so that it can be opened.
int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(platform::Utf8ToUtf16KeepingBytes(argv[i]));
    return inspector::Run(args, std::cout, std::cerr);
}
#endif
