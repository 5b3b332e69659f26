#include "app/win32/Dpi.h"

namespace win32ui {

controls::TDpi WindowDpi(HWND hwnd) {
    // Windows 10 (1607) and later; looked up, so that the program still
    // starts on a system without it.
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(hwnd)) return controls::TDpi{static_cast<std::int32_t>(dpi)};
    }
    int dpi = 0;
    if (HDC dc = GetDC(hwnd)) {
        dpi = GetDeviceCaps(dc, LOGPIXELSX);
        ReleaseDC(hwnd, dc);
    }
    return controls::TDpi{dpi};
}

controls::TDpi MonitorDpi(HMONITOR monitor, controls::TDpi otherwise) {
    // Windows 8.1 and later, in shcore.dll; looked up, as GetDpiForWindow.
    using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
    static const auto getDpiForMonitor = [] {
        const HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT x = 0, y = 0;
    if (getDpiForMonitor && getDpiForMonitor(monitor, kEffectiveDpi, &x, &y) == S_OK && x > 0) {
        return controls::TDpi{static_cast<std::int32_t>(x)};
    }
    return otherwise;
}

bool StretchesUnawarePrograms() {
    // Wine's ntdll names its version; no Windows does.
    static const bool stretches = !GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return stretches;
}

}  // namespace win32ui
