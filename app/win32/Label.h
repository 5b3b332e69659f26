// A label: static text on its panel's colour; it can be repainted at once
// while the form works without returning to the message loop.
#pragma once

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

enum class TLabelAlign { Left, Centre, LeftMiddle };

class TLabelWindow : public TNativeControl, public controls::TView {
public:
    TLabelWindow(controls::TLabel& control, const TCreateArgs& args, TLabelAlign align, COLORREF background,
                 HBRUSH backgroundBrush);
    ~TLabelWindow() override;

    // Width of the text in the label's font: a label sized to its text
    // never cuts it.
    int TextWidth() const;

    void StateChanged() override;
    void RepaintNow() override;
    HBRUSH OnCtlColor(HDC dc) override;

private:
    controls::TLabel& control_;
    COLORREF background_;
    HBRUSH brush_;
};

}  // namespace win32ui
