// Loading the exchange file: the file level (platform::ReadTextLines hands on
// each line as the file's bytes arrive; a file unreadable part way undoes
// what its lines did) and the line interpreter: the tokenizer
// (LineTokenizer.h) splits a line into fields, and the dispatch table below
// picks the record by f0 and the field count N.
//
// The table is read top to bottom and the first row whose condition holds
// decides. A row whose keyword matches but whose count does not is passed
// over. Order matters where one keyword begins another: "lgn"/"lyn" before
// "lg"/"ly", "cn$" before "cn"; "hhp" does not begin with "hp". Keywords are
// compared exactly, case included. A line of four fields that no earlier row
// took is a line of four numbers, whatever f0 holds; anything else is ignored.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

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
    /* 31 */ {IsOneOf(kTextKeywords), AtLeast(6), &R::Text},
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

// A table and its count, as loading changes them.
template <typename T>
struct TTableRef {
    std::vector<T>& table;
    std::int32_t& count;
};
template <typename T>
TTableRef(std::vector<T>&, std::int32_t&) -> TTableRef<T>;

// Where a table stood before loading: its length, its count, and the entries
// past the count, which new records overwrite.
template <typename T>
struct TTableMark {
    const void* table;
    std::size_t length;
    std::int32_t count;
    std::vector<T> beyond;

    explicit TTableMark(const TTableRef<T>& t)
        : table(&t.table), length(t.table.size()), count(t.count),
          beyond(t.table.begin() + static_cast<std::ptrdiff_t>(ValidCount(t.table, t.count)), t.table.end()) {}

    void Restore(const TTableRef<T>& t) const {
        t.table.resize(length);
        std::copy(beyond.begin(), beyond.end(), t.table.end() - static_cast<std::ptrdiff_t>(beyond.size()));
        t.table.shrink_to_fit();  // room reserved for the rest of the file goes too
        t.count = count;
    }
};

// Storage more than twice a table's length goes back (the length, the
// growth rule's, stays).
template <typename T>
void TrimRoom(std::vector<T>& table) {
    if (table.capacity() > 2 * table.size() + 1000) table.shrink_to_fit();
}

template <typename... T>
std::tuple<T...> Copies(const std::tuple<T&...>& fields) {
    return fields;
}

}  // namespace

// What loading a file may change: every field that records set (Mojisyu, an
// array, apart) and the element tables with their counts. The command buffer
// and the builders' state are untouched by loading.
struct TJGdata::TLoadedState {
    static auto Fields(TJGdata& d) {
        return std::tie(d.w_FlgLGrp, d.w_FlgLay, d.w_FlgCol, d.w_FlgLtp, d.w_FlgWid, d.w_FlgMjs, d.w_FlgMbs,
                        d.w_FlgFont, d.w_FlgPCol, d.w_FlgSCol, d.w_IPNo, d.w_LGrp, d.w_Lay, d.w_Col, d.w_Ltp, d.w_Wid,
                        d.w_Mjs, d.w_MjsW, d.w_MjsH, d.w_MjsD, d.w_MjsC, d.w_Mbs, d.w_Font, d.w_Attr, d.w_CrvNo,
                        d.w_CrvFl, d.w_DimFl, d.w_PtCol, d.w_SlCol, d.MojiCode, d.Jikukaku, d.ZumenFile, d.LGrpScale,
                        d.ZumenXsize, d.ZumenYsize, d.RGB, d.Zusun, d.AreaX1, d.AreaY1, d.AreaX2, d.AreaY2, d.CurLGrp,
                        d.CurLay, d.CurCol, d.CurLtp, d.CurWid, d.CurMjs, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC,
                        d.CurFont, d.IPoints, d.IPointN, d.WidF, d.LGrpStat, d.LGrpName, d.LayStat, d.LayName,
                        d.EntSunLine);
    }
    static auto Tables(TJGdata& d) {
        return std::make_tuple(TTableRef{d.EntNo, d.EntN}, TTableRef{d.EntLine, d.EntLineN},
                               TTableRef{d.EntCirc, d.EntCircN}, TTableRef{d.EntArc, d.EntArcN},
                               TTableRef{d.EntText, d.EntTextN}, TTableRef{d.EntPnt, d.EntPntN},
                               TTableRef{d.EntMark, d.EntMarkN}, TTableRef{d.EntDim, d.EntDimN},
                               TTableRef{d.EntBlk, d.EntBlkN}, TTableRef{d.EntSld2, d.EntSld2N},
                               TTableRef{d.EntSld3, d.EntSld3N}, TTableRef{d.EntSld4, d.EntSld4N},
                               TTableRef{d.EntSldC, d.EntSldCN}, TTableRef{d.EntSldE, d.EntSldEN},
                               TTableRef{d.EntSldO, d.EntSldON}, TTableRef{d.EntSldG, d.EntSldGN});
    }
    static auto Marks(TJGdata& d) {
        return std::apply([](const auto&... t) { return std::make_tuple(TTableMark(t)...); }, Tables(d));
    }
};

// A file being loaded: the receiver of its lines, the pace at which it is
// read, and all that loading may change as it was before, so that a file
// that turns out unreadable part way (a read error, a conversion that fails)
// leaves the object as it was.
struct TJGdata::TLoading final : platform::LineReceiver {
    explicit TLoading(TJGdata& data)
        : jg(data), fields(Copies(TLoadedState::Fields(data))), mojisyu(std::to_array(data.Mojisyu)),
          tables(TLoadedState::Marks(data)) {
        jg.r_Loading = this;
    }
    ~TLoading() override { jg.r_Loading = nullptr; }
    TLoading(const TLoading&) = delete;
    TLoading& operator=(const TLoading&) = delete;

    void Line(std::u16string_view line) override { jg.ParseTempLine(line); }
    void Progress(std::uint64_t bytesBefore, std::uint64_t fileBytes) override {
        read = fileBytes > 0 ? std::min(1.0, static_cast<double>(bytesBefore) / static_cast<double>(fileBytes)) : 0.0;
        bytes = static_cast<double>(fileBytes);
    }

    void Restore() const {
        TLoadedState::Fields(jg) = fields;
        std::copy(mojisyu.begin(), mojisyu.end(), jg.Mojisyu);
        const auto refs = TLoadedState::Tables(jg);
        [&]<std::size_t... k>(std::index_sequence<k...>) {
            (std::get<k>(tables).Restore(std::get<k>(refs)), ...);
        }(std::make_index_sequence<std::tuple_size_v<decltype(refs)>>());
    }

    // A table about to outgrow its storage gets room for what the whole file
    // brings at the pace of this load so far, a fifth more, and at least
    // twice the room it had; 0 while the pace is not known (the first piece,
    // or nothing added yet), and then the table grows as usual. The pace is
    // trusted up to twice the file's size in entries' bytes: a kind that
    // crowds the start of a file and then stops (texts first, then millions
    // of lines) would otherwise ask for hundreds of times its records.
    std::size_t Room(const void* table, std::size_t capacity, std::int32_t count, std::size_t entryBytes) const {
        const std::size_t length = AllocatedLength(static_cast<std::size_t>(count) + 1);  // after the next append
        if (count < 0 || length <= capacity || read <= 0.0) return 0;
        std::int32_t before = -1;
        std::apply([&](const auto&... mark) { ((mark.table == table ? before = mark.count : 0), ...); }, tables);
        if (before < 0 || count <= before) return 0;
        const double pace = std::min(before + (count - before) / read * 1.2, 2 * bytes / static_cast<double>(entryBytes));
        return std::max({length, static_cast<std::size_t>(pace), 2 * capacity});
    }

    // Room that the pace foretold and the rest of the file did not bring is
    // given back: a table keeps at most twice its length.
    void GiveBackRoom() const {
        std::apply([](const auto&... t) { (TrimRoom(t.table), ...); }, TLoadedState::Tables(jg));
    }

    TJGdata& jg;
    decltype(Copies(TLoadedState::Fields(std::declval<TJGdata&>()))) fields;
    std::array<TJwwMojisyu, 11> mojisyu;
    decltype(TLoadedState::Marks(std::declval<TJGdata&>())) tables;
    double read = 0.0;   // the share of the file's bytes read before the current piece
    double bytes = 0.0;  // the file's size
};

std::size_t TJGdata::LoadingRoom(const void* table, std::size_t capacity, std::int32_t count,
                                 std::size_t entryBytes) const {
    return r_Loading ? r_Loading->Room(table, capacity, count, entryBytes) : 0;
}

std::optional<platform::TextEncoding> TJGdata::LoadLines(const TLineSource& read) {
    TLoading loading(*this);
    const std::optional<platform::TextEncoding> encoding = read(loading);
    if (encoding) loading.GiveBackRoom();
    else loading.Restore();
    return encoding;
}

bool TJGdata::OpenTempFile(const std::u16string& fn, platform::ReadFailure* failure) {
    MojiCode = false;
    FileEncoding.reset();
    // Lines are read as the file's bytes arrive; the file's bytes and its
    // whole text are never held.
    const std::optional<platform::TextEncoding> encoding =
        LoadLines([&](platform::LineReceiver& lines) { return platform::ReadTextLines(fn, lines, failure); });
    if (!encoding) return false;
    FileEncoding = encoding;
    MojiCode = *encoding == platform::TextEncoding::Utf8Bom;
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
