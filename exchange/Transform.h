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
//
// A program that keeps a file of its own beside the exchange file (its
// settings) calls razodira::RecoverInterruptedSave for it at start.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../platform/Platform.h"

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
// typed, split as the C runtime splits argv: blanks (spaces, tabs) part
// arguments outside double quotes; "" inside quotes is one quote ("a ""b""
// c" is the argument a "b" c); backslashes are themselves except before a
// quote, where 2n give n and the quote opens or closes, 2n + 1 give n and a
// literal quote. On Linux from /proc/self/cmdline, decoded as UTF-8, with
// each byte that is no UTF-8 kept as the lone surrogate U+DC80 to U+DCFF:
// ToUtf8 turns such an argument back into its very bytes (a file name in
// another encoding opens again). No call from main is needed: the library
// reads them from the system wherever it is called. Empty where the system
// does not tell them (a POSIX system without /proc).
std::vector<std::u16string> Arguments();

// At start, before a program reads a file of its own that it writes with
// SaveTempFile or platform::WriteTextLines (its settings, say), and before
// it saves that file again: puts back what a save ended by a crash, a kill
// or a power cut left beside it. A save writes the new file as
// "name.~XXXXXXXX.tmp" and, on Windows, keeps the old one as
// "name.~XXXXXXXX.bak" until the new one stands; where the file itself is
// then missing, not whole, or older, the newest whole copy takes its place,
// and the other copies of exactly that form are removed. Nothing else is
// touched. The result names the copy put back and the copies removed, so
// that the program can tell its user.
//
// `isWhole` tells a whole file by its text, read as the library reads text
// files (any of their encodings): "the last line is END", "at least 40
// lines". A file that cannot be read is not whole. Without it, the old file
// a save kept aside is put back where the file is missing, and every new
// copy is removed: a text cut between two writes ends at a line's end like
// a whole one, so only the program knows a whole one by its form.
//
// Call it where no other process may be saving the same file (one copy of
// the program per folder), since it could take or remove that save's copies
// under it. The exchange file needs none: the host writes it anew for each
// run. Every case: docs/failures.md.
platform::SaveRecovery RecoverInterruptedSave(const std::u16string& path,
                                              const std::function<bool(std::u16string_view text)>& isWhole = {});

// A line for the user on the console, on standard error, in characters the
// console shows: on a Windows console as UTF-16 (WriteConsoleW), whatever
// its code page; redirected on Windows in the console's output code page
// (932, Shift-JIS, on a Japanese system); elsewhere UTF-8. The host shows
// the console window only while the program runs: a message the user must
// read after it goes into the exchange file (TJGdata::S_Comment, an "h#"
// notice). False when it could not be written.
bool Notice(std::u16string_view text);

// UTF-16 to UTF-8. A lone U+DC80 to U+DCFF becomes the byte 0x80 to 0xFF
// (the form in which Arguments keeps a byte that is no UTF-8); any other lone
// surrogate becomes U+FFFD. The files the library writes never hold such a
// byte: there a lone surrogate is U+FFFD.
std::string ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
std::u16string FromUtf8(std::string_view text);

}  // namespace razodira
