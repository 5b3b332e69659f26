// An unsigned 128-bit integer in standard C++, for the exact steps of the
// number writer (FloatStr) and of the extended-precision reals: a product of
// two 64-bit integers and what is done with it (shifts, sums, comparisons,
// a quotient by a 64-bit divisor). Arithmetic is modulo 2^128, as for any
// unsigned type. Private to util.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

class UInt128 {
public:
    constexpr UInt128() = default;
    // Every unsigned value converts, as into any wider unsigned type.
    constexpr UInt128(std::uint64_t low) : high_(0), low_(low) {}
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr std::uint64_t High() const { return high_; }
    constexpr std::uint64_t Low() const { return low_; }
    // The lowest 64 bits, as a cast to a narrower unsigned type gives them.
    constexpr explicit operator std::uint64_t() const { return low_; }

    // The full product of two 64-bit integers: four products of 32-bit
    // halves, the middle ones summed with their carries.
    static constexpr UInt128 Product(std::uint64_t a, std::uint64_t b) {
        constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
        const std::uint64_t aLow = a & kHalf, aHigh = a >> 32, bLow = b & kHalf, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh, highLow = aHigh * bLow;
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kHalf) + (highLow & kHalf);
        return {aHigh * bHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kHalf)};
    }

    // The number of bits up to the highest one set; 0 for 0.
    constexpr int BitWidth() const {
        return high_ != 0 ? 64 + static_cast<int>(std::bit_width(high_)) : static_cast<int>(std::bit_width(low_));
    }

    friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
    // Declared high before low: the member-wise order is the numeric one.
    friend constexpr std::strong_ordering operator<=>(const UInt128&, const UInt128&) = default;

    friend constexpr UInt128 operator+(const UInt128& a, const UInt128& b) {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1u : 0u), low};
    }
    friend constexpr UInt128 operator-(const UInt128& a, const UInt128& b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1u : 0u), a.low_ - b.low_};
    }
    // Modulo 2^128: the high halves' products reach only the top 64 bits.
    friend constexpr UInt128 operator*(const UInt128& a, const UInt128& b) {
        const UInt128 low = Product(a.low_, b.low_);
        return {low.high_ + a.high_ * b.low_ + a.low_ * b.high_, low.low_};
    }
    friend constexpr UInt128 operator&(const UInt128& a, const UInt128& b) { return {a.high_ & b.high_, a.low_ & b.low_}; }
    friend constexpr UInt128 operator|(const UInt128& a, const UInt128& b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    // Shifts by 0 to 127 bits.
    friend constexpr UInt128 operator<<(const UInt128& a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {a.low_ << (n - 64), 0};
        return {(a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n};
    }
    friend constexpr UInt128 operator>>(const UInt128& a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {0, a.high_ >> (n - 64)};
        return {a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n))};
    }

    // Quotient and remainder by a divisor that is not 0.
    struct TDivision;
    static constexpr TDivision Divide(const UInt128& a, std::uint64_t divisor);
    friend constexpr UInt128 operator/(const UInt128& a, std::uint64_t divisor);
    friend constexpr std::uint64_t operator%(const UInt128& a, std::uint64_t divisor);

    constexpr UInt128& operator+=(const UInt128& b) { return *this = *this + b; }
    constexpr UInt128& operator-=(const UInt128& b) { return *this = *this - b; }
    constexpr UInt128& operator*=(const UInt128& b) { return *this = *this * b; }
    constexpr UInt128& operator|=(const UInt128& b) { return *this = *this | b; }
    constexpr UInt128& operator<<=(int n) { return *this = *this << n; }
    constexpr UInt128& operator++() { return *this += 1u; }
    constexpr UInt128& operator--() { return *this -= 1u; }

private:
    // (high * 2^64 + low) / divisor, for high < divisor, so that the quotient
    // fits 64 bits: long division in 32-bit digits on the divisor shifted
    // until its top bit is set, each digit estimated from the top digits and
    // corrected at most twice.
    static constexpr std::uint64_t DivideWord(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                              std::uint64_t& remainder) {
        constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
        const int shift = std::countl_zero(divisor);
        const std::uint64_t d = divisor << shift;
        const std::uint64_t dHigh = d >> 32, dLow = d & (kBase - 1);
        const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
        const std::uint64_t rest = low << shift;
        const std::uint64_t restHigh = rest >> 32, restLow = rest & (kBase - 1);
        const auto digit = [&](std::uint64_t part, std::uint64_t next) {
            std::uint64_t q = part / dHigh, r = part - q * dHigh;
            while (q >= kBase || q * dLow > kBase * r + next) {
                --q;
                r += dHigh;
                if (r >= kBase) break;
            }
            return q;
        };
        const std::uint64_t q1 = digit(top, restHigh);
        const std::uint64_t middle = top * kBase + restHigh - q1 * d;
        const std::uint64_t q0 = digit(middle, restLow);
        remainder = (middle * kBase + restLow - q0 * d) >> shift;
        return q1 * kBase + q0;
    }

    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

struct UInt128::TDivision {
    UInt128 quotient;
    std::uint64_t remainder;
};

constexpr UInt128::TDivision UInt128::Divide(const UInt128& a, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    const std::uint64_t quotientHigh = a.high_ / divisor;
    const std::uint64_t quotientLow = DivideWord(a.high_ % divisor, a.low_, divisor, remainder);
    return {UInt128(quotientHigh, quotientLow), remainder};
}

constexpr UInt128 operator/(const UInt128& a, std::uint64_t divisor) { return UInt128::Divide(a, divisor).quotient; }

constexpr std::uint64_t operator%(const UInt128& a, std::uint64_t divisor) {
    return UInt128::Divide(a, divisor).remainder;
}
