// A start after an interrupted save: what RecoverInterruptedSave puts back
// under the target's name, what it removes, and what it leaves alone, for
// the leftovers a save ended at any step can leave (the steps themselves
// are ended for real in the crash test of the app tests). Natively and under
// Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;
using testing_support::Entries;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U8;
using testing_support::WriteBytes;

namespace {

// Files of a form a test can tell whole: the last line "end".
const std::string kOldWhole = "old\r\nend\r\n";
const std::string kNewWhole = "new\r\nend\r\n";
const std::string kCut = "new\r\n";

bool EndsWithItsLastLine(const std::u16string& path) {
    const std::optional<platform::DecodedText> read = platform::ReadTextFile(path);
    return read && read->text.ends_with(u"end\r\n");
}

// A file beside the target, its contents and its age in seconds before now
// (the target's, when it stands, is 20).
struct TFile {
    std::string name;
    std::string bytes;
    int age;
};


}  // namespace

TEST(SaveRecovery, TheNewestWholeCopyTakesTheTargetsPlaceAndTheRestGoes) {
    constexpr const char* kTmp = "t.dat.~0123abcd.tmp";
    constexpr const char* kBak = "t.dat.~89ef4567.bak";
    constexpr const char* kTmp2 = "t.dat.~00000002.tmp";
    struct Case {
        const char* what;
        std::optional<std::string> target;  // what stands at t.dat first, 20 s old
        std::vector<TFile> leftovers;
        bool withCheck;                     // the file's own form judged, else the rule by part
        std::optional<std::string> after;   // what t.dat holds afterwards
        const char* source;                 // the copy taken; null: none
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        // Without a check: the old file kept beside the target is whole, a
        // new file never (a cut one cannot be told from a whole one).
        {"ended inside the replacement: the old file comes back", none,
         {{kBak, kOldWhole, 30}, {kTmp, kNewWhole, 10}}, false, kOldWhole, kBak},
        {"ended after the replacement: the old copy goes", kNewWhole, {{kBak, kOldWhole, 30}}, false, kNewWhole, nullptr},
        {"ended before the replacement: the new file goes", kOldWhole, {{kTmp, kNewWhole, 10}}, false, kOldWhole,
         nullptr},
        {"a first save ended: the new file goes, no target", none, {{kTmp, kNewWhole, 10}}, false, none, nullptr},
        {"the backup's name claimed, nothing in it yet", kOldWhole, {{kBak, "", 10}, {kTmp, kNewWhole, 15}}, false,
         kOldWhole, nullptr},
        // With a check of the file's own form the new file is taken too.
        {"checked: the whole new file replaces the older target", kOldWhole, {{kTmp, kNewWhole, 10}}, true,
         kNewWhole, kTmp},
        {"checked: a cut new file goes", kOldWhole, {{kTmp, kCut, 10}}, true, kOldWhole, nullptr},
        {"checked: a target not whole gives way to an older whole copy", kCut, {{kBak, kOldWhole, 30}}, true,
         kOldWhole, kBak},
        {"checked: no target, the newer of two whole copies", none,
         {{kBak, kOldWhole, 30}, {kTmp, kNewWhole, 10}, {kTmp2, kNewWhole, 25}}, true, kNewWhole, kTmp},
        {"checked: a whole copy older than the whole target goes", kNewWhole, {{kTmp, kOldWhole, 30}}, true,
         kNewWhole, nullptr},
        {"checked: nothing whole, nothing to put back", none, {{kTmp, kCut, 10}, {kBak, "", 5}}, true, none, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto now = fs::file_time_type::clock::now();
        const auto place = [&](const std::string& name, const std::string& bytes, int age) {
            WriteBytes(dir.path() / name, bytes);
            fs::last_write_time(dir.path() / name, now - std::chrono::seconds(age));
        };
        if (c.target) place("t.dat", *c.target, 20);
        std::vector<std::string> removed;
        for (const TFile& file : c.leftovers) {
            place(file.name, file.bytes, file.age);
            if (!c.source || file.name != c.source) removed.push_back(file.name);
        }
        const platform::SaveRecovery result = platform::RecoverInterruptedSave(
            dir.File("t.dat"), c.withCheck ? platform::WholeFileCheck(EndsWithItsLastLine) : nullptr);

        EXPECT_EQ(result.source, c.source ? dir.File(c.source) : u"");
        EXPECT_EQ(result.recovered, c.source != nullptr);
        EXPECT_TRUE(result.reason.empty()) << U8(result.reason);
        std::vector<std::string> removedNames;
        for (const std::u16string& path : result.removed) removedNames.push_back(U8(fs::path(path).filename().u16string()));
        std::sort(removedNames.begin(), removedNames.end());
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(removedNames, removed);
        if (c.after) {
            EXPECT_EQ(ReadBytes(dir.path() / "t.dat"), *c.after);
            EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t.dat"});
        } else {
            EXPECT_TRUE(Entries(dir.path()).empty());
        }
    }
}

// Only names exactly of the form a save gives are its copies: a user's file
// that looks alike stays, whatever its contents and age, and so does every
// copy while the target stands but cannot be read.
TEST(SaveRecovery, NoOtherFileIsTouched) {
    TempDir dir;
    const std::vector<std::string> theUsers = {
        // (Names that differ in case only are one file on Windows: each here has digits of its own.)
        "t.dat.~4567ABCD.bak",  "t.dat.~0123abc.bak",  "t.dat.~0123abcde.bak", "t.dat.0123abcd.bak",
        "t.dat.~89abcdef.BAK",  "t.dat.~0123abcd.bak.x", "t.dat.32.bak",        "u.dat.~0123abcd.bak",
        "x.t.dat.~0123abcd.bak",
    };
    for (const std::string& name : theUsers) WriteBytes(dir.path() / name, kOldWhole);
    fs::create_directory(dir.path() / "t.dat.~0123abcd.tmp");  // a folder of that name
    std::vector<std::string> all = theUsers;
    all.push_back("t.dat.~0123abcd.tmp");
    std::sort(all.begin(), all.end());
    for (const bool withCheck : {false, true}) {
        const platform::SaveRecovery result = platform::RecoverInterruptedSave(
            dir.File("t.dat"), withCheck ? platform::WholeFileCheck(EndsWithItsLastLine) : nullptr);
        EXPECT_TRUE(result.source.empty());
        EXPECT_TRUE(result.removed.empty());
        EXPECT_EQ(Entries(dir.path()), all);
    }
    {
        // The target there but unreadable: nothing is judged against it.
        const testing_support::UnreadableFile unreadable(dir.path(), "t.dat");
        WriteBytes(dir.path() / "t.dat.~0123abcd.bak", kOldWhole);
        const platform::SaveRecovery result = platform::RecoverInterruptedSave(dir.File("t.dat"), EndsWithItsLastLine);
        EXPECT_TRUE(result.source.empty());
        EXPECT_TRUE(result.removed.empty());
        EXPECT_FALSE(result.reason.empty());
        EXPECT_TRUE(fs::exists(dir.path() / "t.dat.~0123abcd.bak"));
    }
}

// A damaged file kept aside before a save replaces it: beside it, under a
// name of the copies' form ending ".damaged" with the digits of its bytes,
// byte for byte. The same bytes find their copy again; other bytes get one
// of their own; a name taken by a folder is passed by. No recovery takes or
// removes such a copy, whatever stands at the target.
TEST(SaveRecovery, ADamagedFileIsKeptAsideOnceAndNoRecoveryTouchesTheCopy) {
    TempDir dir;
    const std::u16string target = dir.File("t.dat");
    WriteBytes(dir.path() / "t.dat", kCut);
    platform::WriteFailure failure{true, u"stale", {}, {platform::FailureKind::System, 5}};
    const std::optional<std::u16string> first = platform::KeepDamagedCopy(target, &failure);
    ASSERT_TRUE(first);
    EXPECT_TRUE(failure.reason.empty());
    EXPECT_EQ(failure.cause.kind, platform::FailureKind::None);
    const std::string name = fs::path(fs::path(*first)).filename().string();
    EXPECT_TRUE(name.starts_with("t.dat.~") && name.ends_with(".damaged")) << name;
    EXPECT_EQ(name.size(), std::string("t.dat.~01234567.damaged").size());
    EXPECT_EQ(ReadBytes(dir.path() / name), kCut);
    EXPECT_EQ(platform::KeepDamagedCopy(target), first);

    // Other bytes, and a folder standing at the name their digits give.
    WriteBytes(dir.path() / "t.dat", "other\r\n");
    const std::optional<std::u16string> second = platform::KeepDamagedCopy(target);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    fs::remove(fs::path(*second));
    fs::create_directory(fs::path(*second));
    const std::optional<std::u16string> third = platform::KeepDamagedCopy(target);
    ASSERT_TRUE(third);
    EXPECT_NE(third, second);
    EXPECT_EQ(ReadBytes(fs::path(*third)), "other\r\n");
    EXPECT_TRUE(fs::is_directory(fs::path(*second)));
    fs::remove(fs::path(*second));

    const std::vector<std::string> kept = Entries(dir.path());
    for (const bool targetThere : {true, false}) {
        if (!targetThere) fs::remove(dir.path() / "t.dat");
        for (const bool withCheck : {false, true}) {
            const platform::SaveRecovery result = platform::RecoverInterruptedSave(
                target, withCheck ? platform::WholeFileCheck([](const std::u16string&) { return true; }) : nullptr);
            EXPECT_TRUE(result.source.empty());
            EXPECT_TRUE(result.removed.empty());
        }
    }
    std::vector<std::string> left = kept;
    std::erase(left, "t.dat");
    EXPECT_EQ(Entries(dir.path()), left);

    // No file to keep: nothing, and why.
    EXPECT_FALSE(platform::KeepDamagedCopy(target, &failure));
    EXPECT_EQ(failure.cause.kind, platform::FailureKind::NotFound);
    EXPECT_FALSE(failure.reason.empty());
}
