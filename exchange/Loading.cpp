// Loading the exchange file: the file level (encoding, lines) and the line
// interpreter: the tokenizer (LineTokenizer.h) splits a line into fields, and
// the dispatch table below picks the record by f0 and the field count N.
//
// The table is read top to bottom and the first row whose condition holds
// decides. A row whose keyword matches but whose count does not is passed
// over. Order matters where one keyword begins another: "lgn"/"lyn" before
// "lg"/"ly", "cn$" before "cn"; "hhp" does not begin with "hp". Keywords are
// compared exactly, case included. A line of four fields that no earlier row
// took is a line of four numbers, whatever f0 holds; anything else is ignored.
#include <array>
#include <iterator>
#include <span>

#include "exchange/RazOdira.h"
#include "exchange/RecordReader.h"
#include "platform/Platform.h"

namespace {

using R = TRecordReader;
using Handler = void (*)(TJGdata&, const TLineFields&);

// How f0 must look.
struct TKeyword {
    enum Match { Any, Is, BeginsWith, Contains, IsOneOf } match;
    std::u16string_view word;
    std::span<const std::u16string_view> words;  // IsOneOf

    bool Holds(std::u16string_view f0) const {
        switch (match) {
            case Any: return true;
            case Is: return f0 == word;
            case BeginsWith: return f0.starts_with(word);
            case Contains: return f0.find(word) != std::u16string_view::npos;
            case IsOneOf:
                for (const std::u16string_view w : words)
                    if (f0 == w) return true;
                return false;
        }
        return false;
    }
};

constexpr TKeyword AnyF0() { return {TKeyword::Any, {}, {}}; }
constexpr TKeyword Is(std::u16string_view w) { return {TKeyword::Is, w, {}}; }
constexpr TKeyword BeginsWith(std::u16string_view w) { return {TKeyword::BeginsWith, w, {}}; }
constexpr TKeyword Contains(std::u16string_view w) { return {TKeyword::Contains, w, {}}; }
constexpr TKeyword IsOneOf(std::span<const std::u16string_view> ws) { return {TKeyword::IsOneOf, {}, ws}; }

// What the field count must be.
struct TCount {
    enum Rule { Any, Exactly, AtLeast } rule;
    std::int32_t n;

    bool Holds(std::int32_t count) const {
        return rule == Any || (rule == Exactly ? count == n : count >= n);
    }
};

constexpr TCount AnyN() { return {TCount::Any, 0}; }
constexpr TCount N(std::int32_t n) { return {TCount::Exactly, n}; }
constexpr TCount AtLeast(std::int32_t n) { return {TCount::AtLeast, n}; }

struct TRow {
    TKeyword f0;
    TCount count;
    Handler handler;
};

constexpr TRow kRows[] = {
    /*  1 */ {Contains(u"file="), AnyN(), &R::DrawingFile},
    /*  2 */ {Is(u"hk"), AtLeast(2), &R::Jikukaku},
    /*  3 */ {Is(u"hs"), AtLeast(17), &R::LGrpScales},
    /*  4 */ {Is(u"hzs"), AtLeast(3), &R::PaperSize},
    /*  5 */ {Is(u"hcw"), AtLeast(11), &R::MojisyuWidths},
    /*  6 */ {Is(u"hch"), AtLeast(11), &R::MojisyuHeights},
    /*  7 */ {Is(u"hcd"), AtLeast(11), &R::MojisyuSpacings},
    /*  8 */ {Is(u"hcc"), AtLeast(11), &R::MojisyuColours},
    /*  9 */ {Is(u"bz"), AnyN(), &R::Zusun},
    /* 10 */ {Is(u"hn"), AtLeast(5), &R::Area},
    /* 11 */ {Is(u"hrgb"), AtLeast(9), &R::RgbValues},
    /* 12 */ {BeginsWith(u"lgn"), AnyN(), &R::LGrpName},
    /* 13 */ {BeginsWith(u"lyn"), AnyN(), &R::LayName},
    /* 14 */ {BeginsWith(u"lg"), AnyN(), &R::LGrp},
    /* 15 */ {BeginsWith(u"ly"), AnyN(), &R::Lay},
    /* 16 */ {BeginsWith(u"lc"), AnyN(), &R::Col},
    /* 17 */ {BeginsWith(u"lt"), AnyN(), &R::Ltp},
    /* 18 */ {BeginsWith(u"lw"), AnyN(), &R::Wid},
    /* 19 */ {BeginsWith(u"cn$"), AnyN(), &R::Font},
    /* 20 */ {BeginsWith(u"cn"), AnyN(), &R::Mjs},
    /* 21 */ {BeginsWith(u"cc"), AnyN(), &R::Mbs},
    /* 22 */ {IsOneOf(R::kAttrKeywords), AnyN(), &R::AttrBit},
    /* 23 */ {BeginsWith(u"pn"), AnyN(), &R::PCol},
    /* 24 */ {Is(u"pl"), AnyN(), &R::PolylineStart},
    /* 25 */ {Is(u"msg"), AnyN(), &R::DimensionStart},
    /* 26 */ {Is(u"#"), AnyN(), &R::MarkerEnd},
    /* 27 */ {BeginsWith(u"hp"), AtLeast(3), &R::IndPoint},
    /* 28 */ {BeginsWith(u"hhp"), AnyN(), &R::IndPointNo},
    /* 29 */ {Is(u"ci"), N(4), &R::Circle},
    /* 30 */ {Is(u"ci"), AtLeast(8), &R::Arc},
    /* 31 */ {IsOneOf(R::kTextKeywords), AtLeast(6), &R::Text},
    /* 32 */ {Is(u"pt"), N(3), &R::Point},
    /* 33 */ {Is(u"pt"), AtLeast(6), &R::Mark},
    /* 34 */ {Is(u"BL"), AtLeast(4), &R::Block},
    /* 35 */ {Is(u"sl"), N(5), &R::Solid2},
    /* 36 */ {Is(u"sl"), N(7), &R::Solid3},
    /* 37 */ {Is(u"sl"), AtLeast(9), &R::Solid4},
    /* 38 */ {Is(u"sc"), AtLeast(9), &R::SolidC},
    /* 39 */ {Is(u"se"), AtLeast(9), &R::SolidE},
    /* 40 */ {Is(u"so"), AtLeast(9), &R::SolidO},
    /* 41 */ {Is(u"sg"), AtLeast(9), &R::SolidG},
    /* 42 */ {AnyF0(), N(4), &R::LineOfFour},
    /* 43 */ {AnyF0(), AnyN(), &R::Ignore},
};

constexpr std::size_t kRowCount = std::size(kRows);

// The rows a line can reach, by the first character of f0: every keyword is
// ASCII, so a row with a keyword can only hold when f0 begins with the
// keyword's first letter. The rows keep their order; this only spares the
// rows that cannot hold, so the table above alone decides.
class TRowIndex {
public:
    constexpr TRowIndex() {
        for (std::size_t c = 0; c <= 128; ++c) {
            std::size_t n = 0;
            for (std::size_t r = 0; r < kRowCount; ++r)
                if (MayHold(kRows[r].f0, c)) rows_[c][n++] = static_cast<unsigned char>(r);
            counts_[c] = n;
        }
    }
    // Candidate rows for f0 (never empty when dispatched).
    std::span<const unsigned char> For(std::u16string_view f0) const {
        const std::size_t c = f0.empty() || f0[0] >= 128 ? 128 : f0[0];
        return {rows_[c].data(), counts_[c]};
    }

private:
    // Slot 128 stands for every character outside ASCII.
    static constexpr bool MayHold(const TKeyword& k, std::size_t c) {
        switch (k.match) {
            case TKeyword::Any:
            case TKeyword::Contains: return true;
            case TKeyword::Is:
            case TKeyword::BeginsWith: return c < 128 && k.word[0] == c;
            case TKeyword::IsOneOf:
                for (const std::u16string_view w : k.words)
                    if (c < 128 && w[0] == c) return true;
                return false;
        }
        return true;
    }

    std::array<std::array<unsigned char, kRowCount>, 129> rows_{};
    std::array<std::size_t, 129> counts_{};
};

constexpr TRowIndex kRowIndex;

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn, platform::ReadFailure* failure) {
    MojiCode = false;
    const auto decoded = platform::ReadTextFile(fn, failure);
    if (!decoded) return false;
    MojiCode = decoded->encoding == platform::TextEncoding::Utf8Bom;
    // The line rules of platform::SplitLines (CR LF, LF or CR; no empty line
    // after a final break; a NUL ends the text), walked in place: a table of
    // every line of a large file would cost more than reading it.
    std::u16string_view text = decoded->text;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c > u'\r') continue;  // one compare for nearly every unit
        if (c == u'\0') {
            text = text.substr(0, i);
            break;
        }
        if (c != u'\r' && c != u'\n') continue;
        ParseTempLine(text.substr(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) ParseTempLine(text.substr(start));
    return true;
}

void TJGdata::ParseTempLine(std::u16string_view s) {
    r_Fields.Split(s);
    if (r_Fields.Blank()) return;
    const std::u16string_view f0 = r_Fields[0];
    const std::int32_t count = r_Fields.N();
    for (const unsigned char r : kRowIndex.For(f0)) {
        const TRow& row = kRows[r];
        if (row.f0.Holds(f0) && row.count.Holds(count)) {
            row.handler(*this, r_Fields);
            return;
        }
    }
}
