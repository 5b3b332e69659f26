/*
 * Shows a question as a modal dialog with one button for each caption. Ask creates the message-box
 * font and passes a Request through DialogBoxParamW to DialogProc, which keeps it in DWLP_USER.
 * DialogProc then sets the text and icon, creates the buttons, and sizes and centres the box. The
 * dialog's result is the chosen button's index + 1, so 0 (Escape or the close box) means no
 * answer; Ask turns that back into an index and deletes the font once the dialog has ended.
 */
#include "app/win32/ConfirmBox.h"

#include <algorithm>

#include "app/win32/Dpi.h"
#include "app/win32/Resource.h"

namespace win32ui {
namespace {

// Lives on Ask's stack for the whole modal loop, so the pointers it holds stay valid while the
// dialog runs.
struct Request {
    const controls::TQuestion* question;
    HFONT font = nullptr;
};

// The buttons' identifiers: one after another, in the question's order.
int ButtonId(std::size_t index) { return IDC_CONFIRM_FIRST_BUTTON + static_cast<int>(index); }

// Without DT_WORDBREAK nothing wraps: the width is the longest line and the height counts only the
// text's own line breaks. DT_NOPREFIX measures each "&" as a character.
SIZE TextSize(HWND hwnd, HFONT font, const std::u16string& text, UINT format) {
    RECT rect{0, 0, 2000, 0};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &rect, format | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Sizes the box to its text and centres it on the screen of its owner, its
// buttons in a row below, all as wide as the widest caption. The sizes are
// pixels at 96 DPI, scaled to the box's density; the icon has the system's
// size.
void Arrange(HWND dialog, const Request& request) {
    const controls::TDpi dpi = WindowDpi(dialog);
    const int margin = dpi.Scale(12);
    const int iconWidth = GetSystemMetrics(SM_CXICON);
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    const int gap = dpi.Scale(10);
    const int buttonHeight = dpi.Scale(25);
    const int buttonGap = dpi.Scale(8);
    const int buttonMinWidth = dpi.Scale(80);
    const int buttonPadding = dpi.Scale(24);  // left and right of a caption, together
    HWND icon = GetDlgItem(dialog, IDC_CONFIRM_ICON);
    HWND text = GetDlgItem(dialog, IDC_CONFIRM_TEXT);
    const std::size_t count = request.question->buttons.size();

    const SIZE textSize = TextSize(text, request.font, request.question->text, DT_LEFT);
    int buttonWidth = buttonMinWidth;
    for (const std::u16string& caption : request.question->buttons) {
        // Widest caption plus padding, but never below the minimum: at 96 DPI a 40-pixel caption
        // gives 80 and a 70-pixel one gives 94.
        buttonWidth = std::max<int>(buttonWidth, TextSize(text, request.font, caption, DT_SINGLELINE).cx + buttonPadding);
    }
    const int textLeft = margin + iconWidth + gap;
    const int bodyHeight = std::max<int>(iconHeight, textSize.cy);
    // Three buttons 94 wide with gaps of 8 give 3 * 102 - 8 = 298.
    const int buttonsWidth = static_cast<int>(count) * (buttonWidth + buttonGap) - buttonGap;
    // The wider of the icon-and-text row and the button row, each with its margins.
    const int clientWidth = std::max<int>(textLeft + textSize.cx + margin, buttonsWidth + 2 * margin);
    const int buttonTop = margin + bodyHeight + 2 * gap;
    const int clientHeight = buttonTop + buttonHeight + margin;

    SetWindowPos(icon, nullptr, margin, margin, iconWidth, iconHeight, SWP_NOZORDER);
    // Centred against the icon: an icon 32 high and text 16 high put the text 8 below the margin.
    SetWindowPos(text, nullptr, textLeft, margin + (bodyHeight - textSize.cy) / 2, textSize.cx, textSize.cy, SWP_NOZORDER);
    const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        SetWindowPos(GetDlgItem(dialog, ButtonId(i)), nullptr,
                     buttonsLeft + static_cast<int>(i) * (buttonWidth + buttonGap), buttonTop, buttonWidth,
                     buttonHeight, SWP_NOZORDER);
    }

    RECT frame{0, 0, clientWidth, clientHeight};
    // Turns the client size into the window size under the dialog's own styles, with no menu.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const HWND owner = GetWindow(dialog, GW_OWNER);
    // Centred on the whole monitor of the owner (or of the box itself when it has none). If
    // GetMonitorInfoW fails, the primary screen's size is used.
    if (GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        screen = monitor.rcMonitor;
    }
    const int left = screen.left + (screen.right - screen.left - width) / 2;
    const int top = screen.top + (screen.bottom - screen.top - height) / 2;
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The buttons in the question's order (which is also the order of Tab), the
// default one marked so and given the keyboard.
void MakeButtons(HWND dialog, const Request& request) {
    const controls::TQuestion& question = *request.question;
    for (std::size_t i = 0; i < question.buttons.size(); ++i) {
        // Only the button at defaultButton gets the default style.
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                            static_cast<DWORD>(i == question.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = CreateWindowExW(0, L"BUTTON", Wide(question.buttons[i]), style, 0, 0, 0, 0, dialog,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ButtonId(i))), Instance(), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(request.font), FALSE);
    }
    // Makes Enter press the default button even while another button has the keyboard.
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(ButtonId(question.defaultButton)), 0);
    SetFocus(GetDlgItem(dialog, ButtonId(question.defaultButton)));
}

// The dialog ends with the chosen button's index + 1; 0 is no answer.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG stores it, which is why WM_COMMAND checks it.
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            request = reinterpret_cast<Request*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SetWindowTextW(dialog, Wide(request->question->title));
            SetDlgItemTextW(dialog, IDC_CONFIRM_TEXT, Wide(request->question->text));
            SendDlgItemMessageW(dialog, IDC_CONFIRM_TEXT, WM_SETFONT, reinterpret_cast<WPARAM>(request->font), FALSE);
            const LPCWSTR icon = request->question->warning ? IDI_WARNING : IDI_QUESTION;
            SendDlgItemMessageW(dialog, IDC_CONFIRM_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
            MakeButtons(dialog, *request);
            Arrange(dialog, *request);
            // FALSE keeps the dialog manager from moving the focus off the default button that
            // MakeButtons focused.
            return FALSE;  // the focus is set
        }
        case WM_COMMAND: {
            if (!request) return FALSE;
            const int id = LOWORD(wParam);
            const std::size_t count = request->question->buttons.size();
            if (id == IDCANCEL) {
                // Escape and the close box arrive as IDCANCEL and end with no answer.
                EndDialog(dialog, 0);
            } else if (id == IDOK) {  // Enter where no button has the keyboard
                EndDialog(dialog, static_cast<INT_PTR>(request->question->defaultButton) + 1);
            } else if (id >= ButtonId(0) && id < ButtonId(count)) {
                EndDialog(dialog, id - ButtonId(0) + 1);
            } else {
                return FALSE;
            }
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

std::optional<std::size_t> Ask(HWND owner, const controls::TQuestion& question) {
    // Without buttons, or with a default out of range, there is nothing to show and the answer is
    // none.
    if (question.buttons.empty() || question.defaultButton >= question.buttons.size()) return std::nullopt;
    // The font of the system's message boxes.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    HFONT font = nullptr;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    // Falls back to the stock GUI font, which is not deleted afterwards; only the created font is.
    Request request{&question, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))};
    const INT_PTR result = DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_CONFIRM), owner, &DialogProc,
                                           reinterpret_cast<LPARAM>(&request));
    if (font) DeleteObject(font);
    // DialogBoxParamW gives -1 on failure and the dialog gives 0 for no answer, so both yield
    // none; a result of 2 becomes index 1.
    if (result <= 0 || static_cast<std::size_t>(result) > question.buttons.size()) return std::nullopt;
    return static_cast<std::size_t>(result - 1);
}

}  // namespace win32ui
