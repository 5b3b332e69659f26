// A streaming JSON writer for the inspector's dump, laid out one value a
// line with tab indents. Text is UTF-16 as the library holds it and is
// escaped as it is written: a lone surrogate, which has no UTF-8 form,
// becomes its "\uXXXX" escape, and nothing is rewritten afterwards.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next value inside an object.
    void Key(std::string_view key);

    void Int(std::int64_t n);
    void Bool(bool b);
    void Real(double x);
    void Text(std::u16string_view text);

private:
    void BeforeValue();
    void Begin(char open);
    void End(char close);

    struct TLevel {
        bool empty = true;
    };
    std::ostream& out_;
    std::vector<TLevel> levels_;
    bool afterKey_ = false;
};
