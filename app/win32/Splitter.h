// The splitter: a thin bar right of a left-aligned panel that lets the user
// drag the panel's width. While dragging, a hatched line shows the new edge;
// the panel is resized on release. The width follows the control's rules: a
// panel dragged to the minimum or less collapses to nothing, and the area
// right of the bar keeps the minimum.
#pragma once

#include <functional>

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TSplitterWindow : public TNativeControl {
public:
    TSplitterWindow(const controls::TSplitter& control, const TCreateArgs& args);

    // Where the panel lies: its left edge (in the parent's coordinates) and
    // its current width.
    struct TPanelSpan {
        int panelLeft = 0;
        int panelWidth = 0;
    };
    // The bar's width at the window's density.
    int Width() const { return control_.BarWidth(); }
    // Asked at the start of a drag.
    std::function<TPanelSpan()> measurePanel;
    // Run on release with the panel's new width.
    std::function<void(int)> onMoved;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void BeginDrag(int x);
    void Drag(int x);
    void EndDrag(bool apply);
    void InvertLine() const;  // drawing it twice removes it

    const controls::TSplitter& control_;
    bool dragging_ = false;
    TPanelSpan start_;
    int startX_ = 0;  // cursor, parent coordinates
    int panelWidth_ = 0;  // the panel width the drag gives now
};

}  // namespace win32ui
