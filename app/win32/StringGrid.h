// The string grid: a window class of our own showing a TStringGrid with a
// fixed header column and editable cells in column 1. Rows scroll vertically
// (the view follows the scroll box while it is dragged), columns wider than
// the grid scroll horizontally. The in-place editor (CellEditor.h) writes
// every change to the cell at once, so a page stored while a cell is being
// edited has it.
#pragma once

#include <optional>

#include "app/controls/Controls.h"
#include "app/win32/CellEditor.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TStringGridWindow : public TNativeControl, public controls::TView, private TCellEditorHost {
public:
    TStringGridWindow(controls::TStringGrid& control, const TCreateArgs& args);
    ~TStringGridWindow() override;

    // Width of the area inside the border and the scroll bars.
    int ClientWidth() const;

    void Rescale(HFONT font, controls::TDpi dpi) override;
    void StateChanged() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static constexpr int kEditColumn = 1;
    // Sizes of the drawing at 96 DPI, scaled to the window's density.
    static constexpr int kLine = 1;        // width of a grid line
    static constexpr int kTextMargin = 2;  // left of a cell's text
    static constexpr int kMinRowHeight = 18;
    static constexpr int kRowPadding = 5;  // above and below the text, together
    static constexpr int kScrollStep = 16;  // a click on a horizontal scroll arrow

    // TCellEditorHost
    HWND GridWindow() const override { return hwnd_; }
    std::u16string CurrentText() const override { return control_.Cell(kEditColumn, row_); }
    void ScrollCurrentIntoView() override;
    std::optional<RECT> CurrentCellRect() const override;
    void CellEdited(const std::u16string& text) override { control_.UserEdited(kEditColumn, row_, text); }
    bool MoveByKey(WPARAM key) override;  // row movement keys; true when handled
    void EditorClosed() override { InvalidateRow(row_); }

    void Paint(HDC dc, const RECT& clip) const;
    void OnSize();
    void OnVScroll(WORD request);
    void OnHScroll(WORD request);
    void OnLButtonDown(int x, int y, bool doubleClick);
    void OnMouseWheel(int delta);

    int Line() const { return dpi_.Scale(kLine); }
    int RowStep() const { return rowHeight_ + Line(); }
    void MeasureRows();
    int FixedWidth() const;
    int TotalWidth() const;
    int VisibleRows() const;  // rows that fit whole
    RECT CellRect(int col, int row) const;
    int RowAt(int y) const;

    void SelectRow(int row);
    void ScrollToRow(int topRow);
    void ScrollToPixel(int left);
    // What a scroll bar shows: its range 0 to max, the page and the position.
    struct TScrollState {
        int max = -1, page = -1, pos = -1;
        bool operator==(const TScrollState&) const = default;
    };
    void ShowScrolled(int bar, TScrollState& shown, int pos);
    int TrackPosition(int bar) const;
    void UpdateScrollBars();
    void SetScrollBar(int bar, TScrollState& shown, const TScrollState& wanted);
    void InvalidateRow(int row) const;

    controls::TStringGrid& control_;
    HFONT font_;
    controls::TDpi dpi_;
    TCellEditor editor_{*this, font_};
    int rowHeight_ = 18;
    int row_ = 0;        // the current row (column 1 is the only one edited)
    int topRow_ = 0;     // first row shown
    int leftPixel_ = 0;  // horizontal scroll of the columns right of the fixed one
    // How deep UpdateScrollBars runs within itself: setting a bar may resize
    // the grid, which sets the bars again; a few levels end any such loop.
    int scrollBarDepth_ = 0;
    TScrollState vertical_, horizontal_;  // as last given to the scroll bars
};

}  // namespace win32ui
