// The platform layer against real files: code pages, byte-order marks, line
// ends, the whole-file writer and the file queries. The same tests run
// natively and, in the Windows build, under Wine with code pages 932 and 1252.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TestSupport.h"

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

}  // namespace

// The scripts run the Windows tests once per code page and say which one the
// system should report; natively the variable is not set.
TEST(AnsiCodePage, IsTheSystemsCodePage) {
    const char* expected = std::getenv("T506_EXPECT_ACP");
    if (!expected) GTEST_SKIP() << "no expected code page given";
    EXPECT_EQ(platform::AnsiCodePage(), std::atoi(expected));
}

TEST(AnsiCodePage, ConvertsBothWays) {
    struct Case {
        int codePage;
        std::string utf8;   // the text
        std::string ansi;   // its bytes in the code page
    };
    const Case cases[] = {
        {932, "t506\xEF\xBC\x8D\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE5\x90\x8D\xE8\xA8\xAD\xE5\xAE\x9A",  // t506－レイヤ名設定
         "t506\x81\x7C\x83\x8C\x83\x43\x83\x84\x96\xBC\x90\xDD\x92\xE8"},
        {932, "\xEF\xBD\xB1 \xE2\x91\xA0", "\xB1 \x87\x40"},  // half-width ｱ, circled ①
        {932, "\xE8\xA1\xA8", "\x95\x5C"},                     // 表: trail byte is "\"
        {1252, "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},    // café €
        {65001, "\xE5\x90\x8D", "\xE5\x90\x8D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        const CodePageScope scope(c.codePage);
        EXPECT_EQ(platform::EncodeAnsi(U16(c.utf8)), c.ansi);
        EXPECT_EQ(platform::DecodeAnsi(c.ansi), U16(c.utf8));
    }
}

TEST(AnsiCodePage, CharacterOutsideTheCodePageBecomesQuestionMark) {
    const CodePageScope scope(1252);
    EXPECT_EQ(platform::EncodeAnsi(U16("a\xE5\x90\x8D" "b")), "a?b");  // a名b
}

TEST(TextFile, JapaneseRoundTripThroughShiftJis) {
    const CodePageScope scope(932);
    TempDir dir;
    const std::vector<std::u16string> lines = {U16("\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE5\x90\x8D"),  // レイヤ名
                                               u"", U16("\xE8\xA1\xA8\xE7\xA4\xBA")};                  // 表示
    ASSERT_TRUE(platform::WriteTextLines(dir.File("sjis.txt"), lines, false));
    EXPECT_EQ(ReadBytes(dir.path() / "sjis.txt"), "\x83\x8C\x83\x43\x83\x84\x96\xBC\r\n\r\n\x95\x5C\x8E\xA6\r\n");
    const auto read = platform::ReadTextFile(dir.File("sjis.txt"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->encoding, platform::TextEncoding::Ansi);
    const auto split = platform::SplitLines(read->text);
    ASSERT_EQ(split.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::u16string(split[i]), lines[i]);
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

TEST(TextFile, SplitLinesAtEveryLineEnd) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {u"a\r\nb\r\n", {u"a", u"b"}},
        {u"a\nb", {u"a", u"b"}},
        {u"a\rb\r", {u"a", u"b"}},
        {u"a\r\r\nb", {u"a", u"", u"b"}},
        {u"\r\n\r\n", {u"", u""}},
        {u"", {}},
        {std::u16string(u"a\r\nb\0c\r\nd", 9), {u"a", u"b"}},  // a NUL ends the text
    };
    for (const Case& c : cases) {
        const auto split = platform::SplitLines(c.text);
        ASSERT_EQ(split.size(), c.lines.size()) << testing_support::U8(c.text);
        for (std::size_t i = 0; i < split.size(); ++i) EXPECT_EQ(std::u16string(split[i]), c.lines[i]);
    }
}

TEST(TextFile, WritesUtf8WithMarkAndCrLfReplacingTheOldFile) {
    TempDir dir;
    WriteBytes(dir.path() / "out.txt", "old contents that are longer than the new ones");
    const std::vector<std::u16string> lines = {u"lg0", U16("lgn\xE5\x90\x8D"), u""};
    ASSERT_TRUE(platform::WriteTextLines(dir.File("out.txt"), lines, true));
    EXPECT_EQ(ReadBytes(dir.path() / "out.txt"), "\xEF\xBB\xBFlg0\r\nlgn\xE5\x90\x8D\r\n\r\n");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});  // no temporary file left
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

TEST(TextFile, MissingFileReadsAsNothing) {
    TempDir dir;
    EXPECT_FALSE(platform::ReadTextFile(dir.File("none.txt")));
    EXPECT_FALSE(platform::ReadTextFile(u""));
}

// Reading denies others write access: a file that another program holds
// open for writing is refused, one held open for reading is read.
TEST(TextFile, FileOpenForWritingElsewhereIsRefused) {
#ifdef _WIN32
    TempDir dir;
    WriteBytes(dir.path() / "held.txt", "\xEF\xBB\xBFhq\r\n");
    {
        std::ofstream writer(dir.path() / "held.txt", std::ios::binary | std::ios::app);
        ASSERT_TRUE(writer.is_open());
        EXPECT_FALSE(platform::ReadTextFile(dir.File("held.txt")));
    }
    {
        std::ifstream reader(dir.path() / "held.txt", std::ios::binary);
        ASSERT_TRUE(reader.is_open());
        const auto read = platform::ReadTextFile(dir.File("held.txt"));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, u"hq\r\n");
    }
    EXPECT_TRUE(platform::ReadTextFile(dir.File("held.txt")));
#else
    GTEST_SKIP() << "file sharing modes are a Windows matter";
#endif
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
