// The only door to the operating system: text files in code pages, file
// queries, the executable's path, case mapping and the Escape key.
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
// UTF-16 as UTF-8 bytes in which a lone surrogate keeps its own three-byte
// form (WTF-8), so that any UTF-16 text comes back unchanged: a compact form
// for text held in memory, not a file encoding. Both append to out.
void Utf16ToWtf8(std::u16string_view text, std::string& out);
void Wtf8ToUtf16(std::string_view bytes, std::u16string& out);
// The ANSI code page: decode and encode. A character the code page cannot
// hold becomes the code page's default character ("?"); bytes that are no
// character become what the Windows conversion gives for them, so both
// builds turn the same bytes into the same text. Nothing (std::nullopt) when
// the system cannot convert at all (a text too long for its conversion).
std::optional<std::u16string> DecodeAnsi(std::string_view bytes);
std::optional<std::string> EncodeAnsi(std::u16string_view text);

// Decodes a whole file's bytes by its byte-order mark, else the ANSI code
// page; nothing when the ANSI conversion fails.
std::optional<DecodedText> DecodeTextBytes(std::string_view bytes);
// The bytes of a text file of lines, each followed by CR LF: UTF-8 after
// EF BB BF when utf8Bom, else the ANSI code page; nothing when the ANSI
// conversion fails.
std::optional<std::string> EncodeTextLines(std::span<const std::u16string> lines, bool utf8Bom);

// The ANSI code page in force (932 Shift-JIS, 1252, 65001 UTF-8 ...). On
// Windows the system's; on POSIX the one of the locale's character set
// (UTF-8 65001, a Shift-JIS set 932, anything else 1252), read without
// changing the process's locale. Tests and the inspector may set another:
// false, and nothing changed, when the system cannot convert in that code
// page; 0 returns to the system's.
int AnsiCodePage();
bool SetAnsiCodePage(int codePage);

// --- Files ------------------------------------------------------------------

// Why a text file was not read.
struct ReadFailure {
    // No file of that name: nothing there, or a folder (on POSIX anything but
    // a regular file). false: a file is there but could not be opened or
    // read whole (no permission; another program holds it open for writing;
    // a read error).
    bool missing = false;
    std::u16string reason;  // in words, for a message ("Permission denied")
};

// Reads a whole text file while other programs may not write it. Nothing
// (std::nullopt) when the file is missing or cannot be read whole; then
// `failure`, when given, says which and why (after a whole read it holds
// no reason).
std::optional<DecodedText> ReadTextFile(const std::u16string& path, ReadFailure* failure = nullptr);

// Receives the lines of a text file as ReadTextLines reads them.
class LineReceiver {
public:
    virtual ~LineReceiver() = default;
    // One line, in file order; the view lasts until the call returns.
    virtual void Line(std::u16string_view line) = 0;
    // Before the lines of each piece of the file: how many of its bytes
    // were read before that piece, and the file's size when it was opened.
    virtual void Progress(std::uint64_t /*bytesBefore*/, std::uint64_t /*fileBytes*/) {}
};

// Reads a text file by the rules of ReadTextFile and SplitLines, decoding and
// splitting its bytes as they arrive, so that neither the file's bytes nor
// its whole text are ever held: every line goes to the receiver as soon as
// it is complete. The encoding on success. Nothing (std::nullopt) when the
// file is missing or cannot be read whole, with `failure`, when given,
// saying which and why; lines handed on before a failure (a read error part
// way) are then to be dropped by the receiver.
std::optional<TextEncoding> ReadTextLines(const std::u16string& path, LineReceiver& receiver,
                                          ReadFailure* failure = nullptr);

// Supplies the lines of a text file to be written, one by one, in the form
// of Utf16ToWtf8.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line, or nothing after the last; the view lasts until the
    // next call.
    virtual std::optional<std::string_view> Next() = 0;
};

// Why a text file was not written.
struct WriteFailure {
    // The target is marked read-only (Windows: the read-only attribute;
    // POSIX: no write permission bit) and was left as it was: the user's way
    // of keeping a file as it is, rather than a fault.
    bool readOnly = false;
    std::u16string reason;  // in words, for a message ("Access is denied")
    // Empty but in the rarest case: the target's name was left holding no
    // file, and neither the new file nor the old one could be put back under
    // it. This file beside the target then holds the complete one (the new
    // file where it is there), and is not removed.
    std::u16string strandedCopy;
};

// Writes lines as a whole file, each followed by CR LF: UTF-8 with EF BB BF
// when utf8Bom, else the ANSI code page. The text goes to a new file beside
// the target, flushed to the disk, that replaces the target only once
// complete and keeps the target's attributes and permissions. Where no new
// file can be created beside it (a folder that lets existing files be
// rewritten but nothing be created), an existing target is rewritten in
// place, and put back as it was if that fails. False, with the target as it
// was and nothing left beside it, when the text cannot be converted, the
// target is marked read-only (Windows: the read-only attribute; POSIX: no
// write permission bit), a folder stands at the target, or any step fails;
// then `failure`, when given, says why.
//
// On Windows another program may hold a file for a moment (a virus scanner,
// a search indexer or a sync client opening what was just written): every
// step of the replacement that such a hold refuses (a sharing or lock
// violation, access denied) is tried again at growing intervals for about
// 3 s. At no point is the only complete copy removed: the target's name
// holds the old file or the new one; the files of our own beside it (the
// new file, the old one kept while the new one takes its place) are removed
// or, where the target's name was left empty, put back under it.
bool WriteTextLines(const std::u16string& path, std::span<const std::u16string> lines, bool utf8Bom,
                    WriteFailure* failure = nullptr);
// The same, with the lines taken from a source as the file is written, so
// that its bytes are never held whole.
bool WriteTextLines(const std::u16string& path, LineSource& lines, bool utf8Bom, WriteFailure* failure = nullptr);

// Writes bytes as a whole file, the pieces one after the other, by the
// rules of WriteTextLines (a new file that replaces the target once
// complete, a read-only target kept ...): for files that are no text of
// lines, such as a picture.
bool WriteBinaryFile(const std::u16string& path, std::span<const std::string> pieces,
                     WriteFailure* failure = nullptr);

// A file (not a folder) of that name exists, following links.
bool FileExists(const std::u16string& path);
// Deletes a file; false when it was not deleted. A file marked read-only is
// not deleted, on POSIX too.
bool DeleteFileAt(const std::u16string& path);
// Full path of the running executable, in the system's own form.
std::u16string ExecutablePath();

// --- Regional settings, read once at start -----------------------------------

// Case mapping by the user's locale.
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
