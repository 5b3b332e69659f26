// The splitter: a thin bar right of a left-aligned panel that lets the user
// drag the panel's width. While dragging, a hatched line shows the new edge;
// the panel is resized on release. A panel dragged to the minimum or less
// collapses to nothing, and the area right of the bar keeps the minimum.
#pragma once

#include <functional>

#include "app/win32/NativeControl.h"

namespace win32ui {

class TSplitterWindow : public TNativeControl {
public:
    static constexpr int kWidth = 3;
    static constexpr int kMinSize = 30;

    explicit TSplitterWindow(const TCreateArgs& args);

    // Asked at the start of a drag: the panel's left edge and current width,
    // and the right edge of the area the panel and the rest share (all in the
    // parent's coordinates).
    struct Span {
        int panelLeft = 0;
        int panelWidth = 0;
        int areaRight = 0;
    };
    std::function<Span()> span;
    // Run on release with the panel's new width.
    std::function<void(int)> onMoved;

    // The width a drag to rawWidth gives, with snapping and the limits.
    static int SnapWidth(int rawWidth, const Span& span);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void BeginDrag(int x);
    void Drag(int x);
    void EndDrag(bool apply);
    void InvertLine() const;  // drawing it twice removes it

    bool dragging_ = false;
    Span start_;
    int startX_ = 0;  // cursor, parent coordinates
    int width_ = 0;   // the width the drag gives now
};

}  // namespace win32ui
