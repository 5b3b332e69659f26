// The system calls by which platform/win32 opens, writes and replaces a file,
// and the clock by which it waits out another program's hold, in one table. The
// platform layer makes every such call through it; a test puts one of its
// own in place to give a failure that the system gives rarely (a full disk)
// or that Wine never gives (a replacement that could not be moved after the
// old file was moved away), or a clock that waits without taking the time.
// Private to the platform layer and its tests.
#pragma once

#include "platform/win32/WinApi.h"

namespace platform {

struct TFileCalls {
    decltype(&::CreateFileW) createFile = &::CreateFileW;
    decltype(&::WriteFile) writeFile = &::WriteFile;
    decltype(&::ReplaceFileW) replaceFile = &::ReplaceFileW;
    decltype(&::MoveFileExW) moveFile = &::MoveFileExW;
    decltype(&::DeleteFileW) deleteFile = &::DeleteFileW;
    decltype(&::GetTickCount64) tickCount = &::GetTickCount64;
    decltype(&::Sleep) sleep = &::Sleep;
};

// The table in force: the system's own unless a test changed it.
TFileCalls& FileCalls();

}  // namespace platform
