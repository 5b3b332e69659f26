// Every table of the C interface, described once from the C++ records.
//
// A field is a path of members from the record of a row (a table's entry, or
// the TJGdata itself for the drawing's one row) to its value:
// Add<Rows<&TJGdata::EntDim>, &TJwwEntDim::txt, &TJwwEntText::st>(fields,
// "txt.st") is the text of a dimension. Its type follows from the member's.
#include "capi/Fields.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <utility>

#include "razodira/razodira_c.h"

namespace capi {
namespace {

// Skipped positions are stored as int and exposed as an int32 field, which only holds if int is
// four bytes.
static_assert(sizeof(int) == 4, "EntSkipped holds int, handed out as int32_t");

// Maps a member's C++ type to its type code. Any 4-byte integral type counts as int32. Any other
// member type, such as a short or a float, stops the build at the static_assert instead of
// yielding a wrong code.
template <typename T>
constexpr std::int32_t TypeOf() {
    if constexpr (std::is_same_v<T, bool>) return RAZODIRA_BOOL;
    else if constexpr (std::is_same_v<T, double>) return RAZODIRA_DOUBLE;
    else if constexpr (std::is_same_v<T, std::u16string>) return RAZODIRA_TEXT;
    else {
        static_assert(std::is_integral_v<T> && sizeof(T) == 4, "a field holds int32_t, double, bool or text");
        return RAZODIRA_INT32;
    }
}

// Rows that are the entries of a vector member of TJGdata.
template <auto Vector>
struct Rows {
    using Table = std::remove_reference_t<decltype(std::declval<TJGdata&>().*Vector)>;
    using Record = typename Table::value_type;
    // The byte distance between the same field in consecutive rows, which razodira_column hands
    // out as the stride.
    static constexpr std::ptrdiff_t kStride = sizeof(Record);
    static Record* Row(TJGdata& jg, std::size_t row) {
        Table& table = jg.*Vector;
        // Rows past the vector's size give nullptr, which Stored reports as "no such row".
        return row < table.size() ? &table[row] : nullptr;
    }
};

// Rows that are the entries of an array member (Mojisyu).
template <auto Array>
struct ArrayRows {
    using Record = std::remove_reference_t<decltype((std::declval<TJGdata&>().*Array)[0])>;
    static constexpr std::ptrdiff_t kStride = sizeof(Record);
    static Record* Row(TJGdata& jg, std::size_t row) {
        auto& array = jg.*Array;
        // std::size gives the built-in array's length, so rows never run past the fixed array.
        return row < std::size(array) ? &array[row] : nullptr;
    }
};

// The drawing's one row: the TJGdata itself.
struct DrawingRow {
    using Record = TJGdata;
    // There is only one row, so there is no distance to a next row.
    static constexpr std::ptrdiff_t kStride = 0;
    static Record* Row(TJGdata& jg, std::size_t row) { return row == 0 ? &jg : nullptr; }
};

// The end of a path: the value itself. An empty path, as in Add<Rows<&J::LayStat>>, makes the row
// record the value.
template <typename Record>
Record& Follow(Record& record) {
    return record;
}
// Applies one member pointer and recurses on the rest. For example, Follow(dim, &TJwwEntDim::txt,
// &TJwwEntText::st) reaches dim.txt.st.
template <typename Record, typename Member, typename... Rest>
auto& Follow(Record& record, Member member, Rest... rest) {
    return Follow(record.*member, rest...);
}

// The type found at the end of a path, which TypeOf turns into the field's type code.
template <typename Root, auto... Path>
using ValueOf = std::remove_reference_t<decltype(Follow(std::declval<typename Root::Record&>(), Path...))>;

// Instantiated once per path and stored as the field's `at`. It returns nullptr when the root has
// no such row.
template <typename Root, auto... Path>
void* At(TJGdata& jg, std::size_t row) {
    auto* record = Root::Row(jg, row);
    return record == nullptr ? nullptr : static_cast<void*>(&Follow(*record, Path...));
}

// Backed by bool so it initialises TField's writable flag directly.
enum Access : bool { ReadOnly = false, Writable = true };

template <typename Root, auto... Path>
void Add(std::vector<TField>& fields, std::string name, Access access = Writable) {
    // Member order here mirrors the hand-built computed fields below: name, type, writable,
    // stride, at, then readInt and readText, both null for stored values.
    fields.push_back({std::move(name), TypeOf<ValueOf<Root, Path...>>(), access, Root::kStride, &At<Root, Path...>,
                      nullptr, nullptr});
}

// --- The records, each under a path of members and a prefix of names ------------------

template <typename Root, auto... Path>
void AddAttr(std::vector<TField>& f, const std::string& p) {
    // The prefix nests, so an attribute of a dimension's line is named "lin.att.Col".
    Add<Root, Path..., &TJwwEntAttr::IPNo>(f, p + "IPNo");
    Add<Root, Path..., &TJwwEntAttr::LGrp>(f, p + "LGrp");
    Add<Root, Path..., &TJwwEntAttr::Lay>(f, p + "Lay");
    Add<Root, Path..., &TJwwEntAttr::Col>(f, p + "Col");
    Add<Root, Path..., &TJwwEntAttr::Ltp>(f, p + "Ltp");
    Add<Root, Path..., &TJwwEntAttr::Wid>(f, p + "Wid");
    Add<Root, Path..., &TJwwEntAttr::Attr>(f, p + "Attr");
}

template <typename Root, auto... Path>
void AddLine(std::vector<TField>& f, const std::string& p) {
    // The attribute comes first, so a line's first seven fields are its attribute fields.
    AddAttr<Root, Path..., &TJwwEntLine::att>(f, p + "att.");
    Add<Root, Path..., &TJwwEntLine::CrvNo>(f, p + "CrvNo");
    Add<Root, Path..., &TJwwEntLine::x1>(f, p + "x1");
    Add<Root, Path..., &TJwwEntLine::y1>(f, p + "y1");
    Add<Root, Path..., &TJwwEntLine::x2>(f, p + "x2");
    Add<Root, Path..., &TJwwEntLine::y2>(f, p + "y2");
}

template <typename Root, auto... Path>
void AddText(std::vector<TField>& f, const std::string& p) {
    AddAttr<Root, Path..., &TJwwEntText::att>(f, p + "att.");
    Add<Root, Path..., &TJwwEntText::no>(f, p + "no");
    Add<Root, Path..., &TJwwEntText::cc>(f, p + "cc");
    Add<Root, Path..., &TJwwEntText::cn>(f, p + "cn");
    Add<Root, Path..., &TJwwEntText::mw>(f, p + "mw");
    Add<Root, Path..., &TJwwEntText::mh>(f, p + "mh");
    Add<Root, Path..., &TJwwEntText::md>(f, p + "md");
    Add<Root, Path..., &TJwwEntText::x1>(f, p + "x1");
    Add<Root, Path..., &TJwwEntText::y1>(f, p + "y1");
    Add<Root, Path..., &TJwwEntText::x2>(f, p + "x2");
    Add<Root, Path..., &TJwwEntText::y2>(f, p + "y2");
    Add<Root, Path..., &TJwwEntText::fo>(f, p + "fo");
    Add<Root, Path..., &TJwwEntText::st>(f, p + "st");
}

template <typename Root>
void AddCircle(std::vector<TField>& f) {
    // Circles are only ever a table's own record, so their names carry no prefix.
    AddAttr<Root, &TJwwEntCircle::att>(f, "att.");
    Add<Root, &TJwwEntCircle::cx>(f, "cx");
    Add<Root, &TJwwEntCircle::cy>(f, "cy");
    Add<Root, &TJwwEntCircle::cr>(f, "cr");
}

template <typename Root>
void AddArc(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntArc::att>(f, "att.");
    Add<Root, &TJwwEntArc::cx>(f, "cx");
    Add<Root, &TJwwEntArc::cy>(f, "cy");
    Add<Root, &TJwwEntArc::cr>(f, "cr");
    Add<Root, &TJwwEntArc::sa>(f, "sa");
    Add<Root, &TJwwEntArc::ea>(f, "ea");
    Add<Root, &TJwwEntArc::he>(f, "he");
    Add<Root, &TJwwEntArc::ka>(f, "ka");
}

template <typename Root>
void AddPoint(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntPnt::att>(f, "att.");
    Add<Root, &TJwwEntPnt::px>(f, "px");
    Add<Root, &TJwwEntPnt::py>(f, "py");
}

template <typename Root>
void AddMark(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntMark::att>(f, "att.");
    Add<Root, &TJwwEntMark::px>(f, "px");
    Add<Root, &TJwwEntMark::py>(f, "py");
    Add<Root, &TJwwEntMark::bai>(f, "bai");
    Add<Root, &TJwwEntMark::ang>(f, "ang");
    Add<Root, &TJwwEntMark::cod>(f, "cod");
}

template <typename Root>
void AddDim(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntDim::att>(f, "att.");
    // A dimension combines three records, giving names under "att.", "lin." and "txt." (for
    // example "lin.x1" and "txt.st").
    AddLine<Root, &TJwwEntDim::lin>(f, "lin.");
    AddText<Root, &TJwwEntDim::txt>(f, "txt.");
}

template <typename Root>
void AddBlock(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntBlk::att>(f, "att.");
    Add<Root, &TJwwEntBlk::px>(f, "px");
    Add<Root, &TJwwEntBlk::py>(f, "py");
    Add<Root, &TJwwEntBlk::nam>(f, "nam");
}

template <typename Root>
void AddSolid2(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntSld2::att>(f, "att.");
    Add<Root, &TJwwEntSld2::Color>(f, "Color");
    Add<Root, &TJwwEntSld2::x1>(f, "x1");
    Add<Root, &TJwwEntSld2::y1>(f, "y1");
    Add<Root, &TJwwEntSld2::x2>(f, "x2");
    Add<Root, &TJwwEntSld2::y2>(f, "y2");
}

template <typename Root>
void AddSolid3(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntSld3::att>(f, "att.");
    Add<Root, &TJwwEntSld3::Color>(f, "Color");
    Add<Root, &TJwwEntSld3::x1>(f, "x1");
    Add<Root, &TJwwEntSld3::y1>(f, "y1");
    Add<Root, &TJwwEntSld3::x2>(f, "x2");
    Add<Root, &TJwwEntSld3::y2>(f, "y2");
    Add<Root, &TJwwEntSld3::x3>(f, "x3");
    Add<Root, &TJwwEntSld3::y3>(f, "y3");
}

template <typename Root>
void AddSolid4(std::vector<TField>& f) {
    AddAttr<Root, &TJwwEntSld4::att>(f, "att.");
    Add<Root, &TJwwEntSld4::Color>(f, "Color");
    Add<Root, &TJwwEntSld4::x1>(f, "x1");
    Add<Root, &TJwwEntSld4::y1>(f, "y1");
    Add<Root, &TJwwEntSld4::x2>(f, "x2");
    Add<Root, &TJwwEntSld4::y2>(f, "y2");
    Add<Root, &TJwwEntSld4::x3>(f, "x3");
    Add<Root, &TJwwEntSld4::y3>(f, "y3");
    Add<Root, &TJwwEntSld4::x4>(f, "x4");
    Add<Root, &TJwwEntSld4::y4>(f, "y4");
}

// The fields that circular and ring solids share, in their record order.
template <typename Root, typename Solid>
void AddRoundSolid(std::vector<TField>& f) {
    // Shared by all four round solid kinds. The kind-specific field ("fl" or "ri") is always added
    // last, so these first fields are numbered alike across the four tables.
    AddAttr<Root, &Solid::att>(f, "att.");
    Add<Root, &Solid::Color>(f, "Color");
    Add<Root, &Solid::cx>(f, "cx");
    Add<Root, &Solid::cy>(f, "cy");
    Add<Root, &Solid::cr>(f, "cr");
    Add<Root, &Solid::he>(f, "he");
    Add<Root, &Solid::ka>(f, "ka");
    Add<Root, &Solid::sa>(f, "sa");
    Add<Root, &Solid::da>(f, "da");
}

template <typename Root>
void AddSolidC(std::vector<TField>& f) {
    AddRoundSolid<Root, TJwwEntSldC>(f);
    Add<Root, &TJwwEntSldC::fl>(f, "fl");
}

template <typename Root>
void AddSolidD(std::vector<TField>& f) {
    AddRoundSolid<Root, TJwwEntSldD>(f);
    Add<Root, &TJwwEntSldD::ri>(f, "ri");
}

// --- Row counts -------------------------------------------------------------------------------

// The entries of a table that hold data (ValidCount).
template <auto Vector, auto Count>
std::size_t Counted(const TJGdata& jg) {
    // Pairs a vector with the count member kept beside it. ValidCount decides how many of its
    // entries are rows.
    return ValidCount(jg.*Vector, jg.*Count);
}

// The rows that every vector of a set of tables indexed alike holds.
template <auto... Vectors>
std::size_t Common(const TJGdata& jg) {
    // The smallest size wins. For example, with 10 layer states and 8 layer names the table has 8
    // rows, so every field of a row exists in each vector.
    return std::min({(jg.*Vectors).size()...});
}

// The drawing table always has exactly one row, matching DrawingRow.
std::size_t OneRow(const TJGdata&) { return 1; }
std::size_t TextKinds(const TJGdata& jg) { return std::size(jg.Mojisyu); }

// An empty optional means no file was read, and it is reported as RAZODIRA_NOT_READ. The final
// return covers any value outside the four listed encodings.
std::int32_t EncodingRead(const TJGdata& jg, std::size_t) {
    if (!jg.FileEncoding) return RAZODIRA_NOT_READ;
    switch (*jg.FileEncoding) {
        case platform::TextEncoding::Ansi: return RAZODIRA_ANSI;
        case platform::TextEncoding::Utf8Bom: return RAZODIRA_UTF8_BOM;
        case platform::TextEncoding::Utf16LE: return RAZODIRA_UTF16_LE;
        case platform::TextEncoding::Utf16BE: return RAZODIRA_UTF16_BE;
    }
    return RAZODIRA_NOT_READ;
}

// Returns a copy. razodira_get_text converts it into the document's buffer before the copy goes
// away.
std::u16string CommandLine(const TJGdata& jg, std::size_t row) { return jg.t_Mem[row]; }

std::int32_t SkipReasonOf(const TJGdata& jg, std::size_t row) {
    // Hands out the reason's underlying value as a plain int32.
    return static_cast<std::int32_t>(jg.EntSkippedReason[row]);
}

// --- The tables ------------------------------------------------------------------------------

std::array<TTable, RAZODIRA_TABLE_COUNT> Describe() {
    // Value-initialised, so a table number that Describe never fills has no fields and a null rows
    // function.
    std::array<TTable, RAZODIRA_TABLE_COUNT> t{};

    {
        using R = DrawingRow;
        auto& f = t[RAZODIRA_DRAWING].fields;
        t[RAZODIRA_DRAWING].rows = &OneRow;
        Add<R, &TJGdata::MojiCode>(f, "MojiCode");
        // Computed, with no storage or stride. Only razodira_get_int can read it; setters and
        // razodira_column reject it for lacking `at`.
        f.push_back({"FileEncoding", RAZODIRA_INT32, ReadOnly, 0, nullptr, &EncodingRead, nullptr});
        Add<R, &TJGdata::Jikukaku>(f, "Jikukaku");
        Add<R, &TJGdata::ZumenFile>(f, "ZumenFile");
        Add<R, &TJGdata::ZumenXsize>(f, "ZumenXsize");
        Add<R, &TJGdata::ZumenYsize>(f, "ZumenYsize");
        Add<R, &TJGdata::Zusun>(f, "Zusun");
        Add<R, &TJGdata::AreaX1>(f, "AreaX1");
        Add<R, &TJGdata::AreaY1>(f, "AreaY1");
        Add<R, &TJGdata::AreaX2>(f, "AreaX2");
        Add<R, &TJGdata::AreaY2>(f, "AreaY2");
        Add<R, &TJGdata::CurLGrp>(f, "CurLGrp");
        Add<R, &TJGdata::CurLay>(f, "CurLay");
        Add<R, &TJGdata::CurCol>(f, "CurCol");
        Add<R, &TJGdata::CurLtp>(f, "CurLtp");
        Add<R, &TJGdata::CurWid>(f, "CurWid");
        Add<R, &TJGdata::CurMjs>(f, "CurMjs");
        Add<R, &TJGdata::CurMjsW>(f, "CurMjsW");
        Add<R, &TJGdata::CurMjsH>(f, "CurMjsH");
        Add<R, &TJGdata::CurMjsD>(f, "CurMjsD");
        Add<R, &TJGdata::CurMjsC>(f, "CurMjsC");
        Add<R, &TJGdata::CurFont>(f, "CurFont");
        Add<R, &TJGdata::IPointN>(f, "IPointN");
        Add<R, &TJGdata::WidF>(f, "WidF");
        Add<R, &TJGdata::aCol>(f, "aCol");
        Add<R, &TJGdata::aSCol>(f, "aSCol");
        // The drawing's own line record, reachable under the "EntSunLine." prefix.
        AddLine<R, &TJGdata::EntSunLine>(f, "EntSunLine.");
    }

    // The describe argument may be a generic lambda or a plain instantiation such as
    // AddCircle<Rows<&J::EntCirc>>. Both are called on the table's field vector.
    const auto table = [&t](std::int32_t number, std::size_t (*rows)(const TJGdata&), auto describe) {
        t[static_cast<std::size_t>(number)].rows = rows;
        describe(t[static_cast<std::size_t>(number)].fields);
    };
    using J = TJGdata;
    table(RAZODIRA_LINES, &Counted<&J::EntLine, &J::EntLineN>, [](auto& f) { AddLine<Rows<&J::EntLine>>(f, ""); });
    table(RAZODIRA_CIRCLES, &Counted<&J::EntCirc, &J::EntCircN>, AddCircle<Rows<&J::EntCirc>>);
    table(RAZODIRA_ARCS, &Counted<&J::EntArc, &J::EntArcN>, AddArc<Rows<&J::EntArc>>);
    table(RAZODIRA_TEXTS, &Counted<&J::EntText, &J::EntTextN>, [](auto& f) { AddText<Rows<&J::EntText>>(f, ""); });
    table(RAZODIRA_POINTS, &Counted<&J::EntPnt, &J::EntPntN>, AddPoint<Rows<&J::EntPnt>>);
    table(RAZODIRA_MARKS, &Counted<&J::EntMark, &J::EntMarkN>, AddMark<Rows<&J::EntMark>>);
    table(RAZODIRA_DIMS, &Counted<&J::EntDim, &J::EntDimN>, AddDim<Rows<&J::EntDim>>);
    table(RAZODIRA_BLOCKS, &Counted<&J::EntBlk, &J::EntBlkN>, AddBlock<Rows<&J::EntBlk>>);
    table(RAZODIRA_SOLIDS2, &Counted<&J::EntSld2, &J::EntSld2N>, AddSolid2<Rows<&J::EntSld2>>);
    table(RAZODIRA_SOLIDS3, &Counted<&J::EntSld3, &J::EntSld3N>, AddSolid3<Rows<&J::EntSld3>>);
    table(RAZODIRA_SOLIDS4, &Counted<&J::EntSld4, &J::EntSld4N>, AddSolid4<Rows<&J::EntSld4>>);
    table(RAZODIRA_SOLIDS_C, &Counted<&J::EntSldC, &J::EntSldCN>, AddSolidC<Rows<&J::EntSldC>>);
    // Elliptic solids share the circular solids' field layout, including "fl".
    table(RAZODIRA_SOLIDS_E, &Counted<&J::EntSldE, &J::EntSldEN>, AddSolidC<Rows<&J::EntSldE>>);
    table(RAZODIRA_SOLIDS_O, &Counted<&J::EntSldO, &J::EntSldON>, AddSolidD<Rows<&J::EntSldO>>);
    // Ring-shaped solid kinds O and G share one layout, ending in "ri".
    table(RAZODIRA_SOLIDS_G, &Counted<&J::EntSldG, &J::EntSldGN>, AddSolidD<Rows<&J::EntSldG>>);

    // The element order must agree with the tables: no entry is set from outside.
    table(RAZODIRA_ENTRIES, &Counted<&J::EntNo, &J::EntN>, [](auto& f) {
        // Read-only because each entry's kind and index tie it to a row of another table.
        Add<Rows<&J::EntNo>, &TJwwEntNo::yn>(f, "yn", ReadOnly);
        Add<Rows<&J::EntNo>, &TJwwEntNo::no>(f, "no", ReadOnly);
    });
    table(RAZODIRA_TEXT_KINDS, &TextKinds, [](auto& f) {
        using R = ArrayRows<&J::Mojisyu>;
        Add<R, &TJwwMojisyu::mw>(f, "mw");
        Add<R, &TJwwMojisyu::mh>(f, "mh");
        Add<R, &TJwwMojisyu::md>(f, "md");
        Add<R, &TJwwMojisyu::col>(f, "col");
    });
    // A row here is one index into all three parallel vectors, so the row function is Common over
    // the same three.
    table(RAZODIRA_LAYER_GROUPS, &Common<&J::LGrpScale, &J::LGrpStat, &J::LGrpName>, [](auto& f) {
        Add<Rows<&J::LGrpScale>>(f, "LGrpScale");
        Add<Rows<&J::LGrpStat>>(f, "LGrpStat");
        Add<Rows<&J::LGrpName>>(f, "LGrpName");
    });
    table(RAZODIRA_LAYERS, &Common<&J::LayStat, &J::LayName>, [](auto& f) {
        Add<Rows<&J::LayStat>>(f, "LayStat");
        Add<Rows<&J::LayName>>(f, "LayName");
    });
    table(RAZODIRA_RGB, &Common<&J::RGB>, [](auto& f) { Add<Rows<&J::RGB>>(f, "RGB"); });
    table(RAZODIRA_INDICATED_POINTS, &Common<&J::IPoints>, [](auto& f) {
        using R = Rows<&J::IPoints>;
        Add<R, &TJwwIndPoint::flg>(f, "flg");
        Add<R, &TJwwIndPoint::x>(f, "x");
        Add<R, &TJwwIndPoint::y>(f, "y");
        Add<R, &TJwwIndPoint::sta>(f, "sta");
    });
    table(RAZODIRA_SKIPPED, &Common<&J::EntSkipped, &J::EntSkippedReason>, [](auto& f) {
        // The value is the EntSkipped entry itself, readable as int32 by virtue of the
        // static_assert above.
        Add<Rows<&J::EntSkipped>>(f, "position", ReadOnly);
        // Computed through SkipReasonOf, so it has no `at` and can only be read.
        f.push_back({"reason", RAZODIRA_INT32, ReadOnly, 0, nullptr, &SkipReasonOf, nullptr});
    });
    table(RAZODIRA_COMMANDS, &Counted<&J::t_Mem, &J::t_MemN>, [](auto& f) {
        // Computed and read-only; razodira_get_text reaches it through readText.
        f.push_back({"line", RAZODIRA_TEXT, ReadOnly, 0, nullptr, nullptr, &CommandLine});
    });
    table(RAZODIRA_PLINE_SEGMENTS, &Counted<&J::t_PLine, &J::t_PLineN>, [](auto& f) {
        using R = Rows<&J::t_PLine>;
        Add<R, &TJwwPLine::x1>(f, "x1");
        Add<R, &TJwwPLine::y1>(f, "y1");
        Add<R, &TJwwPLine::x2>(f, "x2");
        Add<R, &TJwwPLine::y2>(f, "y2");
    });
    return t;
}

const std::array<TTable, RAZODIRA_TABLE_COUNT>& Tables() {
    // Built on first use. Function-local static initialisation runs once even when several threads
    // ask at the same moment, and every later call shares the same tables.
    static const std::array<TTable, RAZODIRA_TABLE_COUNT> tables = Describe();
    return tables;
}

}  // namespace

const TTable* TableOf(std::int32_t table) {
    // Rejects numbers outside 0 to RAZODIRA_TABLE_COUNT - 1 before indexing, so callers may pass
    // any int32.
    if (table < 0 || table >= RAZODIRA_TABLE_COUNT) return nullptr;
    return &Tables()[static_cast<std::size_t>(table)];
}

const TField* FieldOf(std::int32_t table, std::int32_t field) {
    const TTable* t = TableOf(table);
    // A null result covers both an unknown table and an out-of-range field, which CellOf reports
    // as "no such field".
    if (t == nullptr || field < 0 || static_cast<std::size_t>(field) >= t->fields.size()) return nullptr;
    return &t->fields[static_cast<std::size_t>(field)];
}

}  // namespace capi
