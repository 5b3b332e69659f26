// Every reason the tool shows is Japanese: the platform's own reasons and the
// system's errors are worded by their kind, and where the tool has no words
// of its own for an error, the system's Japanese words or its number stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/Form1.h"
#include "app/Reasons.h"
#include "platform/Platform.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using platform::FailureCause;
using platform::FailureKind;
using testing_support::U8;

namespace {

// No word of English: no Latin letter at all.
bool NoLatinLetters(const std::u16string& text) {
    return std::none_of(text.begin(), text.end(), [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); });
}

}  // namespace

TEST(Reasons, EveryKindOfFailureIsToldInJapanese) {
    const FailureKind kinds[] = {
        FailureKind::NoFileName, FailureKind::Folder,       FailureKind::NotRegularFile, FailureKind::ReadOnly,
        FailureKind::CannotDecode, FailureKind::CannotEncode, FailureKind::NotFound,     FailureKind::AccessDenied,
        FailureKind::InUse,      FailureKind::DiskFull,     FailureKind::TooLarge,       FailureKind::WriteProtected,
        FailureKind::System,
    };
    for (const FailureKind kind : kinds) {
        // Error 5: access denied on Windows, an I/O error on POSIX.
        const std::u16string reason = ReasonInJapanese({kind, 5});
        SCOPED_TRACE(U8(reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(NoLatinLetters(reason));
        EXPECT_EQ(ReasonInBrackets({kind, 5}), u"（理由: " + reason + u"）");
        EXPECT_EQ(ReasonLine(FailureCause{kind, 5}), u"\r\n（理由: " + reason + u"）");
    }
    EXPECT_EQ(ReasonInJapanese({FailureKind::CannotEncode, 0}),
              u"コードページ " + platform::Utf8ToUtf16(std::to_string(platform::AnsiCodePage())) +
                  u" の文字に変換して書き込めません");
    // An error no system has words for: its number.
    EXPECT_EQ(ReasonInJapanese({FailureKind::System, 0x7FFFFFF0u}), u"システムのエラー（番号 2147483632）");
    // Nothing known, nothing said.
    EXPECT_EQ(ReasonInBrackets({}), u"");
    EXPECT_EQ(ReasonLine(FailureCause{}), u"");
    // A file kept as it is because it is marked read-only.
    platform::WriteFailure readOnly;
    readOnly.readOnly = true;
    EXPECT_EQ(ReasonLine(readOnly), u"\r\n（理由: 読み取り専用になっています）");
}

// The platform's failures reach the user in Japanese through the tool:
// a file of the import dialog that is a folder, a name that cannot be read.
TEST(Reasons, TheStatusLabelGivesTheReasonInJapanese) {
    form_testing::FormInFolder f;
    testing_support::WriteBytes(f.Exchange(), "\xEF\xBB\xBFhq\r\n");
    std::filesystem::create_directory(f.dir.path() / "folder.jwf");
    f.form.FormShow();
    f.host.dialogResults.push_back(f.dir.File("folder.jwf"));
    f.form.Button4.Click();
    EXPECT_EQ(f.form.LabelM.Text(), u"folder.jwf を読み込めませんでした（理由: ファイルではなく、同じ名前のフォルダーがあります）")
        << U8(f.form.LabelM.Text());
}
