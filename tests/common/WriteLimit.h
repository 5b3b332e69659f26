// Makes every file write of this process beyond a few bytes fail, as a full
// disk does, for tests of what a failed save leaves behind. POSIX only
// (kAvailable): Windows has no such limit, and there `active()` is false. On
// POSIX the limit must take: a test fails when it does not.
#pragma once

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace testing_support {

class FileSizeLimit {
public:
#ifdef _WIN32
    static constexpr bool kAvailable = false;
    static constexpr char kUnavailable[] = "Windows has no limit on the size of a process's files";
#else
    static constexpr bool kAvailable = true;
#endif

    explicit FileSizeLimit(unsigned long bytes) {
#ifndef _WIN32
        std::signal(SIGXFSZ, SIG_IGN);  // the write reports EFBIG instead
        if (getrlimit(RLIMIT_FSIZE, &saved_) == 0) {
            rlimit limit = saved_;
            limit.rlim_cur = bytes;
            active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
#else
        (void)bytes;
#endif
    }
    ~FileSizeLimit() {
#ifndef _WIN32
        if (active_) setrlimit(RLIMIT_FSIZE, &saved_);
#endif
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

private:
    bool active_ = false;
#ifndef _WIN32
    rlimit saved_{};
#endif
};

}  // namespace testing_support
