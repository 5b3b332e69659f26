// A one-line edit box: the user's typing reaches the control as it happens,
// the form's changes are shown.
#pragma once

#include "app/controls/Controls.h"
#include "app/win32/NativeControl.h"

namespace win32ui {

class TEditWindow : public TNativeControl, public controls::TView {
public:
    TEditWindow(controls::TEdit& control, const TCreateArgs& args);
    ~TEditWindow() override;

    void StateChanged() override;
    LRESULT OnCommand(WORD code) override;

private:
    controls::TEdit& control_;
    bool showingFormText_ = false;  // the change is the form's own, not typing
};

}  // namespace win32ui
