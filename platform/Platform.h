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
    // Ansi only: the bytes, all of them UTF-8, were read as UTF-8
    // (UnmarkedText::Utf8WhereValid).
    bool utf8WithoutMark = false;
};

// How a reader takes a text file without a byte-order mark.
enum class UnmarkedText {
    Ansi,            // in the ANSI code page, whatever its bytes
    // As UTF-8 where its bytes are UTF-8 (a sequence cut by the file's end
    // counts: a file may end cut), else in the ANSI code page: for a file a
    // program always writes in UTF-8 with the mark, whose mark an editor
    // may have dropped. Text of a double-byte code page is hardly ever UTF-8.
    Utf8WhereValid,
};

// --- Conversions (all code-page work happens here) ---------------------------

// UTF-8 to UTF-16; a malformed sequence becomes U+FFFD and decoding goes on.
std::u16string Utf8ToUtf16(std::string_view bytes);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// The names, paths and arguments of a POSIX system: bytes that are mostly
// UTF-8 but need not be. Decoded, each byte that is no UTF-8 (0x80 to 0xFF)
// becomes the lone surrogate U+DC80 to U+DCFF; encoded, such a lone
// surrogate becomes its byte again (any other lone surrogate U+FFFD), so
// that any such bytes come back unchanged. Not a file encoding: the files
// the library writes in UTF-8 stay UTF-8 (Utf16ToUtf8).
std::u16string Utf8ToUtf16KeepingBytes(std::string_view bytes);
std::string Utf16ToUtf8KeepingBytes(std::u16string_view text);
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

// Decodes a whole file's bytes by its byte-order mark, else as `unmarked`
// says; nothing when the ANSI conversion fails.
std::optional<DecodedText> DecodeTextBytes(std::string_view bytes, UnmarkedText unmarked = UnmarkedText::Ansi);
// The bytes are UTF-8 throughout: no malformed or overlong sequence, no
// surrogate, nothing above U+10FFFF; a sequence cut by the end counts.
bool IsUtf8(std::string_view bytes);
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

// What kind of failure a reason names, so that a program can put it into
// words of its own language: the reasons in words (`reason`) are the
// system's words for its errors and English for the rest.
enum class FailureKind {
    None,            // nothing failed, or nothing is known of why
    NoFileName,      // an empty path
    Folder,          // a folder stands where the file is to be
    NotRegularFile,  // POSIX: neither a file nor a folder stands there (a device, a pipe)
    ReadOnly,        // the file is marked read-only
    CannotDecode,    // its bytes are no text of the ANSI code page
    CannotEncode,    // the ANSI code page cannot hold the text
    NotFound,        // no file or folder of that name (a folder of the path included)
    AccessDenied,    // the system grants no access
    InUse,           // another program holds the file, longer than the wait
    DiskFull,        // no room left on the disk, or in the user's quota
    TooLarge,        // the file is too large for the system or for its limit
    WriteProtected,  // the disk or the medium takes no writing
    System,          // another error of the system: `systemError`
};

struct FailureCause {
    FailureKind kind = FailureKind::None;
    // The system's error number (Windows: GetLastError; POSIX: errno)
    // where the system gave one.
    std::uint32_t systemError = 0;
};

// The system's own words for one of its error numbers, in the language of
// `locale` (a name such as "ja-JP"), as the system writes them (an ASCII
// full stop at the end dropped); nothing where the system has none in that
// language (POSIX: never).
std::optional<std::u16string> SystemErrorWords(std::uint32_t error, std::u16string_view locale);

// Why a text file was not read.
struct ReadFailure {
    // No file of that name: nothing there, or a folder (on POSIX anything but
    // a regular file). false: a file is there but could not be opened or
    // read whole (no permission; another program holds it open for writing;
    // a read error).
    bool missing = false;
    std::u16string reason;  // in words, for a message ("Permission denied")
    FailureCause cause;     // the kind of the reason
};

// Reads a whole text file while other programs may not write it, a file
// without a byte-order mark as `unmarked` says. Nothing (std::nullopt) when
// the file is missing or cannot be read whole; then `failure`, when given,
// says which and why (after a whole read it holds no reason). On Windows
// another program's brief hold on the file (a sharing or lock violation;
// access denied while the file stands) is waited out as WriteTextLines
// waits, for about 3 s.
std::optional<DecodedText> ReadTextFile(const std::u16string& path, ReadFailure* failure = nullptr,
                                        UnmarkedText unmarked = UnmarkedText::Ansi);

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
    FailureCause cause;  // the kind of the reason
};

// Writes lines as a whole file, each followed by CR LF: UTF-8 with EF BB BF
// when utf8Bom, else the ANSI code page. The text goes to a new file beside
// the target (T.~XXXXXXXX.tmp, see RecoverInterruptedSave), created new
// under a name no file has, flushed to the disk (on POSIX with its folder),
// that replaces the target only once complete and keeps the target's
// attributes and permissions. Only where the folder refuses new files
// (access denied creating a free name: a folder that lets existing files be
// rewritten but nothing be created) is an existing target rewritten in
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
// or, where the target's name was left empty, put back under it. No other
// file is ever written over or removed.
bool WriteTextLines(const std::u16string& path, std::span<const std::u16string> lines, bool utf8Bom,
                    WriteFailure* failure = nullptr);
// The same, with the lines taken from a source as the file is written, so
// that its bytes are never held whole.
bool WriteTextLines(const std::u16string& path, LineSource& lines, bool utf8Bom, WriteFailure* failure = nullptr);

// --- A start after an interrupted save ---------------------------------------
//
// A save (WriteTextLines) writes the new file beside its target as
// T.~XXXXXXXX.tmp (a tilde and eight lowercase hexadecimal digits, a random
// part) and, on Windows, keeps the old one as T.~XXXXXXXX.bak while the new
// one takes its place; both are created new, never over a file that stands,
// and removed once the target holds the new file. A program ended meanwhile
// (killed, the power cut) leaves them there: one of them may then hold the
// only complete copy.

// Tells whether a file holds a whole copy of its kind (its last line written,
// its own form complete), by the path to read it from.
using WholeFileCheck = std::function<bool(const std::u16string& path)>;

// What RecoverInterruptedSave found and did.
struct SaveRecovery {
    // The leftover copy whose text belongs under the target's name: the
    // newest whole one, where the target is missing, not whole, or older.
    // Empty when there is none.
    std::u16string source;
    // The source now stands under the target's name. False with a source:
    // it could not be moved there (`reason` says why) and stays where it is,
    // to be read from there.
    bool recovered = false;
    // The leftover copies removed: those not whole, and whole ones no newer
    // than the target.
    std::vector<std::u16string> removed;
    // Why nothing, or not all, was done, in words: the target stands but
    // cannot be read (then nothing is touched), or the source could not be
    // moved (then nothing is removed).
    std::u16string reason;
    FailureCause cause;  // the kind of the reason
};

// For a program to call at start, before it reads a file it writes with
// WriteTextLines (or SaveTempFile) and before it saves it again: puts back
// what an interrupted save of `path` left. Only files named exactly as a
// save names its copies are looked at. The newest whole copy takes the
// target's place where the target is missing, not whole, or older than the
// copy (by its last write); the other copies of that form are removed once
// it stands there (or none was due), since they are not whole or no newer
// than the target. No other file is touched, and a copy that cannot be read
// (another program holds it longer than the wait) is left as it is.
//
// `isWhole` judges the target and each copy. Without it, the target counts
// as whole wherever it stands, an old copy (.bak) wherever it is not empty,
// and a new one (.tmp) never: a file of lines cut between two writes ends at
// a line's end like a whole one, so only the program knows a whole one by
// its form. That default puts back the old file where a save left none; a
// check of the file's own form (a count of lines, a last line of its own)
// lets the new one be taken too.
//
// Not while another process may be saving the same file: its copies would
// be taken or removed under it (on Windows a copy still open for writing is
// left alone). A program of which one copy runs per folder calls it at start.
SaveRecovery RecoverInterruptedSave(const std::u16string& path, const WholeFileCheck& isWhole = {});

// Keeps a copy of a file that a program found damaged, before a save
// replaces it: beside it, under a name of the save copies' form with the
// ending ".damaged" (T.~XXXXXXXX.damaged, the digits from its bytes), which
// no recovery takes and no save removes. A copy of the same bytes kept
// before serves again. The copy's path; nothing, with `failure` saying why,
// when the file cannot be read or no copy can be written.
std::optional<std::u16string> KeepDamagedCopy(const std::u16string& path, WriteFailure* failure = nullptr);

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

// What a NUL character is to the readers of lines.
enum class NulCharacter {
    EndsText,  // nothing after it is read (the exchange file's rule)
    InLine,    // a character of its line like any other
};

// Splits text into lines: a line ends at CR LF, a lone LF or a lone CR; a line
// break at the very end adds no empty line; a NUL as `nul` says. The views
// point into text.
std::vector<std::u16string_view> SplitLines(std::u16string_view text, NulCharacter nul = NulCharacter::EndsText);

}  // namespace platform
