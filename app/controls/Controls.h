// The thin control layer that the main window is written against. Each
// control holds the state the form uses (text, cells, selected tab, width);
// a backend may attach a view that shows the state on screen and feeds the
// user's input back. The headless backend attaches none: tests set the state
// and call the handlers themselves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/Dpi.h"

namespace controls {

// What a backend attaches to a control to hear of changes made by the form.
class TView {
public:
    virtual ~TView() = default;
    virtual void StateChanged() = 0;
    // Paint now, without waiting for the message loop.
    virtual void RepaintNow() {}
};

class TControl {
public:
    void AttachView(TView* view) { view_ = view; }
    std::int32_t Width() const { return width_; }
    void SetWidth(std::int32_t width) {
        if (width == width_) return;
        width_ = width;
        Changed();
    }
    // The width the control has before the form sets one (the window as
    // designed); no view hears of it.
    void SetStartWidth(std::int32_t width) { width_ = width; }

    // A batch of changes (filling a page sets 273 cells): the view hears of
    // them once, when the outermost batch ends, not once per change. Batches
    // nest; use TUpdateBatch rather than calling these in pairs.
    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate() {
        if (updateDepth_ == 0 || --updateDepth_ > 0 || !changedInBatch_) return;
        changedInBatch_ = false;
        Changed();
    }

protected:
    void Changed() {
        if (updateDepth_ > 0) changedInBatch_ = true;
        else if (view_) view_->StateChanged();
    }
    TView* view_ = nullptr;

private:
    std::int32_t width_ = 0;
    int updateDepth_ = 0;
    bool changedInBatch_ = false;
};

// Holds controls in one batch of changes for its lifetime.
class TUpdateBatch {
public:
    explicit TUpdateBatch(std::initializer_list<TControl*> controls) : controls_(controls) {
        for (TControl* control : controls_) control->BeginUpdate();
    }
    ~TUpdateBatch() {
        for (TControl* control : controls_) control->EndUpdate();
    }
    TUpdateBatch(const TUpdateBatch&) = delete;
    TUpdateBatch& operator=(const TUpdateBatch&) = delete;

private:
    std::vector<TControl*> controls_;
};

// A control that shows a text the form sets.
class TTextControl : public TControl {
public:
    const std::u16string& Text() const { return text_; }
    void SetText(const std::u16string& text) {
        text_ = text;
        Changed();
    }

protected:
    std::u16string text_;
};

class TLabel : public TTextControl {
public:
    void Repaint() {
        if (view_) view_->RepaintNow();
    }
};

class TEdit : public TTextControl {
public:
    // The user typed (every change), and the user left the box.
    std::function<void()> OnChange;
    std::function<void()> OnExit;

    // The user's typing, as it happens (from the view; no echo back).
    void UserEdited(const std::u16string& text) {
        text_ = text;
        if (OnChange) OnChange();
    }
    // The keyboard left the box (from the view).
    void UserExited() {
        if (OnExit) OnExit();
    }
};

class TButton : public TControl {
public:
    std::u16string Caption;
    std::function<void()> OnClick;
    void Click() {
        if (OnClick) OnClick();
    }
};

class TPanel : public TControl {
public:
    std::function<void()> OnResize;
    void Resized() {
        if (OnResize) OnResize();
    }
};

// The splitter right of a left-aligned panel, and the rules for the panel's
// width, whatever sets it (a drag, the preset file): the area right of the
// splitter keeps the minimum size, and a panel of the minimum or less
// collapses to nothing. Widths are window pixels; the bar's width and the
// minimum are kWidth and kMinSize pixels of the design, scaled to the
// window's density.
class TSplitter : public TControl {
public:
    static constexpr std::int32_t kWidth = 3;     // at 96 DPI
    static constexpr std::int32_t kMinSize = 30;  // at 96 DPI

    // The window's density, set by the form; 96 until then.
    void SetDpi(TDpi dpi) { dpi_ = dpi; }
    std::int32_t BarWidth() const { return dpi_.Scale(kWidth); }
    std::int32_t MinSize() const { return dpi_.Scale(kMinSize); }

    // Width of the area that the panel, the splitter and the rest share, set
    // by the backend's layout. Until a layout has set it, only the collapse
    // rule applies.
    void SetAreaWidth(std::int32_t width) { areaWidth_ = width; }

    // The panel width that a wish for `width` pixels gives.
    std::int32_t PanelWidthFor(std::int32_t width) const {
        if (areaWidth_) width = std::min(width, std::max(0, *areaWidth_ - BarWidth() - MinSize()));
        return width <= MinSize() ? 0 : width;
    }

private:
    TDpi dpi_;
    std::optional<std::int32_t> areaWidth_;
};

class TTabControl : public TControl {
public:
    std::vector<std::u16string> Tabs;
    std::function<void(bool& allowChange)> OnChanging;
    std::function<void()> OnChange;

    std::int32_t TabIndex() const { return index_; }
    // Selecting by program raises no event.
    void SetTabIndex(std::int32_t index) {
        index_ = index;
        Changed();
    }
    // Selecting as the user does: OnChanging may refuse, OnChange follows.
    // Returns whether the tab changed.
    bool UserSelect(std::int32_t index) {
        if (index == index_ || index < 0 || index >= static_cast<std::int32_t>(Tabs.size())) return false;
        bool allow = true;
        if (OnChanging) OnChanging(allow);
        if (!allow) return false;
        index_ = index;
        Changed();
        if (OnChange) OnChange();
        return true;
    }

private:
    std::int32_t index_ = 0;
};

// Rows top to bottom, both included.
struct TRowRange {
    std::int32_t top = 0, bottom = 0;
    std::int32_t Count() const { return bottom - top + 1; }
    bool Holds(std::int32_t row) const { return top <= row && row <= bottom; }
    bool operator==(const TRowRange&) const = default;
};

// What a backend's in-place cell editor does when the form asks.
class TCellEditing {
public:
    virtual ~TCellEditing() = default;
    virtual bool IsEditing() const = 0;
    // Editing ends; the cell keeps what was typed, with the characters
    // already on their way to the editor (the rest of an input method's
    // result), and no later keystroke reaches it.
    virtual void EndEditing() = 0;
    // Text put into the open editor in place of its selection, as if typed.
    virtual void InsertText(const std::u16string& text) = 0;
};

// What the user asks of a grid's selected rows (its keys).
enum class TGridAction { Copy, Cut, Paste, Delete };

class TStringGrid : public TControl {
public:
    TStringGrid(std::int32_t colCount, std::int32_t rowCount)
        : colCount_(colCount), rowCount_(rowCount), cells_(static_cast<std::size_t>(colCount * rowCount)),
          colWidths_(static_cast<std::size_t>(colCount), 64) {}

    std::int32_t RowCount() const { return rowCount_; }
    const std::u16string& Cell(std::int32_t col, std::int32_t row) const { return cells_[Index(col, row)]; }
    void SetCell(std::int32_t col, std::int32_t row, const std::u16string& text) {
        cells_[Index(col, row)] = text;
        Changed();
    }
    // Every change of the cell editor reaches the cell at once (from the view).
    void UserEdited(std::int32_t col, std::int32_t row, const std::u16string& text) {
        cells_[Index(col, row)] = text;
        if (OnChange) OnChange();
    }
    // The editor left a cell: closed, or moved on to another row (from the view).
    void UserEditEnded() {
        if (OnEditEnd) OnEditEnd();
    }

    // The user typed in a cell (every change); an edit of a cell ended; the
    // user asked something of the selected rows.
    std::function<void()> OnChange;
    std::function<void()> OnEditEnd;
    std::function<void(TGridAction)> OnAction;
    void UserAction(TGridAction action) {
        if (OnAction) OnAction(action);
    }

    // The current row, and the selected rows: a block that holds it. Moved
    // with Shift, the current row takes the selection from the anchor (the
    // row where the block began) to where it goes.
    std::int32_t Row() const { return row_; }
    TRowRange Selection() const { return selection_; }
    // The user moves to a row (from the view; no echo back): the selection
    // becomes that row, or with `extend` reaches from the anchor to it.
    void UserMoveTo(std::int32_t row, bool extend) {
        row_ = ClampRow(row);
        if (!extend) anchor_ = row_;
        selection_ = {std::min(anchor_, row_), std::max(anchor_, row_)};
    }
    // The user selects every row; the current row stays.
    void UserSelectAll() {
        anchor_ = 0;
        selection_ = {0, rowCount_ - 1};
    }
    // The form selects rows top to bottom; the current row becomes `top`.
    void SelectRows(std::int32_t top, std::int32_t bottom) {
        row_ = anchor_ = ClampRow(top);
        selection_ = {row_, std::max(row_, ClampRow(bottom))};
        Changed();
    }

    // The backend's in-place editor, when it has one.
    void AttachEditor(TCellEditing* editor) { editor_ = editor; }
    bool Editing() const { return editor_ && editor_->IsEditing(); }
    void EndEditing() {
        if (editor_) editor_->EndEditing();
    }
    void InsertInEditor(const std::u16string& text) {
        if (Editing()) editor_->InsertText(text);
    }

    std::int32_t ColWidth(std::int32_t col) const { return colWidths_[static_cast<std::size_t>(col)]; }
    void SetColWidth(std::int32_t col, std::int32_t width) {
        colWidths_[static_cast<std::size_t>(col)] = width;
        Changed();
    }
    // Width of the area inside the grid's border, set by the backend's layout.
    std::int32_t ClientWidth() const { return clientWidth_; }
    void SetClientWidth(std::int32_t width) { clientWidth_ = width; }

private:
    std::size_t Index(std::int32_t col, std::int32_t row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount_) + static_cast<std::size_t>(col);
    }
    std::int32_t ClampRow(std::int32_t row) const { return std::clamp(row, 0, std::max(0, rowCount_ - 1)); }
    std::int32_t colCount_;
    std::int32_t rowCount_;
    std::vector<std::u16string> cells_;
    std::vector<std::int32_t> colWidths_;
    std::int32_t clientWidth_ = 0;
    std::int32_t row_ = 0, anchor_ = 0;
    TRowRange selection_;
    TCellEditing* editor_ = nullptr;
};

// Multi-line text box used as a line store; never shown.
class TMemo : public TControl {
public:
    std::vector<std::u16string> Lines;
};

// Settings of a file-open dialog, and the file chosen.
struct TOpenDialog {
    std::u16string Filter;      // "label|pattern"
    std::u16string DefaultExt;  // without the dot
    std::u16string InitialDir;
    std::u16string FileName;    // preset name in, full path chosen out
    bool HideReadOnly = false;
    bool PathMustExist = false;
    bool FileMustExist = false;
    bool EnableSizing = false;
};

enum class TAnswer { Yes, No, Dismissed };

// A question whose buttons are its own (再試行, 戻る, 終了 ...), in a modal box
// centred on the screen.
struct TQuestion {
    std::u16string title, text;
    std::vector<std::u16string> buttons;  // captions, left to right; "&" marks a button's key
    std::size_t defaultButton = 0;        // the one Enter presses
    bool warning = false;                 // the warning's sign rather than the question's
};

// Outer place and size of a window, in screen pixels.
struct TBounds {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TBounds&) const = default;
};

// A monitor: its work area (the screen less the task bar) and its density.
struct TMonitor {
    TBounds workArea;
    TDpi dpi;
};

// The monitor whose work area holds the most of a window at `bounds`, the
// first of those that hold as much; none when no work area holds any of it.
// A width or height below 1 counts as 1: the system gives such a window its
// smallest size.
inline const TMonitor* MonitorOf(const TBounds& bounds, const std::vector<TMonitor>& monitors) {
    const auto overlap = [](std::int32_t start, std::int32_t size, std::int32_t areaStart, std::int32_t areaSize) {
        const std::int64_t end = std::int64_t{start} + std::max(size, 1);
        const std::int64_t areaEnd = std::int64_t{areaStart} + std::max(areaSize, 1);
        return std::max<std::int64_t>(0, std::min(end, areaEnd) - std::max<std::int64_t>(start, areaStart));
    };
    const TMonitor* found = nullptr;
    std::int64_t most = 0;
    for (const TMonitor& monitor : monitors) {
        const TBounds& area = monitor.workArea;
        const std::int64_t held = overlap(bounds.left, bounds.width, area.left, area.width) *
                                  overlap(bounds.top, bounds.height, area.top, area.height);
        if (held > most) {
            most = held;
            found = &monitor;
        }
    }
    return found;
}

// How the window's geometry kept in pixels at 96 DPI meets the screen.
struct TFormScale {
    TDpi dpi;  // the window's density
    // Whether a kept place is in pixels at 96 DPI as well. A program that
    // declares no awareness of the screen's density (as older versions of
    // this one) kept the place it was given: where the system stretches
    // such a program, that is a place in pixels at 96 DPI; where it gives
    // every program the screen's own pixels, a place on the screen as it is.
    bool placeScaled = true;
};

// What a backend does for the form: its window, its dialogs.
class TFormHost {
public:
    virtual ~TFormHost() = default;
    // Modal Yes/No box centred on the screen; `defaultAnswer` (Yes or No) is
    // the button Enter presses.
    virtual TAnswer ConfirmYesNo(const std::u16string& title, const std::u16string& text, TAnswer defaultAnswer) = 0;
    // The index of the button chosen; nothing when the box was closed
    // without an answer (Escape, the close box).
    virtual std::optional<std::size_t> Ask(const TQuestion& question) = 0;
    // A warning with an OK button, over the window once it is on the screen.
    virtual void ShowWarning(const std::u16string& title, const std::u16string& text) = 0;
    // Shows the dialog; true and dialog.FileName set when a file was chosen.
    virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
    // Closes the window; the form's FormClose runs on the way.
    virtual void CloseForm() = 0;
    // Asked before the window closes at the user's request from outside the
    // form (the close box, the system menu, Alt+F4); canClose set false
    // keeps it open. The form sets it.
    std::function<void(bool& canClose)> OnCloseQuery;
    // Keeps the window on the screen a moment longer, taking no input, so
    // that the status label's last word can be read before it closes.
    virtual void Linger(std::int32_t milliseconds) = 0;
    virtual TBounds FormBounds() const = 0;
    // The window at `bounds`; on a monitor of another density it takes that
    // density, and keeps the bounds given.
    virtual void SetFormBounds(const TBounds& bounds) = 0;
    // The window's density now, for the geometry it keeps.
    virtual TFormScale FormScale() const = 0;
    // Every monitor, the primary first.
    virtual std::vector<TMonitor> Monitors() const = 0;
    // The clipboard's text, none when it holds no text (or cannot be
    // opened); putting text on it, false when that failed.
    virtual std::optional<std::u16string> ClipboardText() = 0;
    virtual bool SetClipboardText(const std::u16string& text) = 0;
};

}  // namespace controls
