// The record handlers of the reader: one function per record of the exchange
// file, called by the dispatch table of Loading.cpp with the fields of the
// line. A friend of TJGdata, private to the library.
#pragma once

#include <cstdint>
#include <string_view>

#include "exchange/ElementRules.h"
#include "exchange/LineTokenizer.h"
#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

struct TRecordReader {
    using Fields = TLineFields;

    // Field k as a Double or an Integer; empty or no number reads as 0.
    static double F(const Fields& f, std::int32_t k) { return ToFloat(f[k]); }
    static std::int32_t I(const Fields& f, std::int32_t k) { return ToInt(f[k]); }

    // Header records (HeaderRecords.cpp).
    static void DrawingFile(TJGdata& jg, const Fields& f);     // "file="
    static void Jikukaku(TJGdata& jg, const Fields& f);        // "hk"
    static void LGrpScales(TJGdata& jg, const Fields& f);      // "hs"
    static void PaperSize(TJGdata& jg, const Fields& f);       // "hzs"
    static void MojisyuWidths(TJGdata& jg, const Fields& f);   // "hcw"
    static void MojisyuHeights(TJGdata& jg, const Fields& f);  // "hch"
    static void MojisyuSpacings(TJGdata& jg, const Fields& f); // "hcd"
    static void MojisyuColours(TJGdata& jg, const Fields& f);  // "hcc"
    static void Zusun(TJGdata& jg, const Fields& f);           // "bz"
    static void Area(TJGdata& jg, const Fields& f);            // "hn"
    static void RgbValues(TJGdata& jg, const Fields& f);       // "hrgb"
    // Names and attribute-state records.
    static void LGrpName(TJGdata& jg, const Fields& f);  // "lgn"
    static void LayName(TJGdata& jg, const Fields& f);   // "lyn"
    static void LGrp(TJGdata& jg, const Fields& f);      // "lg"
    static void Lay(TJGdata& jg, const Fields& f);       // "ly"
    static void Col(TJGdata& jg, const Fields& f);       // "lc"
    static void Ltp(TJGdata& jg, const Fields& f);       // "lt"
    static void Wid(TJGdata& jg, const Fields& f);       // "lw"
    static void Font(TJGdata& jg, const Fields& f);      // "cn$"
    static void Mjs(TJGdata& jg, const Fields& f);       // "cn"
    static void Mbs(TJGdata& jg, const Fields& f);       // "cc"
    static void AttrBit(TJGdata& jg, const Fields& f);   // "z1" to "z5"
    static void PCol(TJGdata& jg, const Fields& f);      // "pn"
    // Polyline and dimension markers, indicated points.
    static void PolylineStart(TJGdata& jg, const Fields& f);  // "pl"
    static void DimensionStart(TJGdata& jg, const Fields& f); // "msg"
    static void MarkerEnd(TJGdata& jg, const Fields& f);      // "#"
    static void IndPoint(TJGdata& jg, const Fields& f);       // "hp"
    static void IndPointNo(TJGdata& jg, const Fields& f);     // "hhp"

    // Element records (EntityRecords.cpp).
    static void Circle(TJGdata& jg, const Fields& f);      // "ci", 4 fields
    static void Arc(TJGdata& jg, const Fields& f);         // "ci", 8 or more
    static void Text(TJGdata& jg, const Fields& f);        // "ch" ... "c2", or a dimension's "cs"
    static void Point(TJGdata& jg, const Fields& f);       // "pt", 3 fields
    static void Mark(TJGdata& jg, const Fields& f);        // "pt", 6 or more
    static void Block(TJGdata& jg, const Fields& f);       // "BL"
    static void Solid2(TJGdata& jg, const Fields& f);      // "sl", 5 fields
    static void Solid3(TJGdata& jg, const Fields& f);      // "sl", 7 fields
    static void Solid4(TJGdata& jg, const Fields& f);      // "sl", 9 or more
    static void SolidC(TJGdata& jg, const Fields& f);      // "sc"
    static void SolidE(TJGdata& jg, const Fields& f);      // "se"
    static void SolidO(TJGdata& jg, const Fields& f);      // "so"
    static void SolidG(TJGdata& jg, const Fields& f);      // "sg"
    static void LineOfFour(TJGdata& jg, const Fields& f);  // four numbers

    static void Ignore(TJGdata&, const Fields&) {}

    // Helpers of the element records.
    static void EndElement(TJGdata& jg);
    static void FillText(const TJGdata& jg, TJwwEntText& t, std::int32_t no, const Fields& f);
    static void AddSolid2(TJGdata& jg, double x1, double y1, double x2, double y2);
    static void AddSolid3(TJGdata& jg, double x1, double y1, double x2, double y2, double x3, double y3);
    static void AddSolidC(TJGdata& jg, std::int32_t kind, std::vector<TJwwEntSldC>& table, std::int32_t& count,
                          const Fields& f);
    static void AddSolidD(TJGdata& jg, std::int32_t kind, std::vector<TJwwEntSldD>& table, std::int32_t& count,
                          const Fields& f);

    static constexpr std::u16string_view kAttrKeywords[] = {u"z1", u"z2", u"z3", u"z4", u"z5"};
};
