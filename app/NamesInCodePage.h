// The names of a page that an exchange file written in the ANSI code page
// cannot carry: the writer's conversion turns their characters into the code
// page's default character ("?"), and the host would give the drawing that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/LayerTable.h"

// A name whose characters do not all come back from the ANSI code page.
struct TNameOutOfCodePage {
    bool group = false;      // a layer group's name; else a layer's
    std::int32_t index = 0;  // the group (0 to 15), or the layer as group × 16 + layer
    std::u16string name;
    std::u16string lost;     // the characters that do not come back, each once, in order
};

// The characters of `text` that do not come back whole when encoded in the
// ANSI code page and decoded again (the conversion the writer uses), each
// once, in the order they first occur; a pair of surrogates is one
// character. Empty when the text comes back as it was.
std::u16string CharactersOutOfCodePage(std::u16string_view text);

// The group and layer names of a page (the comment is never written) that
// lose characters in the ANSI code page, groups first, in the page's order.
std::vector<TNameOutOfCodePage> NamesOutOfCodePage(const TLayerTable& page);
