// One copy of t506 per folder. The copies started in one folder share its
// exchange file and its preset file: a second copy there (the host run
// twice, two host windows, two users or two PCs on a shared folder) would
// have its host read back what the other copy writes, and its OK would save
// the pages it read at its start over the other copy's edits.
//
// The first copy claims the folder by a file in it that the file system
// holds for it, kLockFileName: opened without sharing writes, with a byte of
// it locked, and gone when the copy ends (however it ends). Every way of
// naming the folder (a drive root, "\\?\", a second drive letter, a mapped
// drive or its UNC path, a junction or a symbolic link) leads to that one
// file, and the file server keeps it for every session and every PC. Where
// the file cannot be made (a folder that refuses new files), a named mutex
// from the folder's identity on its volume claims it instead, for the copies
// of this PC however they name the folder; the mutex is made either way, and
// access denied on it means another copy (of another user, or elevated).
//
// A later copy finds the claim taken, brings the first copy's window to the
// front (its window class, and the window the first copy wrote into the
// file), tells the user and ends without writing anything, so that its host
// shows 未実行.
#pragma once

#include "platform/win32/WinApi.h"

#include <string>

namespace win32ui {

class TFolderClaim {
public:
    // The file that claims the folder while a copy runs there: named so
    // that a user who sees it knows what it is.
    static constexpr char16_t kLockFileName[] = u"t506_実行中.lock";

    // Claims the folder of the executable at exePath, for as long as the
    // object lives. windowClass: the class of the program's main window.
    TFolderClaim(const std::u16string& exePath, const wchar_t* windowClass);
    ~TFolderClaim();
    TFolderClaim(const TFolderClaim&) = delete;
    TFolderClaim& operator=(const TFolderClaim&) = delete;

    // No other copy had claimed the folder. A claim that the system could
    // not make at all counts as the first: it never keeps the tool from
    // running.
    bool IsFirst() const { return first_; }
    // For the first copy: its main window, written into the claim's file so
    // that a later copy brings this window forward.
    void Announce(HWND window) const;
    // For a later copy: brings the first copy's window to the front (waiting
    // a moment for one that is still opening) and tells the user; returns
    // once the user has closed the message.
    void DeferToFirstCopy() const;

private:
    void ClaimByFile();
    void ClaimByMutex();
    // The claim's file let go of (and removed, when this copy could).
    void Release();
    // The first copy's main window, none while it cannot be found; the
    // search clears worthWaiting once the window cannot come here.
    HWND FindFirstWindow(bool& worthWaiting) const;
    HWND WindowNamedInFile(bool& worthWaiting) const;
    HWND WindowOfProgramInFolder() const;

    std::u16string lockPath_;   // kLockFileName in the folder, as the program was started
    std::u16string folderKey_;  // the folder in one form, however named (see FolderKey)
    const wchar_t* windowClass_;
    HANDLE lockFile_ = INVALID_HANDLE_VALUE;  // the claim's file, written by Announce
    HANDLE removal_ = INVALID_HANDLE_VALUE;   // the handle that removes it when closed
    HANDLE mutex_ = nullptr;
    bool first_ = true;
    bool fileHeldElsewhere_ = false;  // the claim's file is another copy's
};

}  // namespace win32ui
