// What OK could not save is asked about before the tool ends: which file, the
// system's reason, and what each way on means: 再試行 tries again, 戻る goes
// back to the window with nothing lost, 終了 ends with what could be written.
// The pages are saved first and the names written last, so that the drawing
// changes only once the pages are safe or the user ends without them; until
// then the exchange file stays as the host wrote it. A preset file the user
// marked read-only is no failure to tell.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WriteLimit.h"
#include "util/MyFunc.h"
#ifdef _WIN32
#include "platform/win32/FileCalls.h"
#endif

using form_testing::FormInFolder;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

const std::u16string kFolderReason = u"\r\n（理由: ファイルではなく、同じ名前のフォルダーがあります）";
const std::u16string kPagesPart = u"ページ（t506.dat）を保存できませんでした。" + kFolderReason;
const std::u16string kExchangePart = u"交換ファイル（JWC_TEMP.TXT）を書き込めませんでした。" + kFolderReason;
const std::u16string kChoices =
    u"\r\n\r\n［再試行］もう一度試します。\r\n［戻る］ウィンドウに戻ります。図面にはまだ何も書き込んでいません。\r\n［終了］";
const std::u16string kUnchanged = u"図面は変更されず、Jw_cad には「未実行」と表示されます。";
const std::u16string kPagesLost = u"今回のページの変更は残りません。図面にはレイヤ名を付けます。";

const std::string kHostFile = "\xEF\xBB\xBFhq\r\n";  // as the host writes it: "hq" first

bool Holds(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

// A name typed into page 1, then OK; `afterStart` runs once the window is
// shown (a fault that arises while it is open).
void NameThenOk(FormInFolder& f, const std::u16string& name = u"named", const std::function<void()>& afterStart = {}) {
    f.form.FormShow();
    if (afterStart) afterStart();
    f.form.StringGrid1.UserEdited(1, 0, name);
    f.form.Button1.Click();
}

bool ExchangeNamed(const FormInFolder& f, const std::string& name) {
    return std::filesystem::is_regular_file(f.Exchange()) &&
           ReadBytes(f.Exchange()).rfind("\xEF\xBB\xBFlg0\r\nlgn" + name + "\r\n", 0) == 0;
}

bool PagesNamed(const FormInFolder& f, const std::string& name) {
    return std::filesystem::is_regular_file(f.Preset()) &&
           ReadBytes(f.Preset()).find("\r\n" + name + "\r\n") != std::string::npos;
}

}  // namespace

// A folder made, while the window is open, where a file is to be written
// makes that write fail on every system, at once. The user ends (終了) at
// the question.
TEST(UnsavedWarning, OkAsksWhatToDoWhenAFileCannotBeSaved) {
    struct Case {
        const char* what;
        bool exchangeFails;
        bool pagesFail;
        std::u16string question;  // empty: none
        std::u16string warning;   // after 終了; empty: none
    };
    const Case cases[] = {
        {"both saved", false, false, u"", u""},
        {"the exchange file not written", true, false, kExchangePart + kChoices + kUnchanged, u""},
        {"the pages not saved", false, true, kPagesPart + kChoices + kPagesLost, u""},
        // The names still go out after the end without the pages, and fail.
        {"neither", true, true, kPagesPart + kChoices + kPagesLost, kExchangePart + u"\r\n" + kUnchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        if (!c.exchangeFails) WriteBytes(f.Exchange(), kHostFile);
        f.host.answers.push_back(u"終了");
        NameThenOk(f, u"named", [&f, &c] {
            if (c.exchangeFails) std::filesystem::create_directory(f.Exchange());
            if (c.pagesFail) std::filesystem::create_directory(f.Preset());
        });
        EXPECT_TRUE(f.host.closed);
        ASSERT_EQ(f.host.questions.size(), c.question.empty() ? 0u : 1u);
        if (!c.question.empty()) {
            const controls::TQuestion& question = f.host.questions[0];
            EXPECT_EQ(question.text, c.question) << testing_support::U8(question.text);
            EXPECT_EQ(question.title, u"警告");
            EXPECT_EQ(question.buttons, (std::vector<std::u16string>{u"再試行(&R)", u"戻る(&B)", u"終了(&E)"}));
            EXPECT_EQ(question.defaultButton, 0u);
            EXPECT_TRUE(question.warning);
        }
        EXPECT_EQ(f.host.warningCount, c.warning.empty() ? 0 : 1);
        EXPECT_EQ(f.host.lastWarningText, c.warning) << testing_support::U8(f.host.lastWarningText);
        EXPECT_EQ(f.form.ExchangeWriteFailure.has_value(), c.exchangeFails);
        EXPECT_EQ(f.form.DatWriteFailure.has_value(), c.pagesFail);
        EXPECT_EQ(ExchangeNamed(f, "named"), !c.exchangeFails);
        EXPECT_EQ(PagesNamed(f, "named"), !c.pagesFail);
    }
}

// A save refused at OK: 戻る (or Escape in the question) leaves the window
// open with every edit, the exchange file as the host wrote it; OK pressed
// again once the fault is mended saves what the window holds by then.
// 再試行 tries again at once, as often as the user asks.
TEST(UnsavedWarning, ARefusedSaveIsTriedAgainOrLeftForTheWindowWithNothingLost) {
    using Answers = std::vector<std::optional<std::u16string>>;
    struct Case {
        const char* what;
        bool pagesFail;  // else the exchange file is marked read-only
        Answers answers;
        std::size_t mendedAtQuestion;  // the fault is mended while this question (from 1) waits; 0: never
        bool closed;
    };
    const Case cases[] = {
        {"pages: back to the window", true, {u"戻る"}, 0, false},
        {"pages: Escape in the question is back too", true, {std::nullopt}, 0, false},
        {"pages: tried again until the hold is over", true, {u"再試行", u"再試行"}, 2, true},
        {"exchange file: back to the window", false, {u"戻る"}, 0, false},
        {"exchange file: tried again", false, {u"再試行"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        WriteBytes(f.Exchange(), kHostFile);
        const auto mend = [&f, &c] {
            if (c.pagesFail) std::filesystem::remove(f.Preset());
            else std::filesystem::permissions(f.Exchange(), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::add);
        };
        if (!c.pagesFail) testing_support::MarkReadOnly(f.Exchange());
        for (const auto& answer : c.answers) f.host.answers.push_back(answer);
        f.host.onAsk = [&f, &c, &mend](const controls::TQuestion&) {
            if (f.host.questions.size() == c.mendedAtQuestion) mend();
        };
        NameThenOk(f, u"first", [&f, &c] {
            if (c.pagesFail) std::filesystem::create_directory(f.Preset());
        });
        EXPECT_EQ(f.host.questions.size(), c.answers.size());
        EXPECT_EQ(f.host.closed, c.closed);
        EXPECT_EQ(f.host.warningCount, 0);
        if (c.closed) {
            EXPECT_TRUE(ExchangeNamed(f, "first"));
            EXPECT_TRUE(PagesNamed(f, "first"));
            continue;
        }
        // Back in the window: the drawing untouched, the edit still there;
        // the pages saved only where they could be.
        EXPECT_EQ(ReadBytes(f.Exchange()), kHostFile);
        EXPECT_EQ(PagesNamed(f, "first"), !c.pagesFail);
        EXPECT_EQ(f.form.StringGrid1.Cell(1, 0), u"first");
        EXPECT_TRUE(f.form.LabelM.Text().empty());
        f.form.StringGrid1.UserEdited(1, 1, u"second");
        mend();
        f.form.Button1.Click();
        EXPECT_TRUE(f.host.closed);
        EXPECT_EQ(f.host.questions.size(), c.answers.size());
        EXPECT_NE(ReadBytes(f.Exchange()).find("\r\nlgnfirst\r\n"), std::string::npos);
        EXPECT_NE(ReadBytes(f.Exchange()).find("\r\nlgnsecond\r\n"), std::string::npos);
        EXPECT_TRUE(PagesNamed(f, "second"));
    }
}

// A disk with room for the exchange file but not for the preset file: the
// pages stored before stay, and the user hears of it with the system's words.
TEST(UnsavedWarning, AFullDiskKeepsTheStoredPagesAndSaysSo) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kHostFile);
    const std::string stored = form_testing::WholePreset({"1", "2", "3", "4", "5", "", "1", "kept"});
    WriteBytes(f.Preset(), stored);
    f.host.answers.push_back(u"終了");
    {
        testing_support::FileSizeLimit diskFull(8000);
        ASSERT_TRUE(diskFull.active());
        NameThenOk(f);
    }
    ASSERT_EQ(f.host.questions.size(), 1u);
    const std::u16string& text = f.host.questions[0].text;
    EXPECT_EQ(text.rfind(u"ページ（t506.dat）を保存できませんでした。\r\n（理由: ", 0), 0u) << testing_support::U8(text);
    EXPECT_FALSE(f.form.DatWriteFailure->reason.empty());
    EXPECT_TRUE(Holds(text, kPagesLost));
    EXPECT_EQ(f.host.warningCount, 0);
    EXPECT_EQ(ReadBytes(f.Preset()), stored);
    EXPECT_TRUE(ExchangeNamed(f, "named"));
}

// The user keeps the pages as they are by marking the preset file read-only:
// OK leaves it alone without a word.
TEST(UnsavedWarning, AReadOnlyPresetFileIsKeptWithoutAWord) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kHostFile);
    WriteBytes(f.Preset(), form_testing::WholePreset({"1", "2", "3", "4", "5", "", "1", "kept"}));
    testing_support::MarkReadOnly(f.Preset());
    NameThenOk(f);
    EXPECT_EQ(f.host.warningCount, 0);
    EXPECT_TRUE(f.host.questions.empty());
    EXPECT_FALSE(f.form.DatWriteFailure);
    EXPECT_TRUE(testing_support::IsReadOnly(f.Preset()));
    std::filesystem::permissions(f.Preset(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

#ifdef _WIN32
namespace {

bool NamesPreset(LPCWSTR name) { return std::wstring(name).find(L"t506.dat") != std::wstring::npos; }

// For the preset file only: the old file went to the backup and the new one
// did not follow (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), and no file can be
// moved back under the target's name.
BOOL WINAPI ReplacePresetLeavingOldAsBackup(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                                            LPVOID exclude, LPVOID reserved) {
    if (!NamesPreset(replaced)) return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
    MoveFileExW(replaced, backup, MOVEFILE_REPLACE_EXISTING);
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

BOOL WINAPI MovePresetRefused(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (!NamesPreset(from)) return MoveFileExW(from, to, flags);
    SetLastError(ERROR_WRITE_PROTECT);
    return FALSE;
}

}  // namespace

// The rarest failure: the preset file's name left empty, and the pages only
// under a name of the tool's own. The question names that file, and the
// next start puts it back and says so.
TEST(UnsavedWarning, PagesLeftUnderAnotherNameAreNamedAndComeBackAtTheNextStart) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kHostFile);
    WriteBytes(f.Preset(), form_testing::WholePreset({"1", "2", "3", "4", "5", "", "1", "kept"}));
    f.host.answers.push_back(u"終了");
    {
        platform::FileCalls().replaceFile = &ReplacePresetLeavingOldAsBackup;
        platform::FileCalls().moveFile = &MovePresetRefused;
        NameThenOk(f);
        platform::FileCalls() = platform::TFileCalls{};
    }
    ASSERT_TRUE(f.form.DatWriteFailure);
    const std::u16string stranded = NameOfPath(f.form.DatWriteFailure->strandedCopy);
    EXPECT_TRUE(stranded.starts_with(u"t506.dat.~") && stranded.ends_with(u".tmp")) << testing_support::U8(stranded);
    ASSERT_EQ(f.host.questions.size(), 1u);
    const std::u16string& asked = f.host.questions[0].text;
    EXPECT_TRUE(Holds(asked, u"\r\n今回のページは " + stranded +
                                 u" というファイルに残っていて、次に起動したときに t506.dat に戻ります。"))
        << testing_support::U8(asked);
    EXPECT_TRUE(Holds(asked, u"\r\n［終了］図面にはレイヤ名を付けます。")) << testing_support::U8(asked);
    EXPECT_EQ(f.host.warningCount, 0);
    EXPECT_FALSE(std::filesystem::exists(f.Preset()));

    TForm1 next(f.host, f.dir.File("t506.exe"));
    next.FormShow();
    EXPECT_EQ(next.StringGrid1.Cell(1, 0), u"named");
    EXPECT_EQ(f.host.warningCount, 1);
    EXPECT_EQ(f.host.lastWarningTitle, u"お知らせ");
    EXPECT_TRUE(Holds(f.host.lastWarningText, u"そのとき保存しようとしていたページを、残っていたファイル " + stranded +
                                                   u" から読み込みました。このファイルは t506.dat に戻しました。"))
        << testing_support::U8(f.host.lastWarningText);
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);
    EXPECT_EQ(testing_support::Entries(f.dir.path()), (std::vector<std::string>{"JWC_TEMP.TXT", "t506.dat"}));
}
#endif
