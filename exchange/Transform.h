// What every external transform needs beside TJGdata: where the exchange
// file is, the arguments its .bat gave, a message on the console, and text
// in UTF-8 for a log or a file of the program's own.
//
//   TJGdata jg;
//   const std::u16string file = razodira::ExchangeFile();
//   const std::vector<std::u16string> args = razodira::Arguments();
//   if (!jg.OpenTempFile(file)) return 0;
//   ...
//   jg.SaveTempFile(file);
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace razodira {

// The full path of the exchange file JWC_TEMP.TXT beside the running
// executable: where the host writes it and reads it back when the .bat says
// #cd. In the system's own form ("C:\tools\x\JWC_TEMP.TXT" on Windows,
// "/home/u/x/JWC_TEMP.TXT" on Linux). Empty when the system does not tell
// the executable's path.
std::u16string ExchangeFile();

// The program's arguments after its name, as the .bat (or a shell) gave
// them, in UTF-16 on every system. On Windows they come from the wide
// command line, so Japanese arguments of a .bat in code page 932 arrive as
// typed; on Linux from /proc/self/cmdline, decoded as UTF-8. No call from
// main is needed: the library reads them from the system wherever it is
// called. Empty where the system does not tell them (a POSIX system without
// /proc).
std::vector<std::u16string> Arguments();

// A line for the user on the console, on standard error, in characters the
// console shows: on a Windows console as UTF-16 (WriteConsoleW), whatever
// its code page; redirected on Windows in the console's output code page
// (932, Shift-JIS, on a Japanese system); elsewhere UTF-8. The host shows
// the console window only while the program runs: a message the user must
// read after it goes into the exchange file (TJGdata::S_Comment, an "h#"
// notice). False when it could not be written.
bool Notice(std::u16string_view text);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace razodira
