// Number forms of the exchange file and the preset file.
//
// ToInt:   [spaces] [+|-] ( digits | ("$"|"x"|"X"|"0x"|"0X") hexdigits )
// ToFloat: [spaces] [+|-] digits* ["." digits*] [("E"|"e") [+|-] digits+]
// Leading spaces are U+0020 only; nothing may follow; every other text is 0.
#include "util/MyFunc.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <algorithm>
#include <string>

#include "util/DecimalDigits.h"
#include "util/Extended.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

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
            const int d = HexValue(s[i]);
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

std::u16string IntStr(std::int32_t n) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::u16string(buffer, result.ptr);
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
    // takes the checked text without its sign as it stands.
    std::array<char, 128> small;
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

std::u16string FloatStr(double x) {
    if (std::isnan(x)) return std::signbit(x) ? u"-NAN" : u"NAN";
    if (std::isinf(x)) return x < 0 ? u"-INF" : u"INF";
    if (x == 0.0) return u"0";

    // Stage 1: 18 significant digits of |x|, correctly rounded (ties to even).
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 17);
    // buffer: d.ddddddddddddddddde[+-]XX
    char digits[19];
    int count = 0;
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    int E = exponent + 1;  // |x| = 0.d1d2... * 10^E

    // Stage 2: 15 significant digits, a following 5 or more rounding up.
    int kept = 15;
    if (digits[15] >= '5') {
        int k = 14;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k < 0) {
            digits[0] = '1';
            for (int j = 1; j < 15; ++j) digits[j] = '0';
            ++E;
        } else {
            ++digits[k];
        }
    }
    while (kept > 1 && digits[kept - 1] == '0') --kept;

    // Always ".": the host and ToFloat read no other decimal mark, whatever
    // the regional settings say.
    constexpr char16_t point = u'.';
    std::u16string out;
    if (std::signbit(x)) out += u'-';
    if (E >= -3 && E <= 15) {
        if (E <= 0) {
            out += u'0';
            out += point;
            out.append(static_cast<std::size_t>(-E), u'0');
            out.append(digits, digits + kept);
        } else {
            for (int k = 0; k < E; ++k) out += k < kept ? static_cast<char16_t>(digits[k]) : u'0';
            if (kept > E) {
                out += point;
                out.append(digits + E, digits + kept);
            }
        }
    } else {
        out += static_cast<char16_t>(digits[0]);
        if (kept > 1) {
            out += point;
            out.append(digits + 1, digits + kept);
        }
        out += u'E';
        out += IntStr(E - 1);
    }
    return out;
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
