// Writing stored elements back: the whole buffer for small drawings built
// with the element builders, with and without overrides.
#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "tests/common/TJGdataTestAccess.h"

namespace {

using Lines = std::vector<std::u16string>;

constexpr std::int32_t K = -1;  // keep the element's own value

Lines Buffer(const TJGdata& jg) { return Lines(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN); }

// Layer group 1, layer 2, colour 3, line type 1, width 0 for what follows.
void Attributes(TJGdata& jg) {
    jg.A_LGrp(1);
    jg.A_Lay(2);
    jg.A_Col(3, 0);
    jg.A_Ltp(1, 0);
    jg.A_Wid(0);
}

// Adds a line of polyline number crv.
void PolylineLine(TJGdata& jg, double x, std::int32_t crv) {
    jg.A_Line(x, 0, x, 1);
    jg.EntLine[jg.EntLineN - 1].CrvNo = crv;
}

class EscapeHeld {
public:
    EscapeHeld() { platform::SetEscapeKeyHook([] { return true; }); }
    ~EscapeHeld() { platform::SetEscapeKeyHook(nullptr); }
};

}  // namespace

TEST(BulkOutput, KeepAllWritesEachStateCommandOnceForARun) {
    TJGdata jg;
    Attributes(jg);
    jg.A_Line(0, 0, 10, 0);
    jg.A_Attr(1);
    jg.A_Line(10, 0, 10, 5);
    jg.A_Attr(0);
    jg.A_Circle(0, 0, 5);
    jg.A_Line(3, 3, 3, 4);
    jg.EntLine[jg.EntLineN - 1].y2 = 3;  // refused by the line command; its state commands still go
    jg.A_Col(4, 0);
    jg.A_Arc(0, 0, 2, 0, 90, 1, 0);
    jg.S_Init();
    jg.S_EntAll(16, -1, K, K, K, K, K, K);
    EXPECT_EQ(Buffer(jg), (Lines{u"lg1", u"ly2", u"lc3", u"lt1", u"0 0 10 0", u"z1", u"10 0 10 5", u"ci 0 0 5",
                                 u"lc4", u"ci 0 0 2 0 90 1 0", u"lg0", u"ly0"}));
}

TEST(BulkOutput, OverridesReplaceWhatTheyName) {
    struct Case {
        const char* what;
        bool widF;
        std::int32_t a1, a3, a5, a8;
        Lines lines;
    };
    const Case cases[] = {
        {"layer group 3", false, 3, K, K, K,
         {u"lg3", u"ly2", u"lc3", u"lt1", u"0 0 10 0", u"lc5", u"sl 0 0 5 5", u"lc10 255", u"sl 1 1 2 1 2 2", u"lg0",
          u"ly0"}},
        {"no width record: no width command", false, K, K, 7, K,
         {u"lg1", u"ly2", u"lc3", u"lt1", u"0 0 10 0", u"lc5", u"sl 0 0 5 5", u"lc10 255", u"sl 1 1 2 1 2 2", u"lg0",
          u"ly0"}},
        {"width forced", true, K, K, 7, K,
         {u"lg1", u"ly2", u"lc3", u"lt1", u"lw7", u"0 0 10 0", u"lc5", u"sl 0 0 5 5", u"lc10 255", u"sl 1 1 2 1 2 2",
          u"lg0", u"ly0"}},
        {"colour 10 with RGB 255", false, K, 10, K, 255,
         {u"lg1", u"ly2", u"lc10", u"lt1", u"0 0 10 0", u"lc10 255", u"sl 0 0 5 5", u"sl 1 1 2 1 2 2", u"lg0",
          u"ly0"}},
        {"colour 7 for all", false, K, 7, K, 255,
         {u"lg1", u"ly2", u"lc7", u"lt1", u"0 0 10 0", u"sl 0 0 5 5", u"sl 1 1 2 1 2 2", u"lg0", u"ly0"}},
    };
    for (const Case& c : cases) {
        TJGdata jg;
        jg.WidF = c.widF;
        Attributes(jg);
        jg.A_Line(0, 0, 10, 0);
        jg.A_Col(5, 0);
        jg.A_SCol(0xFF00);
        jg.A_Solid2(0, 0, 5, 5);  // own colour 5: its RGB value is not used
        jg.A_Col(10, 0);
        jg.A_SCol(255);
        jg.A_Solid3(1, 1, 2, 1, 2, 2);  // own colour 10 with its own RGB 255
        jg.S_Init();
        jg.S_EntAll(c.a1, K, c.a3, K, c.a5, K, K, c.a8);
        EXPECT_EQ(Buffer(jg), c.lines) << c.what;
    }
}

TEST(BulkOutput, TextsAndDimensionsWithTheirKindOrAForcedColour) {
    for (const bool forced : {false, true}) {
        TJGdata jg;
        jg.Mojisyu[3] = {3, 3, 0, 2};
        Attributes(jg);
        jg.A_Mjs(3, 0, 0, 0, 0, 0);
        jg.A_Mbs(2);
        jg.A_Text(4, 1, 2, 3, 0, u"abc \"q\"");
        jg.A_Dim(0, 0, 3, 4, 0, 1, 1, 0, u"");
        jg.S_Init();
        jg.S_EntAll(K, K, K, K, K, forced ? 5 : K, K, K);
        const std::u16string font = u"cn\"$<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";
        const Lines expected =
            forced ? Lines{u"lg1", u"ly2", u"cn0 3 3 0 5", u"cc2", font, u"co 1 2 3 0 \"abc \"q\"", u"lc3", u"lt1",
                           u"msg", u"0 0 3 4", u"cs 0 1 1 0 \"5", u"lg0", u"ly0"}
                   : Lines{u"lg1", u"ly2", u"cn3", u"cc2", font, u"co 1 2 3 0 \"abc \"q\"", u"lc3", u"lt1", u"msg",
                           u"0 0 3 4", u"cs 0 1 1 0 \"5", u"lg0", u"ly0"};
        EXPECT_EQ(Buffer(jg), expected) << (forced ? "forced" : "own kind");
    }
}

TEST(BulkOutput, BlocksAndUnknownKindsAreSkipped) {
    TJGdata jg;
    Attributes(jg);
    TJwwEntBlk& block = jg.AddEntity(kEntBlock, jg.EntBlk, jg.EntBlkN);
    block.nam = u"door";
    jg.SetEntNo(0, 0);
    jg.SetEntNo(99, 0);
    jg.SetEntNo(kEntCircle, 5);  // points past its table
    jg.A_Ten(1, 2);
    jg.Zusun = true;
    jg.S_Init();
    jg.S_EntAllp(K, K, K, K, K, K, K, K);
    EXPECT_EQ(Buffer(jg), (Lines{u"bz", u"lg1", u"ly2", u"pn1", u"pt 1 2", u"lg0", u"ly0"}));
}

TEST(BulkOutput, PolylinesAreGroupedByNumberAfterEverythingElse) {
    TJGdata jg;
    Attributes(jg);
    PolylineLine(jg, 0, 2);  // position 0
    PolylineLine(jg, 1, 0);
    PolylineLine(jg, 2, 3);
    jg.A_Circle(0, 0, 5);    // position 3
    PolylineLine(jg, 4, 3);
    PolylineLine(jg, 5, 2);  // position 5
    PolylineLine(jg, 6, 5);  // a number carried by one line
    jg.CurLGrp = 1;
    jg.CurLay = 2;
    jg.S_Init();
    jg.S_EntAllp(K, K, K, K, K, K, K, K);
    EXPECT_EQ(Buffer(jg), (Lines{u"lg1", u"ly2", u"lc3", u"lt1", u"1 0 1 1", u"ci 0 0 5", u"pl", u"0 0 0 1",
                                 u"5 0 5 1", u"#", u"pl", u"2 0 2 1", u"4 0 4 1", u"#", u"pl", u"6 0 6 1", u"#"}));

    // The plain writer keeps element order and writes every line alone.
    jg.StopRazOdira();
    jg.S_Init();
    jg.S_EntAll(K, K, K, K, K, K, K, K);
    EXPECT_EQ(Buffer(jg), (Lines{u"lg1", u"ly2", u"lc3", u"lt1", u"0 0 0 1", u"1 0 1 1", u"2 0 2 1", u"ci 0 0 5",
                                 u"4 0 4 1", u"5 0 5 1", u"6 0 6 1"}));
}

TEST(BulkOutput, APolylineLinesAttributesAreWrittenInsideIt) {
    TJGdata jg;
    Attributes(jg);
    PolylineLine(jg, 0, 1);
    jg.A_Col(4, 0);
    jg.A_Attr(2);
    PolylineLine(jg, 1, 1);
    jg.S_Init();
    jg.S_EntAllp(K, K, K, K, K, K, K, K);
    EXPECT_EQ(Buffer(jg), (Lines{u"lg1", u"ly2", u"lc3", u"lt1", u"pl", u"0 0 0 1", u"lc4", u"z2", u"1 0 1 1", u"#",
                                 u"lg0", u"ly0"}));
}

TEST(BulkOutput, EscapeEmptiesTheBufferAndTheRestoreStillRuns) {
    for (const bool polylines : {false, true}) {
        TJGdata jg;
        Attributes(jg);
        jg.A_Circle(0, 0, 1);
        jg.Zusun = true;
        jg.S_Init();
        jg.SendMem(u"h#before");
        {
            EscapeHeld escape;
            // The caller learns that the writer was stopped.
            if (polylines) EXPECT_FALSE(jg.S_EntAllp(K, K, K, K, K, K, K, K));
            else EXPECT_FALSE(jg.S_EntAll(K, K, K, K, K, K, K, K));
        }
        EXPECT_EQ(Buffer(jg), (Lines{u"lg0", u"ly0"}));
        // Without the key every element is written, and the writer says so.
        jg.S_Init();
        if (polylines) EXPECT_TRUE(jg.S_EntAllp(K, K, K, K, K, K, K, K));
        else EXPECT_TRUE(jg.S_EntAll(K, K, K, K, K, K, K, K));
        EXPECT_EQ(Buffer(jg), (Lines{u"lg0", u"ly0", u"bz", u"lg1", u"ly2", u"lc3", u"lt1", u"ci 0 0 1", u"lg0",
                                     u"ly0"}));
    }
    // With no element no Escape test runs.
    TJGdata empty;
    empty.Zusun = true;
    empty.S_Init();
    empty.SendMem(u"h#before");
    EscapeHeld escape;
    EXPECT_TRUE(empty.S_EntAll(K, K, K, K, K, K, K, K));
    EXPECT_EQ(Buffer(empty), (Lines{u"h#before", u"bz", u"lg0", u"ly0"}));
}

// Polyline numbers are any positive Integer: the largest one ends the pass
// (it once wrapped the walk over the numbers round, which then never ended),
// and numbers that no line carries cost nothing.
TEST(BulkOutput, TheLargestPolylineNumberEndsThePolylinePass) {
    TJGdata jg;
    Attributes(jg);
    PolylineLine(jg, 0, 2147483647);
    PolylineLine(jg, 1, 2);
    PolylineLine(jg, 2, 2147483647);
    jg.S_Init();
    EXPECT_TRUE(jg.S_EntAllp(K, K, K, K, K, K, K, K));
    EXPECT_EQ(Buffer(jg), (Lines{u"lg1", u"ly2", u"lc3", u"lt1", u"pl", u"1 0 1 1", u"#", u"pl", u"0 0 0 1",
                                 u"2 0 2 1", u"#", u"lg0", u"ly0"}));
}

// The counts and the order table are public fields a program may set as it
// likes: a count beyond its table's storage, or an entry beyond its table's
// count, is never read past.
TEST(BulkOutput, CountsBeyondTheirTablesAreNeverReadPast) {
    struct Case {
        const char* what;
        void (*spoil)(TJGdata&);
    };
    const Case cases[] = {
        {"EntN beyond EntNo", [](TJGdata& jg) { jg.EntN = 5000; }},
        {"EntLineN beyond EntLine", [](TJGdata& jg) { jg.EntLineN = 5000; jg.SetEntNo(1, 4000); }},
        {"EntCircN beyond EntCirc", [](TJGdata& jg) { jg.EntCircN = 5000; jg.SetEntNo(2, 2500); }},
        {"EntSldGN beyond EntSldG", [](TJGdata& jg) { jg.EntSldGN = 5000; jg.SetEntNo(15, 1000); }},
        {"an entry past its count", [](TJGdata& jg) { jg.SetEntNo(1, 1); }},
        {"negative counts", [](TJGdata& jg) { jg.EntN = -3; jg.EntLineN = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool polylines : {false, true}) {
            TJGdata jg;
            Attributes(jg);
            PolylineLine(jg, 0, polylines ? 1 : 0);
            c.spoil(jg);
            jg.S_Init();
            if (polylines) EXPECT_TRUE(jg.S_EntAllp(K, K, K, K, K, K, K, K));
            else EXPECT_TRUE(jg.S_EntAll(K, K, K, K, K, K, K, K));
            ASSERT_GE(jg.t_MemN, 2);
            EXPECT_EQ(jg.t_Mem[static_cast<std::size_t>(jg.t_MemN) - 1], u"ly0");
        }
    }
}

TEST(BulkOutput, EscapeDuringThePolylinePassStopsThere) {
    TJGdata jg;
    Attributes(jg);
    jg.A_Circle(0, 0, 1);
    PolylineLine(jg, 0, 1);
    int tests = 0;
    // Free at the first pass's one test, held at the polyline pass's first.
    platform::SetEscapeKeyHook([&tests] { return ++tests > 1; });
    jg.S_Init();
    jg.S_EntAllp(K, K, K, K, K, K, K, K);
    platform::SetEscapeKeyHook(nullptr);
    EXPECT_EQ(tests, 2);
    EXPECT_EQ(Buffer(jg), (Lines{u"lg0", u"ly0"}));
}
