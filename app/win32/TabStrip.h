// The tab strip: the common-controls tab control with fixed-width tabs.
// A tab chosen by the user goes through the control (the form stores the
// page it leaves and shows the page it enters); a tab set by the form raises
// no event.
#pragma once

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TTabStripWindow : public TNativeControl, public controls::TView {
public:
    // tabWidth: the width of every tab, pixels at 96 DPI.
    TTabStripWindow(controls::TTabControl& control, const TCreateArgs& args, int tabWidth);
    ~TTabStripWindow() override;

    // The page area below the tabs, in the parent's coordinates.
    RECT DisplayRect() const;
    // Selects the next (or previous) tab as the user does (Ctrl+Tab).
    void SelectNext(bool forward);

    void Rescale(HFONT font, controls::TDpi dpi) override;
    void StateChanged() override;
    LRESULT OnNotify(const NMHDR& header) override;

private:
    void SizeTabs(HFONT font);
    void UserSelect(int index);
    controls::TTabControl& control_;
    int tabWidth_;  // at 96 DPI
    controls::TDpi dpi_;
};

}  // namespace win32ui
