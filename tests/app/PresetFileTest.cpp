// The preset file: what is written, what is read back, and that no failure
// can lose the stored pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/Form1.h"
#include "app/controls/headless/HeadlessHost.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WriteLimit.h"

using form_testing::Lines;
using testing_support::ReadBytes;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

// The preset file named as FormShow names it, for the tests that read and
// write it without showing the form.
struct PresetFixture : form_testing::FormInFolder {
    PresetFixture() { form.DatFile = dir.File("t506.dat"); }
};

// A text for every slot of every page: blanks around, empty ones, Japanese.
std::u16string SampleText(int page, int slot) {
    switch ((page * 7 + slot) % 5) {
        case 0: return u"";
        case 1: return u"  壁 芯  ";
        case 2: return u"ページ" + U16(std::to_string(page)) + u"-" + U16(std::to_string(slot));
        case 3: return u"\t\"quoted\", comma =";
        default: return u"😀 surrogate pair";
    }
}

}  // namespace

TEST(PresetFile, RoundTripsEveryFieldAndEveryPageText) {
    PresetFixture f;
    f.form.Fmx = -1200;
    f.form.Fmy = 7;
    f.form.Fmw = 640;
    f.form.Fmh = 0;
    f.form.P4w = 31;
    f.form.JFile = u"C:\\設定\\my jw.jwf";
    f.form.LayN = 20;
    for (int p = 1; p <= 20; ++p) {
        f.form.LayTbl[p].Comment = SampleText(p, 0);
        for (int g = 0; g < 16; ++g) f.form.LayTbl[p].lgp[g] = SampleText(p, 1 + g);
        for (int i = 0; i < 256; ++i) f.form.LayTbl[p].lay[i] = SampleText(p, 17 + i);
    }
    f.form.SaveDatFile();

    const std::string bytes = ReadBytes(f.Preset());
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(bytes.substr(3, 22), "-1200\r\n7\r\n640\r\n0\r\n31\r\n");
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lineEnds += bytes[i] == '\r' && bytes[i + 1] == '\n';
    EXPECT_EQ(lineEnds, 5467u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    PresetFixture g;
    g.form.DatFile = f.form.DatFile;
    g.form.OpenDatFile();
    EXPECT_EQ(g.form.Fmx, -1200);
    EXPECT_EQ(g.form.Fmy, 7);
    EXPECT_EQ(g.form.Fmw, 640);
    EXPECT_EQ(g.form.Fmh, 0);
    EXPECT_EQ(g.form.P4w, 31);
    EXPECT_EQ(g.form.JFile, f.form.JFile);
    EXPECT_EQ(g.form.LayN, 20);
    for (int p = 1; p <= 20; ++p) {
        EXPECT_EQ(g.form.LayTbl[p].Comment, f.form.LayTbl[p].Comment);
        EXPECT_EQ(g.form.LayTbl[p].lgp, f.form.LayTbl[p].lgp) << "page " << p;
        EXPECT_EQ(g.form.LayTbl[p].lay, f.form.LayTbl[p].lay) << "page " << p;
    }
}

TEST(PresetFile, HeaderLinesAreReadLeniently) {
    struct Case {
        std::string width, page;
        int fmw, layN;
    };
    const Case cases[] = {
        {"480", "0", 480, 1}, {"480", "21", 480, 1}, {"480", "-3", 480, 1}, {"480", "x", 480, 1},
        {"480", "20", 480, 20}, {"abc", "7", 0, 7}, {" 300", " 2", 300, 2}, {"300 ", "2 ", 0, 1},
    };
    for (const Case& c : cases) {
        PresetFixture f;
        WriteBytes(f.Preset(), "\xEF\xBB\xBF" + Lines({"10", "20", c.width, "400", "100", "", c.page}));
        f.form.OpenDatFile();
        EXPECT_EQ(f.form.Fmw, c.fmw) << c.width;
        EXPECT_EQ(f.form.LayN, c.layN) << c.page;
        EXPECT_EQ(f.form.Fmx, 10);
    }
}

TEST(PresetFile, AShortFileLeavesTheRestAtDefaultsAndExtraLinesAreIgnored) {
    {
        PresetFixture f;
        WriteBytes(f.Preset(), Lines({"1", "2", "3", "4", "5", "C:\\a.jwf", "4"}));
        f.form.OpenDatFile();
        EXPECT_EQ(f.form.P4w, 5);
        EXPECT_EQ(f.form.JFile, u"C:\\a.jwf");
        EXPECT_EQ(f.form.LayN, 4);
        EXPECT_TRUE(f.form.LayTbl[1].Comment.empty());
    }
    {
        PresetFixture f;
        WriteBytes(f.Preset(), Lines({"1", "2", "3", "4", "5", "", "4", "comment one"}));
        f.form.OpenDatFile();
        EXPECT_EQ(f.form.LayTbl[1].Comment, u"comment one");
        EXPECT_TRUE(f.form.LayTbl[1].lgp[0].empty());
    }
    {
        PresetFixture f;
        std::string text = Lines({"1", "2", "3", "4", "5", "", "1"});
        for (int i = 0; i < 5460; ++i) text += "t" + std::to_string(i) + "\n";  // lone LF ends
        text += "beyond\nbeyond too\n";
        WriteBytes(f.Preset(), text);
        f.form.OpenDatFile();
        EXPECT_EQ(f.form.LayTbl[1].Comment, u"t0");
        EXPECT_EQ(f.form.LayTbl[1].lgp[15], u"t16");
        EXPECT_EQ(f.form.LayTbl[1].lay[0], u"t17");
        EXPECT_EQ(f.form.LayTbl[2].Comment, u"t273");
        EXPECT_EQ(f.form.LayTbl[20].lay[255], u"t5459");
    }
}

// The density the window's place was converted by follows the 20 pages, on
// a line that older versions never read; it is written only where there is
// one, so a file without it is the file older versions write.
TEST(PresetFile, ThePlacesDensityFollowsThePagesWhereThereIsOne) {
    struct Case {
        const char* what;
        std::int32_t written;    // FmDpi when saved; -1: a line 5468 of `text` instead
        std::string text;
        std::size_t lines;       // the file as written
        std::int32_t read;       // FmDpi read back
    };
    const Case cases[] = {
        {"144 DPI", 144, "", 5468, 144},
        {"none", 0, "", 5467, 0},
        {"a line 5468 that is no number", -1, "beyond", 5468, 0},
        {"a negative one", -1, "-96", 5468, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PresetFixture f;
        f.form.FmDpi = std::max(c.written, 0);
        f.form.LayTbl[20].lay[255] = u"last name";
        f.form.SaveDatFile();
        if (c.written < 0) {
            WriteBytes(f.Preset(), ReadBytes(f.Preset()) + c.text + "\r\n" + "a line after it\r\n");
        }
        const std::string bytes = ReadBytes(f.Preset());
        std::size_t lineEnds = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lineEnds += bytes[i] == '\r' && bytes[i + 1] == '\n';
        EXPECT_EQ(lineEnds, c.lines + (c.written < 0 ? 1 : 0));

        PresetFixture g;
        g.form.DatFile = f.form.DatFile;
        g.form.FmDpi = 120;  // set back to the default by the reading
        g.form.OpenDatFile();
        EXPECT_EQ(g.form.FmDpi, c.read);
        EXPECT_EQ(g.form.LayTbl[20].lay[255], u"last name");
    }
}

// Without the mark, the bytes decide: UTF-8 is read as UTF-8 (an editor
// dropped the mark t506 always writes), anything else in the ANSI code page
// (DamagedPresetTest.cpp has every case).
TEST(PresetFile, WithoutTheMarkUtf8IsStillReadAsUtf8) {
    platform::SetAnsiCodePage(932);
    const std::string name = "\xE5\xA3\x81";  // 壁 in UTF-8
    for (const bool withMark : {false, true}) {
        PresetFixture f;
        WriteBytes(f.Preset(), (withMark ? "\xEF\xBB\xBF" : "") + Lines({"1", "2", "3", "4", "5", "", "1", "", name}));
        f.form.OpenDatFile();
        EXPECT_EQ(f.form.LayTbl[1].lgp[0], U16(name));
    }
    platform::SetAnsiCodePage(0);
}

TEST(PresetFile, LineBreaksInsideATextAreWrittenAsBlanks) {
    PresetFixture f;
    f.form.LayTbl[1].Comment = u"two\r\nlines";
    f.form.LayTbl[1].lgp[0] = u"a\rb\nc";
    f.form.LayTbl[1].lgp[1] = u"next";
    f.form.SaveDatFile();
    PresetFixture g;
    g.form.DatFile = f.form.DatFile;
    g.form.OpenDatFile();
    EXPECT_EQ(g.form.LayTbl[1].Comment, u"two  lines");
    EXPECT_EQ(g.form.LayTbl[1].lgp[0], u"a b c");
    EXPECT_EQ(g.form.LayTbl[1].lgp[1], u"next");
}

TEST(PresetFile, AFailedSaveKeepsThePreviousFile) {
    PresetFixture f;
    const std::string previous = "\xEF\xBB\xBF" + Lines({"1", "2", "3", "4", "5", "", "3", "kept"});
    WriteBytes(f.Preset(), previous);
    f.form.LayTbl[1].Comment = std::u16string(20000, u'x');
    {
        testing_support::FileSizeLimit diskFull(4096);
        ASSERT_TRUE(diskFull.active());
        f.form.SaveDatFile();
    }
    EXPECT_EQ(ReadBytes(f.Preset()), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), std::filesystem::directory_iterator()), 1);
}

// A preset file the user marked read-only keeps its pages and its mark.
TEST(PresetFile, AReadOnlyPresetFileIsKept) {
    PresetFixture f;
    const std::string previous = "\xEF\xBB\xBF" + Lines({"1", "2", "3", "4", "5", "", "3", "kept"});
    WriteBytes(f.Preset(), previous);
    testing_support::MarkReadOnly(f.Preset());
    f.form.LayTbl[1].Comment = u"changed";
    f.form.SaveDatFile();
    EXPECT_EQ(ReadBytes(f.Preset()), previous);
    EXPECT_TRUE(testing_support::IsReadOnly(f.Preset()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir.path()), std::filesystem::directory_iterator()), 1);
    std::filesystem::permissions(f.Preset(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST(PresetFile, OkSavesTheGeometryAndPageAndCancelSavesNothing) {
    for (const bool ok : {true, false}) {
        PresetFixture f;
        f.form.FormShow();
        f.host.SetFormBounds({100, 120, 700, 500});
        f.form.Panel4.SetWidth(300);
        f.form.TabControl1.UserSelect(2);
        f.form.StringGrid2.UserEdited(1, 5, u"named");
        if (ok) f.form.Button1.Click();
        else f.form.Button2.Click();
        ASSERT_EQ(std::filesystem::exists(f.Preset()), ok);
        if (!ok) continue;
        PresetFixture g;
        g.form.DatFile = f.form.DatFile;
        g.form.OpenDatFile();
        EXPECT_EQ(g.form.Fmx, 100);
        EXPECT_EQ(g.form.Fmy, 120);
        EXPECT_EQ(g.form.Fmw, 700);
        EXPECT_EQ(g.form.Fmh, 500);
        EXPECT_EQ(g.form.P4w, 300);
        EXPECT_EQ(g.form.LayN, 3);
        EXPECT_EQ(g.form.LayTbl[3].lay[5], u"named");
    }
}

// A preset file that is there but cannot be read at start (another program
// holds it open for writing): the pages start empty, the user is told once
// that they could not be read and will not be saved, and OK writes the
// exchange file but leaves the preset file as it was. A preset file that is
// only missing starts the same way without a word.
TEST(PresetFile, StoredPagesThatCannotBeReadAreNeverReplaced) {
    for (const bool there : {true, false}) {
        SCOPED_TRACE(there ? "there but unreadable" : "missing");
        PresetFixture f;
        std::optional<testing_support::UnreadableFile> unreadable;
        if (there) unreadable.emplace(f.dir.path(), "t506.dat");
        WriteBytes(f.dir.path() / "JWC_TEMP.TXT", "\xEF\xBB\xBFhq\r\n");
        const auto kind = std::filesystem::symlink_status(f.Preset()).type();
        f.form.FormShow();
        EXPECT_EQ(f.form.DatFileUnreadable, there);
        EXPECT_EQ(f.host.warningCount, there ? 1 : 0);
        if (there) {
            EXPECT_EQ(f.host.lastWarningTitle, u"警告");
            EXPECT_EQ(f.host.lastWarningText.rfind(u"保存されているページ（t506.dat）を読み込めませんでした。", 0), 0u);
            EXPECT_NE(f.host.lastWarningText.find(u"保存されず"), std::u16string::npos);
            EXPECT_NE(f.host.lastWarningText.find(u"（理由: "), std::u16string::npos);
            EXPECT_FALSE(f.form.DatFileReadFailure.reason.empty());
        }
        EXPECT_EQ(f.form.LayN, 1);
        EXPECT_EQ(f.form.Fmw, 480);
        EXPECT_TRUE(f.form.StringGrid1.Cell(1, 0).empty());

        f.form.StringGrid1.UserEdited(1, 0, u"new");
        f.form.Button1.Click();
        EXPECT_EQ(ReadBytes(f.dir.path() / "JWC_TEMP.TXT").substr(0, 16), "\xEF\xBB\xBFlg0\r\nlgnnew\r\n");
        EXPECT_EQ(std::filesystem::symlink_status(f.Preset()).type(), there ? kind : std::filesystem::file_type::regular);
#ifdef _WIN32
        if (there) {
            EXPECT_EQ(ReadBytes(f.Preset()), "\xEF\xBB\xBFlg2\r\nly5\r\n");
        }
#endif
        EXPECT_EQ(f.host.warningCount, there ? 1 : 0);
    }
}
