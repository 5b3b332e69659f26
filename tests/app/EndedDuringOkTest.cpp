// The crash test: OK ended at every step of its saves, as a crash, a kill or
// a power cut ends it (the process gone on the spot, nothing cleaned up),
// after each file call of t506.dat's save and of the exchange file's, and
// between the writes of a file. After each, t506 starts anew in the folder
// (the recovery, then the load of the pages) and must find the pages as they
// were or as OK saved them, whole, never empty nor mixed; the exchange file,
// after the library's recovery, as the host wrote it or as OK wrote it; the
// user told where a save of the pages was cut short; and nothing of the
// saves left beside the files. Natively and under Wine, by the program
// EndDuringOk.cpp beside this test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "exchange/RazOdira.h"
#include "platform/RunProgram.h"
#include "tests/app/FormInFolder.h"
#include "tests/app/programs/OkPages.h"
#include "tests/common/TestSupport.h"
#include "util/MyFunc.h"

namespace fs = std::filesystem;
using form_testing::FormInFolder;
using testing_support::Entries;
using testing_support::ReadBytes;
using testing_support::U8;

namespace {

constexpr int kEnded = 86;  // the program's status when it was ended at its step

// Starts the program beside this test program on `folder`, to be ended after
// file call `step` (0: never); its exit status, -1 when it did not run.
int RunOkEndedAfter(const std::u16string& folder, int step) {
#ifdef _WIN32
    const std::u16string program = DirOfPath(platform::ExecutablePath()) + u"end_during_ok.exe";
#else
    const std::u16string program = DirOfPath(platform::ExecutablePath()) + u"end_during_ok";
#endif
    return platform::RunProgram(program, {folder, IntStr(step)}).value_or(-1);
}

// The folder as the host leaves it for a run: the stored pages, the exchange file.
struct TFolderBeforeOk : FormInFolder {
    explicit TFolderBeforeOk(const std::string& exchange) {
        form.DatFile = dir.File("t506.dat");
        for (int p = 1; p <= TForm1::kPageCount; ++p) form.LayTbl[p] = ok_pages::Page(p, false);
        form.SaveDatFile();
        testing_support::WriteBytes(Exchange(), exchange);
    }
};

// The pages as a start shows them are all the stored ones (`saved` false) or
// all those OK saved.
bool PagesAre(const TForm1& form, bool saved) {
    for (int p = 1; p <= TForm1::kPageCount; ++p) {
        const TLayerTable expected = ok_pages::Page(p, saved);
        const TLayerTable& got = form.LayTbl[p];
        if (got.Comment != expected.Comment || got.lgp != expected.lgp || got.lay != expected.lay) return false;
    }
    return true;
}

}  // namespace

TEST(EndedDuringOk, EveryStepLeavesTheOldFilesOrTheNewOnesWholeAndNothingBeside) {
    const std::string hostWrote = ReadBytes(testing_support::DataFile("sample_JWC_TEMP.TXT"));
    std::string okWrote;
    {
        TFolderBeforeOk whole(hostWrote);
        ASSERT_EQ(RunOkEndedAfter(testing_support::ToU16Path(whole.dir.path()), 0), 0) << "OK run to its end";
        okWrote = ReadBytes(whole.Exchange());
        ASSERT_NE(okWrote, hostWrote);
        TForm1 start(whole.host, whole.dir.File("t506.exe"));
        start.FormShow();
        ASSERT_TRUE(PagesAre(start, true));
    }
    int steps = 0;
    bool oldPagesSeen = false, newPagesSeen = false, oldExchangeSeen = false, newExchangeSeen = false;
    for (int step = 1;; ++step) {
        SCOPED_TRACE("ended after file call " + std::to_string(step));
        TFolderBeforeOk f(hostWrote);
        const int status = RunOkEndedAfter(testing_support::ToU16Path(f.dir.path()), step);
        if (status == 0) break;  // OK has fewer calls: every step was tried
        ASSERT_EQ(status, kEnded);
        ASSERT_LT(step, 100) << "OK was never let run to its end";
        ++steps;
        std::vector<std::string> left = Entries(f.dir.path());
        const bool pagesCutShort = std::any_of(left.begin(), left.end(), [](const std::string& name) {
            return name.starts_with("t506.dat.~") && name.ends_with(".tmp");
        });

        // The next start: the library's recovery of the exchange file (the
        // host writes it anew for a run, so t506 itself leaves it), then t506.
        razodira::RecoverInterruptedSave(testing_support::ToU16Path(f.Exchange()));
        const std::string exchange = ReadBytes(f.Exchange());
        EXPECT_TRUE(exchange == hostWrote || exchange == okWrote) << exchange.substr(0, 200);
        (exchange == hostWrote ? oldExchangeSeen : newExchangeSeen) = true;
        TForm1 start(f.host, f.dir.File("t506.exe"));
        start.FormShow();
        const bool oldPages = PagesAre(start, false);
        const bool newPages = PagesAre(start, true);
        EXPECT_TRUE(oldPages || newPages) << "page 1 shows " << U8(start.LayTbl[1].Comment);
        oldPagesSeen |= oldPages;
        newPagesSeen |= newPages;
        // The exchange file comes after the pages: a new exchange file, new pages.
        EXPECT_TRUE(exchange != okWrote || newPages);
        EXPECT_FALSE(start.DatFileUnreadable);
        EXPECT_EQ(f.host.warningCount, pagesCutShort ? 1 : 0);
        if (pagesCutShort) {
            EXPECT_EQ(f.host.lastWarningTitle, u"お知らせ");
        }
        EXPECT_EQ(Entries(f.dir.path()), (std::vector<std::string>{"JWC_TEMP.TXT", "t506.dat"}));
    }
    EXPECT_GE(steps, 12);
    EXPECT_TRUE(oldPagesSeen && newPagesSeen && oldExchangeSeen && newExchangeSeen);
}
