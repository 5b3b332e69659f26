/*
 * Turns clipboard text into names and back, and plans where pasted names land in a grid;
 * CopiedNamesText writes what PastedNames reads back, and PlanPaste works on PastedNames's result.
 */
#include "app/NameBlocks.h"

#include <algorithm>

#include "platform/Platform.h"

std::vector<std::u16string> PastedNames(std::u16string_view text) {
    std::vector<std::u16string> names;
    for (const std::u16string_view line : platform::SplitLines(text)) {
        names.emplace_back(line.substr(0, line.find(u'\t')));
    }
    return names;
}

std::u16string CopiedNamesText(const std::vector<std::u16string>& names) {
    std::u16string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += u"\r\n";
        text += names[i];
    }
    // Without it {"a", ""} would copy as "a\r\n", which pastes back as just "a"; with it,
    // "a\r\n\r\n" gives both names.
    if (!names.empty() && names.back().empty()) text += u"\r\n";
    return text;
}

TPastePlan PlanPaste(const std::vector<std::u16string>& names, controls::TRowRange selection, std::int32_t rowCount) {
    TPastePlan plan;
    plan.top = std::clamp(selection.top, 0, std::max(0, rowCount - 1));
    if (names.size() == 1 && selection.Count() > 1) {
        const std::int32_t rows = std::min(selection.bottom, rowCount - 1) - plan.top + 1;
        plan.names.assign(static_cast<std::size_t>(std::max(rows, 0)), names.front());
        return plan;
    }
    // Rows from top to the grid's end: rowCount 256, top 250 and 10 names fill 6 rows and leave 4
    // out.
    const auto room = static_cast<std::size_t>(std::max(0, rowCount - plan.top));
    const std::size_t taken = std::min(names.size(), room);
    plan.names.assign(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(taken));
    plan.leftOut = static_cast<std::int32_t>(names.size() - taken);
    return plan;
}
