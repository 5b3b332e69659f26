// Conversions and helpers that need no operating system: UTF-8, UTF-16,
// byte-order marks, line splitting and the test hook for the Escape key.
#include "platform/Platform.h"

#include <utility>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::function<bool()>& EscapeHook() {
    static std::function<bool()> hook;
    return hook;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(bytes[2 * i]);
        const auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = bigEndian ? static_cast<char16_t>((b0 << 8) | b1) : static_cast<char16_t>((b1 << 8) | b0);
    }
    return text;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

bool EscapeKeyDownFromSystem();  // per backend
// The whole file's bytes, or nothing with `why` filled in (path not empty).
std::optional<std::string> ReadFileBytes(const std::u16string& path, ReadFailure& why);  // per backend

std::u16string Utf8ToUtf16(std::string_view bytes) {
    // No byte gives more than one unit (four bytes give two), so the units
    // are written straight into storage sized for the bytes: a large file
    // decodes without a capacity check per unit.
    std::u16string out(bytes.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            *o++ = static_cast<char16_t>(c);
            ++i;
            continue;
        }
        unsigned need = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) { need = 1; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { need = 2; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { need = 3; cp = c & 0x07; min = 0x10000; }
        else { *o++ = kReplacement; ++i; continue; }
        std::size_t j = 1;
        for (; j <= need; ++j) {
            if (i + j >= n || (p[i + j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i + j] & 0x3F);
        }
        if (j <= need || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A cut or malformed sequence: one replacement for the lead byte,
            // then go on with the next byte that is not a continuation.
            *o++ = kReplacement;
            i += (j <= need) ? j : need + 1;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
        i += need + 1;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::optional<DecodedText> DecodeTextBytes(std::string_view bytes) {
    DecodedText result;
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        result.encoding = TextEncoding::Utf8Bom;
        result.text = Utf8ToUtf16(bytes.substr(3));
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        result.encoding = TextEncoding::Utf16LE;
        result.text = DecodeUtf16(bytes.substr(2), false);
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        result.encoding = TextEncoding::Utf16BE;
        result.text = DecodeUtf16(bytes.substr(2), true);
    } else {
        auto text = DecodeAnsi(bytes);
        if (!text) return std::nullopt;
        result.encoding = TextEncoding::Ansi;
        result.text = std::move(*text);
    }
    return result;
}

std::optional<DecodedText> ReadTextFile(const std::u16string& path, ReadFailure* failure) {
    ReadFailure ignored;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure{};
    if (path.empty()) {
        why = {true, u"no file name"};
        return std::nullopt;
    }
    const std::optional<std::string> bytes = ReadFileBytes(path, why);
    if (!bytes) return std::nullopt;
    auto decoded = DecodeTextBytes(*bytes);
    if (!decoded) why.reason = u"cannot be decoded in code page " + Utf8ToUtf16(std::to_string(AnsiCodePage()));
    return decoded;
}

std::optional<std::string> EncodeTextLines(std::span<const std::u16string> lines, bool utf8Bom) {
    std::size_t units = 0;
    for (const auto& line : lines) units += line.size() + 2;
    std::u16string joined;
    joined.reserve(units);
    for (const auto& line : lines) {
        joined += line;
        joined += u"\r\n";
    }
    if (utf8Bom) return "\xEF\xBB\xBF" + Utf16ToUtf8(joined);
    return EncodeAnsi(joined);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    const std::size_t nul = text.find(u'\0');
    if (nul != std::u16string_view::npos) text = text.substr(0, nul);
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(text.substr(start, i - start));
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool EscapeKeyDown() {
    if (const auto& hook = EscapeHook()) return hook();
    return EscapeKeyDownFromSystem();
}

void SetEscapeKeyHook(std::function<bool()> hook) { EscapeHook() = std::move(hook); }

}  // namespace platform
