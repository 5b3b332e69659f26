// Win32 implementation of the platform layer. Wide APIs only: no narrow path
// ever reaches the system, so folders with Japanese names work in any code
// page. The ANSI code page is the system's (GetACP) unless a test or the
// inspector sets another.
#include "platform/win32/WinApi.h"

#include <climits>
#include <string>

#include "platform/Platform.h"
#include "platform/Backend.h"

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

// The system's words for an error, without the closing full stop.
std::u16string ErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (length > 0 && buffer != nullptr) text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ' || text.back() == u'.'))
        text.pop_back();
    if (text.empty()) text = u"system error " + Utf8ToUtf16(std::to_string(error));
    return text;
}

// The errors by which a path names nothing.
bool NamesNothing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_INVALID_DRIVE || error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME;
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
            if (!WriteFile(file, piece.data() + written, chunk, &put, nullptr) || put == 0) return false;
            written += put;
        }
    }
    return SetEndOfFile(file) != FALSE;
}

// Where no new file may be created beside the target: the target's own
// bytes are rewritten, and its old bytes put back if that fails.
bool RewriteInPlace(const std::u16string& path, const PieceSource& next) {
    Handle file(CreateFileW(Wide(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    std::string old;
    if (!file.ok() || !ReadAll(file.get(), old)) return false;
    if (WritePieces(file.get(), next) && FlushFileBuffers(file.get())) return file.Close();
    WritePieces(file.get(), OnePiece(old));
    FlushFileBuffers(file.get());
    return false;
}

// The complete new file takes the place of the existing target, which hands
// on its attributes and permissions.
bool ReplaceTarget(const std::u16string& path, const std::u16string& replacement, DWORD attributes) {
    if (!ReplaceFileW(Wide(path), Wide(replacement), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        // The target was moved away but the new file could not take its
        // name: put it there as a plain move does.
        if (GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
            !MoveFileExW(Wide(replacement), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
    }
    // Windows hands the attributes on itself; Wine does not, so they are
    // set once more (a failure here loses no text). The archive bit stays
    // as the change left it.
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD now = GetFileAttributesW(Wide(path));
    if (now != INVALID_FILE_ATTRIBUTES && (now & kKept) != (attributes & kKept)) {
        const DWORD wanted = (now & ~kKept) | (attributes & kKept);
        SetFileAttributesW(Wide(path), wanted != 0 ? wanted : FILE_ATTRIBUTE_NORMAL);
    }
    return true;
}

}  // namespace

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
        why = {NamesNothing(error), ErrorText(error)};
        return;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        why = {true, u"a folder, not a file"};
        return;
    }
    // Others may read the file meanwhile but not write it; a file that
    // another program holds open for writing is refused here.
    Handle file(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file.ok() || !GetFileSizeEx(file.get(), &size)) {
        const DWORD error = GetLastError();
        why = {NamesNothing(error), ErrorText(error)};
        return;
    }
    if (size.QuadPart > kMaxFileBytes) {
        why = {false, ErrorText(ERROR_FILE_TOO_LARGE)};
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
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, want, &read, nullptr)) {
        const DWORD error = GetLastError();
        why = {NamesNothing(error), ErrorText(error)};
        return false;
    }
    got = read;
    return true;
}

bool WriteFileBytes(const std::u16string& path, const PieceSource& next) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(Wide(path));
    const bool replacing = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // A file marked read-only is kept: Wine would replace it, and Windows
    // refuses only the last step.
    if (replacing && (attributes & FILE_ATTRIBUTE_READONLY)) return false;

    const std::u16string temporary = path + u"." + Utf8ToUtf16(std::to_string(GetCurrentProcessId())) + u".tmp";
    bool ok = true;
    {
        Handle file(CreateFileW(Wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.ok()) return replacing && RewriteInPlace(path, next);
        // On the disk before it replaces the target: a power cut leaves the
        // old file or the new one, never an empty one.
        ok = WritePieces(file.get(), next) && FlushFileBuffers(file.get());
        ok = file.Close() && ok;
    }
    if (ok) {
        ok = replacing ? ReplaceTarget(path, temporary, attributes)
                       : MoveFileExW(Wide(temporary), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) DeleteFileW(Wide(temporary));
    return ok;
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
