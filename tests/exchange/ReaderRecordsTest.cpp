// Header, attribute-state and element records: their effect on the exchange
// data, the first-record rule, and the writes that must stay inside tables.
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/common/TestSupport.h"

namespace {

using testing_support::U16;

// Reads the lines in order into the same object, so running state carries from one line to the
// next.
void Feed(TJGdata& jg, std::initializer_list<std::u16string_view> lines) {
    for (const auto line : lines) A::ParseLine(jg, line);
}

// --- Header and attribute-state records ---------------------------------------------------

TEST(ReaderState, FirstRecordOfAKindGivesTheCurrentValue) {
    // The first record of each kind in a load sets both the Cur value and the running value; each
    // later one changes only the running value, reached through the A::w_ member pointers. So
    // 'lg3' then 'lg5' leave CurLGrp 3 and w_LGrp 5.
    TJGdata jg;
    Feed(jg, {u"lg3", u"ly2", u"lg5", u"ly7", u"lc4", u"lc6", u"lt2", u"lt3", u"lw1", u"lw9", u"cn0 4.5 5 0.5 2",
              u"cn3", u"cn$A", u"cn$B"});
    EXPECT_EQ(jg.CurLGrp, 3);
    EXPECT_EQ(jg.CurLay, 2);
    EXPECT_EQ(jg.*A::w_LGrp, 5);
    EXPECT_EQ(jg.*A::w_Lay, 7);
    EXPECT_EQ(jg.CurCol, 4);
    EXPECT_EQ(jg.*A::w_Col, 6);
    EXPECT_EQ(jg.CurLtp, 2);
    EXPECT_EQ(jg.CurWid, 1);
    EXPECT_EQ(jg.*A::w_Wid, 9);
    EXPECT_TRUE(jg.WidF);
    EXPECT_EQ(jg.CurMjs, 0);
    EXPECT_EQ(jg.CurMjsW, 4.5);
    EXPECT_EQ(jg.CurMjsH, 5.0);
    EXPECT_EQ(jg.CurMjsD, 0.5);
    EXPECT_EQ(jg.CurMjsC, 2);
    EXPECT_EQ(jg.*A::w_Mjs, 3);
    EXPECT_EQ(jg.*A::w_MjsW, 4.5);  // kind 3 leaves the kind-0 sizes
    EXPECT_EQ(jg.CurFont, u"A");
    EXPECT_EQ(jg.*A::w_Font, u"B");
}

// 'cn0 4.5' has two fields, too few for sizes, yet it still counts as the first text-kind record,
// so the full 'cn0 7 8 9 3' after it reaches only the running sizes and colour.
TEST(ReaderState, TextKindWithoutSizesStillTakesTheFirstRecord) {
    TJGdata jg;
    Feed(jg, {u"cn0 4.5", u"cn0 7 8 9 3"});
    EXPECT_EQ(jg.CurMjs, 0);
    EXPECT_EQ(jg.CurMjsW, 2.0);  // N = 2 took no sizes, but the flag is spent
    EXPECT_EQ(jg.*A::w_MjsW, 7.0);
    EXPECT_EQ(jg.*A::w_MjsC, 3);
}

struct ValueCase {
    const char* line;
    // Member pointer to the int32 field checked, either a public field or a running one from
    // A::w_.
    std::int32_t TJGdata::*field;
    std::int32_t value;
};

// 'lgA 2' gives group 10 and 'lyf' layer 15 because one hexadecimal digit follows the keyword, so
// 'lg12' gives 1 and 'lgz' or a bare 'lg' give 0. 'cc' keeps a first digit of 3 or 8 but turns 9
// or x into 0. 'lc-3' is a signed decimal, '$' marks hexadecimal as in '$1F' = 31, and a second
// number sets the solid colour only with colour 10.
TEST(ReaderState, ValuesOfStateRecords) {
    const ValueCase cases[] = {
        {"lgA 2", A::w_LGrp, 10}, {"lgz", A::w_LGrp, 0},   {"lg", A::w_LGrp, 0},    {"lg12", A::w_LGrp, 1},
        {"lyf", A::w_Lay, 15},    {"cc9", A::w_Mbs, 0},    {"ccx", A::w_Mbs, 0},    {"cc37", A::w_Mbs, 3},
        {"cc8", A::w_Mbs, 8},     {"lc-3", A::w_Col, -3},  {"lc", A::w_Col, 0},     {"pn5", A::w_PtCol, 5},
        {"lt$1F", A::w_Ltp, 31},  {"lc10 16711680", A::w_SlCol, 16711680},          {"lc5 99", A::w_SlCol, 0},
        {"lc10", A::w_SlCol, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh object per case, so each value comes from that one line alone.
        TJGdata jg;
        A::ParseLine(jg, U16(c.line));
        EXPECT_EQ(jg.*c.field, c.value);
    }
}

TEST(ReaderState, LayerStatesAndNames) {
    TJGdata jg;
    // 'lgA 2' sets the state of group 10 to 2; after 'lg2', 'ly3 1' sets the state of layer 2 * 16
    // + 3 = 35. Names are the fields after the keyword joined by single blanks, so the double
    // blank in '1F  ground plan' shrinks to one.
    Feed(jg, {u"lyn\"first", u"lgA 2", u"lg2", u"ly3 1", u"lgn1F  ground plan", u"lyn walls  outer "});
    EXPECT_EQ(jg.LayName[0], u"first");  // before any selection: group 0 layer 0
    EXPECT_EQ(jg.LGrpStat[10], 2);
    EXPECT_EQ(jg.LayStat[35], 1);
    EXPECT_EQ(jg.LGrpName[2], u"1F ground plan");
    EXPECT_EQ(jg.LayName[35], u" walls outer ");  // f0 "lyn" gives nothing, then one blank per field
    // A bare 'lgn' clears the name of the running group.
    Feed(jg, {u"lgn"});
    EXPECT_EQ(jg.LGrpName[2], u"");
}

TEST(ReaderState, AttributeBitsAndMarkers) {
    TJGdata jg;
    // 'z' bits are ORed into the running attribute, not added: 'z1' twice stays 1, and 'z5' adds
    // 16, giving 17.
    Feed(jg, {u"z1", u"z1"});
    EXPECT_EQ(jg.*A::w_Attr, 1);
    Feed(jg, {u"z5", u"pl"});
    EXPECT_EQ(jg.*A::w_Attr, 17);
    EXPECT_TRUE(jg.*A::w_CrvFl);
    Feed(jg, {u"z2"});
    EXPECT_TRUE(jg.*A::w_CrvFl);  // attribute bits do not end a polyline
    // 'msg' ends the open polyline and opens a dimension; '#' closes the dimension.
    Feed(jg, {u"msg"});
    EXPECT_FALSE(jg.*A::w_CrvFl);
    EXPECT_TRUE(jg.*A::w_DimFl);
    Feed(jg, {u"#"});
    EXPECT_FALSE(jg.*A::w_DimFl);
}

TEST(ReaderState, HeaderRecords) {
    TJGdata jg;
    // 'hn' with five fields sets the drawing area, 'bz' sets Zusun, and 'hcw' and 'hcc' give the
    // widths and colours of text kinds 1 to 10 in order. 'hs' needs all 16 group scales and 'hrgb'
    // eight values; one fewer changes nothing, as RGB[0] staying 0 shows.
    Feed(jg, {u"hk 1.5", u"hzs 420 297", u"hn -1 -2 3 4", u"bz x y", u"hcw 1 2 3 4 5 6 7 8 9 10",
              u"hcc 1 2 3 4 5 6 7 8 9 10", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",  // 15 numbers: nothing
              u"hrgb 1 2 3 4 5 6 7"});                                                // 7 values: nothing
    EXPECT_EQ(jg.Jikukaku, 1.5);
    EXPECT_EQ(jg.ZumenXsize, 420.0);
    EXPECT_EQ(jg.ZumenYsize, 297.0);
    EXPECT_EQ(jg.AreaX1, -1.0);
    EXPECT_EQ(jg.AreaY2, 4.0);
    EXPECT_TRUE(jg.Zusun);
    EXPECT_EQ(jg.Mojisyu[1].mw, 1.0);
    EXPECT_EQ(jg.Mojisyu[10].col, 10);
    EXPECT_EQ(jg.LGrpScale[0], 1.0);
    EXPECT_EQ(jg.RGB[0], 0);
    Feed(jg, {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", u"hrgb 1 2 3 4 5 6 7 8"});
    EXPECT_EQ(jg.LGrpScale[15], 16.0);
    EXPECT_EQ(jg.RGB[7], 8);
}

struct PointCase {
    const char* line;
    std::int32_t n;  // point stored, 0 for none
    std::int32_t sta;
};

TEST(ReaderState, IndicatedPoints) {
    // 'hpN' stores a point at IPoints[N] only for N from 1 to 99; the letters after the number
    // give sta: none 0, '-' 1, 'ln' 2, 'ci' 3, 'ch' 4. Points 0, 100, -5 or a non-number store
    // nothing.
    const PointCase cases[] = {
        {"hp1ln 10 20", 1, 2}, {"hp12- 1 2", 12, 1}, {"hp3ci 1 2", 3, 3}, {"hp4ch 1 2", 4, 4},
        {"hp5 1 2", 5, 0},     {"hp99 1 2", 99, 0},  {"hp100 1 2", 0, 0}, {"hp0 1 2", 0, 0},
        {"hp-5 1 2", 0, 0},    {"hpx 1 2", 0, 0},    {"hp5-ch 1 2", 0, 0},  // "ch" wins: the number text is "5-"
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.line);
        TJGdata jg;
        A::ParseLine(jg, U16(c.line));
        EXPECT_EQ(jg.IPointN, c.n == 0 ? 0 : 1);
        if (c.n == 0) continue;
        // The table is indexed by the point number, not by the count of points.
        const TJwwIndPoint& p = jg.IPoints[static_cast<std::size_t>(c.n)];
        EXPECT_TRUE(p.flg);
        EXPECT_EQ(p.sta, c.sta);
        EXPECT_EQ(p.y, c.n == 1 ? 20.0 : 2.0);
    }
    TJGdata jg;
    // A second 'hp5' overwrites the point, yet IPointN counts each stored record and reaches 2;
    // 'hhp12ci' sets only the running point number, ignoring the letters after it.
    Feed(jg, {u"hp5 1 2", u"hp5 3 4", u"hhp12ci"});
    EXPECT_EQ(jg.IPointN, 2);
    EXPECT_EQ(jg.IPoints[5].x, 3.0);
    EXPECT_EQ(jg.*A::w_IPNo, 12);
    Feed(jg, {u"hhp7"});
    EXPECT_EQ(jg.*A::w_IPNo, 7);
}

// --- Writes that would leave a table are ignored ---------------------------------------------

TEST(ReaderSafety, RunningLayerOutsideItsRangeWritesNothing) {
    TJGdata jg;
    jg.*A::w_LGrp = 40;  // a program's own selection (A_LGrp), kept by a second load
    jg.*A::w_Lay = -2;
    // Group 40 and layer -2 lie outside the 16 groups and 16 layers, so names and states stay as
    // they were and neither table grows.
    Feed(jg, {u"lgnName", u"lynName", u"ly3 7"});
    for (const auto& name : jg.LGrpName) EXPECT_TRUE(name.empty());
    for (const auto& name : jg.LayName) EXPECT_TRUE(name.empty());
    for (const auto stat : jg.LayStat) EXPECT_EQ(stat, 0);
    EXPECT_EQ(jg.LGrpName.size(), 16u);
    EXPECT_EQ(jg.LayName.size(), 256u);
}

TEST(ReaderSafety, LayerWithinRangeButGroupOutsideWritesNothing) {
    TJGdata jg;
    Feed(jg, {u"lg1"});
    jg.*A::w_Lay = 20;  // group 1 layer 20 would be entry 36, group 2's layer 4
    // Group and layer are each checked on their own: layer 20 is refused even though entry 36 lies
    // inside the 256-entry table.
    Feed(jg, {u"lynWrong"});
    EXPECT_TRUE(jg.LayName[36].empty());
}

TEST(ReaderSafety, ReleasedTablesTakeNoWrites) {
    TJGdata jg;
    // DataFree releases the tables: the layer, name, point and scale records then write nothing,
    // while element records still add their elements.
    jg.DataFree();
    Feed(jg, {u"lg1 2", u"ly1 2", u"lgnA", u"lynB", u"hp5 1 2", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
              u"ci 0 0 5", u"0 0 1 1"});
    EXPECT_EQ(jg.IPointN, 0);
    EXPECT_EQ(jg.EntN, 2);  // elements are appended to fresh storage
}

TEST(ReaderSafety, RgbValuesBeyondTheTableAreIgnored) {
    // Builds 'hrgb 1 2 ... 400': only the first 356 values are stored, one per entry, and the rest
    // are dropped without the table growing.
    std::u16string line = u"hrgb";
    for (int k = 1; k <= 400; ++k) {
        line += u' ';
        line += U16(std::to_string(k));
    }
    TJGdata jg;
    A::ParseLine(jg, line);
    ASSERT_EQ(jg.RGB.size(), 356u);
    EXPECT_EQ(jg.RGB[0], 1);
    EXPECT_EQ(jg.RGB[355], 356);
}

TEST(ReaderSafety, NamesOfMoreThan400WordsKeepEveryWord) {
    // A group name of 451 words, w0 to w450; every word must come back, joined by single blanks.
    std::u16string line = u"lgnw0";
    std::u16string expected = u"w0";
    for (int k = 1; k <= 450; ++k) {
        std::u16string word = u"w";
        word += U16(std::to_string(k));
        line += u' ';
        line += word;
        expected += u' ';
        expected += word;
    }
    TJGdata jg;
    A::ParseLine(jg, line);
    EXPECT_EQ(jg.LGrpName[0], expected);
}

TEST(ReaderSafety, NumbersBeyondTheRangeOfADoubleAreHeldAtItsEnds) {
    TJGdata jg;
    // Out-of-range numbers are clamped: 1e400 reads as the largest double, -1e999 as its negative,
    // and 1e-400, too small, as 0.
    Feed(jg, {u"ci 1e400 -1e999 5", u"hk 1e-400", u"0 0 1 1"});
    ASSERT_EQ(jg.EntCircN, 1);
    EXPECT_EQ(jg.EntCirc[0].cx, std::numeric_limits<double>::max());
    EXPECT_EQ(jg.EntCirc[0].cy, -std::numeric_limits<double>::max());
    EXPECT_EQ(jg.EntCirc[0].cr, 5.0);
    EXPECT_EQ(jg.Jikukaku, 0.0);
    EXPECT_EQ(jg.EntLineN, 1);  // reading goes on
}

// --- Element records -----------------------------------------------------------------------------

TEST(ReaderElements, PolylinesAreNumberedAndEndedByStateRecords) {
    TJGdata jg;
    // Trace: the line before 'pl' has number 0; 'pl' gives the next four lines number 1, with 'z1'
    // not ending it; '#' ends it, so '5 5 6 6' gets 0; the second 'pl' gives 2 until 'lc3', and
    // the third gives 3 until the circle record. Each 'pl' takes the next number.
    Feed(jg, {u"0 0 1 0", u"pl", u"0 0 1 0", u"1 0 1 1", u"z1", u"1 1 0 1", u"0 1 0 0", u"#", u"5 5 6 6", u"pl",
              u"0 0 2 2", u"lc3", u"2 2 3 3", u"pl", u"0 0 1 1", u"ci 0 0 1", u"1 1 2 2"});
    const std::int32_t expected[] = {0, 1, 1, 1, 1, 0, 2, 0, 3, 0};
    ASSERT_EQ(jg.EntLineN, 10);
    for (std::int32_t i = 0; i < 10; ++i) EXPECT_EQ(jg.EntLine[static_cast<std::size_t>(i)].CrvNo, expected[i]) << i;
    // 'z1' marks only the next line; the line after it has Attr 0 again.
    EXPECT_EQ(jg.EntLine[3].att.Attr, 1);
    EXPECT_EQ(jg.EntLine[4].att.Attr, 0);
}

TEST(ReaderElements, DimensionTakesTheWaitingLine) {
    TJGdata jg;
    // After 'msg' a four-number line is held as the waiting line instead of being added; 'cs' then
    // makes one dimension from it and the text, so no line or text element is counted.
    Feed(jg, {u"lc2", u"msg", u"z2", u"0 0 100 0", u"lc4", u"cs 40 2 1 0 \"100"});
    EXPECT_EQ(jg.EntLineN, 0);
    EXPECT_EQ(jg.EntTextN, 0);
    ASSERT_EQ(jg.EntDimN, 1);
    ASSERT_EQ(jg.EntN, 1);
    EXPECT_EQ(jg.EntNo[0].yn, kEntDim);
    const TJwwEntDim& d = jg.EntDim[0];
    EXPECT_EQ(d.lin.att.Col, 2);  // the line keeps the attributes it was read with
    EXPECT_EQ(d.lin.att.Attr, 2);
    EXPECT_EQ(d.lin.x2, 100.0);
    EXPECT_EQ(d.att.Col, 4);
    EXPECT_EQ(d.txt.no, 2);
    EXPECT_EQ(d.txt.st, u"100");
    EXPECT_FALSE(jg.*A::w_DimFl);

    // "cs" right after "msg" reuses the line still waiting.
    Feed(jg, {u"msg", u"cs 1 1 1 0 x"});
    ASSERT_EQ(jg.EntDimN, 2);
    EXPECT_EQ(jg.EntDim[1].lin.x2, 100.0);
    // Another text keyword inside a dimension is a text; the line stays waiting.
    Feed(jg, {u"msg", u"0 0 7 0", u"ch 1 1 1 0 t"});
    EXPECT_EQ(jg.EntDimN, 2);
    EXPECT_EQ(jg.EntTextN, 1);
    EXPECT_EQ(jg.EntLineN, 0);
    EXPECT_EQ(jg.EntSunLine.x2, 7.0);
}

TEST(ReaderElements, InitialWaitingLineServesADimensionWithoutALine) {
    TJGdata jg;
    Feed(jg, {u"msg", u"cs 1 1 1 0 x"});
    ASSERT_EQ(jg.EntDimN, 1);
    EXPECT_EQ(jg.EntDim[0].lin.x2, 1.0);
    EXPECT_EQ(jg.EntDim[0].lin.att.Col, 1);
}

TEST(ReaderElements, TextsTakeTheirKindsSizesAndColour) {
    // hcw and hcc give kinds 1 to 10 widths 1 to 10 and colours 11 to 20, so kind 3 takes width 3
    // and colour 13. An unquoted text keeps only its first word, a quoted one keeps its blanks,
    // and kind 0 and kinds past 10 use the running sizes and colour set by 'cn0'.
    TJGdata jg;
    Feed(jg, {u"hcc 11 12 13 14 15 16 17 18 19 20", u"hcw 1 2 3 4 5 6 7 8 9 10", u"lc5", u"cc4", u"cn3",
              u"ch 1 2 3 4 first word", u"cn0 4.5 5 0.5 6", u"c2 0 0 1 0 \"a  b", u"cn11", u"cz 0 0 1 0 z"});
    ASSERT_EQ(jg.EntTextN, 3);
    const TJwwEntText& t0 = jg.EntText[0];
    EXPECT_EQ(t0.no, 0);
    EXPECT_EQ(t0.cc, 4);
    EXPECT_EQ(t0.cn, 3);
    EXPECT_EQ(t0.mw, 3.0);
    EXPECT_EQ(t0.att.Col, 13);  // the text kind's colour, never the line colour
    EXPECT_EQ(t0.st, u"first");
    EXPECT_EQ(t0.x2, 3.0);
    EXPECT_EQ(t0.fo, U16("<ＭＳ ゴシック>"));
    const TJwwEntText& t1 = jg.EntText[1];
    EXPECT_EQ(t1.no, 9);
    EXPECT_EQ(t1.mw, 4.5);
    EXPECT_EQ(t1.md, 0.5);
    EXPECT_EQ(t1.att.Col, 6);
    EXPECT_EQ(t1.st, u"a  b");
    EXPECT_EQ(jg.EntText[2].cn, 11);  // beyond kind 10: the running sizes
    EXPECT_EQ(jg.EntText[2].att.Col, 6);
    EXPECT_EQ(jg.EntText[2].no, 8);
}

TEST(ReaderElements, AttributesApplyToOneElement) {
    TJGdata jg;
    // 'lyB' selects layer 11. The running group, layer, colour, line type and width stay on, while
    // the 'z1' bit and the 'hhp3' point number go to the circle only; 'pn7' gives the point's
    // colour, and 'lc10 255' gives the solid colour 255 with colour 10.
    Feed(jg, {u"lg2", u"lyB", u"lc3", u"lt4", u"lw5", u"pn7", u"z1", u"hhp3", u"ci 0 0 5", u"pt 1 2", u"lc10 255",
              u"sl 0 0 5 5"});
    ASSERT_EQ(jg.EntCircN, 1);
    const TJwwEntAttr& a = jg.EntCirc[0].att;
    EXPECT_EQ(a.Attr, 1);
    EXPECT_EQ(a.IPNo, 3);
    EXPECT_EQ(a.LGrp, 2);
    EXPECT_EQ(a.Lay, 11);
    EXPECT_EQ(a.Col, 3);
    EXPECT_EQ(a.Ltp, 4);
    EXPECT_EQ(a.Wid, 5);
    EXPECT_EQ(jg.EntPnt[0].att.Attr, 0);
    EXPECT_EQ(jg.EntPnt[0].att.IPNo, 0);
    EXPECT_EQ(jg.EntPnt[0].att.Col, 7);  // the point colour
    EXPECT_EQ(jg.EntSld2[0].Color, 255);
    EXPECT_EQ(jg.EntSld2[0].att.Col, 10);
}

struct SolidCase {
    const char* line;
    std::int32_t kind;
    std::vector<double> xy;  // the corners stored
};

// Corners are compared with a tolerance: 1e-12 apart still counts as the same corner, 2e-12 does
// not. Three corners with two equal become a two-corner solid of the distinct ones.
TEST(ReaderElements, SolidsWithCoincidingCornersAreReduced) {
    const SolidCase cases[] = {
        {"sl 0 0 5 5", kEntSolid2, {0, 0, 5, 5}},
        {"sl 0 0 0 0 5 5", kEntSolid2, {0, 0, 5, 5}},
        {"sl 0 0 1e-13 0 5 5", kEntSolid2, {0, 0, 5, 5}},
        {"sl 0 0 1e-12 0 5 5", kEntSolid2, {0, 0, 5, 5}},
        {"sl 0 0 2e-12 0 5 5", kEntSolid3, {0, 0, 2e-12, 0, 5, 5}},
        {"sl 0 0 5 5 5 5", kEntSolid2, {0, 0, 5, 5}},
        {"sl 0 0 1 0 1 1", kEntSolid3, {0, 0, 1, 0, 1, 1}},
        // Four corners: the first condition that holds, in this order, and the corners kept.
        {"sl 0 0 0 0 0 0 7 7", kEntSolid2, {0, 0, 7, 7}},        // P1 = P2 = P3: P1 P4
        {"sl 0 0 1 1 1 1 1 1", kEntSolid2, {0, 0, 1, 1}},        // P2 = P3 = P4: P1 P2
        {"sl 0 0 0 0 2 2 2 2", kEntSolid2, {0, 0, 2, 2}},        // P1 = P2, P3 = P4: P1 P3
        {"sl 0 0 1 0 1 1 0 0", kEntSolid3, {0, 0, 1, 0, 1, 1}},  // P4 = P1, P2 or P3: P1 P2 P3
        {"sl 0 0 1 0 0 0 1 1", kEntSolid3, {0, 0, 1, 0, 1, 1}},  // P3 = P1 or P2: P1 P2 P4
        {"sl 0 0 0 0 1 0 1 1", kEntSolid3, {0, 0, 1, 0, 1, 1}},  // P1 = P2 alone: P1 P3 P4
        {"sl 0 0 1 0 1 1 0 1", kEntSolid4, {0, 0, 1, 0, 1, 1, 0, 1}},
    };
    for (const SolidCase& c : cases) {
        SCOPED_TRACE(c.line);
        TJGdata jg;
        A::ParseLine(jg, U16(c.line));
        ASSERT_EQ(jg.EntN, 1);
        ASSERT_EQ(jg.EntNo[0].yn, c.kind);
        std::vector<double> xy;
        if (c.kind == kEntSolid2) {
            const auto& s = jg.EntSld2[0];
            xy = {s.x1, s.y1, s.x2, s.y2};
        } else if (c.kind == kEntSolid3) {
            const auto& s = jg.EntSld3[0];
            xy = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
        } else {
            const auto& s = jg.EntSld4[0];
            xy = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
        }
        EXPECT_EQ(xy, c.xy);
    }
}

TEST(ReaderElements, ElementOrderAndTableGrowth) {
    TJGdata jg;
    Feed(jg, {u"0 0 1 1", u"ci 0 0 1", u"0 0 2 2"});
    ASSERT_EQ(jg.EntN, 3);
    EXPECT_EQ(jg.EntNo[0].yn, kEntLine);
    EXPECT_EQ(jg.EntNo[1].yn, kEntCircle);
    EXPECT_EQ(jg.EntNo[2].yn, kEntLine);
    EXPECT_EQ(jg.EntNo[2].no, 1);
    for (int k = 0; k < 1000; ++k) A::ParseLine(jg, u"ci 0 0 1");
    EXPECT_EQ(jg.EntCircN, 1001);
    EXPECT_EQ(jg.EntCirc.size(), 2000u);
    EXPECT_EQ(jg.EntNo[static_cast<std::size_t>(jg.EntN - 1)].no, 1000);
    EXPECT_EQ(jg.EntNo.size(), 2000u);
    EXPECT_EQ(jg.EntLine.size(), 1000u);
}

TEST(ReaderElements, FixedFieldRecords) {
    TJGdata jg;
    // Fields after the position fill each record's own members in order: arc fields 4 to 7, the
    // mark's scale, angle and code, a quoted block name with its double blank, the last two 'sc'
    // fields, and a last 'so' field that keeps its fraction.
    Feed(jg, {u"ci 1 2 3 4 5 6 7", u"pt 1 2 3 4 5", u"BL 1 2 \"door  A", u"sc 1 2 3 4 5 6 7 8", u"so 1 2 3 4 5 6 7 8.5"});
    const TJwwEntArc& arc = jg.EntArc[0];
    EXPECT_EQ(arc.sa, 4.0);
    EXPECT_EQ(arc.ea, 5.0);
    EXPECT_EQ(arc.he, 6.0);
    EXPECT_EQ(arc.ka, 7.0);
    EXPECT_EQ(jg.EntMark[0].bai, 3.0);
    EXPECT_EQ(jg.EntMark[0].ang, 4.0);
    EXPECT_EQ(jg.EntMark[0].cod, 5);
    EXPECT_EQ(jg.EntBlk[0].nam, u"door  A");
    EXPECT_EQ(jg.EntSldC[0].da, 7.0);
    EXPECT_EQ(jg.EntSldC[0].fl, 8);
    EXPECT_EQ(jg.EntSldO[0].ri, 8.5);
}

}  // namespace
