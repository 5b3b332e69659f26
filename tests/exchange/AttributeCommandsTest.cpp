// Attribute commands: the lines written and the repeats suppressed, each
// sequence of calls starting right after S_Init.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/exchange/WriterTestCases.h"

using writer_cases::Case;
using writer_cases::RunCases;

// Checks which repeats S_Col, S_Ltp, S_Wid, S_Mbs and S_PCol suppress, and how mode 1 maps
// numbers. In the case where mode 1 and mode 0 meet, S_Col(10, 1) maps to 101, the number mode 0
// has just written, so only one lc101 line appears. Widths are written only while WidF is set, and
// repeats are compared after -1 is resolved.
TEST(AttributeCommands, ColourLineTypeWidthSettingAndPointColour) {
    RunCases({
        {"first colour written although it is the initial one", [](TJGdata& jg) { jg.S_Col(1, 0); jg.S_Col(1, 0); },
         {u"lc1"}},
        {"colour 0 taken as given", [](TJGdata& jg) { jg.S_Col(0, 0); }, {u"lc0"}},
        {"mode 1: nothing below 1 is the drawing's colour",
         [](TJGdata& jg) { jg.CurCol = 7; jg.S_Col(0, 1); }, {u"lc7"}},
        {"mode 1: 12 is 103", [](TJGdata& jg) { jg.S_Col(12, 1); }, {u"lc103"}},
        {"a changed colour is written, its return too",
         [](TJGdata& jg) { jg.S_Col(5, 0); jg.S_Col(6, 0); jg.S_Col(6, 0); jg.S_Col(5, 0); },
         {u"lc5", u"lc6", u"lc5"}},
        {"mode 1 and mode 0 meeting on one host number",
         [](TJGdata& jg) { jg.S_Col(101, 0); jg.S_Col(10, 1); }, {u"lc101"}},
        {"line type mode 1 10", [](TJGdata& jg) { jg.S_Ltp(10, 1); }, {u"lt11"}},
        {"line type mode 1 19", [](TJGdata& jg) { jg.S_Ltp(19, 1); }, {u"lt31"}},
        {"line type mode 0 10", [](TJGdata& jg) { jg.S_Ltp(10, 0); jg.S_Ltp(10, 0); }, {u"lt10"}},
        {"line type mode 1 0 is the drawing's", [](TJGdata& jg) { jg.CurLtp = 3; jg.S_Ltp(0, 1); }, {u"lt3"}},
        {"no width without a width record", [](TJGdata& jg) { jg.S_Wid(5); jg.S_Wid(-1); jg.S_Wid(40000); }, {}},
        {"width out of range is 0", [](TJGdata& jg) { jg.WidF = true; jg.S_Wid(40000); }, {u"lw0"}},
        {"negative width is 0", [](TJGdata& jg) { jg.WidF = true; jg.S_Wid(-5); }, {u"lw0"}},
        {"width -1 is the drawing's",
         [](TJGdata& jg) { jg.WidF = true; jg.CurWid = 7; jg.S_Wid(-1); jg.S_Wid(7); }, {u"lw7"}},
        {"the drawing's width is range-tested too",
         [](TJGdata& jg) { jg.WidF = true; jg.CurWid = 30001; jg.S_Wid(-1); }, {u"lw0"}},
        {"largest width", [](TJGdata& jg) { jg.WidF = true; jg.S_Wid(30000); }, {u"lw30000"}},
        {"cc 9 is cc 0", [](TJGdata& jg) { jg.S_Mbs(9); jg.S_Mbs(0); jg.S_Mbs(-1); }, {u"cc0"}},
        {"cc 8 kept", [](TJGdata& jg) { jg.S_Mbs(8); jg.S_Mbs(8); }, {u"cc8"}},
        {"point colour", [](TJGdata& jg) { jg.S_PCol(1, 0); jg.S_PCol(1, 0); jg.S_PCol(12, 1); },
         {u"pn1", u"pn103"}},
    });
}

// Kind 3 is written bare and its repeat is suppressed even when the sizes differ. Kind 0 carries
// width, height, spacing and colour, and a change in any of them is written again.
TEST(AttributeCommands, TextKindAndItsSizes) {
    RunCases({
        {"kind 3 once whatever the sizes",
         [](TJGdata& jg) { jg.S_Mjs(3, 1, 1, 0, 1, 0); jg.S_Mjs(3, 9, 9, 9, 9, 0); }, {u"cn3"}},
        {"kind 0 with sizes, repeated, then a new spacing",
         [](TJGdata& jg) {
             // The kind-3 call comes first, so the kind-0 call after it is a change of kind. The
             // third call equals the second and is suppressed. The fourth differs only in spacing,
             // from 0 to 0.25, so it is written.
             jg.S_Mjs(3, 1, 1, 0, 1, 0);
             jg.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
             jg.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
             jg.S_Mjs(0, 2.5, 2.5, 0.25, 2, 0);
         },
         {u"cn3", u"cn0 2.5 2.5 0 2", u"cn0 2.5 2.5 0.25 2"}},
        {"kind 0 colour alone changed", [](TJGdata& jg) { jg.S_Mjs(0, 2, 2, 0, 1, 0); jg.S_Mjs(0, 2, 2, 0, 3, 0); },
         {u"cn0 2 2 0 1", u"cn0 2 2 0 3"}},
        {"kind 0 colour through mode 1", [](TJGdata& jg) { jg.S_Mjs(0, 1, 1, 0, 12, 1); }, {u"cn0 1 1 0 103"}},
        {"sizes kept by a numbered kind, so the same kind 0 after it is written for its kind",
         [](TJGdata& jg) {
             // Kind 4 between the two identical kind-0 calls makes the third call a change of
             // kind, so it is written again although its sizes match the first call's.
             jg.S_Mjs(0, 3, 3, 0, 2, 0);
             jg.S_Mjs(4, 0, 0, 0, 0, 0);
             jg.S_Mjs(0, 3, 3, 0, 2, 0);
         },
         {u"cn0 3 3 0 2", u"cn4", u"cn0 3 3 0 2"}},
        {"kind outside 0..10 with the drawing's kind 0 takes the drawing's sizes",
         [](TJGdata& jg) {
             // The kind 11 lies outside 0..10 and the drawing's kind is 0, so the expected line
             // takes all four values from the Cur fields. Its colour 12 stays unmapped although
             // the call passes mode 1.
             jg.CurMjs = 0;
             jg.CurMjsW = 4;
             jg.CurMjsH = 5;
             jg.CurMjsD = 0.5;
             jg.CurMjsC = 12;  // taken as it is, not mapped
             jg.S_Mjs(11, 1, 1, 1, 1, 1);
         },
         {u"cn0 4 5 0.5 12"}},
        {"kind outside 0..10 with a numbered drawing kind",
         [](TJGdata& jg) { jg.CurMjs = 4; jg.S_Mjs(-1, 1, 1, 1, 1, 0); jg.S_Mjs(4, 0, 0, 0, 0, 0); }, {u"cn4"}},
    });
}

// The empty string and "<>" both resolve to CurFont, so two calls give one line. Font names
// compare case by case, so "<a>" and "<A>" are both written.
TEST(AttributeCommands, FontByTheDrawingsFontWhenEmpty) {
    RunCases({
        {"empty and <> are the drawing's font",
         [](TJGdata& jg) { jg.CurFont = u"<Arial Narrow>"; jg.S_Font(u""); jg.S_Font(u"<>"); },
         {u"cn\"$<Arial Narrow>"}},
        {"the initial font is written once",
         [](TJGdata& jg) {
             // Passing the value read from w_Font right after S_Init still writes one line, so
             // S_Init does not count its own font as already written.
             const std::u16string initial = jg.*A::w_Font;
             jg.S_Font(initial);
             jg.S_Font(initial);
         },
         {u"cn\"$<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>"}},
        {"case counts", [](TJGdata& jg) { jg.S_Font(u"<a>"); jg.S_Font(u"<A>"); jg.S_Font(u"<A>"); },
         {u"cn\"$<a>", u"cn\"$<A>"}},
    });
}

// Every solid colour is written as colour 10 followed by its RGB value.
TEST(AttributeCommands, SolidColourAndTheColourItSets) {
    // RGB packs as r + g*256 + b*65536, so (1, 2, 3) gives 1 + 512 + 196608 = 197121, and a
    // negative blue counts as 0, giving 513. Values outside 0..0xFFFFFF, such as -1 and 0x1000000,
    // become 0, so the first two S_SCol calls write lc10 0 only once.
    RunCases({
        {"after another colour the RGB value is written again",
         [](TJGdata& jg) { jg.S_Col(5, 0); jg.S_SCol(0); }, {u"lc5", u"lc10 0"}},
        {"colour 10 recorded", [](TJGdata& jg) { jg.S_SCol(255); jg.S_Col(10, 0); jg.S_SCol(255); },
         {u"lc10 255"}},
        {"another colour after it", [](TJGdata& jg) { jg.S_SCol(255); jg.S_Col(3, 0); jg.S_SCol(255); },
         {u"lc10 255", u"lc3", u"lc10 255"}},
        {"RGB out of range is 0", [](TJGdata& jg) { jg.S_SCol(-1); jg.S_SCol(0x1000000); jg.S_SCol(0xFFFFFF); },
         {u"lc10 0", u"lc10 16777215"}},
        {"from components", [](TJGdata& jg) { jg.S_SColRGB(255, 0, 0); jg.S_SColRGB(255, 0, 0); },
         {u"lc10 255"}},
        {"a component out of range is 0", [](TJGdata& jg) { jg.S_SColRGB(300, 0, 0); }, {u"lc10 0"}},
        {"components packed", [](TJGdata& jg) { jg.S_SColRGB(1, 2, 3); jg.S_SColRGB(1, 2, -3); },
         {u"lc10 197121", u"lc10 513"}},
        // Judged by the solid colour alone: the colour number is not consulted.
        {"components after another colour, same RGB value",
         [](TJGdata& jg) { jg.S_Col(5, 0); jg.S_SColRGB(0, 0, 0); }, {u"lc5"}},
        {"the colour number is not recorded",
         [](TJGdata& jg) { jg.S_Col(5, 0); jg.S_SColRGB(255, 0, 0); jg.S_Col(5, 0); },
         {u"lc5", u"lc10 255"}},
        {"components then the same value by S_SCol", [](TJGdata& jg) { jg.S_SColRGB(0, 1, 0); jg.S_SCol(256); },
         {u"lc10 256", u"lc10 256"}},
    });
}

// Checks the shared state directly. S_Col clears the solid-colour flag but leaves the stored RGB
// value. S_SCol sets the colour number to 10 and clears the colour flag. A second S_Init sets the
// solid-colour flag again and restores colour 1.
TEST(AttributeCommands, ColourCommandsShareTheSolidColourFlag) {
    TJGdata jg;
    jg.S_Init();
    jg.S_Col(3, 0);
    EXPECT_FALSE(jg.*A::w_FlgSCol);
    EXPECT_EQ(jg.*A::w_SlCol, 0);
    // 70000 lies inside 0..0xFFFFFF, so it is stored unchanged.
    jg.S_SCol(70000);
    EXPECT_EQ(jg.*A::w_Col, 10);
    EXPECT_FALSE(jg.*A::w_FlgCol);
    EXPECT_EQ(jg.*A::w_SlCol, 70000);
    jg.S_Init();
    EXPECT_TRUE(jg.*A::w_FlgSCol);
    EXPECT_EQ(jg.*A::w_Col, 1);
}

// Bits 1, 2 and 4 of S_Attr give z1, z2 and z3. Bit 8 gives z4 unless bit 16 is set, which gives
// z5 instead, so 24 writes z5 alone. -1 has every low bit set and writes the same four lines as
// 31. In the five-count form, any non-zero count, -1 included, counts as set.
TEST(AttributeCommands, ElementFlagsAndArea) {
    RunCases({
        {"bit 16 overrides bit 8", [](TJGdata& jg) { jg.S_Attr(24); }, {u"z5"}},
        {"bits 1 and 8", [](TJGdata& jg) { jg.S_Attr(9); }, {u"z1", u"z4"}},
        {"none", [](TJGdata& jg) { jg.S_Attr(0); }, {}},
        {"all", [](TJGdata& jg) { jg.S_Attr(31); }, {u"z1", u"z2", u"z3", u"z5"}},
        {"bits above 16 ignored", [](TJGdata& jg) { jg.S_Attr(32 | 64 | 2); jg.S_Attr(-1); },
         {u"z2", u"z1", u"z2", u"z3", u"z5"}},
        {"written on every call", [](TJGdata& jg) { jg.S_Attr(1); jg.S_Attr(1); }, {u"z1", u"z1"}},
        {"five switches", [](TJGdata& jg) { jg.S_Attr(true, false, false, true, true); }, {u"z1", u"z5"}},
        {"five switches, bit 8 alone", [](TJGdata& jg) { jg.S_Attr(false, false, true, true, false); },
         {u"z3", u"z4"}},
        {"five counts, non-zero set",
         [](TJGdata& jg) { jg.S_Attr(std::int32_t{0}, 2, 0, -1, 0); }, {u"z2", u"z4"}},
        {"area",
         [](TJGdata& jg) {
             // AreaY1 is left as S_Init leaves it and appears as 0. Unlike the attribute setters,
             // S_Area writes on every call.
             jg.AreaX1 = -1.5;
             jg.AreaX2 = 1189;
             jg.AreaY2 = 841.25;
             jg.S_Area();
             jg.S_Area();
         },
         {u"hn -1.5 0 1189 841.25", u"hn -1.5 0 1189 841.25"}},
    });
}

// ConvCol and ConvLtp return 1..9 as given and return CurCol or CurLtp for anything below 1. From
// 10 up, colours add 91 (10 gives 101). Line types add 1 up to 18 (18 gives 19) and add 12 from 19
// on (19 gives 31, 25 gives 37). For INT_MAX the expected values are the sums wrapped to 32 bits,
// so INT_MAX + 91 becomes INT_MIN + 90.
TEST(AttributeCommands, NumberMappings) {
    TJGdata jg;
    jg.CurCol = 4;
    jg.CurLtp = 6;
    const struct {
        std::int32_t in, col, ltp;
    } cases[] = {
        {INT_MIN, 4, 6}, {-1, 4, 6}, {0, 4, 6}, {1, 1, 1}, {9, 9, 9}, {10, 101, 11}, {18, 109, 19},
        {19, 110, 31}, {25, 116, 37},
        // No upper bound, and no overflow into undefined behaviour.
        {INT_MAX, INT_MIN + 90, INT_MIN + 11},
    };
    for (const auto& c : cases) {
        // Streaming c.in names the input in the failure message, so a failing row can be told
        // apart from the others in the same loop.
        EXPECT_EQ(jg.ConvCol(c.in), c.col) << c.in;
        EXPECT_EQ(jg.ConvLtp(c.in), c.ltp) << c.in;
    }
}
