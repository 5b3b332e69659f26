#include "app/win32/FolderClaim.h"

#include <cstdint>
#include <cstdio>

namespace win32ui {
namespace {

using platform::Wide;
using platform::WideBuffer;

// How long a later copy looks for the first copy's window, which may be
// still opening when both copies start at once.
constexpr DWORD kWindowSearchMs = 3000;
constexpr DWORD kWindowSearchPauseMs = 100;

const char16_t kTitle[] = u"お知らせ";
const char16_t kText[] =
    u"t506 はこのフォルダーですでに起動しています。\r\n"
    u"開いている t506 のウィンドウで続けてください。\r\n"
    u"今回の起動では何も書き込まずに終了します（Jw_cad には「未実行」と表示されます）。";

// The folder of a path: everything before its last "\" (or "/").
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

// One form for every way of naming the same folder: the full path, short
// (8.3) names written long, in upper case, as the file system compares names.
std::u16string FolderKey(const std::u16string& folder) {
    std::u16string key = Filled(folder, [](const wchar_t* in, wchar_t* out, DWORD size) {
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
// FNV-1a over its code units). "Local\": the copies of one user's session.
std::u16string MutexName(const std::u16string& key) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : key) {
        hash = (hash ^ unit) * 0x100000001b3ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    std::u16string name = u"Local\\t506-folder-";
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

// The main window of another copy in the folder: a shown top-level window
// that no other window owns, of a process that runs a program there.
HWND FindMainWindowIn(const std::u16string& folderKey) {
    struct TSearch {
        const std::u16string& key;
        HWND found = nullptr;
    } search{folderKey};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<TSearch*>(data);
            DWORD processId = 0;
            GetWindowThreadProcessId(window, &processId);
            if (processId == GetCurrentProcessId() || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) {
                return TRUE;
            }
            const std::u16string image = ProcessImage(processId);
            if (image.empty() || FolderKey(FolderOf(image)) != s.key) return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void BringToFront(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

}  // namespace

TFolderClaim::TFolderClaim(const std::u16string& exePath) : folderKey_(FolderKey(FolderOf(exePath))) {
    if (folderKey_.empty()) return;
    mutex_ = CreateMutexW(nullptr, FALSE, Wide(MutexName(folderKey_)));
    first_ = !(mutex_ && GetLastError() == ERROR_ALREADY_EXISTS);
}

TFolderClaim::~TFolderClaim() {
    if (mutex_) CloseHandle(mutex_);
}

void TFolderClaim::DeferToFirstCopy() const {
    HWND first = FindMainWindowIn(folderKey_);
    for (DWORD waited = 0; !first && waited < kWindowSearchMs; waited += kWindowSearchPauseMs) {
        Sleep(kWindowSearchPauseMs);
        first = FindMainWindowIn(folderKey_);
    }
    if (first) BringToFront(first);
    MessageBoxW(nullptr, Wide(kText), Wide(kTitle), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND | MB_TOPMOST);
    // The message took the front: the user goes on in the first copy.
    if (first && IsWindow(first)) BringToFront(first);
}

}  // namespace win32ui
