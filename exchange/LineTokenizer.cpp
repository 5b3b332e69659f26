// The line tokenizer; its grammar is told in LineTokenizer.h.
#include "exchange/LineTokenizer.h"

void TLineFields::Split(std::u16string_view line) {
    // No line keeps more units than it has: sized once, text_ never moves
    // while the views are made.
    if (text_.size() < line.size()) text_.resize(line.size());
    fields_.clear();

    char16_t* const base = text_.data();
    char16_t* out = base;
    char16_t* fieldStart = base;
    bool separators = true;

    for (const char16_t c : line) {
        // Most units are none of the few that need a decision.
        if (c > u' ' && c != u'"' && c != u'=') {
            *out++ = c;
            continue;
        }
        if (separators) {
            if (c == u' ' || c == u'\t') {
                if (out != fieldStart) {
                    fields_.emplace_back(fieldStart, static_cast<std::size_t>(out - fieldStart));
                    fieldStart = out;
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
    fields_.emplace_back(fieldStart, static_cast<std::size_t>(out - fieldStart));
}
