// Win32 implementation of the platform layer. Wide APIs only: no narrow path
// ever reaches the system, so folders with Japanese names work in any code
// page. The ANSI code page is the system's (GetACP) unless a test or the
// inspector sets another.
#include "platform/win32/WinApi.h"
// After <windows.h>, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>

#include "platform/Platform.h"
#include "platform/Backend.h"
#include "platform/win32/FileCalls.h"

namespace platform {
namespace {

struct Settings {
    int systemCodePage = static_cast<int>(GetACP());
    int codePage = systemCodePage;
};

Settings& State() {
    static Settings settings;
    return settings;
}

// Closes a handle when the owner goes.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    // Hands the handle on: closing it becomes the new owner's job.
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    bool Close() {
        if (!ok()) return true;
        const bool closed = CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

std::u16string MapCase(const std::u16string& text, DWORD flags) {
    if (text.empty() || text.size() > INT_MAX) return text;
    const int length = static_cast<int>(text.size());
    const int needed = LCMapStringW(LOCALE_USER_DEFAULT, flags | LCMAP_LINGUISTIC_CASING, Wide(text), length, nullptr, 0);
    if (needed <= 0) return text;
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    const int got = LCMapStringW(LOCALE_USER_DEFAULT, flags | LCMAP_LINGUISTIC_CASING, Wide(text), length,
                                 WideBuffer(out), needed);
    if (got <= 0) return text;
    out.resize(static_cast<std::size_t>(got));
    return out;
}

// The system's words for an error in a language (0: the user's, as the
// system chooses), without the closing full stop (an ASCII one: a
// Japanese "。" stays, as the system wrote it); empty where it has none.
std::u16string MessageOf(DWORD error, DWORD languageId) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, languageId, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length > 0 && buffer != nullptr) text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' || text.back() == u'.'))
        text.pop_back();
    return text;
}

// The system's words for an error.
std::u16string ErrorText(DWORD error) {
    std::u16string text = MessageOf(error, 0);
    if (text.empty()) text = u"system error " + Utf8ToUtf16(std::to_string(error));
    return text;
}

// The errors by which a path names nothing.
bool NamesNothing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
}

// The kind of an error, for a program that words it itself.
FailureCause CauseOf(DWORD error) {
    FailureKind kind = FailureKind::System;
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: kind = FailureKind::NotFound; break;
        case ERROR_ACCESS_DENIED: kind = FailureKind::AccessDenied; break;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE: kind = FailureKind::InUse; break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: kind = FailureKind::DiskFull; break;
        case ERROR_FILE_TOO_LARGE: kind = FailureKind::TooLarge; break;
        case ERROR_WRITE_PROTECT: kind = FailureKind::WriteProtected; break;
        default: break;
    }
    return {kind, error};
}

// A failure of the system's: its words and their kind.
template <typename Failure>
void Fail(Failure& why, DWORD error) {
    why.reason = ErrorText(error);
    why.cause = CauseOf(error);
}

// Files above this size are refused: the whole-file conversion takes an int.
constexpr LONGLONG kMaxFileBytes = INT_MAX;

// Every byte from the current position to the end; GetLastError says why not.
bool ReadAll(HANDLE file, std::string& bytes) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return false;
    if (size.QuadPart > kMaxFileBytes) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - filled);
        if (!ReadFile(file, bytes.data() + filled, want, &got, nullptr)) return false;
        if (got == 0) break;  // the file became shorter meanwhile
        filled += got;
    }
    bytes.resize(filled);
    return true;
}

// The file's contents become the bytes the source makes, piece by piece;
// false when the source fails or a write does.
bool WritePieces(HANDLE file, const PieceSource& next) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
    std::string piece;
    for (;;) {
        piece.clear();
        if (!next(piece)) return false;
        if (piece.empty()) break;
        for (std::size_t written = 0; written < piece.size();) {
            DWORD put = 0;
            const std::size_t left = piece.size() - written;
            const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
            if (!FileCalls().writeFile(file, piece.data() + written, chunk, &put, nullptr)) return false;
            if (put == 0) {
                SetLastError(ERROR_WRITE_FAULT);
                return false;
            }
            written += put;
        }
    }
    return SetEndOfFile(file) != FALSE;
}

// --- Waiting out another program's hold --------------------------------------
//
// Virus scanners, search indexers and sync clients open a file that was just
// written, and editors keep files open: while they do, Windows refuses to
// read, replace, rename or remove it. Each step of a read or a write that
// such a hold refuses is tried again after a pause that grows, for about
// 3 s, as common Windows software does; a step that fails otherwise fails at
// once.

constexpr ULONGLONG kPatienceMs = 3000;
constexpr DWORD kFirstPauseMs = 10;
constexpr DWORD kLongestPauseMs = 100;

// The errors by which the system refuses a step while another program holds
// the file: a sharing or lock violation, or access denied (a file another
// program is deleting, or holds so).
bool MayBeAHold(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// The time one step may wait.
class TPatience {
public:
    TPatience() : deadline_(FileCalls().tickCount() + kPatienceMs) {}
    // After the step failed with `error`: true, once a pause is over, when
    // the error may come from a hold and the step may be tried again.
    bool TryAgain(DWORD error) { return MayBeAHold(error) && Pause(); }
    // True, once a pause is over, while time is left.
    bool Pause() {
        const ULONGLONG now = FileCalls().tickCount();
        if (now >= deadline_) return false;
        FileCalls().sleep(static_cast<DWORD>(std::min<ULONGLONG>(pause_, deadline_ - now)));
        pause_ = std::min(pause_ * 2, kLongestPauseMs);
        return true;
    }

private:
    ULONGLONG deadline_;
    DWORD pause_ = kFirstPauseMs;
};

// Runs a step until it succeeds, fails otherwise than by a hold, or has
// waited its time; then GetLastError says why it failed last.
template <typename Step>
bool Patiently(Step step) {
    TPatience patience;
    for (;;) {
        if (step()) return true;
        const DWORD error = GetLastError();
        if (!patience.TryAgain(error)) {
            SetLastError(error);
            return false;
        }
    }
}

// Something stands at the path. A path that cannot be looked at counts as
// taken, so that nothing is moved onto it in the belief that it is free.
bool NameTaken(const std::u16string& path) {
    if (GetFileAttributesW(Wide(path)) != INVALID_FILE_ATTRIBUTES) return true;
    return !NamesNothing(GetLastError());
}

// Opens a file as CreateFileW does, waiting out another program's hold, for
// reading and writing alike. Access denied counts as a hold only where a
// file of that name stands: for a free name it means that the folder lets no
// file be created. A file gone meanwhile is not waited for.
Handle OpenPatiently(const std::u16string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    TPatience patience;
    for (;;) {
        const HANDLE file = FileCalls().createFile(Wide(path), access, share, nullptr, disposition, flags, nullptr);
        if (file != INVALID_HANDLE_VALUE) return Handle(file);
        const DWORD error = GetLastError();
        const bool mayBeHeld = error != ERROR_ACCESS_DENIED || NameTaken(path);
        if (!mayBeHeld || !patience.TryAgain(error)) {
            SetLastError(error);
            return Handle(INVALID_HANDLE_VALUE);
        }
    }
}

// Opens a file for writing, shared with no other program; `disposition`
// creates it or opens the one there.
Handle OpenForWriting(const std::u16string& path, DWORD access, DWORD disposition) {
    return OpenPatiently(path, access, 0, disposition, FILE_ATTRIBUTE_NORMAL);
}

// Moves a file onto a name, replacing what stands there.
bool MoveOnto(const std::u16string& from, const std::u16string& to) {
    return Patiently([&] {
        return FileCalls().moveFile(Wide(from), Wide(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    });
}

// Removes a file of our own beside the target; one that is gone already
// counts as removed. A file held longer than the step waits stays: false.
bool RemoveOurs(const std::u16string& path) {
    return Patiently([&] { return FileCalls().deleteFile(Wide(path)) != FALSE || NamesNothing(GetLastError()); });
}

// Creates a copy of ours beside the target, open for writing and shared with
// no one, under a name that no file has: where the name chosen is taken (a
// file stands there, or one that is being removed), another is chosen. A
// save never writes over, nor removes, a file it did not create. `name`
// receives the name; GetLastError says why it failed, access denied for a
// free name being a folder that lets no file be created.
Handle CreateSaveCopy(const std::u16string& target, SaveCopy copy, std::u16string& name) {
    DWORD error = ERROR_FILE_EXISTS;
    for (int tries = 0; tries < kSaveCopyNameTries; ++tries) {
        name = SaveCopyName(target, FileCalls().random(), copy);
        const HANDLE file = FileCalls().createFile(Wide(name), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return Handle(file);
        error = GetLastError();
        const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                           (MayBeAHold(error) && NameTaken(name));
        if (!taken) break;
    }
    SetLastError(error);
    return Handle(INVALID_HANDLE_VALUE);
}

// --- Writing -----------------------------------------------------------------

// Where no new file may be created beside the target: the target's own
// bytes are rewritten, and its old bytes put back if that fails.
bool RewriteInPlace(const std::u16string& path, const PieceSource& next, WriteFailure& why) {
    Handle file = OpenForWriting(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    std::string old;
    if (!file.ok() || !ReadAll(file.get(), old)) {
        Fail(why, GetLastError());
        return false;
    }
    if (WritePieces(file.get(), next) && FileCalls().flushFile(file.get())) {
        if (file.Close()) return true;
        Fail(why, GetLastError());
        return false;
    }
    Fail(why, GetLastError());
    WritePieces(file.get(), OnePiece(old));
    FileCalls().flushFile(file.get());
    return false;
}

// Windows hands the target's attributes on to the new file itself; Wine
// does not, so they are set once more (a failure here loses no text). The
// archive bit stays as the change left it.
void KeepAttributes(const std::u16string& path, DWORD attributes) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD now = GetFileAttributesW(Wide(path));
    if (now != INVALID_FILE_ATTRIBUTES && (now & kKept) != (attributes & kKept)) {
        const DWORD wanted = (now & ~kKept) | (attributes & kKept);
        SetFileAttributesW(Wide(path), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
    }
}

// The target's name was left empty by a replacement that failed half way:
// the old file went away (to the backup; without one, the system may have
// removed it) and the new one did not follow. The new file, complete and on
// the disk, takes the name; failing that, the old one comes back, if the
// backup holds it (`oldSize` bytes: the empty file that claimed the name
// otherwise). Neither is removed before the name holds one of them.
bool FillEmptyTarget(const std::u16string& path, const std::u16string& replacement, const std::u16string& backup,
                     std::uint64_t oldSize, DWORD attributes, DWORD error, WriteFailure& why) {
    if (MoveOnto(replacement, path)) {
        RemoveOurs(backup);
        KeepAttributes(path, attributes);
        return true;
    }
    Fail(why, error);
    const std::optional<FileFacts> kept = FactsOf(backup);
    const bool oldKept = kept && kept->size == oldSize;
    if (oldKept && MoveOnto(backup, path)) {
        RemoveOurs(replacement);
        return false;
    }
    if (!oldKept) RemoveOurs(backup);  // only the claim of its name: nothing of the old file
    for (const std::u16string* copy : {&replacement, &backup}) {
        if (NameTaken(*copy)) {
            why.strandedCopy = *copy;
            break;
        }
    }
    return false;
}

// The complete new file takes the place of the existing target, which hands
// on its attributes and permissions. The old file goes to a backup of our
// own (so that the system makes no temporary file of its own beside the
// target), whose name is claimed first by an empty file of ours, since the
// system replaces whatever stands under it; the backup is removed once the
// new file stands.
bool ReplaceTarget(const std::u16string& path, const std::u16string& replacement, DWORD attributes,
                   WriteFailure& why) {
    const std::uint64_t oldSize = FactsOf(path).value_or(FileFacts{}).size;
    std::u16string backup;
    if (!CreateSaveCopy(path, SaveCopy::Old, backup).ok()) {
        Fail(why, GetLastError());
        RemoveOurs(replacement);
        return false;
    }
    TPatience patience;
    for (;;) {
        if (FileCalls().replaceFile(Wide(path), Wide(replacement), Wide(backup), REPLACEFILE_IGNORE_MERGE_ERRORS,
                                    nullptr, nullptr)) {
            RemoveOurs(backup);
            KeepAttributes(path, attributes);
            return true;
        }
        const DWORD error = GetLastError();
        if (!NameTaken(path)) return FillEmptyTarget(path, replacement, backup, oldSize, attributes, error, why);
        // Both files under their own names: another program holds one of
        // them, or the old one could not be moved or removed.
        const bool mayPass = MayBeAHold(error) || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
                             error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
        if (mayPass && patience.Pause()) continue;
        Fail(why, error);
        RemoveOurs(replacement);
        // The old file stands under the target's name: whatever the system
        // left under the backup's is a second copy.
        RemoveOurs(backup);
        return false;
    }
}

}  // namespace

std::optional<std::u16string> SystemErrorWords(std::uint32_t error, std::u16string_view locale) {
    const LCID lcid = LocaleNameToLCID(Wide(std::u16string(locale)), 0);
    if (lcid == 0) return std::nullopt;
    std::u16string text = MessageOf(error, LANGIDFROMLCID(lcid));
    if (text.empty()) return std::nullopt;
    return text;
}

int AnsiCodePage() { return State().codePage; }

bool SetAnsiCodePage(int codePage) {
    if (codePage == 0) codePage = State().systemCodePage;
    if (codePage <= 0 || !IsValidCodePage(static_cast<UINT>(codePage))) return false;
    State().codePage = codePage;
    return true;
}

struct AnsiDecoder::Session {
    UINT codePage = static_cast<UINT>(AnsiCodePage());
};

AnsiDecoder::AnsiDecoder() : session_(std::make_unique<Session>()) {}
AnsiDecoder::~AnsiDecoder() = default;

std::optional<std::size_t> AnsiDecoder::Decode(std::string_view bytes, char16_t* out) {
    if (bytes.empty()) return 0;
    const UINT codePage = session_->codePage;
    if (codePage == CP_UTF8) return DecodeUtf8(bytes, out);
    if (bytes.size() >= INT_MAX) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    // No byte gives more than one unit, so the room given is enough.
    const int got = MultiByteToWideChar(codePage, 0, bytes.data(), length, WideBuffer(out), length + 1);
    if (got <= 0) return std::nullopt;
    return static_cast<std::size_t>(got);
}

std::optional<std::string> EncodeAnsi(std::u16string_view text) {
    if (text.empty()) return std::string();
    const UINT codePage = static_cast<UINT>(AnsiCodePage());
    if (codePage == CP_UTF8) return Utf16ToUtf8(text);
    if (text.size() > INT_MAX / 4) return std::nullopt;
    const wchar_t* wide = Wide(text.data());
    const int length = static_cast<int>(text.size());
    // No default character given: the code page's own ("?") stands in for
    // what it cannot hold.
    const int needed = WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(needed), '\0');
    const int got = WideCharToMultiByte(codePage, 0, wide, length, out.data(), needed, nullptr, nullptr);
    if (got <= 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(got));
    return out;
}

ReadingFile::ReadingFile(const std::u16string& path, ReadFailure& why) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        why = {NamesNothing(error), ErrorText(error), CauseOf(error)};
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = {true, u"a folder, not a file", {FailureKind::Folder}};
        return;
    }
    // Others may read the file meanwhile but not write it; a file that
    // another program holds open for writing (a scanner, the host still
    // writing it) is waited for as a write waits, then refused.
    Handle file = OpenPatiently(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
    LARGE_INTEGER size{};
    if (!file.ok() || !GetFileSizeEx(file.get(), &size)) {
        const DWORD error = GetLastError();
        why = {NamesNothing(error), ErrorText(error), CauseOf(error)};
        return;
    }
    if (size.QuadPart > kMaxFileBytes) {
        why = {false, ErrorText(ERROR_FILE_TOO_LARGE), CauseOf(ERROR_FILE_TOO_LARGE)};
        return;
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    handle_ = reinterpret_cast<std::uintptr_t>(file.Release());
    open_ = true;
}

ReadingFile::~ReadingFile() {
    if (open_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool ReadingFile::Read(char* buffer, std::size_t capacity, std::size_t& got, ReadFailure& why) {
    DWORD read = 0;
    const DWORD want = capacity > (1u << 30) ? (1u << 30) : static_cast<DWORD>(capacity);
    // A range that another program has locked is waited for; a refused read
    // leaves the file's position where it was.
    if (!Patiently([&] { return ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &read, nullptr) != FALSE; })) {
        const DWORD error = GetLastError();
        why = {NamesNothing(error), ErrorText(error), CauseOf(error)};
        return false;
    }
    got = read;
    return true;
}

TFileCalls& FileCalls() {
    static TFileCalls calls;
    return calls;
}

std::uint32_t SystemRandom() {
    std::uint32_t number = 0;
    if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&number), sizeof number,
                        BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0) {
        return number;
    }
    // No random source: the time, the process and a count, mixed, still
    // differ between two savers; a name that is taken is chosen again.
    static std::atomic<std::uint64_t> count{0};
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^ (std::uint64_t{GetCurrentProcessId()} << 32) ^
                      (count++ * 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

std::optional<FileFacts> FactsOf(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data)) return std::nullopt;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
    return FileFacts{join(data.nFileSizeHigh, data.nFileSizeLow),
                     static_cast<std::int64_t>(join(data.ftLastWriteTime.dwHighDateTime,
                                                    data.ftLastWriteTime.dwLowDateTime))};
}

std::vector<std::u16string> FilesNamedAfter(const std::u16string& target) {
    const std::size_t nameStart = target.find_last_of(u"\\/:") + 1;  // npos + 1 is 0: a bare name
    const std::u16string folder = target.substr(0, nameStart);
    const std::u16string prefix = target.substr(nameStart) + u".~";
    std::vector<std::u16string> files;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(Wide(target + u".~*"), FindExInfoBasic, &found, FindExSearchNameMatch,
                                           nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::u16string name(reinterpret_cast<const char16_t*>(found.cFileName));
        // The pattern matches short names too: the long name must begin so.
        if (name.size() >= prefix.size() &&
            CompareStringOrdinal(Wide(name), static_cast<int>(prefix.size()), Wide(prefix),
                                 static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL) {
            files.push_back(folder + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

bool MoveCopyOntoTarget(const std::u16string& copy, const std::u16string& target, std::u16string& why,
                        FailureCause& cause) {
    if (MoveOnto(copy, target)) return true;
    const DWORD error = GetLastError();
    why = ErrorText(error);
    cause = CauseOf(error);
    return false;
}

bool RemoveSaveCopy(const std::u16string& copy) { return RemoveOurs(copy); }

bool WriteFileBytes(const std::u16string& path, const PieceSource& next, WriteFailure& why) {
    if (path.empty()) {
        why.reason = u"no file name";
        why.cause = {FailureKind::NoFileName};
        return false;
    }
    const DWORD attributes = GetFileAttributesW(Wide(path));
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
    if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why.reason = u"a folder, not a file";
        why.cause = {FailureKind::Folder};
        return false;
    }
    // A file marked read-only is kept: Wine would replace it, and Windows
    // refuses only the last step.
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY)) {
        why.readOnly = true;
        why.reason = u"marked read-only";
        why.cause = {FailureKind::ReadOnly};
        return false;
    }

    std::u16string temporary;
    {
        Handle file = CreateSaveCopy(path, SaveCopy::New, temporary);
        if (!file.ok()) {
            // Only a folder that refuses every new file has the target
            // rewritten in place; any other failure keeps it as it is.
            const DWORD error = GetLastError();
            if (replacing && error == ERROR_ACCESS_DENIED) return RewriteInPlace(path, next, why);
            Fail(why, error);
            return false;
        }
        // On the disk before it replaces the target: a power cut leaves the
        // old file or the new one, never an empty one.
        bool ok = WritePieces(file.get(), next) && FileCalls().flushFile(file.get());
        DWORD error = ok ? ERROR_SUCCESS : GetLastError();
        if (!file.Close() && ok) {
            ok = false;
            error = GetLastError();
        }
        if (!ok) {
            Fail(why, error);
            RemoveOurs(temporary);
            return false;
        }
    }
    if (replacing) return ReplaceTarget(path, temporary, attributes, why);
    if (MoveOnto(temporary, path)) return true;
    Fail(why, GetLastError());
    RemoveOurs(temporary);
    return false;
}

bool FileExists(const std::u16string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteFileAt(const std::u16string& path) {
    if (!FileExists(path)) return false;
    return DeleteFileW(Wide(path)) != FALSE;
}

std::u16string ExecutablePath() {
    std::u16string buffer(MAX_PATH, u'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD got = GetModuleFileNameW(nullptr, WideBuffer(buffer), size);
        if (got == 0) return {};
        if (got < size) {
            buffer.resize(got);
            return buffer;
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string UpperCase(const std::u16string& text) { return MapCase(text, LCMAP_UPPERCASE); }

std::u16string LowerCase(const std::u16string& text) { return MapCase(text, LCMAP_LOWERCASE); }

bool EscapeKeyDownFromSystem() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

}  // namespace platform
