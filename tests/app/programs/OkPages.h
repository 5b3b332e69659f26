// The pages of the crash test: what t506.dat holds before OK, and what OK
// saves. Shared by the test (EndedDuringOkTest.cpp) and the program it ends
// (EndDuringOk.cpp). Long enough that t506.dat takes several writes.
#pragma once

#include <string>

#include "app/LayerTable.h"

namespace ok_pages {

// A page's text in slot 0 (the comment), 1..16 (group names) or 17..272
// (layer names), of the pages stored before (`saved` false) or after OK.
inline std::u16string Text(int page, int slot, bool saved) {
    const std::string number = std::to_string(page) + "-" + std::to_string(slot);
    return (saved ? u"保存したページの名前 " : u"前からあるページの名前 ") + std::u16string(number.begin(), number.end());
}

inline TLayerTable Page(int page, bool saved) {
    TLayerTable table;
    for (std::size_t slot = 0; slot < kPageTexts; ++slot) PageText(table, slot) = Text(page, static_cast<int>(slot), saved);
    return table;
}

}  // namespace ok_pages
