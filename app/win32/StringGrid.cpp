#include "app/win32/StringGrid.h"

#include <algorithm>
#include <windowsx.h>

namespace win32ui {
namespace {

constexpr wchar_t kClassName[] = L"T506StringGrid";

void Fill(HDC dc, const RECT& rect, int sysColour) { FillRect(dc, &rect, GetSysColorBrush(sysColour)); }

bool KeyDown(int key) { return GetKeyState(key) < 0; }

// What the keys of the clipboard and Delete ask of the selected rows.
std::optional<controls::TGridAction> ActionOfKey(WPARAM key) {
    const bool control = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
    if (KeyDown(VK_MENU)) return std::nullopt;
    switch (key) {
        case 'C':
            if (control && !shift) return controls::TGridAction::Copy;
            break;
        case 'X':
            if (control && !shift) return controls::TGridAction::Cut;
            break;
        case 'V':
            if (control && !shift) return controls::TGridAction::Paste;
            break;
        case VK_INSERT:
            if (control && !shift) return controls::TGridAction::Copy;
            if (shift && !control) return controls::TGridAction::Paste;
            break;
        case VK_DELETE:
            if (shift && !control) return controls::TGridAction::Cut;
            if (!shift && !control) return controls::TGridAction::Delete;
            break;
        default: break;
    }
    return std::nullopt;
}

void DrawCellText(HDC dc, const std::u16string& text, RECT rect, int margin, COLORREF colour) {
    rect.left += margin;
    SetTextColor(dc, colour);
    DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

}  // namespace

TStringGridWindow::TStringGridWindow(controls::TStringGrid& control, const TCreateArgs& args)
    : control_(control), font_(args.font), dpi_(args.dpi) {
    RegisterBoundClass<TStringGridWindow>({.name = kClassName, .style = CS_DBLCLKS});
    MeasureRows();
    CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"",
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN, 0, 0, 0, 0,
                    args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), this);
    control_.AttachView(this);
    control_.AttachEditor(this);
    UpdateScrollBars();
}

TStringGridWindow::~TStringGridWindow() {
    control_.AttachView(nullptr);
    control_.AttachEditor(nullptr);
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);  // while this object can still answer
}

// Rows as high as the font needs, with room around the text.
void TStringGridWindow::MeasureRows() {
    rowHeight_ = dpi_.Scale(kMinRowHeight);
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, font_);
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc, &metrics)) {
            rowHeight_ = std::max<int>(rowHeight_, metrics.tmHeight + dpi_.Scale(kRowPadding));
        }
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
}

void TStringGridWindow::Rescale(HFONT font, controls::TDpi dpi) {
    font_ = font;
    dpi_ = dpi;
    editor_.SetFont(font);
    MeasureRows();
    UpdateScrollBars();
    editor_.FollowCell();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

int TStringGridWindow::ClientWidth() const {
    RECT rect{};
    GetClientRect(hwnd_, &rect);
    return rect.right - rect.left;
}

int TStringGridWindow::FixedWidth() const { return control_.ColWidth(0); }

int TStringGridWindow::TotalWidth() const {
    return control_.ColWidth(0) + Line() + control_.ColWidth(kEditColumn) + Line();
}

int TStringGridWindow::VisibleRows() const {
    RECT rect{};
    GetClientRect(hwnd_, &rect);
    return std::max(1, static_cast<int>(rect.bottom - rect.top) / RowStep());
}

RECT TStringGridWindow::CellRect(int col, int row) const {
    RECT rect{};
    rect.top = (row - topRow_) * RowStep();
    rect.bottom = rect.top + rowHeight_;
    if (col == 0) {
        rect.left = 0;
        rect.right = FixedWidth();
    } else {
        rect.left = FixedWidth() + Line() - leftPixel_;
        rect.right = rect.left + control_.ColWidth(kEditColumn);
    }
    return rect;
}

int TStringGridWindow::RowAt(int y) const {
    if (y < 0) return -1;
    const int row = topRow_ + y / RowStep();
    return row < control_.RowCount() ? row : -1;
}

int TStringGridWindow::RowNearest(int y) const {
    const int step = RowStep();
    const int rows = y >= 0 ? y / step : -((step - 1 - y) / step);
    return std::clamp(topRow_ + rows, 0, control_.RowCount() - 1);
}

void TStringGridWindow::InvalidateRow(int row) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT rect = CellRect(kEditColumn, row);
    rect.left = client.left;
    rect.right = client.right;
    rect.bottom += Line();
    InvalidateRect(hwnd_, &rect, FALSE);
}

void TStringGridWindow::StateChanged() {
    editor_.CellChanged();
    UpdateScrollBars();
    editor_.FollowCell();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TStringGridWindow::UpdateScrollBars() {
    if (!hwnd_ || scrollBarDepth_ > 2) return;
    ++scrollBarDepth_;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int rows = control_.RowCount();
    const int visible = VisibleRows();
    topRow_ = std::clamp(topRow_, 0, std::max(0, rows - visible));
    SetScrollBar(SB_VERT, vertical_, TScrollState{rows - 1, visible, topRow_});

    const int total = TotalWidth();
    const int width = client.right - client.left;
    leftPixel_ = std::clamp(leftPixel_, 0, std::max(0, total - width));
    SetScrollBar(SB_HORZ, horizontal_, TScrollState{total - 1, std::max(0, width), leftPixel_});
    --scrollBarDepth_;
}

// Setting a scroll bar redraws it at once, which costs more than showing a
// whole page of cells: a bar is set only when what it shows changes.
void TStringGridWindow::SetScrollBar(int bar, TScrollState& shown, const TScrollState& wanted) {
    if (wanted == shown) return;
    shown = wanted;  // first: setting the bar may resize the grid and come back here
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = wanted.max;
    info.nPage = static_cast<UINT>(wanted.page);
    info.nPos = wanted.pos;
    SetScrollInfo(hwnd_, bar, &info, TRUE);
}

void TStringGridWindow::ScrollToRow(int topRow) {
    topRow = std::clamp(topRow, 0, std::max(0, control_.RowCount() - VisibleRows()));
    if (topRow == topRow_) return;
    topRow_ = topRow;
    ShowScrolled(SB_VERT, vertical_, topRow_);
}

void TStringGridWindow::ScrollToPixel(int left) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    left = std::clamp(left, 0, std::max(0, TotalWidth() - static_cast<int>(client.right - client.left)));
    if (left == leftPixel_) return;
    leftPixel_ = left;
    ShowScrolled(SB_HORZ, horizontal_, leftPixel_);
}

// The view has scrolled to `pos` of a scroll bar: the bar shows it, the cell
// editor follows its cell, and the view is painted at once (it follows the
// scroll box while it is dragged).
void TStringGridWindow::ShowScrolled(int bar, TScrollState& shown, int pos) {
    shown.pos = pos;
    SetScrollPos(hwnd_, bar, pos, TRUE);
    editor_.FollowCell();
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

// Where the user holds a scroll bar's box.
int TStringGridWindow::TrackPosition(int bar) const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(hwnd_, bar, &info);
    return info.nTrackPos;
}

void TStringGridWindow::OnVScroll(WORD request) {
    const int page = VisibleRows();
    switch (request) {
        case SB_LINEUP: ScrollToRow(topRow_ - 1); break;
        case SB_LINEDOWN: ScrollToRow(topRow_ + 1); break;
        case SB_PAGEUP: ScrollToRow(topRow_ - page); break;
        case SB_PAGEDOWN: ScrollToRow(topRow_ + page); break;
        case SB_TOP: ScrollToRow(0); break;
        case SB_BOTTOM: ScrollToRow(control_.RowCount()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollToRow(TrackPosition(SB_VERT)); break;
        default: break;
    }
}

void TStringGridWindow::OnHScroll(WORD request) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int page = std::max(1, static_cast<int>(client.right - client.left) - FixedWidth());
    switch (request) {
        case SB_LINELEFT: ScrollToPixel(leftPixel_ - dpi_.Scale(kScrollStep)); break;
        case SB_LINERIGHT: ScrollToPixel(leftPixel_ + dpi_.Scale(kScrollStep)); break;
        case SB_PAGELEFT: ScrollToPixel(leftPixel_ - page); break;
        case SB_PAGERIGHT: ScrollToPixel(leftPixel_ + page); break;
        case SB_LEFT: ScrollToPixel(0); break;
        case SB_RIGHT: ScrollToPixel(TotalWidth()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollToPixel(TrackPosition(SB_HORZ)); break;
        default: break;
    }
}

void TStringGridWindow::OnSize() {
    UpdateScrollBars();
    editor_.FollowCell();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// The selection is drawn anew; an open editor that the current row left
// ends that cell's edit and shows the new cell's text.
void TStringGridWindow::MoveTo(int row, bool extend) {
    const int before = control_.Row();
    control_.UserMoveTo(row, extend);
    ScrollCurrentIntoView();
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (control_.Row() == before || !editor_.IsOpen()) return;
    control_.UserEditEnded();
    editor_.RowMoved();
}

void TStringGridWindow::ScrollCurrentIntoView() {
    const int row = control_.Row();
    const int visible = VisibleRows();
    if (row < topRow_) ScrollToRow(row);
    else if (row >= topRow_ + visible) ScrollToRow(row - visible + 1);
}

// The current cell's part right of the fixed column, while its row is shown.
std::optional<RECT> TStringGridWindow::CurrentCellRect() const {
    const int row = control_.Row();
    if (row < topRow_ || row >= topRow_ + VisibleRows()) return std::nullopt;
    RECT rect = CellRect(kEditColumn, row);
    rect.left = std::max<LONG>(rect.left, FixedWidth() + Line());
    return rect;
}

// Up, down, page up and down, Ctrl+Home and Ctrl+End; with Shift they
// select the rows on the way (and end the editing of a cell).
bool TStringGridWindow::MoveByKey(WPARAM key) {
    const bool control = KeyDown(VK_CONTROL);
    const int row = control_.Row();
    int target = row;
    switch (key) {
        case VK_UP: target = row - 1; break;
        case VK_DOWN: target = row + 1; break;
        case VK_PRIOR: target = row - VisibleRows(); break;
        case VK_NEXT: target = row + VisibleRows(); break;
        case VK_HOME:
            if (!control) return false;
            target = 0;
            break;
        case VK_END:
            if (!control) return false;
            target = control_.RowCount() - 1;
            break;
        default: return false;
    }
    const bool extend = KeyDown(VK_SHIFT);
    if (extend) editor_.EndEditing();
    MoveTo(target, extend);
    return true;
}

// The keys of the grid while no cell is being edited.
bool TStringGridWindow::OnKeyDown(WPARAM key) {
    if (MoveByKey(key)) return true;
    if (const std::optional<controls::TGridAction> action = ActionOfKey(key)) {
        control_.UserAction(*action);
        return true;
    }
    if (key == 'A' && KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT) && !KeyDown(VK_MENU)) {
        control_.UserSelectAll();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
    }
    if (key == VK_F2) {
        editor_.Open();
        return true;
    }
    return false;
}

// In the editor the grid takes Enter, the row keys and paste (which puts a
// single name into the cell, and fills the rows with several). Enter ends
// the cell's editing, its text kept, and goes to the next row (Shift+Enter
// to the one above), as in a spreadsheet; the last row stays.
bool TStringGridWindow::EditorKey(WPARAM key) {
    if (key == VK_RETURN) {
        editor_.EndEditing();
        MoveTo(control_.Row() + (KeyDown(VK_SHIFT) ? -1 : 1), false);
        return true;
    }
    if (ActionOfKey(key) == controls::TGridAction::Paste) {
        control_.UserAction(controls::TGridAction::Paste);
        return true;
    }
    return MoveByKey(key);
}

// A cell is edited alone: the selection shrinks to its row.
void TStringGridWindow::EditorOpened() {
    if (control_.Selection().Count() > 1) InvalidateRect(hwnd_, nullptr, FALSE);
    control_.UserMoveTo(control_.Row(), false);
}

void TStringGridWindow::EditorClosed() {
    InvalidateRow(control_.Row());
    control_.UserEditEnded();
}

// A click makes its row the current one (Shift: selects up to it), and the
// mouse selects rows while it is dragged; a double click, or a click that
// stays on the current row of a grid that has the keyboard, opens the editor.
void TStringGridWindow::OnLButtonDown(int x, int y, bool doubleClick, bool extend) {
    const HWND focus = GetFocus();
    const bool hadFocus = focus == hwnd_ || editor_.HasFocus();
    if (focus != hwnd_) SetFocus(hwnd_);
    const int row = RowAt(y);
    if (row < 0 || x < FixedWidth()) return;
    if (extend) {
        MoveTo(row, true);
        return;
    }
    const bool wasCurrent = row == control_.Row() && control_.Selection().Count() == 1;
    MoveTo(row, false);
    if (doubleClick) {
        editor_.Open();
        return;
    }
    dragging_ = true;
    openOnRelease_ = wasCurrent && hadFocus;
    SetCapture(hwnd_);
}

void TStringGridWindow::OnMouseMove(int y) {
    if (!dragging_) return;
    const int row = RowNearest(y);
    if (row != control_.Row()) openOnRelease_ = false;
    MoveTo(row, true);
}

void TStringGridWindow::OnLButtonUp() {
    if (!dragging_) return;
    const bool open = openOnRelease_;
    ReleaseCapture();  // ends the drag
    if (open) editor_.Open();
}

void TStringGridWindow::OnMouseWheel(int delta) { ScrollToRow(topRow_ - delta / WHEEL_DELTA * 3); }

// The selected rows are highlighted while the grid has the keyboard (the
// current row among several with a focus rectangle), and shown in the
// colour of an inactive selection while it has not; a single row is shown
// only while the grid has the keyboard, as before any selection.
void TStringGridWindow::Paint(HDC dc, const RECT& client) const {
    Fill(dc, client, COLOR_WINDOW);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == hwnd_ || editor_.HasFocus();
    const controls::TRowRange selection = control_.Selection();
    const bool several = selection.Count() > 1;
    const int fixed = FixedWidth();
    const int line = Line();
    const int margin = dpi_.Scale(kTextMargin);
    for (int row = topRow_; row < control_.RowCount(); ++row) {
        const RECT cell = CellRect(kEditColumn, row);
        if (cell.top >= client.bottom) break;
        // Column 1, scrolled sideways; the fixed column is painted over it.
        const bool selected = selection.Holds(row) && !editor_.IsOpen();
        const bool highlighted = selected && focused;
        const bool inactive = selected && !focused && several;
        Fill(dc, cell, highlighted ? COLOR_HIGHLIGHT : inactive ? COLOR_BTNFACE : COLOR_WINDOW);
        DrawCellText(dc, control_.Cell(kEditColumn, row), cell, margin,
                     GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        if (highlighted && several && row == control_.Row()) DrawFocusRect(dc, &cell);
        Fill(dc, RECT{cell.right, cell.top, cell.right + line, cell.bottom + line}, COLOR_BTNFACE);
        Fill(dc, RECT{cell.left, cell.bottom, cell.right, cell.bottom + line}, COLOR_BTNFACE);

        RECT header = CellRect(0, row);
        Fill(dc, header, COLOR_BTNFACE);
        DrawEdge(dc, &header, BDR_RAISEDINNER, BF_RECT);
        DrawCellText(dc, control_.Cell(0, row), header, margin, GetSysColor(COLOR_BTNTEXT));
        Fill(dc, RECT{fixed, header.top, fixed + line, header.bottom + line}, COLOR_BTNSHADOW);
        Fill(dc, RECT{0, header.bottom, fixed, header.bottom + line}, COLOR_BTNSHADOW);
    }
    SelectObject(dc, oldFont);
}

LRESULT TStringGridWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client{};
            GetClientRect(hwnd, &client);
            // Painted off screen first: scrolling while the box is dragged
            // does not flicker.
            HDC memory = CreateCompatibleDC(dc);
            HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
            HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
            Paint(memory, client);
            BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(memory);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE:
            OnSize();
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnHScroll(LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), message == WM_LBUTTONDBLCLK,
                          (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp();
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = openOnRelease_ = false;
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            if (OnKeyDown(wParam)) return 0;
            break;
        case WM_CHAR:
        case WM_IME_CHAR:
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION:
            // Text and input methods belong to the cell editor.
            if (const std::optional<LRESULT> result = editor_.Input(message, wParam, lParam)) return *result;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd_, nullptr, FALSE);  // the selection's colours
            return 0;
        case WM_COMMAND: {
            LRESULT result = 0;
            ForwardToControl(message, wParam, lParam, result);  // the cell editor's changes
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win32ui
