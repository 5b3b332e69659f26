/* Measures t506's window from outside, for the end-to-end tests of the
 * screen's pixel density:
 *   measure_window.exe               prints what the window shows;
 *   measure_window.exe moved FROM TO first tells the window, shown at FROM
 *                                    dots per inch, that it has come to a
 *                                    screen of TO, as the system does when it
 *                                    is dragged there (WM_DPICHANGED, with the
 *                                    suggested rectangle: the same place, the
 *                                    size scaled from FROM to TO), then prints
 *                                    what it shows.
 * Every line is a name and numbers:
 *   dpi N                  the density the window reports (GetDpiForWindow)
 *   window L T W H         its outer rectangle on the screen
 *   client W H             its client area
 *   control ID L T W H     every control with an identifier, in the client
 *                          area's coordinates
 *   tab W H                the first tab of the tab strip
 * Exits 1 when the window is not found, 2 on a usage error. */
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

#include "t506_window.h"

enum { kTabStripId = 1011 }; /* IDC_TABCONTROL1 of app/win32/Resource.h */

typedef UINT(WINAPI* GetDpiForWindowFunction)(HWND);

static UINT WindowDpi(HWND hwnd) {
    GetDpiForWindowFunction getDpi =
        (GetDpiForWindowFunction)(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    return getDpi ? getDpi(hwnd) : 0;
}

/* A message whose lParam points to a RECT, sent to a window of another
 * process: the RECT lies in that process's memory. */
static BOOL SendWithRect(HWND hwnd, UINT message, WPARAM wParam, RECT* rect, BOOL readBack) {
    DWORD processId = 0;
    GetWindowThreadProcessId(hwnd, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return FALSE;
    BOOL done = FALSE;
    void* remote = VirtualAllocEx(process, NULL, sizeof *rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote && WriteProcessMemory(process, remote, rect, sizeof *rect, NULL)) {
        const LRESULT result = SendMessageW(hwnd, message, wParam, (LPARAM)remote);
        done = !readBack || (result && ReadProcessMemory(process, remote, rect, sizeof *rect, NULL));
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return done;
}

static BOOL CALLBACK PrintControl(HWND hwnd, LPARAM data) {
    const HWND main = (HWND)data;
    const int id = GetDlgCtrlID(hwnd);
    if (id <= 0) return TRUE;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    MapWindowPoints(NULL, main, (POINT*)&rect, 2);
    printf("control %d %ld %ld %ld %ld\n", id, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (id == kTabStripId) {
        RECT tab = {0, 0, 0, 0};
        if (SendWithRect(hwnd, TCM_GETITEMRECT, 0, &tab, TRUE)) {
            printf("tab %ld %ld\n", tab.right - tab.left, tab.bottom - tab.top);
        }
    }
    return TRUE;
}

static void PrintMeasures(HWND main) {
    RECT window, client;
    GetWindowRect(main, &window);
    GetClientRect(main, &client);
    printf("dpi %u\n", WindowDpi(main));
    printf("window %ld %ld %ld %ld\n", window.left, window.top, window.right - window.left,
           window.bottom - window.top);
    printf("client %ld %ld\n", client.right, client.bottom);
    EnumChildWindows(main, PrintControl, (LPARAM)main);
}

static int Move(HWND main, int before, int dpi) {
    if (before <= 0 || dpi <= 0) {
        fputs("densities are numbers above 0\n", stderr);
        return 2;
    }
    RECT suggested;
    GetWindowRect(main, &suggested);
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left, dpi, before);
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top, dpi, before);
    if (!SendWithRect(main, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), &suggested, FALSE)) {
        fputs("WM_DPICHANGED could not be sent\n", stderr);
        return 1;
    }
    return 0;
}

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int moving = argv && argc == 4 && wcscmp(argv[1], L"moved") == 0;
    if (!argv || (argc != 1 && !moving)) {
        fputs("usage: measure_window.exe [moved FROM TO]\n", stderr);
        return 2;
    }
    HWND main = MainWindow();
    if (!main) {
        fputs("t506's window was not found\n", stderr);
        return 1;
    }
    int result = moving ? Move(main, _wtoi(argv[2]), _wtoi(argv[3])) : 0;
    if (result == 0) {
        SendMessageW(main, WM_NULL, 0, 0);  /* the window has handled what was sent */
        PrintMeasures(main);
    }
    fflush(stdout);
    LocalFree(argv);
    return result;
}
