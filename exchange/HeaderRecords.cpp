// Header records, names and the attribute-state records of the exchange
// file: the drawing's settings, the layer tables, the running attribute state
// that the next elements take, and the drawing's current values, each taken
// from the first record of its kind.
//
// A record never writes outside its table: a name or state record while the
// running layer group or layer lies outside 0 to 15 (a program may have set
// it before loading a second file), an "hrgb" value beyond the 356th, or any
// write after DataFree released the tables is ignored.
#include <algorithm>
#include <string>

#include "exchange/RecordReader.h"

namespace {

using Fields = TLineFields;

// f0 without its first p characters.
std::u16string_view From(std::u16string_view f0, std::size_t p) {
    return p < f0.size() ? f0.substr(p) : std::u16string_view();
}

// The one character of f0 at position 2 as a hexadecimal digit; anything else 0.
std::int32_t HexDigitAt2(std::u16string_view f0) { return f0.size() < 3 ? 0 : std::max(HexDigitValue(f0[2]), 0); }

// A name: f0 from position 3, then each further field after one blank.
std::u16string NameOf(const Fields& f) {
    std::u16string name(From(f[0], 3));
    for (std::int32_t k = 1; k < f.N(); ++k) {
        name += u' ';
        name += f[k];
    }
    return name;
}

bool InGroupRange(std::int32_t v) { return v >= 0 && v <= 15; }

// Entry i of a table, or nothing when i lies outside it.
template <typename T>
T* Entry(std::vector<T>& table, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? &table[static_cast<std::size_t>(i)] : nullptr;
}

// The running layer group and layer as an index of the layer tables, or -1
// when either lies outside 0 to 15.
std::int32_t LayerIndex(std::int32_t lgrp, std::int32_t lay) {
    return InGroupRange(lgrp) && InGroupRange(lay) ? lgrp * 16 + lay : -1;
}

// The first record of a kind in the file gives the drawing's current value
// (its must-write flag marks that none was read yet); every record gives the
// value in force for the records after it.
std::int32_t TakeState(bool& first, std::int32_t& current, std::int32_t& inForce, std::int32_t v) {
    if (first) {
        current = v;
        first = false;
    }
    inForce = v;
    return v;
}

}  // namespace

// --- Header records -------------------------------------------------------------

void TRecordReader::DrawingFile(TJGdata& jg, const Fields& f) {
    // The first five characters go, wherever "file=" stands in f0.
    jg.ZumenFile = std::u16string(From(f[0], 5));
}

void TRecordReader::Jikukaku(TJGdata& jg, const Fields& f) { jg.Jikukaku = F(f, 1); }

void TRecordReader::LGrpScales(TJGdata& jg, const Fields& f) {
    for (std::int32_t g = 0; g < 16; ++g)
        if (double* scale = Entry(jg.LGrpScale, g)) *scale = F(f, g + 1);
}

void TRecordReader::PaperSize(TJGdata& jg, const Fields& f) {
    jg.ZumenXsize = F(f, 1);
    jg.ZumenYsize = F(f, 2);
}

void TRecordReader::MojisyuWidths(TJGdata& jg, const Fields& f) {
    for (std::int32_t k = 1; k <= 10; ++k) jg.Mojisyu[k].mw = F(f, k);
}

void TRecordReader::MojisyuHeights(TJGdata& jg, const Fields& f) {
    for (std::int32_t k = 1; k <= 10; ++k) jg.Mojisyu[k].mh = F(f, k);
}

void TRecordReader::MojisyuSpacings(TJGdata& jg, const Fields& f) {
    for (std::int32_t k = 1; k <= 10; ++k) jg.Mojisyu[k].md = F(f, k);
}

void TRecordReader::MojisyuColours(TJGdata& jg, const Fields& f) {
    for (std::int32_t k = 1; k <= 10; ++k) jg.Mojisyu[k].col = I(f, k);
}

void TRecordReader::Zusun(TJGdata& jg, const Fields&) { jg.Zusun = true; }

void TRecordReader::Area(TJGdata& jg, const Fields& f) {
    jg.AreaX1 = F(f, 1);
    jg.AreaY1 = F(f, 2);
    jg.AreaX2 = F(f, 3);
    jg.AreaY2 = F(f, 4);
}

void TRecordReader::RgbValues(TJGdata& jg, const Fields& f) {
    // Values beyond the table's 356 entries are ignored.
    for (std::int32_t k = 1; k < f.N(); ++k) {
        std::int32_t* value = Entry(jg.RGB, k - 1);
        if (!value) break;
        *value = I(f, k);
    }
}

// --- Names ---------------------------------------------------------------------------

void TRecordReader::LGrpName(TJGdata& jg, const Fields& f) {
    if (std::u16string* name = Entry(jg.LGrpName, jg.w_LGrp)) *name = NameOf(f);
}

void TRecordReader::LayName(TJGdata& jg, const Fields& f) {
    if (std::u16string* name = Entry(jg.LayName, LayerIndex(jg.w_LGrp, jg.w_Lay))) *name = NameOf(f);
}

// --- Attribute-state records ------------------------------------------------------------
// All but "z1" to "z5" end a polyline.

void TRecordReader::LGrp(TJGdata& jg, const Fields& f) {
    const std::int32_t v = TakeState(jg.w_FlgLGrp, jg.CurLGrp, jg.w_LGrp, HexDigitAt2(f[0]));
    if (f.N() >= 2)
        if (std::int32_t* stat = Entry(jg.LGrpStat, v)) *stat = I(f, 1);
    jg.w_CrvFl = false;
}

void TRecordReader::Lay(TJGdata& jg, const Fields& f) {
    const std::int32_t v = TakeState(jg.w_FlgLay, jg.CurLay, jg.w_Lay, HexDigitAt2(f[0]));
    if (f.N() >= 2)
        if (std::int32_t* stat = Entry(jg.LayStat, LayerIndex(jg.w_LGrp, v))) *stat = I(f, 1);
    jg.w_CrvFl = false;
}

void TRecordReader::Col(TJGdata& jg, const Fields& f) {
    const std::int32_t v = TakeState(jg.w_FlgCol, jg.CurCol, jg.w_Col, ToInt(From(f[0], 2)));
    // Colour 10 carries its free solid colour in the second field.
    if (v == 10 && f.N() >= 2) jg.w_SlCol = I(f, 1);
    jg.w_CrvFl = false;
}

void TRecordReader::Ltp(TJGdata& jg, const Fields& f) {
    TakeState(jg.w_FlgLtp, jg.CurLtp, jg.w_Ltp, ToInt(From(f[0], 2)));
    jg.w_CrvFl = false;
}

void TRecordReader::Wid(TJGdata& jg, const Fields& f) {
    TakeState(jg.w_FlgWid, jg.CurWid, jg.w_Wid, ToInt(From(f[0], 2)));
    jg.WidF = true;
    jg.w_CrvFl = false;
}

void TRecordReader::Font(TJGdata& jg, const Fields& f) {
    const std::u16string_view v = From(f[0], 3);
    if (jg.CurFont.empty()) jg.CurFont = std::u16string(v);
    jg.w_Font = std::u16string(v);
    jg.w_CrvFl = false;
}

void TRecordReader::Mjs(TJGdata& jg, const Fields& f) {
    const std::int32_t v = ToInt(From(f[0], 2));
    // Text kind 0 carries its own sizes and colour.
    const bool sizes = v == 0 && f.N() >= 5;
    if (jg.w_FlgMjs) {
        jg.CurMjs = v;
        if (sizes) {
            jg.CurMjsW = F(f, 1);
            jg.CurMjsH = F(f, 2);
            jg.CurMjsD = F(f, 3);
            jg.CurMjsC = I(f, 4);
        }
        jg.w_FlgMjs = false;
    }
    jg.w_Mjs = v;
    if (sizes) {
        jg.w_MjsW = F(f, 1);
        jg.w_MjsH = F(f, 2);
        jg.w_MjsD = F(f, 3);
        jg.w_MjsC = I(f, 4);
    }
    jg.w_CrvFl = false;
}

void TRecordReader::Mbs(TJGdata& jg, const Fields& f) {
    const std::u16string_view f0 = f[0];
    const char16_t c = f0.size() > 2 ? f0[2] : u'\0';
    jg.w_Mbs = c >= u'0' && c <= u'8' ? c - u'0' : 0;
    jg.w_CrvFl = false;
}

void TRecordReader::AttrBit(TJGdata& jg, const Fields& f) {
    // "z1" to "z5" set the bits 1, 2, 4, 8, 16; a polyline goes on over them.
    jg.w_Attr |= 1 << (f[0][1] - u'1');
}

void TRecordReader::PCol(TJGdata& jg, const Fields& f) {
    jg.w_PtCol = ToInt(From(f[0], 2));
    jg.w_CrvFl = false;
}

// --- Polyline and dimension markers ------------------------------------------------------

void TRecordReader::PolylineStart(TJGdata& jg, const Fields&) {
    ++jg.w_CrvNo;
    jg.w_CrvFl = true;
    jg.w_DimFl = false;
}

void TRecordReader::DimensionStart(TJGdata& jg, const Fields&) {
    jg.w_DimFl = true;
    jg.w_CrvFl = false;
}

void TRecordReader::MarkerEnd(TJGdata& jg, const Fields&) {
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
}

// --- Indicated points ----------------------------------------------------------------------

void TRecordReader::IndPoint(TJGdata& jg, const Fields& f) {
    // "hp" n [suffix] x y; the suffix says how the point was indicated. A
    // later suffix of this list overrides an earlier one.
    static constexpr std::u16string_view kSuffixes[] = {u"-", u"ln", u"ci", u"ch"};
    const std::u16string_view f0 = f[0];
    std::u16string_view number = From(f0, 2);
    std::int32_t sta = 0;
    for (std::int32_t s = 0; s < 4; ++s) {
        const std::size_t p = f0.find(kSuffixes[s]);
        if (p == std::u16string_view::npos) continue;
        number = p > 2 ? f0.substr(2, p - 2) : std::u16string_view();
        sta = s + 1;
    }
    const std::int32_t n = ToInt(number);
    if (n < 1 || n > 99) return;
    TJwwIndPoint* point = Entry(jg.IPoints, n);
    if (!point) return;
    *point = TJwwIndPoint{true, F(f, 1), F(f, 2), sta};
    ++jg.IPointN;
}

void TRecordReader::IndPointNo(TJGdata& jg, const Fields& f) {
    // "hhp" n [suffix]: the number that the next element takes.
    static constexpr std::u16string_view kSuffixes[] = {u"ln", u"ci", u"ch"};
    const std::u16string_view f0 = f[0];
    std::size_t e = f0.size();
    for (const std::u16string_view suffix : kSuffixes) {
        const std::size_t p = f0.find(suffix);
        if (p != std::u16string_view::npos && p >= 3) e = p - 3;
    }
    jg.w_IPNo = ToInt(f0.substr(3, e));
}
