// The line tokenizer; its grammar is told in LineTokenizer.h.
#include "exchange/LineTokenizer.h"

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

}  // namespace

void TLineFields::Split(std::u16string_view line) {
    fields_.clear();

    // Most lines drop nothing (no double quote, no control character): their
    // fields are views straight into the line.
    const char16_t* const begin = line.data();
    const std::size_t size = line.size();
    std::size_t i = 0;
    bool separators = true;
    bool drops = false;
    std::size_t fieldStart = 0;
    bool inField = false;
    while (i < size) {
        if (Ordinary(begin[i])) {
            if (!inField) fieldStart = i, inField = true;
            ++i;
            while (i < size && Ordinary(begin[i])) ++i;
            continue;
        }
        const char16_t c = begin[i];
        if (separators && (c == u' ' || c == u'\t')) {
            if (inField) {
                fields_.emplace_back(begin + fieldStart, i - fieldStart);
                inField = false;
            }
        } else if (c == u'=' || (!separators && (c == u' ' || c == u'"'))) {
            if (!inField) fieldStart = i, inField = true;
            separators = false;
        } else {
            drops = true;  // the switching quote, or a control character
            break;
        }
        ++i;
    }
    if (!drops) {
        fields_.emplace_back(inField ? std::u16string_view(begin + fieldStart, size - fieldStart) : std::u16string_view());
        return;
    }

    // The general way: the kept units are copied, field after field, into
    // storage sized once per line, so that it never moves under the views.
    fields_.clear();
    if (text_.size() < size) text_.resize(size);
    char16_t* const base = text_.data();
    char16_t* out = base;
    char16_t* field = base;
    separators = true;
    for (const char16_t c : line) {
        if (Ordinary(c)) {
            *out++ = c;
            continue;
        }
        if (separators) {
            if (c == u' ' || c == u'\t') {
                if (out != field) {
                    fields_.emplace_back(field, static_cast<std::size_t>(out - field));
                    field = out;
                }
                continue;
            }
            if (c == u'"') {
                separators = false;
                continue;
            }
            if (c == u'=') separators = false;
        }
        if (c < 0x20) continue;  // control characters, and tabs with separators off
        *out++ = c;
    }
    fields_.emplace_back(field, static_cast<std::size_t>(out - field));
}
