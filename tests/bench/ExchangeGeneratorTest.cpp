// The benchmarks' input generator: the file it writes holds exactly the
// elements asked for, in the shares asked for, with every record kind the
// reader knows; the same options give the same bytes, and code page 932 gives
// the same drawing as UTF-8.
#include <gtest/gtest.h>

#include <set>

#include "bench/ExchangeGenerator.h"
#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "tests/common/TestSupport.h"

using testing_support::TempDir;

namespace {

// Writes the file and reads it back whole (code page 932 when asked for); a
// file that was not read would leave the initial values, which some checks
// could not tell from a drawing.
void Generate(const TempDir& dir, const std::string& name, const bench::TGeneratorOptions& options, TJGdata& jg) {
    bench::TGeneratedFile written;
    ASSERT_TRUE(bench::WriteExchangeFile(dir.path() / name, options, written));
    EXPECT_EQ(written.bytes, static_cast<std::int64_t>(std::filesystem::file_size(dir.path() / name)));
    if (!options.utf8Bom) platform::SetAnsiCodePage(932);
    const bool read = jg.OpenTempFile(dir.File(name));
    platform::SetAnsiCodePage(0);
    ASSERT_TRUE(read) << name << " was not read";
}

std::int32_t PolylineLines(const TJGdata& jg) {
    std::int32_t lines = 0;
    for (std::int32_t i = 0; i < jg.EntLineN; ++i) lines += jg.EntLine[i].CrvNo > 0;
    return lines;
}

}  // namespace

TEST(ExchangeGenerator, HoldsTheElementsAskedForInTheirShares) {
    struct Case {
        bench::TGeneratorOptions options;
        std::int32_t polylineLines, texts;
    };
    const Case cases[] = {
        {{.elements = 10000}, 2000, 800},
        {{.elements = 5000, .seed = 3, .polylineShare = 0.6}, 3000, 400},
        {{.elements = 999, .polylineShare = 0.0, .textShare = 1.0}, 0, 999},
        {{.elements = 7, .polylineShare = 0.15, .textShare = 0.0}, 0, 0},  // one line is no polyline
        {{.elements = 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.elements);
        TempDir dir;
        TJGdata jg;
        ASSERT_NO_FATAL_FAILURE(Generate(dir, "x.txt", c.options, jg));
        EXPECT_EQ(jg.EntN, c.options.elements);
        EXPECT_EQ(PolylineLines(jg), c.polylineLines);
        EXPECT_EQ(jg.EntTextN, c.texts);
    }
}

TEST(ExchangeGenerator, WritesEveryRecordKindTheReaderKnows) {
    TempDir dir;
    TJGdata jg;
    ASSERT_NO_FATAL_FAILURE(Generate(dir, "x.txt", {.elements = 20000}, jg));

    std::set<std::int32_t> kinds, textKinds, attributeBits;
    bool indicatedPointNumber = false, textKindZero = false;
    for (std::int32_t i = 0; i < jg.EntN; ++i) kinds.insert(jg.EntNo[i].yn);
    for (std::int32_t i = 0; i < jg.EntTextN; ++i) {
        textKinds.insert(jg.EntText[i].no);
        textKindZero = textKindZero || jg.EntText[i].cn == 0;
    }
    for (std::int32_t i = 0; i < jg.EntLineN; ++i) {
        attributeBits.insert(jg.EntLine[i].att.Attr);
        indicatedPointNumber = indicatedPointNumber || jg.EntLine[i].att.IPNo > 0;
    }
    EXPECT_EQ(kinds.size(), 15u) << "every element kind, 1 to 15";
    EXPECT_EQ(textKinds.size(), 10u) << "all ten text keywords";
    EXPECT_TRUE(textKindZero) << "\"cn0\" with its own sizes";
    EXPECT_TRUE(attributeBits.count(16)) << "\"z5\"";
    EXPECT_TRUE(indicatedPointNumber) << "\"hhp\"";

    // The header records.
    EXPECT_FALSE(jg.ZumenFile.empty());
    EXPECT_TRUE(jg.Zusun);
    EXPECT_EQ(jg.IPointN, 4);
    EXPECT_EQ(jg.LGrpScale[15], 1.0);
    EXPECT_EQ(jg.ZumenXsize, 420.0);
    EXPECT_EQ(jg.Mojisyu[10].mw, 10.0);
    EXPECT_EQ(jg.Mojisyu[10].col, 7);
    EXPECT_EQ(jg.RGB[0], 16777215);
    EXPECT_NE(jg.RGB[355], 0);
    EXPECT_LT(jg.AreaX1, 0.0);
    EXPECT_TRUE(jg.WidF);
    EXPECT_FALSE(jg.CurFont.empty());
    std::size_t named = 0;
    for (const std::u16string& name : jg.LayName) named += !name.empty();
    EXPECT_GT(named, 50u);
}

TEST(ExchangeGenerator, SameOptionsGiveTheSameBytesAndCodePage932TheSameDrawing) {
    TempDir dir;
    TJGdata first, again, otherSeed, shiftJis;
    ASSERT_NO_FATAL_FAILURE(Generate(dir, "first.txt", {.elements = 3000}, first));
    ASSERT_NO_FATAL_FAILURE(Generate(dir, "again.txt", {.elements = 3000}, again));
    ASSERT_NO_FATAL_FAILURE(Generate(dir, "seed2.txt", {.elements = 3000, .seed = 2}, otherSeed));
    ASSERT_NO_FATAL_FAILURE(Generate(dir, "sjis.txt", {.elements = 3000, .utf8Bom = false}, shiftJis));

    const std::string bytes = testing_support::ReadBytes(dir.path() / "first.txt");
    EXPECT_EQ(bytes.substr(0, 9), "\xEF\xBB\xBF" "hq\r\nfi");  // "hq" first, as the host writes it
    EXPECT_EQ(bytes, testing_support::ReadBytes(dir.path() / "again.txt"));
    EXPECT_NE(bytes, testing_support::ReadBytes(dir.path() / "seed2.txt"));

    EXPECT_TRUE(first.MojiCode);
    EXPECT_FALSE(shiftJis.MojiCode);
    ASSERT_EQ(shiftJis.EntTextN, first.EntTextN);
    for (std::int32_t i = 0; i < first.EntTextN; ++i) EXPECT_EQ(shiftJis.EntText[i].st, first.EntText[i].st);
    EXPECT_EQ(shiftJis.LayName, first.LayName);
    EXPECT_EQ(shiftJis.ZumenFile, first.ZumenFile);

    // Without its "hq" line, the same drawing.
    TJGdata noHq;
    ASSERT_NO_FATAL_FAILURE(Generate(dir, "no-hq.txt", {.elements = 3000, .hq = false}, noHq));
    EXPECT_EQ(testing_support::ReadBytes(dir.path() / "no-hq.txt"), "\xEF\xBB\xBF" + bytes.substr(7));
}
