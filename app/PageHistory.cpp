#include "app/PageHistory.h"

bool TPageHistory::Record(const TLayerTable& before, const TLayerTable& after, const std::u16string& what) {
    TChange change{what, {}};
    for (std::size_t slot = 0; slot < kPageTexts; ++slot) {
        const std::u16string& old = PageText(before, slot);
        const std::u16string& now = PageText(after, slot);
        if (old != now) change.texts.push_back({static_cast<std::uint16_t>(slot), old, now});
    }
    if (change.texts.empty()) return false;
    undone_.clear();
    done_.push_back(std::move(change));
    if (done_.size() > kDepth) done_.pop_front();
    return true;
}

std::optional<std::u16string> TPageHistory::Undo(TLayerTable& page) {
    if (done_.empty()) return std::nullopt;
    TChange change = std::move(done_.back());
    done_.pop_back();
    for (const TText& text : change.texts) PageText(page, text.slot) = text.before;
    std::u16string what = change.what;
    undone_.push_back(std::move(change));
    return what;
}

std::optional<std::u16string> TPageHistory::Redo(TLayerTable& page) {
    if (undone_.empty()) return std::nullopt;
    TChange change = std::move(undone_.back());
    undone_.pop_back();
    for (const TText& text : change.texts) PageText(page, text.slot) = text.after;
    std::u16string what = change.what;
    done_.push_back(std::move(change));
    return what;
}
