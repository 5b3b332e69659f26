// A start after a save of the pages was cut short: the pages come back from
// the copy the save left beside t506.dat when it is whole and newer, the user
// is told which pages came back from which file, and nothing of the save's
// is left beside t506.dat. The copies are made here as each step of a save
// leaves them; the crash test (EndedDuringOkTest.cpp) ends real saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"
#ifdef _WIN32
#include "platform/win32/FileCalls.h"
#else
#include "platform/posix/FileCalls.h"
#endif

namespace fs = std::filesystem;
using form_testing::FormInFolder;
using testing_support::Entries;
using testing_support::ReadBytes;
using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;

namespace {

// A whole preset file whose first page's comment is `comment`: every one of
// its 5467 lines there, the last one ended.
std::string WholePreset(const std::string& comment) {
    std::string text = "\xEF\xBB\xBF" + form_testing::Lines({"50", "50", "480", "320", "240", "", "1", comment});
    for (int line = 9; line <= 5467; ++line) text += "\r\n";
    return text;
}

// The same cut short where a save can be ended: at the end of a piece of
// whole lines, or in the middle of one.
std::string CutPreset(const std::string& comment) { return WholePreset(comment).substr(0, 4000); }

bool Holds(const std::u16string& text, const std::u16string& part) { return text.find(part) != std::u16string::npos; }

const std::u16string kCutShort = u"前回、ページ（t506.dat）の保存が途中で終わっていました。\r\n";

}  // namespace

TEST(PresetRecovery, TheWholeCopyANewerSaveLeftComesBackAndTheUserIsTold) {
    constexpr const char* kNew = "t506.dat.~5eed0001.tmp";
    constexpr const char* kOld = "t506.dat.~5eed0002.bak";
    struct Leftover {
        const char* name;
        std::string bytes;
        int age;  // seconds before now; t506.dat is 20 s old
    };
    struct Case {
        const char* what;
        std::optional<std::string> preset;  // t506.dat before the start
        std::vector<Leftover> leftovers;
        const char* comment;                // page 1's comment shown
        std::u16string told;                // what the user is told, after kCutShort; empty: nothing
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"ended before the new file took t506.dat's place", WholePreset("old"), {{kNew, WholePreset("new"), 10}},
         "new",
         u"そのとき保存しようとしていたページを、残っていたファイル t506.dat.~5eed0001.tmp から読み込みました。"
         u"このファイルは t506.dat に戻しました。"},
        {"ended inside the replacement: only the old pages there", none,
         {{kOld, WholePreset("old"), 30}, {kNew, CutPreset("new"), 10}}, "old",
         u"その前に保存されていたページを、残っていたファイル t506.dat.~5eed0002.bak から読み込みました。"
         u"このファイルは t506.dat に戻しました。\r\n前回の［ＯＫ］でのページの変更は残っていません。"},
        {"ended while writing the new file", WholePreset("old"), {{kNew, CutPreset("new"), 10}}, "old",
         u"書きかけのファイルは使えないため削除しました。前回の［ＯＫ］でのページの変更は残っていません。"},
        {"ended before the old copy was removed: the save was done", WholePreset("new"),
         {{kOld, WholePreset("old"), 30}}, "new", u""},
        {"t506.dat itself cut short (written in place)", CutPreset("cut"), {{kOld, WholePreset("old"), 30}}, "old",
         u"その前に保存されていたページを、残っていたファイル t506.dat.~5eed0002.bak から読み込みました。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormInFolder f;
        const auto now = fs::file_time_type::clock::now();
        const auto place = [&](const fs::path& path, const std::string& bytes, int age) {
            WriteBytes(path, bytes);
            fs::last_write_time(path, now - std::chrono::seconds(age));
        };
        if (c.preset) place(f.Preset(), *c.preset, 20);
        for (const Leftover& leftover : c.leftovers) place(f.dir.path() / leftover.name, leftover.bytes, leftover.age);

        f.form.FormShow();
        EXPECT_EQ(f.form.Edit1.Text(), U16(c.comment));
        EXPECT_FALSE(f.form.DatFileUnreadable);
        EXPECT_EQ(f.host.warningCount, c.told.empty() ? 0 : 1);
        if (!c.told.empty()) {
            EXPECT_EQ(f.host.lastWarningTitle, u"お知らせ");
            EXPECT_TRUE(Holds(f.host.lastWarningText, kCutShort + c.told)) << U8(f.host.lastWarningText);
        }
        EXPECT_EQ(Entries(f.dir.path()), std::vector<std::string>{"t506.dat"});
    }
}

// Never empty pages while a whole copy of them stands beside the tool: where
// the copy cannot take t506.dat's place, the pages are read from the copy
// itself, the user is told why, and OK saves them as t506.dat.
TEST(PresetRecovery, ACopyThatCannotBeMovedIsReadWhereItIs) {
    FormInFolder f;
    const fs::path copy = f.dir.path() / "t506.dat.~5eed0003.bak";
    WriteBytes(copy, WholePreset("kept"));
    WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
    {
        struct Refuse {
#ifdef _WIN32
            static BOOL WINAPI Move(LPCWSTR, LPCWSTR, DWORD) {
                SetLastError(ERROR_WRITE_PROTECT);
                return FALSE;
            }
#else
            static int Move(const char*, const char*) {
                errno = EROFS;
                return -1;
            }
#endif
        };
#ifdef _WIN32
        platform::FileCalls().moveFile = &Refuse::Move;
#else
        platform::FileCalls().rename = &Refuse::Move;
#endif
        f.form.FormShow();
        platform::FileCalls() = platform::TFileCalls{};
    }
    EXPECT_EQ(f.form.Edit1.Text(), u"kept");
    EXPECT_EQ(f.form.DatFileRecovery.source, testing_support::ToU16Path(copy));
    EXPECT_FALSE(f.form.DatFileRecovery.recovered);
    ASSERT_EQ(f.host.warningCount, 1);
    EXPECT_TRUE(Holds(f.host.lastWarningText, u"このファイルを t506.dat に戻せませんでした。\r\n（理由: "))
        << U8(f.host.lastWarningText);
    EXPECT_TRUE(Holds(f.host.lastWarningText, u"［ＯＫ］を押すと t506.dat に保存します。"));

    f.form.Button1.Click();
    EXPECT_EQ(ReadBytes(f.Preset()).substr(0, 40), WholePreset("kept").substr(0, 40));
    EXPECT_EQ(f.host.warningCount, 1);
}
