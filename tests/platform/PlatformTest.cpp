// The platform layer against real files: code pages, byte-order marks, line
// ends, the whole-file writer and the file queries. The same tests run
// natively and, in the Windows build, under Wine with code pages 932 and 1252.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WriteLimit.h"
#ifdef _WIN32
#include "platform/win32/FileCalls.h"
#include "platform/win32/WinApi.h"
#else
#include <unistd.h>

#include "platform/posix/CodeSets.h"
#include "platform/posix/FileCalls.h"
#endif

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::WriteBytes;

namespace {

// Restores the system's code page when a test has set another.
class CodePageScope {
public:
    explicit CodePageScope(int codePage) { platform::SetAnsiCodePage(codePage); }
    ~CodePageScope() { platform::SetAnsiCodePage(0); }
};

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// The random parts a test gives the names of a save's copies: 1, 2, 3 ...
std::uint32_t namesGiven = 0;
std::uint32_t NamesInOrder() { return ++namesGiven; }

}  // namespace

// The scripts run the Windows tests once per code page and say which one the
// system should report. POSIX has no system code page: there the locale's
// character set stands for it (OnlyShiftJisCodeSetsCountAs932).
TEST(AnsiCodePage, IsTheSystemsCodePage) {
    const char* expected = std::getenv("T506_EXPECT_ACP");
#ifndef _WIN32
    if (!expected) SKIP_FOR_PLATFORM("POSIX has no ANSI code page of the system to compare");
#endif
    ASSERT_TRUE(expected) << "T506_EXPECT_ACP names the code page the system is set to; scripts/test-windows.sh "
                             "sets it with LC_ALL (932 with ja_JP.UTF-8, 1252 with en_US.UTF-8)";
    EXPECT_EQ(platform::AnsiCodePage(), std::atoi(expected));
}

TEST(AnsiCodePage, ConvertsBothWays) {
    struct Case {
        int codePage;
        std::string utf8;   // the text
        std::string ansi;   // its bytes in the code page
    };
    const Case cases[] = {
        {932, "t506－レイヤ名設定", "t506\x81\x7C\x83\x8C\x83\x43\x83\x84\x96\xBC\x90\xDD\x92\xE8"},
        {932, "ｱ ①", "\xB1 \x87\x40"},  // half-width ｱ, circled ①
        {932, "表", "\x95\x5C"},  // 表: trail byte is "\"
        {1252, "café €", "caf\xE9 \x80"},
        {65001, "名", "名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const CodePageScope scope(c.codePage);
        EXPECT_EQ(platform::EncodeAnsi(U16(c.utf8)), c.ansi);
        EXPECT_EQ(platform::DecodeAnsi(c.ansi), U16(c.utf8));
    }
}

// Bytes that are no character, or that the C library's tables leave out,
// read as the Windows conversion reads them, in both builds.
TEST(AnsiCodePage, BothBuildsDecodeTheSameBytesToTheSameText) {
    struct Case {
        int codePage;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
        {1252, "\x80\x9F\xFF", u"€Ÿÿ"},
        {932, "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
        {932, "\x85\x40" "a", u"・" "a"},  // a lead and a trail byte that name no character: one unit
        {932, "a\x81", u"a\u30FB"},            // a lead byte cut at the end
        {932, "\x81\x60\x81\x5C", u"～―"},  // the Windows mapping of ～ and ―
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const CodePageScope scope(c.codePage);
        EXPECT_EQ(platform::DecodeAnsi(c.bytes), c.text) << testing_support::U8(c.text);
    }
}

TEST(AnsiCodePage, ACodePageTheSystemLacksIsRefused) {
    const CodePageScope scope(932);
    EXPECT_FALSE(platform::SetAnsiCodePage(12345));
    EXPECT_EQ(platform::AnsiCodePage(), 932);
    EXPECT_TRUE(platform::SetAnsiCodePage(1252));
    EXPECT_EQ(platform::AnsiCodePage(), 1252);
}

// A library must not change the locale of the program that uses it.
TEST(AnsiCodePage, ReadWithoutChangingTheProcessLocale) {
    const std::string before = std::setlocale(LC_ALL, nullptr);
    platform::SetAnsiCodePage(0);
    (void)platform::AnsiCodePage();
    (void)platform::UpperCase(u"a");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    EXPECT_EQ(before, "C");  // as every C++ program starts
}

#ifndef _WIN32
TEST(AnsiCodePage, OnlyShiftJisCodeSetsCountAs932) {
    struct Case {
        const char* codeset;
        int codePage;
    };
    const Case cases[] = {
        {"UTF-8", 65001}, {"utf8", 65001},       {"SHIFT_JIS", 932},       {"SJIS", 932},
        {"CP932", 932},   {"EUC-JP", 1252},      {"ISO-8859-1", 1252},     {"ANSI_X3.4-1968", 1252},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::CodePageOfCodeSet(c.codeset), c.codePage) << c.codeset;
}
#endif

TEST(AnsiCodePage, CharacterOutsideTheCodePageBecomesQuestionMark) {
    const CodePageScope scope(1252);
    EXPECT_EQ(platform::EncodeAnsi(U16("a名b")), "a?b");
}

// The compact form of lines held in memory: UTF-8, save that a lone
// surrogate keeps its value, so that every UTF-16 text comes back unchanged.
TEST(Conversions, Wtf8KeepsEveryUtf16Text) {
    const std::u16string texts[] = {
        u"",        u"ci 10 20 5", u"壁 ｱ é", u"😀", u"\xD800", u"a\xDC00" u"b",
        u"\xDBFF\xD800\xDFFF", u"\xDC00\xD800",  std::u16string(1, u'\0') + u"\xFFFF",
    };
    for (const std::u16string& text : texts) {
        std::string bytes = "kept";  // both append
        platform::Utf16ToWtf8(text, bytes);
        std::u16string back = u"kept";
        platform::Wtf8ToUtf16(std::string_view(bytes).substr(4), back);
        EXPECT_EQ(back, u"kept" + text) << testing_support::U8(text);
        const bool lone = platform::Utf8ToUtf16(platform::Utf16ToUtf8(text)) != text;
        EXPECT_EQ(bytes.substr(4) == platform::Utf16ToUtf8(text), !lone) << testing_support::U8(text);
    }
}

TEST(TextFile, JapaneseRoundTripThroughShiftJis) {
    const CodePageScope scope(932);
    TempDir dir;
    const std::vector<std::u16string> lines = {u"レイヤ名", u"", u"表示"};
    ASSERT_TRUE(platform::WriteTextLines(dir.File("sjis.txt"), lines, false));
    EXPECT_EQ(ReadBytes(dir.path() / "sjis.txt"), "\x83\x8C\x83\x43\x83\x84\x96\xBC\r\n\r\n\x95\x5C\x8E\xA6\r\n");
    const auto read = platform::ReadTextFile(dir.File("sjis.txt"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->encoding, platform::TextEncoding::Ansi);
    const auto split = platform::SplitLines(read->text);
    ASSERT_EQ(split.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::u16string(split[i]), lines[i]);
}

// The whole text at once and the file written a piece at a time are the same
// bytes, for texts of many pieces in every form.
TEST(TextFile, ManyPiecesMakeTheSameBytesInMemoryAndOnDisk) {
    const std::vector<std::u16string> lines(30000, u"0123456789 レイヤ名");
    for (const auto& [codePage, utf8Bom] : {std::pair{932, false}, {932, true}, {1252, true}, {65001, false}}) {
        SCOPED_TRACE(std::to_string(codePage) + (utf8Bom ? " with mark" : ""));
        const CodePageScope scope(codePage);
        const std::optional<std::string> bytes = platform::EncodeTextLines(lines, utf8Bom);
        ASSERT_TRUE(bytes);
        const std::string line = *platform::EncodeAnsi(lines[0]);
        const std::string one = utf8Bom ? platform::Utf16ToUtf8(lines[0]) + "\r\n" : line + "\r\n";
        EXPECT_EQ(bytes->size(), (utf8Bom ? 3 : 0) + lines.size() * one.size());
        EXPECT_TRUE(bytes->ends_with(one));
        TempDir dir;
        ASSERT_TRUE(platform::WriteTextLines(dir.File("out.txt"), lines, utf8Bom));
        const std::string written = ReadBytes(dir.path() / "out.txt");
        EXPECT_EQ(written.size(), bytes->size());
        EXPECT_TRUE(written == *bytes);  // (not printed: hundreds of kilobytes)
    }
}

TEST(TextFile, ByteOrderMarkDecidesTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        platform::TextEncoding encoding;
        std::string utf8;  // the decoded text, mark excluded
    };
    using E = platform::TextEncoding;
    const Case cases[] = {
        {"utf8", "\xEF\xBB\xBF" "a\xE5\x90\x8D\r\n", E::Utf8Bom, "a\xE5\x90\x8D\r\n"},
        {"utf16le", std::string("\xFF\xFE" "a\0\x0D\x54\r\0\n\0", 10), E::Utf16LE, "a\xE5\x90\x8D\r\n"},
        {"utf16be", std::string("\xFE\xFF\0a\x54\x0D\0\r\0\n", 10), E::Utf16BE, "a\xE5\x90\x8D\r\n"},
        {"mark only", "\xEF\xBB\xBF", E::Utf8Bom, ""},
        {"ansi", "caf\xE9", E::Ansi, "caf\xC3\xA9"},
        {"empty", "", E::Ansi, ""},
        {"half a mark is text", "\xEF\xBB", E::Ansi, "\xC3\xAF\xC2\xBB"},
    };
    const CodePageScope scope(1252);
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.path() / "f.txt", c.bytes);
        const auto read = platform::ReadTextFile(dir.File("f.txt"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->encoding, c.encoding);
        EXPECT_EQ(read->text, U16(c.utf8));
    }
}

// A NUL ends the text by default (the exchange file's rule); a reader that
// asks keeps it as a character of its line.
TEST(TextFile, SplitLinesAtEveryLineEnd) {
    using Nul = platform::NulCharacter;
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
        Nul nul = Nul::EndsText;
    };
    const std::u16string withNul(u"a\r\nb\0c\r\nd", 9);
    const Case cases[] = {
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\rb\r", {u"a", u"b"}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"\r\n\r\n", {u"", u""}},
        {u"", {}},
        {withNul, {u"a", u"b"}},  // a NUL ends the text
        {withNul, {u"a", std::u16string(u"b\0c", 3), u"d"}, Nul::InLine},
        {std::u16string(u"\0\r\n\0", 4), {std::u16string(1, u'\0'), std::u16string(1, u'\0')}, Nul::InLine},
        {u"a\r\nb\r\n", {u"a", u"b"}, Nul::InLine},
    };
    for (const Case& c : cases) {
        const auto split = platform::SplitLines(c.text, c.nul);
        ASSERT_EQ(split.size(), c.lines.size()) << testing_support::U8(c.text);
        for (std::size_t i = 0; i < split.size(); ++i) EXPECT_EQ(std::u16string(split[i]), c.lines[i]);
    }
}

// A file without a mark that a program always writes in UTF-8 is read as
// UTF-8 where its bytes are UTF-8 throughout (a sequence cut by the end
// counts), else in the ANSI code page; with a mark the mark decides, and the
// readers that do not ask read every unmarked file in the ANSI code page.
TEST(TextFile, UnmarkedUtf8IsReadAsUtf8WhereTheReaderAsks) {
    const CodePageScope scope(932);
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;          // IsUtf8
        std::string utf8Read;  // the text read so, as UTF-8
    };
    const Case cases[] = {
        {"ASCII", "wall\r\n", true, "wall\r\n"},
        {"Japanese in UTF-8", "\xE6\x9C\xAB\xE5\xB0\xBE", true, "\xE6\x9C\xAB\xE5\xB0\xBE"},
        {"four bytes", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"cut by the end", "a\xE6\x9C", true, "a\xEF\xBF\xBD"},
        {"Shift-JIS", "\x96\x96\x94\xF6", false, "\xE6\x9C\xAB\xE5\xB0\xBE"},
        {"an overlong form", "\xC0\xAF", false, ""},
        {"a surrogate's form", "\xED\xA0\x80", false, ""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, ""},
        {"a lone continuation byte", "a\x80", false, ""},
        {"cut before its end", "\xE6\x9Cx", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::IsUtf8(c.bytes), c.utf8);
        const auto asked = platform::DecodeTextBytes(c.bytes, platform::UnmarkedText::Utf8WhereValid);
        const auto ansi = platform::DecodeTextBytes(c.bytes);
        ASSERT_TRUE(asked && ansi);
        EXPECT_EQ(asked->encoding, platform::TextEncoding::Ansi);
        EXPECT_EQ(asked->utf8WithoutMark, c.utf8);
        EXPECT_FALSE(ansi->utf8WithoutMark);
        EXPECT_EQ(asked->text, c.utf8 ? U16(c.utf8Read) : ansi->text);
        if (!c.utf8Read.empty() && !c.utf8) {
            EXPECT_EQ(ansi->text, U16(c.utf8Read));
        }
    }
    const auto marked = platform::DecodeTextBytes("\xEF\xBB\xBF\x96\x96", platform::UnmarkedText::Utf8WhereValid);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->encoding, platform::TextEncoding::Utf8Bom);
    EXPECT_FALSE(marked->utf8WithoutMark);
    TempDir dir;
    WriteBytes(dir.path() / "f.txt", "\xE6\x9C\xAB\xE5\xB0\xBE");
    EXPECT_EQ(platform::ReadTextFile(dir.File("f.txt"), nullptr, platform::UnmarkedText::Utf8WhereValid)->text, u"末尾");
    EXPECT_NE(platform::ReadTextFile(dir.File("f.txt"))->text, u"末尾");
}

TEST(TextFile, WritesUtf8WithMarkAndCrLfReplacingTheOldFile) {
    TempDir dir;
    WriteBytes(dir.path() / "out.txt", "old contents that are longer than the new ones");
    const std::vector<std::u16string> lines = {u"lg0", U16("lgn\xE5\x90\x8D"), u""};
    ASSERT_TRUE(platform::WriteTextLines(dir.File("out.txt"), lines, true));
    EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "\xEF\xBB\xBFlg0\r\nlgn\xE5\x90\x8D\r\n\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});  // no temporary file left
}

// The files a save makes beside its target are its own: created new, under a
// name of the form T.~XXXXXXXX.tmp (.bak on Windows) chosen again while
// taken, and the only ones it removes. Files of the user's that look alike,
// and the names earlier versions gave their copies (T.<process id>.tmp,
// .bak), survive any number of saves byte for byte.
TEST(TextFile, ASaveTakesNoFileButItsOwn) {
#ifdef _WIN32
    const std::string pid = std::to_string(GetCurrentProcessId());
#else
    const std::string pid = std::to_string(::getpid());
#endif
    std::vector<std::string> theUsers = {
        "t.dat.~00000001.tmp",  // the first name the save below is given
        "t.dat.~00000003.bak",  // the third: a backup's name on Windows
        "t.dat." + pid + ".tmp", "t.dat." + pid + ".bak", "t.dat.32.bak", "t.dat.~0000000A.tmp",
    };
    std::sort(theUsers.begin(), theUsers.end());
    theUsers.erase(std::unique(theUsers.begin(), theUsers.end()), theUsers.end());  // Wine's process 32
    TempDir dir;
    WriteBytes(dir.path() / "t.dat", "old\r\n");
    for (const std::string& name : theUsers) WriteBytes(dir.path() / name, "the user's " + name);
    const std::vector<std::u16string> lines = {u"new"};
    {
        platform::FileCalls().random = &NamesInOrder;
        EXPECT_TRUE(platform::WriteTextLines(dir.File("t.dat"), lines, true));
        platform::FileCalls().random = platform::TFileCalls{}.random;
    }
    EXPECT_GE(namesGiven, 2u) << "a taken name was used";
    EXPECT_TRUE(platform::WriteTextLines(dir.File("t.dat"), lines, false));  // names of the system's choosing
    EXPECT_EQ(ReadBytes(dir.path() / "t.dat"), "new\r\n");
    std::vector<std::string> expected = theUsers;
    expected.push_back("t.dat");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> got = Entries(dir.path());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    for (const std::string& name : theUsers) EXPECT_EQ(ReadBytes(dir.path() / name), "the user's " + name);
}

TEST(TextFile, FailedWriteLeavesNothing) {
    TempDir dir;
    const std::vector<std::u16string> lines = {u"hq"};
    EXPECT_FALSE(platform::WriteTextLines(dir.File("missing/out.txt"), lines, true));
    EXPECT_FALSE(platform::WriteTextLines(dir.File("missing/out.txt"), lines, false));
    EXPECT_TRUE(Entries(dir.path()).empty());
    // A folder in the way of the target: the target stays, the temporary goes.
    fs::create_directory(dir.path() / "taken");
    EXPECT_FALSE(platform::WriteTextLines(dir.File("taken"), lines, true));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
}

// A failed write says why, in words for a message and by its kind (for a
// program that words it itself), and whether the target was kept because it
// is marked read-only; a write that succeeds says nothing. Each failure
// leaves the target as it was and nothing beside it.
TEST(TextFile, AFailedWriteSaysWhy) {
    using Kind = platform::FailureKind;
    enum class Target { Old, ReadOnly, Folder, InMissingFolder };
    struct Case {
        const char* what;
        Target target;
        bool diskFull;
        bool written;
        const char* reason;  // the words expected, where they are our own
        Kind kind;
    };
    const Case cases[] = {
        {"written", Target::Old, false, true, "", Kind::None},
        {"no such folder", Target::InMissingFolder, false, false, nullptr, Kind::NotFound},
        {"a folder at the target", Target::Folder, false, false, "a folder, not a file", Kind::Folder},
        {"marked read-only", Target::ReadOnly, false, false, "marked read-only", Kind::ReadOnly},
        // A file size limit on POSIX, a full disk (or its limit) on Windows.
        {"the disk full", Target::Old, true, false, nullptr, Kind::TooLarge},
    };
    const std::vector<std::u16string> large(2000, u"ci 1000000 2000000 3000000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = c.target == Target::InMissingFolder ? dir.path() / "gone" / "out.txt"
                                                                     : dir.path() / "out.txt";
        if (c.target == Target::Folder) fs::create_directory(target);
        if (c.target == Target::Old || c.target == Target::ReadOnly) WriteBytes(target, "old\r\n");
        if (c.target == Target::ReadOnly) testing_support::MarkReadOnly(target);
        platform::WriteFailure failure{true, u"left from before", u"left from before", {Kind::System, 5}};
        bool written = false;
        {
            std::optional<testing_support::FileSizeLimit> diskFull;
            if (c.diskFull) {
                ASSERT_TRUE(diskFull.emplace(4096).active());
            }
            written = platform::WriteTextLines(testing_support::ToU16Path(target), large, true, &failure);
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(failure.reason.empty(), c.written) << testing_support::U8(failure.reason);
        if (c.reason) {
            EXPECT_EQ(testing_support::U8(failure.reason), c.reason);
        }
        EXPECT_EQ(failure.readOnly, c.target == Target::ReadOnly);
        EXPECT_TRUE(failure.strandedCopy.empty());
        if (c.diskFull) {
            EXPECT_TRUE(failure.cause.kind == Kind::TooLarge || failure.cause.kind == Kind::DiskFull);
        } else {
            EXPECT_EQ(failure.cause.kind, c.kind);
        }
        if (!c.written && (c.target == Target::Old || c.target == Target::ReadOnly)) {
            EXPECT_EQ(ReadBytes(target), "old\r\n");
        }
        const std::vector<std::string> alone = c.target == Target::InMissingFolder ? std::vector<std::string>{}
                                                                                     : std::vector<std::string>{"out.txt"};
        EXPECT_EQ(Entries(dir.path()), alone);
        if (c.target == Target::ReadOnly) fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(TextFile, ReplacingKeepsTheTargetsPermissionsAndAttributes) {
    TempDir dir;
    const fs::path target = dir.path() / "out.txt";
    WriteBytes(target, "old\r\n");
    const std::vector<std::u16string> lines = {u"new"};
#ifdef _WIN32
    // The hidden attribute, set and read by the system's own command.
    ASSERT_EQ(std::system(("attrib +h " + target.string()).c_str()), 0);
    ASSERT_TRUE(platform::WriteTextLines(dir.File("out.txt"), lines, true));
    const fs::path listing = dir.path() / "attrib.txt";
    ASSERT_EQ(std::system(("attrib " + target.string() + " > " + listing.string()).c_str()), 0);
    EXPECT_NE(ReadBytes(listing).substr(0, 12).find('H'), std::string::npos) << ReadBytes(listing);
#else
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::WriteTextLines(dir.File("out.txt"), lines, true));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_EQ(ReadBytes(target), "\xEF\xBB\xBFnew\r\n");
}

// A target marked read-only is a failed write: its bytes and its mark stay.
TEST(TextFile, AReadOnlyTargetIsKept) {
    TempDir dir;
    const fs::path target = dir.path() / "kept.txt";
    WriteBytes(target, "old\r\n");
    testing_support::MarkReadOnly(target);
    const std::vector<std::u16string> lines = {u"new"};
    EXPECT_FALSE(platform::WriteTextLines(dir.File("kept.txt"), lines, true));
    EXPECT_FALSE(platform::WriteTextLines(dir.File("kept.txt"), lines, false));
    EXPECT_FALSE(platform::DeleteFileAt(dir.File("kept.txt")));
    EXPECT_EQ(ReadBytes(target), "old\r\n");
    EXPECT_TRUE(testing_support::IsReadOnly(target));
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"kept.txt"});
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
}

// Where existing files may be rewritten but no file may be created, the
// target is rewritten in place; a write that fails there puts the old bytes
// back, and a target that does not exist cannot be made.
TEST(TextFile, WhereNoFileMayBeCreatedTheTargetIsRewrittenInPlace) {
    const auto folder = testing_support::ImmutableFolder("platform_tests");
    ASSERT_TRUE(folder) << testing_support::kNoImmutableFolder;
    const std::u16string kept = testing_support::ToU16Path(*folder / "kept.txt");
    const std::vector<std::u16string> lines = {u"lg1", u"ly2"};
    ASSERT_TRUE(platform::WriteTextLines(kept, lines, true));
    EXPECT_EQ(ReadBytes(*folder / "kept.txt"), "\xEF\xBB\xBFlg1\r\nly2\r\n");
    const std::vector<std::u16string> shorter = {u"hq"};
    ASSERT_TRUE(platform::WriteTextLines(kept, shorter, false));
    EXPECT_EQ(ReadBytes(*folder / "kept.txt"), "hq\r\n");
    EXPECT_FALSE(platform::WriteTextLines(testing_support::ToU16Path(*folder / "new.txt"), lines, true));
    {
        testing_support::FileSizeLimit diskFull(4096);
        ASSERT_TRUE(diskFull.active());
        const std::vector<std::u16string> large(2000, u"ci 1000000 2000000 3000000");
        EXPECT_FALSE(platform::WriteTextLines(kept, large, true));
    }
    EXPECT_EQ(ReadBytes(*folder / "kept.txt"), "hq\r\n");
    EXPECT_EQ(Entries(*folder), std::vector<std::string>{"kept.txt"});
}

TEST(TextFile, MissingFileReadsAsNothing) {
    TempDir dir;
    EXPECT_FALSE(platform::ReadTextFile(dir.File("none.txt")));
    EXPECT_FALSE(platform::ReadTextFile(u""));
}

// A caller tells "there is no such file" (the usual first run) from "a file
// is there but cannot be read", and can say why.
TEST(TextFile, AFailedReadSaysWhetherTheFileIsMissingAndWhy) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    const testing_support::UnreadableFile unreadable(dir.path());
    using Kind = platform::FailureKind;
    struct Case {
        const char* what;
        std::u16string path;
        bool missing;
        std::vector<Kind> kinds;  // what the systems may call it
    };
    const Case cases[] = {
        {"no such file", dir.File("none.txt"), true, {Kind::NotFound}},
        {"no such folder", dir.File("none/none.txt"), true, {Kind::NotFound}},
        {"a folder", dir.File("folder"), true, {Kind::Folder}},
        {"no name", u"", true, {Kind::NoFileName}},
        // Held open for writing by another program on Windows; a read error
        // (EIO, which the platform has no kind of its own for) on POSIX.
        {"a file that cannot be read", testing_support::ToU16Path(unreadable.path()), false,
#ifdef _WIN32
         {Kind::InUse}},
#else
         {Kind::System}},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ReadFailure failure;
        failure.missing = !c.missing;
        EXPECT_FALSE(platform::ReadTextFile(c.path, &failure));
        EXPECT_EQ(failure.missing, c.missing);
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), failure.cause.kind), c.kinds.end())
            << static_cast<int>(failure.cause.kind);
    }
    platform::ReadFailure failure{true, u"stale", {Kind::System, 5}};
    WriteBytes(dir.path() / "there.txt", "x");
    EXPECT_TRUE(platform::ReadTextFile(dir.File("there.txt"), &failure));
    EXPECT_FALSE(failure.missing);
    EXPECT_TRUE(failure.reason.empty());
    EXPECT_EQ(failure.cause.kind, Kind::None);
}

TEST(Files, ExistsAndDelete) {
    TempDir dir;
    WriteBytes(dir.path() / "a.txt", "x");
    fs::create_directory(dir.path() / "sub");
    EXPECT_TRUE(platform::FileExists(dir.File("a.txt")));
    EXPECT_FALSE(platform::FileExists(dir.File("sub")));
    EXPECT_FALSE(platform::FileExists(dir.File("b.txt")));
    EXPECT_FALSE(platform::FileExists(u""));
    EXPECT_FALSE(platform::DeleteFileAt(dir.File("sub")));
    EXPECT_TRUE(fs::is_directory(dir.path() / "sub"));
    EXPECT_TRUE(platform::DeleteFileAt(dir.File("a.txt")));
    EXPECT_FALSE(fs::exists(dir.path() / "a.txt"));
    EXPECT_FALSE(platform::DeleteFileAt(dir.File("a.txt")));
}

TEST(Files, JapaneseFolderNames) {
    const CodePageScope scope(1252);  // paths never pass through the code page
    TempDir dir;
    const std::u16string folder = testing_support::ToU16Path(dir.path() / fs::path(U16("\xE5\x9B\xB3\xE9\x9D\xA2")));  // 図面
    fs::create_directory(fs::path(folder));
    const std::u16string file = folder + u"/" + U16("\xE5\x90\x8D.txt");
    const std::vector<std::u16string> lines = {u"a"};
    ASSERT_TRUE(platform::WriteTextLines(file, lines, true));
    EXPECT_TRUE(platform::FileExists(file));
    const auto read = platform::ReadTextFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, u"a\r\n");
}

TEST(Files, ExecutablePathNamesThisProgram) {
    const std::u16string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(platform::FileExists(path));
    EXPECT_NE(testing_support::U8(path).find("platform_tests"), std::string::npos);
}

TEST(RegionalSettings, CaseMapping) {
    EXPECT_EQ(platform::UpperCase(u"abc.jwf 1f"), u"ABC.JWF 1F");
    EXPECT_EQ(platform::LowerCase(u"ABC.JWF 1F"), u"abc.jwf 1f");
    EXPECT_EQ(platform::UpperCase(u""), u"");
#ifdef _WIN32
    // The user's locale maps letters beyond ASCII, full-width ones included.
    EXPECT_EQ(platform::UpperCase(U16("\xC3\xA4\xEF\xBD\x81")), U16("\xC3\x84\xEF\xBC\xA1"));  // äａ -> ÄＡ
    EXPECT_EQ(platform::LowerCase(U16("\xC3\x84\xEF\xBC\xA1")), U16("\xC3\xA4\xEF\xBD\x81"));
#endif
}

TEST(Keyboard, EscapeHookReplacesTheKeyState) {
    platform::SetEscapeKeyHook([] { return true; });
    EXPECT_TRUE(platform::EscapeKeyDown());
    platform::SetEscapeKeyHook([] { return false; });
    EXPECT_FALSE(platform::EscapeKeyDown());
    platform::SetEscapeKeyHook({});
}
