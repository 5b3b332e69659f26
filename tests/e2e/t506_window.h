/* What the helper programs of the end-to-end tests know of t506's window:
 * its class name, how to find it while it may still be opening, and how to
 * find one of its controls, however deep in its panels. */
#ifndef T506_E2E_WINDOW_H
#define T506_E2E_WINDOW_H

#include <windows.h>
#include <wchar.h>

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

struct ChildQuery {
    const wchar_t* className; /* or NULL */
    int id;                   /* or 0 */
    HWND found;
};

static inline BOOL CALLBACK MatchChild(HWND hwnd, LPARAM data) {
    struct ChildQuery* query = (struct ChildQuery*)data;
    wchar_t className[64] = L"";
    GetClassNameW(hwnd, className, 64);
    if ((!query->className || _wcsicmp(className, query->className) == 0) &&
        (!query->id || GetDlgCtrlID(hwnd) == query->id)) {
        query->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

/* The first descendant of `parent` of the class `className` (NULL: any)
 * and the identifier `id` (0: any), or NULL. */
static inline HWND FindChild(HWND parent, const wchar_t* className, int id) {
    struct ChildQuery query = {className, id, NULL};
    EnumChildWindows(parent, MatchChild, (LPARAM)&query);
    return query.found;
}

#endif
