// Blocks of names between the grids and the clipboard, as spreadsheets pass
// them: one row a line, CR LF between rows, columns parted by tabs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/controls/Controls.h"

// The names a pasted text holds, one a line: a line ends at CR LF, a lone LF
// or a lone CR, so no line break stays in a name; a line holding tabs gives
// its first column; the line break a spreadsheet writes after its last row
// makes no empty name (but an empty line between rows does, as an empty
// cell). An empty text holds no name.
std::vector<std::u16string> PastedNames(std::u16string_view text);

// The text that copies names: one a line, CR LF between them. When the last
// name is empty one more CR LF follows, as a spreadsheet ends its last row,
// so that pasting the text gives every name back.
std::u16string CopiedNamesText(const std::vector<std::u16string>& names);

// Where pasted names go in a grid of rowCount rows, as spreadsheets paste:
// from the top of the selection down, one name a row; a single name pasted
// over several selected rows fills each of them. Names beyond the last row
// are left out and counted.
struct TPastePlan {
    std::int32_t top = 0;              // the first row filled
    std::vector<std::u16string> names; // for the rows top, top + 1, ...
    std::int32_t leftOut = 0;          // names that found no row
};
TPastePlan PlanPaste(const std::vector<std::u16string>& names, controls::TRowRange selection, std::int32_t rowCount);
