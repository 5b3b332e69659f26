// Program entry of t506.exe: the claim of the folder, the main window, its
// message loop, and the end of the program once the window has closed (after
// the form's FormClose).
#include "app/win32/MainWindow.h"

#include <commctrl.h>

#include "app/win32/FolderClaim.h"
#include "platform/Platform.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int showCommand) {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof classes;
    classes.dwICC = ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&classes);

    try {
        // One copy per folder: a later one touches no file (see FolderClaim.h).
        const win32ui::TFolderClaim claim(platform::ExecutablePath(), win32ui::TMainWindow::kClassName);
        if (!claim.IsFirst()) {
            claim.DeferToFirstCopy();
            return 0;
        }
        win32ui::TMainWindow window;
        if (!window.Create(showCommand)) return 1;
        claim.Announce(window.Handle());
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (window.PreTranslateMessage(message)) continue;
            if (window.Handle() && IsDialogMessageW(window.Handle(), &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return 0;
    } catch (...) {
        // Out of memory or the like: end without touching the user's files.
        return 1;
    }
}
