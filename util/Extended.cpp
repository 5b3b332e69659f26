// Extended-precision reals in integer arithmetic: every operation forms its
// exact result (or the exact result with a "sticky" flag for bits that lie
// far below the 64 kept ones) and rounds it once to 64 bits, ties to even.
#include "util/Extended.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "util/UInt128.h"

namespace extended {
namespace {

using Wide = UInt128;

int BitWidth(const Wide& v) { return v.BitWidth(); }

// (v + f) * 2^exponent rounded to 64 bits, where f is 0 when sticky is false
// and lies strictly between 0 and 1 when it is true. A sticky v always has
// more than 64 bits, so f only ever breaks ties.
Real Round(Wide v, std::int64_t exponent, bool sticky, bool negative) {
    if (v == 0) return Real{};
    const int width = BitWidth(v);
    Real r;
    r.negative = negative;
    if (width <= 64) {
        const int shift = 64 - width;
        r.mantissa = static_cast<std::uint64_t>(v) << shift;
        r.exponent = static_cast<std::int32_t>(exponent - shift);
        return r;
    }
    int shift = width - 64;
    std::uint64_t keep = static_cast<std::uint64_t>(v >> shift);
    const Wide rest = v & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    const bool up = rest > half || (rest == half && (sticky || (keep & 1) != 0));
    if (up) {
        ++keep;
        if (keep == 0) {  // carried out of the top bit
            keep = std::uint64_t{1} << 63;
            ++shift;
        }
    }
    r.mantissa = keep;
    r.exponent = static_cast<std::int32_t>(exponent + shift);
    return r;
}

bool MagnitudeLess(const Real& a, const Real& b) {
    if (a.exponent != b.exponent) return a.exponent < b.exponent;
    return a.mantissa < b.mantissa;
}

}  // namespace

Real FromDouble(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    std::int64_t exponent = -1074;
    if (field != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = field - 1075;
    }
    return Round(mantissa, exponent, false, negative);
}

Real FromInteger(std::uint64_t n) { return Round(n, 0, false, false); }

double ToDouble(const Real& a) {
    if (a.IsZero()) return a.negative ? -0.0 : 0.0;
    // Bits a Double keeps of this value: 53, fewer among the subnormals.
    const std::int64_t top = std::int64_t{a.exponent} + 63;
    const std::int64_t kept = top >= -1022 ? 53 : top + 1075;
    double magnitude = 0.0;
    if (kept >= 0) {
        const int drop = static_cast<int>(64 - kept);  // 11 to 64
        const Wide m = a.mantissa;
        Wide keep = m >> drop;
        const Wide rest = m & ((Wide{1} << drop) - 1);
        const Wide half = Wide{1} << (drop - 1);
        if (rest > half || (rest == half && (keep.Low() & 1) != 0)) ++keep;
        magnitude = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(keep)),
                               static_cast<int>(std::int64_t{a.exponent} + drop));
    }
    return a.negative ? -magnitude : magnitude;
}

Real Add(const Real& a, const Real& b) {
    if (a.IsZero()) return b;
    if (b.IsZero()) return a;
    const bool swap = MagnitudeLess(a, b);
    const Real& big = swap ? b : a;
    const Real& small = swap ? a : b;
    // The larger value gets 62 guard bits; the smaller is aligned to it,
    // exactly when it reaches that far, else with its lost bits made sticky.
    const std::int64_t distance = std::int64_t{big.exponent} - small.exponent;
    const Wide vBig = Wide{big.mantissa} << 62;
    const std::int64_t exponent = std::int64_t{big.exponent} - 62;
    Wide vSmall = 0;
    bool sticky = false;
    if (distance <= 62) {
        vSmall = Wide{small.mantissa} << static_cast<int>(62 - distance);
    } else {
        const std::int64_t shift = distance - 62;
        if (shift < 64) {
            vSmall = small.mantissa >> static_cast<int>(shift);
            sticky = (small.mantissa & ((std::uint64_t{1} << shift) - 1)) != 0;
        } else {
            sticky = true;
        }
    }
    if (big.negative == small.negative) return Round(vBig + vSmall, exponent, sticky, big.negative);
    const Wide difference = vBig - vSmall - (sticky ? 1 : 0);
    if (difference == 0 && !sticky) return Real{};
    return Round(difference, exponent, sticky, big.negative);
}

Real Negate(Real a) {
    if (!a.IsZero()) a.negative = !a.negative;
    return a;
}

Real Subtract(const Real& a, const Real& b) { return Add(a, Negate(b)); }

Real Multiply(const Real& a, const Real& b) {
    if (a.IsZero() || b.IsZero()) return Real{};
    return Round(Wide::Product(a.mantissa, b.mantissa), std::int64_t{a.exponent} + b.exponent, false,
                 a.negative != b.negative);
}

Real Divide(const Real& a, const Real& b) {
    if (a.IsZero() || b.IsZero()) return Real{};
    const Wide::TDivision division = Wide::Divide(Wide{a.mantissa, 0}, b.mantissa);
    Wide quotient = division.quotient;
    Wide remainder = division.remainder;
    std::int64_t exponent = std::int64_t{a.exponent} - b.exponent - 64;
    if (BitWidth(quotient) <= 64) {
        // One more quotient bit, so that rounding sees a guard bit.
        remainder <<= 1;
        quotient <<= 1;
        if (remainder >= b.mantissa) {
            remainder -= b.mantissa;
            quotient |= 1;
        }
        --exponent;
    }
    return Round(quotient, exponent, remainder != 0, a.negative != b.negative);
}

Real SquareRoot(const Real& a) {
    if (a.IsZero()) return Real{};
    // n in [2^126, 2^128) with an even exponent left over, so that the
    // integer root r lies in [2^63, 2^64).
    const bool odd = (a.exponent & 1) != 0;
    const Wide n = Wide{a.mantissa} << (odd ? 63 : 64);
    const std::int64_t exponent = (std::int64_t{a.exponent} - (odd ? 63 : 64)) / 2;
    // A floating estimate, a few Newton steps, then the exact integer root;
    // r stays below 2^64 so that r * r cannot wrap.
    constexpr std::uint64_t most = ~std::uint64_t{0};
    const auto clamp = [&](const Wide& v) { return v > Wide{most} ? most : static_cast<std::uint64_t>(v); };
    const double estimate = std::sqrt(std::ldexp(static_cast<double>(n.High()), 64) + static_cast<double>(n.Low()));
    std::uint64_t r = estimate >= 0x1p64 ? most : static_cast<std::uint64_t>(estimate);
    for (int k = 0; k < 3; ++k) r = clamp((Wide{r} + n / r) >> 1);
    const auto square = [](std::uint64_t v) { return Wide::Product(v, v); };
    while (square(r) > n) --r;
    while (r < most && square(r + 1) <= n) ++r;
    // sqrt(n) >= r + 1/2 exactly when n - r^2 > r; it is never equal.
    const Wide rest = n - square(r);
    const bool guard = rest > Wide{r};
    return Round((Wide{r} << 1) | Wide{guard ? 1u : 0u}, exponent - 1, rest != Wide{}, false);
}

Real Truncate(const Real& a) {
    if (a.IsZero() || a.exponent >= 0) return a;
    if (a.exponent <= -64) return Real{};
    Real r = a;
    r.mantissa &= ~((std::uint64_t{1} << -a.exponent) - 1);
    if (r.mantissa == 0) return Real{};
    return r;
}

}  // namespace extended
