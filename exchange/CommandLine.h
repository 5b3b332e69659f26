// The primitive emitters of the command writer: one command line is built
// from a keyword and its terms, joined by single spaces with none at the end,
// and appended to the command buffer through SendMem. Numbers reach the line
// only through IntStr and FloatStr, so the text never depends on a locale
// setting other than the decimal separator FloatStr itself honours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

class CommandLine {
public:
    // The keyword opens the line; an empty keyword gives a line of bare terms
    // (the four-number line form).
    explicit CommandLine(std::u16string_view keyword) : text_(keyword) {}

    // A keyword with a number glued to it: "lc" and 5 give "lc5".
    static CommandLine Glued(std::u16string_view keyword, std::int32_t n) {
        CommandLine line(keyword);
        line.text_ += IntStr(n);
        return line;
    }

    CommandLine& Int(std::int32_t n) { return Term(IntStr(n)); }
    CommandLine& Real(double v) { return Term(FloatStr(v)); }
    // A double quote and the text, unchanged: the reader takes everything
    // after the quote, blanks and further quotes included, as one field.
    CommandLine& Quoted(std::u16string_view s) {
        Separate();
        text_ += u'"';
        text_ += s;
        return *this;
    }

    void SendTo(TJGdata& jg) const { jg.SendMem(text_); }
    const std::u16string& Text() const { return text_; }

private:
    CommandLine& Term(const std::u16string& term) {
        Separate();
        text_ += term;
        return *this;
    }
    void Separate() {
        if (!text_.empty()) text_ += u' ';
    }

    std::u16string text_;
};
