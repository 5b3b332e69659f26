// Filling the visible page from an environment file's layer-name lines.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/Form1.h"
#include "app/controls/headless/HeadlessHost.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"
#include "util/MyFunc.h"

using form_testing::Lines;
using testing_support::WriteBytes;

namespace {

// The form shown, ready for an import.
struct ImportFixture : form_testing::FormInFolder {
    // With an exchange file the form starts as under the host, so the status label stays empty and
    // a cleared label can be checked.
    ImportFixture() {
        WriteBytes(Exchange(), "\xEF\xBB\xBFhq\r\n");  // as the host starts the tool
        form.FormShow();
    }
    // Writes an environment file and imports it through the dialog.
    std::u16string Import(const std::string& name, const std::string& bytes) {
        WriteBytes(dir.path() / name, bytes);
        const std::u16string path = dir.File(name);
        // The queued path is what the dialog returns at the next Button4 click; with none queued
        // the dialog counts as cancelled.
        host.dialogResults.push_back(path);
        form.Button4.Click();
        return path;
    }
    std::map<int, std::u16string> Groups() const { return Column(form.StringGrid1); }
    std::map<int, std::u16string> Layers() const { return Column(form.StringGrid2); }

private:
    // Only non-empty cells are kept, keyed by row, so each case lists just the names it sets.
    static std::map<int, std::u16string> Column(const controls::TStringGrid& grid) {
        std::map<int, std::u16string> names;
        for (int r = 0; r < grid.RowCount(); ++r) {
            if (!grid.Cell(1, r).empty()) names[r] = grid.Cell(1, r);
        }
        return names;
    }
};

}  // namespace

TEST(JwfImport, LayerNameLinesFillTheVisiblePage) {
    struct Case {
        const char* what;
        std::string file;
        std::map<int, std::u16string> groups, layers;
    };
    // Group digit d puts the group name in row d and its 16 layer names in rows 16 × d to 16 × d +
    // 15: group 2 fills rows 32 to 47, group 5 starts at 80, group 6 at 96 and group F at 240.
    const Case cases[] = {
        {"a whole group", Lines({"[LAYER]", "LAYNAM_2=Walls,w0,w1,w2,w3,w4,w5,w6,w7,w8,w9,wA,wB,wC,wD,wE,wF"}),
         {{2, u"Walls"}},
         {{32, u"w0"}, {33, u"w1"}, {34, u"w2"}, {35, u"w3"}, {36, u"w4"}, {37, u"w5"}, {38, u"w6"}, {39, u"w7"},
          {40, u"w8"}, {41, u"w9"}, {42, u"wA"}, {43, u"wB"}, {44, u"wC"}, {45, u"wD"}, {46, u"wE"}, {47, u"wF"}}},
        {"group digit in lower case; G, lower-case prefix and a leading blank skipped",
         Lines({"LAYNAM_a=A", "LAYNAM_G=G", "laynam_1=x", " LAYNAM_1=y", "LAYNAM_7 no equals sign"}),
         {{10, u"A"}}, {}},
        {"characters between digit and '=' are ignored; a later line replaces",
         Lines({"LAYNAM_1x=first,l0", "LAYNAM_10=second"}), {{1, u"second"}}, {}},
        {"an empty value empties the group",
         Lines({"LAYNAM_3=Stair,s0", "LAYNAM_3="}), {}, {}},
        {"fewer than 17 fields leave the rest empty",
         Lines({"LAYNAM_4=a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s", "LAYNAM_4=Stair"}), {{4, u"Stair"}}, {}},
        {"a blank splits a name unless quoted",
         Lines({"LAYNAM_5=Group 5,a", "LAYNAM_6=\"Group 6\",\"say \"\"hi\"\"\",, x"}),
         {{5, u"Group"}, {6, u"Group 6"}}, {{80, u"5"}, {81, u"a"}, {96, u"say \"hi\""}, {98, u"x"}}},
        {"further '=' belong to the names", Lines({"LAYNAM_F=a=b,c=d"}), {{15, u"a=b"}}, {{240, u"c=d"}}},
        {"no layer-name line empties both columns", Lines({"; nothing here"}), {}, {}},
    };
    for (const Case& c : cases) {
        ImportFixture f;
        f.form.Edit1.UserEdited(u"my comment");
        f.form.StringGrid1.UserEdited(1, 0, u"before");
        // The before cells show that an import replaces both columns whole, while the comment edit
        // is kept.
        f.form.StringGrid2.UserEdited(1, 0, u"before");
        f.Import("set.jwf", c.file);
        EXPECT_EQ(f.Groups(), c.groups) << c.what;
        EXPECT_EQ(f.Layers(), c.layers) << c.what;
        EXPECT_EQ(f.form.Edit1.Text(), u"my comment") << c.what;
        // The row headers are left as they were by every import.
        EXPECT_EQ(f.form.StringGrid2.Cell(0, 47), u"2-F");
    }
}

TEST(JwfImport, OnlyTheJwfExtensionInAnyCaseIsAccepted) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // Only the last extension counts, in any case: x.jwf.bak and a bare jwf are refused.
    for (const Case& c : {Case{"SETTINGS.JWF", true}, Case{"x.Jwf", true}, Case{"x.jwf.bak", false},
                          Case{"x.jwl", false}, Case{"jwf", false}}) {
        ImportFixture f;
        const std::u16string path = f.Import(c.name, Lines({"LAYNAM_0=ground"}));
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 0) == u"ground", c.accepted) << c.name;
        // JFile remembers a file only when it was accepted.
        EXPECT_EQ(f.form.JFile == path, c.accepted) << c.name;
    }
}

TEST(JwfImport, TheDialogStartsBesideTheExecutableThenAtTheFileChosenLast) {
    ImportFixture f;
    f.form.Button4.Click();  // cancelled: nothing changes
    ASSERT_TRUE(f.host.lastDialog.has_value());
    EXPECT_EQ(f.host.lastDialog->InitialDir, DirOfPath(f.form.ExeDir));
    EXPECT_EQ(f.host.lastDialog->FileName, u"");
    EXPECT_EQ(f.host.lastDialog->Filter, u"環境設定ファイル(*.jwf)|*.jwf");
    EXPECT_EQ(f.host.lastDialog->DefaultExt, u"jwl");
    EXPECT_TRUE(f.host.lastDialog->HideReadOnly && f.host.lastDialog->PathMustExist &&
                f.host.lastDialog->FileMustExist && f.host.lastDialog->EnableSizing);
    EXPECT_TRUE(f.form.JFile.empty());

    // A file chosen in a subfolder makes the next dialog open there with its name filled in.
    std::filesystem::create_directories(f.dir.path() / "env");
    const std::u16string first = f.Import("env/first.jwf", Lines({"LAYNAM_0=one"}));
    f.form.Button4.Click();
    EXPECT_EQ(f.host.lastDialog->InitialDir, DirOfPath(first));
    EXPECT_EQ(f.host.lastDialog->FileName, u"first.jwf");
    EXPECT_EQ(f.form.JFile, first);

    // A file chosen last that is gone: the executable's folder again.
    std::filesystem::remove(f.dir.path() / "env" / "first.jwf");
    f.form.Button4.Click();
    EXPECT_EQ(f.host.lastDialog->InitialDir, DirOfPath(f.form.ExeDir));
}

TEST(JwfImport, AnImportIsStoredByATabChangeAndLostByCancel) {
    for (const bool cancel : {false, true}) {
        ImportFixture f;
        // Tab 2 is page 3; StorePage(3) puts the typed name into LayTbl[3], and the import then
        // changes only the grids.
        f.form.TabControl1.UserSelect(2);
        f.form.StringGrid1.UserEdited(1, 1, u"typed");
        f.form.StorePage(3);
        f.Import("a.jwf", Lines({"LAYNAM_1=imported"}));
        if (cancel) {
            f.form.Button2.Click();
            // Cancel discards the import: the table keeps what was stored and no preset file is
            // written.
            EXPECT_EQ(f.form.LayTbl[3].lgp[1], u"typed");
            EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "t506.dat"));
        } else {
            // Leaving the page stores the imported grid into LayTbl[3]; coming back shows it
            // again.
            f.form.TabControl1.UserSelect(0);
            f.form.TabControl1.UserSelect(2);
            EXPECT_EQ(f.form.StringGrid1.Cell(1, 1), u"imported");
            EXPECT_EQ(f.form.LayTbl[3].lgp[1], u"imported");
        }
    }
}

TEST(JwfImport, EncodingsLongLinesAndUnreadableFiles) {
    // The code page set here holds for the next two imports and is set back to 0 before the
    // others.
    platform::SetAnsiCodePage(932);
    {
        ImportFixture f;  // Shift-JIS without a mark: 壁 and 柱
        f.Import("sjis.jwf", "LAYNAM_0=\x95\xC7,\x92\x8C\r\n");
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 0), u"壁");
        EXPECT_EQ(f.form.StringGrid2.Cell(1, 0), u"柱");
    }
    {
        ImportFixture f;  // UTF-16 with its mark, lone LF ends
        // The 24 bytes are the mark and 11 UTF-16 units: LAYNAM_1=, one name unit and a lone LF.
        f.Import("utf16.jwf", std::string("\xFF\xFEL\0A\0Y\0N\0A\0M\0_\0" "1\0=\0\x01\x58\n\0", 24));
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 1), u"堁");  // U+5801: the units 01 58 above
    }
    platform::SetAnsiCodePage(0);
    {
        ImportFixture f;  // a line is taken as its first 4096 units
        f.Import("long.jwf", "LAYNAM_2=" + std::string(5000, 'n') + "\r\n");
        // 4096 units less the 9 of LAYNAM_2= leaves 4087 for the name.
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 2).size(), 4096u - 9u);
    }
    {
        ImportFixture f;  // a cut never parts a surrogate pair: 😀 would straddle unit 4096
        // The mark is not counted: 9 + 4086 = 4095 units, so the pair would take units 4096 and
        // 4097; it is dropped whole, with the tail after it.
        f.Import("pair.jwf", "\xEF\xBB\xBFLAYNAM_3=" + std::string(4095 - 9, 'n') + "\xF0\x9F\x98\x80tail\r\n");
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 3), std::u16string(4095 - 9, u'n'));
    }
    // Chosen, but gone before it could be read, or held by another program:
    // the grids stay as they were and the status label says why.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "gone");
        ImportFixture f;
        std::optional<testing_support::UnreadableFile> file;
        // Gone means the file was never written; held means another program holds it.
        if (held) file.emplace(f.dir.path(), "names.jwf");
        f.form.StringGrid1.UserEdited(1, 0, u"kept");
        f.host.dialogResults.push_back(f.dir.File("names.jwf"));
        f.form.Button4.Click();
        // JFile records the chosen file even when it could not be read.
        EXPECT_EQ(f.form.JFile, f.dir.File("names.jwf"));
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 0), u"kept");
        const std::u16string& status = f.form.LabelM.Text();
        EXPECT_EQ(status.rfind(u"names.jwf を読み込めませんでした（理由: ", 0), 0u) << testing_support::U8(status);
        // The message ends with the full-width closing bracket after the reason.
        EXPECT_EQ(status.back(), u'）');
        f.form.StringGrid1.UserEdited(1, 1, u"next");
        EXPECT_TRUE(f.form.LabelM.Text().empty());  // until the next edit
    }
}
