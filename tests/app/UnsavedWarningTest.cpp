// What OK could not save is told before the tool ends: which file, the
// system's reason, and what it means for the drawing and for the pages. A
// preset file the user marked read-only is no failure to tell.
#include <gtest/gtest.h>

#include <filesystem>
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

const std::u16string kExchangePart =
    u"交換ファイル（JWC_TEMP.TXT）を書き込めませんでした。\r\n（理由: a folder, not a file）\r\n"
    u"図面は変更されず、Jw_cad には「未実行」と表示されます。";
const std::u16string kPagesPart =
    u"ページ（t506.dat）を保存できませんでした。\r\n（理由: a folder, not a file）\r\n今回のページの変更は残りません。";
const std::u16string kNamed = u"図面にはレイヤ名が付きました。";

bool Holds(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

// A name typed into page 1, then OK.
void NameThenOk(FormInFolder& f) {
    f.form.FormShow();
    f.form.StringGrid1.UserEdited(1, 0, u"named");
    f.form.Button1.Click();
}

}  // namespace

// A folder standing where a file is to be written makes that write fail on
// every system, at once.
TEST(UnsavedWarning, OkSaysWhatCouldNotBeSavedWhyAndWhatItMeans) {
    struct Case {
        const char* what;
        bool exchangeFails;
        bool pagesFail;
        std::u16string text;  // the warning; empty: none
    };
    const Case cases[] = {
        {"both saved", false, false, u""},
        {"the exchange file not written", true, false, kExchangePart},
        {"the pages not saved", false, true, kPagesPart + kNamed},
        {"neither", true, true, kExchangePart + u"\r\n\r\n" + kPagesPart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        if (c.exchangeFails) std::filesystem::create_directory(f.Exchange());
        else WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
        if (c.pagesFail) std::filesystem::create_directory(f.Preset());
        NameThenOk(f);
        EXPECT_TRUE(f.host.closed);
        EXPECT_EQ(f.host.warningCount, c.text.empty() ? 0 : 1);
        EXPECT_EQ(f.host.lastWarningText, c.text) << testing_support::U8(f.host.lastWarningText);
        if (!c.text.empty()) {
            EXPECT_EQ(f.host.lastWarningTitle, u"警告");
        }
        EXPECT_EQ(f.form.ExchangeWriteFailure.has_value(), c.exchangeFails);
        EXPECT_EQ(f.form.DatWriteFailure.has_value(), c.pagesFail);
        if (!c.exchangeFails) {
            EXPECT_EQ(ReadBytes(f.Exchange()).substr(0, 18), "\xEF\xBB\xBFlg0\r\nlgnnamed\r\n");
        }
        if (!c.pagesFail) {
            EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);
        }
    }
}

// A disk with room for the exchange file but not for the preset file: the
// pages stored before stay, and the user hears of it with the system's words.
TEST(UnsavedWarning, AFullDiskKeepsTheStoredPagesAndSaysSo) {
    FormInFolder f;
    WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
    const std::string stored = "\xEF\xBB\xBF" + form_testing::Lines({"1", "2", "3", "4", "5", "", "1", "kept"});
    WriteBytes(f.Preset(), stored);
    {
        testing_support::FileSizeLimit diskFull(8000);
        ASSERT_TRUE(diskFull.active());
        NameThenOk(f);
    }
    ASSERT_EQ(f.host.warningCount, 1);
    const std::u16string& text = f.host.lastWarningText;
    EXPECT_EQ(text.rfind(u"ページ（t506.dat）を保存できませんでした。\r\n（理由: ", 0), 0u) << testing_support::U8(text);
    EXPECT_FALSE(f.form.DatWriteFailure->reason.empty());
    EXPECT_TRUE(Holds(text, kNamed));
    EXPECT_EQ(ReadBytes(f.Preset()), stored);
    EXPECT_EQ(ReadBytes(f.Exchange()).substr(0, 18), "\xEF\xBB\xBFlg0\r\nlgnnamed\r\n");
}

// The user keeps the pages as they are by marking the preset file read-only:
// OK leaves it alone without a word.
TEST(UnsavedWarning, AReadOnlyPresetFileIsKeptWithoutAWord) {
    FormInFolder f;
    WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
    WriteBytes(f.Preset(), "\xEF\xBB\xBF" + form_testing::Lines({"1", "2", "3", "4", "5", "", "1", "kept"}));
    testing_support::MarkReadOnly(f.Preset());
    NameThenOk(f);
    EXPECT_EQ(f.host.warningCount, 0);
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
// under a name of the tool's own. The warning names that file, and the next
// start puts it back and says so.
TEST(UnsavedWarning, PagesLeftUnderAnotherNameAreNamedAndComeBackAtTheNextStart) {
    FormInFolder f;
    WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
    WriteBytes(f.Preset(), "\xEF\xBB\xBF" + form_testing::Lines({"1", "2", "3", "4", "5", "", "1", "kept"}));
    {
        platform::FileCalls().replaceFile = &ReplacePresetLeavingOldAsBackup;
        platform::FileCalls().moveFile = &MovePresetRefused;
        NameThenOk(f);
        platform::FileCalls() = platform::TFileCalls{};
    }
    ASSERT_TRUE(f.form.DatWriteFailure);
    const std::u16string stranded = NameOfPath(f.form.DatWriteFailure->strandedCopy);
    EXPECT_TRUE(stranded.starts_with(u"t506.dat.~") && stranded.ends_with(u".tmp")) << testing_support::U8(stranded);
    ASSERT_EQ(f.host.warningCount, 1);
    EXPECT_TRUE(Holds(f.host.lastWarningText, u"\r\n今回のページは " + stranded +
                                                   u" というファイルに残っていて、次に起動したときに t506.dat に戻ります。"))
        << testing_support::U8(f.host.lastWarningText);
    EXPECT_FALSE(std::filesystem::exists(f.Preset()));

    TForm1 next(f.host, f.dir.File("t506.exe"));
    next.FormShow();
    EXPECT_EQ(next.StringGrid1.Cell(1, 0), u"named");
    EXPECT_EQ(f.host.warningCount, 2);
    EXPECT_EQ(f.host.lastWarningTitle, u"お知らせ");
    EXPECT_TRUE(Holds(f.host.lastWarningText, u"そのとき保存しようとしていたページを、残っていたファイル " + stranded +
                                                   u" から読み込みました。このファイルは t506.dat に戻しました。"))
        << testing_support::U8(f.host.lastWarningText);
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\nnamed\r\n"), std::string::npos);
    EXPECT_EQ(testing_support::Entries(f.dir.path()), (std::vector<std::string>{"JWC_TEMP.TXT", "t506.dat"}));
}
#endif
