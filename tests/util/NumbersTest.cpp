// Number forms of the exchange file: ToInt, IntStr, ToFloat, FloatStr, and the
// 64-bit-mantissa arithmetic of RoundDec, PointDist and RoundToTenthNano.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/common/TestSupport.h"
#include "util/DecimalDigits.h"
#include "util/Extended.h"
#include "util/MyFunc.h"

namespace {

using testing_support::U16;
using testing_support::U8;

// The Windows tests run the number forms once more under a region whose
// decimal separator is a comma (util_tests_comma_separator in
// tests/CMakeLists.txt); that run names the separator it sets up in
// T506_EXPECT_DECIMAL_SEPARATOR. Before any of its tests the region must
// really have it, or the run fails: under a region that writes a point its
// tests would prove nothing. The separator is the one the C library takes for the user's
// region (setlocale with ""); the process's own locale is put back.
class RegionNamedByTheRun : public testing::Environment {
    void SetUp() override {
        const char* named = std::getenv("T506_EXPECT_DECIMAL_SEPARATOR");
        if (named == nullptr) return;  // a run that sets no region up
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        const bool known = std::setlocale(LC_NUMERIC, "") != nullptr;
        const std::string separator = known ? std::localeconv()->decimal_point : "";
        std::setlocale(LC_NUMERIC, before.c_str());
        EXPECT_TRUE(known) << "the C library has no locale for the user's region";
        EXPECT_EQ(separator, named) << "the user's region does not write decimals as this run expects";
    }
};
testing::Environment* const kRegionNamedByTheRun = testing::AddGlobalTestEnvironment(new RegionNamedByTheRun);

TEST(ToInt, AcceptsExactlyTheIntegerForms) {
    struct Case {
        std::u16string text;
        std::int32_t value;
    };
    const Case cases[] = {
        {u"0", 0},
        {u"15", 15},
        {u"-15", -15},
        {u"+7", 7},
        {u"   42", 42},
        {u"007", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {u"2147483648", 0},
        {u"-2147483649", 0},
        {u"99999999999999999999", 0},
        {u"x10", 16},
        {u"X10", 16},
        {u"$ff", 255},
        {u"0x1F", 31},
        {u"0X1f", 31},
        {u"-$10", -16},
        {u"  +x7FFFFFFF", 2147483647},
        {u"$FFFFFFFF", -1},
        {u"$80000000", std::numeric_limits<std::int32_t>::min()},
        {u"$000000000000FFFFFFFF", -1},  // leading zeros do not count
        {u"$100000000", 0},
        {u"-$FFFFFFFF", 1},
        // Everything else is 0.
        {u"", 0},
        {u"   ", 0},
        {u"-", 0},
        {u"+", 0},
        {u"$", 0},
        {u"x", 0},
        {u"0x", 0},
        {u"-0x", 0},
        {u"12 ", 0},
        {u"\t12", 0},
        {u"1 2", 0},
        {u"12a", 0},
        {u"$fg", 0},
        {u"1.0", 0},
        {u"1e3", 0},
        {u"--1", 0},
        {u"+-1", 0},
        {u"0x-1", 0},
        {u"h10", 0},
        {u"１", 0},  // full-width digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToInt(c.text), c.value) << U8(c.text);
        EXPECT_EQ(ToInt(std::u16string_view(c.text)), c.value) << U8(c.text);
    }
}

TEST(IntStr, DecimalWithMinusOnly) {
    EXPECT_EQ(IntStr(0), u"0");
    EXPECT_EQ(IntStr(-15), u"-15");
    EXPECT_EQ(IntStr(2147483647), u"2147483647");
    EXPECT_EQ(IntStr(std::numeric_limits<std::int32_t>::min()), u"-2147483648");
    for (const std::int32_t n : {0, 1, -1, 255, -65536, 123456789, std::numeric_limits<std::int32_t>::min()}) {
        EXPECT_EQ(ToInt(IntStr(n)), n);
    }
}

TEST(ToFloat, AcceptsExactlyTheDecimalForms) {
    struct Case {
        std::u16string text;
        double value;
    };
    const Case cases[] = {
        {u"0", 0.0},
        {u"12.5", 12.5},
        {u" 12.5", 12.5},
        {u"   -3", -3.0},
        {u"+3", 3.0},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"1e3", 1000.0},
        {u"1E3", 1000.0},
        {u"1e+3", 1000.0},
        {u"1e-3", 0.001},
        {u"-.5e1", -5.0},
        {u"2.5E-1", 0.25},
        {u"000123.4500", 123.45},
        {u"0.1", 0.1},
        {u"1234567.891", 1234567.891},
        {u"-0.0000001", -1e-7},
        {u"1.7976931348623157e308", 1.7976931348623157e308},
        {u"4.9406564584124654e-324", 4.9406564584124654e-324},
        {u"123456789012345678901234567890", 123456789012345678901234567890.0},
        // Beyond the range of a Double: the largest Double above the top, 0
        // below the bottom.
        {u"1e309", 1.7976931348623157e308},
        {u"-1e309", -1.7976931348623157e308},
        {u"1.79769313486232E308", 1.7976931348623157e308},
        {u"0.0000179769313486232e313", 1.7976931348623157e308},
        {u"1e400", 1.7976931348623157e308},
        {u"1e-400", 0.0},
        {u"-1e-400", 0.0},
        {u"1000e-1000", 0.0},
        {u"1e99999999999999999999", 1.7976931348623157e308},
        {u"1e-99999999999999999999", 0.0},
        // Everything else is 0.
        {u"", 0.0},
        {u" ", 0.0},
        {u"-", 0.0},
        {u".", 0.0},
        {u"-.", 0.0},
        {u".e1", 0.0},
        {u"e5", 0.0},
        {u"1e", 0.0},
        {u"1e+", 0.0},
        {u"1e1.5", 0.0},
        {u"12.5 ", 0.0},
        {u"\t12.5", 0.0},
        {u"1,5", 0.0},
        {u"1.2.3", 0.0},
        {u"0x10", 0.0},
        {u"$10", 0.0},
        {u"INF", 0.0},
        {u"-inf", 0.0},
        {u"NAN", 0.0},
        {u"nan", 0.0},
        {u"infinity", 0.0},
        {u"1d3", 0.0},
        {u"--1", 0.0},
        {u"1 000", 0.0},
        {u"１", 0.0},
        {std::u16string(u"1\0", 2), 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToFloat(c.text), c.value) << U8(c.text);
        EXPECT_EQ(ToFloat(std::u16string_view(c.text)), c.value) << U8(c.text);
    }
    // The decimal mark is "." whatever the regional settings say (the
    // Windows tests run this once more with "," as the user's separator).
    EXPECT_EQ(ToFloat(u"1.5"), 1.5);
    EXPECT_EQ(ToFloat(u"1,5"), 0.0);
    EXPECT_TRUE(std::signbit(ToFloat(u"-0")));
}

TEST(ToFloat, LongTextsReadAsWell) {
    // Longer than any number the host writes: still read, no limit on digits.
    const std::u16string longOne = u"0." + std::u16string(400, u'0') + u"1e401";
    EXPECT_EQ(ToFloat(longOne), 1.0);
    const std::u16string manyDigits = u"3." + std::u16string(300, u'3');
    EXPECT_EQ(ToFloat(manyDigits), 10.0 / 3.0);
    EXPECT_EQ(ToFloat(std::u16string(300, u' ') + u"7"), 7.0);
}

// Exact decimal expansion of |x| to 18 significant digits (the 18th rounded
// half to even): digits and the exponent E with |x| = 0.d1d2... * 10^E.
struct Digits {
    std::string digits;
    int exponent = 0;
};

Digits EighteenDigits(double magnitude) {
    // The exact expansion (a Double has at most 767 significant digits), then
    // the 18th digit rounded half to even by hand.
    char buffer[800];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 780).ptr;
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    std::string all;
    for (std::size_t k = 0; k < e; ++k) {
        if (text[k] != '.') all += text[k];
    }
    Digits d;
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    d.digits = all.substr(0, 18);
    const char next = all[18];
    const bool beyond = all.find_first_not_of('0', 19) != std::string::npos;
    const bool up = next > '5' || (next == '5' && (beyond || (d.digits[17] - '0') % 2 == 1));
    if (up) {
        int k = 17;
        while (k >= 0 && d.digits[static_cast<std::size_t>(k)] == '9') d.digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            d.digits[0] = '1';  // 999...9 became 1000...0
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(k)];
        }
    }
    return d;
}

// The 15-digit general form, written independently of FloatStr.
std::string ReferenceFloatStr(double x, char separator) {
    if (std::isnan(x)) return std::signbit(x) ? "-NAN" : "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    if (x == 0) return "0";
    Digits d = EighteenDigits(std::fabs(x));
    // Round at the 15th digit, a 16th digit of 5 or more rounding up.
    std::string kept = d.digits.substr(0, 15);
    if (d.digits[15] >= '5') {
        int k = 14;
        for (; k >= 0; --k) {
            if (kept[static_cast<std::size_t>(k)] == '9') {
                kept[static_cast<std::size_t>(k)] = '0';
            } else {
                ++kept[static_cast<std::size_t>(k)];
                break;
            }
        }
        if (k < 0) {
            kept.assign(15, '0');  // every digit was 9
            kept[0] = '1';
            ++d.exponent;
        }
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
    const int E = d.exponent;
    std::string out = x < 0 ? "-" : "";
    if (E >= -3 && E <= 15) {
        if (E <= 0) {
            out += "0";
            out += separator;
            out += std::string(static_cast<std::size_t>(-E), '0') + kept;
        } else {
            std::string whole = kept.substr(0, std::min<std::size_t>(kept.size(), static_cast<std::size_t>(E)));
            whole += std::string(static_cast<std::size_t>(E) - whole.size(), '0');
            out += whole;
            if (kept.size() > static_cast<std::size_t>(E)) {
                out += separator;
                out += kept.substr(static_cast<std::size_t>(E));
            }
        }
    } else {
        out += kept.substr(0, 1);
        if (kept.size() > 1) {
            out += separator;
            out += kept.substr(1);
        }
        out += 'E';
        out += std::to_string(E - 1);
    }
    return out;
}

// A field of more zeros than a 32-bit count can number (over 2 GB of text)
// must not wrap the power of ten round to a wrong exponent (nor overflow, for
// the sanitizer build). Such a text is not built here: the digits go on from
// where those zeros would have left the power.
TEST(ToFloat, APowerOfTenBeyondThirtyTwoBitsIsCountedExactly) {
    constexpr std::int64_t kZeros = 2'147'483'647;
    TDecimalDigits fraction;  // "0." and the zeros, then "25"
    fraction.scale = -kZeros;
    fraction.Add(2, true);
    fraction.Add(5, true);
    EXPECT_EQ(fraction.mantissa, 25u);
    EXPECT_EQ(fraction.scale, -kZeros - 2);
    TDecimalDigits whole;  // 19 digits, the zeros, then two more
    for (int k = 0; k < 19; ++k) whole.Add(9, false);
    whole.scale = kZeros;
    whole.Add(0, false);
    whole.Add(1, false);
    EXPECT_EQ(whole.scale, kZeros + 2);
    EXPECT_TRUE(whole.cut);
    // ToFloat on runs long enough to leave every fast path.
    const std::u16string zeros(100000, u'0');
    EXPECT_EQ(ToFloat(u"1" + zeros), std::numeric_limits<double>::max());
    EXPECT_EQ(ToFloat(u"0." + zeros + u"1"), 0.0);
    EXPECT_EQ(ToFloat(u"0." + zeros + u"25e100001"), 2.5);
    EXPECT_EQ(ToFloat(u"25" + zeros + u"e-100001"), 2.5);
}

TEST(FloatStr, GeneralFormWithFifteenDigits) {
    struct Case {
        double x;
        std::u16string text;
    };
    const Case cases[] = {
        {0.1, u"0.1"},
        {100, u"100"},
        {1234.5, u"1234.5"},
        {-2.25, u"-2.25"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {1.5e-7, u"1.5E-7"},
        {1.0 / 3.0, u"0.333333333333333"},
        {2.0 / 3.0, u"0.666666666666667"},
        {3.141592653589793, u"3.14159265358979"},
        {999999999999999.0, u"999999999999999"},
        {123456789012345.6, u"123456789012346"},
        {1e15, u"1E15"},
        {1234567890123456.0, u"1.23456789012346E15"},
        {1e300, u"1E300"},
        {100000000000000.5, u"100000000000001"},  // a half rounds up
        {0.0, u"0"},
        {-0.0, u"0"},
        {1.0, u"1"},
        {-1.0, u"-1"},
        {0.001, u"0.001"},
        {0.0012345, u"0.0012345"},
        {-0.00099999999999999999, u"-0.001"},
        {9.9999999999999999e-5, u"0.0001"},  // rounding carries into the fixed range
        {999999999999999.9, u"1E15"},        // and out of it
        {123456789012345.0, u"123456789012345"},
        {1e14, u"100000000000000"},
        {1.5e300, u"1.5E300"},
        {-1.5e-300, u"-1.5E-300"},
        {1.7976931348623157e308, u"1.79769313486232E308"},
        {4.9406564584124654e-324, u"4.94065645841247E-324"},
        {2.2250738585072014e-308, u"2.2250738585072E-308"},
        {0.1 + 0.2, u"0.3"},
        {1.4142135624000001, u"1.4142135624"},
        {1.000003814697265625, u"1.00000381469727"},  // 1 + 2^-18: a tie at the 18th digit
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), u"-NAN"},
        {std::numeric_limits<double>::infinity(), u"INF"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(FloatStr(c.x)), U8(c.text)) << ReferenceFloatStr(c.x, '.');
    }
}

TEST(FloatStr, EighteenDigitsComeFirstThenFifteen) {
    // Exactly 0.12345678901235949964...: 18 digits give ...359500 (the 18th
    // rounded up), so the 16th digit is 5 and the 15-digit text rounds up,
    // where one rounding of the exact value to 15 digits would round down.
    const double x = 0.12345678901235949964654282;
    const Digits d = EighteenDigits(x);
    ASSERT_EQ(d.digits.substr(14, 4), "9500") << d.digits;
    EXPECT_EQ(FloatStr(x), u"0.12345678901236");
    EXPECT_EQ(FloatStr(1.00000000000000049), u"1");  // 18 digits: 1.00000000000000044
    EXPECT_EQ(FloatStr(0.50000000000000005), u"0.5");
}

// A "," written for a user whose regional separator is "," would read back
// wrongly, by the host and by ToFloat alike. The Windows tests run this once
// more with "," as the user's separator.
TEST(FloatStr, WritesAPointWhateverTheRegionalSeparator) {
    EXPECT_EQ(FloatStr(1234.5), u"1234.5");
    EXPECT_EQ(FloatStr(-0.001), u"-0.001");
    EXPECT_EQ(FloatStr(1.5e-7), u"1.5E-7");
    EXPECT_EQ(ToFloat(FloatStr(1234.5)), 1234.5);
    EXPECT_EQ(FloatStr(1e15), u"1E15");
    EXPECT_EQ(FloatStr(100), u"100");
}

TEST(FloatStr, MatchesAnExactExpansionForRandomDoubles) {
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<int> decimalExponent(-330, 310);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    int checked = 0;
    for (int k = 0; k < 300000; ++k) {
        double x = 0;
        switch (k % 4) {
            case 0:  // any bit pattern: every magnitude, subnormals included
                x = std::bit_cast<double>(random());
                break;
            case 1:  // spread over the decimal exponents
                x = unit(random) * std::pow(10.0, decimalExponent(random));
                break;
            case 2:  // around the fixed/exponent borders
                x = unit(random) * std::pow(10.0, static_cast<int>(random() % 24) - 6);
                break;
            default:  // drawing-like values with few decimals, where ties hide
                x = static_cast<double>(static_cast<std::int64_t>(random() % 2000000000000) - 1000000000000) /
                    std::pow(10.0, static_cast<int>(random() % 8));
                break;
        }
        if (!std::isfinite(x)) continue;
        const std::u16string text = FloatStr(x);
        ASSERT_EQ(U8(text), ReferenceFloatStr(x, '.')) << "bits " << std::bit_cast<std::uint64_t>(x);
        // Read back, the text stays within its 15 digits of x.
        const double back = ToFloat(text);
        // Half a unit of the 15th digit, the 18-digit step and one reading ulp.
        if (x != 0) {
            ASSERT_LE(std::fabs(back - x), std::fabs(x) * 5.3e-15) << U8(text);
        }
        ++checked;
    }
    EXPECT_GT(checked, 290000);
}

// The digits of most values are worked out in 128-bit integers; values that
// sit where that path guesses its decimal exponent, rounds a tie, carries or
// hands over to the general path, each with its next neighbours.
TEST(FloatStr, MatchesAnExactExpansionAtTheBordersOfItsIntegerDigits) {
    std::vector<double> seeds = {
        // hand-over to the general path below 1e-5 and from 1e18 on
        1e-5, 1e-6, 1.5e-5, 9.99999999999999e-6, 1e18, 9.99999999999999e17, 2e18,
        // binary exponents at and around 2^52, where the fraction ends
        0x1p52, 0x1p53, 0x1p59, 0x1p-17, 0x1p-16,
        // ties at the 18th digit, odd and even: m / 2^k with 19 digits
        9007199254740991.0 / 16, 9007199254740989.0 / 16, 1.000003814697265625, 0.0000152587890625,
        // 15-digit rounding that carries into a new leading digit
        9.999999999999995, 9.9999999999999995, 99999.99999999995, 0.000999999999999999, 999999999999999.5,
        0.09999999999999999, 999999999999999.9,
        // drawing values
        1234.5678, -380.3640495, 14346.9234169, 0.5, 2.5, 12600, 455, 910.0000000001,
        // the general path: tiny, huge, subnormal
        1e-300, 1e300, std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(), 3e-310,
    };
    for (int k = -6; k <= 19; ++k) seeds.push_back(std::pow(10.0, k));
    int checked = 0;
    for (const double seed : seeds) {
        double below = seed, above = seed;
        for (int step = 0; step < 3; ++step) {
            for (const double x : {below, above, -below, -above}) {
                ASSERT_EQ(U8(FloatStr(x)), ReferenceFloatStr(x, '.')) << "bits " << std::bit_cast<std::uint64_t>(x);
                char text[kFloatChars];
                const std::size_t length = FloatChars(x, text);
                ASSERT_EQ(std::string(text, length), ReferenceFloatStr(x, '.'));
                ++checked;
            }
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
        }
    }
    EXPECT_EQ(U8(FloatStr(-0.0)), "0");
    EXPECT_GT(checked, 500);
}

TEST(ToFloat, RoundTripsShortestTextsAndReadsWithinOneUlp) {
    std::mt19937_64 random(4242);
    for (int k = 0; k < 200000; ++k) {
        const double x = std::bit_cast<double>(random());
        if (!std::isfinite(x)) continue;
        char buffer[64];
        const auto format = (k % 2) ? std::chars_format::scientific : std::chars_format::general;
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, format).ptr;
        const std::u16string text(buffer, end);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ToFloat(text)), std::bit_cast<std::uint64_t>(x)) << U8(text);
    }
}

TEST(ToFloat, ShortFieldsReadCorrectlyRounded) {
    // Fields of up to 19 digits with and without exponents, as a drawing
    // holds them: bit for bit what a correctly rounded reader gives.
    std::mt19937_64 random(99);
    for (int k = 0; k < 300000; ++k) {
        std::string text = (random() % 3 == 0) ? "-" : "";
        const int whole = static_cast<int>(random() % 10);
        const int fraction = static_cast<int>(random() % 12);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
        if (fraction > 0 || random() % 2) text += '.';
        for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
        if (whole + fraction == 0) text += '0';
        if (random() % 4 == 0) {
            text += 'e';
            text += std::to_string(static_cast<int>(random() % 60) - 30);
        }
        const std::string sign = text[0] == '-' ? "-" : "";
        double expected = 0;
        const char* first = text.data() + sign.size();
        std::from_chars(first, text.data() + text.size(), expected);
        if (!sign.empty()) expected = -expected;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ToFloat(U16(text))), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(RoundDec, CutsRaisesAndRoundsInExtendedPrecision) {
    struct Case {
        double x;
        std::int32_t digits;
        std::int32_t mode;
        double result;
    };
    const Case cases[] = {
        {1.234, 2, 0, 1.23},
        {1.2351, 2, 1, 1.24},
        {1.2305, 2, 1, 1.23},
        {-1.236, 2, 2, -1.24},
        {2.5, 0, 2, 3},
        {2.5, 15, 2, 3},     // 15 digits or more: whole units
        {2.5, 20, 2, 3},
        {2.5, -3, 2, 3},
        {2.4, 0, 2, 2},
        {-2.5, 0, 2, -3},    // half away from zero
        {2.9, 0, 0, 2},
        {-2.9, 0, 0, -2},
        {2.09, 0, 1, 2},
        {2.1, 0, 1, 3},      // a tenth raises
        {2.11, 0, 1, 3},
        {0.125, 2, 2, 0.13},
        {1.005, 2, 2, 1.0},  // 1.005 is a little below in binary
        {1.0049999999999999, 2, 2, 1.0},
        {123.456789, 4, 0, 123.4567},
        {123.456789, 4, 2, 123.4568},
        {0.1, 14, 0, 0.1},
        {1e-20, 5, 0, 0.0},
        {1e-20, 5, 1, 0.0},
        {0.000001, 5, 1, 0.0},
        {0.000001, 5, 2, 0.0},
        {0.000005, 5, 2, 0.00001},
        {1e300, 2, 2, 1e300},
        {0.0, 3, 2, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundDec(c.x, c.digits, c.mode), c.result) << c.x << " " << c.digits << " " << c.mode;
    }
    EXPECT_TRUE(std::isnan(RoundDec(std::nan(""), 2, 2)));
    EXPECT_EQ(RoundDec(-std::numeric_limits<double>::infinity(), 2, 0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(FloatStr(RoundDec(1.2351, 2, 1)), u"1.24");
    EXPECT_EQ(FloatStr(RoundDec(-1.236, 2, 2)), u"-1.24");
}

TEST(PointDist, LengthsAndTheDimensionText) {
    EXPECT_EQ(PointDist(0, 0, 3, 4), 5.0);
    EXPECT_EQ(PointDist(3, 4, 0, 0), 5.0);
    EXPECT_EQ(PointDist(1, 1, 1, 1), 0.0);
    EXPECT_EQ(PointDist(-1, -1, 2, 3), 5.0);
    EXPECT_EQ(PointDist(0, 0, 1, 1), std::sqrt(2.0));
    // Beyond the range of a Double only at the very end.
    EXPECT_DOUBLE_EQ(PointDist(0, 0, 3e200, 4e200), 5e200);
    EXPECT_DOUBLE_EQ(PointDist(0, 0, 3e-200, 4e-200), 5e-200);
    EXPECT_EQ(PointDist(-1.5e308, 0, 1.5e308, 0), std::numeric_limits<double>::infinity());

    struct Case {
        double x2, y2;
        std::u16string text;
    };
    const Case cases[] = {
        {3, 4, u"5"},
        {1, 1, u"1.4142135624"},
        {1000, 1000, u"1414.2135623731"},
        {0.00000000004, 0, u"0"},
        {0.00000000005, 0, u"1E-10"},
        {0.00012, 0, u"0.00012"},
        {12.345678901249, 0, u"12.3456789012"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(FloatStr(RoundToTenthNano(PointDist(0, 0, c.x2, c.y2)))), U8(c.text)) << c.x2 << " " << c.y2;
    }
    EXPECT_EQ(RoundToTenthNano(PointDist(0, 0, 3, 4)), 5.0);
    EXPECT_EQ(RoundToTenthNano(-1.23456789012), -1.2345678901);
}

// Where this machine's long double really carries a 64-bit mantissa (x87 in
// extended precision), it must agree with our integer arithmetic bit for bit.
bool LongDoubleIsExtended() {
    if (std::numeric_limits<long double>::digits != 64) return false;
    volatile long double one = 1.0L;
    volatile long double tiny = std::ldexp(1.0L, -63);
    return one + tiny != one;
}

double RoundDecByLongDouble(double x, int digits, int mode) {
    const long double f = (digits >= 1 && digits <= 14) ? std::pow(10.0L, digits) : 1.0L;
    volatile long double a = std::fabs(static_cast<long double>(x)) * f;
    if (mode == 1) a = a + 0.9L;
    else if (mode != 0) a = a + 0.5L;
    a = std::trunc(a);
    volatile long double r = a / f;
    const double d = static_cast<double>(r);
    return x < 0 ? -d : d;
}

double PointDistByLongDouble(double x1, double y1, double x2, double y2) {
    volatile long double dx = static_cast<long double>(x2) - x1;
    volatile long double dy = static_cast<long double>(y2) - y1;
    volatile long double dx2 = dx * dx;
    volatile long double dy2 = dy * dy;
    volatile long double s = std::sqrt(dx2 + dy2);
    return static_cast<double>(s);
}

double TenthNanoByLongDouble(double d) {
    volatile long double q = static_cast<long double>(d) / 1e-10L;
    q = std::trunc(q + 0.5L);
    volatile long double r = q * 1e-10L;
    return static_cast<double>(r);
}

TEST(Extended, AgreesWithAnExtendedLongDouble) {
    if (!LongDoubleIsExtended()) SKIP_FOR_PLATFORM("long double here has no 64-bit mantissa in use");
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> coordinate(-1e5, 1e5);
    const auto anyDouble = [&] {
        double x;
        do x = std::bit_cast<double>(random());
        while (!std::isfinite(x));
        return x;
    };
    for (int k = 0; k < 200000; ++k) {
        const bool drawing = k % 2 == 0;
        double x = drawing ? coordinate(random) : anyDouble();
        if (k % 4 == 0) x = std::round(x * 1000) / 1000;  // few decimals: where a tenth or a half meets
        const int digits = static_cast<int>(random() % 18) - 1;
        const int mode = static_cast<int>(random() % 3);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundDec(x, digits, mode)),
                  std::bit_cast<std::uint64_t>(RoundDecByLongDouble(x, digits, mode)))
            << x << " " << digits << " " << mode;
        const double x1 = drawing ? coordinate(random) : anyDouble();
        const double y1 = drawing ? coordinate(random) : anyDouble();
        const double y2 = drawing ? coordinate(random) : anyDouble();
        const double length = PointDist(x1, y1, x, y2);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(length),
                  std::bit_cast<std::uint64_t>(PointDistByLongDouble(x1, y1, x, y2)))
            << x1 << " " << y1 << " " << x << " " << y2;
        if (length < 1e8) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundToTenthNano(length)),
                      std::bit_cast<std::uint64_t>(TenthNanoByLongDouble(length)))
                << length;
        }
    }
}

TEST(Extended, ArithmeticRoundsToNearestEven) {
    using namespace extended;
    const Real one = FromInteger(1);
    // 1 + 2^-64 is a tie between 1 and 1 + 2^-63: to even, 1.
    const Real half_ulp = FromDouble(std::ldexp(1.0, -64));
    EXPECT_EQ(Add(one, half_ulp).mantissa, std::uint64_t{1} << 63);
    // A little more than the tie rounds up.
    const Real more = Add(half_ulp, FromDouble(std::ldexp(1.0, -120)));
    EXPECT_EQ(Add(one, more).mantissa, (std::uint64_t{1} << 63) + 1);
    // Far apart: the small value only decides ties; 1 - tiny stays 1.
    EXPECT_EQ(ToDouble(Subtract(one, FromDouble(1e-300))), 1.0);
    EXPECT_EQ(ToDouble(Subtract(FromDouble(2.5), FromDouble(2.5))), 0.0);
    EXPECT_EQ(ToDouble(SquareRoot(FromInteger(144))), 12.0);
    EXPECT_EQ(ToDouble(Divide(FromInteger(1), FromInteger(4))), 0.25);
    EXPECT_EQ(ToDouble(Truncate(FromDouble(-7.9))), -7.0);
    EXPECT_EQ(ToDouble(Truncate(FromDouble(0.9))), 0.0);
    // Stored into a Double: overflow to infinity, subnormals kept.
    EXPECT_EQ(ToDouble(Multiply(FromDouble(1e300), FromDouble(1e300))), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ToDouble(FromDouble(5e-324)), 5e-324);
    EXPECT_EQ(ToDouble(Divide(FromDouble(5e-324), FromInteger(2))), 0.0);  // a tie: to even, 0
    EXPECT_EQ(ToDouble(Divide(FromDouble(5e-324), FromInteger(3))), 0.0);
    EXPECT_EQ(ToDouble(Multiply(FromDouble(5e-324), FromDouble(0.75))), 5e-324);
}

}  // namespace
