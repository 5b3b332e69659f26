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

std::optional<std::u16string> TPageHistory::Undo(TLayerTable& page) { return Move(done_, undone_, page, true); }

std::optional<std::u16string> TPageHistory::Redo(TLayerTable& page) { return Move(undone_, done_, page, false); }

std::optional<std::u16string> TPageHistory::Move(std::deque<TChange>& from, std::deque<TChange>& to, TLayerTable& page,
                                                 bool takeBack) {
    if (from.empty()) return std::nullopt;
    TChange change = std::move(from.back());
    from.pop_back();
    for (const TText& text : change.texts) PageText(page, text.slot) = takeBack ? text.before : text.after;
    std::u16string what = change.what;
    to.push_back(std::move(change));
    return what;
}
