// The screen's pixel density as the window sees it. The window declares
// per-monitor awareness in its manifest, but a system may ignore that (Wine
// refuses the per-monitor version 2 and shows every window unstretched
// anyway): the density is taken from the window itself, whatever the
// awareness the system granted, and every size scales from it
// (controls::TDpi).
#pragma once

#include "app/controls/Dpi.h"
#include "platform/win32/WinApi.h"

namespace win32ui {

// The density the window shows at: GetDpiForWindow where the system has it,
// otherwise the logical pixels per inch of the window's device context.
controls::TDpi WindowDpi(HWND hwnd);

// A monitor's density: GetDpiForMonitor where the system has it (the
// monitor's own, to a program aware of each monitor's density), otherwise
// `otherwise` (the window's: the system gives all monitors one density).
controls::TDpi MonitorDpi(HMONITOR monitor, controls::TDpi otherwise);

// The density a WM_DPICHANGED brings.
inline controls::TDpi DpiOfChange(WPARAM wParam) { return controls::TDpi{LOWORD(wParam)}; }

// Whether the system stretches a program that declares no awareness of the
// screen's density, giving it a screen of 96-DPI pixels: so Windows does,
// and so older versions of t506 saw their places there. Wine shows every
// program at the screen's own pixels and never stretches one.
bool StretchesUnawarePrograms();

}  // namespace win32ui
