// Why the bulk writers left an element out: TJGdata::EntSkippedReason holds
// one reason beside each position of TJGdata::EntSkipped, and SkipReasonText
// puts a reason into words for the user (an "h#" notice, a console).
#pragma once

#include <cstdint>
#include <string>

// The numbers are fixed: other languages bind them.
enum class TSkipReason : std::int32_t {
    Block = 1,                 // a block: the host has no command that draws one
    DegenerateGeometry = 2,    // a line of no length, a radius or flatness of none, coinciding corners
    BlankText = 3,             // a text of blanks only
    TextWithoutDirection = 4,  // a text or dimension text whose x2 and y2 are both 0
    InvalidCode = 5,           // a circular solid with a code the host does not take
    NoRecord = 6,              // an entry of EntNo that names no record (an unknown kind, a position past its table)
    StoppedByEscape = 7,       // the user held Escape: the buffer holds no element at all
};

// The languages SkipReasonText speaks.
enum class TLanguage : std::int32_t {
    Japanese = 0,
    English = 1,
};

// The reason in a few words, without a full stop, for a notice or a console
// ("a block (the host has no command that draws one)", and the same in
// Japanese). A number that is no TSkipReason gives a text that says the
// reason is unknown.
std::u16string SkipReasonText(TSkipReason reason, TLanguage language = TLanguage::Japanese);

namespace razodira {
using ::SkipReasonText;
using ::TLanguage;
using ::TSkipReason;
}  // namespace razodira
