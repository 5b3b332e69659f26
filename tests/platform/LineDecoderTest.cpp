// Reading a text file as its bytes arrive: whatever size the pieces have and
// wherever they end (inside a UTF-8 sequence, a UTF-16 unit or surrogate
// pair, a Shift-JIS character, a CR LF or the byte-order mark), the lines
// are those of the whole file decoded at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/LineDecoder.h"
#include "platform/Platform.h"
#include "tests/common/TestSupport.h"

namespace {

using testing_support::Bytes;
using testing_support::TempDir;
using testing_support::U16;
using testing_support::U8;
using testing_support::WriteBytes;

class CodePageScope {
public:
    explicit CodePageScope(int codePage) { platform::SetAnsiCodePage(codePage); }
    ~CodePageScope() { platform::SetAnsiCodePage(0); }
};

struct Collected final : platform::LineReceiver {
    std::vector<std::string> lines;  // in UTF-8, so that a failure shows them
    void Line(std::u16string_view line) override { lines.push_back(U8(std::u16string(line))); }
};

// The lines of the bytes given to a LineDecoder in pieces of `piece` bytes.
std::vector<std::string> ByPieces(const std::string& bytes, std::size_t piece, platform::TextEncoding& encoding) {
    platform::LineDecoder decoder;
    Collected collected;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        EXPECT_TRUE(decoder.Feed(std::string_view(bytes).substr(at, piece), collected));
    EXPECT_TRUE(decoder.Finish(collected));
    encoding = decoder.Encoding();
    return collected.lines;
}

// The lines of the whole-file reader: all bytes decoded, then split.
std::vector<std::string> Whole(const std::string& bytes) {
    const auto decoded = platform::DecodeTextBytes(bytes);
    std::vector<std::string> lines;
    if (!decoded) return lines;
    for (const std::u16string_view line : platform::SplitLines(decoded->text)) lines.push_back(U8(std::u16string(line)));
    return lines;
}

using E = platform::TextEncoding;

TEST(LineDecoder, PiecesOfAnySizeGiveTheLinesOfTheWholeFile) {
    struct Case {
        const char* what;
        int codePage;
        std::string bytes;
        E encoding;
        std::vector<std::string> lines;  // UTF-8
    };
    const Case cases[] = {
        {"UTF-8: two, three and four bytes", 1252,
         "\xEF\xBB\xBF" "a\xC3\xA9\xE5\x90\x8D\r\nb\xF0\x9F\x98\x80\r\n", E::Utf8Bom,
         {"a\xC3\xA9\xE5\x90\x8D", "b\xF0\x9F\x98\x80"}},
        {"UTF-8: a sequence cut by a line end and by the end", 1252, "\xEF\xBB\xBF" "x\xE5\x90\r\ny\xC3", E::Utf8Bom,
         {"x\xEF\xBF\xBD", "y\xEF\xBF\xBD"}},
        {"UTF-8: stray continuation bytes", 1252, "\xEF\xBB\xBF\x80\x80" "a\xF0\x9F\n", E::Utf8Bom,
         {"\xEF\xBF\xBD\xEF\xBF\xBD" "a\xEF\xBF\xBD"}},
        {"UTF-16 LE: a surrogate pair and CR LF", 1252,
         Bytes("\xFF\xFE" "a\0\x3D\xD8\x00\xDE\r\0\n\0b\0"), E::Utf16LE, {"a\xF0\x9F\x98\x80", "b"}},
        {"UTF-16 BE: an odd last byte", 1252, Bytes("\xFE\xFF\0a\0\r\0\n\0b\0"), E::Utf16BE, {"a", "b"}},
        {"UTF-16 LE: a lone surrogate", 1252, Bytes("\xFF\xFE\x3D\xD8\n\0"), E::Utf16LE, {"\xEF\xBF\xBD"}},
        {"Shift-JIS: lead bytes, a trail byte that is \\", 932,
         "\x83\x8C\x83\x43\x83\x84\x96\xBC\r\n\x95\x5C\x8E\xA6\r\n\x81", E::Ansi,
         {"\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\xE5\x90\x8D", "\xE8\xA1\xA8\xE7\xA4\xBA", "\xE3\x83\xBB"}},
        {"Shift-JIS: a pair that names no character", 932, "x\x85\x40\n\x81", E::Ansi,
         {"x\xE3\x83\xBB", "\xE3\x83\xBB"}},
        {"code page 1252", 1252, "caf\xE9\r\n\x81", E::Ansi, {"caf\xC3\xA9", "\xC2\x81"}},
        {"UTF-8 as the ANSI code page", 65001, "a\xE5\x90\x8D\nb\xE5", E::Ansi, {"a\xE5\x90\x8D", "b\xEF\xBF\xBD"}},
        {"CR LF, LF, CR and empty lines", 1252, "a\r\nb\nc\rd\r\r\ne\r\n\r\n", E::Ansi, {"a", "b", "c", "d", "", "e", ""}},
        {"a CR at the end", 1252, "a\r", E::Ansi, {"a"}},
        {"a NUL ends the text", 1252, Bytes("a\r\nb\0c\r\nd"), E::Ansi, {"a", "b"}},
        {"a NUL in UTF-16", 1252, Bytes("\xFF\xFE" "a\0\0\0b\0"), E::Utf16LE, {"a"}},
        {"half a mark is text", 1252, "\xEF\xBB", E::Ansi, {"\xC3\xAF\xC2\xBB"}},
        {"the mark alone", 1252, "\xEF\xBB\xBF", E::Utf8Bom, {}},
        {"a UTF-16 mark alone", 1252, "\xFF\xFE", E::Utf16LE, {}},
        {"empty", 1252, "", E::Ansi, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodePageScope scope(c.codePage);
        EXPECT_EQ(Whole(c.bytes), c.lines);
        for (std::size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
            SCOPED_TRACE(piece);
            E encoding = E::Ansi;
            EXPECT_EQ(ByPieces(c.bytes, piece, encoding), c.lines);
            EXPECT_EQ(encoding, c.encoding);
        }
    }
}

// A lead byte before a line end: the Windows conversion takes the line end
// as its trail byte (one character, no line end), the C library's does not.
// Either way the pieces give what the whole text gives.
TEST(LineDecoder, ALeadByteBeforeALineEndStaysWithIt) {
    const CodePageScope scope(932);
    const std::string bytes = "\x81\nx\r\n\x81\ry\x81";
    for (std::size_t piece = 1; piece <= bytes.size(); ++piece) {
        E encoding = E::Utf8Bom;
        EXPECT_EQ(ByPieces(bytes, piece, encoding), Whole(bytes)) << piece;
        EXPECT_EQ(encoding, E::Ansi);
    }
}

// Through a real file, whose pieces are 64 KiB: characters and a CR LF that
// straddle the first piece boundaries come out whole.
TEST(LineDecoder, AFileReadInPiecesGivesTheLinesOfReadTextFile) {
    struct Case {
        const char* what;
        int codePage;
        std::string mark;
        std::string straddling;  // put across each boundary
    };
    const Case cases[] = {
        {"UTF-8", 1252, "\xEF\xBB\xBF", "\xE5\x90\x8D\xF0\x9F\x98\x80\r\n"},
        {"Shift-JIS", 932, "", "\x95\x5C\x83\x8C\r\n"},
        {"UTF-16 LE", 1252, "\xFF\xFE", Bytes("\x3D\xD8\x00\xDE\r\0\n\0")},
    };
    constexpr std::size_t kPiece = 1 << 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodePageScope scope(c.codePage);
        // Filler lines up to just before each boundary, then the straddling
        // bytes, so that the boundary falls inside them at a different place
        // each time.
        std::string bytes = c.mark;
        const std::string filler = c.mark == "\xFF\xFE" ? Bytes("0\0 \0") : "0 ";
        for (std::size_t k = 1; k <= 4; ++k) {
            const std::size_t boundary = k * kPiece - (k % c.straddling.size()) - 1;
            while (bytes.size() + filler.size() <= boundary) bytes += filler;
            while (bytes.size() < boundary) bytes += filler.substr(0, 1) + (filler.size() > 2 ? std::string(1, '\0') : "");
            bytes.resize(boundary, c.mark == "\xFF\xFE" ? '\0' : ' ');
            bytes += c.straddling;
        }
        TempDir dir;
        WriteBytes(dir.path() / "f.txt", bytes);
        Collected collected;
        const auto encoding = platform::ReadTextLines(dir.File("f.txt"), collected);
        ASSERT_TRUE(encoding);
        const auto whole = platform::ReadTextFile(dir.File("f.txt"));
        ASSERT_TRUE(whole);
        EXPECT_EQ(*encoding, whole->encoding);
        std::vector<std::string> expected;
        for (const std::u16string_view line : platform::SplitLines(whole->text)) expected.push_back(U8(std::u16string(line)));
        EXPECT_EQ(collected.lines.size(), expected.size());
        EXPECT_TRUE(collected.lines == expected);
        EXPECT_EQ(std::count_if(expected.begin(), expected.end(),
                                [](const std::string& line) { return line.find("\xEF\xBF\xBD") != std::string::npos; }),
                  0);
    }
}

// A file that cannot be read hands on nothing and says why, as ReadTextFile.
TEST(LineDecoder, AFailedReadSaysWhy) {
    TempDir dir;
    Collected collected;
    platform::ReadFailure failure;
    EXPECT_FALSE(platform::ReadTextLines(dir.File("none.txt"), collected, &failure));
    EXPECT_TRUE(failure.missing);
    EXPECT_FALSE(platform::ReadTextLines(u"", collected, &failure));
    EXPECT_TRUE(failure.missing);
    const testing_support::UnreadableFile unreadable(dir.path());
    EXPECT_FALSE(platform::ReadTextLines(testing_support::ToU16Path(unreadable.path()), collected, &failure));
    EXPECT_FALSE(failure.missing);
    EXPECT_FALSE(failure.reason.empty());
    EXPECT_TRUE(collected.lines.empty());
}

}  // namespace
