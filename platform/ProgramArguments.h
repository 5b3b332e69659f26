// The arguments the running program was started with, as text, without
// main's help: a library function can read them wherever it is called.
// Private to the library (razodira::Arguments hands them to programs).
#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments after the program's name, in order, as UTF-16. On Windows
// from the wide command line (GetCommandLineW, split by the system's rules:
// what a .bat in any code page passed arrives as typed); on Linux from
// /proc/self/cmdline, each argument decoded as UTF-8 (a malformed sequence
// becomes U+FFFD). Empty where the system does not tell them.
std::vector<std::u16string> ProgramArguments();

}  // namespace platform
