/* Opens each new file of a folder for a moment, as a virus scanner, a search
 * indexer or a sync client does with a file that was just written, for the
 * end-to-end tests:
 *   touch_new_files.exe --ms N FOLDER
 * watches FOLDER; every file that appears in it (created, or renamed to a
 * new name) is opened for reading as soon as its writer lets it be (others
 * may then only read it: not write, rename or remove it), kept open for N
 * milliseconds and closed, and "held NAME" is printed. Prints "watching"
 * once it watches; ends when its standard input ends.
 * Exits 1 when the folder cannot be watched, 2 on a usage error. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

/* How long a new file is tried before it counts as gone or kept from us. */
#define OPEN_TRIES_MS 2000
/* The pause between two tries. */
#define RETRY_MS 5

static DWORD g_holdMs;
static CRITICAL_SECTION g_output;

typedef struct {
    wchar_t path[MAX_PATH * 2];
    wchar_t name[MAX_PATH];
} NewFile;

static void Say(const char* what, const wchar_t* name) {
    char utf8[MAX_PATH * 4];
    if (!WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, NULL, NULL)) utf8[0] = '\0';
    EnterCriticalSection(&g_output);
    printf("%s %s\n", what, utf8);
    fflush(stdout);
    LeaveCriticalSection(&g_output);
}

/* Tries to open the file again and again, as a scanner waiting for its
 * writer to close it does; then holds it. */
static DWORD WINAPI HoldNewFile(void* argument) {
    NewFile* file = (NewFile*)argument;
    const ULONGLONG until = GetTickCount64() + OPEN_TRIES_MS;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (;;) {
        handle = CreateFileW(file->path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             NULL);
        if (handle != INVALID_HANDLE_VALUE) break;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || GetTickCount64() > until) break;
        /* A scanner tries again on a timer, not in a spin. Under Wine every
         * refused open of a file with a locked range (t506's claim of its
         * folder) leaves a descriptor with the Wine server until the lock
         * goes: a spin of 2 s used up all it may hold. */
        Sleep(RETRY_MS);
    }
    if (handle != INVALID_HANDLE_VALUE) {
        Say("held", file->name);
        Sleep(g_holdMs);
        CloseHandle(handle);
    }
    free(file);
    return 0;
}

typedef struct {
    HANDLE folder;
    const wchar_t* path;
    HANDLE ready;
} Watch;

static DWORD WINAPI WatchFolder(void* argument) {
    Watch* watch = (Watch*)argument;
    DWORD buffer[16384];
    OVERLAPPED overlapped = {0};
    overlapped.hEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
    for (int first = 1;; first = 0) {
        ResetEvent(overlapped.hEvent);
        if (!ReadDirectoryChangesW(watch->folder, buffer, sizeof buffer, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME, NULL,
                                   &overlapped, NULL)) {
            fprintf(stderr, "cannot watch the folder (error %lu)\n", GetLastError());
            ExitProcess(1);
        }
        if (first) SetEvent(watch->ready);
        DWORD got = 0;
        if (!GetOverlappedResult(watch->folder, &overlapped, &got, TRUE) || got == 0) continue;
        const BYTE* at = (const BYTE*)buffer;
        for (;;) {
            const FILE_NOTIFY_INFORMATION* change = (const FILE_NOTIFY_INFORMATION*)at;
            if (change->Action == FILE_ACTION_ADDED || change->Action == FILE_ACTION_RENAMED_NEW_NAME) {
                NewFile* file = (NewFile*)calloc(1, sizeof *file);
                const size_t length = change->FileNameLength / sizeof(wchar_t);
                if (file && length < MAX_PATH) {
                    wmemcpy(file->name, change->FileName, length);
                    _snwprintf(file->path, MAX_PATH * 2 - 1, L"%ls\\%ls", watch->path, file->name);
                    const HANDLE thread = CreateThread(NULL, 0, HoldNewFile, file, 0, NULL);
                    if (thread) CloseHandle(thread);
                    else free(file);
                } else {
                    free(file);
                }
            }
            if (change->NextEntryOffset == 0) break;
            at += change->NextEntryOffset;
        }
    }
}

int main(void) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    wchar_t* end = NULL;
    if (!argv || argc != 4 || wcscmp(argv[1], L"--ms") != 0 || (g_holdMs = wcstoul(argv[2], &end, 10)) == 0 ||
        *end != L'\0') {
        fputs("usage: touch_new_files.exe --ms N FOLDER\n", stderr);
        return 2;
    }
    InitializeCriticalSection(&g_output);
    Watch watch;
    watch.path = argv[3];
    watch.folder = CreateFileW(watch.path, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, NULL);
    if (watch.folder == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the folder (error %lu)\n", GetLastError());
        return 1;
    }
    watch.ready = CreateEventW(NULL, TRUE, FALSE, NULL);
    const HANDLE watcher = CreateThread(NULL, 0, WatchFolder, &watch, 0, NULL);
    if (!watcher) return 1;
    WaitForSingleObject(watch.ready, INFINITE);
    EnterCriticalSection(&g_output);
    puts("watching");
    fflush(stdout);
    LeaveCriticalSection(&g_output);
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, NULL) && got > 0) {
    }
    /* Files still held are closed as the process ends. */
    return 0;
}
