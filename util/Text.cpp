// Text functions: positions are 0-based and count UTF-16 code units.
#include "util/MyFunc.h"

#include <algorithm>

#include "platform/Platform.h"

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
        if (c <= u' ' || c == u'\u3000') continue;
        out += c;
    }
    return out;
}

bool IsHalfWidth(char16_t c) { return (c >= u' ' && c <= u'~') || (c >= u'\uFF61' && c <= u'\uFF9F'); }

bool IsHalfWidth(const std::u16string& s) {
    // Compared as a whole text, as the host's own string comparison does:
    // " " <= s <= "~" or "｡" <= s <= "ﾟ".
    if (s.empty()) return false;
    return (s >= u" " && s <= u"~") || (s >= u"\uFF61" && s <= u"\uFF9F");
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
