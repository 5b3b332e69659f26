// The razodira inspector run in this process, as its entry runs it: what it
// prints, what it writes and its exit status when files fail it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TestSupport.h"
#include "tools/RazodiraCommands.h"

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::ToU16Path;
using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;

namespace {

struct TRun {
    int status;
    std::string out, err;
};

TRun Inspect(std::vector<std::u16string> args) {
    std::ostringstream out, err;
    const int status = inspector::Run(args, out, err);
    return {status, out.str(), err.str()};
}

const std::string kExchangeFile = "\xEF\xBB\xBF" "lg2\r\nly5\r\nlc3\r\n0 0 100 0\r\nci 0 0 50\r\n";

}  // namespace

// A FILE or IN that is there but cannot be read is an error that names it
// and says why; OUT is never touched (even when it is IN).
TEST(RazodiraCommands, AnInputThatCannotBeReadFailsAndLeavesOutAlone) {
    TempDir dir;
    const testing_support::UnreadableFile unreadable(dir.path());
    const std::u16string in = ToU16Path(unreadable.path());
    const std::u16string out = dir.File("out.txt");
    WriteBytes(dir.path() / "out.txt", "old\r\n");
    std::vector<std::vector<std::u16string>> commands = {
        {u"stats", in}, {u"dump", in}, {u"rewrite", in, out}, {u"rewrite", u"--polylines", in, out}};
#ifdef _WIN32
    commands.push_back({u"rewrite", in, in});  // the held file itself
#endif
    for (const auto& args : commands) {
        SCOPED_TRACE(U8(args[0]) + " " + U8(args.back()));
        const TRun run = Inspect(args);
        EXPECT_EQ(run.status, inspector::kFailure);
        EXPECT_EQ(run.err.rfind("razodira: cannot read " + U8(in) + ": ", 0), 0u) << run.err;
        EXPECT_GT(run.err.size(), ("razodira: cannot read " + U8(in) + ": \n").size()) << "no reason given";
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "old\r\n");
    }
#ifdef _WIN32
    EXPECT_EQ(ReadBytes(unreadable.path()), "\xEF\xBB\xBFlg2\r\nly5\r\n");
#endif
}

// An OUT that cannot be written fails the run.
TEST(RazodiraCommands, AnOutputThatCannotBeWrittenFails) {
    TempDir dir;
    WriteBytes(dir.path() / "in.txt", kExchangeFile);
    WriteBytes(dir.path() / "kept.txt", "old\r\n");
    testing_support::MarkReadOnly(dir.path() / "kept.txt");
    for (const char* out : {"no-folder/out.txt", "kept.txt"}) {
        const TRun run = Inspect({u"rewrite", dir.File("in.txt"), dir.File(out)});
        EXPECT_EQ(run.status, inspector::kFailure) << out;
        EXPECT_NE(run.err.find("razodira: cannot write "), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadBytes(dir.path() / "kept.txt"), "old\r\n");
    fs::permissions(dir.path() / "kept.txt", fs::perms::owner_write, fs::perm_options::add);
}

// A code page the system lacks is refused before anything is read or
// written, and the code page in force stays as it was.
TEST(RazodiraCommands, ACodePageTheSystemLacksIsRefusedBeforeAnyFileIsTouched) {
    TempDir dir;
    WriteBytes(dir.path() / "in.txt", "lg2\r\nly5\r\n");
    WriteBytes(dir.path() / "out.txt", "old\r\n");
    const int before = platform::AnsiCodePage();
    const TRun run = Inspect({u"--acp", u"12345", u"rewrite", dir.File("in.txt"), dir.File("out.txt")});
    EXPECT_EQ(run.status, inspector::kUsageError);
    EXPECT_NE(run.err.find("code page 12345"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "old\r\n");
    EXPECT_EQ(platform::AnsiCodePage(), before);
}

// An Escape pressed in any window while the inspector runs must not empty
// what it writes: it never watches the keyboard.
TEST(RazodiraCommands, TheKeyboardNeverStopsARewrite) {
    TempDir dir;
    WriteBytes(dir.path() / "in.txt", kExchangeFile);
    for (const bool polylines : {false, true}) {
        SCOPED_TRACE(polylines);
        std::vector<std::u16string> args = {u"rewrite", dir.File("in.txt"), dir.File("out.txt")};
        if (polylines) args.insert(args.begin() + 1, u"--polylines");
        platform::SetEscapeKeyHook([] { return true; });
        const TRun run = Inspect(args);
        platform::SetEscapeKeyHook({});
        EXPECT_EQ(run.status, inspector::kSuccess) << run.err;
        EXPECT_EQ(ReadBytes(dir.path() / "out.txt"),
                  "\xEF\xBB\xBF" "lg2\r\nly5\r\nlc3\r\nlt1\r\n0 0 100 0\r\nci 0 0 50\r\n");
    }
}

// Texts are escaped as they are written: a backslash followed by "u" and
// hex digits stays that text, and a lone surrogate becomes its escape.
TEST(RazodiraCommands, DumpEscapesEveryTextAsItIsWritten) {
    TempDir dir;
    const std::u16string lines =
        u"file=C:\\u0001ABCD\\x.jww\r\nlgn" + std::u16string(1, char16_t{0xD800}) + u" \"q\"\r\n";
    std::string utf16 = "\xFF\xFE";
    for (const char16_t c : lines) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    WriteBytes(dir.path() / "in.txt", utf16);
    const TRun run = Inspect({u"dump", dir.File("in.txt")});
    ASSERT_EQ(run.status, inspector::kSuccess) << run.err;
    EXPECT_NE(run.out.find(R"("ZumenFile": "C:\\u0001ABCD\\x.jww")"), std::string::npos) << run.out.substr(0, 200);
    EXPECT_NE(run.out.find(R"("\uD800)"), std::string::npos);
}

// A missing FILE is no error: a warning, and the initial values.
TEST(RazodiraCommands, AMissingFileWarnsAndGivesTheInitialValues) {
    TempDir dir;
    const TRun run = Inspect({u"stats", dir.File("none.txt")});
    EXPECT_EQ(run.status, inspector::kSuccess);
    EXPECT_NE(run.err.find("razodira: warning: no file "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("current layer group: 0"), std::string::npos) << run.out;
}

// Paths are text, whatever the code page: a Japanese folder is found with
// --acp 65001 on a Shift-JIS system and the other way round.
TEST(RazodiraCommands, PathsInAnyScriptWhateverTheCodePage) {
    TempDir dir;
    const fs::path folder = dir.path() / fs::path(U16("図面"));
    fs::create_directory(folder);
    WriteBytes(folder / "JWC_TEMP.TXT", kExchangeFile);
    const std::u16string in = ToU16Path(folder / "JWC_TEMP.TXT");
    for (const char16_t* codePage : {u"65001", u"932", u"1252"}) {
        const TRun run = Inspect({u"--acp", codePage, u"stats", in});
        EXPECT_EQ(run.status, inspector::kSuccess) << run.err;
        EXPECT_NE(run.out.find("current layer group: 2"), std::string::npos) << run.out;
    }
}

// stats names the encoding the file was read in, from that one reading: a
// byte-order mark, or else the ANSI code page in force.
TEST(RazodiraCommands, StatsNamesTheEncodingOfTheReadingItDid) {
    struct Case {
        const char* what;
        std::string bytes;
        const char16_t* codePage;
        std::string encoding;
    };
    const Case cases[] = {
        {"UTF-8", kExchangeFile, u"932", "encoding: UTF-8 with byte-order mark\n"},
        {"UTF-16 LE", testing_support::Bytes("\xFF\xFEl\0g\0002\0\r\0\n\0"), u"932", "encoding: UTF-16 little-endian\n"},
        {"UTF-16 BE", testing_support::Bytes("\xFE\xFF\0l\0g\0002\0\r\0\n"), u"932", "encoding: UTF-16 big-endian\n"},
        {"Shift-JIS", "lg2\r\nlgn2\x90\x7D\x96\xCA\r\n", u"932", "encoding: ANSI code page 932\n"},
        {"code page 1252", "lg2\r\n", u"1252", "encoding: ANSI code page 1252\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteBytes(dir.path() / "in.txt", c.bytes);
        const TRun run = Inspect({u"--acp", c.codePage, u"stats", dir.File("in.txt")});
        EXPECT_EQ(run.status, inspector::kSuccess) << c.what << ": " << run.err;
        EXPECT_EQ(run.out.substr(0, c.encoding.size()), c.encoding) << c.what;
        EXPECT_NE(run.out.find("current layer group: 2"), std::string::npos) << c.what << ": " << run.out;
    }
    TempDir dir;
    EXPECT_EQ(Inspect({u"stats", dir.File("none.txt")}).out.rfind("encoding: none (not read)\n", 0), 0u);
}

// rewrite says on the error stream what it left out and why, by reason with
// the positions, and still succeeds: the file it writes holds the rest.
TEST(RazodiraCommands, RewriteTellsWhatItLeftOutAndWhy) {
    TempDir dir;
    std::string in = "\xEF\xBB\xBF" "lg0\r\nly1\r\nBL 0 0 door\r\n0 0 10 0\r\nch 0 0 0 0 \"x\r\n";
    for (int k = 0; k < 11; ++k) in += "ci 0 0 0\r\n";  // positions 3 to 13, radius 0
    WriteBytes(dir.path() / "in.txt", in);
    const TRun run = Inspect({u"rewrite", dir.File("in.txt"), dir.File("out.txt")});
    EXPECT_EQ(run.status, inspector::kSuccess);
    EXPECT_EQ(run.err, "razodira: 13 of 14 elements of " + U8(dir.File("in.txt")) +
                           " not written (positions from 0 in file order):\n"
                           "  a block (the host has no command that draws one): 1 (0)\n"
                           "  a text without direction (x2 and y2 both 0): 1 (2)\n"
                           "  degenerate geometry (a line of no length, a radius of none, coinciding corners ...): 11 "
                           "(3, 4, 5, 6, 7, 8, 9, 10, 11, 12 ...)\n");
    EXPECT_NE(ReadBytes(dir.path() / "out.txt").find("\r\n0 0 10 0\r\n"), std::string::npos);
}
