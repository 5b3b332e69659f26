// Loading whole exchange files: line ends, the end at a NUL, the encoding
// mark, and a second file loaded into the same object.
#include <gtest/gtest.h>

#include <string>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "tests/common/TestSupport.h"

namespace {

using testing_support::Bytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

using Encoding = platform::TextEncoding;

struct FileCase {
    const char* name;
    std::string bytes;
    Encoding encoding;  // FileEncoding: what the load found
    bool mojiCode;
    std::int32_t lines;  // lines of four numbers read
    std::int32_t curLGrp;
};

TEST(ReaderFile, LineEndsEncodingMarkAndNul) {
    const FileCase cases[] = {
        {"CR LF", "lg3\r\n0 0 1 1\r\n1 1 2 2\r\n", Encoding::Ansi, false, 2, 3},
        {"LF", "lg3\n0 0 1 1\n1 1 2 2\n", Encoding::Ansi, false, 2, 3},
        {"CR", "lg3\r0 0 1 1\r1 1 2 2\r", Encoding::Ansi, false, 2, 3},
        {"no final break", "lg3\r\n0 0 1 1\r\n1 1 2 2", Encoding::Ansi, false, 2, 3},
        {"empty lines between", "lg3\r\n\r\n\n0 0 1 1\r\r1 1 2 2", Encoding::Ansi, false, 2, 3},
        {"UTF-8 mark", "\xEF\xBB\xBFlg3\r\n0 0 1 1\r\n1 1 2 2", Encoding::Utf8Bom, true, 2, 3},
        {"mark only", "\xEF\xBB\xBF", Encoding::Utf8Bom, true, 0, 0},
        {"NUL ends the text", Bytes("lg3\r\n0 0 1 1\r\n\0\r\n1 1 2 2\r\n"), Encoding::Ansi, false, 1, 3},
        {"UTF-16 LE", Bytes("\xFF\xFEl\0g\0003\0\r\0\n\0000\0 \0000\0 \0001\0 \0001\0"), Encoding::Utf16LE, false,
         1, 3},
        {"UTF-16 BE", Bytes("\xFE\xFF\0l\0g\0003\0\r\0\n\0000\0 \0000\0 \0001\0 \0001"), Encoding::Utf16BE, false,
         1, 3},
        {"empty file", "", Encoding::Ansi, false, 0, 0},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.path() / "JWC_TEMP.TXT", c.bytes);
        TJGdata jg;
        jg.OpenTempFile(dir.File("JWC_TEMP.TXT"));
        EXPECT_EQ(jg.FileEncoding, c.encoding);
        EXPECT_EQ(jg.MojiCode, c.mojiCode);
        EXPECT_EQ(jg.EntLineN, c.lines);
        EXPECT_EQ(jg.CurLGrp, c.curLGrp);
    }
}

TEST(ReaderFile, MissingFileLeavesInitialValues) {
    TempDir dir;
    TJGdata jg;
    jg.OpenTempFile(dir.File("JWC_TEMP.TXT"));
    jg.OpenTempFile(u"");
    WriteBytes(dir.path() / "read.txt", "\xEF\xBB\xBF");
    jg.OpenTempFile(dir.File("read.txt"));
    jg.OpenTempFile(dir.File(""));  // a folder is no file
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_FALSE(jg.FileEncoding) << "the encoding of a file read before";
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
}

TEST(ReaderFile, SecondFileAppendsAndKeepsCurrentValues) {
    TempDir dir;
    WriteBytes(dir.path() / "a.txt", "lg2\r\nly5\r\nci 0 0 1\r\n");
    WriteBytes(dir.path() / "b.txt", "lg7\r\nlyn\"named\r\nci 0 0 2\r\n");
    TJGdata jg;
    jg.OpenTempFile(dir.File("a.txt"));
    jg.OpenTempFile(dir.File("b.txt"));
    EXPECT_EQ(jg.CurLGrp, 2);
    EXPECT_EQ(jg.CurLay, 5);
    EXPECT_EQ(jg.EntCircN, 2);
    EXPECT_EQ(jg.EntNo[1].no, 1);
    EXPECT_EQ(jg.LayName[7 * 16 + 5], u"named");
}

// A file of several pieces (the reader reads 64 KiB at a time and gives a
// table room for the rest of the file as it goes): the tables still have the
// lengths of the growth rule, a second file appends, and every record is
// where it belongs.
TEST(ReaderFile, AFileOfManyPiecesKeepsTheGrowthRule) {
    std::string bytes = "\xEF\xBB\xBFlg1\r\n";
    for (int k = 0; k < 7000; ++k) {
        bytes += "ci " + std::to_string(k) + " 0 1\r\n";
        if (k % 3 == 0) bytes += std::to_string(k) + " 0 1 1\r\n";
    }
    TempDir dir;
    WriteBytes(dir.path() / "JWC_TEMP.TXT", bytes);
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(jg.EntCircN, 7000);
    EXPECT_EQ(jg.EntCirc.size(), 7000u);
    EXPECT_EQ(jg.EntLineN, 2334);
    EXPECT_EQ(jg.EntLine.size(), 3000u);
    EXPECT_EQ(jg.EntN, 9334);
    EXPECT_EQ(jg.EntNo.size(), 10000u);
    ASSERT_TRUE(jg.OpenTempFile(dir.File("JWC_TEMP.TXT")));
    EXPECT_EQ(jg.EntCircN, 14000);
    EXPECT_EQ(jg.EntCirc.size(), 14000u);
    EXPECT_EQ(jg.EntNo.size(), 19000u);
    for (std::int32_t i = 0; i < jg.EntCircN; ++i) ASSERT_EQ(jg.EntCirc[static_cast<std::size_t>(i)].cx, i % 7000);
    EXPECT_EQ(jg.EntNo[18666].yn, kEntCircle);
    EXPECT_EQ(jg.EntNo[18666].no, 13999);
    EXPECT_EQ(jg.EntNo[18667].yn, kEntLine);
    EXPECT_EQ(jg.EntNo[18667].no, 4667);
}

}  // namespace
