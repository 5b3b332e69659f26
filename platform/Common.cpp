// Conversions and helpers that need no operating system: UTF-8, UTF-16 and
// the WTF-8 form of lines held in memory, byte-order marks, reading files
// whole or line by line over the system's ReadingFile, making a text file's
// bytes piece by piece for the system's WriteFileBytes, and the test hook
// for the Escape key.
#include "platform/Platform.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/Backend.h"
#include "platform/LineDecoder.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// A byte that is no UTF-8, b, kept as the lone surrogate kKeptByte + b
// (U+DC80 to U+DCFF: bytes below 0x80 are always characters).
constexpr char16_t kKeptByte = 0xDC00;

std::function<bool()>& EscapeHook() {
    static std::function<bool()> hook;
    return hook;
}

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view bytes, char16_t* out, Utf8Errors errors) {
    const bool surrogates = errors == Utf8Errors::KeepSurrogates;
    const bool keepBytes = errors == Utf8Errors::KeepBytes;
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
        else { *o++ = keepBytes ? static_cast<char16_t>(kKeptByte + c) : kReplacement; ++i; continue; }
        std::size_t j = 1;
        for (; j <= need; ++j) {
            if (i + j >= n || (p[i + j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (p[i + j] & 0x3F);
        }
        if (j <= need || cp < min || cp > 0x10FFFF || (!surrogates && cp >= 0xD800 && cp <= 0xDFFF)) {
            if (keepBytes) {
                // Each byte on its own, so that every one of them comes back.
                *o++ = static_cast<char16_t>(kKeptByte + c);
                ++i;
                continue;
            }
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

// The backend's decoder of the ANSI code page, on the whole bytes at once.
std::optional<std::u16string> DecodeAnsi(std::string_view bytes) {
    std::u16string out(bytes.size() + 1, u'\0');
    const std::optional<std::size_t> units = AnsiDecoder().Decode(bytes, out.data());
    if (!units) return std::nullopt;
    out.resize(*units);
    return out;
}

bool IsUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte's length, and the range its first continuation byte
        // must lie in: that range rules out the overlong forms, the
        // surrogates and what lies above U+10FFFF.
        std::size_t need = 0;
        unsigned low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) need = 1;
        else if (c == 0xE0) { need = 2; low = 0xA0; }
        else if (c == 0xED) { need = 2; high = 0x9F; }
        else if (c >= 0xE1 && c <= 0xEF) need = 2;
        else if (c == 0xF0) { need = 3; low = 0x90; }
        else if (c == 0xF4) { need = 3; high = 0x8F; }
        else if (c >= 0xF1 && c <= 0xF3) need = 3;
        else return false;
        for (std::size_t j = 1; j <= need; ++j) {
            if (i + j == n) return true;  // cut by the end
            const unsigned b = p[i + j];
            if (b < (j == 1 ? low : 0x80) || b > (j == 1 ? high : 0xBF)) return false;
        }
        i += need + 1;
    }
    return true;
}

std::optional<DecodedText> DecodeTextBytes(std::string_view bytes, UnmarkedText unmarked) {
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
    } else if (unmarked == UnmarkedText::Utf8WhereValid && IsUtf8(bytes)) {
        result.encoding = TextEncoding::Ansi;
        result.utf8WithoutMark = true;
        result.text = Utf8ToUtf16(bytes);
    } else {
        auto text = DecodeAnsi(bytes);
        if (!text) return std::nullopt;
        result.encoding = TextEncoding::Ansi;
        result.text = std::move(*text);
    }
    return result;
}

namespace {

// Text files are read, made and written in pieces of about this size: small
// enough to stay in the processor's cache with their units, large enough to
// cost few calls to the system.
constexpr std::size_t kPieceBytes = 1 << 16;

// Where a reader says why it failed: the caller's record, else `local`;
// emptied first.
ReadFailure& FailureRecord(ReadFailure* failure, ReadFailure& local) {
    ReadFailure& why = failure ? *failure : local;
    why = ReadFailure{};
    return why;
}

// An empty path names no file at all.
bool NoFileName(const std::u16string& path, ReadFailure& why) {
    if (!path.empty()) return false;
    why = {true, u"no file name", {FailureKind::NoFileName}};
    return true;
}

void CannotDecode(ReadFailure& why) {
    why.reason = u"cannot be decoded in code page " + Utf8ToUtf16(std::to_string(AnsiCodePage()));
    why.cause = {FailureKind::CannotDecode};
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::u16string& path, ReadFailure& why) {
    ReadingFile file(path, why);
    if (!file.IsOpen()) return std::nullopt;
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(file.Size()));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + kPieceBytes);  // the file grew meanwhile
        std::size_t got = 0;
        if (!file.Read(bytes.data() + filled, bytes.size() - filled, got, why)) return std::nullopt;
        if (got == 0) break;
        filled += got;
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<DecodedText> ReadTextFile(const std::u16string& path, ReadFailure* failure, UnmarkedText unmarked) {
    ReadFailure local;
    ReadFailure& why = FailureRecord(failure, local);
    if (NoFileName(path, why)) return std::nullopt;
    const std::optional<std::string> bytes = ReadFileBytes(path, why);
    if (!bytes) return std::nullopt;
    auto decoded = DecodeTextBytes(*bytes, unmarked);
    if (!decoded) CannotDecode(why);
    return decoded;
}

std::optional<TextEncoding> ReadTextLines(const std::u16string& path, LineReceiver& receiver, ReadFailure* failure) {
    ReadFailure local;
    ReadFailure& why = FailureRecord(failure, local);
    if (NoFileName(path, why)) return std::nullopt;
    ReadingFile file(path, why);
    if (!file.IsOpen()) return std::nullopt;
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
            CannotDecode(why);
            return std::nullopt;
        }
    }
    if (!decoder.Finish(receiver)) {
        CannotDecode(why);
        return std::nullopt;
    }
    return decoder.Encoding();
}

void Utf16ToWtf8(std::u16string_view text, std::string& out) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // ASCII, the bulk of every command line, goes straight through.
        const char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        char32_t cp = c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // A lone surrogate keeps its own value, in the three-byte form.
        char bytes[4];
        std::size_t length = 0;
        if (cp < 0x800) {
            bytes[length++] = static_cast<char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            bytes[length++] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[length++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            bytes[length++] = static_cast<char>(0xF0 | (cp >> 18));
            bytes[length++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[length++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        bytes[length++] = static_cast<char>(0x80 | (cp & 0x3F));
        out.append(bytes, length);
        ++i;
    }
}

void Wtf8ToUtf16(std::string_view bytes, std::u16string& out) {
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    out.resize(at + DecodeUtf8(bytes, out.data() + at, Utf8Errors::KeepSurrogates));
}

namespace {

// A lone surrogate's three bytes in the form of Utf16ToWtf8 (ED A0..BF xx,
// which no UTF-8 text holds) become those of U+FFFD, as Utf16ToUtf8 writes
// it: the same length, so in place.
void ReplaceLoneSurrogates(std::string& bytes, std::size_t from) {
    char* p = bytes.data() + from;
    char* const end = bytes.data() + bytes.size();
    while (end - p >= 3 && (p = static_cast<char*>(std::memchr(p, '\xED', static_cast<std::size_t>(end - p) - 2)))) {
        if (static_cast<unsigned char>(p[1]) >= 0xA0) {
            std::memcpy(p, "\xEF\xBF\xBD", 3);
            p += 3;
        } else {
            ++p;
        }
    }
}

}  // namespace

// The compact form with its lone surrogates replaced: one encoder of UTF-8.
std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    Utf16ToWtf8(text, out);
    ReplaceLoneSurrogates(out, 0);
    return out;
}

std::u16string Utf8ToUtf16KeepingBytes(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    out.resize(DecodeUtf8(bytes, out.data(), Utf8Errors::KeepBytes));
    return out;
}

std::string Utf16ToUtf8KeepingBytes(std::u16string_view text) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool kept = c >= kKeptByte + 0x80 && c <= kKeptByte + 0xFF;
        const bool paired = i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        if (!kept || paired) continue;
        out += Utf16ToUtf8(text.substr(from, i - from));  // no pair is parted: c is none's second half
        out += static_cast<char>(c - kKeptByte);
        from = i + 1;
    }
    out += Utf16ToUtf8(text.substr(from));
    return out;
}

namespace {

// The bytes of a text file made from its lines, a piece at a time: each line
// followed by CR LF, in UTF-8 after EF BB BF when asked, else in the ANSI
// code page (which may be UTF-8 too). A piece ends after a CR LF, where the
// conversion of every ANSI code page starts afresh, so the pieces give the
// bytes of the whole text converted at once.
class TextEncoder {
public:
    TextEncoder(LineSource& lines, bool utf8Bom)
        : lines_(lines), mark_(utf8Bom), utf8_(utf8Bom || AnsiCodePage() == 65001) {}

    // Appends the next piece to `piece` (which may hold earlier ones);
    // nothing at the end. False when the ANSI conversion fails.
    bool Next(std::string& piece) {
        piece.reserve(kPieceBytes + 4096);  // a piece and the line that ends it, mostly
        if (mark_) {
            piece += "\xEF\xBB\xBF";
            mark_ = false;
        }
        if (utf8_) {
            const std::size_t from = piece.size();
            while (piece.size() - from < kPieceBytes) {
                const std::optional<std::string_view> line = lines_.Next();
                if (!line) break;
                piece += *line;
                piece += "\r\n";
            }
            ReplaceLoneSurrogates(piece, from);
            return true;
        }
        units_.clear();
        while (units_.size() < kPieceBytes) {
            const std::optional<std::string_view> line = lines_.Next();
            if (!line) break;
            Wtf8ToUtf16(*line, units_);
            units_ += u"\r\n";
        }
        if (units_.empty()) return true;
        std::optional<std::string> bytes = EncodeAnsi(units_);
        if (!bytes) return false;
        piece += *bytes;
        return true;
    }

private:
    LineSource& lines_;
    bool mark_;
    bool utf8_;
    std::u16string units_;
};

// Lines held as UTF-16, handed on one by one in the form of Utf16ToWtf8.
class SpanLines final : public LineSource {
public:
    explicit SpanLines(std::span<const std::u16string> lines) : lines_(lines) {}
    std::optional<std::string_view> Next() override {
        if (next_ == lines_.size()) return std::nullopt;
        line_.clear();
        Utf16ToWtf8(lines_[next_++], line_);
        return line_;
    }

private:
    std::span<const std::u16string> lines_;
    std::size_t next_ = 0;
    std::string line_;
};

}  // namespace

std::optional<std::string> EncodeTextLines(std::span<const std::u16string> lines, bool utf8Bom) {
    SpanLines source(lines);
    TextEncoder encoder(source, utf8Bom);
    std::string bytes;
    for (std::size_t before = 0;; before = bytes.size()) {
        if (!encoder.Next(bytes)) return std::nullopt;
        if (bytes.size() == before) return bytes;
    }
}

bool WriteTextLines(const std::u16string& path, LineSource& lines, bool utf8Bom, WriteFailure* failure) {
    WriteFailure local;
    WriteFailure& why = failure ? *failure : local;
    why = WriteFailure{};
    TextEncoder encoder(lines, utf8Bom);
    bool unconvertible = false;
    const bool written = WriteFileBytes(path, [&](std::string& piece) {
        unconvertible = !encoder.Next(piece);
        return !unconvertible;
    }, why);
    if (!written && unconvertible) {
        why.reason = u"cannot be encoded in code page " + Utf8ToUtf16(std::to_string(AnsiCodePage()));
        why.cause = {FailureKind::CannotEncode};
    }
    return written;
}

bool WriteTextLines(const std::u16string& path, std::span<const std::u16string> lines, bool utf8Bom,
                    WriteFailure* failure) {
    SpanLines source(lines);
    return WriteTextLines(path, source, utf8Bom, failure);
}

bool WriteBinaryFile(const std::u16string& path, std::span<const std::string> pieces, WriteFailure* failure) {
    WriteFailure local;
    WriteFailure& why = failure ? *failure : local;
    why = WriteFailure{};
    std::size_t next = 0;
    return WriteFileBytes(path, [&](std::string& piece) {
        while (next < pieces.size() && pieces[next].empty()) ++next;  // an empty piece would end the file
        if (next < pieces.size()) piece = pieces[next++];
        return true;
    }, why);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text, NulCharacter nul) {
    // The splitter of the file reader, given the whole text as one piece:
    // every line is a view into the text.
    struct Collector final : LineReceiver {
        std::vector<std::u16string_view> lines;
        void Line(std::u16string_view line) override { lines.push_back(line); }
    } collector;
    LineSplitter splitter(nul);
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
