// Win32 implementation of the platform layer. Wide APIs only: no narrow path
// ever reaches the system, so folders with Japanese names work in any code
// page. The ANSI code page is the system's (GetACP) unless a test or the
// inspector sets another.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>
#include <string>

#include "platform/Platform.h"

namespace platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 text is handed to the wide APIs as it is");

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

struct Settings {
    int systemCodePage = 0;
    int codePage = 0;
    char16_t decimalSeparator = u'.';

    Settings() {
        systemCodePage = static_cast<int>(GetACP());
        codePage = systemCodePage;
        wchar_t separator[8] = {};
        if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) > 1 && separator[0] != L'\0') {
            decimalSeparator = static_cast<char16_t>(separator[0]);
        }
    }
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
                                 reinterpret_cast<wchar_t*>(out.data()), needed);
    if (got <= 0) return text;
    out.resize(static_cast<std::size_t>(got));
    return out;
}

}  // namespace

int AnsiCodePage() { return State().codePage; }

void SetAnsiCodePage(int codePage) { State().codePage = codePage == 0 ? State().systemCodePage : codePage; }

std::u16string DecodeAnsi(std::string_view bytes) {
    if (bytes.empty()) return {};
    const UINT codePage = static_cast<UINT>(AnsiCodePage());
    if (codePage == CP_UTF8) return Utf8ToUtf16(bytes);
    if (bytes.size() > INT_MAX) return {};
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) return {};
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    const int got = MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()), needed);
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
}

std::string EncodeAnsi(std::u16string_view text) {
    if (text.empty()) return {};
    const UINT codePage = static_cast<UINT>(AnsiCodePage());
    if (codePage == CP_UTF8) return Utf16ToUtf8(text);
    if (text.size() > INT_MAX / 4) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // No default character given: the code page's own ("?") stands in for
    // what it cannot hold.
    const int needed = WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    const int got = WideCharToMultiByte(codePage, 0, wide, length, out.data(), needed, nullptr, nullptr);
    out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return out;
}

std::optional<DecodedText> ReadTextFile(const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    // Others may read the file meanwhile but not write it; a file that
    // another program holds open for writing is refused here.
    Handle file(CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.ok()) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || size.QuadPart > INT_MAX) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(bytes.size() - filled);
        if (!ReadFile(file.get(), bytes.data() + filled, want, &got, nullptr)) return std::nullopt;
        if (got == 0) break;  // the file became shorter meanwhile
        filled += got;
    }
    bytes.resize(filled);
    return DecodeTextBytes(bytes);
}

bool WriteTextLines(const std::u16string& path, std::span<const std::u16string> lines, bool utf8Bom) {
    if (path.empty()) return false;
    const std::string bytes = EncodeTextLines(lines, utf8Bom);

    const std::u16string temporary = path + u"." + Utf8ToUtf16(std::to_string(GetCurrentProcessId())) + u".tmp";
    bool ok = true;
    {
        Handle file(CreateFileW(Wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.ok()) return false;
        std::size_t written = 0;
        while (ok && written < bytes.size()) {
            DWORD put = 0;
            const std::size_t left = bytes.size() - written;
            const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
            if (!WriteFile(file.get(), bytes.data() + written, chunk, &put, nullptr) || put == 0) ok = false;
            written += put;
        }
        if (!file.Close()) ok = false;
    }
    if (ok && !MoveFileExW(Wide(temporary), Wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) ok = false;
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
        const DWORD got = GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer.data()), size);
        if (got == 0) return {};
        if (got < size) {
            buffer.resize(got);
            return buffer;
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

char16_t DecimalSeparator() { return State().decimalSeparator; }

void SetDecimalSeparator(char16_t separator) { State().decimalSeparator = separator; }

std::u16string UpperCase(const std::u16string& text) { return MapCase(text, LCMAP_UPPERCASE); }

std::u16string LowerCase(const std::u16string& text) { return MapCase(text, LCMAP_LOWERCASE); }

bool EscapeKeyDownFromSystem() { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

}  // namespace platform
