/* What the helper programs of the end-to-end tests know of t506's window:
 * its class name, and how to find it while it may still be opening. */
#ifndef T506_E2E_WINDOW_H
#define T506_E2E_WINDOW_H

#include <windows.h>

static const wchar_t kMainWindowClass[] = L"T506MainWindow";

/* t506's main window once it is shown, looked for during 10 s; NULL when
 * none appeared. */
static inline HWND MainWindow(void) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        HWND main = FindWindowW(kMainWindowClass, NULL);
        if (main && IsWindowVisible(main)) return main;
        Sleep(100);
    }
    return NULL;
}

#endif
