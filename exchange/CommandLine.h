// The primitive emitters of the command writer: one command line is built
// from a keyword and its terms, joined by single spaces with none at the end,
// and appended to the command buffer. Numbers reach the line only through
// IntChars and FloatChars (the text of IntStr and FloatStr), so the text
// never depends on a locale setting.
//
// The line is built as the bytes the buffer holds (platform::Utf16ToWtf8) in
// storage of the writer's that lasts from line to line: a command costs no
// allocation of its own. One line is built at a time: nothing else may append
// to the buffer between making a CommandLine and its Send.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

class CommandLine {
public:
    // The keyword (ASCII) opens the line; an empty keyword gives a line of
    // bare terms (the four-number line form).
    CommandLine(TJGdata& jg, std::string_view keyword) : jg_(jg), text_(jg.t_Line) { text_.assign(keyword); }
    // A keyword held as UTF-16, as the reader compares it (the text keywords).
    CommandLine(TJGdata& jg, std::u16string_view keyword) : CommandLine(jg, std::string_view()) { Glued(keyword); }

    // A number or text glued to what is there: "lc" and 5 give "lc5".
    CommandLine& Glued(std::int32_t n) {
        char digits[kIntChars];
        text_.append(digits, IntChars(n, digits));
        return *this;
    }
    CommandLine& Glued(std::u16string_view s) {
        platform::Utf16ToWtf8(s, text_);
        return *this;
    }
    CommandLine& Int(std::int32_t n) {
        Separate();
        return Glued(n);
    }
    CommandLine& Real(double v) {
        Separate();
        char digits[kFloatChars];
        text_.append(digits, FloatChars(v, digits));
        return *this;
    }
    // A double quote and the text, unchanged: the reader takes everything
    // after the quote, blanks and further quotes included, as one field.
    CommandLine& Quoted(std::u16string_view s) {
        Separate();
        text_ += '"';
        return Glued(s);
    }

    void Send() { jg_.AddLine(text_); }

private:
    void Separate() {
        if (!text_.empty()) text_ += ' ';
    }

    TJGdata& jg_;
    std::string& text_;
};
