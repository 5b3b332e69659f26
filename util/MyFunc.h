// MyFunc: stateless text, number and path functions used by every room, in
// the namespace razodira (and, for programs written for 1.x, also without it:
// see the end of this header).
// Text is UTF-16 (std::u16string); positions are 0-based and count code units.
// The number forms written and read here (IntStr, FloatStr, ToInt, ToFloat)
// are the number forms of the exchange file and of the preset file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace razodira {

// --- Numbers ------------------------------------------------------------------

// Accepted: leading spaces (U+0020 only), an optional sign, then decimal digits
// within the 32-bit range, or a hexadecimal prefix ("$", "x", "X", "0x", "0X")
// with 1 to 32 bits of hexadecimal digits taken as two's complement. Nothing
// may follow. Anything else gives 0.
std::int32_t ToInt(const std::u16string& s);
std::int32_t ToInt(std::u16string_view s);
std::int32_t ToInt(const char16_t* s);  // a literal, without ambiguity
// Decimal, a leading "-" for negatives.
std::u16string IntStr(std::int32_t n);
// IntStr's text as ASCII characters into out, which holds at least
// kIntChars of them; returns the length of the text.
constexpr std::size_t kIntChars = 12;
std::size_t IntChars(std::int32_t n, char* out);

// Accepted: leading spaces (U+0020 only), an optional sign, digits with an
// optional "." and fraction, an optional exponent ("E"/"e", sign, digits).
// Nothing may follow; the text must not be empty after the sign. Anything
// else gives 0. A value beyond the range of a Double gives the largest Double
// above the top (with its sign) and 0 below the bottom.
// Correctly rounded.
double ToFloat(const std::u16string& s);
double ToFloat(std::u16string_view s);
double ToFloat(const char16_t* s);  // a literal, without ambiguity
// At most 15 significant digits; fixed form for decimal exponents -3 to 15,
// exponent form ("1E-5", "1.5E300") outside; "0", "NAN", "INF".
std::u16string FloatStr(double x);
// FloatStr's text as ASCII characters into out, which holds at least
// kFloatChars of them (those after the text may be overwritten); returns the
// length of the text. For writers that build their lines in bytes.
constexpr std::size_t kFloatChars = 32;
std::size_t FloatChars(double x, char* out);

// x cut (mode 0), raised from a tenth (mode 1) or rounded half away from zero
// (any other mode) to `digits` decimal places (1 to 14; otherwise whole units).
double RoundDec(double x, std::int32_t digits, std::int32_t mode);
// Both computed with a 64-bit mantissa, rounded after every step, then
// rounded to a Double: the same result on every compiler and processor.
double PointDist(double x1, double y1, double x2, double y2);
// d with halves rounded upward at the tenth decimal place: the whole part of
// d / 1e-10 + 0.5, times 1e-10, with the same 64-bit steps (the length text
// of a dimension). A negative d is treated as its magnitude and negated.
double RoundToTenthNano(double d);

// The digit of a layer group or layer, as the exchange file, the preset file
// and the window write it: one hexadecimal digit ("lgA", "1-F").
// The value of the hexadecimal digit c (0-9, a-f, A-F); -1 for any other unit.
std::int32_t HexDigitValue(char16_t c);
// The upper-case hexadecimal digit of the lowest four bits of n.
char16_t HexDigit(std::int32_t n);

// --- Text -----------------------------------------------------------------------

std::int32_t StrLen(const std::u16string& s);
std::u16string CharAt(const std::u16string& s, std::int32_t i);
std::u16string UpperStr(const std::u16string& s);
std::u16string LowerStr(const std::u16string& s);
std::int32_t PosIn(const std::u16string& sub, const std::u16string& s);
std::u16string CopyFrom(const std::u16string& s, std::int32_t i);
std::u16string CopyPart(const std::u16string& s, std::int32_t i, std::int32_t n);
// s without code units below U+0020, spaces and ideographic spaces.
std::u16string StripBlanks(const std::u16string& s);
bool IsHalfWidth(const std::u16string& s);
bool IsHalfWidth(char16_t c);
// 0 plain unit, 1 high surrogate, 2 low surrogate (first unit of s).
std::int32_t SurrogateKind(const std::u16string& s);
std::int32_t SurrogateKind(char16_t c);
// s and a terminating zero unit; units beyond the buffer are not written: a
// text too long for it is cut so that the zero unit still fits (an empty
// buffer receives nothing).
void StrToBuf(std::span<char16_t> buffer, const std::u16string& s);
// Comma-text splitting; fields.size() is the capacity: fields beyond it are
// counted but not stored, and elements after the last field keep their
// values. Returns the number of fields in s, or -1 when the split cannot
// complete (memory exhausted).
std::int32_t SplitComma(const std::u16string& s, std::vector<std::u16string>& fields);

// --- Paths ------------------------------------------------------------------------

// Paths in the host's form ("C:\dir\a.txt", "\\server\share\a.txt"), and on
// POSIX in the system's own form too ("/home/u/a.txt": no "\" and no drive).
// s with a separator at its end: "\", or "/" for a path of the POSIX form.
std::u16string AddPathDelim(const std::u16string& s);
// The folder of s with its separator (as AddPathDelim adds it); empty for no
// usable path (blank, a character no path may hold, or in the host's form
// 260 units or more without the "\\?\" prefix).
std::u16string DirOfPath(const std::u16string& s);
std::u16string NameOfPath(const std::u16string& s);
// Throws std::invalid_argument for a character no path may hold.
std::u16string ExtOfPath(const std::u16string& s);
bool FileThere(const std::u16string& s);
bool RemoveFile(const std::u16string& s);

// --- System ------------------------------------------------------------------------

bool EscPressed();
std::int32_t MakeRGB(std::int32_t r, std::int32_t g, std::int32_t b);

}  // namespace razodira

// Programs written for 1.0 and 1.1 name these helpers without the namespace
// (ToInt, IntStr ...), and keep doing so. A program that wants those names
// for its own defines RAZODIRA_NO_GLOBAL_NAMES; the CMake package does so
// for it when RazOdira_1_0_GLOBAL_NAMES is OFF before find_package.
#ifndef RAZODIRA_NO_GLOBAL_NAMES
using razodira::AddPathDelim;
using razodira::CharAt;
using razodira::CopyFrom;
using razodira::CopyPart;
using razodira::DirOfPath;
using razodira::EscPressed;
using razodira::ExtOfPath;
using razodira::FileThere;
using razodira::FloatChars;
using razodira::FloatStr;
using razodira::HexDigit;
using razodira::HexDigitValue;
using razodira::IntChars;
using razodira::IntStr;
using razodira::IsHalfWidth;
using razodira::kFloatChars;
using razodira::kIntChars;
using razodira::LowerStr;
using razodira::MakeRGB;
using razodira::NameOfPath;
using razodira::PointDist;
using razodira::PosIn;
using razodira::RemoveFile;
using razodira::RoundDec;
using razodira::RoundToTenthNano;
using razodira::SplitComma;
using razodira::StripBlanks;
using razodira::StrLen;
using razodira::StrToBuf;
using razodira::SurrogateKind;
using razodira::ToFloat;
using razodira::ToInt;
using razodira::UpperStr;
#endif
