#include "app/win32/Clipboard.h"

#include <cstring>

namespace win32ui {
namespace {

// Another program may hold the clipboard for a moment: a few tries.
bool OpenClipboardOf(HWND owner) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (OpenClipboard(owner)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace

std::optional<std::u16string> ReadClipboardText(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboardOf(owner)) return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(data))) {
            // Within the memory the clipboard holds, whether or not a NUL ends it.
            const std::size_t capacity = GlobalSize(data) / sizeof(char16_t);
            std::size_t length = 0;
            while (length < capacity && units[length] != u'\0') ++length;
            text.emplace(units, length);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

bool WriteClipboardText(HWND owner, const std::u16string& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!data) return false;
    if (void* target = GlobalLock(data)) {
        std::memcpy(target, text.c_str(), bytes);
        GlobalUnlock(data);
    } else {
        GlobalFree(data);
        return false;
    }
    if (!OpenClipboardOf(owner)) {
        GlobalFree(data);
        return false;
    }
    const bool written = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    if (!written) GlobalFree(data);  // the clipboard owns it only once it was taken
    return written;
}

}  // namespace win32ui
