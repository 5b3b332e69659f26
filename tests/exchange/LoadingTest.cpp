// Loading at the file level: which encoding is chosen, and that nothing a
// file holds can stop the loading.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/common/TestSupport.h"

using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(Loading, TheMarkDecidesWhetherTheFileGoesBackAsUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        bool mojiCode;
    };
    const Case cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFlg2\r\nly5\r\n", true},
        {"only the mark", "\xEF\xBB\xBF", true},
        {"the same text without the mark", "lg2\r\nly5\r\n", false},
        {"UTF-16 little-endian", std::string("\xFF\xFEl\0g\0002\0", 8), false},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0l\0g\0002", 8), false},
        {"empty file", "", false},
        {"binary bytes", std::string("\x00\xFF\x80\x81\xFE\r\n\x01\x02 \"=\xE3\x81", 15), false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir.path() / "JWC_TEMP.TXT", c.bytes);
        TJGdata jg;
        jg.OpenTempFile(dir.File("JWC_TEMP.TXT"));
        EXPECT_EQ(jg.MojiCode, c.mojiCode) << c.what;
    }
}

TEST(Loading, NoFileLeavesTheInitialValues) {
    TempDir dir;
    TJGdata jg;
    jg.MojiCode = true;
    jg.OpenTempFile(dir.File("JWC_TEMP.TXT"));
    EXPECT_FALSE(jg.MojiCode);
    jg.OpenTempFile(u"");
    jg.OpenTempFile(testing_support::ToU16Path(dir.path()));  // a folder is no file
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_EQ(jg.CurLGrp, 0);
    EXPECT_EQ(jg.CurLay, 0);
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
    EXPECT_EQ(jg.ZumenYsize, 841.0);
    EXPECT_EQ(jg.EntN, 0);
}

// True only when the file was read whole; a file that is there but cannot be
// read loads nothing and is told apart from a missing one.
TEST(Loading, OpenTempFileSaysWhetherTheFileWasReadWhole) {
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", "\xEF\xBB\xBFlg2\r\nly5\r\n");
    WriteBytes(dir.path() / "empty.txt", "");
    std::filesystem::create_directory(dir.path() / "folder");
    const testing_support::UnreadableFile unreadable(dir.path());
    struct Case {
        const char* what;
        std::u16string path;
        bool read;
        bool missing;  // when not read
        std::int32_t curLGrp;
    };
    const Case cases[] = {
        {"an exchange file", dir.File("JWC_TEMP.TXT"), true, false, 2},
        {"an empty file", dir.File("empty.txt"), true, false, 0},
        {"no file", dir.File("none.txt"), false, true, 0},
        {"a folder", dir.File("folder"), false, true, 0},
        {"no name", u"", false, true, 0},
        {"a file that cannot be read", testing_support::ToU16Path(unreadable.path()), false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TJGdata jg;
        EXPECT_EQ(jg.OpenTempFile(c.path), c.read);
        TJGdata again;
        platform::ReadFailure failure;
        EXPECT_EQ(again.OpenTempFile(c.path, &failure), c.read);
        if (!c.read) {
            EXPECT_EQ(failure.missing, c.missing);
            EXPECT_FALSE(failure.reason.empty());
            EXPECT_FALSE(again.MojiCode);
            EXPECT_EQ(again.EntN, 0);
        }
        EXPECT_EQ(again.CurLGrp, c.curLGrp);
    }
}

namespace {

// What a load may change, written out: counts, table lengths and entries,
// the drawing's settings and current values, layer tables, the running
// attribute state.
std::string State(TJGdata& jg) {
    std::ostringstream out;
    const auto attr = [&](const TJwwEntAttr& a) {
        out << a.IPNo << ',' << a.LGrp << ',' << a.Lay << ',' << a.Col << ',' << a.Ltp << ',' << a.Wid << ',' << a.Attr
            << ';';
    };
    out << jg.MojiCode << ' ' << jg.Jikukaku << ' ' << testing_support::U8(jg.ZumenFile) << ' ' << jg.ZumenXsize << ' '
        << jg.ZumenYsize << ' ' << jg.Zusun << ' ' << jg.WidF << ' ' << jg.AreaX1 << ' ' << jg.AreaY2 << '\n';
    out << jg.CurLGrp << ' ' << jg.CurLay << ' ' << jg.CurCol << ' ' << jg.CurLtp << ' ' << jg.CurWid << ' '
        << jg.CurMjs << ' ' << jg.CurMjsW << ' ' << testing_support::U8(jg.CurFont) << '\n';
    for (const auto& kind : jg.Mojisyu) out << kind.mw << ',' << kind.col << ';';
    for (const double scale : jg.LGrpScale) out << scale << ';';
    for (const auto& name : jg.LayName) out << testing_support::U8(name) << ';';
    for (const auto& name : jg.LGrpName) out << testing_support::U8(name) << ';';
    for (const auto stat : jg.LayStat) out << stat << ';';
    for (const auto& point : jg.IPoints) out << point.flg << point.x << ';';
    out << '\n' << jg.IPointN << ' ' << jg.RGB[0] << ' ' << jg.RGB[355] << '\n';
    out << jg.*A::w_FlgLGrp << jg.*A::w_FlgLay << jg.*A::w_FlgCol << jg.*A::w_LGrp << jg.*A::w_Lay << jg.*A::w_Col
        << jg.*A::w_Attr << jg.*A::w_IPNo << jg.*A::w_CrvNo << jg.*A::w_CrvFl << jg.*A::w_DimFl << jg.*A::w_SlCol
        << testing_support::U8(jg.*A::w_Font) << '\n';
    out << jg.EntN << ' ' << jg.EntNo.size() << ':';
    for (const auto& entry : jg.EntNo) out << entry.yn << ',' << entry.no << ';';
    out << '\n' << jg.EntLineN << ' ' << jg.EntLine.size() << ':';
    for (const auto& line : jg.EntLine) {
        attr(line.att);
        out << line.CrvNo << ',' << line.x1 << ',' << line.y2 << ';';
    }
    out << '\n' << jg.EntCircN << ' ' << jg.EntCirc.size() << ':';
    for (const auto& circle : jg.EntCirc) {
        attr(circle.att);
        out << circle.cr << ';';
    }
    out << '\n' << jg.EntTextN << ' ' << jg.EntText.size() << ':';
    for (const auto& text : jg.EntText) out << testing_support::U8(text.st) << ',' << text.x1 << ';';
    out << '\n' << jg.EntDimN << ' ' << jg.EntDim.size() << ' ' << jg.EntArcN << ' ' << jg.EntArc.size() << ' '
        << jg.EntSld4N << ' ' << jg.EntSld4.size() << ' ' << jg.EntSunLine.x1 << ' ' << jg.EntSunLine.y2 << '\n';
    return out.str();
}

}  // namespace

// Lines are interpreted as the file arrives; when the file then turns out
// unreadable part way (a read error, a conversion that fails), everything
// those lines changed is undone, the entries past a lowered count included.
TEST(Loading, AReadThatFailsPartWayLeavesTheObjectAsItWas) {
    TempDir dir;
    WriteBytes(dir.path() / "first.txt",
               "\xEF\xBB\xBFhk 2\r\nlg2\r\nly5\r\nlgn\"ground\r\nci 0 0 1\r\nci 0 0 2\r\nci 0 0 3\r\n0 0 5 5\r\n"
               "ch 1 2 3 4 \"text\r\n");
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(dir.File("first.txt")));
    jg.EntCircN = 1;  // a program lowered a count: the entries past it keep their values
    const std::string before = State(jg);

    const std::u16string_view second[] = {
        u"file=C:\\other.jww", u"hk 9", u"hzs 1 2", u"hs 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2", u"hcw 9 9 9 9 9 9 9 9 9 9",
        u"hrgb 1 2 3 4 5 6 7 8", u"bz", u"hn 1 2 3 4", u"hp1 5 5", u"lg7", u"lgn\"upper", u"ly3 1", u"lyn\"walls",
        u"lc10 255", u"lw4", u"cn$<font>", u"cn0 1 2 3 4", u"cc3", u"z1", u"hhp2", u"pl", u"0 0 1 1", u"1 1 2 2", u"#",
        u"msg", u"0 0 9 9", u"cs 0 0 1 0 \"dim", u"ci 5 5 7", u"ci 1 1 1 0 90 1 0", u"ch 0 0 1 0 \"more",
        u"sl 0 0 1 0 1 1 0 1",
    };
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "fails" : "succeeds");
        const auto encoding = A::LoadLines(jg, [&](platform::LineReceiver& lines) -> std::optional<platform::TextEncoding> {
            for (const std::u16string_view line : second) lines.Line(line);
            if (fails) return std::nullopt;
            return platform::TextEncoding::Ansi;
        });
        EXPECT_EQ(encoding.has_value(), !fails);
        if (fails) EXPECT_EQ(State(jg), before);
        else EXPECT_NE(State(jg), before);
    }
    EXPECT_EQ(jg.EntCircN, 2);  // the successful load wrote its circle over entry 1
}

// Tables get room for the rest of the file at the pace read so far. A kind
// that crowds the start of a file and then stops keeps no more than twice its
// length once the file is read: texts first, then many lines.
TEST(Loading, RoomForetoldByAKindThatStopsIsGivenBack) {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += "ch 1 2 3 4 \"t\r\n";
    for (int i = 0; i < 400000; ++i) bytes += "0 0 " + std::to_string(i) + " 5\r\n";
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(dir.File("JWC_TEMP.TXT")));
    ASSERT_EQ(jg.EntTextN, 20000);
    ASSERT_EQ(jg.EntLineN, 400000);
    EXPECT_EQ(jg.EntText.size(), 20000u);  // the growth rule's length
    EXPECT_LE(jg.EntText.capacity(), 2 * jg.EntText.size() + 1000);
    EXPECT_LE(jg.EntLine.capacity(), 2 * jg.EntLine.size() + 1000);
}
