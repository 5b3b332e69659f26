/* Reads what a window of t506 says, from outside, as a user reads it, for the
 * end-to-end tests:
 *   read_window.exe TITLE        the texts of the visible top-level window
 *                                whose caption is TITLE (looked for during
 *                                10 s): a line "title TEXT", then a line
 *                                "text ID TEXT" for each of its controls;
 *   read_window.exe --watch ID   the text of the control ID of t506's main
 *                                window (LabelM is 1020): a line "text TEXT"
 *                                at once and whenever it changes, until the
 *                                window is gone.
 * A text is UTF-8 on one line, its line breaks written as \n. The texts are
 * the system's own copy (no message reaches t506), so a window that is busy
 * is read too. Exits 1 when the window is not found, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "t506_window.h"

static void PrintText(const char* head, const wchar_t* text) {
    fputs(head, stdout);
    for (const wchar_t* c = text; *c; ++c) {
        if (*c == L'\r') continue;
        if (*c == L'\n') {
            fputs("\\n", stdout);
            continue;
        }
        char bytes[8];
        const int length = WideCharToMultiByte(CP_UTF8, 0, c, IS_HIGH_SURROGATE(*c) && c[1] ? 2 : 1, bytes,
                                               sizeof bytes, NULL, NULL);
        fwrite(bytes, 1, (size_t)(length > 0 ? length : 0), stdout);
        if (IS_HIGH_SURROGATE(*c) && c[1]) ++c;
    }
    fputs("\n", stdout);
    fflush(stdout);
}

static void PrintWindowText(const char* head, HWND hwnd) {
    wchar_t text[4096] = L"";
    GetWindowTextW(hwnd, text, 4096);
    PrintText(head, text);
}

static BOOL CALLBACK PrintControl(HWND hwnd, LPARAM unused) {
    (void)unused;
    char head[32];
    snprintf(head, sizeof head, "text %d ", GetDlgCtrlID(hwnd));
    PrintWindowText(head, hwnd);
    return TRUE;
}

static int Read(const wchar_t* title) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        HWND window = FindWindowW(NULL, title);
        if (window && IsWindowVisible(window)) {
            PrintWindowText("title ", window);
            EnumChildWindows(window, PrintControl, 0);
            return 0;
        }
        Sleep(100);
    }
    fputs("no such window\n", stderr);
    return 1;
}

static int Watch(int id) {
    HWND main = MainWindow();
    HWND control = main ? FindChild(main, NULL, id) : NULL;
    if (!control) {
        fputs("t506's window or its control was not found\n", stderr);
        return 1;
    }
    wchar_t last[4096] = L"\x1";
    while (IsWindow(control)) {
        wchar_t now[4096] = L"";
        GetWindowTextW(control, now, 4096);
        if (wcscmp(now, last) != 0) {
            wcscpy(last, now);
            PrintText("text ", now);
        }
        Sleep(10);
    }
    return 0;
}

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int result = 2;
    if (argv && argc == 2 && wcscmp(argv[1], L"--watch") != 0) {
        result = Read(argv[1]);
    } else if (argv && argc == 3 && wcscmp(argv[1], L"--watch") == 0 && _wtoi(argv[2]) > 0) {
        result = Watch(_wtoi(argv[2]));
    } else {
        fputs("usage: read_window.exe TITLE | --watch ID\n", stderr);
    }
    LocalFree(argv);
    return result;
}
