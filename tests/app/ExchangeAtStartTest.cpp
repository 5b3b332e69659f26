// The exchange file as the tool finds it at start. One that stands but
// cannot be read is told of at once, read again at OK, and never written to
// unread: the drawing keeps its encoding and its current layer group and
// layer. Without one (the tool not started by the host) the status label
// says what to check, and OK creates it and says so before the window goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/Form1.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using form_testing::FormInFolder;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

// What the host wrote: UTF-8 with its mark, group 2 and layer 5 current (the
// bytes UnreadableFile gives a held file on Windows).
const std::string kHostFile = "\xEF\xBB\xBFlg2\r\nly5\r\n";
const std::u16string kNoExchangeFile = u"JWC_TEMP.TXT がありません：t506.bat の REM #cd を確認してください";

// The exchange file held by another program (on POSIX: unreadable) until
// Release, which leaves it as the host wrote it.
struct HeldExchange : FormInFolder {
    std::optional<testing_support::UnreadableFile> held{std::in_place, dir.path(), "JWC_TEMP.TXT"};
    void Release() {
        held.reset();
        std::filesystem::remove(Exchange());  // POSIX: the link that stood in for it
        WriteBytes(Exchange(), kHostFile);
    }
};

// The names and where the drawing's write layer ends up: the last lines.
bool WrittenForGroup2Layer5(const FormInFolder& f, const std::string& name) {
    const std::string written = ReadBytes(f.Exchange());
    const std::string end = "\r\nlyF\r\nlyn\r\nlg2\r\nly5\r\n";
    return written.rfind("\xEF\xBB\xBFlg0\r\nlgn" + name + "\r\n", 0) == 0 && written.size() > end.size() &&
           written.compare(written.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Told at start, once, with the preset file's own trouble in the same
// warning: what it means and what OK will do.
TEST(ExchangeAtStart, AnExchangeFileThatCannotBeReadIsToldAtStart) {
    for (const bool presetHeldToo : {false, true}) {
        SCOPED_TRACE(presetHeldToo ? "the preset file held too" : "the exchange file alone");
        HeldExchange f;
        std::optional<testing_support::UnreadableFile> preset;
        if (presetHeldToo) preset.emplace(f.dir.path(), "t506.dat");
        f.form.FormShow();
        ASSERT_TRUE(f.form.ExchangeReadFailure);
        EXPECT_FALSE(f.form.ExchangeReadFailure->missing);
        EXPECT_EQ(f.host.warningCount, 1);
        EXPECT_EQ(f.host.lastWarningTitle, u"警告");
        const std::u16string& text = f.host.lastWarningText;
        const std::u16string exchangePart = u"交換ファイル（JWC_TEMP.TXT）を読み込めませんでした。\r\n（理由: ";
        EXPECT_EQ(text.find(exchangePart), presetHeldToo ? text.find(u"\r\n\r\n交換ファイル") + 4 : 0u)
            << testing_support::U8(text);
        EXPECT_EQ(text.rfind(u"保存されているページ（t506.dat）を読み込めませんでした。", 0) == 0, presetHeldToo);
        EXPECT_NE(text.find(u"［ＯＫ］を押したときにもう一度読み込みます。それでも読み込めないときは、"
                            u"図面の文字コードや今のレイヤグループ・レイヤを変えてしまわないよう、レイヤ名を書き込みません"
                            u"（図面は変更されず、Jw_cad には「未実行」と表示されます）。"),
                  std::u16string::npos);
        EXPECT_TRUE(f.form.LabelM.Text().empty());
    }
}

// OK reads the file again: still held, the user is asked (the pages are
// saved already) and may go back; once the hold is over, OK writes the
// names in the file's own encoding and restores its current layer.
TEST(ExchangeAtStart, OkReadsItAgainAndWritesOnlyWhatWasRead) {
    HeldExchange f;
    f.form.FormShow();
    f.form.StringGrid1.UserEdited(1, 0, u"named");
    f.host.answers.push_back(u"戻る");
    f.form.Button1.Click();
    EXPECT_FALSE(f.host.closed);
    ASSERT_EQ(f.host.questions.size(), 1u);
    EXPECT_EQ(f.host.questions[0].text.rfind(u"交換ファイル（JWC_TEMP.TXT）を読み込めないため、レイヤ名を書き込めません。"
                                             u"\r\n（理由: ",
                                             0),
              0u)
        << testing_support::U8(f.host.questions[0].text);
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);

    // Still held at the next OK; released while the question waits, and
    // tried again.
    f.host.answers.push_back(u"再試行");
    f.host.onAsk = [&f](const controls::TQuestion&) { f.Release(); };
    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    EXPECT_EQ(f.host.questions.size(), 2u);
    EXPECT_FALSE(f.form.ExchangeReadFailure);
    EXPECT_TRUE(WrittenForGroup2Layer5(f, "named"));
}

// Still held when the user ends: the file stays as the host wrote it (the
// host shows 未実行), and the pages are saved.
TEST(ExchangeAtStart, EndingWhileItCannotBeReadLeavesTheDrawingAlone) {
    HeldExchange f;
    f.form.FormShow();
    f.form.StringGrid1.UserEdited(1, 0, u"named");
    f.host.answers.push_back(u"終了");
    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    EXPECT_EQ(f.host.questions.size(), 1u);
    EXPECT_NE(f.host.questions[0].text.find(u"\r\n［終了］図面は変更されず、Jw_cad には「未実行」と表示されます。"),
              std::u16string::npos);
    EXPECT_EQ(f.host.lingered, 0);  // no file was made to tell of
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);
    f.Release();
    EXPECT_EQ(ReadBytes(f.Exchange()), kHostFile);
}

// Started without the host: the status label says so and what to check,
// also after it said something else; OK saves the pages, creates the file
// and says so, and the window stays a moment for it to be read.
TEST(ExchangeAtStart, WithoutTheHostTheLabelSaysWhatToCheckAndWhatOkDid) {
    const form_testing::ScopedCodePage latin(1252);  // a new file is written in the ANSI code page, without a mark
    FormInFolder f;
    f.form.FormShow();
    ASSERT_TRUE(f.form.ExchangeReadFailure);
    EXPECT_TRUE(f.form.ExchangeReadFailure->missing);
    EXPECT_EQ(f.host.warningCount, 0);
    EXPECT_EQ(f.form.LabelM.Text(), kNoExchangeFile);
    f.form.UndoPage();
    EXPECT_EQ(f.form.LabelM.Text(), u"元に戻せる変更はありません");
    f.form.StringGrid1.UserEdited(1, 0, u"named");
    EXPECT_EQ(f.form.LabelM.Text(), kNoExchangeFile);

    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    EXPECT_EQ(f.form.LabelM.Text(), u"ページを保存し、JWC_TEMP.TXT を新しく作りました");
    EXPECT_GT(f.host.lingered, 0);
    EXPECT_EQ(ReadBytes(f.Exchange()).rfind("lg0\r\nlgnnamed\r\n", 0), 0u);
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);
}

// Started by the host, the window closes at once after OK.
TEST(ExchangeAtStart, WithTheHostOkSaysNothingMoreAndDoesNotWait) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kHostFile);
    f.form.FormShow();
    EXPECT_FALSE(f.form.ExchangeReadFailure);
    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    EXPECT_EQ(f.host.lingered, 0);
    EXPECT_EQ(f.form.LabelM.Text(), u"ファイル生成中です");
    EXPECT_TRUE(WrittenForGroup2Layer5(f, ""));
}
