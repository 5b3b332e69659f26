// Makes every file write of this process beyond a few bytes fail, as a full
// disk does, for tests of what a failed save leaves behind. POSIX only; on
// other systems the limit is not available and `active()` is false.
#pragma once

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace testing_support {

class FileSizeLimit {
public:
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
