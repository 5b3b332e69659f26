/*
 * The scripted host behind the form's tests. Each dialog-like call records what it was given, then
 * takes the next reply from its queue, with a fixed "no answer" once the queue is empty. Monitors
 * pairs the work areas with their own densities, and SetFormBounds uses that list so the window
 * can take the density of the monitor it lands on. A close by the user goes through OnCloseQuery
 * before CloseForm, which runs onClose at most once.
 */
#include "app/controls/headless/HeadlessHost.h"

namespace controls {

TAnswer THeadlessHost::ConfirmYesNo(const std::u16string& title, const std::u16string& text, TAnswer defaultAnswer) {
    ++confirmCount;
    lastConfirmTitle = title;
    lastConfirmText = text;
    lastConfirmDefault = defaultAnswer;
    // With no scripted answer left the box answers No, whatever defaultAnswer asks for.
    if (confirmAnswers.empty()) return TAnswer::No;
    const TAnswer answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::optional<std::size_t> THeadlessHost::Ask(const TQuestion& question) {
    questions.push_back(question);
    // Runs after the question is recorded but before a reply is taken, so a callback that appends
    // to answers supplies the reply to this very question.
    if (onAsk) onAsk(question);
    if (answers.empty()) return std::nullopt;
    const std::optional<std::u16string> answer = answers.front();
    answers.pop_front();
    if (!answer) return std::nullopt;
    for (std::size_t i = 0; i < question.buttons.size(); ++i) {
        // A prefix test, and the first match wins: answer "Retry" with buttons {"Retry(&R)",
        // "Cancel"} gives 0.
        if (question.buttons[i].rfind(*answer, 0) == 0) return i;
    }
    return std::nullopt;
}

void THeadlessHost::ShowWarning(const std::u16string& title, const std::u16string& text) {
    ++warningCount;
    lastWarningTitle = title;
    lastWarningText = text;
}

bool THeadlessHost::ExecuteOpenDialog(TOpenDialog& dialog) {
    // Recorded before any result is taken, so a cancelled dialog is recorded too.
    lastDialog = dialog;
    if (dialogResults.empty()) return false;
    const auto result = dialogResults.front();
    dialogResults.pop_front();
    if (!result) return false;
    // FileName is overwritten only when a result is given.
    dialog.FileName = *result;
    return true;
}

std::optional<std::u16string> THeadlessHost::ClipboardText() {
    if (clipboardFails) return std::nullopt;
    return clipboard;
}

bool THeadlessHost::SetClipboardText(const std::u16string& text) {
    if (clipboardFails) return false;
    clipboard = text;
    return true;
}

std::vector<TMonitor> THeadlessHost::Monitors() const {
    std::vector<TMonitor> monitors;
    for (std::size_t i = 0; i < workAreas.size(); ++i) {
        // A monitor past the end of monitorDpis reports the window's current density: with two
        // work areas and one density, the second gets scale.dpi.
        monitors.push_back({workAreas[i], i < monitorDpis.size() ? monitorDpis[i] : scale.dpi});
    }
    return monitors;
}

void THeadlessHost::SetFormBounds(const TBounds& bounds) {
    bounds_ = bounds;
    const std::vector<TMonitor> monitors = Monitors();
    const TMonitor* monitor = MonitorOf(bounds, monitors);
    // The pointer difference is the chosen monitor's index in the local list; the window adopts a
    // density only when that monitor has its own entry, and otherwise keeps scale as it was.
    if (monitor && static_cast<std::size_t>(monitor - monitors.data()) < monitorDpis.size()) scale.dpi = monitor->dpi;
}

void THeadlessHost::UserClose() {
    bool canClose = true;
    // canClose starts true, so without a handler the window always closes; the handler may set it
    // false.
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (canClose) CloseForm();
}

void THeadlessHost::CloseForm() {
    // Later calls return here, so onClose runs at most once.
    if (closed) return;
    closed = true;
    if (onClose) onClose();
}

}  // namespace controls
