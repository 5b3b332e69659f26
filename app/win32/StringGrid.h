// The string grid: a window class of our own showing a TStringGrid with a
// fixed header column and editable cells in column 1. Rows scroll vertically
// (the view follows the scroll box while it is dragged), columns wider than
// the grid scroll horizontally. The in-place editor writes every change to
// the cell at once, so a page stored while a cell is being edited has it.
#pragma once

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TStringGridWindow : public TNativeControl, public controls::TView {
public:
    TStringGridWindow(controls::TStringGrid& control, const TCreateArgs& args);
    ~TStringGridWindow() override;

    // Width of the area inside the border and the scroll bars.
    int ClientWidth() const;
    // The in-place editor, while it is shown (for the focus order).
    HWND Editor() const { return editor_; }

    void StateChanged() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static constexpr int kEditColumn = 1;
    static constexpr int kLine = 1;  // width of a grid line

    static LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR data);

    void Paint(HDC dc, const RECT& clip) const;
    void OnSize();
    void OnVScroll(WORD request);
    void OnHScroll(WORD request);
    bool MoveByKey(WPARAM key);  // row movement keys; true when handled
    void OnChar(wchar_t c);
    void OnLButtonDown(int x, int y, bool doubleClick);
    void OnMouseWheel(int delta);

    int RowStep() const { return rowHeight_ + kLine; }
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
    void UpdateScrollBars();
    void SetScrollBar(int bar, TScrollState& shown, const TScrollState& wanted);
    void InvalidateRow(int row) const;

    // The cell editor's life cycle (see StringGrid.cpp).
    void ShowEditor();
    void HideEditor(bool focusGrid);
    void PlaceEditor();
    void EditorChanged();

    controls::TStringGrid& control_;
    HFONT font_;
    int rowHeight_ = 18;
    int row_ = 0;        // the current row (column 1 is the only one edited)
    int topRow_ = 0;     // first row shown
    int leftPixel_ = 0;  // horizontal scroll of the columns right of the fixed one
    HWND editor_ = nullptr;
    bool editing_ = false;
    bool showingCell_ = false;  // the editor is being given the cell's text
    int sizing_ = 0;            // guards against scroll bars resizing in a loop
    TScrollState vertical_, horizontal_;  // as last given to the scroll bars
};

}  // namespace win32ui
