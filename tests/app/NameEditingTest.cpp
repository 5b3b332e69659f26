// Editing the visible page beyond typing, on the headless backend: blocks of
// names to and from the clipboard as spreadsheets pass them, the selected
// rows of a grid, the cell editor ended by a page switch, and every page's
// history of changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "app/NameBlocks.h"
#include "app/PageHistory.h"
#include "app/controls/headless/HeadlessHost.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using form_testing::Lines;
using testing_support::WriteBytes;
using Names = std::vector<std::u16string>;

TEST(NameBlocks, PastedTextGivesOneNameALineAsSpreadsheetsCopyThem) {
    struct Case {
        const char* what;
        std::u16string text;
        Names names;
    };
    const Case cases[] = {
        {"a column, CR LF after its last row", u"壁\r\n柱\r\n建具\r\n", {u"壁", u"柱", u"建具"}},
        {"the same without the last line break", u"壁\r\n柱\r\n建具", {u"壁", u"柱", u"建具"}},
        {"lone LF and lone CR", u"a\nb\rc\n", {u"a", u"b", u"c"}},
        {"an empty cell between rows is an empty name", u"a\r\n\r\nc\r\n", {u"a", u"", u"c"}},
        {"one empty cell", u"\r\n", {u""}},
        {"with its neighbouring columns: the first", u"1F\t床\tx\r\n\t壁\r\n3F\t\r\n", {u"1F", u"", u"3F"}},
        {"blanks are part of a name", u" a \r\n", {u" a "}},
        {"an empty text holds no name", u"", {}},
        {"a NUL ends the text", std::u16string(u"a\r\nb\0c\r\n", 8), {u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PastedNames(c.text), c.names);
    }
}

TEST(NameBlocks, CopiedTextHasCrLfBetweenNamesAndGivesEveryNameBack) {
    struct Case {
        Names names;
        std::u16string text;
    };
    const Case cases[] = {
        {{u"壁", u"柱"}, u"壁\r\n柱"},
        {{u"a"}, u"a"},
        {{u"", u"b", u""}, u"\r\nb\r\n\r\n"},  // an empty last name is kept by one more CR LF
        {{u""}, u"\r\n"},
        {{}, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CopiedNamesText(c.names), c.text);
        EXPECT_EQ(PastedNames(CopiedNamesText(c.names)), c.names);
    }
    const Names emptyGrid(256);
    EXPECT_EQ(PastedNames(CopiedNamesText(emptyGrid)), emptyGrid);
}

TEST(NameBlocks, PasteFillsFromTheSelectionsTopAndCountsWhatFindsNoRow) {
    struct Case {
        const char* what;
        Names names;
        controls::TRowRange selection;
        std::int32_t top;
        Names filled;
        std::int32_t leftOut;
    };
    const Case cases[] = {
        {"from the current row down", {u"a", u"b"}, {3, 3}, 3, {u"a", u"b"}, 0},
        {"beyond the last row", {u"a", u"b", u"c"}, {14, 14}, 14, {u"a", u"b"}, 1},
        {"a single name over selected rows fills each", {u"x"}, {2, 5}, 2, {u"x", u"x", u"x", u"x"}, 0},
        {"several names over a selection: from its top, all of them", {u"a", u"b", u"c"}, {4, 5}, 4,
         {u"a", u"b", u"c"}, 0},
        {"a single name on a single row", {u"x"}, {15, 15}, 15, {u"x"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TPastePlan plan = PlanPaste(c.names, c.selection, 16);
        EXPECT_EQ(plan.top, c.top);
        EXPECT_EQ(plan.names, c.filled);
        EXPECT_EQ(plan.leftOut, c.leftOut);
    }
}

TEST(StringGridSelection, RowKeysClicksAndSelectAll) {
    controls::TStringGrid grid{2, 16};
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{0, 0}));
    grid.UserMoveTo(5, false);
    grid.UserMoveTo(7, true);  // Shift: from the anchor, 5
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{5, 7}));
    grid.UserMoveTo(2, true);  // across the anchor
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{2, 5}));
    grid.UserMoveTo(40, true);  // beyond the last row
    EXPECT_EQ(grid.Row(), 15);
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{5, 15}));
    grid.UserMoveTo(-3, false);
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{0, 0}));
    grid.UserMoveTo(9, false);
    grid.UserSelectAll();  // the current row stays
    EXPECT_EQ(grid.Row(), 9);
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{0, 15}));
    grid.SelectRows(14, 20);
    EXPECT_EQ(grid.Row(), 14);
    EXPECT_EQ(grid.Selection(), (controls::TRowRange{14, 15}));
}

TEST(PageHistory, ChangesAreTakenBackAndDoneAgainInOrder) {
    TPageHistory history;
    TLayerTable page;
    TLayerTable before = page;
    page.lgp[0] = u"a";
    page.Comment = u"c";
    EXPECT_TRUE(history.Record(before, page, u"入力"));
    EXPECT_FALSE(history.Record(page, page, u"削除"));  // nothing changed, nothing kept
    before = page;
    page.lay[255] = u"z";
    EXPECT_TRUE(history.Record(before, page, u"貼り付け"));

    EXPECT_EQ(history.Undo(page), u"貼り付け");
    EXPECT_EQ(page.lay[255], u"");
    EXPECT_EQ(history.Undo(page), u"入力");
    EXPECT_EQ(page.lgp[0], u"");
    EXPECT_EQ(page.Comment, u"");
    EXPECT_EQ(history.Undo(page), std::nullopt);
    EXPECT_EQ(history.Redo(page), u"入力");
    EXPECT_EQ(page.lgp[0], u"a");

    // A new change: what was taken back can no longer be done again.
    before = page;
    page.lgp[1] = u"b";
    history.Record(before, page, u"入力");
    EXPECT_EQ(history.Redo(page), std::nullopt);
    EXPECT_EQ(history.UndoCount(), 2u);
}

TEST(PageHistory, KeepsTheLastHundredChanges) {
    TPageHistory history;
    TLayerTable page;
    for (int i = 1; i <= 130; ++i) {
        const TLayerTable before = page;
        page.lgp[0] = std::u16string(static_cast<std::size_t>(i), u'x');
        history.Record(before, page, u"入力");
    }
    EXPECT_EQ(history.UndoCount(), TPageHistory::kDepth);
    while (history.Undo(page)) {
    }
    EXPECT_EQ(page.lgp[0], std::u16string(30, u'x'));  // as the oldest change kept found it
}

namespace {

// A page whose every layer name is `name`, and one whose every text differs.
TLayerTable EveryLayerNamed(const std::u16string& name) {
    TLayerTable page;
    page.lay.fill(name);
    return page;
}

TLayerTable EveryTextDistinct(std::size_t length, char16_t mark) {
    TLayerTable page;
    for (std::size_t slot = 0; slot < kPageTexts; ++slot) {
        PageText(page, slot) = std::u16string(length, mark) + std::u16string(1, static_cast<char16_t>(u'0' + slot % 10)) +
                               static_cast<char16_t>(slot);
    }
    return page;
}

}  // namespace

TEST(PageHistory, ANameRepeatedOverManyRowsIsKeptOnce) {
    TPageHistory history;
    TLayerTable page;
    const std::u16string longName(16 * 1024, u'壁');
    for (int i = 0; i < 3; ++i) {
        const TLayerTable before = page;
        page = EveryLayerNamed(longName + std::u16string(1, static_cast<char16_t>(u'a' + i)));
        EXPECT_TRUE(history.Record(before, page, u"貼り付け"));
    }
    // Three changes of 256 rows each, before and after: kept whole 256 times
    // over, they would take 3 x 2 x 256 x 32 KiB = 48 MiB.
    THistoryMemory probe;
    TPageHistory measured(probe);
    measured.Record(TLayerTable{}, page, u"貼り付け");
    EXPECT_LT(probe.UsedBytes(), std::size_t{(32 + 8) * 1024});  // one copy of the name, and the rows
    EXPECT_EQ(history.Undo(page), u"貼り付け");
    EXPECT_EQ(page.lay[255], longName + u"b");
    EXPECT_EQ(page.lay[0], longName + u"b");
    history.Undo(page);
    history.Undo(page);
    EXPECT_EQ(page.lay, TLayerTable{}.lay);
    history.Redo(page);
    EXPECT_EQ(page.lay[17], longName + u"a");
}

TEST(PageHistory, AllPagesShareOneMemoryAndTheOldestChangesOfAnyPageGoFirst) {
    // Every change below rewrites every text of its page: they all take the
    // same bytes, and the memory has room for three and a half of them.
    std::size_t size = 0;
    {
        THistoryMemory probe;
        TPageHistory measured(probe);
        measured.Record(EveryTextDistinct(60, u'y'), EveryTextDistinct(60, u'z'), u"z");
        size = probe.UsedBytes();
    }
    THistoryMemory memory(size * 7 / 2);
    TPageHistory one(memory), two(memory), three(memory);
    TLayerTable pageOne = EveryTextDistinct(60, u'0'), pageTwo = pageOne, pageThree = pageOne;
    const auto change = [](TPageHistory& history, TLayerTable& page, char16_t mark) {
        const TLayerTable before = page;
        page = EveryTextDistinct(60, mark);
        EXPECT_TRUE(history.Record(before, page, std::u16string(1, mark)));
    };
    const auto counts = [](const TPageHistory& history) {
        return std::pair{history.UndoCount(), history.RedoCount()};
    };
    change(one, pageOne, u'a');
    change(two, pageTwo, u'b');
    change(one, pageOne, u'c');
    EXPECT_EQ(memory.UsedBytes(), 3 * size);
    change(two, pageTwo, u'd');  // a goes
    change(one, pageOne, u'e');  // then b, of the other page
    EXPECT_EQ(counts(one), std::pair(std::size_t{2}, std::size_t{0}));
    EXPECT_EQ(counts(two), std::pair(std::size_t{1}, std::size_t{0}));
    change(two, pageTwo, u'f');  // then c
    EXPECT_EQ(counts(one), std::pair(std::size_t{1}, std::size_t{0}));
    EXPECT_EQ(memory.UsedBytes(), 3 * size);
    // Taking back everything kept gives the page as its oldest kept change found it.
    EXPECT_EQ(one.Undo(pageOne), u"e");
    EXPECT_EQ(one.Undo(pageOne), std::nullopt);
    EXPECT_EQ(pageOne, EveryTextDistinct(60, u'c'));
    EXPECT_EQ(two.Undo(pageTwo), u"f");

    // Changes still to be done again hold memory too, and go by the same
    // order: d (to be taken back), e and f (to be done again), then the
    // third page's own oldest.
    change(three, pageThree, u'g');
    change(three, pageThree, u'h');
    EXPECT_EQ(counts(one), std::pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(counts(two), std::pair(std::size_t{0}, std::size_t{1}));
    change(three, pageThree, u'i');
    change(three, pageThree, u'j');
    EXPECT_EQ(counts(two), std::pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(counts(three), std::pair(std::size_t{3}, std::size_t{0}));
    EXPECT_EQ(memory.UsedBytes(), 3 * size);
    while (three.Undo(pageThree)) {
    }
    EXPECT_EQ(pageThree, EveryTextDistinct(60, u'g'));
}

TEST(PageHistory, AChangeLargerThanTheMemoryIsNotKeptNorWhatCameBeforeIt) {
    THistoryMemory memory(64 * 1024);
    TPageHistory history(memory), other(memory);
    TLayerTable page, otherPage;
    TLayerTable before = page;
    page.lgp[0] = u"small";
    EXPECT_TRUE(history.Record(before, page, u"入力"));
    before = otherPage;
    otherPage.lgp[0] = u"other";
    EXPECT_TRUE(other.Record(before, otherPage, u"入力"));
    history.Undo(page);
    history.Redo(page);

    before = page;
    page = EveryTextDistinct(200, u'x');  // some 110 KiB
    EXPECT_FALSE(history.Record(before, page, u"貼り付け"));
    EXPECT_TRUE(history.LastTooLarge());
    EXPECT_EQ(history.UndoCount() + history.RedoCount(), 0u);
    EXPECT_EQ(history.Undo(page), std::nullopt);
    EXPECT_EQ(page.lgp[0], EveryTextDistinct(200, u'x').lgp[0]);
    EXPECT_EQ(other.UndoCount(), 1u);  // another page's history stays

    // The same pages again: nothing changed, and nothing too large either.
    EXPECT_FALSE(history.Record(page, page, u"入力"));
    EXPECT_FALSE(history.LastTooLarge());
    before = page;
    page.lgp[0] = u"after";
    EXPECT_TRUE(history.Record(before, page, u"入力"));
    EXPECT_LE(memory.UsedBytes(), memory.LimitBytes());
}

namespace {

// A backend's cell editor as the form sees it: open or closed, and what it
// still has on its way to the cell when editing ends.
class FakeCellEditor : public controls::TCellEditing {
public:
    explicit FakeCellEditor(controls::TStringGrid& grid) : grid_(grid) { grid_.AttachEditor(this); }
    ~FakeCellEditor() override { grid_.AttachEditor(nullptr); }
    FakeCellEditor(const FakeCellEditor&) = delete;
    FakeCellEditor& operator=(const FakeCellEditor&) = delete;

    // Opens on the current row and types text into it.
    void Type(const std::u16string& text) {
        editing_ = true;
        grid_.UserEdited(1, grid_.Row(), text);
    }
    std::u16string onItsWay;  // reaches the cell when editing ends
    int ended = 0;

    bool IsEditing() const override { return editing_; }
    void EndEditing() override {
        if (!editing_) return;
        grid_.UserEdited(1, grid_.Row(), grid_.Cell(1, grid_.Row()) + onItsWay);
        onItsWay.clear();
        editing_ = false;
        ++ended;
        grid_.UserEditEnded();
    }
    void InsertText(const std::u16string& text) override {
        grid_.UserEdited(1, grid_.Row(), grid_.Cell(1, grid_.Row()) + text);
    }

private:
    controls::TStringGrid& grid_;
    bool editing_ = false;
};

struct EditingFixture : form_testing::FormInFolder {
    EditingFixture() {
        WriteBytes(Exchange(), "\xEF\xBB\xBFhq\r\n");  // as the host starts the tool
        form.FormShow();
    }
    void Paste(controls::TStringGrid& grid, const std::u16string& text) {
        host.clipboard = text;
        grid.UserAction(controls::TGridAction::Paste);
    }
    Names Column(const controls::TStringGrid& grid, int from, int to) const {
        Names names;
        for (int r = from; r <= to; ++r) names.push_back(grid.Cell(1, r));
        return names;
    }
};

}  // namespace

TEST(NameEditing, SpreadsheetColumnsLandInTheRowsTheyArePastedOn) {
    EditingFixture f;
    controls::TStringGrid& layers = f.form.StringGrid2;
    layers.UserMoveTo(2, false);
    f.Paste(layers, u"壁\r\n柱\r\n\r\n建具\r\n");
    EXPECT_EQ(f.Column(layers, 1, 6), (Names{u"", u"壁", u"柱", u"", u"建具", u""}));
    EXPECT_EQ(layers.Selection(), (controls::TRowRange{2, 5}));
    EXPECT_EQ(f.form.LabelM.Text(), u"4行を貼り付けました");

    // With the neighbouring column, from row E of the group grid down: two
    // rows are left, the third line is left out and counted.
    controls::TStringGrid& groups = f.form.StringGrid1;
    groups.UserMoveTo(14, false);
    f.Paste(groups, u"1F\t床\r\n2F\t壁\r\n3F\t屋根\r\n");
    EXPECT_EQ(f.Column(groups, 13, 15), (Names{u"", u"1F", u"2F"}));
    EXPECT_EQ(f.form.LabelM.Text(), u"2行を貼り付けました（最終行を超える1行は貼り付けていません）");

    // One cell over three selected rows fills each.
    groups.UserMoveTo(0, false);
    groups.UserMoveTo(2, true);
    f.Paste(groups, u"基礎\r\n");
    EXPECT_EQ(f.Column(groups, 0, 3), (Names{u"基礎", u"基礎", u"基礎", u""}));

    // The next edit empties the status label.
    groups.UserEdited(1, 3, u"x");
    EXPECT_EQ(f.form.LabelM.Text(), u"");

    // A clipboard without text, or with an empty text, changes nothing.
    f.host.clipboard.reset();
    groups.UserAction(controls::TGridAction::Paste);
    f.Paste(groups, u"");
    EXPECT_EQ(f.Column(groups, 0, 3), (Names{u"基礎", u"基礎", u"基礎", u"x"}));
    EXPECT_EQ(f.form.History[1].UndoCount(), 3u);  // the typing counts once its edit ends
}

TEST(NameEditing, WhileACellIsEditedOneNameGoesIntoItAndSeveralFillTheRows) {
    EditingFixture f;
    controls::TStringGrid& groups = f.form.StringGrid1;
    FakeCellEditor editor(groups);
    groups.UserMoveTo(1, false);
    editor.Type(u"Roof-");
    f.Paste(groups, u"A\tB\r\n");  // its first column, at the caret
    EXPECT_TRUE(editor.IsEditing());
    EXPECT_EQ(groups.Cell(1, 1), u"Roof-A");
    EXPECT_EQ(f.form.History[1].UndoCount(), 0u);  // typing, until the editing ends

    f.Paste(groups, u"P1\r\nP2\r\n");
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(f.Column(groups, 0, 3), (Names{u"", u"P1", u"P2", u""}));
    // The typing and the paste are two changes: Ctrl+Z takes back the paste only.
    f.form.UndoPage();
    EXPECT_EQ(f.Column(groups, 0, 3), (Names{u"", u"Roof-A", u"", u""}));
    EXPECT_EQ(f.form.LabelM.Text(), u"「貼り付け」を元に戻しました");
}

TEST(NameEditing, APageIsCopiedToAnotherWithSelectAllCopyAndPaste) {
    EditingFixture f;
    controls::TStringGrid& layers = f.form.StringGrid2;
    f.form.Edit1.UserEdited(u"page one");
    layers.UserEdited(1, 0, u"first");
    layers.UserEdited(1, 255, u"last");
    layers.UserSelectAll();
    layers.UserAction(controls::TGridAction::Copy);
    std::u16string copied = u"first";
    for (int r = 1; r < 256; ++r) copied += u"\r\n";
    EXPECT_EQ(f.host.clipboard, copied + u"last");
    f.form.TabControl1.UserSelect(4);
    layers.UserEdited(1, 7, u"overwritten");
    layers.UserAction(controls::TGridAction::Paste);  // the selection is still every row
    EXPECT_EQ(layers.Cell(1, 0), u"first");
    EXPECT_EQ(layers.Cell(1, 7), u"");
    EXPECT_EQ(layers.Cell(1, 255), u"last");
    EXPECT_EQ(f.form.Edit1.Text(), u"");  // the comment is no name
    EXPECT_EQ(f.form.LabelM.Text(), u"256行を貼り付けました");
}

TEST(NameEditing, CutAndDeleteEmptyTheSelectedRowsOnlyOnceCopied) {
    EditingFixture f;
    controls::TStringGrid& groups = f.form.StringGrid1;
    for (int r = 0; r < 16; ++r) groups.UserEdited(1, r, u"g" + std::u16string(1, u'a' + r));
    groups.UserMoveTo(1, false);
    groups.UserMoveTo(2, true);

    // A clipboard that cannot be opened: nothing is emptied, and the label says so.
    f.host.clipboardFails = true;
    groups.UserAction(controls::TGridAction::Cut);
    EXPECT_EQ(f.Column(groups, 1, 2), (Names{u"gb", u"gc"}));
    EXPECT_EQ(f.form.LabelM.Text(), u"クリップボードを使えませんでした");

    f.host.clipboardFails = false;
    groups.UserAction(controls::TGridAction::Cut);
    EXPECT_EQ(f.host.clipboard, u"gb\r\ngc");
    EXPECT_EQ(f.Column(groups, 0, 3), (Names{u"ga", u"", u"", u"gd"}));

    groups.UserMoveTo(15, false);
    groups.UserAction(controls::TGridAction::Delete);
    EXPECT_EQ(groups.Cell(1, 15), u"");
    EXPECT_EQ(f.host.clipboard, u"gb\r\ngc");  // Delete leaves the clipboard alone

    f.form.UndoPage();
    f.form.UndoPage();
    EXPECT_EQ(f.Column(groups, 0, 3), (Names{u"ga", u"gb", u"gc", u"gd"}));
    EXPECT_EQ(groups.Cell(1, 15), u"gp");
}

TEST(NameEditing, UndoTakesBackAPasteAClearAndAnImportAndRedoDoesThemAgain) {
    EditingFixture f;
    controls::TStringGrid& groups = f.form.StringGrid1;
    f.form.Edit1.UserEdited(u"comment");
    f.form.Edit1.UserExited();
    groups.UserEdited(1, 0, u"Mine");
    groups.UserEditEnded();

    groups.UserMoveTo(1, false);
    f.Paste(groups, u"P1\r\nP2\r\n");
    f.host.confirmAnswers.push_back(controls::TAnswer::Yes);
    f.form.Button3.Click();
    WriteBytes(f.dir.path() / "a.jwf", "\xEF\xBB\xBF" + Lines({"LAYNAM_0=基礎,通り芯"}));
    f.host.dialogResults.push_back(f.dir.File("a.jwf"));
    f.form.Button4.Click();
    EXPECT_EQ(groups.Cell(1, 0), u"基礎");
    EXPECT_EQ(f.form.StringGrid2.Cell(1, 0), u"通り芯");

    f.form.UndoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"「JWFファイルより取得」を元に戻しました");
    EXPECT_EQ(f.Column(groups, 0, 1), (Names{u"", u""}));  // as Clear left it
    EXPECT_EQ(f.form.Edit1.Text(), u"");
    f.form.UndoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"「内容クリア」を元に戻しました");
    EXPECT_EQ(f.Column(groups, 0, 2), (Names{u"Mine", u"P1", u"P2"}));
    EXPECT_EQ(f.form.Edit1.Text(), u"comment");
    f.form.UndoPage();
    EXPECT_EQ(f.Column(groups, 0, 2), (Names{u"Mine", u"", u""}));
    f.form.UndoPage();
    f.form.UndoPage();
    EXPECT_EQ(groups.Cell(1, 0), u"");
    EXPECT_EQ(f.form.Edit1.Text(), u"");
    f.form.UndoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"元に戻せる変更はありません");

    for (int i = 0; i < 5; ++i) f.form.RedoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"「JWFファイルより取得」をやり直しました");
    EXPECT_EQ(groups.Cell(1, 0), u"基礎");
    f.form.RedoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"やり直せる変更はありません");

    // OK keeps the page as the history left it: before the Clear.
    f.form.UndoPage();
    f.form.UndoPage();
    f.form.Button1.Click();
    EXPECT_EQ(f.form.LayTbl[1].lgp[1], u"P1");
    EXPECT_EQ(f.form.LayTbl[1].Comment, u"comment");
}

TEST(NameEditing, EachPageKeepsItsOwnHistoryAcrossTabSwitches) {
    EditingFixture f;
    controls::TStringGrid& groups = f.form.StringGrid1;
    // Fifty changes on page 1, one on page 2.
    for (int i = 1; i <= 50; ++i) {
        groups.UserEdited(1, 0, u"v" + std::u16string(static_cast<std::size_t>(i), u'x'));
        groups.UserEditEnded();
    }
    f.form.TabControl1.UserSelect(1);
    groups.UserEdited(1, 0, u"Two");  // still being typed when the page is left
    f.form.TabControl1.UserSelect(0);
    EXPECT_EQ(groups.Cell(1, 0), u"v" + std::u16string(50, u'x'));
    for (int i = 0; i < 50; ++i) f.form.UndoPage();
    EXPECT_EQ(groups.Cell(1, 0), u"");
    f.form.TabControl1.UserSelect(1);
    EXPECT_EQ(groups.Cell(1, 0), u"Two");
    f.form.UndoPage();
    EXPECT_EQ(groups.Cell(1, 0), u"");
    f.form.TabControl1.UserSelect(0);
    EXPECT_EQ(f.form.LayTbl[2].lgp[0], u"");
    EXPECT_EQ(f.form.History[1].RedoCount(), 50u);
}

TEST(NameEditing, LeavingAPageEndsTheCellEditorWithWhatWasOnItsWay) {
    struct Case {
        const char* what;
        std::function<void(EditingFixture&)> leave;
        int page;  // where the typing belongs
    };
    const Case cases[] = {
        {"a tab switch", [](EditingFixture& f) { f.form.TabControl1.UserSelect(2); }, 1},
        {"OK", [](EditingFixture& f) { f.form.Button1.Click(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditingFixture f;
        FakeCellEditor editor(f.form.StringGrid2);
        editor.Type(u"壁");
        editor.onItsWay = u"𩸽";  // the rest of an input method's result
        c.leave(f);
        EXPECT_EQ(editor.ended, 1);
        EXPECT_EQ(f.form.LayTbl[static_cast<std::size_t>(c.page)].lay[0], u"壁𩸽");
        EXPECT_EQ(f.form.LayTbl[3].lay[0], u"");
    }
}

// The form keeps every page's history within its stated memory: a long name
// pasted over every row is kept once per change, and a change larger than
// the memory is made but cannot be taken back, as the label says.
TEST(NameEditing, HistoryStaysWithinItsMemoryAndSaysWhatCannotBeTakenBack) {
    EditingFixture f;
    controls::TStringGrid& layers = f.form.StringGrid2;
    const std::u16string name(4 * 1024, u'壁');
    for (int i = 0; i < 20; ++i) {
        layers.UserSelectAll();
        f.Paste(layers, name + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\r\n");
    }
    // 20 x 2 x 256 x 8 KiB = 80 MiB, were every row's text kept: the oldest would have gone.
    EXPECT_EQ(f.form.History[1].UndoCount(), 20u);
    EXPECT_LT(f.form.HistoryMemory.UsedBytes(), std::size_t{1} << 20);
    f.form.UndoPage();
    EXPECT_EQ(layers.Cell(1, 200), name + u"s");

    // Every row a name of its own, 256 x 128 KiB: beyond the memory.
    const std::u16string longName(64 * 1024, u'壁');
    std::u16string names;
    for (int r = 0; r < 256; ++r) names += longName + std::u16string(1, static_cast<char16_t>(u'A' + r)) + u"\r\n";
    static_assert(256 * 64 * 1024 * sizeof(char16_t) >= THistoryMemory::kLimitBytes);
    layers.UserSelectAll();
    f.Paste(layers, names);
    EXPECT_EQ(layers.Cell(1, 1), longName + u"B");
    EXPECT_EQ(f.form.LabelM.Text(), u"256行を貼り付けました（大きすぎるため元に戻せません）");
    EXPECT_LE(f.form.HistoryMemory.UsedBytes(), THistoryMemory::kLimitBytes);
    f.form.UndoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"元に戻せる変更はありません");
    EXPECT_EQ(layers.Cell(1, 1), longName + u"B");

    // Clear takes those names away: as large a change, named in the label.
    f.host.confirmAnswers.push_back(controls::TAnswer::Yes);
    f.form.Button3.Click();
    EXPECT_EQ(layers.Cell(1, 1), u"");
    EXPECT_EQ(f.form.LabelM.Text(), u"「内容クリア」は大きすぎるため、元に戻せません");
    EXPECT_EQ(f.form.History[1].UndoCount(), 0u);
}
