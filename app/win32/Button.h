// A push button: its caption (with its Alt accelerator) from the control,
// a click reaches the form's handler.
#pragma once

#include <functional>

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TButtonWindow : public TNativeControl, public controls::TView {
public:
    TButtonWindow(controls::TButton& control, const TCreateArgs& args, bool isDefault);
    ~TButtonWindow() override;

    // Shows the button as the one Enter presses (or not).
    void ShowAsDefault(bool isDefault) const;
    // Run when the button gets (true) or loses (false) the keyboard focus.
    std::function<void(bool)> onFocus;
    // The background around the button's face (its panel's colour).
    HBRUSH background = nullptr;

    void StateChanged() override;
    LRESULT OnCommand(WORD code) override;
    HBRUSH OnCtlColor(HDC dc) override;

private:
    controls::TButton& control_;
};

}  // namespace win32ui
