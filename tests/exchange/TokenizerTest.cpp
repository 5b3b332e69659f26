// The line tokenizer: fields and field count of one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/LineTokenizer.h"
#include "tests/common/TestSupport.h"

namespace {

using testing_support::U16;

// One case: the name shown by SCOPED_TRACE, the line given to Split, and the fields expected in
// order, whose count is what N() must return.
struct TokenCase {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> fields;  // N is their number
};

TEST(Tokenizer, SplitsLinesIntoFields) {
    // A code point above U+FFFF takes two char16_t in UTF-16, so this case checks that Split never
    // breaks a field between the two halves of a pair.
    const std::u16string surrogatePair = u"\U0002000B";  // one character, two code units
    // Taken together, the cases say that blanks and tabs separate, runs of them count once and
    // leading ones are skipped. A trailing blank opens one empty field. A quote ends splitting: it
    // is dropped and the rest of the line joins the current field with its blanks. An '=' keeps
    // the whole field it stands in, and everything after it, as one field. Control units below
    // 0x20 vanish everywhere, while units at 0x7F and above stay.
    const TokenCase cases[] = {
        {"plain", u"ci 10 20 5", {u"ci", u"10", u"20", u"5"}},
        {"leading and repeated blanks", u"  ci   10 20 5", {u"ci", u"10", u"20", u"5"}},
        {"trailing blank adds an empty field", u"ci 10 20 5 ", {u"ci", u"10", u"20", u"5", u""}},
        {"quote keeps the rest with its blanks", u"ch 0 0 1 0 \"Plan A  rev.2",
         {u"ch", u"0", u"0", u"1", u"0", u"Plan A  rev.2"}},
        {"second quote is kept", u"ch 0 0 1 0 \"say \"hi\"", {u"ch", u"0", u"0", u"1", u"0", u"say \"hi\""}},
        {"quote inside a field joins", u"lyn\"walls  outer ", {u"lynwalls  outer "}},
        {"equals sign stays and stops separating", u"file=C:\\dwg\\plan 1.jww", {u"file=C:\\dwg\\plan 1.jww"}},
        {"equals sign later in a line", u"ab c=d e", {u"ab", u"c=d e"}},
        {"names split at blanks", u"lgn1F  ground plan", {u"lgn1F", u"ground", u"plan"}},
        {"tabs separate", u"ci\t10\t20\t5", {u"ci", u"10", u"20", u"5"}},
        {"tabs dropped after the quote", u"ch 1 2 3 4 \"a\tb", {u"ch", u"1", u"2", u"3", u"4", u"ab"}},
        {"control characters dropped", u"c\x01i 1\x1F" u"0", {u"ci", u"10"}},
        {"a field of only controls is empty", u"ci \x02 5", {u"ci", u"5"}},
        {"font after a quote", U16("cn\"$ＭＳ ゴシック"), {U16("cn$ＭＳ ゴシック")}},
        {"ideographic space is no separator", U16("a\u3000b c"), {U16("a\u3000b"), u"c"}},
        {"DEL and above are kept", u"a\x7F\u00E9 b", {u"a\x7F\u00E9", u"b"}},
        {"surrogate pair kept whole", u"x" + surrogatePair + u" y", {u"x" + surrogatePair, u"y"}},
        {"lone surrogate kept", std::u16string(u"a") + char16_t(0xD800) + u" b",
         {std::u16string(u"a") + char16_t(0xD800), u"b"}},
        {"empty line", u"", {u""}},
        {"blanks only", u"   ", {u""}},
        {"blank and a quote", u" \"", {u""}},
    };
    // One object serves every case, so each Split must start from nothing and keep nothing of the
    // previous line.
    TLineFields fields;
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        fields.Split(c.line);
        // ASSERT ends the whole test on a wrong count, so the loop below never indexes fields that
        // do not exist.
        ASSERT_EQ(fields.N(), static_cast<std::int32_t>(c.fields.size()));
        for (std::int32_t k = 0; k < fields.N(); ++k) EXPECT_EQ(fields[k], c.fields[static_cast<std::size_t>(k)]) << k;
        // An index one past the last field, or below zero, yields an empty string instead of
        // failing.
        EXPECT_TRUE(fields[fields.N()].empty());
        EXPECT_TRUE(fields[-1].empty());
    }
}

TEST(Tokenizer, BlankLinesHoldNoRecord) {
    TLineFields fields;
    // The tab separates and the 0x01 is dropped, so "\t\x01" holds only an empty field, just as a
    // line of blanks does.
    for (const std::u16string line : {u"", u"   ", u" \"", u"\t\x01"}) {
        fields.Split(line);
        EXPECT_TRUE(fields.Blank());
    }
    // The quote is dropped, but "x" remains as a field, so the line is not blank.
    fields.Split(u"\"x");
    EXPECT_FALSE(fields.Blank());
}

TEST(Tokenizer, KeepsEveryFieldOfVeryLongLines) {
    // More than 400 fields: none is lost, N counts them all.
    std::u16string line = u"hrgb";
    // "hrgb" plus 450 numbers makes 451 fields. Field k holds the text of k, which lets the
    // asserts below check fields 400 and 450 by value.
    for (int k = 1; k <= 450; ++k) {
        line += u' ';
        line += U16(std::to_string(k));
    }
    TLineFields fields;
    fields.Split(line);
    ASSERT_EQ(fields.N(), 451);
    EXPECT_EQ(fields[400], u"400");
    EXPECT_EQ(fields[450], u"450");
}

TEST(Tokenizer, StorageIsReusedAcrossLines) {
    // A short line after a long one reads only its own units.
    TLineFields fields;
    fields.Split(u"abcdefgh ijklmnop qrstuvwx");
    // The first line leaves longer fields behind. The two-field result proves that N and the
    // fields reflect only "a b".
    fields.Split(u"a b");
    ASSERT_EQ(fields.N(), 2);
    EXPECT_EQ(fields[0], u"a");
    EXPECT_EQ(fields[1], u"b");
}

}  // namespace
