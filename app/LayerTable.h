// One page of names, and its 273 texts as numbered slots in the order the
// preset file keeps them: slot 0 the comment, 1 to 16 the layer-group
// names, 17 to 272 the layer names.
#pragma once

#include <array>
#include <cstddef>
#include <string>

struct TLayerTable {
    std::u16string Comment;                // free comment of the page
    std::array<std::u16string, 16> lgp;    // names of layer groups 0 to 15
    std::array<std::u16string, 256> lay;   // layer l of group g is g * 16 + l
    bool operator==(const TLayerTable&) const = default;
};

constexpr std::size_t kPageTexts = 1 + 16 + 256;

// The text of a slot (below kPageTexts).
inline std::u16string& PageText(TLayerTable& page, std::size_t slot) {
    if (slot == 0) return page.Comment;
    if (slot <= 16) return page.lgp[slot - 1];
    return page.lay[slot - 17];
}
inline const std::u16string& PageText(const TLayerTable& page, std::size_t slot) {
    return PageText(const_cast<TLayerTable&>(page), slot);
}
