#include "app/win32/StringGrid.h"

#include <algorithm>
#include <commctrl.h>
#include <windowsx.h>

namespace win32ui {
namespace {

constexpr wchar_t kClassName[] = L"T506StringGrid";
constexpr int kTextMargin = 2;

void RegisterClassOnce() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &BoundWindowProc<TStringGridWindow>;
        wc.hInstance = Instance();
        wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

void Fill(HDC dc, const RECT& rect, int sysColour) { FillRect(dc, &rect, GetSysColorBrush(sysColour)); }

void Text(HDC dc, const std::u16string& text, RECT rect, COLORREF colour) {
    rect.left += kTextMargin;
    SetTextColor(dc, colour);
    DrawTextW(dc, W(text), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

}  // namespace

TStringGridWindow::TStringGridWindow(controls::TStringGrid& control, const TCreateArgs& args)
    : control_(control), font_(args.font) {
    RegisterClassOnce();
    // Rows as high as the font needs, with room around the text.
    if (HDC dc = GetDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, font_);
        TEXTMETRICW metrics{};
        if (GetTextMetricsW(dc, &metrics)) rowHeight_ = std::max<int>(18, metrics.tmHeight + 5);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    }
    CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"",
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN, 0, 0, 0, 0,
                    args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), Instance(), this);
    control_.AttachView(this);
    UpdateScrollBars();
}

TStringGridWindow::~TStringGridWindow() {
    control_.AttachView(nullptr);
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);  // while this object can still answer
}

int TStringGridWindow::ClientWidth() const {
    RECT rect{};
    GetClientRect(hwnd_, &rect);
    return rect.right - rect.left;
}

int TStringGridWindow::FixedWidth() const { return control_.ColWidth(0); }

int TStringGridWindow::TotalWidth() const { return control_.ColWidth(0) + kLine + control_.ColWidth(kEditColumn) + kLine; }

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
        rect.left = FixedWidth() + kLine - leftPixel_;
        rect.right = rect.left + control_.ColWidth(kEditColumn);
    }
    return rect;
}

int TStringGridWindow::RowAt(int y) const {
    if (y < 0) return -1;
    const int row = topRow_ + y / RowStep();
    return row < control_.RowCount() ? row : -1;
}

void TStringGridWindow::InvalidateRow(int row) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT rect = CellRect(kEditColumn, row);
    rect.left = client.left;
    rect.right = client.right;
    rect.bottom += kLine;
    InvalidateRect(hwnd_, &rect, FALSE);
}

void TStringGridWindow::StateChanged() {
    if (editing_ && WindowText(editor_) != control_.Cell(kEditColumn, row_)) {
        showingCell_ = true;
        SetWindowTextW(editor_, W(control_.Cell(kEditColumn, row_)));
        showingCell_ = false;
    }
    UpdateScrollBars();
    PlaceEditor();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TStringGridWindow::UpdateScrollBars() {
    if (!hwnd_ || sizing_ > 2) return;
    ++sizing_;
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
    --sizing_;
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
    vertical_.pos = topRow_;
    SetScrollPos(hwnd_, SB_VERT, topRow_, TRUE);
    PlaceEditor();
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);  // the view follows the scroll box while it is dragged
}

void TStringGridWindow::ScrollToPixel(int left) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    left = std::clamp(left, 0, std::max(0, TotalWidth() - static_cast<int>(client.right - client.left)));
    if (left == leftPixel_) return;
    leftPixel_ = left;
    horizontal_.pos = leftPixel_;
    SetScrollPos(hwnd_, SB_HORZ, leftPixel_, TRUE);
    PlaceEditor();
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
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
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd_, SB_VERT, &info);
            ScrollToRow(info.nTrackPos);
            break;
        }
        default: break;
    }
}

void TStringGridWindow::OnHScroll(WORD request) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int page = std::max(1, static_cast<int>(client.right - client.left) - FixedWidth());
    switch (request) {
        case SB_LINELEFT: ScrollToPixel(leftPixel_ - 16); break;
        case SB_LINERIGHT: ScrollToPixel(leftPixel_ + 16); break;
        case SB_PAGELEFT: ScrollToPixel(leftPixel_ - page); break;
        case SB_PAGERIGHT: ScrollToPixel(leftPixel_ + page); break;
        case SB_LEFT: ScrollToPixel(0); break;
        case SB_RIGHT: ScrollToPixel(TotalWidth()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd_, SB_HORZ, &info);
            ScrollToPixel(info.nTrackPos);
            break;
        }
        default: break;
    }
}

void TStringGridWindow::OnSize() {
    UpdateScrollBars();
    PlaceEditor();
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void TStringGridWindow::SelectRow(int row) {
    row = std::clamp(row, 0, control_.RowCount() - 1);
    if (row == row_) return;
    InvalidateRow(row_);
    row_ = row;
    const int visible = VisibleRows();
    if (row_ < topRow_) ScrollToRow(row_);
    else if (row_ >= topRow_ + visible) ScrollToRow(row_ - visible + 1);
    InvalidateRow(row_);
    if (editing_) {
        // The editor moves with the current cell and shows its text.
        showingCell_ = true;
        SetWindowTextW(editor_, W(control_.Cell(kEditColumn, row_)));
        showingCell_ = false;
        PlaceEditor();
        SendMessageW(editor_, EM_SETSEL, 0, -1);
    }
}

bool TStringGridWindow::MoveByKey(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_UP: SelectRow(row_ - 1); return true;
        case VK_DOWN: SelectRow(row_ + 1); return true;
        case VK_PRIOR: SelectRow(row_ - VisibleRows()); return true;
        case VK_NEXT: SelectRow(row_ + VisibleRows()); return true;
        case VK_HOME:
            if (!control) return false;
            SelectRow(0);
            return true;
        case VK_END:
            if (!control) return false;
            SelectRow(control_.RowCount() - 1);
            return true;
        default: return false;
    }
}

// A character typed on the grid, or committed to it by an input method, goes
// to the cell editor. The first one opens the editor with the cell's text
// selected, so that it replaces the text; the characters queued behind it
// (the rest of an input method's result, the second half of a surrogate
// pair) still come to the grid and follow it at the caret.
void TStringGridWindow::OnChar(wchar_t c) {
    if (c < 0x20 && c != 0x08) return;
    ShowEditor();
    if (editing_) SendMessageW(editor_, WM_CHAR, c, 0);
}

void TStringGridWindow::OnLButtonDown(int x, int y, bool doubleClick) {
    const HWND focus = GetFocus();
    const bool hadFocus = focus == hwnd_ || (editor_ && focus == editor_);
    if (focus != hwnd_) SetFocus(hwnd_);
    const int row = RowAt(y);
    if (row < 0 || x < FixedWidth()) return;
    const bool wasCurrent = row == row_;
    SelectRow(row);
    if (doubleClick || (wasCurrent && hadFocus)) ShowEditor();
}

void TStringGridWindow::OnMouseWheel(int delta) { ScrollToRow(topRow_ - delta / WHEEL_DELTA * 3); }

// The cell editor's life cycle: closed, or open on the current row with the
// keyboard focus. Opening gives it the cell's text, all selected; an editor
// already open keeps its text and selection, whatever opens it again.
void TStringGridWindow::ShowEditor() {
    if (!editor_) {
        editor_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_LEFT, 0, 0, 0, 0, hwnd_, nullptr,
                                  Instance(), nullptr);
        SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        SetWindowSubclass(editor_, &TStringGridWindow::EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    const bool opening = !editing_;
    if (opening) {
        showingCell_ = true;
        SetWindowTextW(editor_, W(control_.Cell(kEditColumn, row_)));
        showingCell_ = false;
        editing_ = true;
    }
    const int visible = VisibleRows();
    if (row_ < topRow_) ScrollToRow(row_);
    else if (row_ >= topRow_ + visible) ScrollToRow(row_ - visible + 1);
    PlaceEditor();
    if (!editing_) return;
    SetFocus(editor_);
    if (opening) SendMessageW(editor_, EM_SETSEL, 0, -1);
}

// Editing ends (the focus left the editor, or the cell scrolled out of view);
// the cell already holds every change. With focusGrid the grid keeps the
// keyboard; when the focus is already on its way elsewhere it is left alone.
void TStringGridWindow::HideEditor(bool focusGrid) {
    if (!editing_) return;
    editing_ = false;
    if (focusGrid) SetFocus(hwnd_);
    ShowWindow(editor_, SW_HIDE);
    InvalidateRow(row_);
}

void TStringGridWindow::PlaceEditor() {
    if (!editing_) return;
    if (row_ < topRow_ || row_ >= topRow_ + VisibleRows()) {
        HideEditor(GetFocus() == editor_);
        return;
    }
    RECT rect = CellRect(kEditColumn, row_);
    rect.left = std::max<LONG>(rect.left, FixedWidth() + kLine);
    SetWindowPos(editor_, HWND_TOP, rect.left + 1, rect.top + 1, std::max<LONG>(0, rect.right - rect.left - 1),
                 std::max<LONG>(0, rect.bottom - rect.top - 1), SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void TStringGridWindow::EditorChanged() {
    if (editing_ && !showingCell_) control_.UserEdited(kEditColumn, row_, WindowText(editor_));
}

LRESULT CALLBACK TStringGridWindow::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                                               DWORD_PTR data) {
    auto* self = reinterpret_cast<TStringGridWindow*>(data);
    switch (message) {
        case WM_KEYDOWN:
            // Up, down, page up and down, Ctrl+Home and Ctrl+End move to
            // another row and keep editing; the other keys belong to the text.
            if ((wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT ||
                 ((wParam == VK_HOME || wParam == VK_END) && GetKeyState(VK_CONTROL) < 0)) &&
                self->MoveByKey(wParam)) {
                return 0;
            }
            break;
        case WM_KILLFOCUS: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            self->HideEditor(false);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &TStringGridWindow::EditorProc, 1);
            self->editor_ = nullptr;
            self->editing_ = false;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void TStringGridWindow::Paint(HDC dc, const RECT& client) const {
    Fill(dc, client, COLOR_WINDOW);
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    const HWND focus = GetFocus();
    const bool focused = focus == hwnd_ || (editor_ && focus == editor_);
    const int fixed = FixedWidth();
    for (int row = topRow_; row < control_.RowCount(); ++row) {
        const RECT cell = CellRect(kEditColumn, row);
        if (cell.top >= client.bottom) break;
        // Column 1, scrolled sideways; the fixed column is painted over it.
        const bool current = row == row_ && focused && !editing_;
        Fill(dc, cell, current ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        Text(dc, control_.Cell(kEditColumn, row), cell, GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        Fill(dc, RECT{cell.right, cell.top, cell.right + kLine, cell.bottom + kLine}, COLOR_BTNFACE);
        Fill(dc, RECT{cell.left, cell.bottom, cell.right, cell.bottom + kLine}, COLOR_BTNFACE);

        RECT header = CellRect(0, row);
        Fill(dc, header, COLOR_BTNFACE);
        DrawEdge(dc, &header, BDR_RAISEDINNER, BF_RECT);
        Text(dc, control_.Cell(0, row), header, GetSysColor(COLOR_BTNTEXT));
        Fill(dc, RECT{fixed, header.top, fixed + kLine, header.bottom + kLine}, COLOR_BTNSHADOW);
        Fill(dc, RECT{0, header.bottom, fixed, header.bottom + kLine}, COLOR_BTNSHADOW);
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
            OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_KEYDOWN:
            if (MoveByKey(wParam)) return 0;
            if (wParam == VK_F2) {
                ShowEditor();
                return 0;
            }
            break;
        case WM_CHAR:
        case WM_IME_CHAR:  // a UTF-16 unit, as WM_CHAR carries it
            OnChar(static_cast<wchar_t>(wParam));
            return 0;
        case WM_IME_STARTCOMPOSITION:
            // The input method composes in the cell: the editor opens first
            // and takes the composition over.
            ShowEditor();
            if (editing_) return SendMessageW(editor_, message, wParam, lParam);
            break;
        case WM_IME_COMPOSITION:
        case WM_IME_ENDCOMPOSITION:
            // Sent to the grid before the editor took the focus.
            if (editing_) return SendMessageW(editor_, message, wParam, lParam);
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRow(row_);
            return 0;
        case WM_COMMAND:
            if (editor_ && reinterpret_cast<HWND>(lParam) == editor_ && HIWORD(wParam) == EN_CHANGE) EditorChanged();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win32ui
