// Text functions: positions are 0-based and count UTF-16 code units.
#include "util/MyFunc.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/Platform.h"

namespace razodira {

std::int32_t StrLen(const std::u16string& s) { return static_cast<std::int32_t>(s.size()); }

std::u16string CharAt(const std::u16string& s, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= s.size()) return {};
    return std::u16string(1, s[static_cast<std::size_t>(i)]);
}

std::u16string UpperStr(const std::u16string& s) { return platform::UpperCase(s); }

std::u16string LowerStr(const std::u16string& s) { return platform::LowerCase(s); }

std::int32_t PosIn(const std::u16string& sub, const std::u16string& s) {
    if (sub.empty() || s.empty()) return -1;
    const auto pos = s.find(sub);
    return pos == std::u16string::npos ? -1 : static_cast<std::int32_t>(pos);
}

std::u16string CopyFrom(const std::u16string& s, std::int32_t i) {
    const auto start = static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(s.size())));
    return s.substr(start);
}

std::u16string CopyPart(const std::u16string& s, std::int32_t i, std::int32_t n) {
    if (n < 0) return {};
    const auto start = static_cast<std::size_t>(std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(s.size())));
    return s.substr(start, static_cast<std::size_t>(n));
}

std::u16string StripBlanks(const std::u16string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (const char16_t c : s) {
        if (c <= u' ' || c == u'\u3000') continue;  // U+3000, the ideographic (full-width) space
        out += c;
    }
    return out;
}

// The ASCII characters from the blank to "~", and the half-width katakana block
// from ｡ (U+FF61) to ﾟ (U+FF9F).
bool IsHalfWidth(char16_t c) { return (c >= u' ' && c <= u'~') || (c >= u'｡' && c <= u'ﾟ'); }

bool IsHalfWidth(const std::u16string& s) {
    // Compared as a whole text, as the host's own string comparison does:
    // " " <= s <= "~" or "｡" <= s <= "ﾟ".
    if (s.empty()) return false;
    return (s >= u" " && s <= u"~") || (s >= u"｡" && s <= u"ﾟ");
}

std::int32_t SurrogateKind(char16_t c) {
    if (c >= 0xD800 && c <= 0xDBFF) return 1;
    if (c >= 0xDC00 && c <= 0xDFFF) return 2;
    return 0;
}

std::int32_t SurrogateKind(const std::u16string& s) { return s.empty() ? 0 : SurrogateKind(s[0]); }

void StrToBuf(std::span<char16_t> buffer, const std::u16string& s) {
    if (buffer.empty()) return;
    const std::size_t n = std::min(s.size(), buffer.size() - 1);
    std::copy_n(s.begin(), n, buffer.begin());
    buffer[n] = u'\0';
}

bool FileThere(const std::u16string& s) { return !s.empty() && platform::FileExists(s); }

bool EscPressed() { return platform::EscapeKeyDown(); }

// Comma text, as the host's lists are written:
//   blanks (U+0001..U+0020) before the first field are skipped;
//   "quoted" fields run to the next lone quote ("" stands for one quote),
//   or to the end of the text when none follows;
//   plain fields run to a comma, a blank or the end;
//   after a field blanks are skipped, then one comma and the blanks after it;
//   a comma as the very last character adds an empty field.
// Fields beyond the capacity of `fields` are counted but not stored.
std::int32_t SplitComma(const std::u16string& s, std::vector<std::u16string>& fields) {
    const auto isBlank = [](char16_t c) { return c >= 0x0001 && c <= 0x0020; };
    const std::size_t n = s.size();
    const std::size_t capacity = fields.size();
    std::size_t i = 0;
    std::int32_t count = 0;
    try {
        while (i < n && isBlank(s[i])) ++i;
        while (i < n) {
            const bool stored = static_cast<std::size_t>(count) < capacity;
            if (s[i] == u'"') {
                std::u16string field;
                ++i;
                while (i < n) {
                    if (s[i] == u'"') {
                        if (i + 1 < n && s[i + 1] == u'"') {
                            if (stored) field += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;  // the closing quote
                        break;
                    }
                    if (stored) field += s[i];
                    ++i;
                }
                if (stored) fields[static_cast<std::size_t>(count)] = std::move(field);
            } else {
                const std::size_t start = i;
                while (i < n && s[i] != u',' && !isBlank(s[i])) ++i;
                if (stored) fields[static_cast<std::size_t>(count)].assign(s, start, i - start);
            }
            ++count;
            while (i < n && isBlank(s[i])) ++i;
            if (i < n && s[i] == u',') {
                if (i + 1 == n) {
                    if (static_cast<std::size_t>(count) < capacity) fields[static_cast<std::size_t>(count)].clear();
                    ++count;
                    break;
                }
                ++i;
                while (i < n && isBlank(s[i])) ++i;
            }
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return count;
}

}  // namespace razodira
