// Number forms of the exchange file and the preset file.
//
// ToInt:   [spaces] [+|-] ( digits | ("$"|"x"|"X"|"0x"|"0X") hexdigits )
// ToFloat: [spaces] [+|-] digits* ["." digits*] [("E"|"e") [+|-] digits+]
// Leading spaces are U+0020 only; nothing may follow; every other text is 0.
#include "util/MyFunc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "util/DecimalDigits.h"
#include "util/Extended.h"
#include "util/UInt128.h"

namespace razodira {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::int32_t HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

char16_t HexDigit(std::int32_t n) { return u"0123456789ABCDEF"[n & 0xF]; }

std::int32_t ToInt(std::u16string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i >= n) return 0;

    bool hex = false;
    if (s[i] == u'$' || s[i] == u'x' || s[i] == u'X') {
        hex = true;
        ++i;
    } else if (s[i] == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return 0;

    std::uint64_t value = 0;
    if (hex) {
        for (; i < n; ++i) {
            const std::int32_t d = HexDigitValue(s[i]);
            if (d < 0) return 0;
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFull) return 0;
        }
        const auto bits = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    for (; i < n; ++i) {
        if (!IsDigit(s[i])) return 0;
        value = value * 10 + static_cast<unsigned>(s[i] - u'0');
        if (value > 2147483648ull) return 0;
    }
    if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    if (value > 2147483647ull) return 0;
    return static_cast<std::int32_t>(value);
}

std::int32_t ToInt(const std::u16string& s) { return ToInt(std::u16string_view(s)); }

std::int32_t ToInt(const char16_t* s) { return s == nullptr ? 0 : ToInt(std::u16string_view(s)); }

std::size_t IntChars(std::int32_t n, char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + kIntChars, n).ptr - out);
}

std::u16string IntStr(std::int32_t n) {
    char text[kIntChars];
    return std::u16string(text, text + IntChars(n, text));
}

namespace {

// For a checked decimal text without sign whose value lies beyond the range
// of a Double: whether it is beyond the top (rather than below the bottom).
bool DecimalMagnitudeAboveOne(std::string_view text) {
    std::int64_t position = 0;  // decimal exponent of the first significant digit, plus one
    bool seenPoint = false, seenDigit = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!seenDigit && c == '0') {
            if (seenPoint) --position;
        } else if (!seenDigit) {
            seenDigit = true;
            if (!seenPoint) ++position;
        } else if (!seenPoint) {
            ++position;
        }
    }
    std::int64_t exponent = 0;
    bool negativeExponent = false;
    if (i < text.size()) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        for (; i < text.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1000000000);
    }
    return position + (negativeExponent ? -exponent : exponent) > 0;
}

}  // namespace

double ToFloat(std::u16string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    const std::size_t start = i;
    if (start >= n) return 0.0;

    // Check the grammar and gather the digits.
    TDecimalDigits gathered;
    std::size_t digits = 0;
    const auto gather = [&](bool fraction) {
        for (; i < n && IsDigit(s[i]); ++i, ++digits) gathered.Add(static_cast<unsigned>(s[i] - u'0'), fraction);
    };
    gather(false);
    if (i < n && s[i] == u'.') {
        ++i;
        gather(true);
    }
    int exponent = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) exponentNegative = s[i++] == u'-';
        if (i >= n || !IsDigit(s[i])) return 0.0;
        for (; i < n && IsDigit(s[i]); ++i) {
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - u'0');
        }
        if (exponentNegative) exponent = -exponent;
    }
    if (i != n) return 0.0;
    if (digits == 0) return 0.0;  // ".", ".e5": no digit at all

    // Most fields of a drawing: an exact integer of at most 53 bits and an
    // exact power of ten make one correctly rounded multiplication or
    // division.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::int64_t power = gathered.scale + exponent;
    if (!gathered.cut && gathered.mantissa <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
        double value = static_cast<double>(gathered.mantissa);
        value = power < 0 ? value / kPowers[-power] : value * kPowers[power];
        return negative ? -value : value;
    }

    // Everything else goes to the correctly rounded standard reader, which
    // takes the checked text without its sign as it stands (copied into
    // `small`, or into `large` when longer).
    std::array<char, 128> small{};
    std::string large;
    char* text = small.data();
    const std::size_t length = n - start;
    if (length > small.size()) {
        large.resize(length);
        text = large.data();
    }
    for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>(s[start + k]);
    double value = 0.0;
    const auto result = std::from_chars(text, text + length, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a Double: a tiny value is 0, a huge one the
        // largest Double, so that the 15-digit text of a value near the top
        // of the range (written as slightly above it) reads back close by.
        value = DecimalMagnitudeAboveOne(std::string_view(text, length)) ? std::numeric_limits<double>::max() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != text + length) {
        return 0.0;
    }
    return negative ? -value : value;
}

double ToFloat(const std::u16string& s) { return ToFloat(std::u16string_view(s)); }

double ToFloat(const char16_t* s) { return s == nullptr ? 0.0 : ToFloat(std::u16string_view(s)); }

namespace {

constexpr std::uint64_t k1e14 = 100'000'000'000'000ull;
constexpr std::uint64_t k1e15 = 10 * k1e14;
constexpr std::uint64_t k1e17 = 100 * k1e15;
constexpr std::uint64_t k1e18 = 10 * k1e17;

// 10^0 to 10^22 as exact integers.
constexpr auto kPowersOfTen = [] {
    std::array<UInt128, 23> powers{};
    UInt128 p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// The digits FloatStr writes: `count` significant digits (1 to 15, the last
// not 0) and E, with |x| = 0.d1d2... * 10^E. The digits after the count are
// '0', so that the form below can copy them in fixed-size steps.
struct TSignificand {
    char digits[32];
    int count;
    int exponent;
};

// "00" to "99": two digits per division.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
        pairs[static_cast<std::size_t>(2 * k)] = static_cast<char>('0' + k / 10);
        pairs[static_cast<std::size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
}();

// The eight digits of v < 10^8, leading zeros included: two halves of four
// and four pairs, each step independent of its neighbour.
void EightDigits(std::uint32_t v, char* out) {
    const std::uint32_t high = v / 10000, low = v % 10000;
    std::memcpy(out, &kDigitPairs[2 * (high / 100)], 2);
    std::memcpy(out + 2, &kDigitPairs[2 * (high % 100)], 2);
    std::memcpy(out + 4, &kDigitPairs[2 * (low / 100)], 2);
    std::memcpy(out + 6, &kDigitPairs[2 * (low % 100)], 2);
}

// How many of the 16 characters at p come before the trailing '0's (p[0] is
// not '0'): one test per eight characters rather than one per character.
int CountBeforeTrailingZeros(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kZeros = 0x3030303030303030ull, kLow = 0x7F7F7F7F7F7F7F7Full;
        int count = 0;
        for (int half = 0; half < 2; ++half) {
            std::uint64_t w;
            std::memcpy(&w, p + 8 * half, 8);
            w ^= kZeros;
            // The top bit of every byte that is not '0'.
            const std::uint64_t nonZero = (((w & kLow) + kLow) | w) & ~kLow;
            if (nonZero != 0) count = 8 * half + (63 - std::countl_zero(nonZero)) / 8 + 1;
        }
        return count;
    } else {
        int count = 16;
        while (p[count - 1] == '0') --count;
        return count;
    }
}

// Steps 2 and 3 of the form: 18 significant digits n (10^17 <= n < 10^18,
// the 18th already rounded) at decimal exponent E are rounded to 15, a
// following 5 or more rounding up, and lose their trailing zeros.
TSignificand FifteenOf(std::uint64_t n, int E) {
    std::uint64_t kept = n / 1000;
    if (n % 1000 >= 500) ++kept;
    if (kept == k1e15) {  // 999...9 became 1000...0
        kept = k1e14;
        ++E;
    }
    TSignificand s;
    s.exponent = E;
    char sixteen[16];  // the 15 digits after a leading zero
    EightDigits(static_cast<std::uint32_t>(kept / 100'000'000), sixteen);
    EightDigits(static_cast<std::uint32_t>(kept % 100'000'000), sixteen + 8);
    std::memcpy(s.digits, sixteen + 1, 15);
    std::memset(s.digits + 15, '0', sizeof s.digits - 15);
    s.count = CountBeforeTrailingZeros(s.digits);
    return s;
}

// 18 significant digits of |x|, the 18th rounded half to even, computed
// exactly in integers: |x| = m * 2^e and n = |x| * 10^q for the q that gives
// 18 digits, its fraction deciding the rounding. For 1e-5 <= |x| < 1e18,
// where m * 10^q fits in 128 bits, which holds every number of a drawing.
bool EighteenDigitsExactly(double magnitude, std::uint64_t& n, int& E) {
    if (!(magnitude >= 1e-5 && magnitude < 1e18)) return false;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int field = static_cast<int>(bits >> 52);  // a normal number: the sign bit is clear
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = field - 1075;
    // floor(log10 |x|) is floor(e2 * log10 2) or one more, e2 the binary
    // exponent; the smaller is tried first (-5 at least here).
    int D = std::max((field - 1023) * 78913 >> 18, -5);
    for (;;) {
        const UInt128 scaled = kPowersOfTen[static_cast<std::size_t>(17 - D)] * m;
        if (e >= 0) {
            n = static_cast<std::uint64_t>(scaled << e);  // an integer below 10^18: nothing to round
            if (n >= k1e18) {
                ++D;
                continue;
            }
        } else {
            const UInt128 whole = scaled >> -e;
            if (whole >= k1e18) {  // 19 digits: the larger exponent holds
                ++D;
                continue;
            }
            const UInt128 rest = scaled - (whole << -e);
            const UInt128 half = UInt128{1} << (-e - 1);
            n = static_cast<std::uint64_t>(whole);
            if (rest > half || (rest == half && (n & 1) != 0)) ++n;
        }
        E = D + 1;
        if (n == k1e18) {
            n = k1e17;
            ++E;
        }
        return true;
    }
}

TSignificand SignificandOf(double magnitude) {
    std::uint64_t n = 0;
    int E = 0;
    if (EighteenDigitsExactly(magnitude, n, E)) return FifteenOf(n, E);

    // Every other magnitude (tiny, huge, subnormal): 18 significant digits,
    // correctly rounded with ties to even, from the standard formatter.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    // buffer: d.ddddddddddddddddde[+-]XX
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') n = n * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    return FifteenOf(n, exponent + 1);
}

}  // namespace

std::size_t FloatChars(double x, char* out) {
    char* o = out;
    const auto put = [&o](std::string_view text) {
        for (const char c : text) *o++ = c;
    };
    if (std::isnan(x)) {
        put(std::signbit(x) ? "-NAN" : "NAN");
        return static_cast<std::size_t>(o - out);
    }
    if (std::isinf(x)) {
        put(x < 0 ? "-INF" : "INF");
        return static_cast<std::size_t>(o - out);
    }
    if (x == 0.0) {
        *o++ = '0';
        return 1;
    }
    const TSignificand s = SignificandOf(std::fabs(x));
    const int E = s.exponent;
    const int kept = s.count;
    // Always ".": the host and ToFloat read no other decimal mark, whatever
    // the regional settings say.
    constexpr char point = '.';
    *o = '-';
    o += std::signbit(x) ? 1 : 0;
    // Digits go in 16 at a time (the ones after the count are '0'); the
    // position then moves on by as many as belong to the text. No step
    // writes past out + kFloatChars.
    if (E >= 1 && E <= 15) {
        std::memcpy(o, s.digits, 16);  // the whole part, padded with zeros
        o += E;
        if (kept > E) {
            *o++ = point;
            std::memcpy(o, s.digits + E, 16);
            o += kept - E;
        }
    } else if (E <= 0 && E >= -3) {
        std::memcpy(o, "0.000", 5);
        o += 2 - E;
        std::memcpy(o, s.digits, 16);
        o += kept;
    } else {
        *o++ = s.digits[0];
        if (kept > 1) {
            *o++ = point;
            std::memcpy(o, s.digits + 1, 16);
            o += kept - 1;
        }
        *o++ = 'E';
        o = std::to_chars(o, out + kFloatChars, E - 1).ptr;
    }
    return static_cast<std::size_t>(o - out);
}

std::u16string FloatStr(double x) {
    char text[kFloatChars];
    const std::size_t length = FloatChars(x, text);
    return std::u16string(text, text + length);
}

namespace {

// The constants as an extended-precision reader of "0.5", "0.9" and "1e-10"
// holds them: correctly rounded to 64 bits.
const extended::Real& Half() {
    static const extended::Real value = extended::Divide(extended::FromInteger(1), extended::FromInteger(2));
    return value;
}

const extended::Real& NineTenths() {
    static const extended::Real value = extended::Divide(extended::FromInteger(9), extended::FromInteger(10));
    return value;
}

const extended::Real& TenthNano() {
    static const extended::Real value =
        extended::Divide(extended::FromInteger(1), extended::FromInteger(10'000'000'000ull));
    return value;
}

}  // namespace

double RoundDec(double x, std::int32_t digits, std::int32_t mode) {
    if (!std::isfinite(x)) return x;  // an extended NaN or infinity passes every step unchanged
    std::uint64_t factor = 1;
    if (digits >= 1 && digits <= 14) {
        for (std::int32_t k = 0; k < digits; ++k) factor *= 10;
    }
    const extended::Real f = extended::FromInteger(factor);
    extended::Real a = extended::Multiply(extended::FromDouble(std::fabs(x)), f);
    if (mode == 1) {
        a = extended::Add(a, NineTenths());
    } else if (mode != 0) {
        a = extended::Add(a, Half());
    }
    a = extended::Truncate(a);
    const double r = extended::ToDouble(extended::Divide(a, f));
    return x < 0 ? -r : r;
}

double PointDist(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
        const double dx = x2 - x1;
        const double dy = y2 - y1;
        return std::sqrt(dx * dx + dy * dy);
    }
    const extended::Real dx = extended::Subtract(extended::FromDouble(x2), extended::FromDouble(x1));
    const extended::Real dy = extended::Subtract(extended::FromDouble(y2), extended::FromDouble(y1));
    const extended::Real sum = extended::Add(extended::Multiply(dx, dx), extended::Multiply(dy, dy));
    return extended::ToDouble(extended::SquareRoot(sum));
}

double RoundToTenthNano(double d) {
    if (!std::isfinite(d)) return d;
    // trunc(|d| / 1e-10 + 0.5) * 1e-10, each step rounded to 64 bits.
    extended::Real q = extended::Divide(extended::FromDouble(std::fabs(d)), TenthNano());
    q = extended::Truncate(extended::Add(q, Half()));
    const double r = extended::ToDouble(extended::Multiply(q, TenthNano()));
    return d < 0 ? -r : r;
}

std::int32_t MakeRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(g) * 256u +
                                     static_cast<std::uint32_t>(b) * 65536u);
}

}  // namespace razodira
