// What each system's implementation (platform/win32, platform/posix) gives the
// code shared by both: files opened for reading, decoding in the ANSI code
// page in pieces, the real Escape key. Private to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// A file opened for reading while other programs may not write it (the
// Windows share mode; POSIX has none to deny).
class ReadingFile {
public:
    // Opens the file; when that fails nothing is open and `why` says whether
    // the file is missing (nothing there, a folder, on POSIX anything but a
    // regular file) and why. A file too large for the system's conversions
    // (Windows: 2 GB) cannot be opened either.
    ReadingFile(const std::u16string& path, ReadFailure& why);
    ~ReadingFile();
    ReadingFile(const ReadingFile&) = delete;
    ReadingFile& operator=(const ReadingFile&) = delete;

    bool IsOpen() const { return open_; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }
    // The next bytes, at most `capacity`, into `buffer`; `got` is 0 at the
    // end. False on a read error, with `why` filled in.
    bool Read(char* buffer, std::size_t capacity, std::size_t& got, ReadFailure& why);

private:
    bool open_ = false;
    std::uintptr_t handle_ = 0;  // the system's handle: a file descriptor or a HANDLE
    std::uint64_t size_ = 0;
};

// The whole bytes of a file, read while other programs may not write it
// (Common.cpp); nothing, with `why`, when it cannot be read whole.
std::optional<std::string> ReadFileBytes(const std::u16string& path, ReadFailure& why);

// Decodes text in the ANSI code page in force when it was made, in pieces
// that each end at a character boundary. The system's conversion state is
// made once for all pieces.
class AnsiDecoder {
public:
    AnsiDecoder();
    ~AnsiDecoder();
    AnsiDecoder(const AnsiDecoder&) = delete;
    AnsiDecoder& operator=(const AnsiDecoder&) = delete;

    // Writes the text of `bytes` to out, which holds bytes.size() + 1 units
    // (no byte gives more than one); returns how many units it wrote, or
    // nothing when the system cannot convert (the code page is not there).
    std::optional<std::size_t> Decode(std::string_view bytes, char16_t* out);

private:
    struct Session;  // per system
    std::unique_ptr<Session> session_;
};

// Makes a file's bytes piece by piece: each call appends the next piece to
// `piece`, which it finds empty; an empty piece ends the file. False when
// the bytes cannot be made (a text the code page cannot convert).
using PieceSource = std::function<bool(std::string& piece)>;

// A source of the one piece `bytes`, which it takes.
inline PieceSource OnePiece(std::string& bytes) {
    return [&bytes](std::string& piece) {
        piece.swap(bytes);
        bytes.clear();
        return true;
    };
}

// Writes a whole file by the rules of WriteTextLines (a new file beside the
// target, flushed to the disk, that replaces it once complete; in place
// where no new file may be created; a read-only target kept; on Windows a
// brief hold by another program waited out), its bytes taken from `next` as
// they are made, so that they are never held whole. False, with `why` filled
// in, when the file was not written; when `next` failed, the caller knows
// the better reason.
bool WriteFileBytes(const std::u16string& path, const PieceSource& next, WriteFailure& why);

// What the UTF-8 decoder makes of bytes that are no character.
enum class Utf8Errors {
    Replace,         // U+FFFD for a malformed or cut sequence, a surrogate's three-byte form included
    KeepSurrogates,  // the same, but a surrogate's three-byte form gives the surrogate (Utf16ToWtf8's form)
    KeepBytes,       // each byte of a malformed or cut sequence b as the lone surrogate U+DC00 + b
};

// The code-page-free decoders (Common.cpp), writing to out, which holds a
// unit per byte; both return how many units they wrote. UTF-16: an odd last
// byte is dropped.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* out, Utf8Errors errors = Utf8Errors::Replace);
std::size_t DecodeUtf16(std::string_view bytes, bool bigEndian, char16_t* out);

// --- The copies a save makes beside its target ---------------------------------

// Which of a save's copies: the new file written beside the target, or the
// old one, kept beside it while the new one takes its place (Windows); or
// the copy of a target found damaged, kept aside before a save replaces it
// (KeepDamagedCopy), which a start's recovery never takes.
enum class SaveCopy { New, Old, Damaged };

// A copy's name: the target's, ".~", eight lowercase hexadecimal digits of
// `random` and ".tmp" (the new file), ".bak" (the old one) or ".damaged".
// Created new, never over a file that stands, and chosen again while taken:
// so many tries before a save gives up.
std::u16string SaveCopyName(const std::u16string& target, std::uint32_t random, SaveCopy copy);
constexpr int kSaveCopyNameTries = 64;

// What a start weighs of a file. Write times compare between files of one
// folder; their unit is the system's.
struct FileFacts {
    std::uint64_t size = 0;
    std::int64_t writeTime = 0;
};

// The facts of a file (not a folder; on POSIX a regular file); nothing when
// there is none, or it cannot be looked at.
std::optional<FileFacts> FactsOf(const std::u16string& path);
// The files beside `target` (full paths, in the target's spelling of its
// folder) whose names begin with the target's name and ".~", compared as the
// system compares names.
std::vector<std::u16string> FilesNamedAfter(const std::u16string& target);
// Moves a copy of ours onto the target's name, replacing what stands there,
// and makes the move reach the disk; false, with the system's reason and its
// kind, when it did not happen. On Windows another program's brief hold is
// waited out.
bool MoveCopyOntoTarget(const std::u16string& copy, const std::u16string& target, std::u16string& why,
                        FailureCause& cause);
// Removes a copy of ours; true when no file of that name is left.
bool RemoveSaveCopy(const std::u16string& copy);

// The Escape key as the system reports it.
bool EscapeKeyDownFromSystem();

}  // namespace platform
