#include "app/win32/CellEditor.h"

#include <algorithm>
#include <commctrl.h>
#include <imm.h>

namespace win32ui {
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr wchar_t kCtrlV = 0x16;  // the character Ctrl+V types
constexpr wchar_t kEnter = L'\r';
constexpr wchar_t kCtrlEnter = L'\n';

// Control characters other than backspace are no text.
bool IsText(wchar_t c) { return c >= 0x20 || c == 0x08; }

}  // namespace

TCellEditor::~TCellEditor() {
    // The edit box ends with its grid, before this object; should it outlive
    // it, it reports here no more.
    if (hwnd_ && IsWindow(hwnd_)) RemoveWindowSubclass(hwnd_, &TCellEditor::SubclassProc, kSubclassId);
}

// The edit box is made the first time the editor opens, and kept hidden
// while it is closed.
void TCellEditor::Create() {
    Own(CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, host_.GridWindow(), nullptr,
                        Instance(), nullptr));
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetWindowSubclass(hwnd_, &TCellEditor::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void TCellEditor::SetFont(HFONT font) {
    font_ = font;
    if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
}

// Closed: opens on the current cell with its text, all selected, so that
// what is typed replaces it. Open: keeps its text and selection, whatever
// opens it again. Either way the cell is brought into view and the editor
// takes the keyboard.
void TCellEditor::Open() {
    const bool opening = state_ == TState::Closed;
    if (opening) Begin();
    host_.ScrollCurrentIntoView();
    FollowCell();
    if (!IsOpen()) return;
    SetFocus(hwnd_);
    if (opening) SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

std::optional<LRESULT> TCellEditor::Input(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR: {  // a UTF-16 unit, as WM_CHAR carries it
            // A character typed on the grid, or committed to it by an input
            // method. The first one opens the editor; the characters queued
            // behind it (the rest of an input method's result, the second
            // half of a surrogate pair) still come to the grid and follow it
            // at the caret.
            const auto c = static_cast<wchar_t>(wParam);
            if (!IsText(c)) return 0;
            Open();
            if (IsOpen()) SendMessageW(hwnd_, WM_CHAR, c, 0);
            return 0;
        }
        case WM_IME_STARTCOMPOSITION:
            // The input method composes in the cell: the editor opens first
            // and takes the composition over.
            Open();
            break;
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION:
            // Sent to the grid before the editor took the focus.
            break;
        default:
            return std::nullopt;
    }
    if (!IsOpen()) return std::nullopt;
    return SendMessageW(hwnd_, message, wParam, lParam);
}

// A pasted name goes where typing would: in place of the selection.
void TCellEditor::InsertText(const std::u16string& text) {
    if (IsOpen()) SendMessageW(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(text)));
}

// The current row moved (a row key, a click): the open editor moves with it
// and shows the new cell's text, all selected.
void TCellEditor::RowMoved() {
    if (!IsOpen()) return;
    cellText_ = host_.CurrentText();
    Fill(cellText_);
    FollowCell();
    SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

// The form changed the cells: the open editor shows its cell's text as it is
// now, which Escape then gives back; when that is what it shows, caret and
// selection stay.
void TCellEditor::CellChanged() {
    if (!IsOpen()) return;
    const std::u16string text = host_.CurrentText();
    if (WindowText(hwnd_) == text) return;
    cellText_ = text;
    Fill(text);
}

// The grid scrolled or changed its size: the open editor lies over its cell,
// inside the cell's lines, and closes once the cell is out of view (the grid
// keeps the keyboard if the editor had it).
void TCellEditor::FollowCell() {
    if (!IsOpen()) return;
    const std::optional<RECT> cell = host_.CurrentCellRect();
    if (!cell) {
        Close(HasFocus());
        return;
    }
    SetWindowPos(hwnd_, HWND_TOP, cell->left + 1, cell->top + 1, std::max<LONG>(0, cell->right - cell->left - 1),
                 std::max<LONG>(0, cell->bottom - cell->top - 1), SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

LRESULT TCellEditor::OnCommand(WORD code) {
    if (code == EN_CHANGE && IsOpen()) host_.CellEdited(WindowText(hwnd_));
    return 0;
}

void TCellEditor::Begin() {
    if (!hwnd_) Create();
    cellText_ = host_.CurrentText();
    Fill(cellText_);
    SendMessageW(hwnd_, EM_SETSEL, 0, -1);
    host_.EditorOpened();
}

void TCellEditor::Fill(const std::u16string& text) {
    state_ = TState::Filling;
    SetWindowTextW(hwnd_, Wide(text));
    state_ = TState::Open;
}

// Takes the characters posted to the edit box or to the grid and not yet
// handled, as if they had come in time: the first one to a closed editor
// brings it to the current cell (without the keyboard), as typing does.
void TCellEditor::TakePendingInput() {
    const auto next = [this](MSG& message) {
        for (const UINT kind : {WM_IME_CHAR, WM_CHAR}) {
            for (const HWND window : {hwnd_, host_.GridWindow()}) {
                if (window && PeekMessageW(&message, window, kind, kind, PM_REMOVE)) return true;
            }
        }
        return false;
    };
    MSG message;
    while (next(message)) {
        const auto c = static_cast<wchar_t>(message.wParam);
        if (!IsText(c)) continue;
        if (!IsOpen()) Begin();
        SendMessageW(hwnd_, WM_CHAR, c, 0);
    }
}

// An input method composes in the edit box.
bool TCellEditor::Composing() const {
    const HIMC context = ImmGetContext(hwnd_);
    if (!context) return false;
    const LONG bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
    ImmReleaseContext(hwnd_, context);
    return bytes > 0;
}

void TCellEditor::EndEditing() {
    TakePendingInput();
    Close(HasFocus());
}

// Escape: what was typed into the cell since the editor came to it is
// taken back, characters on their way included.
void TCellEditor::Cancel() {
    if (!IsOpen()) return;
    TakePendingInput();
    host_.CellEdited(cellText_);
    Close(HasFocus());
}

// Editing ends; the cell already holds every change. With focusGrid the grid
// takes the keyboard; when the focus is already on its way elsewhere it is
// left alone.
void TCellEditor::Close(bool focusGrid) {
    if (!IsOpen()) return;
    TakePendingInput();
    state_ = TState::Closed;
    if (focusGrid) SetFocus(host_.GridWindow());
    ShowWindow(hwnd_, SW_HIDE);
    host_.EditorClosed();
}

// The dialog manager would take Escape for the Cancel button and Enter for
// OK: an open editor keeps both.
bool TCellEditor::WantsKey(WPARAM key) const { return (key == VK_ESCAPE || key == VK_RETURN) && IsOpen(); }

// While an input method composes, Escape and Enter are its own (they cancel
// or confirm the conversion). Otherwise Escape takes the cell's edit back;
// the grid takes Enter (to the next row), the row keys and paste; the other
// keys belong to the text.
bool TCellEditor::OnKeyDown(WPARAM key) {
    if (key == VK_ESCAPE || key == VK_RETURN) {
        if (Composing()) return false;
        if (key == VK_ESCAPE) {
            Cancel();
            return true;
        }
    }
    return host_.EditorKey(key);
}

void TCellEditor::OnFocusLost() { Close(false); }

void TCellEditor::OnDestroyed() {
    Forget();
    state_ = TState::Closed;
}

// Forwards the edit box's events to the editor; everything else is the edit
// box's own.
LRESULT CALLBACK TCellEditor::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                           DWORD_PTR data) {
    auto* self = reinterpret_cast<TCellEditor*>(data);
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
            const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
            if (keyMessage && keyMessage->message == WM_KEYDOWN && self->WantsKey(keyMessage->wParam)) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_KEYDOWN:
            if (self->OnKeyDown(wParam)) return 0;
            break;
        case WM_CHAR:
            // The characters of Escape and Enter (Ctrl+Enter's too), after the
            // key did its work; Ctrl+V's, which would paste the clipboard's
            // text whole: the grid pastes names.
            if (wParam == VK_ESCAPE || wParam == kEnter || wParam == kCtrlEnter || wParam == kCtrlV) return 0;
            break;
        case WM_KILLFOCUS: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            self->OnFocusLost();
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &TCellEditor::SubclassProc, kSubclassId);
            self->OnDestroyed();
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace win32ui
