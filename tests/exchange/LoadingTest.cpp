// Loading at the file level: which encoding is chosen, and that nothing a
// file holds can stop the loading.
#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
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
