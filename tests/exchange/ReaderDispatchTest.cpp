// The record dispatch: which record a line is taken for, by f0 and N.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/common/TestSupport.h"

namespace {

// What a line became, in the few fields that tell the records apart.
struct Outcome {
    // Size of the EntNo order table after reading; every dispatch case expects it to be 0 or 1.
    std::int32_t entN = 0;
    std::int32_t lastKind = 0;  // yn of the last EntNo entry, 0 when none
    // EntLineN, the count of line elements, which a four-field line with an unmatched keyword also
    // raises.
    std::int32_t lines = 0;
    std::u16string zumenFile;
};

// Feeds the lines in order to one fresh TJGdata, so a state record early in the vector shapes the
// lines after it, then copies out the counters; lastKind reads EntNo[EntN - 1] only when EntN > 0,
// so an empty table is never indexed.
Outcome Read(const std::vector<std::u16string>& lines) {
    TJGdata jg;
    for (const auto& line : lines) A::ParseLine(jg, line);
    Outcome o;
    o.entN = jg.EntN;
    o.lastKind = jg.EntN > 0 ? jg.EntNo[static_cast<std::size_t>(jg.EntN - 1)].yn : 0;
    o.lines = jg.EntLineN;
    o.zumenFile = jg.ZumenFile;
    return o;
}

struct DispatchCase {
    const char* name;
    std::u16string line;
    std::int32_t kind;  // kind of the element added, 0 for none
};

// Each case reads one line into its own object: kind 0 means no element was added, so entN must
// stay 0, and any other kind means exactly one element of that kind. 'ci' is a circle at four
// fields, nothing with a trailing blank or at six fields, and an arc from eight fields up; a
// four-field line whose keyword has no four-field record, such as 'cv', 'pt 1 2 3' or 'a b c d',
// is a line, while 'hzs' and 'lg1' keep their own meaning.
TEST(ReaderDispatch, PicksTheRecordByKeywordAndFieldCount) {
    const DispatchCase cases[] = {
        {"circle", u"ci 10 20 5", kEntCircle},
        {"circle with a trailing blank is nothing", u"ci 10 20 5 ", 0},
        {"ci with six fields is nothing", u"ci 1 2 3 4 5", 0},
        {"arc", u"ci 1 2 3 4 5 6 7", kEntArc},
        {"arc with extra fields", u"ci 1 2 3 4 5 6 7 8 9", kEntArc},
        {"text", u"ch 0 0 1 0 abc", kEntText},
        {"text keyword with five fields is nothing", u"ch 0 0 1 0", 0},
        {"text keyword with four fields is a line", u"cv 1 2 3", kEntLine},
        {"cs outside a dimension is a text", u"cs 0 0 1 0 \"100", kEntText},
        {"point", u"pt 1 2", kEntPoint},
        {"pt with four fields is a line", u"pt 1 2 3", kEntLine},
        {"pt with five fields is nothing", u"pt 1 2 3 4", 0},
        {"mark", u"pt 1 2 3 4 5", kEntMark},
        {"block", u"BL 1 2 name", kEntBlock},
        {"lower-case bl is a line", u"bl 1 2 3", kEntLine},
        {"solid of two points", u"sl 0 0 5 5", kEntSolid2},
        {"sl with six fields is nothing", u"sl 0 0 5 5 6", 0},
        {"sc", u"sc 0 0 5 1 0 0 360 1", kEntSolidC},
        {"se", u"se 0 0 5 1 0 0 360 1", kEntSolidE},
        {"so", u"so 0 0 5 1 0 0 360 1", kEntSolidO},
        {"sg", u"sg 0 0 5 1 0 0 360 1", kEntSolidG},
        {"sg with eight fields is nothing", u"sg 0 0 5 1 0 0 360", 0},
        {"header keyword with four fields is a line", u"hn 1 2 3", kEntLine},
        {"hzs with four fields is the paper size", u"hzs 1 2 3", 0},
        {"lg with four fields is a layer group", u"lg1 2 3 4", 0},
        {"unknown word", u"xyz", 0},
        {"four words of no number", u"a b c d", kEntLine},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Read({c.line});
        EXPECT_EQ(o.lastKind, c.kind);
        EXPECT_EQ(o.entN, c.kind == 0 ? 0 : 1);
    }
}

// 'hn' has no four-field form, so 'hn 1 2 3' falls to the line rule: the three numbers fill y1, x2
// and y2, and the header area stays unset.
TEST(ReaderDispatch, ShortKeywordLinesBecomeLinesOfFourNumbers) {
    TJGdata jg;
    A::ParseLine(jg, u"hn 1 2 3");
    ASSERT_EQ(jg.EntLineN, 1);
    const TJwwEntLine& line = jg.EntLine[0];
    EXPECT_EQ(line.x1, 0.0);  // the keyword reads as 0
    EXPECT_EQ(line.y1, 1.0);
    EXPECT_EQ(line.x2, 2.0);
    EXPECT_EQ(line.y2, 3.0);
    EXPECT_EQ(jg.AreaX1, 0.0);
}

// The name is the whole line after its first five characters, inner blank included, so the path is
// not cut at field breaks; 'file=' alone gives an empty name.
TEST(ReaderDispatch, DrawingFileWhereverFileEqualsStands) {
    EXPECT_EQ(Read({u"file=C:\\dwg\\plan 1.jww"}).zumenFile, u"C:\\dwg\\plan 1.jww");
    // The first five characters go even when "file=" stands later.
    EXPECT_EQ(Read({u"xfile=abc"}).zumenFile, u"=abc");
    EXPECT_EQ(Read({u"file="}).zumenFile, u"");
}

// Each line also begins with a shorter keyword's letters, yet it is read by the longer one: lgn
// before lg, lyn before ly, cn$ before cn, hhp before hp.
TEST(ReaderDispatch, LongerKeywordsComeFirst) {
    TJGdata jg;
    A::ParseLine(jg, u"lg3");
    A::ParseLine(jg, u"lgnName");  // a name, not a layer group
    A::ParseLine(jg, u"lyn\"Wall");
    A::ParseLine(jg, u"cn$Font");  // a font, not a text kind
    A::ParseLine(jg, u"hhp7");     // not an indicated point
    EXPECT_EQ(jg.*A::w_LGrp, 3);
    EXPECT_EQ(jg.LGrpName[3], u"Name");
    // Layer names sit at group * 16 + layer, so group 3, layer 0 is entry 48.
    EXPECT_EQ(jg.LayName[48], u"Wall");
    EXPECT_EQ(jg.*A::w_Font, u"Font");
    EXPECT_EQ(jg.*A::w_Mjs, 1);
    EXPECT_EQ(jg.*A::w_IPNo, 7);
    EXPECT_EQ(jg.IPointN, 0);
}

// A polyline opened by 'pl' survives an empty line, blanks only, a blank and a quote, and a tab,
// so the next four-number line still gets polyline number 1.
TEST(ReaderDispatch, BlankLinesChangeNothing) {
    TJGdata jg;
    A::ParseLine(jg, u"pl");
    for (const std::u16string line : {u"", u"   ", u" \"", u"\t"}) A::ParseLine(jg, line);
    EXPECT_TRUE(jg.*A::w_CrvFl);
    A::ParseLine(jg, u"0 0 1 1");
    ASSERT_EQ(jg.EntLineN, 1);
    EXPECT_EQ(jg.EntLine[0].CrvNo, 1);
}

// Upper-case 'LG3' is no group record, and 'CI 0 0 5', unknown at four fields, becomes a line
// instead of a circle.
TEST(ReaderDispatch, KeywordsAreCaseSensitive) {
    TJGdata jg;
    A::ParseLine(jg, u"LG3");
    A::ParseLine(jg, u"CI 0 0 5");
    EXPECT_EQ(jg.*A::w_LGrp, 0);
    EXPECT_EQ(jg.EntCircN, 0);
    EXPECT_EQ(jg.EntLineN, 1);  // four fields
}

}  // namespace
