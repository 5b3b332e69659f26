// What a transform walks and what it writes back: the views over the
// entries that hold data, and the elements the bulk writers leave out
// (EntSkipped), which a transform that asks for a range must know of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "tests/common/TestSupport.h"

namespace {

using testing_support::DataFile;
using testing_support::ToU16Path;
using testing_support::U16;

constexpr std::int32_t K = -1;  // keep the element's own value

// The lines of the buffer that draw: numbers, the drawing keywords and the
// polyline brackets, not the layer and attribute commands around them.
std::vector<std::u16string> DrawingLines(const TJGdata& jg) {
    std::vector<std::u16string> drawing;
    for (std::int32_t i = 0; i < jg.t_MemN; ++i) {
        const std::u16string line = jg.t_Mem[static_cast<std::size_t>(i)];
        const bool number = !line.empty() && ((line[0] >= u'0' && line[0] <= u'9') || line[0] == u'-');
        if (number || line == u"pl" || line == u"#" || line.starts_with(u"pt ") || line.starts_with(u"ci ") ||
            line.starts_with(u"sl ") || line.starts_with(u"ch "))
            drawing.push_back(line);
    }
    return drawing;
}

bool WriteBack(TJGdata& jg, bool polylines) {
    jg.StopRazOdira();
    jg.S_Init();
    return polylines ? jg.S_EntAllp(K, K, K, K, K, K, K, K) : jg.S_EntAll(K, K, K, K, K, K, K, K);
}

// A view holds the table's entries 0 to ValidCount - 1, in the table's own
// storage: what is changed through it is what the writers write.
template <typename View, typename Table>
void ExpectViewOf(View view, const Table& table, std::int32_t count, const char* name) {
    EXPECT_EQ(view.size(), ValidCount(table, count)) << name;
    EXPECT_EQ(static_cast<const void*>(view.data()), static_cast<const void*>(table.data())) << name;
}

}  // namespace

TEST(Views, EveryTypedTableByTheEntriesThatHoldData) {
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(ToU16Path(DataFile("all_records.txt"))));
    const TJGdata& read = jg;
    ExpectViewOf(jg.Lines(), jg.EntLine, jg.EntLineN, "Lines");
    ExpectViewOf(read.Lines(), jg.EntLine, jg.EntLineN, "Lines const");
    ExpectViewOf(jg.Circles(), jg.EntCirc, jg.EntCircN, "Circles");
    ExpectViewOf(read.Circles(), jg.EntCirc, jg.EntCircN, "Circles const");
    ExpectViewOf(jg.Arcs(), jg.EntArc, jg.EntArcN, "Arcs");
    ExpectViewOf(read.Arcs(), jg.EntArc, jg.EntArcN, "Arcs const");
    ExpectViewOf(jg.Texts(), jg.EntText, jg.EntTextN, "Texts");
    ExpectViewOf(read.Texts(), jg.EntText, jg.EntTextN, "Texts const");
    ExpectViewOf(jg.Points(), jg.EntPnt, jg.EntPntN, "Points");
    ExpectViewOf(read.Points(), jg.EntPnt, jg.EntPntN, "Points const");
    ExpectViewOf(jg.Marks(), jg.EntMark, jg.EntMarkN, "Marks");
    ExpectViewOf(read.Marks(), jg.EntMark, jg.EntMarkN, "Marks const");
    ExpectViewOf(jg.Dims(), jg.EntDim, jg.EntDimN, "Dims");
    ExpectViewOf(read.Dims(), jg.EntDim, jg.EntDimN, "Dims const");
    ExpectViewOf(jg.Blocks(), jg.EntBlk, jg.EntBlkN, "Blocks");
    ExpectViewOf(read.Blocks(), jg.EntBlk, jg.EntBlkN, "Blocks const");
    ExpectViewOf(jg.Solids2(), jg.EntSld2, jg.EntSld2N, "Solids2");
    ExpectViewOf(read.Solids2(), jg.EntSld2, jg.EntSld2N, "Solids2 const");
    ExpectViewOf(jg.Solids3(), jg.EntSld3, jg.EntSld3N, "Solids3");
    ExpectViewOf(read.Solids3(), jg.EntSld3, jg.EntSld3N, "Solids3 const");
    ExpectViewOf(jg.Solids4(), jg.EntSld4, jg.EntSld4N, "Solids4");
    ExpectViewOf(read.Solids4(), jg.EntSld4, jg.EntSld4N, "Solids4 const");
    ExpectViewOf(jg.SolidsC(), jg.EntSldC, jg.EntSldCN, "SolidsC");
    ExpectViewOf(read.SolidsC(), jg.EntSldC, jg.EntSldCN, "SolidsC const");
    ExpectViewOf(jg.SolidsE(), jg.EntSldE, jg.EntSldEN, "SolidsE");
    ExpectViewOf(read.SolidsE(), jg.EntSldE, jg.EntSldEN, "SolidsE const");
    ExpectViewOf(jg.SolidsO(), jg.EntSldO, jg.EntSldON, "SolidsO");
    ExpectViewOf(read.SolidsO(), jg.EntSldO, jg.EntSldON, "SolidsO const");
    ExpectViewOf(jg.SolidsG(), jg.EntSldG, jg.EntSldGN, "SolidsG");
    ExpectViewOf(read.SolidsG(), jg.EntSldG, jg.EntSldGN, "SolidsG const");
    ExpectViewOf(jg.Entries(), jg.EntNo, jg.EntN, "Entries");

    // The fixture holds every kind, so no view above was empty by accident;
    // a table's size is its allocated length, its view only what was read.
    EXPECT_EQ(jg.EntText.size(), 1000u);
    EXPECT_GT(jg.Texts().size(), 0u);
    EXPECT_LT(jg.Texts().size(), 10u);
    EXPECT_GT(jg.Blocks().size(), 0u);
    EXPECT_GT(jg.SolidsG().size(), 0u);
    std::size_t entries = 0;
    for (const TJwwEntNo& entry : jg.Entries()) entries += entry.yn >= kEntLine && entry.yn <= kEntSolidG ? 1 : 0;
    EXPECT_EQ(entries, static_cast<std::size_t>(jg.EntN));
}

// The counts are public fields a program may set: a view never reaches
// past the table's storage, and a negative count is an empty table.
TEST(Views, CountsSetFromOutsideNeverReachPastTheTable) {
    TJGdata jg;
    jg.A_Circle(0, 0, 1);
    jg.A_Circle(0, 0, 2);
    struct Case {
        std::int32_t count;
        std::size_t size;
    };
    for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{0, 0}, Case{-4, 0}, Case{5000, 1000}}) {
        jg.EntCircN = c.count;
        EXPECT_EQ(jg.Circles().size(), c.size) << c.count;
        EXPECT_EQ(ValidCount(jg.EntCirc, jg.EntCircN), c.size) << c.count;
    }
    jg.EntN = -1;
    EXPECT_TRUE(jg.Entries().empty());
}

TEST(Views, ATextChangedThroughTheViewIsWhatIsWrittenBack) {
    TJGdata jg;
    jg.A_Text(0, 1, 2, 10, 0, u"旧会議室");
    jg.A_Line(0, 0, 5, 0);
    jg.A_Text(0, 3, 4, 10, 0, u"廊下");
    for (TJwwEntText& t : jg.Texts())
        if (t.st.starts_with(u"旧")) t.st = u"新" + t.st.substr(1);
    ASSERT_TRUE(WriteBack(jg, true));
    EXPECT_EQ(DrawingLines(jg),
              (std::vector<std::u16string>{u"ch 1 2 10 0 \"新会議室", u"0 0 5 0", u"ch 3 4 10 0 \"廊下"}));
}

// Every element of the fixture (which holds every kind) in file order, each
// with its kind and its own record; the per-layer counter of the reference
// in its words; entries that name no record passed over.
TEST(EveryElement, ForEachEntryVisitsEachInFileOrderWithItsKindAndRecord) {
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(ToU16Path(DataFile("all_records.txt"))));
    std::vector<TJwwEntNo> visited;
    jg.ForEachEntry([&](TEntKind kind, auto& e) {
        EXPECT_EQ(&e.att, &jg.AttrOf(jg.EntNo[visited.size()])) << "entry " << visited.size();
        visited.push_back({kind, 0});
    });
    ASSERT_EQ(visited.size(), jg.Entries().size());
    for (std::size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i].yn, jg.EntNo[i].yn) << i;

    // The reference's counter, on a const object: layer 2-5 holds them all.
    const TJGdata& read = jg;
    std::map<std::int32_t, int> perLayer;
    read.ForEachEntry([&](TEntKind, const auto& e) { ++perLayer[e.att.LGrp * 16 + e.att.Lay]; });
    EXPECT_EQ(perLayer, (std::map<std::int32_t, int>{{2 * 16 + 5, static_cast<int>(jg.EntN)}}));

    // An entry of kind 0, one of an unknown kind and one past its table.
    jg.SetEntNo(0, 0);
    jg.SetEntNo(99, 0);
    jg.SetEntNo(kEntCircle, jg.EntCircN);
    std::size_t count = 0;
    jg.ForEachEntry([&](TEntKind, auto&) { ++count; });
    EXPECT_EQ(count, visited.size());
}

// AttrOf reaches the attributes of whatever element an entry names (of a
// dimension its own, not its line's or text's), and what is set through it
// is what the writer writes. An entry that names no record gives zeros
// every time, and nothing written into them reaches an element.
TEST(EveryElement, AttrOfReachesEveryKindAndNothingForNoRecord) {
    TJGdata jg;
    jg.A_LGrp(1);
    jg.A_Line(0, 0, 10, 0);
    jg.A_Text(0, 0, 0, 10, 0, u"文字");
    jg.A_Dim(0, 0, 10, 0, 0, 1, 10, 0, u"");
    jg.A_Solid2(0, 0, 5, 5);
    jg.AddEntity(kEntBlock, jg.EntBlk, jg.EntBlkN);
    std::int32_t layer = 0;
    for (const TJwwEntNo& entry : jg.Entries()) jg.AttrOf(entry).Lay = ++layer;
    EXPECT_EQ(jg.EntLine[0].att.Lay, 1);
    EXPECT_EQ(jg.EntText[0].att.Lay, 2);
    EXPECT_EQ(jg.EntDim[0].att.Lay, 3);
    EXPECT_EQ(jg.EntDim[0].lin.att.Lay, 0);
    EXPECT_EQ(jg.EntSld2[0].att.Lay, 4);
    EXPECT_EQ(jg.EntBlk[0].att.Lay, 5);
    EXPECT_EQ(jg.AttrOf(jg.EntNo[1]).LGrp, 1);
    EXPECT_TRUE(WriteBack(jg, false));
    EXPECT_EQ(jg.t_Mem[1], u"ly1");

    const TJGdata& read = jg;
    for (const TJwwEntNo entry : {TJwwEntNo{0, 0}, TJwwEntNo{16, 0}, TJwwEntNo{kEntLine, 1},
                                  TJwwEntNo{kEntLine, -1}, TJwwEntNo{kEntText, 1000}}) {
        SCOPED_TRACE(testing::Message() << entry.yn << ", " << entry.no);
        EXPECT_FALSE(jg.EntryHoldsRecord(entry));
        TJwwEntAttr& none = jg.AttrOf(entry);
        EXPECT_EQ(none.Lay, 0);
        EXPECT_EQ(none.LGrp, 0);
        none.Lay = 9;
        EXPECT_EQ(jg.AttrOf(entry).Lay, 0);
        EXPECT_EQ(read.AttrOf(entry).Lay, 0);
    }
    for (std::int32_t i = 0; i < 5; ++i) EXPECT_EQ(read.AttrOf(jg.EntNo[static_cast<std::size_t>(i)]).Lay, i + 1);
}

// Every kind of element the writers cannot write, by both writers: the
// positions in EntNo of what they left out, in order, and the elements
// around them written. The result stays true: nobody stopped them.
TEST(EntSkipped, ListsEveryElementLeftOutByItsPositionInEntNo) {
    for (const bool polylines : {false, true}) {
        SCOPED_TRACE(polylines ? "S_EntAllp" : "S_EntAll");
        TJGdata jg;
        jg.A_Line(0, 0, 10, 0);                                        // 0 written
        jg.AddEntity(kEntBlock, jg.EntBlk, jg.EntBlkN).nam = u"door";  // 1 a block
        jg.A_Text(0, 0, 0, 10, 0, u"消える");                          // 2 renamed to blanks below
        jg.A_Text(0, 0, 0, 10, 0, u"no direction");                    // 3 x2 and y2 set to 0 below
        jg.A_Line(5, 5, 6, 5);                                         // 4 of no length below
        jg.A_Circle(0, 0, 5);                                          // 5 radius 0 below
        jg.SetEntNo(kEntCircle, 99);                                   // 6 names no record
        jg.A_Line(0, 0, 0, 1);                                         // 7 a polyline line of no length below
        jg.A_Line(0, 1, 1, 1);                                         // 8 written, in the same polyline
        jg.A_Ten(1, 2);                                                // 9 written
        jg.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);                           // 10 opposite corners meet below
        jg.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);                           // 11 two neighbours meet: a triangle, written
        jg.A_SolidC(0, 0, 5, 1, 0, 0, 360, 0);                         // 12 a code the host does not take below
        jg.A_Dim(0, 0, 10, 0, 5, 1, 10, 0, u"10");                     // 13 its text without direction below
        jg.EntText[0].st = u"　 ";
        jg.EntText[1].x2 = 0;
        jg.EntLine[1].x2 = 5;
        jg.EntCirc[0].cr = 0;
        jg.EntLine[2].CrvNo = jg.EntLine[3].CrvNo = 1;
        jg.EntLine[2].y2 = 0;
        jg.EntSld4[0].x3 = 0;
        jg.EntSld4[0].y3 = 0;
        jg.EntSld4[1].x2 = 0;
        jg.EntSldC[0].fl = 3;
        jg.EntDim[0].txt.x2 = 0;

        EXPECT_TRUE(WriteBack(jg, polylines));
        using enum TSkipReason;
        EXPECT_EQ(jg.EntSkipped, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 12, 13}));
        // Each with its reason, the polyline's line (left out in the last
        // pass of S_EntAllp) in its place too.
        EXPECT_EQ(jg.EntSkippedReason,
                  (std::vector<TSkipReason>{Block, BlankText, TextWithoutDirection, DegenerateGeometry,
                                            DegenerateGeometry, NoRecord, DegenerateGeometry, DegenerateGeometry,
                                            InvalidCode, TextWithoutDirection}));
        EXPECT_EQ(DrawingLines(jg), polylines ? (std::vector<std::u16string>{u"0 0 10 0", u"pt 1 2", u"sl 0 0 1 1 0 1", u"pl",
                                                                   u"0 1 1 1", u"#"})
                                   : (std::vector<std::u16string>{u"0 0 10 0", u"0 1 1 1", u"pt 1 2",
                                                                  u"sl 0 0 1 1 0 1"}));

        // Emptied at each call: the texts put right, only the rest is left out.
        jg.EntText[0].st = u"戻った";
        jg.EntText[1].x2 = 10;
        EXPECT_TRUE(WriteBack(jg, polylines));
        EXPECT_EQ(jg.EntSkipped, (std::vector<int>{1, 4, 5, 6, 7, 10, 12, 13}));
        EXPECT_EQ(jg.EntSkippedReason.size(), jg.EntSkipped.size());
    }
}

// Every reason has words of its own in both languages; a number that is no
// reason says so rather than naming another.
TEST(EntSkipped, EveryReasonHasItsOwnWords) {
    std::vector<std::u16string> seen;
    for (std::int32_t n = 1; n <= 7; ++n) {
        const auto reason = static_cast<TSkipReason>(n);
        const std::u16string japanese = SkipReasonText(reason), english = SkipReasonText(reason, TLanguage::English);
        SCOPED_TRACE(testing_support::U8(english));
        EXPECT_EQ(japanese, razodira::SkipReasonText(reason, TLanguage::Japanese));
        EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](char16_t c) { return c > 0x3000; }));
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char16_t c) { return c < 0x80; }));
        for (const std::u16string& text : {japanese, english}) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0);
            seen.push_back(text);
        }
    }
    for (const std::int32_t n : {0, 8, -1})
        EXPECT_EQ(SkipReasonText(static_cast<TSkipReason>(n), TLanguage::English), u"an unknown reason");
}

// The case a transform meets: texts read from the host's file, one renamed
// to blanks through the view. The writer reports it, and it is the only one.
TEST(EntSkipped, ATextRenamedToBlanksIsReported) {
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir.path() / "JWC_TEMP.TXT",
                                "\xEF\xBB\xBF" "lg0\r\nly1\r\n0 0 10 0\r\nch 0 0 1 0 \"旧\r\nch 0 5 1 0 \"旧倉庫\r\n"
                                "ci 0 0 5\r\n");
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(dir.File("JWC_TEMP.TXT")));
    for (TJwwEntText& t : jg.Texts())
        if (t.st.starts_with(u"旧")) t.st.erase(0, 1);  // "旧" becomes ""
    for (const bool polylines : {false, true}) {
        EXPECT_TRUE(WriteBack(jg, polylines));
        EXPECT_EQ(jg.EntSkipped, std::vector<int>{1});
    }
    jg.DataInit();
    EXPECT_TRUE(jg.EntSkipped.empty());
}

// Stopped by Escape, the buffer holds no element: every position is listed.
TEST(EntSkipped, AfterEscapeEveryElementIsLeftOut) {
    for (const bool polylines : {false, true}) {
        TJGdata jg;
        jg.A_Line(0, 0, 1, 0);
        jg.A_Line(1, 0, 1, 1);
        jg.EntLine[1].CrvNo = 1;
        jg.A_Circle(0, 0, 1);
        platform::SetEscapeKeyHook([] { return true; });
        EXPECT_FALSE(WriteBack(jg, polylines));
        platform::SetEscapeKeyHook(nullptr);
        EXPECT_EQ(jg.EntSkipped, (std::vector<int>{0, 1, 2})) << polylines;
        EXPECT_EQ(jg.EntSkippedReason, std::vector<TSkipReason>(3, TSkipReason::StoppedByEscape)) << polylines;
        EXPECT_TRUE(WriteBack(jg, polylines));
        EXPECT_TRUE(jg.EntSkipped.empty()) << polylines;
        EXPECT_TRUE(jg.EntSkippedReason.empty()) << polylines;
    }
}
