#include "tools/JsonWriter.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/Platform.h"

namespace {

void PutEscape(std::ostream& out, const char* format, unsigned unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, unit);
    out << escape;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A JSON string: quotes, backslashes and control characters escaped (as the
// JSON library escapes them), a lone surrogate as "\uXXXX", and the runs of
// text between them as UTF-8.
void PutString(std::ostream& out, std::u16string_view text) {
    out << '"';
    std::size_t run = 0;  // start of the text not yet written
    const auto flush = [&](std::size_t end) {
        out << platform::Utf16ToUtf8(text.substr(run, end - run));
        run = end + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            ++i;  // a pair: part of the run
            continue;
        }
        const char* escape = nullptr;
        switch (c) {
            case u'"': escape = "\\\""; break;
            case u'\\': escape = "\\\\"; break;
            case u'\b': escape = "\\b"; break;
            case u'\f': escape = "\\f"; break;
            case u'\n': escape = "\\n"; break;
            case u'\r': escape = "\\r"; break;
            case u'\t': escape = "\\t"; break;
            default: break;
        }
        if (escape == nullptr && c >= 0x20 && !IsHigh(c) && !IsLow(c)) continue;
        flush(i);
        if (escape != nullptr) out << escape;
        else if (c < 0x20) PutEscape(out, "\\u%04x", c);
        else PutEscape(out, "\\u%04X", c);  // a lone surrogate, which has no UTF-8 form
    }
    flush(text.size());
    out << '"';
}

}  // namespace

void TJsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    out_ << (levels_.back().empty ? "\n" : ",\n");
    levels_.back().empty = false;
    for (std::size_t k = 0; k < levels_.size(); ++k) out_ << '\t';
}

void TJsonWriter::Begin(char open) {
    BeforeValue();
    out_ << open;
    levels_.push_back(TLevel{});
}

void TJsonWriter::End(char close) {
    const bool empty = levels_.back().empty;
    levels_.pop_back();
    if (!empty) {
        out_ << '\n';
        for (std::size_t k = 0; k < levels_.size(); ++k) out_ << '\t';
    }
    out_ << close;
}

void TJsonWriter::BeginObject() { Begin('{'); }
void TJsonWriter::EndObject() { End('}'); }
void TJsonWriter::BeginArray() { Begin('['); }
void TJsonWriter::EndArray() { End(']'); }

void TJsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ << '"' << key << "\": ";
    afterKey_ = true;
}

void TJsonWriter::Int(std::int64_t n) {
    BeforeValue();
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, n);
    out_.write(digits, result.ptr - digits);
}

void TJsonWriter::Bool(bool b) {
    BeforeValue();
    out_ << (b ? "true" : "false");
}

// Numbers in the JSON library's own shortest form ("1189.0", "1e+300";
// "null" for what JSON cannot hold).
void TJsonWriter::Real(double x) {
    BeforeValue();
    out_ << nlohmann::json(x).dump();
}

void TJsonWriter::Text(std::u16string_view text) {
    BeforeValue();
    PutString(out_, text);
}
