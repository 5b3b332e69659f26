/* Plays an input method's part for the end-to-end tests, on the control that
 * has the keyboard focus in t506's window:
 *   ime_burst.exe --start   a composition starts (WM_IME_STARTCOMPOSITION);
 *   ime_burst.exe TEXT      the committed text arrives as an input method
 *                           hands it over: a burst of WM_IME_CHAR posted at
 *                           once, one per UTF-16 unit, so a character outside
 *                           the basic plane comes as its two surrogates.
 *   ime_burst.exe TEXT --enter
 *                           the user confirms the conversion with Enter, which
 *                           the input method keeps: the key comes down as
 *                           VK_PROCESSKEY, the burst follows, and the key's
 *                           release comes as VK_RETURN (no input method eats it).
 *   ime_burst.exe TEXT --then-click-tab N
 *                           and the user clicks tab N (from 0) of the tab
 *                           strip before t506 has handled the burst: the
 *                           click is sent, and a sent message is handled
 *                           before posted ones.
 * Prints the window class of the control that got the messages; exits 1 when
 * t506's window, its focus or its tab strip is not found, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "t506_window.h"

/* The tab strip's tabs: 26 pixels wide from its left edge, in one row at
 * its top, as t506 lays them out at 96 dots per inch. */
static const int kTabWidth = 26;
static const int kTabMiddleY = 10;

/* The key messages' lParam for Enter: repeat count 1, scan code 0x1C, and
 * for the release the previous state and the transition bits. */
static const LPARAM kEnterDown = 0x001C0001;
static const LPARAM kEnterUp = (LPARAM)0xC01C0001u;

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
    int clickTab = -1;
    if (argv && argc == 4 && wcscmp(argv[2], L"--then-click-tab") == 0) clickTab = _wtoi(argv[3]);
    const int enter = argv && argc == 3 && wcscmp(argv[2], L"--enter") == 0;
    if (!argv || (argc != 2 && clickTab < 0 && !enter)) {
        fputs("usage: ime_burst.exe --start | TEXT [--enter | --then-click-tab N]\n", stderr);
        return 2;
    }
    HWND target = FocusedControl();
    if (!target) {
        fputs("no focused control in t506's window\n", stderr);
        return 1;
    }
    HWND tabStrip = NULL;
    if (clickTab >= 0) {
        tabStrip = FindChild(FindWindowW(kMainWindowClass, NULL), L"SysTabControl32", 0);
        if (!tabStrip) {
            fputs("no tab strip in t506's window\n", stderr);
            return 1;
        }
    }
    if (wcscmp(argv[1], L"--start") == 0) {
        PostMessageW(target, WM_IME_STARTCOMPOSITION, 0, 0);
    } else {
        /* The whole burst is queued before the window handles any of it. */
        if (enter) PostMessageW(target, WM_KEYDOWN, VK_PROCESSKEY, kEnterDown);
        for (const wchar_t* unit = argv[1]; *unit; ++unit) PostMessageW(target, WM_IME_CHAR, (WPARAM)*unit, 1);
        if (enter) PostMessageW(target, WM_KEYUP, VK_RETURN, kEnterUp);
    }
    if (tabStrip) {
        const LPARAM point = MAKELPARAM(clickTab * kTabWidth + kTabWidth / 2, kTabMiddleY);
        SendMessageW(tabStrip, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(tabStrip, WM_LBUTTONUP, 0, point);
    }

    wchar_t className[64] = L"";
    GetClassNameW(target, className, 64);
    char printable[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, className, -1, printable, sizeof printable, NULL, NULL);
    printf("%s\n", printable);
    LocalFree(argv);
    return 0;
}
