/* Holds a file open for writing, as a backup or sync program or an editor
 * may while t506 starts, for the end-to-end tests:
 *   hold_file.exe PATH   opens PATH for reading and writing (others may read
 *                        it, not write it), prints "held", and keeps it open
 *                        until its standard input ends.
 * Exits 1 when the file cannot be opened, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) {
        fputs("usage: hold_file.exe PATH\n", stderr);
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    LocalFree(argv);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    puts("held");
    fflush(stdout);
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, NULL) && got > 0) {
    }
    CloseHandle(file);
    return 0;
}
