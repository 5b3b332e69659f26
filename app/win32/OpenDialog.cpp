/*
 * Copies a TOpenDialog's filter, starting name, folder, default extension and flags into an
 * OPENFILENAMEW, runs the system's open dialog, and on success copies the chosen path back into
 * FileName.
 */
#include "app/win32/OpenDialog.h"

#include <commdlg.h>

#include <algorithm>

namespace win32ui {

bool ExecuteOpenDialog(HWND owner, controls::TOpenDialog& dialog) {
    // "label|pattern|label|pattern" becomes the NUL-separated pairs the
    // system wants, ended by two NULs.
    std::u16string filter = dialog.Filter;
    std::replace(filter.begin(), filter.end(), u'|', u'\0');
    filter.append(2, u'\0');

    // Room for the longest path the wide APIs take (32767 units) and its NUL.
    constexpr std::size_t kFileBufferUnits = 32768;
    std::u16string file(kFileBufferUnits, u'\0');
    // The starting name is cut to 32767 units, so at least one NUL always ends the buffer; a
    // 40000-unit name keeps its first 32767.
    std::copy_n(dialog.FileName.begin(), std::min(dialog.FileName.size(), kFileBufferUnits - 1), file.begin());

    OPENFILENAMEW settings{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = owner;
    settings.lpstrFilter = Wide(filter);
    settings.nFilterIndex = 1;
    settings.lpstrFile = WideBuffer(file);
    settings.nMaxFile = static_cast<DWORD>(kFileBufferUnits);
    // An empty folder or extension is passed as null, which the system treats as not given.
    settings.lpstrInitialDir = dialog.InitialDir.empty() ? nullptr : Wide(dialog.InitialDir);
    settings.lpstrDefExt = dialog.DefaultExt.empty() ? nullptr : Wide(dialog.DefaultExt);
    settings.Flags = OFN_EXPLORER;
    if (dialog.HideReadOnly) settings.Flags |= OFN_HIDEREADONLY;
    if (dialog.PathMustExist) settings.Flags |= OFN_PATHMUSTEXIST;
    if (dialog.FileMustExist) settings.Flags |= OFN_FILEMUSTEXIST;
    if (dialog.EnableSizing) settings.Flags |= OFN_ENABLESIZING;
    // On cancel or failure FileName is left untouched.
    if (!GetOpenFileNameW(&settings)) return false;
    // c_str() stops at the first NUL, dropping the buffer's unused zeros.
    dialog.FileName.assign(file.c_str());
    return true;
}

}  // namespace win32ui
