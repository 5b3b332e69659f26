/*
 * Runs a drag of the splitter bar in the parent's coordinates. A press asks measurePanel for the
 * panel's left edge and width; each move turns the cursor's travel into a width through the
 * control's rules and redraws an inverted hatched line there; release or lost capture removes the
 * line, and a release with a changed width reports it through onMoved.
 */
#include "app/win32/Splitter.h"

#include <windowsx.h>

namespace win32ui {
namespace {

constexpr wchar_t kClassName[] = L"T506Splitter";

// The hatched brush of the drag line: every other pixel.
HBRUSH HatchBrush() {
    // Built on the first call and kept for the program's life.
    static const HBRUSH brush = [] {
        static const WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
        HBRUSH made = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
        return made;
    }();
    return brush;
}

}  // namespace

TSplitterWindow::TSplitterWindow(const controls::TSplitter& control, const TCreateArgs& args) : control_(control) {
    RegisterBoundClass<TSplitterWindow>({.name = kClassName,
                                         .cursor = reinterpret_cast<LPCWSTR>(IDC_SIZEWE),
                                         .background = GetSysColorBrush(COLOR_BTNFACE)});
    CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0, args.parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), this);
}

void TSplitterWindow::BeginDrag(int x) {
    // Without measurePanel no drag starts, and Drag and EndDrag stay no-ops.
    if (!measurePanel) return;
    start_ = measurePanel();
    startX_ = x;
    panelWidth_ = start_.panelWidth;
    dragging_ = true;
    // Capture keeps mouse messages coming while the cursor leaves the bar; the line first appears
    // at the starting width.
    SetCapture(hwnd_);
    InvertLine();
}

void TSplitterWindow::Drag(int x) {
    if (!dragging_) return;
    // Start width 200, press at x=300, move to 260: the control is asked for 160 and may collapse
    // or limit it.
    const int width = control_.PanelWidthFor(start_.panelWidth + (x - startX_));
    if (width == panelWidth_) return;
    // The old line is inverted away, then drawn at the new width, since InvertLine reads
    // panelWidth_.
    InvertLine();
    panelWidth_ = width;
    InvertLine();
}

void TSplitterWindow::EndDrag(bool apply) {
    if (!dragging_) return;
    InvertLine();
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise call EndDrag and
    // invert the line again.
    dragging_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    if (apply && panelWidth_ != start_.panelWidth && onMoved) onMoved(panelWidth_);
}

void TSplitterWindow::InvertLine() const {
    const HWND parent = GetParent(hwnd_);
    RECT bar{};
    GetWindowRect(hwnd_, &bar);
    // The bar's screen rectangle, as two points, into the parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bar), 2);
    // On the parent's surface, over its children: the line crosses the grids.
    HDC dc = GetDCEx(parent, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
    if (!dc) return;
    HGDIOBJ old = SelectObject(dc, HatchBrush());
    // Left 0 and width 160 put the line at x=160, as wide and tall as the bar.
    PatBlt(dc, start_.panelLeft + panelWidth_, bar.top, Width(), bar.bottom - bar.top, PATINVERT);
    SelectObject(dc, old);
    ReleaseDC(parent, dc);
}

LRESULT TSplitterWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            MapWindowPoints(hwnd, GetParent(hwnd), &point, 1);
            if (message == WM_LBUTTONDOWN) BeginDrag(point.x);
            else if (message == WM_MOUSEMOVE) Drag(point.x);
            else {
                // The release position counts before the drag ends.
                Drag(point.x);
                EndDrag(true);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            // Another window taking capture cancels the drag without applying it.
            if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd) EndDrag(false);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace win32ui
