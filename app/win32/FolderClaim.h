// One copy of t506 per folder. The copies started in one folder share its
// exchange file and its preset file: a second copy there (the host run
// twice, two host windows) would have its host read back what the other
// copy writes, and its OK would save the pages it read at its start over the
// other copy's edits. The first copy claims the folder with a named mutex
// whose name comes from the folder's full path; a later copy finds the claim
// taken, brings the first copy's window to the front, tells the user and
// ends without writing anything, so that its host shows 未実行.
#pragma once

#include "platform/win32/WinApi.h"

#include <string>

namespace win32ui {

class TFolderClaim {
public:
    // Claims the folder of the executable at exePath, for as long as the
    // object lives.
    explicit TFolderClaim(const std::u16string& exePath);
    ~TFolderClaim();
    TFolderClaim(const TFolderClaim&) = delete;
    TFolderClaim& operator=(const TFolderClaim&) = delete;

    // No other copy had claimed the folder. A claim that the system could
    // not make at all counts as the first: it never keeps the tool from
    // running.
    bool IsFirst() const { return first_; }
    // For a later copy: brings the first copy's window to the front (waiting
    // a moment for one that is still opening) and tells the user; returns
    // once the user has closed the message.
    void DeferToFirstCopy() const;

private:
    std::u16string folderKey_;  // the folder's full path in one form (see FolderKey)
    HANDLE mutex_ = nullptr;
    bool first_ = true;
};

}  // namespace win32ui
