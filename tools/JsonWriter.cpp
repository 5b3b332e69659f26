#include "tools/JsonWriter.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

// A code point as UTF-8.
void PutUtf8(std::ostream& out, char32_t c) {
    char bytes[4];
    std::size_t n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<char>(0xC0 | (c >> 6));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = static_cast<char>(0xE0 | (c >> 12));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = static_cast<char>(0xF0 | (c >> 18));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.write(bytes, static_cast<std::streamsize>(n));
}

void PutEscape(std::ostream& out, const char* format, unsigned unit) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, unit);
    out << escape;
}

// A JSON string: quotes, backslashes and control characters escaped (as the
// JSON library escapes them), every other character as UTF-8, a lone
// surrogate as "\uXXXX".
void PutString(std::ostream& out, std::u16string_view text) {
    out << '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
            case u'"': out << "\\\""; continue;
            case u'\\': out << "\\\\"; continue;
            case u'\b': out << "\\b"; continue;
            case u'\f': out << "\\f"; continue;
            case u'\n': out << "\\n"; continue;
            case u'\r': out << "\\r"; continue;
            case u'\t': out << "\\t"; continue;
            default: break;
        }
        if (c < 0x20) {
            PutEscape(out, "\\u%04x", c);
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            PutUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            PutEscape(out, "\\u%04X", c);
        } else {
            PutUtf8(out, c);
        }
    }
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
