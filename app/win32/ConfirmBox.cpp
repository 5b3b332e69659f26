#include "app/win32/ConfirmBox.h"

#include <algorithm>

#include "app/win32/Dpi.h"
#include "app/win32/Resource.h"

namespace win32ui {
namespace {

struct Request {
    const std::u16string* title;
    const std::u16string* text;
    HFONT font = nullptr;
};

SIZE TextSize(HWND hwnd, HFONT font, const std::u16string& text, UINT format) {
    RECT rect{0, 0, 2000, 0};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &rect, format | DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

// Sizes the box to its text and centres it on the screen of its owner. The
// sizes are pixels at 96 DPI, scaled to the box's density; the icon has the
// system's size.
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
    HWND yes = GetDlgItem(dialog, IDYES);
    HWND no = GetDlgItem(dialog, IDNO);

    const SIZE textSize = TextSize(text, request.font, *request.text, DT_LEFT);
    int buttonWidth = buttonMinWidth;
    for (HWND button : {yes, no}) {
        const SIZE caption = TextSize(button, request.font, WindowText(button), DT_SINGLELINE);
        buttonWidth = std::max<int>(buttonWidth, caption.cx + buttonPadding);
    }
    const int textLeft = margin + iconWidth + gap;
    const int bodyHeight = std::max<int>(iconHeight, textSize.cy);
    const int buttonsWidth = 2 * buttonWidth + buttonGap;
    const int clientWidth = std::max<int>(textLeft + textSize.cx + margin, buttonsWidth + 2 * margin);
    const int buttonTop = margin + bodyHeight + 2 * gap;
    const int clientHeight = buttonTop + buttonHeight + margin;

    SetWindowPos(icon, nullptr, margin, margin, iconWidth, iconHeight, SWP_NOZORDER);
    SetWindowPos(text, nullptr, textLeft, margin + (bodyHeight - textSize.cy) / 2, textSize.cx, textSize.cy, SWP_NOZORDER);
    const int buttonsLeft = (clientWidth - buttonsWidth) / 2;
    SetWindowPos(yes, nullptr, buttonsLeft, buttonTop, buttonWidth, buttonHeight, SWP_NOZORDER);
    SetWindowPos(no, nullptr, buttonsLeft + buttonWidth + buttonGap, buttonTop, buttonWidth, buttonHeight, SWP_NOZORDER);

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const HWND owner = GetWindow(dialog, GW_OWNER);
    if (GetMonitorInfoW(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        screen = monitor.rcMonitor;
    }
    const int left = screen.left + (screen.right - screen.left - width) / 2;
    const int top = screen.top + (screen.bottom - screen.top - height) / 2;
    SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* request = reinterpret_cast<Request*>(lParam);
            SetWindowTextW(dialog, Wide(*request->title));
            SetDlgItemTextW(dialog, IDC_CONFIRM_TEXT, Wide(*request->text));
            for (int id : {IDC_CONFIRM_TEXT, IDYES, IDNO}) {
                SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(request->font), FALSE);
            }
            SendDlgItemMessageW(dialog, IDC_CONFIRM_ICON, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION))), 0);
            Arrange(dialog, *request);
            SetFocus(GetDlgItem(dialog, IDYES));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDYES:
                case IDNO:
                case IDCANCEL:
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

controls::TAnswer ConfirmYesNo(HWND owner, const std::u16string& title, const std::u16string& text) {
    // The font of the system's message boxes.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    HFONT font = nullptr;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    Request request{&title, &text, font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))};
    const INT_PTR result = DialogBoxParamW(Instance(), MAKEINTRESOURCEW(IDD_CONFIRM), owner, &DialogProc,
                                           reinterpret_cast<LPARAM>(&request));
    if (font) DeleteObject(font);
    switch (result) {
        case IDYES: return controls::TAnswer::Yes;
        case IDNO: return controls::TAnswer::No;
        default: return controls::TAnswer::Dismissed;
    }
}

}  // namespace win32ui
