// The system calls by which platform/posix writes and replaces a file, in one
// table, as platform/win32 has its own. The platform layer makes every such
// call through it; a test puts one of its own in place to name a save's
// copies as it chooses or to end the process at a chosen step.
// Private to the platform layer and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

// A number of the system's random source, for the names of a save's copies.
std::uint32_t SystemRandom();
// open(2) with its mode always given (open itself takes it as a variadic
// argument, which a table of plain functions cannot hold).
int OpenFile(const char* path, int flags, mode_t mode);

struct TFileCalls {
    int (*open)(const char* path, int flags, mode_t mode) = &OpenFile;
    ssize_t (*pwrite)(int fd, const void* bytes, std::size_t count, off_t offset) = &::pwrite;
    int (*fsync)(int fd) = &::fsync;
    int (*rename)(const char* from, const char* to) = &::rename;
    int (*unlink)(const char* path) = &::unlink;
    std::uint32_t (*random)() = &SystemRandom;
};

// The table in force: the system's own unless a test changed it.
TFileCalls& FileCalls();

}  // namespace platform
