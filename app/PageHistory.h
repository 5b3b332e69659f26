// The history of one page while the window is open: every change of it
// (typing, the comment, a paste, a cut, a delete, Clear, an import) as the
// texts it changed, before and after, so that it can be taken back and
// done again. Only the texts a change touched are kept, and a text that a
// change holds several times (one name pasted over 256 rows) is kept once.
//
// All pages' histories share one memory of THistoryMemory::kLimitBytes:
// when a new change would go beyond it, the oldest changes of any page go
// first. A single change larger than the whole memory is not kept, and the
// page's history ends there (what lies before it could no longer be
// reached whole).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LayerTable.h"

class TPageHistory;

// The memory the histories of the pages share, and the order in which their
// changes were made (the oldest goes first when room is needed).
class THistoryMemory {
public:
    // Every page's history together, in bytes: the texts a change keeps and
    // a fixed allowance per text and per change for its bookkeeping.
    static constexpr std::size_t kLimitBytes = std::size_t{32} << 20;  // 32 MiB

    explicit THistoryMemory(std::size_t limitBytes = kLimitBytes) : limit_(limitBytes) {}
    THistoryMemory(const THistoryMemory&) = delete;
    THistoryMemory& operator=(const THistoryMemory&) = delete;

    std::size_t LimitBytes() const { return limit_; }
    std::size_t UsedBytes() const { return used_; }

private:
    friend class TPageHistory;
    std::uint64_t NextOrder() { return nextOrder_++; }
    // Drops the oldest changes that can go (of any page) until the memory
    // holds no more than its limit.
    void MakeRoom();

    std::size_t limit_;
    std::size_t used_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<TPageHistory*> histories_;
};

class TPageHistory {
public:
    // Changes kept for taking back; the oldest goes when one more comes.
    static constexpr std::size_t kDepth = 100;

    // A history with a memory of its own (kLimitBytes), or sharing `memory`
    // with other pages' histories.
    TPageHistory();
    explicit TPageHistory(THistoryMemory& memory);
    ~TPageHistory();
    TPageHistory(const TPageHistory&) = delete;
    TPageHistory& operator=(const TPageHistory&) = delete;

    // From now on shares `memory` (with the histories of the other pages);
    // the changes kept so far go.
    void ShareMemory(THistoryMemory& memory);

    // The change that turned `before` into `after`, named `what` (shown when
    // it is taken back). True when it was kept; nothing is kept when the two
    // are the same, or when the change is larger than the whole memory
    // (LastTooLarge: then the history before it is gone as well). Once the
    // pages differ, what was taken back can no longer be done again.
    bool Record(const TLayerTable& before, const TLayerTable& after, const std::u16string& what);
    // The last change given to Record was too large to be kept.
    bool LastTooLarge() const { return lastTooLarge_; }
    // Takes back the last change on `page` (the page as that change left
    // it) and returns its name; none when nothing is left to take back.
    std::optional<std::u16string> Undo(TLayerTable& page);
    // Does again the change taken back last; none when there is none.
    std::optional<std::u16string> Redo(TLayerTable& page);

    std::size_t UndoCount() const { return done_.size(); }
    std::size_t RedoCount() const { return undone_.size(); }

private:
    friend class THistoryMemory;

    struct TChange {
        std::uint64_t order = 0;  // when it was made, among all pages' changes
        std::u16string what;
        std::vector<std::u16string> texts;  // every text the change holds, each once
        struct TSlot {
            std::uint16_t slot;  // PageText slot
            std::uint32_t before, after;  // in texts
        };
        std::vector<TSlot> slots;
        std::size_t bytes = 0;  // as the memory counts it
    };

    static TChange Difference(const TLayerTable& before, const TLayerTable& after, const std::u16string& what);
    // The last change of `from` applied to `page` (its texts before it when
    // taken back, after it when done again) and moved onto `to`.
    static std::optional<std::u16string> Move(std::deque<TChange>& from, std::deque<TChange>& to,
                                              TLayerTable& page, bool takeBack);
    void Join(THistoryMemory& memory);
    void Leave();
    // The change at the front of `changes` goes: the oldest still to be
    // taken back, or the farthest still to be done again.
    void Forget(std::deque<TChange>& changes);
    void ForgetAll();

    std::unique_ptr<THistoryMemory> own_;  // when no memory is shared
    THistoryMemory* memory_ = nullptr;
    std::deque<TChange> done_;    // oldest first
    std::deque<TChange> undone_;  // the one taken back last at the back
    bool lastTooLarge_ = false;
};
