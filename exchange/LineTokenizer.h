// The line tokenizer of the exchange file: one line in, its fields and their
// count N out.
//
// Grammar of one line, taken one UTF-16 code unit at a time:
//   - while separators are on, blanks and tabs end the current field; a run
//     of them, or leading ones, makes no empty field;
//   - the first double quote switches separators off and is itself dropped;
//     the first equals sign switches them off and stays in its field;
//   - with separators off, blanks and later quotes are kept, tabs are dropped;
//   - every other code unit below U+0020 is dropped, on or off;
//   - everything else is kept: U+007F and up, the ideographic space U+3000,
//     surrogate pairs (a pair is two units that are neither separators nor
//     controls, so it always passes whole) and lone surrogates alike.
//   N is the index of the field current after the last unit, plus 1: a blank
//   at the end of a line counts one more, empty, field.
// A line that is empty, or whose N is 1 with an empty f0, holds no record.
//
// Every field is kept, however many there are (a line of more than 400
// fields loses none of them). The fields are views into storage that the
// tokenizer keeps from line to line, so splitting a line allocates nothing
// once the storage has grown to the longest line; a view stays valid until
// the next Split.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TLineFields {
public:
    void Split(std::u16string_view line);

    // The field count N.
    std::int32_t N() const { return static_cast<std::int32_t>(fields_.size()); }
    // Field fk; an empty view for k outside 0 to N - 1.
    std::u16string_view operator[](std::int32_t k) const {
        return k >= 0 && k < N() ? fields_[static_cast<std::size_t>(k)] : std::u16string_view();
    }
    // The line holds no record: it was empty, or blanks with at most one quote.
    bool Blank() const { return fields_.size() == 1 && fields_[0].empty(); }

private:
    std::vector<char16_t> text_;                // kept units of the line, fields one after another
    std::vector<std::u16string_view> fields_;   // views into text_
};
