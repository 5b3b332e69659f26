// Makes every file write of this process beyond a few bytes fail, as a full
// disk does, for tests of what a failed save leaves behind. On POSIX through
// the file size limit (the write fails with EFBIG); on Windows, where no such
// limit exists, through the platform layer's table of file calls, so that
// the platform layer's writes fail with ERROR_DISK_FULL. `active()` is false
// where neither is available.
#pragma once

#ifdef _WIN32
#include "platform/win32/FileCalls.h"
#else
#include <csignal>
#include <sys/resource.h>
#endif

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes) {
#ifdef _WIN32
        Limit() = bytes;
        platform::FileCalls().writeFile = &WriteWithinLimit;
        active_ = true;
#else
        std::signal(SIGXFSZ, SIG_IGN);  // the write reports EFBIG instead
        if (getrlimit(RLIMIT_FSIZE, &saved_) == 0) {
            rlimit limit = saved_;
            limit.rlim_cur = bytes;
            active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
#endif
    }
    ~FileSizeLimit() {
#ifdef _WIN32
        platform::FileCalls().writeFile = saved_;
#else
        if (active_) setrlimit(RLIMIT_FSIZE, &saved_);
#endif
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
#ifdef _WIN32
    static unsigned long& Limit() {
        static unsigned long limit = 0;
        return limit;
    }
    // Writes what fits below the limit; past it, the disk is full.
    static BOOL WINAPI WriteWithinLimit(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                                        LPOVERLAPPED overlapped) {
        LARGE_INTEGER zero{}, at{};
        if (!SetFilePointerEx(file, zero, &at, FILE_CURRENT)) return FALSE;
        const ULONGLONG limit = Limit();
        const ULONGLONG room = static_cast<ULONGLONG>(at.QuadPart) >= limit ? 0 : limit - at.QuadPart;
        if (room == 0) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        return WriteFile(file, data, size > room ? static_cast<DWORD>(room) : size, written, overlapped);
    }
    decltype(platform::TFileCalls::writeFile) saved_ = platform::FileCalls().writeFile;
#else
    rlimit saved_{};
#endif
};

}  // namespace testing_support
