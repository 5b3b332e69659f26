// The arguments the running program was started with, as text, without
// main's help: a library function can read them wherever it is called.
// Private to the library (razodira::Arguments hands them to programs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The arguments after the program's name, in order, as UTF-16. On Windows
// from the wide command line (GetCommandLineW, split by SplitCommandLine:
// what a .bat in any code page passed arrives as typed); on Linux from
// /proc/self/cmdline, each argument decoded as UTF-8 with a byte that is no
// UTF-8 kept (Utf8ToUtf16KeepingBytes). Empty where the system does not
// tell them.
std::vector<std::u16string> ProgramArguments();

// A Windows command line split as the C runtime splits it for argv: the
// program's name first, then the arguments (the rules: CommandLine.cpp).
std::vector<std::u16string> SplitCommandLine(std::u16string_view line);

}  // namespace platform
