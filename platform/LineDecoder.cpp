// Decoding and splitting a text file as its bytes arrive (LineDecoder.h).
#include "platform/LineDecoder.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// The first unit from p on that is below U+000E, where every line end and
// NUL lies, or end: four units per step, since nearly all units are above.
const char16_t* FindLowUnit(const char16_t* p, const char16_t* end) {
    while (end - p >= 4) {
        std::uint64_t four;
        std::memcpy(&four, p, 8);
        // A lane below 0x000E borrows into its top bit, which it did not have.
        if (((four - 0x000E000E000E000Eull) & ~four & 0x8000800080008000ull) != 0) break;
        p += 4;
    }
    while (p < end && *p >= 0x000E) ++p;
    return p;
}

// How many bytes at the end of `bytes` begin a UTF-8 sequence that is not
// complete yet: its lead and the continuation bytes so far (0 to 3).
std::size_t CutUtf8Sequence(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead lies further back
        const std::size_t need = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
        return need >= back ? back : 0;
    }
    return 0;
}

// How many bytes come up to and including the last CR or LF, looked for from
// `from` on (the bytes before it hold none). In the ANSI code pages of
// Windows a CR or LF is never a lead byte nor a valid trail byte: a lead byte
// before one is taken alone or with it (Wine's conversion takes it with it),
// never with what follows, so the byte after a CR or LF always begins a
// character and text cut there decodes as it does whole.
std::size_t UpToLastLineBreak(std::string_view bytes, std::size_t from) {
    for (std::size_t i = bytes.size(); i > from; --i) {
        if (bytes[i - 1] == '\n' || bytes[i - 1] == '\r') return i;
    }
    return 0;
}

}  // namespace

// --- LineSplitter ---------------------------------------------------------------

void LineSplitter::Emit(std::u16string_view tail, LineReceiver& receiver) {
    if (partial_.empty()) {
        receiver.Line(tail);
        return;
    }
    partial_.append(tail);
    receiver.Line(partial_);
    partial_.clear();
}

bool LineSplitter::Feed(std::u16string_view units, LineReceiver& receiver) {
    if (ended_) return false;
    if (!tail_.empty()) Keep();
    const char16_t* const begin = units.data();
    const char16_t* const end = begin + units.size();
    const char16_t* p = begin;
    if (afterCR_ && p < end) {
        afterCR_ = false;
        if (*p == u'\n') ++p;
    }
    const char16_t* start = p;
    while ((p = FindLowUnit(p, end)) < end) {
        const char16_t c = *p;
        if (c == u'\0' && nulEnds_) {
            // The text ends here; what came before on this line is its last line.
            const std::u16string_view last(start, static_cast<std::size_t>(p - start));
            if (!partial_.empty() || !last.empty()) Emit(last, receiver);
            ended_ = true;
            return false;
        }
        if (c != u'\r' && c != u'\n') {
            ++p;
            continue;
        }
        Emit(std::u16string_view(start, static_cast<std::size_t>(p - start)), receiver);
        ++p;
        if (c == u'\r') {
            if (p == end) afterCR_ = true;  // its LF, if any, comes with the next units
            else if (*p == u'\n') ++p;
        }
        start = p;
    }
    tail_ = std::u16string_view(start, static_cast<std::size_t>(end - start));
    return true;
}

void LineSplitter::Keep() {
    partial_.append(tail_);
    tail_ = {};
}

void LineSplitter::Finish(LineReceiver& receiver) {
    if (ended_) return;
    ended_ = true;
    if (!partial_.empty() || !tail_.empty()) Emit(tail_, receiver);
    tail_ = {};
}

// --- LineDecoder ----------------------------------------------------------------

LineDecoder::LineDecoder() = default;
LineDecoder::~LineDecoder() = default;

std::span<char> LineDecoder::Space(std::size_t bytes) {
    if (bytes_.size() < held_ + bytes) bytes_.resize(held_ + bytes);
    return {bytes_.data() + held_, bytes};
}

bool LineDecoder::Take(std::size_t filled, LineReceiver& receiver) {
    held_ += filled;
    return Decode(false, receiver);
}

bool LineDecoder::Feed(std::string_view piece, LineReceiver& receiver) {
    if (!piece.empty()) std::memcpy(Space(piece.size()).data(), piece.data(), piece.size());
    return Take(piece.size(), receiver);
}

bool LineDecoder::Finish(LineReceiver& receiver) { return Decode(true, receiver); }

void LineDecoder::Drop(std::size_t done) {
    if (done == 0) return;
    std::memmove(bytes_.data(), bytes_.data() + done, held_ - done);
    held_ -= done;
}

// The mark is looked for once the first bytes can tell: three, or two that
// are a UTF-16 mark, or fewer at the end of the file.
bool LineDecoder::ChooseEncoding(bool last) {
    const std::string_view held(bytes_.data(), held_);
    const auto mayBecome = [&](std::string_view mark) { return held.size() < mark.size() && mark.starts_with(held); };
    if (!last && (mayBecome(kUtf8Mark) || mayBecome(kUtf16LEMark) || mayBecome(kUtf16BEMark))) return false;
    std::size_t mark = 0;
    if (held.starts_with(kUtf8Mark)) {
        encoding_ = TextEncoding::Utf8Bom;
        mark = kUtf8Mark.size();
    } else if (held.starts_with(kUtf16LEMark)) {
        encoding_ = TextEncoding::Utf16LE;
        mark = kUtf16LEMark.size();
    } else if (held.starts_with(kUtf16BEMark)) {
        encoding_ = TextEncoding::Utf16BE;
        mark = kUtf16BEMark.size();
    } else {
        encoding_ = TextEncoding::Ansi;
        // UTF-8 as the ANSI code page goes by the UTF-8 rules below.
        ansi_ = AnsiCodePage() != 65001;
        if (ansi_) ansiDecoder_ = std::make_unique<AnsiDecoder>();
    }
    Drop(mark);
    chosen_ = true;
    return true;
}

// How many of the held bytes decode now as they would in the whole text.
std::size_t LineDecoder::DecodablePart(bool last) const {
    if (last) return held_;
    const std::string_view held(bytes_.data(), held_);
    switch (encoding_) {
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: return held_ & ~std::size_t{1};
        case TextEncoding::Utf8Bom: return held_ - CutUtf8Sequence(held);
        // What waits from earlier pieces holds no line break: a line longer
        // than many pieces is looked through once.
        case TextEncoding::Ansi: return ansi_ ? UpToLastLineBreak(held, waiting_) : held_ - CutUtf8Sequence(held);
    }
    return 0;
}

bool LineDecoder::Decode(bool last, LineReceiver& receiver) {
    if (failed_) return false;
    if (ended_) {
        held_ = waiting_ = 0;
        return true;
    }
    if (!chosen_ && !ChooseEncoding(last)) return true;  // the mark is not complete yet
    const std::size_t part = DecodablePart(last);
    // The ANSI conversion is asked even for nothing at the end, as the whole
    // file's decoding asks it: a code page the system cannot convert fails.
    if (part == 0 && !(last && ansi_)) {
        waiting_ = held_;
        if (last) splitter_.Finish(receiver);
        return true;
    }
    if (units_.size() < part + 1) units_.resize(part + 1);
    const std::string_view bytes(bytes_.data(), part);
    std::size_t units = 0;
    switch (encoding_) {
        case TextEncoding::Utf16LE: units = DecodeUtf16(bytes, false, units_.data()); break;
        case TextEncoding::Utf16BE: units = DecodeUtf16(bytes, true, units_.data()); break;
        case TextEncoding::Utf8Bom: units = DecodeUtf8(bytes, units_.data()); break;
        case TextEncoding::Ansi:
            if (ansi_) {
                const std::optional<std::size_t> decoded = ansiDecoder_->Decode(bytes, units_.data());
                if (!decoded) {
                    failed_ = true;
                    return false;
                }
                units = *decoded;
            } else {
                units = DecodeUtf8(bytes, units_.data());
            }
            break;
    }
    Drop(part);
    waiting_ = held_;
    if (!splitter_.Feed(std::u16string_view(units_.data(), units), receiver)) {
        ended_ = true;
        held_ = waiting_ = 0;
        return true;
    }
    splitter_.Keep();  // the units' storage serves the next piece
    if (last) splitter_.Finish(receiver);
    return true;
}

}  // namespace platform
