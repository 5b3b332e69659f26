// The program's arguments as the systems give them: a Windows command line
// split as the C runtime splits argv, and the bytes of a POSIX name or
// argument that are no UTF-8 kept, so that they come back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/ProgramArguments.h"
#include "tests/common/TestSupport.h"

using testing_support::U8;

// The rules the C runtime documents, one at a time, the program's name first
// (its own simpler rule: quotes group, a backslash is a character).
TEST(ProgramArguments, AWindowsCommandLineSplitsAsTheCRuntimeSplitsIt) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> args;  // the program's name first
    };
    const Case cases[] = {
        {u"", {}},
        {u"t.exe", {u"t.exe"}},
        {u"t.exe   ", {u"t.exe"}},
        // The documented table.
        {uR"(t "a b c" d e)", {u"t", u"a b c", u"d", u"e"}},
        {uR"(t "ab\"c" "\\" d)", {u"t", uR"(ab"c)", uR"(\)", u"d"}},
        {uR"(t a\\\b d"e f"g h)", {u"t", uR"(a\\\b)", u"de fg", u"h"}},
        {uR"(t a\\\"b c d)", {u"t", uR"(a\"b)", u"c", u"d"}},
        {uR"(t a\\\\"b c" d e)", {u"t", uR"(a\\b c)", u"d", u"e"}},
        // "" inside quotes is one quote, and the quoted part goes on (a .bat's way).
        {uR"(t a"b"" c d)", {u"t", uR"(ab" c d)"}},
        {uR"(t "a ""b"" c")", {u"t", uR"(a "b" c)"}},
        {uR"(t "" a "")", {u"t", u"", u"a", u""}},
        {uR"(t """")", {u"t", u"\""}},
        // Tabs part arguments as spaces do, and stay inside quotes.
        {u"t\ta\t\"b\tc\"", {u"t", u"a", u"b\tc"}},
        // Backslashes not before a quote are themselves; a quote left open runs to the end.
        {uR"(t C:\dir\ \\server\x\\ "a b)", {u"t", uR"(C:\dir\)", uR"(\\server\x\\)", u"a b"}},
        // The program's name: quotes group, backslashes do not escape.
        {uR"("C:\Program Files\t506.exe" x)", {uR"(C:\Program Files\t506.exe)", u"x"}},
        {uR"("C:\dir\\" x)", {uR"(C:\dir\\)", u"x"}},
        {uR"(C:\a" b"c	x)", {uR"(C:\a bc)", u"x"}},
        {u"t 旧 \"新 しい\"", {u"t", u"旧", u"新 しい"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SplitCommandLine(c.line), c.args) << U8(c.line);
    }
}

// A POSIX name is bytes: those that are no UTF-8 come back byte for byte, as
// U+DC80 to U+DCFF between; a file's text keeps to UTF-8 all the same.
TEST(ProgramArguments, BytesThatAreNoUtf8ComeBackUnchanged) {
    const std::string names[] = {
        "plain", "\xE5\x90\x8D", "\xFF\xFE", "a\x80" "b", "\xE5\x90", "\xC0\x80", "\xED\xA0\x80", "\xED\xB2\x80",
        "\xF4\x90\x80\x80", "\xF0\x9F\x98\x80", "\xE5\x90\xE5\x90\x8D\x8D", std::string("a\0b", 3),
    };
    for (const std::string& bytes : names) {
        const std::u16string text = platform::Utf8ToUtf16KeepingBytes(bytes);
        EXPECT_EQ(platform::Utf16ToUtf8KeepingBytes(text), bytes) << testing::PrintToString(bytes);
    }
    EXPECT_EQ(platform::Utf8ToUtf16KeepingBytes("\xFF" "a\xE5\x90"), u"\xDCFF" u"a\xDCE5\xDC90");
    EXPECT_EQ(platform::Utf8ToUtf16KeepingBytes("\xED\xB2\x80"), u"\xDCED\xDCB2\xDC80");  // no surrogate's own form
    // Other lone surrogates have no byte of their own; a pair is a character.
    EXPECT_EQ(platform::Utf16ToUtf8KeepingBytes(u"\xD800" u"a\xDC7F"), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
    EXPECT_EQ(platform::Utf16ToUtf8KeepingBytes(u"\xD83D\xDC80"), "\xF0\x9F\x92\x80");
    // Written into a UTF-8 file, a kept byte is no character either: U+FFFD.
    const std::vector<std::u16string> lines = {u"a\xDCFF"};
    EXPECT_EQ(platform::EncodeTextLines(lines, true), "\xEF\xBB\xBF" "a\xEF\xBF\xBD\r\n");
#ifndef _WIN32
    // A file whose name is no UTF-8 is found by the name as it was decoded.
    testing_support::TempDir dir;
    testing_support::WriteBytes(dir.path() / std::string("\xFF\xFE.txt"), "x");
    EXPECT_TRUE(platform::ReadTextFile(testing_support::ToU16Path(dir.path()) + u"/\xDCFF\xDCFE.txt"));
#endif
}
