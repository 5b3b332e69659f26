/* Holds a file open for writing, as a backup or sync program or an editor
 * may while t506 starts or saves, for the end-to-end tests:
 *   hold_file.exe PATH          opens PATH for reading and writing (others
 *                               may read it, not write, rename or remove
 *                               it), prints "held", and keeps it open until
 *                               its standard input ends.
 *   hold_file.exe --ms N PATH   the same, but keeps it open for N
 *                               milliseconds, then prints "released".
 * Exits 1 when the file cannot be opened, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    DWORD milliseconds = 0;
    const wchar_t* path = NULL;
    if (argv && argc == 2) {
        path = argv[1];
    } else if (argv && argc == 4 && wcscmp(argv[1], L"--ms") == 0) {
        wchar_t* end = NULL;
        const unsigned long value = wcstoul(argv[2], &end, 10);
        if (end != argv[2] && *end == L'\0' && value > 0 && value < INFINITE) {
            milliseconds = (DWORD)value;
            path = argv[3];
        }
    }
    if (!path) {
        fputs("usage: hold_file.exe [--ms N] PATH\n", stderr);
        return 2;
    }
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    LocalFree(argv);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    puts("held");
    fflush(stdout);
    if (milliseconds > 0) {
        Sleep(milliseconds);
        CloseHandle(file);
        puts("released");
        fflush(stdout);
        return 0;
    }
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, NULL) && got > 0) {
    }
    CloseHandle(file);
    return 0;
}
