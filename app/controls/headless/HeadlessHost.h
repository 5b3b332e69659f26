// The headless backend: no window, only state. A test scripts what the
// confirmation box and the questions answer and what the file-open dialog
// returns, and reads back what the form asked of them and the warnings it
// showed. The clipboard is a text the test may set and read.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/Controls.h"

namespace controls {

class THeadlessHost : public TFormHost {
public:
    // Answers of the confirmation box, in order; No when none is left.
    std::deque<TAnswer> confirmAnswers;
    // Answers of the questions with buttons of their own, in order: the
    // caption of the button chosen, as far as it is given ("再試行" chooses
    // "再試行(&R)"), or nothing for a box closed without an answer. Closed
    // without an answer when none is left or none matches.
    std::deque<std::optional<std::u16string>> answers;
    // Run as a question is asked, before it is answered: what the user or
    // another program changes while the question waits.
    std::function<void(const TQuestion&)> onAsk;
    // Results of the file-open dialog, in order: a full path, or nothing for
    // a cancelled dialog. Cancelled when none is left.
    std::deque<std::optional<std::u16string>> dialogResults;

    // The monitors' work areas, the primary first: one screen of 1024 x 768
    // unless a test gives others.
    std::vector<TBounds> workAreas{TBounds{0, 0, 1024, 768}};
    // The monitors' densities, in the same order, where a test gives them (a
    // system that gives each monitor its own): the window placed on one
    // takes its density. A monitor without one has the window's.
    std::vector<TDpi> monitorDpis;
    // The window's density: the design's (96 DPI) unless a test gives another.
    TFormScale scale;

    // What the form showed, for the test to check.
    std::u16string lastConfirmTitle, lastConfirmText;
    TAnswer lastConfirmDefault = TAnswer::Yes;
    std::vector<TQuestion> questions;  // every question asked, in order
    std::int32_t lingered = 0;         // milliseconds the window was kept on the screen
    std::u16string lastWarningTitle, lastWarningText;
    int warningCount = 0;
    std::optional<TOpenDialog> lastDialog;
    int confirmCount = 0;
    bool closed = false;

    // Run when the window closes (the form's FormClose).
    std::function<void()> onClose;
    // The close box: the form is asked (OnCloseQuery), and the window closes
    // unless it refuses.
    void UserClose();

    // The clipboard's text, none when it holds none; with clipboardFails
    // set, it cannot be opened.
    std::optional<std::u16string> clipboard;
    bool clipboardFails = false;

    TAnswer ConfirmYesNo(const std::u16string& title, const std::u16string& text, TAnswer defaultAnswer) override;
    std::optional<std::size_t> Ask(const TQuestion& question) override;
    void Linger(std::int32_t milliseconds) override { lingered += milliseconds; }
    void ShowWarning(const std::u16string& title, const std::u16string& text) override;
    bool ExecuteOpenDialog(TOpenDialog& dialog) override;
    void CloseForm() override;
    TBounds FormBounds() const override { return bounds_; }
    void SetFormBounds(const TBounds& bounds) override;
    std::vector<TMonitor> Monitors() const override;
    std::optional<std::u16string> ClipboardText() override;
    bool SetClipboardText(const std::u16string& text) override;
    TFormScale FormScale() const override { return scale; }

private:
    TBounds bounds_;
};

}  // namespace controls
