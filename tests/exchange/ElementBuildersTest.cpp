// Element builders: the working attributes they set, the elements they add or
// refuse, and the explicit-attribute forms.
#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"

namespace {

// A fresh exchange data object with distinct working attributes.
struct Builder {
    TJGdata jg;
    // Each setter gets a value no other uses, so a test can tell where an element's attribute came
    // from: 5 for line colour, 7 for point colour and 0x123456 for solid colour.
    Builder() {
        jg.A_LGrp(4);
        jg.A_Lay(9);
        jg.A_Col(5, 0);
        jg.A_Ltp(2, 0);
        jg.A_Wid(3);
        jg.A_PCol(7, 0);
        jg.A_SCol(0x123456);
    }
};

}  // namespace

// Each row runs one setter on a fresh object and reads the working field its member pointer names.
// Widths of -2 or above 30000 become 0, and -1 takes CurWid. A solid colour above FFFFFF becomes
// 0. RGB packs as r + g*256 + b*65536, with a component of 300 counted as 0. Attribute 24 keeps
// only 16, and bits above 16 drop, so 39 gives 7.
TEST(ElementBuilders, SettersNormaliseTheirValues) {
    struct Case {
        const char* what;
        std::function<void(TJGdata&)> set;
        std::int32_t TJGdata::*field;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"width -1 is the drawing's", [](TJGdata& jg) { jg.CurWid = 25; jg.A_Wid(-1); }, A::w_Wid, 25},
        {"width above 30000", [](TJGdata& jg) { jg.A_Wid(40000); }, A::w_Wid, 0},
        {"width -2", [](TJGdata& jg) { jg.A_Wid(-2); }, A::w_Wid, 0},
        {"cc setting 9", [](TJGdata& jg) { jg.A_Mbs(9); }, A::w_Mbs, 0},
        {"cc setting 8", [](TJGdata& jg) { jg.A_Mbs(8); }, A::w_Mbs, 8},
        {"colour in mode 1", [](TJGdata& jg) { jg.A_Col(12, 1); }, A::w_Col, 103},
        {"line type in mode 1", [](TJGdata& jg) { jg.A_Ltp(19, 1); }, A::w_Ltp, 31},
        {"solid colour above FFFFFF", [](TJGdata& jg) { jg.A_SCol(0x1000000); }, A::w_SlCol, 0},
        {"RGB components outside 0..255", [](TJGdata& jg) { jg.A_SColRGB(255, 0, 300); }, A::w_SlCol, 255},
        {"RGB packing", [](TJGdata& jg) { jg.A_SColRGB(1, 2, 3); }, A::w_SlCol, 1 + 2 * 256 + 3 * 65536},
        {"attribute bits 8 and 16", [](TJGdata& jg) { jg.A_Attr(24); }, A::w_Attr, 16},
        {"attribute bit 8", [](TJGdata& jg) { jg.A_Attr(8); }, A::w_Attr, 8},
        {"attribute bits above 16 dropped", [](TJGdata& jg) { jg.A_Attr(39); }, A::w_Attr, 7},
        {"layer group unchecked", [](TJGdata& jg) { jg.A_LGrp(99); }, A::w_LGrp, 99},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        c.set(jg);
        EXPECT_EQ(jg.*c.field, c.expected) << c.what;
    }
    // aSCol uses the same packing, so blue 255 gives 0xFF0000, and aCol holds 255 for colour 102,
    // the value GetColorDisp gives in ScreenColours.
    TJGdata jg;
    jg.A_SColRGB(0, 0, 255);
    EXPECT_EQ(jg.aSCol, 0xFF0000);
    jg.A_Col(102, 0);
    EXPECT_EQ(jg.aCol, 255);
    jg.CurFont = u"<Arial>";
    // A font of bare brackets takes CurFont.
    jg.A_Font(u"<>");
    EXPECT_EQ(jg.*A::w_Font, u"<Arial>");
}

// Kind 11 is outside the range, so kind, sizes and colour all come from the drawing's CurMjs
// values and the given ones are ignored.
TEST(ElementBuilders, TextKindOutsideTheRangeTakesTheDrawingsOwn) {
    TJGdata jg;
    jg.CurMjs = 0;
    jg.CurMjsW = 4.5;
    jg.CurMjsH = 5;
    jg.CurMjsD = 0.5;
    jg.CurMjsC = 6;
    jg.A_Mjs(11, 1, 1, 1, 1, 0);
    EXPECT_EQ(jg.*A::w_Mjs, 0);
    EXPECT_EQ(jg.*A::w_MjsW, 4.5);
    EXPECT_EQ(jg.*A::w_MjsH, 5.0);
    EXPECT_EQ(jg.*A::w_MjsD, 0.5);
    EXPECT_EQ(jg.*A::w_MjsC, 6);
    jg.A_Mjs(3, 7, 8, 9, 12, 1);  // sizes are kept whatever the kind
    EXPECT_EQ(jg.*A::w_Mjs, 3);
    EXPECT_EQ(jg.*A::w_MjsW, 7.0);
    // Colour 12 in mode 1 becomes 103, as A_Col maps it.
    EXPECT_EQ(jg.*A::w_MjsC, 103);
}

// EntN counts added elements, so each row expects 1 or 0. A line of 5e-11 is refused but one of
// 0.0001 is added, and an arc radius of exactly 1e-10 is refused. Codes are checked per kind:
// A_SolidC refuses 3 but takes -1, and A_SolidD refuses 5 but takes 100.
TEST(ElementBuilders, DegenerateGeometryIsRefused) {
    struct Case {
        const char* what;
        std::function<void(TJGdata&)> add;
        bool added;
    };
    const Case cases[] = {
        {"line shorter than the tolerance", [](TJGdata& jg) { jg.A_Line(0, 0, 0, 0.00000000005); }, false},
        {"short line", [](TJGdata& jg) { jg.A_Line(0, 0, 0, 0.0001); }, true},
        {"negative radius", [](TJGdata& jg) { jg.A_Circle(0, 0, -5); }, false},
        {"radius at the tolerance", [](TJGdata& jg) { jg.A_Arc(0, 0, 1e-10, 0, 1, 1, 0); }, false},
        {"text of blanks only", [](TJGdata& jg) { jg.A_Text(0, 0, 0, 1, 0, u"\u3000 "); }, false},
        {"text without direction", [](TJGdata& jg) { jg.A_Text(0, 0, 0, 0, 1e-11, u"a"); }, false},
        {"text upright", [](TJGdata& jg) { jg.A_Text(0, 0, 0, 0, 5, u"a"); }, true},
        {"dimension of no length", [](TJGdata& jg) { jg.A_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"x"); }, false},
        {"solid with two equal corners", [](TJGdata& jg) { jg.A_Solid3(0, 0, 1, 1, 0, 0); }, false},
        {"solid4 with p3 on p1", [](TJGdata& jg) { jg.A_Solid4(0, 0, 1, 0, 0, 0, 0, 1); }, false},
        {"solid4 with p4 on p2", [](TJGdata& jg) { jg.A_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, false},
        {"circular solid code 3", [](TJGdata& jg) { jg.A_SolidC(0, 0, 5, 1, 0, 0, 0, 3); }, false},
        {"circular solid code -1", [](TJGdata& jg) { jg.A_SolidC(0, 0, 5, 1, 0, 0, 0, -1); }, true},
        {"circular solid without h", [](TJGdata& jg) { jg.A_SolidC(0, 0, 5, 0, 0, 0, 0, 0); }, false},
        {"circular solid D code 5", [](TJGdata& jg) { jg.A_SolidD(0, 0, 5, 1, 0, 0, 0, 5); }, false},
        {"circular solid D code 100", [](TJGdata& jg) { jg.A_SolidD(0, 0, 5, 1, 0, 0, 0, 100); }, true},
        {"ring with inner radius equal", [](TJGdata& jg) { jg.A_SolidO(0, 0, 5, 1, 0, 0, 0, 5); }, false},
        {"ring without inner radius", [](TJGdata& jg) { jg.A_SolidG(0, 0, 5, 1, 0, 0, 0, 0); }, false},
        {"ring", [](TJGdata& jg) { jg.A_SolidG(0, 0, 5, 1, 0, 0, 0, 4); }, true},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        c.add(jg);
        EXPECT_EQ(jg.EntN, c.added ? 1 : 0) << c.what;
    }
}

// The line takes every working attribute, but points and marks use point colour 7 instead of line
// colour 5. A mark factor 0 becomes 1 and code 12 becomes -3, and the arc given 0 as its sixth
// argument is added with he 1.
TEST(ElementBuilders, AddedElementsTakeTheWorkingAttributes) {
    Builder b;
    TJGdata& jg = b.jg;
    jg.A_Attr(5);
    jg.A_Line(0, 0, 0, 0.0001);
    jg.A_Ten(1, 2);
    jg.A_Mark(1, 2, 0, 45, 12);
    jg.A_Arc(0, 0, 5, 10, 20, 0, 0.5);
    jg.A_Solid4(0, 0, 1, 0, 1, 1, 0, 0);  // p4 on p1: the triangle p1 p2 p3
    ASSERT_EQ(jg.EntN, 5);
    const TJwwEntLine& line = jg.EntLine[0];
    EXPECT_EQ(line.att.LGrp, 4);
    EXPECT_EQ(line.att.Lay, 9);
    EXPECT_EQ(line.att.Col, 5);
    EXPECT_EQ(line.att.Ltp, 2);
    EXPECT_EQ(line.att.Wid, 3);
    EXPECT_EQ(line.att.Attr, 5);
    EXPECT_EQ(line.CrvNo, 0);
    EXPECT_EQ(jg.EntPnt[0].att.Col, 7);  // points and marks take the point colour
    EXPECT_EQ(jg.EntMark[0].att.Col, 7);
    EXPECT_EQ(jg.EntMark[0].bai, 1.0);
    EXPECT_EQ(jg.EntMark[0].cod, -3);
    EXPECT_EQ(jg.EntArc[0].he, 1.0);
    // The four-point call landed in EntSld3 as p1 p2 p3, with its third corner at (1,1) and filled
    // with the working solid colour.
    ASSERT_EQ(jg.EntSld3N, 1);
    EXPECT_EQ(jg.EntSld3[0].Color, 0x123456);
    EXPECT_EQ(jg.EntSld3[0].x3, 1.0);
    EXPECT_EQ(jg.EntSld3[0].y3, 1.0);
    // The order table records the fifth element under the triangle kind.
    EXPECT_EQ(jg.EntNo[4].yn, kEntSolid3);
}

// Kind 3 takes its Mojisyu record, so the first text gets width 4 and colour 6 instead of the
// given 9 and working colour 2; kind 0 keeps the given sizes and the working colour. Text key 12
// is stored as 0, and leading blanks stay. A blank dimension text becomes the length under key 2,
// the cs of S_Dim.
TEST(ElementBuilders, TextsAndDimensionsFollowTheTextKind) {
    TJGdata jg;
    jg.Mojisyu[3] = {4, 5, 0.5, 6};
    jg.A_Col(2, 0);
    jg.A_Mjs(3, 9, 9, 9, 9, 0);
    jg.A_Text(12, 0, 0, 1, 0, u"a b");
    jg.A_Mjs(0, 5, 5, 1, 2, 0);
    jg.A_Text(9, 0, 0, 1, 0, u" x");
    jg.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"");
    jg.A_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" \u3000");
    ASSERT_EQ(jg.EntTextN, 2);
    EXPECT_EQ(jg.EntText[0].no, 0);
    EXPECT_EQ(jg.EntText[0].cn, 3);
    EXPECT_EQ(jg.EntText[0].mw, 4.0);
    EXPECT_EQ(jg.EntText[0].att.Col, 6);
    EXPECT_EQ(jg.EntText[0].st, u"a b");
    EXPECT_EQ(jg.EntText[1].no, 9);
    EXPECT_EQ(jg.EntText[1].mw, 5.0);
    EXPECT_EQ(jg.EntText[1].md, 1.0);
    EXPECT_EQ(jg.EntText[1].att.Col, 2);
    EXPECT_EQ(jg.EntText[1].st, u" x");
    ASSERT_EQ(jg.EntDimN, 2);
    EXPECT_EQ(jg.EntDim[0].txt.st, u"5");
    EXPECT_EQ(jg.EntDim[0].txt.no, 2);
    EXPECT_EQ(jg.EntDim[0].lin.x2, 3.0);
    EXPECT_EQ(jg.EntDim[1].txt.st, u"1.4142135624");
    EXPECT_EQ(jg.EntNo[2].yn, kEntDim);
}

// A call given a TJwwEntAttr uses it whole instead of the working attributes, so point and text
// take colour 3 even though kind 3 has colour 8. Only a dimension's text keeps its kind's colour
// while taking the record's other fields, and the solid colour still comes from the working state.
TEST(ElementBuilders, ExplicitAttributesReplaceTheWorkingOnes) {
    Builder b;
    TJGdata& jg = b.jg;
    jg.Mojisyu[3].col = 8;
    jg.A_Mjs(3, 0, 0, 0, 0, 0);
    const TJwwEntAttr at{11, 1, 2, 3, 4, 5, 16};
    jg.A_Ten(at, 1, 1);
    jg.A_Text(at, 0, 0, 0, 1, 0, u"t");
    jg.A_Dim(at, 0, 0, 1, 0, 0, 0, 1, 0, u"d");
    jg.A_Solid4(at, 0, 0, 0, 0, 1, 0, 1, 1);  // p1 on p2: the triangle p1 p3 p4
    jg.A_Circle(at, 0, 0, 0);                  // refused: nothing changes
    ASSERT_EQ(jg.EntN, 4);
    EXPECT_EQ(jg.EntPnt[0].att.Col, 3);
    EXPECT_EQ(jg.EntPnt[0].att.IPNo, 11);
    EXPECT_EQ(jg.EntText[0].att.Col, 3);  // the record's colour whatever the kind
    EXPECT_EQ(jg.EntDim[0].att.Attr, 16);
    EXPECT_EQ(jg.EntDim[0].lin.att.Col, 3);
    EXPECT_EQ(jg.EntDim[0].txt.att.Col, 8);  // a dimension text keeps its kind's colour
    EXPECT_EQ(jg.EntDim[0].txt.att.LGrp, 1);
    EXPECT_EQ(jg.EntSld3[0].att.Wid, 5);
    EXPECT_EQ(jg.EntSld3[0].Color, 0x123456);
    EXPECT_EQ(jg.*A::w_Col, 5);  // the working attributes are unchanged
    EXPECT_EQ(jg.*A::w_LGrp, 4);
}

// Element tables grow 1000 entries at a time, so the 1001st circle takes EntCirc to 2000. EntNo
// holds each element's kind and its index in its own table: position 1001 points to circle 1000
// because the line sits at position 1000.
TEST(ElementBuilders, TablesGrowInBlocksOfAThousand) {
    TJGdata jg;
    for (int i = 0; i < 1000; ++i) jg.A_Circle(i, 0, 1);
    EXPECT_EQ(jg.EntCirc.size(), 1000u);
    jg.A_Line(0, 0, 1, 1);
    jg.A_Circle(1000, 0, 1);
    EXPECT_EQ(jg.EntCircN, 1001);
    EXPECT_EQ(jg.EntCirc.size(), 2000u);
    EXPECT_EQ(jg.EntCirc[1000].cx, 1000.0);
    EXPECT_EQ(jg.EntN, 1002);
    EXPECT_EQ(jg.EntNo[1000].yn, kEntLine);
    EXPECT_EQ(jg.EntNo[1001].yn, kEntCircle);
    EXPECT_EQ(jg.EntNo[1001].no, 1000);
}

// GetColorDisp returns colours packed as r + g*256 + b*65536, and 0 for codes 0, 2, 10, 100, 101,
// 117 and -1.
TEST(ElementBuilders, ScreenColours) {
    struct Case {
        std::int32_t col, rgb;
    };
    const Case cases[] = {
        {1, 192 * 256 + 192 * 65536}, {2, 0}, {9, 255 + 128 * 256 + 255 * 65536}, {10, 0}, {0, 0}, {100, 0},
        {101, 0}, {102, 255}, {110, 192 + 128 * 256 + 64 * 65536}, {116, 128 + 128 * 256 + 128 * 65536}, {117, 0},
        {-1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TJGdata::GetColorDisp(c.col), c.rgb) << c.col;
}

// S_Init leaves the must-write flag set, so the first S_Col writes lc3 although A_Col already set
// 3. Once S_Col(5) has written, A_Col(3) changes the value without raising the flag, and the last
// S_Col(3) writes nothing.
TEST(ElementBuilders, ASetValueCountsAsWrittenForItsCommand) {
    TJGdata jg;
    jg.S_Init();
    jg.A_Col(3, 0);
    jg.S_Col(3, 0);  // the must-write flag is still set after S_Init
    jg.S_Col(5, 0);
    jg.A_Col(3, 0);
    jg.S_Col(3, 0);  // now it counts as written
    ASSERT_EQ(jg.t_MemN, 2);
    EXPECT_EQ(jg.t_Mem[0], u"lc3");
    EXPECT_EQ(jg.t_Mem[1], u"lc5");
}
