// The only door to the operating system: text files in code pages, file
// queries, the executable's path, regional settings and the Escape key.
// One header, two implementations (platform/win32, platform/posix); the
// code-page-free conversions (UTF-8, UTF-16) are shared by both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How the bytes of a text file were (or are to be) read.
enum class TextEncoding {
    Ansi,     // no byte-order mark: the ANSI code page
    Utf8Bom,  // EF BB BF
    Utf16LE,  // FF FE
    Utf16BE,  // FE FF
};

struct DecodedText {
    TextEncoding encoding = TextEncoding::Ansi;
    std::u16string text;  // the mark is not part of it
};

// --- Conversions (all code-page work happens here) ---------------------------

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD and decoding goes on.
std::u16string Utf8ToUtf16(std::string_view bytes);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The ANSI code page: decode and encode. A character the code page cannot
// hold becomes the code page's default character ("?").
std::u16string DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(std::u16string_view text);

// Decodes a whole file's bytes by its byte-order mark, else the ANSI code page.
DecodedText DecodeTextBytes(std::string_view bytes);
// The bytes of a text file of lines, each followed by CR LF: UTF-8 after
// EF BB BF when utf8Bom, else the ANSI code page.
std::string EncodeTextLines(std::span<const std::u16string> lines, bool utf8Bom);

// The ANSI code page in force (932 Shift-JIS, 1252, 65001 UTF-8 ...). On
// Windows the system's; on POSIX the locale's character set. Tests and the
// inspector may set it; 0 returns to the system's.
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// --- Files ------------------------------------------------------------------

// Reads a whole text file while other programs may not write it. Nothing
// (std::nullopt) when the file cannot be opened or read.
std::optional<DecodedText> ReadTextFile(const std::u16string& path);

// Writes lines as a whole file, each followed by CR LF: UTF-8 with EF BB BF
// when utf8Bom, else the ANSI code page. The text goes to a new file beside
// the target that replaces the target only once complete; on any failure the
// new file is removed, the target is left as it was, and false is returned.
bool WriteTextLines(const std::u16string& path, std::span<const std::u16string> lines, bool utf8Bom);

// A file (not a folder) of that name exists, following links.
bool FileExists(const std::u16string& path);
// Deletes a file; false when it was not deleted.
bool DeleteFileAt(const std::u16string& path);
// Full path of the running executable, in the system's own form.
std::u16string ExecutablePath();

// --- Regional settings, read once at start -----------------------------------

char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);  // tests only
std::u16string UpperCase(const std::u16string& text);
std::u16string LowerCase(const std::u16string& text);

// --- Keyboard ----------------------------------------------------------------

// The Escape key is down at this moment (asynchronous key state).
bool EscapeKeyDown();
// Tests replace the key state; an empty function returns to the real one.
void SetEscapeKeyHook(std::function<bool()> hook);

// --- Text helpers shared by every reader of text files ------------------------

// Splits text into lines: a line ends at CR LF, a lone LF or a lone CR; a line
// break at the very end adds no empty line; a NUL ends the text. The views
// point into text.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);

}  // namespace platform
