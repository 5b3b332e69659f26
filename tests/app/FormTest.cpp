// The main window's logic on the headless backend: start, pages, Clear, OK,
// Cancel, and the exchange file written at OK, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/Form1.h"
#include "app/controls/headless/HeadlessHost.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using testing_support::ReadBytes;
using form_testing::ScopedCodePage;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Digits 0 to F that name the groups and layers; each is ASCII, so the narrowing casts below keep
// it whole.
const char16_t kHex[] = u"0123456789ABCDEF";

// SelectTab goes through UserSelect, as a click on a tab would, so the form stores the page it
// leaves and loads the one it shows.
struct FormFixture : form_testing::FormInFolder {
    void SelectTab(int index) { form.TabControl1.UserSelect(index); }
};

// The file the naming run writes for group names g0 and layer names l00 (all
// others empty), followed by the restore lines, with CR LF after each line.
std::string NamingFile(const std::string& g0, const std::string& l00, const std::string& restore) {
    // Each of the 16 groups gives 2 lines and each of its 16 layers 2 more, 16 × 34 = 544 lines,
    // and the restore adds 2: the 546 counted further down.
    std::string out;
    for (int g = 0; g < 16; ++g) {
        // Only group 0 and layer 0-0 carry a name; every other lgn and lyn line stays bare.
        out += "lg" + std::string(1, static_cast<char>(kHex[g])) + "\r\nlgn" + (g == 0 ? g0 : "") + "\r\n";
        for (int l = 0; l < 16; ++l) {
            out += "ly" + std::string(1, static_cast<char>(kHex[l])) + "\r\nlyn" + (g == 0 && l == 0 ? l00 : "") + "\r\n";
        }
    }
    return out + restore;
}

// What a backend's view hears of a grid: how often, and the last cell as it
// was then (a view that redraws at that moment shows that text).
class GridWatch : public controls::TView {
public:
    // The watch makes itself the grid's view and takes itself off in its destructor; declared
    // after the fixture, it is destroyed first, so the grid is left with no view that is gone.
    explicit GridWatch(controls::TStringGrid& grid) : grid_(grid) { grid_.AttachView(this); }
    ~GridWatch() override { grid_.AttachView(nullptr); }
    void StateChanged() override {
        ++changes;
        // Read at the moment of the notice, the last row shows whether the whole page was in the
        // grid already; a grid told before its last row was filled would leave the old or empty
        // text here.
        lastCellThen = grid_.Cell(1, grid_.RowCount() - 1);
    }
    int changes = 0;
    std::u16string lastCellThen;

private:
    controls::TStringGrid& grid_;
};

// A preset file that names group F "g<p>" and layer F-F "l<p>" on every
// page p, page 20 chosen last.
std::string PresetWithLastNames() {
    std::string lines = "50\r\n50\r\n480\r\n320\r\n240\r\n\r\n20\r\n";
    for (int p = 1; p <= 20; ++p) {
        // Row 16 is the last of the group names in rows 1 to 16, group F, and row 272 = 17 + 255
        // is the last layer name, F-F.
        for (int r = 0; r < 273; ++r) {  // comment, 16 group names, 256 layer names
            if (r == 16) lines += "g" + std::to_string(p);
            if (r == 272) lines += "l" + std::to_string(p);
            lines += "\r\n";
        }
    }
    return lines;
}

}  // namespace

// Each way of filling a page must notify each grid exactly once, and by then its last row must
// already hold the new text.
TEST(Form, FillingAPageRedrawsEachGridOnceWithTheWholePage) {
    struct Case {
        const char* what;
        std::function<void(FormFixture&)> fill;  // after FormShow; none: FormShow itself
        std::u16string groupF, layerFF;          // the last cells afterwards
    };
    const Case cases[] = {
        {"start on the page chosen last", nullptr, u"g20", u"l20"},
        {"page switch", [](FormFixture& f) { f.SelectTab(2); }, u"g3", u"l3"},
        {"Clear answered Yes",
         [](FormFixture& f) {
             f.host.confirmAnswers.push_back(controls::TAnswer::Yes);
             f.form.Button3.Click();
         },
         u"", u""},
        {"import of 48 layer-name lines",
         [](FormFixture& f) {
             std::string lines;
             for (int i = 0; i < 48; ++i) {
                 lines += "LAYNAM_" + std::string(1, static_cast<char>(kHex[i % 16])) + "=g" + std::to_string(i);
                 for (int l = 0; l < 16; ++l) lines += ",l" + std::to_string(i);
                 lines += "\r\n";
             }
             WriteBytes(f.dir.path() / "many.jwf", lines);
             f.host.dialogResults.push_back(f.dir.File("many.jwf"));
             f.form.Button4.Click();
         },
         u"g47", u"l47"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormFixture f;
        WriteBytes(f.Preset(), PresetWithLastNames());
        GridWatch groups(f.form.StringGrid1), layers(f.form.StringGrid2);
        f.form.FormShow();
        // With no fill, FormShow itself is the fill counted, since the watches were attached
        // before it; otherwise its notices are zeroed first.
        if (c.fill) {
            groups.changes = layers.changes = 0;
            c.fill(f);
        }
        EXPECT_EQ(groups.changes, 1);
        EXPECT_EQ(layers.changes, 1);
        EXPECT_EQ(groups.lastCellThen, c.groupF);
        EXPECT_EQ(layers.lastCellThen, c.layerFF);
        // The grids still hold that text after the one notice, so no later change went unheard.
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 15), c.groupF);
        EXPECT_EQ(f.form.StringGrid2.Cell(1, 255), c.layerFF);
    }
}

// With no preset file the window takes 50, 50, 480 × 320 and the panel 240.
TEST(Form, FirstStartShowsDefaultsAndRowHeaders) {
    FormFixture f;
    WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");  // started by the host: the status label has nothing to say
    f.form.FormShow();
    const auto bounds = f.host.FormBounds();
    EXPECT_EQ(bounds.left, 50);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ(bounds.width, 480);
    EXPECT_EQ(bounds.height, 320);
    EXPECT_EQ(f.form.Panel4.Width(), 240);
    EXPECT_EQ(f.form.TabControl1.TabIndex(), 0);
    // LayN counts pages from 1 while the tab index counts from 0.
    EXPECT_EQ(f.form.LayN, 1);
    EXPECT_TRUE(f.form.LabelM.Text().empty());
    EXPECT_TRUE(f.form.Edit1.Text().empty());
    EXPECT_EQ(f.form.StringGrid1.Cell(0, 0), u"0");
    EXPECT_EQ(f.form.StringGrid1.Cell(0, 10), u"A");
    EXPECT_EQ(f.form.StringGrid1.Cell(0, 15), u"F");
    EXPECT_EQ(f.form.StringGrid2.Cell(0, 0), u"0-0");
    // Layer rows are headed group-layer in hex: row 17 = 1 × 16 + 1 gives 1-1.
    EXPECT_EQ(f.form.StringGrid2.Cell(0, 17), u"1-1");
    EXPECT_EQ(f.form.StringGrid2.Cell(0, 255), u"F-F");
    for (int r = 0; r < 16; ++r) EXPECT_TRUE(f.form.StringGrid1.Cell(1, r).empty());
    for (int r = 0; r < 256; ++r) EXPECT_TRUE(f.form.StringGrid2.Cell(1, r).empty());
    EXPECT_EQ(f.form.ExeDir, f.dir.File(""));
    EXPECT_EQ(f.form.DatFile, f.dir.File("t506.dat"));
    ASSERT_EQ(f.form.TabControl1.Tabs.size(), 20u);
    EXPECT_EQ(f.form.TabControl1.Tabs[0], u"①");
    EXPECT_EQ(f.form.TabControl1.Tabs[19], u"⑳");
}

TEST(Form, EditsSurviveTabSwitchesWithoutTouchingAnyFile) {
    FormFixture f;
    WriteBytes(f.Exchange(), "\xEF\xBB\xBFlg0\r\n");
    f.form.FormShow();
    f.form.Edit1.UserEdited(u"first page");
    f.form.StringGrid1.UserEdited(1, 0, u"1F");
    f.form.StringGrid2.UserEdited(1, 255, u" last ");
    // Tab 2 is the third page, whose cells start empty; the first page's edits come back on
    // return.
    f.SelectTab(2);
    EXPECT_TRUE(f.form.Edit1.Text().empty());
    EXPECT_TRUE(f.form.StringGrid1.Cell(1, 0).empty());
    f.form.StringGrid1.UserEdited(1, 1, u"page three");
    f.SelectTab(0);
    EXPECT_EQ(f.form.Edit1.Text(), u"first page");
    EXPECT_EQ(f.form.StringGrid1.Cell(1, 0), u"1F");
    EXPECT_EQ(f.form.StringGrid2.Cell(1, 255), u" last ");
    f.SelectTab(2);
    EXPECT_EQ(f.form.StringGrid1.Cell(1, 1), u"page three");
    EXPECT_EQ(f.form.LayN, 1);  // only OK changes the chosen page
    // Tab switches keep the edits in memory only: the exchange file stays byte for byte as written
    // and no preset file is made.
    EXPECT_EQ(ReadBytes(f.Exchange()), "\xEF\xBB\xBFlg0\r\n");
    EXPECT_FALSE(std::filesystem::exists(f.Preset()));
}

TEST(Form, OkWritesTheSelectedPageAndRecordsIt) {
    FormFixture f;
    // An exchange file holding only the UTF-8 mark makes OK write UTF-8 with the mark.
    WriteBytes(f.Exchange(), "\xEF\xBB\xBF");
    f.form.FormShow();
    f.form.StringGrid1.UserEdited(1, 0, u"page one");
    // Tab 4 is page 5; only the page chosen at OK is written, so the page one edit never reaches
    // the exchange file.
    f.SelectTab(4);
    f.form.StringGrid1.UserEdited(1, 0, u"壁 five");
    f.form.StringGrid2.UserEdited(1, 0, u"柱");
    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    EXPECT_EQ(f.form.LayN, 5);
    EXPECT_EQ(f.form.LayTbl[5].lgp[0], u"壁 five");
    EXPECT_EQ(f.form.JG, nullptr);
    EXPECT_EQ(ReadBytes(f.Exchange()),
              "\xEF\xBB\xBF" + NamingFile("\xE5\xA3\x81 five", "\xE6\x9F\xB1", "lg0\r\nly0\r\n"));
}

TEST(Form, OkWithoutExchangeFileWritesTheAnsiCodePage) {
    // Without an exchange file the names are written in the ANSI code page set here, with no mark.
    ScopedCodePage shiftJis(932);
    FormFixture f;
    f.form.FormShow();
    f.form.StringGrid1.UserEdited(1, 0, u"壁");
    f.form.StringGrid2.UserEdited(1, 0, u"柱");
    f.form.Button1.Click();
    EXPECT_EQ(ReadBytes(f.Exchange()), NamingFile("\x95\xC7", "\x92\x8C", "lg0\r\nly0\r\n"));
}

TEST(Form, AllNamesEmptyGiveExactlyTheNamingLinesThenTheRestore) {
    ScopedCodePage latin(1252);
    // An absent file and one with neither the mark nor any lg or ly line give the same naming
    // lines and restore under code page 1252.
    for (const std::string& exchange : {std::string(), std::string("hk 1\r\n")}) {
        FormFixture f;
        if (!exchange.empty()) WriteBytes(f.Exchange(), exchange);
        f.form.FormShow();
        f.form.Button1.Click();
        const std::string written = ReadBytes(f.Exchange());
        EXPECT_EQ(written, NamingFile("", "", "lg0\r\nly0\r\n"));
        std::size_t lines = 0;
        // Counting LF bytes counts the lines, each ending in CR LF.
        for (char c : written) lines += c == '\n';
        EXPECT_EQ(lines, 546u);
    }
}

TEST(Form, CancelAndTheCloseBoxWriteNothing) {
    for (const bool byCloseBox : {false, true}) {
        FormFixture f;
        // A file without the mark and with drawing lines must come through Cancel unchanged.
        WriteBytes(f.Exchange(), "lg2\r\nci 0 0 5\r\n");
        f.form.FormShow();
        f.form.StringGrid1.UserEdited(1, 0, u"edited");
        // The one edit makes Cancel and the close box ask whether it may go; Yes lets the window
        // close.
        f.host.confirmAnswers.push_back(controls::TAnswer::Yes);  // the edit may go
        if (byCloseBox) f.host.UserClose();
        else f.form.Button2.Click();
        EXPECT_EQ(f.host.confirmCount, 1);
        EXPECT_TRUE(f.host.closed);
        EXPECT_FALSE(f.form.OKflag);
        EXPECT_EQ(f.form.JG, nullptr);
        EXPECT_EQ(ReadBytes(f.Exchange()), "lg2\r\nci 0 0 5\r\n");
        EXPECT_FALSE(std::filesystem::exists(f.Preset()));
    }
}

TEST(Form, ClearEmptiesTheVisiblePageOnlyWhenAnsweredYes) {
    struct Case {
        controls::TAnswer answer;
        bool emptied;
    };
    // No and a dismissed box both keep the page; only Yes empties it.
    for (const Case c : {Case{controls::TAnswer::No, false}, Case{controls::TAnswer::Dismissed, false},
                         Case{controls::TAnswer::Yes, true}}) {
        FormFixture f;
        f.form.FormShow();
        f.form.Edit1.UserEdited(u"comment");
        f.form.StringGrid1.UserEdited(1, 3, u"group");
        f.form.StringGrid2.UserEdited(1, 200, u"layer");
        // Storing first puts the group name into LayTbl[1] before Clear runs.
        f.form.StorePage(1);
        f.host.confirmAnswers.push_back(c.answer);
        f.form.Button3.Click();
        EXPECT_EQ(f.host.confirmCount, 1);
        EXPECT_EQ(f.host.lastConfirmTitle, u"確認");
        EXPECT_NE(f.host.lastConfirmText.find(u"\r\n"), std::u16string::npos);
        EXPECT_EQ(f.form.Edit1.Text().empty(), c.emptied);
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 3).empty(), c.emptied);
        EXPECT_EQ(f.form.StringGrid2.Cell(1, 200).empty(), c.emptied);
        EXPECT_EQ(f.form.StringGrid1.Cell(0, 3), u"3");  // headers stay
        // Row 200 = 12 × 16 + 8 gives the header C-8.
        EXPECT_EQ(f.form.StringGrid2.Cell(0, 200), u"C-8");
        EXPECT_EQ(f.form.LayTbl[1].lgp[3], u"group");  // the stored page waits for the next store
    }
}

TEST(Form, NameColumnsFillTheGridsButNeverBelowAHundredPixels) {
    struct Case {
        int grid1Client, grid2Client;
        int grid1Col1, grid2Col1;
    };
    // Column 1 takes the client width less column 0 (24 or 36) and 8 more, at least 100: 300 − 24
    // − 8 = 268, 144 − 36 − 8 = 100 exactly, and 131 − 32 = 99 is raised to 100.
    const Case cases[] = {
        {300, 400, 300 - 24 - 8, 400 - 36 - 8},
        {132, 144, 100, 100},
        {131, 143, 100, 100},
        {20, 0, 100, 100},
    };
    for (const Case& c : cases) {
        FormFixture f;
        f.form.FormShow();
        f.form.StringGrid1.SetClientWidth(c.grid1Client);
        f.form.StringGrid2.SetClientWidth(c.grid2Client);
        f.form.FormResize();
        EXPECT_EQ(f.form.StringGrid1.ColWidth(1), c.grid1Col1);
        EXPECT_EQ(f.form.StringGrid2.ColWidth(1), c.grid2Col1);
        EXPECT_EQ(f.form.StringGrid1.ColWidth(0), 24);
        EXPECT_EQ(f.form.StringGrid2.ColWidth(0), 36);
        // Panel4Resize alone redoes grid 1 for the wider client: 131 + 50 − 32 = 149, for example.
        f.form.StringGrid1.SetClientWidth(c.grid1Client + 50);
        f.form.Panel4Resize();
        EXPECT_EQ(f.form.StringGrid1.ColWidth(1), std::max(c.grid1Client + 50 - 32, 100));
    }
}

TEST(Form, UnreadableExchangeFilesNeverStopTheTool) {
    ScopedCodePage latin(1252);
    // Empty, a UTF-16 mark with half a unit, control bytes, and 5000 bytes of one value: whatever
    // the bytes, OK writes the bare naming file without a mark.
    const std::string inputs[] = {
        std::string(),
        std::string("\xFF\xFE\x00", 3),
        std::string("\x00\x01\x02\xFF\xFE\x80 \"= lg", 12),
        std::string(5000, '\x9F'),
    };
    for (const std::string& bytes : inputs) {
        FormFixture f;
        WriteBytes(f.Exchange(), bytes);
        f.form.FormShow();
        f.form.Button1.Click();
        EXPECT_EQ(ReadBytes(f.Exchange()), NamingFile("", "", "lg0\r\nly0\r\n"));
    }
}

TEST(Form, StoredGeometryIsShownOnAMonitorFittedAndOkKeepsItWhenTheWindowWasNotMoved) {
    using controls::TBounds;
    const std::vector<TBounds> oneScreen{{0, 0, 1024, 768}};
    // The primary monitor with a task bar at the bottom, a second one left of it.
    const std::vector<TBounds> twoScreens{{0, 0, 1920, 1040}, {-1280, 0, 1280, 1024}};
    struct Case {
        const char* what;
        std::vector<TBounds> workAreas;
        std::string geometry;   // preset lines 1 to 5: left, top, width, height, panel width
        std::int32_t areaWidth;  // what the page area of the window laid out gives the panel and the rest
        TBounds bounds;         // the window as applied
        std::int32_t panel;
    };
    // Worked: off the right and bottom edges, 1024 − 480 = 544 and 768 − 320 = 448; centred, (1024
    // − 480) / 2 = 272 and (768 − 320) / 2 = 224; on the second monitor, its right edge 0 less 480
    // gives −480 and its bottom 1024 − 320 gives 704; a panel too wide takes the area less 33, 470
    // − 33 = 437, and 60 − 33 = 27 is 30 or less, so 0.
    const Case cases[] = {
        {"sensible values unchanged", oneScreen, "60\r\n40\r\n520\r\n360\r\n200", 500, {60, 40, 520, 360}, 200},
        {"partly off the screen: moved onto it", oneScreen, "-400\r\n-200\r\n480\r\n320\r\n240", 470,
         {0, 0, 480, 320}, 240},
        {"partly off the right and bottom edges", oneScreen, "800\r\n700\r\n480\r\n320\r\n240", 470,
         {544, 448, 480, 320}, 240},
        {"larger than the screen: moved, then shrunk", oneScreen, "300\r\n100\r\n1200\r\n900\r\n240", 1190,
         {0, 0, 1024, 768}, 240},
        {"the smallest size the window takes", oneScreen, "50\r\n50\r\n250\r\n200\r\n240", 240,
         {50, 50, 250, 200}, 240 - 3 - 30},
        {"far off the screen: centred on it", oneScreen, "-100000\r\n-100000\r\n480\r\n320\r\n240", 470,
         {272, 224, 480, 320}, 240},
        {"just off its right edge", oneScreen, "1024\r\n0\r\n480\r\n320\r\n240", 470, {272, 224, 480, 320}, 240},
        {"off the screen and larger than it", oneScreen, "-100000\r\n-100000\r\n100000\r\n100000\r\n240", 1010,
         {0, 0, 1024, 768}, 240},
        {"largest numbers: no overflow", oneScreen, "2147483647\r\n2147483647\r\n2147483647\r\n2147483647\r\n2147483647",
         1010, {0, 0, 1024, 768}, 1010 - 3 - 30},
        {"on the second monitor", twoScreens, "-1000\r\n100\r\n480\r\n320\r\n240", 470, {-1000, 100, 480, 320}, 240},
        {"mostly on the second monitor: fitted onto it", twoScreens, "-400\r\n900\r\n480\r\n320\r\n240", 470,
         {-480, 704, 480, 320}, 240},
        {"on no monitor: centred on the primary", twoScreens, "5000\r\n5000\r\n480\r\n320\r\n240", 470,
         {720, 360, 480, 320}, 240},
        {"panel wider than the page area", oneScreen, "50\r\n50\r\n480\r\n320\r\n5000", 470, {50, 50, 480, 320},
         470 - 3 - 30},
        {"panel leaving the rest exactly 30 pixels", oneScreen, "50\r\n50\r\n480\r\n320\r\n437", 470,
         {50, 50, 480, 320}, 437},
        {"panel of 30 pixels or less collapses", oneScreen, "50\r\n50\r\n480\r\n320\r\n30", 470,
         {50, 50, 480, 320}, 0},
        {"negative panel collapses", oneScreen, "50\r\n50\r\n480\r\n320\r\n-2147483648", 470, {50, 50, 480, 320},
         0},
        {"page area too narrow for any panel", oneScreen, "50\r\n50\r\n480\r\n320\r\n240", 60,
         {50, 50, 480, 320}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormFixture f;
        f.host.workAreas = c.workAreas;
        // The area width is set before FormShow, since the panel is fitted against it when the
        // window is shown.
        f.form.Splitter1.SetAreaWidth(c.areaWidth);
        WriteBytes(f.Preset(), c.geometry + "\r\n\r\n1\r\n");
        f.form.FormShow();
        const TBounds got = f.host.FormBounds();
        EXPECT_EQ(std::vector<int>({got.left, got.top, got.width, got.height}),
                  std::vector<int>({c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height}));
        EXPECT_EQ(f.form.Panel4.Width(), c.panel);

        // Not moved: the place and size stored stay, the panel is as shown.
        f.form.Button1.Click();
        const std::string saved = ReadBytes(f.Preset());
        EXPECT_EQ(saved.substr(0, saved.find("\r\n\r\n")),
                  "\xEF\xBB\xBF" + c.geometry.substr(0, c.geometry.rfind("\r\n") + 2) + std::to_string(c.panel));
    }
}

// A stored size below the smallest the window takes (0, negative, no
// number at all) is none a user set: the window opens at the design's size
// on that side, and OK keeps that. A size the user set, from the smallest
// up, opens and is kept as it is.
TEST(Form, AStoredSizeNoUserSetOpensAtTheDesignSizeAndTheUsersIsKept) {
    using controls::TBounds;
    struct Case {
        const char* what;
        std::string width, height;
        std::int32_t shownWidth, shownHeight;
    };
    const Case cases[] = {
        {"0 by 0", "0", "0", 480, 320},
        {"negative", "-480", "-1", 480, 320},
        {"no numbers", "wide", "", 480, 320},
        {"one below the smallest", "249", "199", 480, 320},
        {"the smallest", "250", "200", 250, 200},
        {"only the height unusable", "700", "3", 700, 320},
        {"only the width unusable", "12", "500", 480, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormFixture f;
        // WholePreset keeps the file whole, so only the stored size is at issue.
        WriteBytes(f.Preset(), form_testing::WholePreset({"50", "60", c.width, c.height, "123", "", "1"}));
        f.form.FormShow();
        // Each side is judged alone: 700 by 3 opens 700 × 320, 12 by 500 opens 480 × 500.
        EXPECT_EQ(f.host.FormBounds(), (TBounds{50, 60, c.shownWidth, c.shownHeight}));
        f.form.Button1.Click();
        const std::string saved = ReadBytes(f.Preset());
        // OK stores the size shown, so an unusable stored size is replaced by the design's on that
        // side.
        EXPECT_EQ(saved.substr(0, saved.find("\r\n123\r\n")),
                  std::string("\xEF\xBB\xBF") + "50\r\n60\r\n" + std::to_string(c.shownWidth) + "\r\n" + std::to_string(c.shownHeight));
    }

    // A size the user sets is kept, down to the smallest.
    FormFixture f;
    f.form.FormShow();
    // SetFormBounds stands for the user moving the window and sizing it to the smallest, 250 ×
    // 200.
    f.host.SetFormBounds({70, 80, 250, 200});
    f.form.Button1.Click();
    FormFixture g;
    // A second form in another folder reads the first one's preset, as a later start would.
    std::filesystem::copy_file(f.Preset(), g.Preset());
    g.form.FormShow();
    EXPECT_EQ(g.host.FormBounds(), (TBounds{70, 80, 250, 200}));
}

TEST(Form, OkInAFolderThatCannotBeWrittenSaysSoWithoutLeavingFiles) {
    TempDir dir;
    controls::THeadlessHost host;
    // The executable lies in a folder that is never created, so neither t506.dat nor JWC_TEMP.TXT
    // can be written beside it.
    TForm1 form{host, testing_support::ToU16Path(dir.path() / "gone" / "t506.exe")};
    host.onClose = [&form] { form.FormClose(); };
    form.FormShow();
    form.StringGrid1.UserEdited(1, 0, u"name");
    // The queued answer ends without the pages, so the window closes after the one question.
    host.answers.push_back(u"終了");
    form.Button1.Click();
    EXPECT_TRUE(host.closed);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    // Neither file could be written: the pages are asked about, the end
    // without them is taken, and then the exchange file is told of.
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text.rfind(u"ページ（t506.dat）を保存できませんでした。", 0), 0u);
    EXPECT_EQ(host.warningCount, 1);
    EXPECT_EQ(host.lastWarningText.rfind(u"交換ファイル（JWC_TEMP.TXT）を書き込めませんでした。", 0), 0u);
}
