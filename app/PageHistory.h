// The history of one page while the window is open: every change of it
// (typing, the comment, a paste, a cut, a delete, Clear, an import) as the
// texts it changed, before and after, so that it can be taken back and
// done again. Only the texts a change touched are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/LayerTable.h"

class TPageHistory {
public:
    // Changes kept for taking back; the oldest goes when one more comes.
    static constexpr std::size_t kDepth = 100;

    // The change that turned `before` into `after`, named `what` (shown when
    // it is taken back). Nothing is recorded when the two are the same;
    // otherwise what was taken back can no longer be done again. True when
    // a change was recorded.
    bool Record(const TLayerTable& before, const TLayerTable& after, const std::u16string& what);
    // Takes back the last change on `page` (the page as that change left
    // it) and returns its name; none when nothing is left to take back.
    std::optional<std::u16string> Undo(TLayerTable& page);
    // Does again the change taken back last; none when there is none.
    std::optional<std::u16string> Redo(TLayerTable& page);

    std::size_t UndoCount() const { return done_.size(); }
    std::size_t RedoCount() const { return undone_.size(); }

private:
    struct TText {
        std::uint16_t slot;  // PageText slot
        std::u16string before, after;
    };
    struct TChange {
        std::u16string what;
        std::vector<TText> texts;
    };

    // The last change of `from` applied to `page` (its texts before it when
    // taken back, after it when done again) and moved onto `to`.
    static std::optional<std::u16string> Move(std::deque<TChange>& from, std::deque<TChange>& to,
                                              TLayerTable& page, bool takeBack);

    std::deque<TChange> done_;    // oldest first
    std::deque<TChange> undone_;  // the one taken back last at the back
};
