// Conversions and helpers that need no operating system: UTF-8, UTF-16,
// byte-order marks, whole-file reading over the system's ReadingFile, and the
// test hook for the Escape key.
#include "platform/Platform.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/Backend.h"
#include "platform/LineDecoder.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::function<bool()>& EscapeHook() {
    static std::function<bool()> hook;
    return hook;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view bytes, char16_t* out) {
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII, the bulk of an exchange file, eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t eight;
            std::memcpy(&eight, p + i, 8);
            if ((eight & 0x8080808080808080ull) != 0) break;
            for (int k = 0; k < 8; ++k) o[k] = p[i + k];
            o += 8;
            i += 8;
        }
        if (i >= n) break;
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
    return static_cast<std::size_t>(o - out);
}

std::size_t DecodeUtf16(std::string_view bytes, bool bigEndian, char16_t* out) {
    const std::size_t units = bytes.size() / 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < units; ++i) {
        const unsigned b0 = p[2 * i], b1 = p[2 * i + 1];
        out[i] = static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
    }
    return units;
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
    // No byte gives more than one unit (four bytes give two), so the units
    // are written straight into storage sized for the bytes: a large file
    // decodes without a capacity check per unit.
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeUtf8(bytes, out.data()));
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
    const auto utf16 = [&](std::string_view units, bool bigEndian) {
        result.text.resize(units.size() / 2);
        DecodeUtf16(units, bigEndian, result.text.data());
    };
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        result.encoding = TextEncoding::Utf8Bom;
        result.text = Utf8ToUtf16(bytes.substr(3));
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        result.encoding = TextEncoding::Utf16LE;
        utf16(bytes.substr(2), false);
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        result.encoding = TextEncoding::Utf16BE;
        utf16(bytes.substr(2), true);
    } else {
        auto text = DecodeAnsi(bytes);
        if (!text) return std::nullopt;
        result.encoding = TextEncoding::Ansi;
        result.text = std::move(*text);
    }
    return result;
}

namespace {

std::u16string CannotDecodeReason() {
    return u"cannot be decoded in code page " + Utf8ToUtf16(std::to_string(AnsiCodePage()));
}

std::optional<std::string> ReadFileBytes(const std::u16string& path, ReadFailure& why) {
    ReadingFile file(path, why);
    if (!file.IsOpen()) return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(file.Size()));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + (1 << 16));  // the file grew meanwhile
        std::size_t got = 0;
        if (!file.Read(bytes.data() + filled, bytes.size() - filled, got, why)) return std::nullopt;
        if (got == 0) break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace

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
    if (!decoded) why.reason = CannotDecodeReason();
    return decoded;
}

std::optional<TextEncoding> ReadTextLines(const std::u16string& path, LineReceiver& receiver, ReadFailure* failure) {
    ReadFailure ignored;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure{};
    if (path.empty()) {
        why = {true, u"no file name"};
        return std::nullopt;
    }
    ReadingFile file(path, why);
    if (!file.IsOpen()) return std::nullopt;
    // Small enough to stay in the processor's cache with its decoded units,
    // large enough that reading costs few calls to the system.
    constexpr std::size_t kPieceBytes = 1 << 16;
    LineDecoder decoder;
    std::uint64_t before = 0;
    for (;;) {
        const std::span<char> space = decoder.Space(kPieceBytes);
        std::size_t got = 0;
        if (!file.Read(space.data(), space.size(), got, why)) return std::nullopt;
        if (got == 0) break;
        // After a NUL the rest is read only to learn that it can be read.
        if (!decoder.Ended()) receiver.Progress(before, file.Size());
        before += got;
        if (!decoder.Take(got, receiver)) {
            why.reason = CannotDecodeReason();
            return std::nullopt;
        }
    }
    if (!decoder.Finish(receiver)) {
        why.reason = CannotDecodeReason();
        return std::nullopt;
    }
    return decoder.Encoding();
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
    // The splitter of the file reader, given the whole text as one piece:
    // every line is a view into the text.
    struct Collector final : LineReceiver {
        std::vector<std::u16string_view> lines;
        void Line(std::u16string_view line) override { lines.push_back(line); }
    } collector;
    LineSplitter splitter;
    splitter.Feed(text, collector);
    splitter.Finish(collector);
    return std::move(collector.lines);
}

bool EscapeKeyDown() {
    if (const auto& hook = EscapeHook()) return hook();
    return EscapeKeyDownFromSystem();
}

void SetEscapeKeyHook(std::function<bool()> hook) { EscapeHook() = std::move(hook); }

}  // namespace platform
