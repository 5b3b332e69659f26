/* Sets and reads the clipboard's Unicode text for the end-to-end tests, as
 * another program (a spreadsheet) does:
 *   clipboard.exe --set FILE   the UTF-8 text of FILE (no byte-order mark)
 *                              goes on the clipboard as Unicode text, as it
 *                              is: CR LF and tabs included;
 *   clipboard.exe --get FILE   the clipboard's Unicode text is written into
 *                              FILE in UTF-8; exits 3 when it holds no text.
 * Exits 1 when a file or the clipboard cannot be used, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

/* The clipboard may be held for a moment by the program under test. */
static BOOL OpenClipboardSoon(void) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (OpenClipboard(NULL)) return TRUE;
        Sleep(100);
    }
    return FALSE;
}

static int SetText(const wchar_t* path) {
    FILE* file = _wfopen(path, L"rb");
    if (!file) return 1;
    char* bytes = malloc(1 << 20);
    size_t size = bytes ? fread(bytes, 1, (1 << 20) - 1, file) : 0;
    fclose(file);
    if (!bytes) return 1;
    int units = size ? MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, NULL, 0) : 0;
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (size_t)(units + 1) * sizeof(wchar_t));
    if (!data) return 1;
    wchar_t* text = GlobalLock(data);
    if (units) MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, text, units);
    text[units] = L'\0';
    GlobalUnlock(data);
    free(bytes);
    if (!OpenClipboardSoon()) return 1;
    EmptyClipboard();
    BOOL set = SetClipboardData(CF_UNICODETEXT, data) != NULL;
    CloseClipboard();
    return set ? 0 : 1;
}

static int GetText(const wchar_t* path) {
    if (!OpenClipboardSoon()) return 1;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        CloseClipboard();
        return 3;
    }
    const wchar_t* text = GlobalLock(data);
    int length = (int)wcslen(text);
    int size = length ? WideCharToMultiByte(CP_UTF8, 0, text, length, NULL, 0, NULL, NULL) : 0;
    char* bytes = malloc((size_t)size + 1);
    if (bytes && size) WideCharToMultiByte(CP_UTF8, 0, text, length, bytes, size, NULL, NULL);
    GlobalUnlock(data);
    CloseClipboard();
    if (!bytes) return 1;
    FILE* file = _wfopen(path, L"wb");
    int written = file && fwrite(bytes, 1, (size_t)size, file) == (size_t)size;
    if (file) fclose(file);
    free(bytes);
    return written ? 0 : 1;
}

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int result = 2;
    if (argv && argc == 3 && wcscmp(argv[1], L"--set") == 0) result = SetText(argv[2]);
    else if (argv && argc == 3 && wcscmp(argv[1], L"--get") == 0) result = GetText(argv[2]);
    else fputs("usage: clipboard.exe --set FILE | --get FILE\n", stderr);
    if (argv) LocalFree(argv);
    return result;
}
