// Names that the exchange file's code page cannot hold are found by the
// writer's own conversion, round-tripped, and shown before OK turns them
// into "?": the user goes back to them or on. A file the host wrote in
// UTF-8 holds every name, and nothing is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/NamesInCodePage.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using form_testing::FormInFolder;
using form_testing::ScopedCodePage;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// Page 1 with `names` in group 0 and layer 1-2, then OK.
void NamesThenOk(FormInFolder& f, const std::u16string& group, const std::u16string& layer) {
    f.form.FormShow();
    f.form.StringGrid1.UserEdited(1, 0, group);
    f.form.StringGrid2.UserEdited(1, 0x12, layer);
    f.form.Button1.Click();
}

}  // namespace

TEST(NamesInCodePage, TheCharactersThatDoNotComeBackAreFound) {
    struct Case {
        int codePage;
        std::u16string text;
        std::u16string lost;
    };
    const Case cases[] = {
        {932, u"壁", u""},
        {932, u"😀絵文字", u"😀"},          // outside the basic plane: both halves become "?"
        {932, u"𠮷野家", u"𠮷"},            // a kanji Shift-JIS lacks
        {932, u"a😀b😀c𠮷", u"😀𠮷"},       // each once, in order
        {932, u"①Ⅱ㈱?", u""},              // in the code page; a real "?" comes back as itself
        {932, u"é", u"é"},                 // not in it, whatever the conversion makes of it
        {1252, u"é", u""},
        {1252, u"Ā", u"Ā"},                // a conversion that gives "A" is no way back either
        {1252, u"壁a", u"壁"},
        {65001, u"😀𠮷", u""},              // UTF-8 holds everything
        {932, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_support::U8(c.text) + " in code page " + std::to_string(c.codePage));
        ScopedCodePage codePage(c.codePage);
        ASSERT_TRUE(codePage.ok());
        EXPECT_EQ(CharactersOutOfCodePage(c.text), c.lost);
    }
}

// Only the page's group and layer names count: the comment is never written.
TEST(NamesInCodePage, ThePagesNamesAreListedGroupsFirst) {
    ScopedCodePage shiftJis(932);
    TLayerTable page;
    page.Comment = u"😀";
    page.lay[255] = u"x𠮷";
    page.lgp[3] = u"😀絵文字";
    page.lay[0] = u"壁";
    const std::vector<TNameOutOfCodePage> found = NamesOutOfCodePage(page);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].group);
    EXPECT_EQ(found[0].index, 3);
    EXPECT_EQ(found[0].name, u"😀絵文字");
    EXPECT_EQ(found[0].lost, u"😀");
    EXPECT_FALSE(found[1].group);
    EXPECT_EQ(found[1].index, 255);
    EXPECT_EQ(found[1].lost, u"𠮷");
}

// Shown with the page, the row and the characters; 戻る (or Escape) writes
// nothing, 続ける writes the code page's "?" as before, and the pages keep
// the names whole.
TEST(NamesInCodePage, OkShowsThemAndTheUserGoesBackOrOn) {
    ScopedCodePage shiftJis(932);
    const std::string hostFile = "hq\r\nlg2\r\nly5\r\n";  // Shift-JIS, no mark
    const std::u16string listed =
        u"交換ファイル（JWC_TEMP.TXT）は Shift-JIS（コードページ 932）で書きます。\r\n"
        u"次の名前の文字はこの文字コードにないため、図面では「?」になります。\r\n"
        u"\r\nページ① レイヤグループ 0「😀絵文字」: 😀"
        u"\r\nページ① レイヤ 1-2「𠮷野家」: 𠮷\r\n"
        u"\r\nページ（t506.dat）には、このままの名前で保存されます。"
        u"\r\n［戻る］名前を直します。［続ける］このまま書き込みます。";
    for (const std::optional<std::u16string>& answer : {std::optional<std::u16string>(u"戻る"),
                                                       std::optional<std::u16string>(),
                                                       std::optional<std::u16string>(u"続ける")}) {
        SCOPED_TRACE(answer ? testing_support::U8(*answer) : "Escape");
        FormInFolder f;
        WriteBytes(f.Exchange(), hostFile);
        f.host.answers.push_back(answer);
        NamesThenOk(f, u"😀絵文字", u"𠮷野家");
        ASSERT_EQ(f.host.questions.size(), 1u);
        const controls::TQuestion& question = f.host.questions[0];
        EXPECT_EQ(question.text, listed) << testing_support::U8(question.text);
        EXPECT_EQ(question.title, u"確認");
        EXPECT_EQ(question.buttons, (std::vector<std::u16string>{u"戻る(&B)", u"続ける(&C)"}));
        EXPECT_EQ(question.defaultButton, 0u);
        const bool goesOn = answer == u"続ける";
        EXPECT_EQ(f.host.closed, goesOn);
        if (!goesOn) {
            EXPECT_EQ(ReadBytes(f.Exchange()), hostFile);
            EXPECT_FALSE(std::filesystem::exists(f.Preset()));
            EXPECT_EQ(f.form.StringGrid1.Cell(1, 0), u"😀絵文字");
            continue;
        }
        EXPECT_EQ(ReadBytes(f.Exchange()).rfind("lg0\r\nlgn??\x8A\x47\x95\xB6\x8E\x9A\r\nly0\r\nlyn\r\n", 0), 0u);
        EXPECT_NE(ReadBytes(f.Exchange()).find("\r\nly2\r\nlyn??\x96\xEC\x89\xC6\r\n"), std::string::npos);
        EXPECT_NE(ReadBytes(f.Preset()).find("\r\n\xF0\x9F\x98\x80\xE7\xB5\xB5\xE6\x96\x87\xE5\xAD\x97\r\n"),
                  std::string::npos);
    }
}

// Nothing asked: a file the host wrote in UTF-8, or names the code page
// holds. Beyond ten names the rest are counted.
TEST(NamesInCodePage, AskedOnlyWhenANameWouldChangeAndListedUpToTen) {
    ScopedCodePage shiftJis(932);
    {
        FormInFolder f;
        WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
        NamesThenOk(f, u"😀絵文字", u"𠮷野家");
        EXPECT_TRUE(f.host.questions.empty());
        EXPECT_EQ(ReadBytes(f.Exchange()).rfind("\xEF\xBB\xBFlg0\r\nlgn\xF0\x9F\x98\x80", 0), 0u);
    }
    {
        FormInFolder f;
        WriteBytes(f.Exchange(), "hq\r\n");
        NamesThenOk(f, u"壁", u"柱");
        EXPECT_TRUE(f.host.questions.empty());
    }
    {
        FormInFolder f;
        WriteBytes(f.Exchange(), "hq\r\n");
        f.form.FormShow();
        for (int r = 0; r < 13; ++r) f.form.StringGrid2.UserEdited(1, r, u"😀");
        f.host.answers.push_back(u"戻る");
        f.form.Button1.Click();
        ASSERT_EQ(f.host.questions.size(), 1u);
        const std::u16string& text = f.host.questions[0].text;
        EXPECT_NE(text.find(u"\r\nページ① レイヤ 0-9「😀」: 😀\r\n（ほか 3 件）\r\n"), std::u16string::npos)
            << testing_support::U8(text);
        EXPECT_EQ(text.find(u"レイヤ 0-A"), std::u16string::npos);
    }
}
