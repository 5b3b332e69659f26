#include "app/win32/FolderClaim.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace win32ui {
namespace {

using platform::Wide;
using platform::WideBuffer;

// How long a later copy looks for the first copy's window, which may be
// still opening when both copies start at once.
constexpr DWORD kWindowSearchMs = 3000;
constexpr DWORD kWindowSearchPauseMs = 100;

// The byte of the claim's file that the first copy locks: far beyond what it
// writes, so that a later copy still reads the window named there. A lock
// reaches where sharing modes do not (another Wine server, a file server
// that does not enforce them).
constexpr DWORD kLockedByteHigh = 0x100;  // at 2^40

// What the first copy writes into the claim's file, one "name value" a line.
constexpr std::string_view kWindowKey = "window ";
constexpr std::string_view kProcessKey = "process ";
constexpr std::string_view kComputerKey = "computer ";

const char16_t kTitle[] = u"お知らせ";
const char16_t kTextWindowShown[] =
    u"t506 はこのフォルダーですでに起動しています。\r\n"
    u"開いている t506 のウィンドウで続けてください。\r\n"
    u"今回の起動では何も書き込まずに終了します（Jw_cad には「未実行」と表示されます）。";
const char16_t kTextElsewhere[] =
    u"t506 はこのフォルダーですでに起動しています（ほかのユーザーや、ネットワークの先のほかの PC で"
    u"開いているのかもしれません）。\r\n"
    u"今回の起動では何も書き込まずに終了します（Jw_cad には「未実行」と表示されます）。";

// The folder of a path: everything before its last "\" (or "/"). For a
// program in a drive's root that is the drive ("Z:"), not the drive's
// current folder.
std::u16string FolderOf(const std::u16string& path) {
    const auto delimiter = path.find_last_of(u"\\/");
    return delimiter == std::u16string::npos ? std::u16string() : path.substr(0, delimiter);
}

// A path by a system call that fills a buffer and returns the length it
// needs when the buffer is too small; the path itself when the call fails.
template <typename Call>
std::u16string Filled(const std::u16string& path, Call call) {
    std::u16string buffer(MAX_PATH, u'\0');
    for (int tries = 0; tries < 2; ++tries) {
        const DWORD got = call(Wide(path), WideBuffer(buffer), static_cast<DWORD>(buffer.size()));
        if (got == 0) return path;
        if (got < buffer.size()) {
            buffer.resize(got);
            return buffer;
        }
        buffer.resize(got);
    }
    return path;
}

// The folder's identity as the file system keeps it: its volume's serial
// number and its file index, which every name of the folder shares (a
// second drive letter, subst, a drive mapped to a share or its UNC path, a
// junction or a link, "\\?\"), and which two folders that one name leads
// to in two sessions (a drive letter each user maps to a share of their own)
// do not. Nothing where the system cannot tell it.
std::optional<std::u16string> FolderIdentity(const std::u16string& folder) {
    const HANDLE handle = CreateFileW(Wide(folder), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool told = GetFileInformationByHandle(handle, &info) != FALSE;
    CloseHandle(handle);
    if (!told || (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0)) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%08lx:%08lx%08lx", static_cast<unsigned long>(info.dwVolumeSerialNumber),
                  static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow));
    return std::u16string(text, text + std::strlen(text));
}

// One key for every way of naming a folder: its identity where the system
// tells it; otherwise the form the path itself shows: the full path without
// "\\?\", short (8.3) names written long, in upper case, as the file system
// compares names. The claim's file sees through every name by itself; this
// key names the mutex, which stands in for that file where the folder
// refuses new files, and is made beside it for a copy that cannot open the
// file, so that it must name one folder in every session.
std::u16string FolderKey(const std::u16string& folder) {
    std::u16string key = folder;
    if (key.rfind(u"\\\\?\\UNC\\", 0) == 0) key = u"\\\\" + key.substr(8);
    else if (key.rfind(u"\\\\?\\", 0) == 0) key = key.substr(4);
    if (key.size() == 2 && key[1] == u':') key += u'\\';  // the drive's root, not its current folder
    if (const std::optional<std::u16string> identity = FolderIdentity(key)) return *identity;
    key = Filled(key, [](const wchar_t* in, wchar_t* out, DWORD size) {
        return GetFullPathNameW(in, size, out, nullptr);
    });
    key = Filled(key, [](const wchar_t* in, wchar_t* out, DWORD size) { return GetLongPathNameW(in, out, size); });
    while (key.size() > 3 && (key.back() == u'\\' || key.back() == u'/')) key.pop_back();
    if (!key.empty()) {
        CharUpperBuffW(WideBuffer(key), static_cast<DWORD>(key.size()));
    }
    return key;
}

// The mutex's name: a path may be longer than a name may be, and may hold
// "\", which a name may not, so the name carries a hash of the key (64-bit
// FNV-1a over its code units).
std::u16string MutexName(const std::u16string& prefix, const std::u16string& key) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : key) {
        hash = (hash ^ unit) * 0x100000001b3ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    std::u16string name = prefix + u"t506-folder-";
    for (const char* d = digits; *d; ++d) name.push_back(static_cast<char16_t>(*d));
    return name;
}

// The full path of the program a process runs, or nothing.
std::u16string ProcessImage(DWORD processId) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return {};
    std::u16string path(32768, u'\0');
    DWORD size = static_cast<DWORD>(path.size());
    const bool got = QueryFullProcessImageNameW(process, 0, WideBuffer(path), &size) != FALSE;
    CloseHandle(process);
    if (!got) return {};
    path.resize(size);
    return path;
}

// This PC's name in UTF-8.
std::string ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = L"";
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return {};
    char utf8[(MAX_COMPUTERNAME_LENGTH + 1) * 4] = "";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(size), utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, static_cast<std::size_t>(bytes > 0 ? bytes : 0));
}

// The value of the line "key value" of a text, or nothing.
std::string_view ValueOf(std::string_view text, std::string_view key) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (line.substr(0, key.size()) == key) return line.substr(key.size());
        at = end + 2;
    }
    return {};
}

std::uint64_t NumberOf(std::string_view digits) {
    std::uint64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// A shown top-level window of the class, of the process, that no other
// window owns.
bool IsMainWindowOf(HWND window, const wchar_t* windowClass, DWORD processId) {
    wchar_t name[64] = L"";
    DWORD owner = 0;
    return window && IsWindow(window) && GetClassNameW(window, name, 64) && std::wstring_view(name) == windowClass &&
           GetWindowThreadProcessId(window, &owner) && owner == processId && IsWindowVisible(window) &&
           !GetWindow(window, GW_OWNER);
}

void BringToFront(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

}  // namespace

TFolderClaim::TFolderClaim(const std::u16string& exePath, const wchar_t* windowClass)
    : lockPath_(FolderOf(exePath) + u"\\" + kLockFileName),
      folderKey_(FolderKey(FolderOf(exePath))),
      windowClass_(windowClass) {
    ClaimByFile();
    if (fileHeldElsewhere_) {
        first_ = false;
        return;
    }
    ClaimByMutex();
    if (!first_) Release();  // a later copy holds nothing of the folder's
}

void TFolderClaim::Release() {
    for (HANDLE* handle : {&lockFile_, &removal_}) {
        if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
        *handle = INVALID_HANDLE_VALUE;
    }
}

// The file is opened (made where it is missing: one left by a copy that lost
// its power is taken over) with others allowed to read it only, a byte of
// it locked, and a second handle that removes it when closed. A sharing or
// lock violation is another copy's claim; any other failure leaves the
// claim to the mutex.
void TFolderClaim::ClaimByFile() {
    lockFile_ = CreateFileW(Wide(lockPath_), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (lockFile_ == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        fileHeldElsewhere_ = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
        return;
    }
    OVERLAPPED at{};
    at.OffsetHigh = kLockedByteHigh;
    if (!LockFileEx(lockFile_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) &&
        GetLastError() == ERROR_LOCK_VIOLATION) {
        // Another copy the sharing modes did not show: the file is its, and
        // stays (no handle of this copy removes it).
        CloseHandle(lockFile_);
        lockFile_ = INVALID_HANDLE_VALUE;
        fileHeldElsewhere_ = true;
        return;
    }
    // Removed once both handles are closed; without this one (no right to
    // remove it) the file stays behind, and the next copy takes it over.
    removal_ = CreateFileW(Wide(lockPath_), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// "Global\" reaches every session where the system allows it, "Local\" this
// one otherwise. A mutex that exists, or that this copy may not open (made
// by another user, or elevated), is another copy's.
void TFolderClaim::ClaimByMutex() {
    if (folderKey_.empty()) return;
    for (const char16_t* prefix : {u"Global\\", u"Local\\"}) {
        mutex_ = CreateMutexW(nullptr, FALSE, Wide(MutexName(prefix, folderKey_)));
        const DWORD error = GetLastError();
        if (mutex_) {
            first_ = error != ERROR_ALREADY_EXISTS;
            return;
        }
        if (error == ERROR_ACCESS_DENIED) {
            first_ = false;
            return;
        }
    }
}

TFolderClaim::~TFolderClaim() {
    if (mutex_) CloseHandle(mutex_);
    Release();
}

void TFolderClaim::Announce(HWND window) const {
    if (lockFile_ == INVALID_HANDLE_VALUE || !first_) return;
    const std::string text = "t506\r\n" + std::string(kWindowKey) +
                             std::to_string(reinterpret_cast<std::uintptr_t>(window)) + "\r\n" +
                             std::string(kProcessKey) + std::to_string(GetCurrentProcessId()) + "\r\n" +
                             std::string(kComputerKey) + ComputerName() + "\r\n";
    DWORD written = 0;
    SetFilePointer(lockFile_, 0, nullptr, FILE_BEGIN);
    WriteFile(lockFile_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    SetEndOfFile(lockFile_);
}

// The window the first copy wrote into the claim's file, where it is a
// window of this PC and of the program's class. Once the file names one
// that is not here (another PC's, another session's), no wait shows it.
HWND TFolderClaim::WindowNamedInFile(bool& worthWaiting) const {
    const HANDLE file = CreateFileW(Wide(lockPath_), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    char buffer[512];
    DWORD got = 0;
    const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != FALSE;
    CloseHandle(file);
    const std::string_view text(buffer, read ? got : 0);
    if (ValueOf(text, kComputerKey).empty()) return nullptr;  // not written yet: the window is still opening
    worthWaiting = false;
    if (ValueOf(text, kComputerKey) != ComputerName()) return nullptr;
    const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(NumberOf(ValueOf(text, kWindowKey))));
    const auto processId = static_cast<DWORD>(NumberOf(ValueOf(text, kProcessKey)));
    return IsMainWindowOf(window, windowClass_, processId) ? window : nullptr;
}

// A main window of the program's class whose program lies in the folder, as
// the mutex names it.
HWND TFolderClaim::WindowOfProgramInFolder() const {
    for (HWND window = FindWindowExW(nullptr, nullptr, windowClass_, nullptr); window;
         window = FindWindowExW(nullptr, window, windowClass_, nullptr)) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == GetCurrentProcessId() || !IsMainWindowOf(window, windowClass_, processId)) continue;
        const std::u16string image = ProcessImage(processId);
        if (!image.empty() && FolderKey(FolderOf(image)) == folderKey_) return window;
    }
    return nullptr;
}

HWND TFolderClaim::FindFirstWindow(bool& worthWaiting) const {
    return fileHeldElsewhere_ ? WindowNamedInFile(worthWaiting) : WindowOfProgramInFolder();
}

void TFolderClaim::DeferToFirstCopy() const {
    bool worthWaiting = true;
    HWND first = FindFirstWindow(worthWaiting);
    for (DWORD waited = 0; !first && worthWaiting && waited < kWindowSearchMs; waited += kWindowSearchPauseMs) {
        Sleep(kWindowSearchPauseMs);
        first = FindFirstWindow(worthWaiting);
    }
    if (first) BringToFront(first);
    MessageBoxW(nullptr, Wide(first ? kTextWindowShown : kTextElsewhere), Wide(kTitle),
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
    // The message took the front: the user goes on in the first copy.
    if (first && IsWindow(first)) BringToFront(first);
}

}  // namespace win32ui
