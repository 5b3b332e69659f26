/* Plays an input method's part for the end-to-end tests, on the control that
 * has the keyboard focus in t506's window:
 *   ime_burst.exe --start   a composition starts (WM_IME_STARTCOMPOSITION);
 *   ime_burst.exe TEXT      the committed text arrives as an input method
 *                           hands it over: a burst of WM_IME_CHAR posted at
 *                           once, one per UTF-16 unit, so a character outside
 *                           the basic plane comes as its two surrogates.
 * Prints the window class of the control that got the messages; exits 1 when
 * t506's window or its focus is not found, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

static const wchar_t kMainWindowClass[] = L"T506MainWindow";

/* The control with the keyboard focus in t506's window, or NULL. The main
 * window may still be starting: look for a few seconds. */
static HWND FocusedControl(void) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        HWND main = FindWindowW(kMainWindowClass, NULL);
        if (main) {
            GUITHREADINFO info;
            memset(&info, 0, sizeof info);
            info.cbSize = sizeof info;
            if (GetGUIThreadInfo(GetWindowThreadProcessId(main, NULL), &info) && info.hwndFocus) {
                return info.hwndFocus;
            }
        }
        Sleep(100);
    }
    return NULL;
}

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        fputs("usage: ime_burst.exe --start | TEXT\n", stderr);
        return 2;
    }
    HWND target = FocusedControl();
    if (!target) {
        fputs("no focused control in t506's window\n", stderr);
        return 1;
    }
    if (wcscmp(argv[1], L"--start") == 0) {
        PostMessageW(target, WM_IME_STARTCOMPOSITION, 0, 0);
    } else {
        /* The whole burst is queued before the window handles any of it. */
        for (const wchar_t* unit = argv[1]; *unit; ++unit) PostMessageW(target, WM_IME_CHAR, (WPARAM)*unit, 1);
    }

    wchar_t className[64] = L"";
    GetClassNameW(target, className, 64);
    char printable[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, className, -1, printable, sizeof printable, NULL, NULL);
    printf("%s\n", printable);
    LocalFree(argv);
    return 0;
}
