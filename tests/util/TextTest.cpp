// Text functions: positions, copies, blanks, character classes, buffers and
// comma text.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/common/TestSupport.h"
#include "util/MyFunc.h"

namespace {

using testing_support::U16;
using testing_support::U8;

// Lengths, indices and positions count UTF-16 code units, not characters. The character between
// "a" and "b" takes units 1 and 2, so "b" sits at index 3, and CharAt at 1 returns only the lone
// high surrogate 0xD834.
TEST(Text, PositionsAndCopiesCountCodeUnits) {
    const std::u16string clef = U16("a\xF0\x9D\x84\x9E" "b");  // a, U+1D11E (two units), b
    EXPECT_EQ(StrLen(clef), 4);
    EXPECT_EQ(CharAt(clef, 0), u"a");
    EXPECT_EQ(CharAt(clef, 1), std::u16string(1, char16_t(0xD834)));
    EXPECT_EQ(CharAt(clef, 3), u"b");
    EXPECT_EQ(StrLen(u""), 0);

    struct PosCase {
        std::u16string sub, s;
        std::int32_t position;
    };
    // PosIn gives the zero-based index of the first match, or -1 when there is none. An empty
    // needle or an empty haystack also gives -1, not 0. The last case finds the low surrogate
    // 0xDD1E at index 2, inside the pair, so matching works unit by unit.
    const PosCase positions[] = {
        {u"b", u"abcb", 1},
        {u"cb", u"abcb", 2},
        {u"abcb", u"abcb", 0},
        {u"", u"abc", -1},
        {u"a", u"", -1},
        {u"", u"", -1},
        {u"B", u"abcb", -1},  // case matters
        {u"abcbx", u"abcb", -1},
        {std::u16string(1, char16_t(0xDD1E)), clef, 2},
    };
    for (const PosCase& c : positions) EXPECT_EQ(PosIn(c.sub, c.s), c.position) << U8(c.sub) << " in " << U8(c.s);

    struct CopyCase {
        std::int32_t i, n;
        std::u16string part;
    };
    // CopyPart cuts a count that runs past the end, and a count of zero or below gives "". A
    // negative start counts as 0 without shortening the count, so (-2, 2) gives "ab". Even the
    // most negative start with the largest count yields the whole text.
    const CopyCase parts[] = {
        {1, 5, u"bc"}, {5, 1, u""}, {0, 3, u"abc"}, {-2, 2, u"ab"}, {1, 0, u""},
        {1, -1, u""},  {3, 1, u""}, {2, 1, u"c"},   {-2147483647 - 1, 2147483647, u"abc"},
    };
    for (const CopyCase& c : parts) EXPECT_EQ(CopyPart(u"abc", c.i, c.n), c.part) << c.i << " " << c.n;
    // CopyFrom copies everything from the start index; a negative start copies the whole text, and
    // a start at or past the length gives "".
    EXPECT_EQ(CopyFrom(u"abc", -2), u"abc");
    EXPECT_EQ(CopyFrom(u"abc", 1), u"bc");
    EXPECT_EQ(CopyFrom(u"abc", 3), u"");
    EXPECT_EQ(CopyFrom(u"abc", 2147483647), u"");
}

// Blanks are removed everywhere in the text, not only at the ends. They include spaces, the
// ideographic space and control units such as tab, CR, LF and 0x01.
TEST(Text, StripBlanksRemovesControlsSpacesAndIdeographicSpaces) {
    EXPECT_EQ(StripBlanks(U16(" \t\r\n\xE3\x80\x80 \x01")), u"");
    EXPECT_EQ(StripBlanks(U16(" a b\xE3\x80\x80" "c\t~\xEF\xBD\xB1 ")), U16("abc~\xEF\xBD\xB1"));
    EXPECT_EQ(StripBlanks(u""), u"");
    // An embedded NUL counts as a blank and is dropped; it does not end the text.
    EXPECT_EQ(StripBlanks(std::u16string(u"a\0b", 3)), u"ab");
    EXPECT_EQ(StripBlanks(u"\u00A0x\u007F"), u"\u00A0x\u007F");  // only the blanks named are removed
}

TEST(Text, HalfWidthComparesTheWholeText) {
    struct Case {
        std::u16string s;
        bool half;
    };
    const Case cases[] = {
        {u" ", true},
        {u"~", true},
        {u"A", true},
        {u"Abc", true},  // between " " and "~" as a text
        {u"~a", false},  // beyond "~"
        {u"\u001F", false},
        {u"\u007F", false},
        {u"｡", true},
        {u"ﾟ", true},
        {u"ｱ", true},  // half-width katakana A
        {u"｠", false},
        {u"\uFFA0", false},  // half-width hangul filler, which shows nothing
        {u"あ", false},
        {u"", false},
    };
    // The whole text is compared with the range bounds, which is why "Abc" passes and "~a" fails.
    // The edge cases show that U+FF61 and U+FF9F are inside the range, while U+FF60 and U+FFA0
    // fall outside it.
    for (const Case& c : cases) EXPECT_EQ(IsHalfWidth(c.s), c.half) << U8(c.s);
    EXPECT_TRUE(IsHalfWidth(u'~'));
    EXPECT_TRUE(IsHalfWidth(char16_t(0xFF61)));
    EXPECT_FALSE(IsHalfWidth(u'\u3000'));  // the ideographic (full-width) space
}

// Only the first unit decides the result: 1 for 0xD800–0xDBFF, 2 for 0xDC00–0xDFFF, and 0
// otherwise. The cases probe each boundary and the unit just beyond it.
TEST(Text, SurrogateKindOfTheFirstUnit) {
    EXPECT_EQ(SurrogateKind(u"a"), 0);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xD7FF))), 0);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xD800))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDBFF))), 1);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDC00))), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xDFFF))), 2);
    EXPECT_EQ(SurrogateKind(std::u16string(1, char16_t(0xE000))), 0);
    EXPECT_EQ(SurrogateKind(U16("\xF0\x9D\x84\x9E")), 1);
}

// The mixed text has a kana with no case and a surrogate pair. Its unit count must stay the same
// after conversion.
TEST(Text, UpperAndLowerKeepTheLength) {
    EXPECT_EQ(UpperStr(u"abc.Jwf"), u"ABC.JWF");
    EXPECT_EQ(LowerStr(u"ABC.Jwf"), u"abc.jwf");
    EXPECT_EQ(UpperStr(u""), u"");
    EXPECT_EQ(LowerStr(u""), u"");
    const std::u16string mixed = u"あa𝄞";
    EXPECT_EQ(UpperStr(mixed).size(), mixed.size());
    EXPECT_EQ(LowerStr(mixed).size(), mixed.size());
}

// Each fill with '#' shows exactly which units StrToBuf wrote. It writes one terminating zero and
// never goes past the span. A span of 4 takes three characters plus the zero, and an empty span is
// left untouched.
TEST(Text, StrToBufTerminatesAndStaysInTheBuffer) {
    std::array<char16_t, 6> buffer;
    buffer.fill(u'#');
    StrToBuf(buffer, u"abc");
    EXPECT_EQ(std::u16string(buffer.data(), 6), std::u16string(u"abc\0##", 6));

    buffer.fill(u'#');
    StrToBuf(std::span<char16_t>(buffer).first(4), u"abcdef");  // too small: cut, still terminated
    EXPECT_EQ(std::u16string(buffer.data(), 6), std::u16string(u"abc\0##", 6));

    buffer.fill(u'#');
    StrToBuf(std::span<char16_t>(buffer).first(0), u"abc");
    EXPECT_EQ(std::u16string(buffer.data(), 6), u"######");

    buffer.fill(u'#');
    StrToBuf(buffer, u"");
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[1], u'#');
}

// Outside quotes, blanks split fields, so "Layer 1" becomes two fields. Inside quotes, commas and
// blanks are kept and a doubled quote gives one quote. A comma at the very end adds an empty
// field, but "a, " yields only "a".
TEST(SplitComma, FieldsOfCommaText) {
    struct Case {
        std::u16string s;
        std::vector<std::u16string> fields;
    };
    const Case cases[] = {
        {u"a,b,c", {u"a", u"b", u"c"}},
        {u"a,,b", {u"a", u"", u"b"}},
        {u",a", {u"", u"a"}},
        {u"a,", {u"a", u""}},
        {u"a, ", {u"a"}},
        {u" a , b ", {u"a", u"b"}},
        {u"Layer 1,x", {u"Layer", u"1", u"x"}},
        {u"\"Layer 1\",x", {u"Layer 1", u"x"}},
        {u"\"say \"\"hi\"\"\",x", {u"say \"hi\"", u"x"}},
        {u"a,\"b,c", {u"a", u"b,c"}},
        {u"", {}},
        {u" \t\r\n", {}},
        {u",", {u"", u""}},
        {u" ,", {u"", u""}},
        {u"a ,", {u"a", u""}},
        {u",,", {u"", u"", u""}},
        {u"a\tb\x01" u"c", {u"a", u"b", u"c"}},
        {u"\"\"", {u""}},
        {u"\"\",\"\"", {u"", u""}},
        {u"\"a\"b", {u"a", u"b"}},            // text right after a closing quote starts a field
        {u"\"\"\"\"", {u"\""}},               // a doubled quote alone
        {u"\"a\"\"", {u"a\""}},               // unclosed after a doubled quote
        {u"a\"b\",c", {u"a\"b\"", u"c"}},     // quotes inside a plain field are kept
        {u"\u3000a", {u"\u3000a"}},           // the ideographic space is no blank here
        {u"LAYNAM_0=1F,2F", {u"LAYNAM_0=1F", u"2F"}},
    };
    for (const Case& c : cases) {
        // The vector is prefilled with "untouched" so the check can prove that slots past the
        // counted fields are left alone.
        std::vector<std::u16string> fields(8, u"untouched");
        ASSERT_EQ(SplitComma(c.s, fields), static_cast<std::int32_t>(c.fields.size())) << U8(c.s);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const std::u16string expected = k < c.fields.size() ? c.fields[k] : u"untouched";
            EXPECT_EQ(U8(fields[k]), U8(expected)) << U8(c.s) << " field " << k;
        }
    }
}

// The return value counts every field, but only as many are written as the vector already holds;
// the vector is never resized.
TEST(SplitComma, FieldsBeyondTheCapacityAreCountedNotWritten) {
    std::vector<std::u16string> fields(2, u"x");
    EXPECT_EQ(SplitComma(u"a,\"b\",c,\"d,e\",", fields), 5);
    EXPECT_EQ(fields, (std::vector<std::u16string>{u"a", u"b"}));

    std::vector<std::u16string> none;
    EXPECT_EQ(SplitComma(u"a,b", none), 2);
    EXPECT_TRUE(none.empty());

    std::vector<std::u16string> one(1, u"x");
    EXPECT_EQ(SplitComma(u"a,", one), 2);
    EXPECT_EQ(one[0], u"a");
}

// Red goes in the low byte, then green, then blue: (1,2,3) gives 1 + 512 + 196608 = 197121. Values
// are not masked, so 256 as red spills into the green byte.
TEST(System, MakeRGBAndEscape) {
    EXPECT_EQ(MakeRGB(0, 0, 0), 0);
    EXPECT_EQ(MakeRGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(MakeRGB(0, 255, 0), 0x00FF00);
    EXPECT_EQ(MakeRGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(MakeRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(MakeRGB(256, 0, 0), 256);  // no masking
    EXPECT_EQ(MakeRGB(-1, 0, 0), -1);
    EXPECT_EQ(MakeRGB(0, 0, 256), 0x1000000);

    bool down = true;
    platform::SetEscapeKeyHook([&] { return down; });
    EXPECT_TRUE(EscPressed());
    down = false;
    EXPECT_FALSE(EscPressed());
    platform::SetEscapeKeyHook({});
}

}  // namespace
