// Cancel, Escape (the cancel button), the close box and the end of the
// session (signing out, shutting down) end the tool at once when nothing
// would be lost; with edits that are not saved (on any page, the comment,
// an import, a Clear) they ask once, No the default, and only Yes ends
// without saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/Form1.h"
#include "tests/app/FormInFolder.h"
#include "tests/common/TestSupport.h"

using form_testing::FormInFolder;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

namespace {

const std::string kHostFile = "\xEF\xBB\xBFhq\r\n";
// Page 1, chosen last, names group 0 "stored".
const std::string kPreset = form_testing::WholePreset({"50", "50", "480", "320", "240", "", "1", "", "stored"});

// The session's end as the window takes it: the form is asked, and the
// window closes (its FormClose, nothing written) where it may end.
void EndSession(FormInFolder& f, bool asking = false) {
    bool canEnd = true;
    f.form.FormQueryEndSession(canEnd, asking);
    if (canEnd) f.host.CloseForm();
}

struct Edit {
    const char* what;
    std::function<void(FormInFolder&)> make;
    bool unsaved;
};

const Edit kEdits[] = {
    {"nothing", [](FormInFolder&) {}, false},
    {"a name on another page, then back",
     [](FormInFolder& f) {
         f.form.TabControl1.UserSelect(2);
         f.form.StringGrid2.UserEdited(1, 7, u"page three");
         f.form.TabControl1.UserSelect(0);
     },
     true},
    {"the comment", [](FormInFolder& f) { f.form.Edit1.UserEdited(u"a comment"); }, true},
    {"an import",
     [](FormInFolder& f) {
         WriteBytes(f.dir.path() / "names.jwf", "LAYNAM_1=imported\r\n");
         f.host.dialogResults.push_back(f.dir.File("names.jwf"));
         f.form.Button4.Click();
     },
     true},
    {"a Clear",
     [](FormInFolder& f) {
         f.host.confirmAnswers.push_back(controls::TAnswer::Yes);
         f.form.Button3.Click();
     },
     true},
    {"a name typed and taken back",
     [](FormInFolder& f) {
         f.form.StringGrid1.UserEdited(1, 0, u"changed");
         f.form.UndoPage();
     },
     false},
    {"a name typed over with the same text", [](FormInFolder& f) { f.form.StringGrid1.UserEdited(1, 0, u"stored"); },
     false},
    {"edits saved by an OK that went back to the window",
     [](FormInFolder& f) {
         f.form.StringGrid1.UserEdited(1, 0, u"saved");
         std::filesystem::remove(f.Exchange());
         std::filesystem::create_directory(f.Exchange());  // the names cannot be written
         f.host.answers.push_back(u"戻る");
         f.form.Button1.Click();
     },
     false},
};

}  // namespace

TEST(CloseQuery, EditsThatWouldBeLostAreAskedAboutOnce) {
    struct Way {
        const char* what;
        std::function<void(FormInFolder&)> close;
    };
    const Way ways[] = {
        {"Cancel", [](FormInFolder& f) { f.form.Button2.Click(); }},
        {"the close box", [](FormInFolder& f) { f.host.UserClose(); }},
        {"the session's end", [](FormInFolder& f) { EndSession(f); }},
    };
    for (const Edit& edit : kEdits) {
        for (const Way& way : ways) {
            for (const controls::TAnswer answer :
                 {controls::TAnswer::No, controls::TAnswer::Dismissed, controls::TAnswer::Yes}) {
                SCOPED_TRACE(std::string(edit.what) + ", " + way.what + ", answered " +
                             std::to_string(static_cast<int>(answer)));
                FormInFolder f;
                WriteBytes(f.Exchange(), kHostFile);
                WriteBytes(f.Preset(), kPreset);
                f.form.FormShow();
                edit.make(f);
                const int confirmsBefore = f.host.confirmCount;
                const std::string exchangeBefore =
                    std::filesystem::is_regular_file(f.Exchange()) ? ReadBytes(f.Exchange()) : "";
                const std::string presetBefore = ReadBytes(f.Preset());
                f.host.confirmAnswers.push_back(answer);
                EXPECT_EQ(f.form.HasUnsavedEdits(), edit.unsaved);
                way.close(f);
                EXPECT_EQ(f.host.confirmCount - confirmsBefore, edit.unsaved ? 1 : 0);
                if (edit.unsaved) {
                    EXPECT_EQ(f.host.lastConfirmTitle, u"確認");
                    EXPECT_EQ(f.host.lastConfirmText, u"変更を保存せずに終了しますか");
                    EXPECT_EQ(f.host.lastConfirmDefault, controls::TAnswer::No);
                }
                const bool ends = !edit.unsaved || answer == controls::TAnswer::Yes;
                EXPECT_EQ(f.host.closed, ends);
                EXPECT_EQ(f.form.JG == nullptr, ends);
                // Whatever the answer, nothing is written by leaving.
                EXPECT_EQ(std::filesystem::is_regular_file(f.Exchange()) ? ReadBytes(f.Exchange()) : "", exchangeBefore);
                EXPECT_EQ(ReadBytes(f.Preset()), presetBefore);
                if (!edit.unsaved) break;  // no question, no answer to vary
            }
        }
    }
}

// While another question of the tool's waits for an answer, or OK is busy
// with the files, the session's end asks nothing more: it waits where edits
// would be lost, and ends at once where none would.
TEST(CloseQuery, TheSessionsEndAsksNothingWhileAnotherQuestionWaits) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "nothing edited");
        FormInFolder f;
        WriteBytes(f.Exchange(), kHostFile);
        f.form.FormShow();
        if (edited) f.form.StringGrid1.UserEdited(1, 0, u"edited");
        EndSession(f, true);
        EXPECT_EQ(f.host.confirmCount, 0);
        EXPECT_EQ(f.host.closed, !edited);
    }
    // OK's question of a file it cannot write, answered only once the
    // session has asked: where the pages could not be saved, the session
    // waits; where they were saved before the question, nothing is lost.
    for (const bool pagesSaved : {false, true}) {
        SCOPED_TRACE(pagesSaved ? "the exchange file refused" : "the pages refused");
        FormInFolder f;
        WriteBytes(f.Exchange(), kHostFile);
        f.form.FormShow();
        if (pagesSaved) testing_support::MarkReadOnly(f.Exchange());
        else std::filesystem::create_directory(f.Preset());
        f.form.StringGrid1.UserEdited(1, 0, u"edited");
        bool canEnd = true;
        f.host.onAsk = [&](const controls::TQuestion&) { f.form.FormQueryEndSession(canEnd, false); };
        f.host.answers.push_back(u"戻る");
        f.form.Button1.Click();
        EXPECT_EQ(f.host.questions.size(), 1u);
        EXPECT_EQ(canEnd, pagesSaved);
        EXPECT_EQ(f.host.confirmCount, 0);
        std::filesystem::permissions(f.Exchange(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        EXPECT_EQ(ReadBytes(f.Exchange()), kHostFile);
    }
}

// Back in the window after No, the edits are all there and OK saves them.
TEST(CloseQuery, NoKeepsEveryEditForOk) {
    FormInFolder f;
    WriteBytes(f.Exchange(), kHostFile);
    f.form.FormShow();
    f.form.Edit1.UserEdited(u"comment");
    f.form.StringGrid1.UserEdited(1, 0, u"kept");
    f.form.Button2.Click();  // No, as no answer is scripted
    EXPECT_FALSE(f.host.closed);
    f.form.Button1.Click();
    EXPECT_TRUE(f.host.closed);
    EXPECT_EQ(ReadBytes(f.Exchange()).rfind("\xEF\xBB\xBFlg0\r\nlgnkept\r\n", 0), 0u);
    EXPECT_NE(ReadBytes(f.Preset()).find("\r\ncomment\r\nkept\r\n"), std::string::npos);
}
