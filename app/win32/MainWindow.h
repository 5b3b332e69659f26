// The main window: creates the Win32 controls for the form's control objects,
// lays them out from the client rectangle, keeps the keyboard order and does
// for the form what TFormHost asks (its place, the confirmation box, the
// file-open dialog, closing).
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "app/Form1.h"
#include "app/controls/Controls.h"
#include "app/win32/Button.h"
#include "app/win32/Dpi.h"
#include "app/win32/Edit.h"
#include "app/win32/Label.h"
#include "app/win32/NativeControl.h"
#include "app/win32/Panel.h"
#include "app/win32/Splitter.h"
#include "app/win32/StringGrid.h"
#include "app/win32/TabStrip.h"

namespace win32ui {

// A GDI object deleted with its owner.
struct TGdiDeleter {
    void operator()(HGDIOBJ object) const {
        if (object) DeleteObject(object);
    }
};
using TFontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiDeleter>;
using TBrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, TGdiDeleter>;

class TMainWindow final : public controls::TFormHost {
public:
    static constexpr wchar_t kClassName[] = L"T506MainWindow";

    TMainWindow();
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // Creates the window and its controls, runs FormShow and shows it.
    bool Create(int showCommand);
    HWND Handle() const { return hwnd_; }
    // Keys the window handles before the dialog manager: Tab in the form's
    // focus order, Ctrl+Tab for the next page, Ctrl+Z and Ctrl+Y (or
    // Ctrl+Shift+Z) to undo and redo a change of the page wherever the
    // keyboard is. Once the window is closing, every key and click still
    // queued for it. True when handled.
    bool PreTranslateMessage(const MSG& message);

    // TFormHost
    controls::TAnswer ConfirmYesNo(const std::u16string& title, const std::u16string& text,
                                   controls::TAnswer defaultAnswer) override;
    std::optional<std::size_t> Ask(const controls::TQuestion& question) override;
    void Linger(std::int32_t milliseconds) override;
    void ShowWarning(const std::u16string& title, const std::u16string& text) override;
    bool ExecuteOpenDialog(controls::TOpenDialog& dialog) override;
    void CloseForm() override;
    controls::TBounds FormBounds() const override;
    void SetFormBounds(const controls::TBounds& bounds) override;
    controls::TFormScale FormScale() const override;
    std::vector<controls::TMonitor> Monitors() const override;
    std::optional<std::u16string> ClipboardText() override;
    bool SetClipboardText(const std::u16string& text) override;

    // For BoundWindowProc.
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Own(HWND hwnd) { hwnd_ = hwnd; }
    void Forget() { hwnd_ = nullptr; }

private:
    // Message handlers.
    LRESULT OnSize();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivate(WPARAM wParam);
    LRESULT OnClose();
    LRESULT OnQueryEndSession();
    LRESULT OnEndSession(bool ending);
    LRESULT OnGetMinMaxInfo(LPARAM lParam);
    LRESULT OnDestroy();
    LRESULT OnShowWarnings();
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // The window has come to a screen of `dpi`, and takes `bounds` there.
    void TakeDpi(controls::TDpi dpi, const controls::TBounds& bounds);

    void MakeFonts();
    void CreateControls();
    void Layout();
    // A size of the design (pixels at 96 DPI) at the window's density.
    int Scaled(int designPixels) const { return dpi_.Scale(designPixels); }
    void MoveFocus(bool forward);
    void ButtonFocusChanged(const TButtonWindow* button, bool focused);

    HWND hwnd_ = nullptr;
    controls::TDpi dpi_;  // the window's density
    TFontHandle uiFont_, gothicFont_;  // made for that density
    TBrushHandle paleGreen_;
    std::unique_ptr<TForm1> form_;

    std::unique_ptr<TPanelWindow> panel1_, panel2_, panel3_, panel4_, panel5_;
    std::unique_ptr<TButtonWindow> button1_, button2_, button3_, button4_;
    std::unique_ptr<TLabelWindow> labelM_, label1_, label2_, label3_;
    std::unique_ptr<TTabStripWindow> tabControl1_;
    std::unique_ptr<TEditWindow> edit1_;
    std::unique_ptr<TStringGridWindow> stringGrid1_, stringGrid2_;
    std::unique_ptr<TSplitterWindow> splitter1_;

    struct TWarning {
        std::u16string title, text;
    };
    std::vector<TWarning> warnings_;  // to be shown once the window is on the screen
    std::vector<HWND> focusOrder_;  // Tab moves through these; MemoT has no window
    HWND savedFocus_ = nullptr;
    SIZE panel4Size_{-1, -1};
    bool closing_ = false;
    // Where SetFormBounds puts the window, while it does: a change of
    // density on the way keeps these bounds, made for the monitor they lie on.
    std::optional<controls::TBounds> placing_;
};

}  // namespace win32ui
