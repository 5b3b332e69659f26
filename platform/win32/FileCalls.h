// The system calls by which platform/win32 opens, writes and replaces a file,
// and the clock by which it waits out another program's hold, in one table. The
// platform layer makes every such call through it; a test puts one of its
// own in place to give a failure that the system gives rarely (a full disk)
// or that Wine never gives (a replacement that could not be moved after the
// old file was moved away), a clock that waits without taking the time, a
// random source that names the copies as it chooses, or calls that end the
// process at a chosen step.
// Private to the platform layer and its tests.
#pragma once

#include <cstdint>

#include "platform/win32/WinApi.h"

namespace platform {

// A number of the system's random source, for the names of a save's copies.
std::uint32_t SystemRandom();

struct TFileCalls {
    decltype(&::CreateFileW) createFile = &::CreateFileW;
    decltype(&::WriteFile) writeFile = &::WriteFile;
    decltype(&::FlushFileBuffers) flushFile = &::FlushFileBuffers;
    decltype(&::ReplaceFileW) replaceFile = &::ReplaceFileW;
    decltype(&::MoveFileExW) moveFile = &::MoveFileExW;
    decltype(&::DeleteFileW) deleteFile = &::DeleteFileW;
    decltype(&::GetTickCount64) tickCount = &::GetTickCount64;
    decltype(&::Sleep) sleep = &::Sleep;
    std::uint32_t (*random)() = &SystemRandom;
};

// The table in force: the system's own unless a test changed it.
TFileCalls& FileCalls();

}  // namespace platform
