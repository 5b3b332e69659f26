#include "app/PageHistory.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// What the memory counts for a text beside its characters, and for a change
// beside its texts: the strings' and the tables' own bookkeeping.
constexpr std::size_t kTextAllowance = sizeof(std::u16string);
constexpr std::size_t kChangeAllowance = 128;

}  // namespace

void THistoryMemory::MakeRoom() {
    while (used_ > limit_) {
        // The changes that can go: the oldest still to be taken back, and the
        // farthest still to be done again (a nearer one is done first).
        TPageHistory* owner = nullptr;
        std::deque<TPageHistory::TChange>* from = nullptr;
        for (TPageHistory* history : histories_) {
            for (auto* changes : {&history->done_, &history->undone_}) {
                if (!changes->empty() && (!from || changes->front().order < from->front().order)) {
                    owner = history;
                    from = changes;
                }
            }
        }
        if (!owner) return;
        owner->Forget(*from);
    }
}

TPageHistory::TPageHistory() : own_(std::make_unique<THistoryMemory>()) { Join(*own_); }

TPageHistory::TPageHistory(THistoryMemory& memory) { Join(memory); }

TPageHistory::~TPageHistory() { Leave(); }

void TPageHistory::ShareMemory(THistoryMemory& memory) {
    if (&memory == memory_) return;
    Leave();
    own_.reset();
    Join(memory);
}

void TPageHistory::Join(THistoryMemory& memory) {
    memory_ = &memory;
    memory.histories_.push_back(this);
}

void TPageHistory::Leave() {
    ForgetAll();
    auto& histories = memory_->histories_;
    histories.erase(std::remove(histories.begin(), histories.end(), this), histories.end());
}

TPageHistory::TChange TPageHistory::Difference(const TLayerTable& before, const TLayerTable& after,
                                               const std::u16string& what) {
    TChange change;
    change.what = what;
    // Each distinct text once, found by its characters (views into the two
    // pages, which outlive this function's work).
    std::unordered_map<std::u16string_view, std::uint32_t> index;
    const auto textIndex = [&change, &index](const std::u16string& text) {
        const auto [at, added] = index.try_emplace(text, static_cast<std::uint32_t>(change.texts.size()));
        if (added) change.texts.push_back(text);
        return at->second;
    };
    for (std::size_t slot = 0; slot < kPageTexts; ++slot) {
        const std::u16string& old = PageText(before, slot);
        const std::u16string& now = PageText(after, slot);
        if (old != now) change.slots.push_back({static_cast<std::uint16_t>(slot), textIndex(old), textIndex(now)});
    }
    change.bytes = kChangeAllowance + what.size() * sizeof(char16_t) + change.slots.size() * sizeof(TChange::TSlot);
    for (const std::u16string& text : change.texts) change.bytes += kTextAllowance + text.size() * sizeof(char16_t);
    return change;
}

bool TPageHistory::Record(const TLayerTable& before, const TLayerTable& after, const std::u16string& what) {
    TChange change = Difference(before, after, what);
    lastTooLarge_ = false;
    if (change.slots.empty()) return false;
    while (!undone_.empty()) Forget(undone_);
    if (change.bytes > memory_->LimitBytes()) {
        // Taking back what came before would leave this change's texts
        // standing among older ones: a page that never was.
        ForgetAll();
        lastTooLarge_ = true;
        return false;
    }
    change.order = memory_->NextOrder();
    memory_->used_ += change.bytes;
    done_.push_back(std::move(change));
    if (done_.size() > kDepth) Forget(done_);
    memory_->MakeRoom();
    return true;
}

void TPageHistory::Forget(std::deque<TChange>& changes) {
    memory_->used_ -= changes.front().bytes;
    changes.pop_front();
}

void TPageHistory::ForgetAll() {
    for (auto* changes : {&done_, &undone_}) {
        while (!changes->empty()) Forget(*changes);
    }
}

std::optional<std::u16string> TPageHistory::Undo(TLayerTable& page) { return Move(done_, undone_, page, true); }

std::optional<std::u16string> TPageHistory::Redo(TLayerTable& page) { return Move(undone_, done_, page, false); }

// Moving a change between the two lists keeps its place in the order of all
// changes: the memory still finds the oldest.
std::optional<std::u16string> TPageHistory::Move(std::deque<TChange>& from, std::deque<TChange>& to, TLayerTable& page,
                                                 bool takeBack) {
    if (from.empty()) return std::nullopt;
    TChange change = std::move(from.back());
    from.pop_back();
    for (const TChange::TSlot& slot : change.slots) {
        PageText(page, slot.slot) = change.texts[takeBack ? slot.before : slot.after];
    }
    std::u16string what = change.what;
    to.push_back(std::move(change));
    return what;
}
