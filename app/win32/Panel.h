// A panel: a plain container window with a background colour. It hands the
// notifications of its children to the controls that sent them, and tells
// the window when the form changes its width (the layout follows).
#pragma once

#include <functional>
#include <optional>

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TPanelWindow : public TNativeControl, public controls::TView {
public:
    // colour: the panel's own background; none for the system's face colour.
    TPanelWindow(controls::TPanel& control, const TCreateArgs& args, std::optional<COLORREF> colour);
    ~TPanelWindow() override;

    COLORREF Colour() const { return colour_; }
    HBRUSH Brush() const { return brush_; }

    // Run when the form sets the panel's width.
    std::function<void()> onWidthChanged;

    void StateChanged() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:

    controls::TPanel& control_;
    COLORREF colour_;
    HBRUSH brush_ = nullptr;
    bool ownBrush_ = false;
};

}  // namespace win32ui
