/* Times t506's window from outside, for the window benchmark
 * (bench_window.py). Every step is sent synchronously, so its time is the
 * window's own work, painting included:
 *   time_window.exe pages N     N rounds of the same messages with nothing to
 *                               do ("idle": what measuring costs), then N page
 *                               switches: the Right key (Left once the last
 *                               page is reached) sent to the tab strip, then
 *                               the window painted at once (RDW_UPDATENOW);
 *   time_window.exe import PATH Alt+J's button clicked, PATH given to the
 *                               file-open dialog: the time the dialog takes to
 *                               close after its Open command, then the import's
 *                               from there until the window has taken the
 *                               file and painted it.
 * Prints one line per step ("<what> <milliseconds>"); exits 1 when the
 * window or a control is not found, 2 on a usage error. */
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

#include "t506_window.h"

enum { kImportButtonId = 1004 }; /* IDC_BUTTON4 of app/win32/Resource.h */

static LARGE_INTEGER frequency;

static double Now(void) {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

/* The window has handled everything sent so far, and has painted. */
static void Settle(HWND main) {
    SendMessageW(main, WM_NULL, 0, 0);
    RedrawWindow(main, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

static int TimePageSwitches(HWND main, int count) {
    HWND tabs = FindChild(main, L"SysTabControl32", 0);
    if (!tabs) {
        fputs("no tab strip in t506's window\n", stderr);
        return 1;
    }
    const int pages = (int)SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
    Settle(main);
    /* What the measuring itself costs: the same messages with nothing to do. */
    for (int i = 0; i < count; ++i) {
        const double start = Now();
        SendMessageW(tabs, WM_NULL, 0, 0);
        Settle(main);
        printf("idle %.2f\n", Now() - start);
    }
    int forward = 1;
    for (int i = 0; i < count; ++i) {
        const int current = (int)SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
        if (current == pages - 1) forward = 0;
        if (current == 0) forward = 1;
        const double start = Now();
        SendMessageW(tabs, WM_KEYDOWN, forward ? VK_RIGHT : VK_LEFT, 1);
        Settle(main);
        const double elapsed = Now() - start;
        const int now = (int)SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
        if (now == current) {
            fputs("the tab strip did not change its page\n", stderr);
            return 1;
        }
        printf("page %d->%d %.2f\n", current + 1, now + 1, elapsed);
    }
    return 0;
}

/* The file-open dialog owned by the window, once it has the focus. */
static HWND OpenDialog(HWND main, HWND* focus) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        HWND dialog = NULL;
        while ((dialog = FindWindowExW(NULL, dialog, L"#32770", NULL)) != NULL) {
            if (GetWindow(dialog, GW_OWNER) != main || !IsWindowVisible(dialog)) continue;
            GUITHREADINFO info;
            ZeroMemory(&info, sizeof info);
            info.cbSize = sizeof info;
            if (GetGUIThreadInfo(GetWindowThreadProcessId(main, NULL), &info) && info.hwndFocus &&
                IsChild(dialog, info.hwndFocus)) {
                *focus = info.hwndFocus;
                return dialog;
            }
        }
        Sleep(50);
    }
    return NULL;
}

static int TimeImport(HWND main, const wchar_t* path) {
    HWND button = FindChild(main, L"Button", kImportButtonId);
    if (!button) {
        fputs("no import button in t506's window\n", stderr);
        return 1;
    }
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND fileName = NULL;
    HWND dialog = OpenDialog(main, &fileName);
    if (!dialog) {
        fputs("the file-open dialog did not appear\n", stderr);
        return 1;
    }
    SendMessageW(fileName, WM_SETTEXT, 0, (LPARAM)path);
    const double start = Now();
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    /* The dialog is gone once the program has its answer (the system's
     * dialog takes its time to close, apart); the import runs after that,
     * before the window takes the next message. */
    while (IsWindow(dialog)) Sleep(0);
    const double closed = Now();
    Settle(main);
    printf("dialog %.2f\n", closed - start);
    printf("import %.2f\n", Now() - closed);
    return 0;
}

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    QueryPerformanceFrequency(&frequency);
    if (!argv || argc != 3 || (wcscmp(argv[1], L"pages") != 0 && wcscmp(argv[1], L"import") != 0)) {
        fputs("usage: time_window.exe pages N | import PATH\n", stderr);
        return 2;
    }
    HWND main = MainWindow();
    if (!main) {
        fputs("t506's window was not found\n", stderr);
        return 1;
    }
    const int result = wcscmp(argv[1], L"pages") == 0 ? TimePageSwitches(main, _wtoi(argv[2])) : TimeImport(main, argv[2]);
    fflush(stdout);
    LocalFree(argv);
    return result;
}
