// What a transform needs beside TJGdata: the exchange file beside the
// program, the program's arguments whatever the code page, and UTF-8.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "tests/common/TestSupport.h"
#include "util/MyFunc.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::U8;

#ifdef _WIN32
constexpr char16_t kSeparator = u'\\';
#else
constexpr char16_t kSeparator = u'/';
#endif

// Starts a helper program beside this test program with the arguments,
// quoted for the system's command interpreter, and returns the bytes it
// wrote to the stream `redirect` names ("> " its standard output, "2> " its
// standard error). On Windows the command line is wide all the way
// (_wsystem), so that no code page stands between the test and the program.
std::string RunHelper(const char16_t* name, const std::vector<std::u16string>& args, const char16_t* redirect) {
    const TempDir dir;
    const std::u16string out = dir.File("printed.txt");
#ifdef _WIN32
    const std::u16string program = DirOfPath(platform::ExecutablePath()) + name + u".exe";
    // cmd takes the outer quotes off the whole line.
    std::u16string command = u"\"\"" + program + u"\"";
    for (const std::u16string& arg : args) command += u" \"" + arg + u"\"";
    command += u" " + std::u16string(redirect) + u"\"" + out + u"\"\"";
    const int status = _wsystem(reinterpret_cast<const wchar_t*>(command.c_str()));
#else
    const std::u16string program = DirOfPath(platform::ExecutablePath()) + name;
    std::u16string command = u"'" + program + u"'";
    for (const std::u16string& arg : args) command += u" '" + arg + u"'";
    command += u" " + std::u16string(redirect) + u"'" + out + u"'";
    // The bytes of an argument that is no UTF-8 go to the shell as they are.
    const int status = std::system(platform::Utf16ToUtf8KeepingBytes(command).c_str());
#endif
    EXPECT_EQ(status, 0) << U8(command);
    return ReadBytes(dir.path() / "printed.txt");
}

// What the helper PrintArguments.cpp printed of its arguments.
std::string ArgumentsReceived(const std::vector<std::u16string>& args) {
    std::string printed = RunHelper(u"print_arguments", args, u"> ");
    std::erase(printed, '\r');
    return printed;
}

}  // namespace

TEST(Transform, TheExchangeFileLiesBesideTheProgram) {
    const std::u16string exe = platform::ExecutablePath();
    const std::u16string file = razodira::ExchangeFile();
    const std::u16string name = u"JWC_TEMP.TXT";
    ASSERT_GT(file.size(), name.size());
    EXPECT_EQ(file.substr(file.size() - name.size()), name);
    const std::u16string folder = file.substr(0, file.size() - name.size());
    EXPECT_EQ(folder.back(), kSeparator) << U8(file);
    EXPECT_EQ(exe.substr(0, folder.size()), folder) << U8(exe);
    EXPECT_EQ(exe.find_first_of(u"\\/", folder.size()), std::u16string::npos) << "the program's own folder";
    EXPECT_EQ(DirOfPath(file), folder);  // one form throughout: no "\" added to a POSIX folder
}

// The arguments arrive as typed, Japanese and characters of no code page
// included, whatever the system's code page (the Windows tests run with 932
// and 1252): blanks inside one, and an empty one, stay one argument.
TEST(Transform, ArgumentsArriveAsTyped) {
    EXPECT_EQ(ArgumentsReceived({}), "");
    EXPECT_EQ(ArgumentsReceived({u"旧", u"two words", u"", u"ｱ é 😀"}), "[旧]\n[two words]\n[]\n[ｱ é 😀]\n");
#ifdef _WIN32
    // A .bat doubles a quote inside quotes: "a ""b"" c" is the one argument a "b" c.
    EXPECT_EQ(ArgumentsReceived({uR"(a ""b"" c)", u"x"}), "[a \"b\" c]\n[x]\n");
#else
    // A name in bytes that are no UTF-8 comes back byte for byte through
    // razodira::ToUtf8.
    EXPECT_EQ(ArgumentsReceived({u"\xDCFF\xDCFE名.txt"}), "[\xFF\xFE名.txt]\n");
#endif
}

TEST(Transform, Utf8BothWays) {
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"lg1", "lg1"},
        {u"新会議室", "\xE6\x96\xB0\xE4\xBC\x9A\xE8\xAD\xB0\xE5\xAE\xA4"},
        {u"😀", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(razodira::ToUtf8(c.text), c.utf8);
        EXPECT_EQ(razodira::FromUtf8(c.utf8), c.text);
    }
    // What has no form in the other becomes U+FFFD: a lone surrogate, a cut sequence.
    EXPECT_EQ(razodira::ToUtf8(std::u16string(1, char16_t{0xD800})), "\xEF\xBF\xBD");
    // But U+DC80 to U+DCFF alone are the bytes of a POSIX name or argument
    // that are no UTF-8 (razodira::Arguments): they become those bytes again.
    EXPECT_EQ(razodira::ToUtf8(u"a\xDCFF\xDC80"), "a\xFF\x80");
    EXPECT_EQ(razodira::FromUtf8("a\xE6\x96"), u"a\uFFFD");
}

// The helper judges a copy by its text, read in whichever encoding the file
// is in: a program's own settings, saved in UTF-16 or in UTF-8, come back
// from the whole copy a save left; the program's check sees the text
// without its mark. Without a check the new copy goes.
TEST(Transform, RecoverInterruptedSaveJudgesACopyByItsText) {
    const auto endsWithEnd = [](std::u16string_view text) { return text == u"a=1\r\nEND\r\n"; };
    const std::string texts[] = {
        "\xEF\xBB\xBF" "a=1\r\nEND\r\n",
        std::string("\xFF\xFE" "a\0=\0" "1\0\r\0\n\0E\0N\0D\0\r\0\n\0", 22),
    };
    for (const std::string& bytes : texts) {
        for (const bool checked : {true, false}) {
            TempDir dir;
            testing_support::WriteBytes(dir.path() / "tool.ini.~0badcafe.tmp", bytes);
            const platform::SaveRecovery result =
                checked ? razodira::RecoverInterruptedSave(dir.File("tool.ini"), endsWithEnd)
                        : razodira::RecoverInterruptedSave(dir.File("tool.ini"));
            EXPECT_EQ(result.recovered, checked);
            EXPECT_EQ(result.removed.size(), checked ? 0u : 1u);
            EXPECT_EQ(ReadBytes(dir.path() / "tool.ini"), checked ? bytes : "");
            EXPECT_FALSE(std::filesystem::exists(dir.path() / "tool.ini.~0badcafe.tmp"));
        }
    }
}

// A notice reaches a console in characters it shows. Redirected, as here
// (a test cannot see a console's screen: under Wine the helper's standard
// error is a file), it arrives in the console's output code page on Windows,
// with CR LF: Shift-JIS on a Japanese system (code page 932, as Wine gives
// it with LC_ALL=ja_JP.UTF-8), where a character the code page lacks becomes
// "?"; elsewhere in UTF-8.
TEST(Transform, ANoticeArrivesInTheConsolesCharacters) {
    const std::string printed = RunHelper(u"print_notice", {u"図面 OK", u"x"}, u"2> ");
#ifdef _WIN32
    const char* expected = std::getenv("T506_EXPECT_ACP");
    if (expected != nullptr && std::string(expected) == "932") {
        EXPECT_EQ(printed, "\x90\x7D\x96\xCA OK\r\nx\r\n");
    } else {
        EXPECT_EQ(printed.substr(printed.size() - 8), " OK\r\nx\r\n") << printed;  // the Japanese as the code page can
    }
#else
    EXPECT_EQ(printed, "\xE5\x9B\xB3\xE9\x9D\xA2 OK\nx\n");
#endif
}
