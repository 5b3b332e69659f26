// Drawing commands: the line forms, the rejection of degenerate input and the
// collected polyline segments.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/exchange/WriterTestCases.h"

using writer_cases::Case;
using writer_cases::RunCases;

// Each case lists the lines its calls must write, and an empty list means every call in it is
// refused. A line of 1e-11 is dropped while one of exactly 1e-10 is written, yet a circle radius
// of 1e-10 is refused.
TEST(DrawingCommands, LinesPointsMarksCirclesArcs) {
    // Marks keep codes -7 and 11, while 20, -8 and 12 all become -3. A factor within the tolerance
    // of zero becomes 1, while a negative factor and an angle of 370 pass as given. An arc is
    // refused for a flatness of 0 or 1e-11 or for a negative radius, but is written with a
    // negative flatness and with angles past 360.
    RunCases({
        {"line", [](TJGdata& jg) { jg.S_Line(0, 0, 10, 0); }, {u"0 0 10 0"}},
        {"line of zero length", [](TJGdata& jg) { jg.S_Line(5, 5, 5, 5); }, {}},
        {"line shorter than the tolerance", [](TJGdata& jg) { jg.S_Line(0, 0, 0.00000000001, 0); }, {}},
        {"line one tolerance long", [](TJGdata& jg) { jg.S_Line(0, 0, 1e-10, 0); }, {u"0 0 1E-10 0"}},
        {"line along y only", [](TJGdata& jg) { jg.S_Line(1, 1, 1, 1.5); }, {u"1 1 1 1.5"}},
        {"negative coordinates", [](TJGdata& jg) { jg.S_Line(-1.5, 2, 3, -4.25); }, {u"-1.5 2 3 -4.25"}},
        {"polyline brackets", [](TJGdata& jg) { jg.S_PLineStart(); jg.S_PLineEnd(); }, {u"pl", u"#"}},
        {"point", [](TJGdata& jg) { jg.S_Ten(1.5, -2); }, {u"pt 1.5 -2"}},
        {"mark code and factor fixed", [](TJGdata& jg) { jg.S_Mark(1, 2, 0, 45, 20); }, {u"pt 1 2 1 45 -3"}},
        {"mark lowest code", [](TJGdata& jg) { jg.S_Mark(1, 2, 2, 0, -7); }, {u"pt 1 2 2 0 -7"}},
        {"mark codes at and past the ends",
         [](TJGdata& jg) { jg.S_Mark(0, 0, 1, 0, 11); jg.S_Mark(0, 0, 1, 0, -8); jg.S_Mark(0, 0, 1, 0, 12); },
         {u"pt 0 0 1 0 11", u"pt 0 0 1 0 -3", u"pt 0 0 1 0 -3"}},
        {"mark factor near zero is 1, negative kept",
         [](TJGdata& jg) { jg.S_Mark(0, 0, -1e-11, 0, 1); jg.S_Mark(0, 0, -2, 370, 1); },
         {u"pt 0 0 1 0 1", u"pt 0 0 -2 370 1"}},
        {"circle", [](TJGdata& jg) { jg.S_Circle(1, 2, 3); }, {u"ci 1 2 3"}},
        {"circle radius 0, negative, at the tolerance",
         [](TJGdata& jg) { jg.S_Circle(0, 0, 0); jg.S_Circle(0, 0, -2); jg.S_Circle(0, 0, 1e-10); }, {}},
        {"arc", [](TJGdata& jg) { jg.S_Arc(0, 0, 5, 0, 90, 1, 0); }, {u"ci 0 0 5 0 90 1 0"}},
        {"arc with flatness zero", [](TJGdata& jg) { jg.S_Arc(0, 0, 5, 0, 90, 0, 0); jg.S_Arc(0, 0, 5, 0, 90, 1e-11, 0); },
         {}},
        {"arc with negative flatness, other values unchanged",
         [](TJGdata& jg) { jg.S_Arc(0, 0, 5, -30, 400, -0.5, 30); }, {u"ci 0 0 5 -30 400 -0.5 30"}},
        {"arc with negative radius", [](TJGdata& jg) { jg.S_Arc(0, 0, -5, 0, 90, 1, 0); }, {}},
    });
}

// Keys 1 to 9 each pick their own command word, and 0, 10, 12 and -1 all fall back to ch. A text
// is refused when both direction components are within the tolerance of zero, or when it holds
// only blanks, U+3000 and tabs included; otherwise it is written unchanged after the quote. A
// blank dimension text is replaced by the line's length rounded at ten decimal places: (0,0)-(3,4)
// gives 5, and 9.99999999996 carries to 10.
TEST(DrawingCommands, TextsAndDimensions) {
    RunCases({
        {"text", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 10, 0, u"abc"); }, {u"ch 0 0 10 0 \"abc"}},
        {"text keys",
         [](TJGdata& jg) {
             for (const int no : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, -1}) jg.S_Text(no, 0, 0, 1, 0, u"a");
         },
         {u"cv 0 0 1 0 \"a", u"cs 0 0 1 0 \"a", u"cr 0 0 1 0 \"a", u"co 0 0 1 0 \"a", u"cp 0 0 1 0 \"a",
          u"ct 0 0 1 0 \"a", u"ck 0 0 1 0 \"a", u"cz 0 0 1 0 \"a", u"c2 0 0 1 0 \"a", u"ch 0 0 1 0 \"a",
          u"ch 0 0 1 0 \"a", u"ch 0 0 1 0 \"a"}},
        {"text without direction", [](TJGdata& jg) { jg.S_Text(0, 1, 1, 0, 0, u"abc"); jg.S_Text(0, 1, 1, 1e-11, -1e-11, u"abc"); },
         {}},
        {"text upward", [](TJGdata& jg) { jg.S_Text(0, 0, 0, 0, 5, u"abc"); }, {u"ch 0 0 0 5 \"abc"}},
        {"text of blanks only",
         [](TJGdata& jg) { jg.S_Text(0, 0, 0, 1, 0, u""); jg.S_Text(0, 0, 0, 1, 0, u" \u3000\t "); }, {}},
        {"text written unchanged, blanks and quotes kept",
         [](TJGdata& jg) { jg.S_Text(3, 0, 0, 1, 0, u"  a \"b\" \u3000"); }, {u"cr 0 0 1 0 \"  a \"b\" \u3000"}},
        {"dimension of a blank text: its length",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 10, 0, u""); }, {u"msg", u"0 0 3 4", u"cs 1 2 10 0 \"5"}},
        {"dimension length rounded at ten places",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" \u3000"); },
         {u"msg", u"0 0 1 1", u"cs 0 0 1 0 \"1.4142135624"}},
        {"dimension length of a tiny line",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 0, 3e-10, 0, 0, 1, 0, u""); }, {u"msg", u"0 0 0 3E-10", u"cs 0 0 1 0 \"3E-10"}},
        {"dimension length with a carry into the units",
         [](TJGdata& jg) { jg.S_Dim(0, 0, 9.99999999996, 0, 0, 0, 1, 0, u""); },
         {u"msg", u"0 0 9.99999999996 0", u"cs 0 0 1 0 \"10"}},
        {"dimension text given", [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 0, 1, u" 5 m"); },
         {u"msg", u"0 0 3 4", u"cs 1 2 0 1 \" 5 m"}},
        {"dimension of zero length", [](TJGdata& jg) { jg.S_Dim(1, 1, 1, 1, 0, 0, 1, 0, u"x"); }, {}},
        {"dimension text without direction", [](TJGdata& jg) { jg.S_Dim(0, 0, 3, 4, 1, 2, 0, 0, u"x"); }, {}},
    });
}

// P1 = P2 is tested before P3 = P1 and leaves the triangle P1 P3 P4. P1 = P3 or P2 = P4 refuses
// the solid. P4 = P1 or P4 = P3 gives P1 P2 P3, and P3 = P2 gives P1 P2 P4. Three points are
// refused only when two coincide, so collinear ones are written.
TEST(DrawingCommands, Solids) {
    RunCases({
        {"two points", [](TJGdata& jg) { jg.S_Solid2(0, 0, 5, 5); jg.S_Solid2(1, 1, 1, 1); }, {u"sl 0 0 5 5"}},
        {"three points in a line written", [](TJGdata& jg) { jg.S_Solid3(0, 0, 1, 0, 2, 0); },
         {u"sl 0 0 1 0 2 0"}},
        {"three points, any two coinciding",
         [](TJGdata& jg) { jg.S_Solid3(0, 0, 0, 0, 2, 0); jg.S_Solid3(0, 0, 1, 0, 0, 0); jg.S_Solid3(0, 0, 1, 0, 1, 0); },
         {}},
        {"four points", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); }, {u"sl 0 0 1 0 1 1 0 1"}},
        {"P1 = P2: triangle P1 P3 P4", [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 1, 1, 0, 1); },
         {u"sl 0 0 1 1 0 1"}},
        {"P1 = P3 or P2 = P4: nothing",
         [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 0, 0, 0, 1); jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
        {"P1 = P2 and P3 = P4: nothing", [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 1, 1, 1, 1); }, {}},
        {"P4 = P1: triangle P1 P2 P3", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
         {u"sl 0 0 1 0 1 1"}},
        {"P3 = P2: triangle P1 P2 P4", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 0, 0, 1); },
         {u"sl 0 0 1 0 0 1"}},
        {"P4 = P3: triangle P1 P2 P3", [](TJGdata& jg) { jg.S_Solid4(0, 0, 1, 0, 1, 1, 1, 1); },
         {u"sl 0 0 1 0 1 1"}},
        {"P1 = P2 decides before P3 = P1", [](TJGdata& jg) { jg.S_Solid4(0, 0, 0, 0, 0, 0, 0, 1); }, {}},
        {"circular solid codes",
         [](TJGdata& jg) {
             // S_SolidC writes codes 0, 5, 100 and -1 and drops 3 and 1, so six calls give four
             // lines.
             for (const int cod : {0, 5, 100, -1, 3, 1}) jg.S_SolidC(0, 0, 5, 1, 0, 0, 360, cod);
         },
         {u"sc 0 0 5 1 0 0 360 0", u"sc 0 0 5 1 0 0 360 5", u"sc 0 0 5 1 0 0 360 100",
          u"sc 0 0 5 1 0 0 360 -1"}},
        {"second circular solid codes",
         [](TJGdata& jg) {
             // S_SolidD drops 5 and -1, which S_SolidC writes, leaving two lines.
             for (const int cod : {0, 100, 5, -1}) jg.S_SolidD(1, 2, 5, -1, 0.5, 10, 20, cod);
         },
         {u"se 1 2 5 -1 0.5 10 20 0", u"se 1 2 5 -1 0.5 10 20 100"}},
        {"circular solids without radius or flatness",
         [](TJGdata& jg) {
             jg.S_SolidC(0, 0, 0, 1, 0, 0, 360, 0);
             jg.S_SolidC(0, 0, 5, 0, 0, 0, 360, 0);
             jg.S_SolidD(0, 0, -5, 1, 0, 0, 360, 0);
         },
         {}},
        {"ring solids", [](TJGdata& jg) { jg.S_SolidO(0, 0, 5, 1, 0, 0, 360, 2); jg.S_SolidG(0, 0, 5, 1, 0, 0, 360, 2); },
         {u"so 0 0 5 1 0 0 360 2", u"sg 0 0 5 1 0 0 360 2"}},
        {"ring solid inner radius equal, within the tolerance, zero, outside",
         [](TJGdata& jg) {
             // Each of these calls is refused: an inner radius equal to the outer 5, within the
             // tolerance of it, 0 or above it, and a zero fourth argument.
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 360, 5);
             jg.S_SolidO(0, 0, 5, 1, 0, 0, 360, 5 - 1e-11);
             jg.S_SolidG(0, 0, 5, 1, 0, 0, 360, 0);
             jg.S_SolidG(0, 0, 5, 1, 0, 0, 360, 6);
             jg.S_SolidO(0, 0, 5, 0, 0, 0, 360, 2);
         },
         {}},
    });
}

// One collected segment is written as a bare line; more are wrapped in pl and #, with zero-length
// ones skipped inside, so two zero-length segments still give an empty bracket pair.
TEST(DrawingCommands, CollectedPolylineSegments) {
    RunCases({
        {"none", [](TJGdata& jg) { jg.S_PLine(); }, {}},
        {"one: a bare line", [](TJGdata& jg) { jg.S_PLineSet(0, 0, 1, 0); jg.S_PLine(); }, {u"0 0 1 0"}},
        {"three, the second of zero length",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 1, 0);
             jg.S_PLineSet(1, 0, 1, 0);
             jg.S_PLineSet(1, 0, 1, 1);
             jg.S_PLine();
         },
         {u"pl", u"0 0 1 0", u"1 0 1 1", u"#"}},
        {"all of zero length", [](TJGdata& jg) { jg.S_PLineSet(0, 0, 0, 0); jg.S_PLineSet(1, 1, 1, 1); jg.S_PLine(); },
         {u"pl", u"#"}},
        {"written again, kept over S_Init",
         [](TJGdata& jg) {
             jg.S_PLineSet(0, 0, 1, 0);
             jg.S_PLine();
             // S_PLine keeps the collection and S_Init does not clear it, so the next S_PLine
             // writes the same line again; only S_PLineReset empties it.
             jg.S_Init();
             jg.S_PLine();
         },
         {u"0 0 1 0", u"0 0 1 0"}},
        {"reset", [](TJGdata& jg) { jg.S_PLineSet(0, 0, 1, 0); jg.S_PLineReset(); jg.S_PLine(); }, {}},
    });
}

// Unlike the element tables, which grow by a thousand, the collected segments grow by exactly one
// entry per S_PLineSet, with t_PLineN equal to the vector's size.
TEST(DrawingCommands, CollectedSegmentsGrowByOne) {
    TJGdata jg;
    for (int i = 1; i <= 1001; ++i) {
        jg.S_PLineSet(i, 0, i + 1, 0);
        ASSERT_EQ(jg.t_PLineN, i);
        ASSERT_EQ(jg.t_PLine.size(), static_cast<std::size_t>(i));
    }
    EXPECT_EQ(jg.t_PLine[1000].x1, 1001);
    jg.S_PLineReset();
    EXPECT_EQ(jg.t_PLineN, 0);
    // Capacity 0 shows the reset releases the storage rather than only clearing it, and the next
    // set starts again from an empty vector.
    EXPECT_EQ(jg.t_PLine.capacity(), 0u);
    jg.S_PLineSet(0, 0, 1, 0);
    EXPECT_EQ(jg.t_PLine.size(), 1u);
}

// S_ commands write lines without touching the working attributes. After S_Col the colour stays 3
// with its must-write flag cleared, w_FlgMjs is still set after S_Text, and S_Dim and S_Mark leave
// w_DimFl and w_Attr at false and 0.
TEST(DrawingCommands, WriterStateUntouched) {
    TJGdata jg;
    jg.S_Init();
    jg.S_Col(3, 0);
    jg.S_Text(0, 0, 0, 1, 0, u"a");
    jg.S_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"");
    jg.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
    jg.S_Mark(0, 0, 0, 0, 99);
    EXPECT_EQ(jg.*A::w_Col, 3);
    EXPECT_FALSE(jg.*A::w_FlgCol);
    EXPECT_TRUE(jg.*A::w_FlgMjs);
    EXPECT_FALSE(jg.*A::w_DimFl);
    EXPECT_EQ(jg.*A::w_Attr, 0);
}
