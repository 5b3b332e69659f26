// The string grid: a window class of our own showing a TStringGrid with a
// fixed header column and editable cells in column 1. Rows scroll vertically
// (the view follows the scroll box while it is dragged), columns wider than
// the grid scroll horizontally. The in-place editor (CellEditor.h) writes
// every change to the cell at once, so a page stored while a cell is being
// edited has it; Enter in a cell keeps its text and goes to the next row, as
// in a spreadsheet. Rows are selected as in every grid (Shift with the row keys
// or a click, dragging, Ctrl+A), and the keys of the clipboard and Delete
// are handed to the form as the control's actions.
#pragma once

#include <optional>

#include "app/controls/Controls.h"
#include "app/win32/CellEditor.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TStringGridWindow : public TNativeControl,
                          public controls::TView,
                          private controls::TCellEditing,
                          private TCellEditorHost {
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

    // controls::TCellEditing
    bool IsEditing() const override { return editor_.IsOpen(); }
    void EndEditing() override { editor_.EndEditing(); }
    void InsertText(const std::u16string& text) override { editor_.InsertText(text); }

    // TCellEditorHost
    HWND GridWindow() const override { return hwnd_; }
    std::u16string CurrentText() const override { return control_.Cell(kEditColumn, control_.Row()); }
    void ScrollCurrentIntoView() override;
    std::optional<RECT> CurrentCellRect() const override;
    void CellEdited(const std::u16string& text) override { control_.UserEdited(kEditColumn, control_.Row(), text); }
    bool EditorKey(WPARAM key) override;
    void EditorOpened() override;
    void EditorClosed() override;

    void Paint(HDC dc, const RECT& clip) const;
    void OnSize();
    void OnVScroll(WORD request);
    void OnHScroll(WORD request);
    void OnLButtonDown(int x, int y, bool doubleClick, bool extend);
    void OnMouseMove(int y);
    void OnLButtonUp();
    void OnMouseWheel(int delta);
    bool OnKeyDown(WPARAM key);
    bool MoveByKey(WPARAM key);  // row movement keys, Shift selecting; true when handled

    int Line() const { return dpi_.Scale(kLine); }
    int RowStep() const { return rowHeight_ + Line(); }
    void MeasureRows();
    int FixedWidth() const;
    int TotalWidth() const;
    int VisibleRows() const;  // rows that fit whole
    RECT CellRect(int col, int row) const;
    int RowAt(int y) const;
    int RowNearest(int y) const;  // the row at y, or the first or last beyond the rows

    // To another row; with extend the selection reaches from its anchor to it.
    void MoveTo(int row, bool extend);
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
    int topRow_ = 0;     // first row shown
    bool dragging_ = false;       // the mouse selects rows while its button is held
    bool openOnRelease_ = false;  // the click was on the current row: the editor opens if it stays there
    int leftPixel_ = 0;  // horizontal scroll of the columns right of the fixed one
    // How deep UpdateScrollBars runs within itself: setting a bar may resize
    // the grid, which sets the bars again; a few levels end any such loop.
    int scrollBarDepth_ = 0;
    TScrollState vertical_, horizontal_;  // as last given to the scroll bars
};

}  // namespace win32ui
