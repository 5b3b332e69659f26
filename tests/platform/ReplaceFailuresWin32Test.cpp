// Every point at which replacing a file can fail on Windows, and what the
// folder holds afterwards: under the target's name the old file or the new
// one (never nothing while a complete copy exists), and beside it nothing of
// ours, unless the target's name could not be refilled at all. Failures that
// Wine gives on its own (another program's hold) are made by real handles;
// those it never gives (ERROR_UNABLE_TO_MOVE_REPLACEMENT after the target
// went away, a refused move at a chosen step) by a call of the platform
// layer's table put in place for the test. A clock of the test's own lets a
// hold outlast the wait without the test waiting. Windows only.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/win32/FileCalls.h"
#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;
using platform::FileCalls;
using platform::TFileCalls;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U8;
using testing_support::WriteBytes;

namespace {

const std::vector<std::u16string> kNewLines = {u"new"};
const std::string kNew = "\xEF\xBB\xBFnew\r\n";
const std::string kOld = "old\r\n";

// What the stand-in calls read and count: a stand-in is a plain function,
// so its state lives here.
struct TScript {
    ULONGLONG clock = 0;     // the test's clock, in milliseconds
    ULONGLONG slept = 0;     // how long the write waited by it
    int calls = 0;           // calls of the step that the test stands in for
    int refusals = 0;        // that step is refused so many times first; below 0: always
    DWORD error = ERROR_SHARING_VIOLATION;  // and with this error
    std::function<void(const std::wstring&)> before;  // runs before a real call of the step
    std::uint32_t named = 0;  // the random parts given to the copies' names so far: 1, 2, 3 ...
};

TScript& Script() {
    static TScript script;
    return script;
}

bool EndsWith(const wchar_t* name, const wchar_t* suffix) {
    const std::wstring text = name;
    const std::wstring end = suffix;
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The step is refused now: counts the call and sets the error.
bool Refused() {
    TScript& s = Script();
    ++s.calls;
    if (s.refusals == 0) return false;
    if (s.refusals > 0) --s.refusals;
    SetLastError(s.error);
    return true;
}

void Before(const wchar_t* name) {
    if (Script().before) Script().before(name);
}

// Names the copies in order: ~00000001, ~00000002 ...
std::uint32_t CountedNames() { return ++Script().named; }

// The name of the copy of t506.dat with the random part `n`.
std::string CopyName(std::uint32_t n, const char* suffix) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", n);
    return std::string("t506.dat.~") + digits + suffix;
}

ULONGLONG WINAPI TestClock() { return Script().clock; }
void WINAPI TestSleep(DWORD ms) {
    Script().clock += ms;
    Script().slept += ms;
}
// Real time, by which real holds end, with the pauses counted.
void WINAPI CountedSleep(DWORD ms) {
    Script().slept += ms;
    Sleep(ms);
}

// Creating our new file beside the target is refused.
HANDLE WINAPI CreateNewRefused(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model) {
    if (EndsWith(name, L".tmp") && Refused()) return INVALID_HANDLE_VALUE;
    return CreateFileW(name, access, share, security, disposition, flags, model);
}

// Claiming the backup's name is refused.
HANDLE WINAPI CreateBackupRefused(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                  DWORD disposition, DWORD flags, HANDLE model) {
    if (EndsWith(name, L".bak") && Refused()) return INVALID_HANDLE_VALUE;
    return CreateFileW(name, access, share, security, disposition, flags, model);
}

BOOL WINAPI WriteDiskFull(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) {
    ++Script().calls;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

BOOL WINAPI ReplaceRefused(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                           LPVOID reserved) {
    if (Refused()) return FALSE;
    Before(replacement);
    return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT as Windows gives it when it kept no
// backup: the target is gone, the new file is still under its own name.
BOOL WINAPI ReplaceLeavingNoTarget(LPCWSTR replaced, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID) {
    ++Script().calls;
    DeleteFileW(replaced);
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    return FALSE;
}

// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: the old file survives under the
// backup's name only, the new one under its own.
BOOL WINAPI ReplaceLeavingOldAsBackup(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    ++Script().calls;
    MoveFileExW(replaced, backup, MOVEFILE_REPLACE_EXISTING);
    SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
    return FALSE;
}

BOOL WINAPI MoveRefused(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (Refused()) return FALSE;
    return MoveFileExW(from, to, flags);
}

// Only the new file is kept from moving.
BOOL WINAPI MoveOfNewFileRefused(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (EndsWith(from, L".tmp") && Refused()) return FALSE;
    return MoveFileExW(from, to, flags);
}

BOOL WINAPI DeleteRefused(LPCWSTR name) {
    if (Refused()) return FALSE;
    Before(name);
    return DeleteFileW(name);
}

// The system's table with the test's clock, put back when the test ends.
class TTestCalls {
public:
    explicit TTestCalls(const std::function<void(TFileCalls&)>& change = {}) {
        Script() = TScript{};
        FileCalls().tickCount = &TestClock;
        FileCalls().sleep = &TestSleep;
        FileCalls().random = &CountedNames;
        if (change) change(FileCalls());
    }
    ~TTestCalls() {
        FileCalls() = TFileCalls{};
        Script() = TScript{};
    }
    TTestCalls(const TTestCalls&) = delete;
    TTestCalls& operator=(const TTestCalls&) = delete;
};

// How another program holds a file.
enum class THoldKind {
    Writing,  // open for writing; others may only read it
    Reading,  // open for reading; others may read and write it
    Locked,   // shared with everyone, its bytes locked against all others
};

// Another program's handle on a file, closed after `ms` of real time or when
// the object goes.
class THold {
public:
    THold(const fs::path& path, int ms, THoldKind kind = THoldKind::Writing) {
        const DWORD access = kind == THoldKind::Reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
        const DWORD share = kind == THoldKind::Writing ? FILE_SHARE_READ
                                                       : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        handle_ = CreateFileW(path.wstring().c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
        if (handle_ != INVALID_HANDLE_VALUE && kind == THoldKind::Locked) {
            OVERLAPPED whole{};
            if (!LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                            &whole)) {
                Release();
            }
        }
        if (handle_ != INVALID_HANDLE_VALUE && ms > 0) {
            releaser_ = std::thread([this, ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                Release();
            });
        }
    }
    ~THold() {
        if (releaser_.joinable()) releaser_.join();
        Release();
    }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    void Release() {
        const HANDLE handle = InterlockedExchangePointer(&handle_, INVALID_HANDLE_VALUE);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::thread releaser_;
};

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

// Each failure point, by the call that fails there.
TEST(ReplaceFailures, EachPointLeavesTheOldFileOrTheNewOneAndNothingBeside) {
    struct Case {
        const char* what;
        std::function<void(TFileCalls&)> change;  // the stand-in
        int refusals;                             // how often it refuses (below 0: always)
        DWORD error;
        bool targetThere;       // an old file stands at the target before the write
        bool written;           // what the write returns
        const std::string* holds;  // what the target holds afterwards; null: nothing there
        bool waited;
        const char* beside = nullptr;  // the copy that stays beside the target (the old file, held)
    };
    const auto create = [](TFileCalls& c) { c.createFile = &CreateNewRefused; };
    const auto claim = [](TFileCalls& c) { c.createFile = &CreateBackupRefused; };
    const auto write = [](TFileCalls& c) { c.writeFile = &WriteDiskFull; };
    const auto replace = [](TFileCalls& c) { c.replaceFile = &ReplaceRefused; };
    const auto move = [](TFileCalls& c) { c.moveFile = &MoveRefused; };
    const auto remove = [](TFileCalls& c) { c.deleteFile = &DeleteRefused; };
    const auto noTarget = [](TFileCalls& c) { c.replaceFile = &ReplaceLeavingNoTarget; };
    const auto oldAsBackup = [](TFileCalls& c) { c.replaceFile = &ReplaceLeavingOldAsBackup; };
    const auto oldAsBackupNewStuck = [](TFileCalls& c) {
        c.replaceFile = &ReplaceLeavingOldAsBackup;
        c.moveFile = &MoveOfNewFileRefused;
    };
    constexpr DWORD kHeld = ERROR_SHARING_VIOLATION;
    const Case cases[] = {
        // A name that is taken is never written over: another is chosen.
        {"the new file's name taken", create, 3, ERROR_FILE_EXISTS, true, true, &kNew, false},
        {"no new name free", create, -1, ERROR_FILE_EXISTS, true, false, &kOld, false},
        {"creating the new file refused for good", create, -1, ERROR_PATH_NOT_FOUND, false, false, nullptr, false},
        // Only access denied for a name nothing stands at, a folder that lets
        // no file be created, has the target rewritten in place (no wait);
        // any other failure keeps the old file.
        {"creating the new file denied: rewritten in place", create, -1, ERROR_ACCESS_DENIED, true, true, &kNew,
         false},
        {"creating the new file: no such path", create, -1, ERROR_PATH_NOT_FOUND, true, false, &kOld, false},
        {"creating the new file: held", create, -1, kHeld, true, false, &kOld, false},
        {"writing the new file: the disk is full", write, -1, ERROR_DISK_FULL, true, false, &kOld, false},
        {"the backup's name taken", claim, 3, ERROR_FILE_EXISTS, true, true, &kNew, false},
        {"claiming the backup's name refused", claim, -1, ERROR_PATH_NOT_FOUND, true, false, &kOld, false},
        {"the replacement, held a moment", replace, 3, kHeld, true, true, &kNew, true},
        {"the replacement, denied a moment", replace, 3, ERROR_ACCESS_DENIED, true, true, &kNew, true},
        {"the replacement, held longer than the wait", replace, -1, kHeld, true, false, &kOld, true},
        {"the replacement refused otherwise", replace, -1, ERROR_INVALID_PARAMETER, true, false, &kOld, false},
        {"the replacement left no target (1176)", noTarget, 0, 0, true, true, &kNew, false},
        {"the replacement left the old file as the backup (1177)", oldAsBackup, 0, 0, true, true, &kNew, false},
        {"1177, and the new file held from taking the name", oldAsBackupNewStuck, -1, kHeld, true, false, &kOld, true},
        {"removing the backup, held a moment", remove, 3, kHeld, true, true, &kNew, true},
        // Only a backup held longer than the wait stays beside the target.
        {"removing the backup, held longer than the wait", remove, -1, kHeld, true, true, &kNew, true, ".bak"},
        {"no old file: the move, held a moment", move, 3, kHeld, false, true, &kNew, true},
        {"no old file: the move refused for good", move, -1, ERROR_WRITE_PROTECT, false, false, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = dir.path() / "t506.dat";
        if (c.targetThere) WriteBytes(target, kOld);
        platform::WriteFailure failure;
        bool written = false;
        std::uint32_t named = 0;
        {
            TTestCalls calls(c.change);
            Script().refusals = c.refusals;
            Script().error = c.error;
            written = platform::WriteTextLines(dir.File("t506.dat"), kNewLines, true, &failure);
            named = Script().named;
            EXPECT_GT(Script().calls, 0) << "the failure point was never reached";
            EXPECT_EQ(Script().slept > 0, c.waited);
            // A wait ends after about 3 s of the clock, whatever holds on.
            EXPECT_LT(Script().slept, 3000u + 1000u);
            if (c.refusals < 0 && c.waited) {
                EXPECT_GE(Script().slept, 2900u);
            }
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(failure.reason.empty(), c.written);
        EXPECT_FALSE(failure.readOnly);
        EXPECT_TRUE(failure.strandedCopy.empty());
        if (c.holds) {
            EXPECT_EQ(ReadBytes(target), *c.holds);
        } else {
            EXPECT_FALSE(fs::exists(target));
        }
        std::vector<std::string> expected;
        if (c.holds) expected.push_back("t506.dat");
        if (c.beside) expected.push_back(CopyName(named, c.beside));  // the last name given
        std::vector<std::string> got = Entries(dir.path());
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

// The rarest case: the old file went to the backup, and neither file can be
// moved back under the target's name. Both stay where they are; the failure
// names the new one, which holds the complete new text, and the next start
// puts it back.
TEST(ReplaceFailures, ATargetNameThatCannotBeRefilledKeepsBothCopies) {
    TempDir dir;
    const fs::path target = dir.path() / "t506.dat";
    WriteBytes(target, kOld);
    platform::WriteFailure failure;
    {
        TTestCalls calls([](TFileCalls& c) {
            c.replaceFile = &ReplaceLeavingOldAsBackup;
            c.moveFile = &MoveRefused;
        });
        Script().refusals = -1;
        EXPECT_FALSE(platform::WriteTextLines(dir.File("t506.dat"), kNewLines, true, &failure));
    }
    const std::string temporary = CopyName(1, ".tmp");
    const std::string backup = CopyName(2, ".bak");
    EXPECT_EQ(failure.strandedCopy, dir.File(temporary));
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ReadBytes(dir.path() / temporary), kNew);
    EXPECT_EQ(ReadBytes(dir.path() / backup), kOld);

    // The next start puts the newer whole copy back, once it can be moved:
    // until then it removes nothing.
    fs::last_write_time(dir.path() / backup, fs::last_write_time(dir.path() / temporary) - std::chrono::seconds(5));
    const auto whole = [](const std::u16string& path) { return platform::ReadTextFile(path).has_value(); };
    {
        TTestCalls calls([](TFileCalls& c) { c.moveFile = &MoveRefused; });
        Script().refusals = -1;
        Script().error = ERROR_WRITE_PROTECT;
        const platform::SaveRecovery stuck = platform::RecoverInterruptedSave(dir.File("t506.dat"), whole);
        EXPECT_EQ(stuck.source, dir.File(temporary));
        EXPECT_FALSE(stuck.recovered);
        EXPECT_FALSE(stuck.reason.empty());
        EXPECT_TRUE(stuck.removed.empty());
        EXPECT_EQ(Entries(dir.path()).size(), 2u);
    }
    const platform::SaveRecovery start = platform::RecoverInterruptedSave(dir.File("t506.dat"), whole);
    EXPECT_EQ(start.source, dir.File(temporary));
    EXPECT_TRUE(start.recovered);
    EXPECT_EQ(start.removed, std::vector<std::u16string>{dir.File(backup)});
    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t506.dat"});
}

// The old file gone for good (ERROR_UNABLE_TO_MOVE_REPLACEMENT where the
// system kept none) and the new one unable to take the name: the empty file
// that claimed the backup's name is never put in the old file's place; the
// new file stays, named as the one copy, and the next start puts it back.
TEST(ReplaceFailures, NoOldFileKeptAndTheNewOneStuckLeavesTheNewOneAlone) {
    TempDir dir;
    const fs::path target = dir.path() / "t506.dat";
    WriteBytes(target, kOld);
    platform::WriteFailure failure;
    {
        TTestCalls calls([](TFileCalls& c) {
            c.replaceFile = &ReplaceLeavingNoTarget;
            c.moveFile = &MoveOfNewFileRefused;
        });
        Script().refusals = -1;
        Script().error = ERROR_WRITE_PROTECT;
        EXPECT_FALSE(platform::WriteTextLines(dir.File("t506.dat"), kNewLines, true, &failure));
    }
    EXPECT_EQ(failure.strandedCopy, dir.File(CopyName(1, ".tmp")));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{CopyName(1, ".tmp")});
    const platform::SaveRecovery start = platform::RecoverInterruptedSave(
        dir.File("t506.dat"), [](const std::u16string& path) { return platform::ReadTextFile(path).has_value(); });
    EXPECT_TRUE(start.recovered);
    EXPECT_EQ(ReadBytes(target), kNew);
}

// Real holds, as Wine and Windows give them: another handle that lets others
// only read the file.
TEST(ReplaceFailures, AHoldOnTheTargetIsWaitedOutAndLeavesNothingBeside) {
    TempDir dir;
    const fs::path target = dir.path() / "JWC_TEMP.TXT";
    WriteBytes(target, kOld);
    {
        THold hold(target, 300);  // real time: the write waits with the system's clock
        ASSERT_TRUE(hold.held());
        platform::WriteFailure failure;
        EXPECT_TRUE(platform::WriteTextLines(dir.File("JWC_TEMP.TXT"), kNewLines, true, &failure)) << U8(failure.reason);
    }
    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

// A hold that outlasts the wait: the write fails with the system's reason,
// the target stays as it was, and the system leaves no file of its own
// beside it (without a backup name of ours Wine leaves an empty rf*.tmp).
TEST(ReplaceFailures, AHoldLongerThanTheWaitFailsWithTheReasonAndLeavesNothingBeside) {
    TempDir dir;
    const fs::path target = dir.path() / "t506.dat";
    WriteBytes(target, kOld);
    platform::WriteFailure failure;
    {
        THold hold(target, 0);
        ASSERT_TRUE(hold.held());
        TTestCalls calls;  // the test's clock: the wait takes no time
        EXPECT_FALSE(platform::WriteTextLines(dir.File("t506.dat"), kNewLines, true, &failure));
        EXPECT_GE(Script().slept, 2900u);
    }
    wchar_t sharing[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_SHARING_VIOLATION, 0,
                   sharing, 512, nullptr);
    std::u16string expected(reinterpret_cast<const char16_t*>(sharing));
    while (!expected.empty() && (expected.back() == u'\n' || expected.back() == u'\r' || expected.back() == u'.' ||
                                 expected.back() == u' ')) {
        expected.pop_back();
    }
    EXPECT_EQ(failure.reason, expected);
    EXPECT_EQ(ReadBytes(target), kOld);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t506.dat"});
}

// A scanner opens each new file as soon as its writer lets go: the new file
// between its writing and the replacement, the old file once it stands
// under the backup's name. Both holds are real and end after 0.3 s; each
// refuses the step at least once.
TEST(ReplaceFailures, AScannerOnTheNewFileAndOnTheBackupIsWaitedOut) {
    TempDir dir;
    const fs::path target = dir.path() / "t506.dat";
    WriteBytes(target, kOld);
    std::map<std::wstring, std::unique_ptr<THold>> holds;
    std::map<std::wstring, int> tries;
    {
        TTestCalls calls([](TFileCalls& c) {
            c.replaceFile = &ReplaceRefused;
            c.deleteFile = &DeleteRefused;
            c.tickCount = &GetTickCount64;  // real time, by which the holds end
            c.sleep = &Sleep;
        });
        Script().before = [&](const std::wstring& name) {
            ++tries[name];
            if (!holds.count(name)) holds[name] = std::make_unique<THold>(fs::path(name), 300);
        };
        platform::WriteFailure failure;
        EXPECT_TRUE(platform::WriteTextLines(dir.File("t506.dat"), kNewLines, true, &failure)) << U8(failure.reason);
        Script().before = nullptr;
    }
    holds.clear();
    EXPECT_GT(tries[(dir.path() / CopyName(1, ".tmp")).wstring()], 1) << "the hold on the new file refused no replacement";
    EXPECT_GT(tries[(dir.path() / CopyName(2, ".bak")).wstring()], 1) << "the hold on the backup refused no removal";
    EXPECT_EQ(ReadBytes(target), kNew);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"t506.dat"});
}

// --- Reading waits as writing does -------------------------------------------

namespace {

// Reads a file as a caller of the platform layer does, whole or line by line;
// the lines read, or nothing when the read failed.
std::optional<std::vector<std::u16string>> ReadLines(const fs::path& path, bool byLines,
                                                     platform::ReadFailure& failure) {
    const std::u16string name = testing_support::ToU16Path(path);
    std::vector<std::u16string> lines;
    if (byLines) {
        struct Collector final : platform::LineReceiver {
            std::vector<std::u16string>& lines;
            explicit Collector(std::vector<std::u16string>& to) : lines(to) {}
            void Line(std::u16string_view line) override { lines.emplace_back(line); }
        } collector(lines);
        if (!platform::ReadTextLines(name, collector, &failure)) return std::nullopt;
        return lines;
    }
    const auto read = platform::ReadTextFile(name, &failure);
    if (!read) return std::nullopt;
    for (const std::u16string_view line : platform::SplitLines(read->text)) lines.emplace_back(line);
    return lines;
}

}  // namespace

// Another program opening the file a moment (a scanner on what the host has
// just written, an editor saving) is waited out by both readers, by the hold
// on the file and by a lock on its bytes; a program that only reads the file
// keeps no one waiting. The holds are real and end after 0.15 s.
TEST(ReadHolds, ABriefHoldIsWaitedOutByEveryReader) {
    struct Case {
        const char* what;
        THoldKind kind;
        int ms;  // the hold ends after so long; 0: after the read
        bool waits;
    };
    const Case cases[] = {
        {"open for writing elsewhere", THoldKind::Writing, 150, true},
        {"its bytes locked elsewhere", THoldKind::Locked, 150, true},
        {"open for reading elsewhere", THoldKind::Reading, 0, false},
    };
    TempDir dir;
    const fs::path file = dir.path() / "JWC_TEMP.TXT";
    WriteBytes(file, "\xEF\xBB\xBFlg2\r\nly5\r\n");
    for (const Case& c : cases) {
        for (const bool byLines : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byLines ? ", line by line" : ", whole"));
            THold hold(file, c.ms, c.kind);
            ASSERT_TRUE(hold.held());
            TTestCalls calls([](TFileCalls& calls) {
                calls.tickCount = &GetTickCount64;
                calls.sleep = &CountedSleep;
            });
            platform::ReadFailure failure;
            const auto lines = ReadLines(file, byLines, failure);
            ASSERT_TRUE(lines) << U8(failure.reason);
            EXPECT_EQ(*lines, (std::vector<std::u16string>{u"lg2", u"ly5"}));
            EXPECT_EQ(Script().slept > 0, c.waits);
        }
    }
}

// A hold that outlasts the wait: the read fails as one of a file that is
// there (not missing), with the system's reason, after about 3 s of the
// clock. Where no file stands nothing is waited for.
TEST(ReadHolds, AHoldLongerThanTheWaitFailsWithTheReasonAndNoFileIsNotWaitedFor) {
    TempDir dir;
    const fs::path file = dir.path() / "t506.dat";
    WriteBytes(file, "\xEF\xBB\xBF" "50\r\n");
    for (const THoldKind kind : {THoldKind::Writing, THoldKind::Locked}) {
        for (const bool byLines : {false, true}) {
            SCOPED_TRACE(std::string(kind == THoldKind::Writing ? "held" : "locked") + (byLines ? ", lines" : ""));
            THold hold(file, 0, kind);
            ASSERT_TRUE(hold.held());
            TTestCalls calls;  // the test's clock: the wait takes no time
            platform::ReadFailure failure{true, {}, {}};
            EXPECT_FALSE(ReadLines(file, byLines, failure));
            EXPECT_FALSE(failure.missing);
            EXPECT_FALSE(failure.reason.empty());
            EXPECT_GE(Script().slept, 2900u);
            EXPECT_LT(Script().slept, 3000u + 1000u);
        }
    }
    for (const bool byLines : {false, true}) {
        TTestCalls calls;
        platform::ReadFailure failure;
        EXPECT_FALSE(ReadLines(dir.path() / "none.dat", byLines, failure));
        EXPECT_TRUE(failure.missing);
        EXPECT_EQ(Script().slept, 0u);
    }
}

#endif  // _WIN32
