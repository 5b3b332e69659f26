// The string grid's in-place editor: an edit box over the current cell whose
// every change reaches the cell at once. Its life cycle is one small state
// machine; the grid reports what happens, the edit box's subclass procedure
// forwards its own events:
//
//   Closed  Open()         -> Open    typing, F2, a click on the current cell, an input
//                                     method's composition: the cell's text, all selected,
//                                     and the keyboard (an open editor keeps its text)
//   Open    Input()        -> Open    typed text and the input method's messages go to
//                                     the edit box; each change reaches the cell
//   Open    InsertText()   -> Open    a pasted name in place of the selection, as typed
//   Open    RowMoved()     -> Open    the current row moved: the new cell's text, selected
//   Open    CellChanged()  -> Open    the form changed the cells: the cell's text as it is
//   Open    FollowCell()   -> Open    scrolled or resized: over its cell again
//                          -> Closed  its cell is out of view: the grid keeps the keyboard
//   Open    Escape         -> Closed  the cell gets back the text it had when the editor
//                                     came to it; the grid keeps the keyboard (while an
//                                     input method composes, Escape is the input method's)
//   Open    Enter          -> Closed  the cell keeps what was typed, and the grid moves to
//                                     the next row (Shift: the row above), as spreadsheets
//                                     do: Enter is OK only while no cell is being edited
//                                     (while an input method composes, Enter confirms its
//                                     conversion)
//   Open    EndEditing()   -> Closed  the form ends editing (the page is left, OK, a paste
//                                     of several names, undo): the cell keeps what was typed
//   Open    focus lost     -> Closed  the focus goes where it was going
//   any     destroyed      -> Closed  the edit box is gone (with its grid)
//
// Whenever the editor closes, the characters already on their way to it or
// to its grid (the rest of an input method's result, posted as one burst)
// first reach its cell: they were typed before whatever closes it, and none
// of them may open the editor again on a cell of another page. Filling
// lasts while the edit box is given the cell's text: the change it then
// reports is the grid's own, not the user's. The editor asks the grid
// (TCellEditorHost) for the cell, its place and the keys the grid takes.
#pragma once

#include <optional>
#include <string>

#include "app/win32/NativeControl.h"

namespace win32ui {

// What the cell editor asks of its grid.
class TCellEditorHost {
public:
    virtual ~TCellEditorHost() = default;
    virtual HWND GridWindow() const = 0;
    // The current cell: its text, scrolled into view, and where it shows
    // (the part right of the fixed column), none when out of view.
    virtual std::u16string CurrentText() const = 0;
    virtual void ScrollCurrentIntoView() = 0;
    virtual std::optional<RECT> CurrentCellRect() const = 0;
    // The user changed the text of the current cell.
    virtual void CellEdited(const std::u16string& text) = 0;
    // A key pressed in the editor that the grid takes (Enter, a row key,
    // paste); true when it did.
    virtual bool EditorKey(WPARAM key) = 0;
    // The editor came to a cell, and it left its cell (closed).
    virtual void EditorOpened() = 0;
    virtual void EditorClosed() = 0;
};

class TCellEditor : public TNativeControl {
public:
    TCellEditor(TCellEditorHost& host, HFONT font) : host_(host), font_(font) {}
    ~TCellEditor() override;

    bool IsOpen() const { return state_ == TState::Open; }
    // The grid's font changed (the window came to a screen of another density).
    void SetFont(HFONT font);
    bool HasFocus() const { return hwnd_ && GetFocus() == hwnd_; }

    // Events from the grid (see the table above).
    void Open();
    // WM_CHAR, WM_IME_CHAR and the composition messages sent to the grid:
    // the result of the message, none when the grid's default applies.
    std::optional<LRESULT> Input(UINT message, WPARAM wParam, LPARAM lParam);
    void InsertText(const std::u16string& text);
    void RowMoved();
    void CellChanged();
    void FollowCell();
    void EndEditing();

    // The edit box's EN_CHANGE, forwarded by the grid.
    LRESULT OnCommand(WORD code) override;

private:
    enum class TState { Closed, Filling, Open };

    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    // Events from the edit box (its subclass procedure).
    bool WantsKey(WPARAM key) const;
    bool OnKeyDown(WPARAM key);
    void OnFocusLost();
    void OnDestroyed();

    void Create();
    // Comes to the current cell: its text, all selected.
    void Begin();
    void Fill(const std::u16string& text);
    void TakePendingInput();
    void Type(wchar_t c);
    bool Composing() const;
    void Cancel();
    void Close(bool focusGrid);

    TCellEditorHost& host_;
    HFONT font_;
    TState state_ = TState::Closed;
    std::u16string cellText_;  // the cell's text when the editor came to it
};

}  // namespace win32ui
