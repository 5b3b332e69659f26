// The line tokenizer; its grammar is told in LineTokenizer.h.
#include "exchange/LineTokenizer.h"

#include <algorithm>
#include <array>

namespace {

// Units that need no decision and are simply kept: all but the controls,
// the blank, the double quote and the equals sign. A table, because digits,
// signs and points, the bulk of a file, lie among those few.
constexpr auto kOrdinaryAscii = [] {
    std::array<bool, 128> table{};
    for (std::size_t c = 0; c < 128; ++c) table[c] = c > u' ' && c != u'"' && c != u'=';
    return table;
}();

bool Ordinary(char16_t c) { return c >= 128 || kOrdinaryAscii[c]; }

// What a unit that is not Ordinary does, by the grammar of LineTokenizer.h.
enum class Unit { Keep, EndField, SwitchOffAndKeep, SwitchOffAndDrop, Drop };

Unit Classify(char16_t c, bool separators) {
    if (separators) {
        if (c == u' ' || c == u'\t') return Unit::EndField;
        if (c == u'"') return Unit::SwitchOffAndDrop;
        if (c == u'=') return Unit::SwitchOffAndKeep;
    }
    return c < 0x20 ? Unit::Drop : Unit::Keep;  // control characters, and tabs with separators off
}

}  // namespace

void TLineFields::Split(std::u16string_view line) {
    fields_.clear();
    const char16_t* const begin = line.data();
    const std::size_t size = line.size();
    std::size_t i = 0;
    bool separators = true;

    // Most lines drop nothing (no double quote, no control character): their
    // fields are views straight into the line. The first unit dropped ends
    // this way; the fields before it stay as they are.
    std::size_t fieldStart = 0;
    bool inField = false;
    for (; i < size; ++i) {
        if (Ordinary(begin[i])) {
            if (!inField) fieldStart = i, inField = true;
            while (i + 1 < size && Ordinary(begin[i + 1])) ++i;
            continue;
        }
        const Unit unit = Classify(begin[i], separators);
        if (unit == Unit::Drop || unit == Unit::SwitchOffAndDrop) break;
        if (unit == Unit::EndField) {
            if (inField) fields_.emplace_back(begin + fieldStart, i - fieldStart);
            inField = false;
            continue;
        }
        if (!inField) fieldStart = i, inField = true;
        if (unit == Unit::SwitchOffAndKeep) separators = false;
    }
    if (i == size) {
        fields_.emplace_back(inField ? std::u16string_view(begin + fieldStart, size - fieldStart) : std::u16string_view());
        return;
    }

    // From the first unit dropped on, the kept units are copied, field after
    // field, into storage sized once per line, so that it never moves under
    // the views; the field under way comes along.
    if (text_.size() < size) text_.resize(size);
    char16_t* field = text_.data();
    char16_t* out = field;
    if (inField) out = std::copy(begin + fieldStart, begin + i, out);
    for (; i < size; ++i) {
        const char16_t c = begin[i];
        if (Ordinary(c)) {
            *out++ = c;
            continue;
        }
        switch (Classify(c, separators)) {
            case Unit::Keep: *out++ = c; break;
            case Unit::EndField:
                if (out != field) {
                    fields_.emplace_back(field, static_cast<std::size_t>(out - field));
                    field = out;
                }
                break;
            case Unit::SwitchOffAndKeep:
                separators = false;
                *out++ = c;
                break;
            case Unit::SwitchOffAndDrop: separators = false; break;
            case Unit::Drop: break;
        }
    }
    fields_.emplace_back(field, static_cast<std::size_t>(out - field));
}
