// The 128-bit integer under the number writer and the extended reals:
// products, quotients and shifts at the edges where carries and the
// quotient's digit corrections happen, then a sweep held to the identity
// quotient * divisor + remainder.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "util/UInt128.h"

namespace {

constexpr std::uint64_t kMax = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

TEST(UInt128, ProductsCarryAcrossTheHalves) {
    struct Case {
        std::uint64_t a, b, high, low;
    };
    const Case cases[] = {
        {0, kMax, 0, 0},
        {1, kMax, 0, kMax},
        {kMax, kMax, kMax - 1, 1},                                  // (2^64 - 1)^2
        {kTop, 2, 1, 0},                                            // a carry into the high half only
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFE00000001u},         // 32-bit halves, no carry out
        {0x1'0000'0001u, 0xFFFF'FFFF'0000'0000u, 0xFFFFFFFFu, 0xFFFF'FFFF'0000'0000u},  // middle products reach both halves
        {10'000'000'000'000'000'000u, 10'000'000'000'000'000'000u,  // 10^19 * 10^19 = 10^38
         0x4B3B4CA85A86C47Au, 0x098A224000000000u},
    };
    for (const Case& c : cases) {
        const UInt128 p = UInt128::Product(c.a, c.b);
        EXPECT_EQ(p.High(), c.high) << c.a << " * " << c.b;
        EXPECT_EQ(p.Low(), c.low) << c.a << " * " << c.b;
        EXPECT_EQ(UInt128(c.a) * UInt128(c.b), p);
    }
    // Modulo 2^128, as any unsigned type.
    EXPECT_EQ(UInt128(kMax, kMax) + 1u, UInt128());
    EXPECT_EQ(UInt128() - 1u, UInt128(kMax, kMax));
    EXPECT_EQ(UInt128(1, 0) * UInt128(1, 0), UInt128());
}

TEST(UInt128, ShiftsAndOrder) {
    const UInt128 v(0x0123456789ABCDEFu, 0xFEDCBA9876543210u);
    EXPECT_EQ(v << 0, v);
    EXPECT_EQ(v >> 0, v);
    EXPECT_EQ(v << 4, UInt128(0x123456789ABCDEFFu, 0xEDCBA98765432100u));
    EXPECT_EQ(v >> 4, UInt128(0x00123456789ABCDEu, 0xFFEDCBA987654321u));
    EXPECT_EQ(v << 64, UInt128(0xFEDCBA9876543210u, 0));
    EXPECT_EQ(v >> 64, UInt128(0x0123456789ABCDEFu));
    EXPECT_EQ(UInt128(1) << 127, UInt128(kTop, 0));
    EXPECT_EQ(UInt128(kTop, 0) >> 127, UInt128(1));
    EXPECT_EQ(UInt128().BitWidth(), 0);
    EXPECT_EQ(UInt128(1).BitWidth(), 1);
    EXPECT_EQ(UInt128(kMax).BitWidth(), 64);
    EXPECT_EQ(UInt128(1, 0).BitWidth(), 65);
    EXPECT_EQ(UInt128(kTop, 0).BitWidth(), 128);
    EXPECT_LT(UInt128(kMax), UInt128(1, 0));  // the high half decides first
    EXPECT_LT(UInt128(1, 0), UInt128(1, 1));
    EXPECT_EQ(static_cast<std::uint64_t>(v), 0xFEDCBA9876543210u);
}

TEST(UInt128, QuotientsByA64BitDivisor) {
    struct Case {
        UInt128 n;
        std::uint64_t d;
        UInt128 quotient;
        std::uint64_t remainder;
    };
    const Case cases[] = {
        {UInt128(kMax, kMax), 3, UInt128(0x5555555555555555u, 0x5555555555555555u), 0},
        {UInt128(kMax, kMax), kMax, UInt128(1, 1), 0},
        {UInt128(kMax, kMax), 1, UInt128(kMax, kMax), 0},
        {UInt128(1, 0), kMax, UInt128(1), 1},
        {UInt128(5), 7, UInt128(0), 5},
        // A divisor whose low half is large: the estimated digit is corrected.
        {UInt128(kTop - 1, kMax), kTop + 1, UInt128(0xFFFFFFFFFFFFFFFEu), 1},
        {UInt128(0x7FFFFFFF'FFFFFFFFu, 0), 0x8000'0000'FFFF'FFFFu, UInt128(0xFFFFFFFE00000003u), 0x7FFFFFFB00000003u},
    };
    for (const Case& c : cases) {
        const UInt128::TDivision q = UInt128::Divide(c.n, c.d);
        EXPECT_EQ(q.quotient, c.quotient) << c.n.High() << ":" << c.n.Low() << " / " << c.d;
        EXPECT_EQ(q.remainder, c.remainder) << c.n.High() << ":" << c.n.Low() << " / " << c.d;
        EXPECT_EQ(c.n / c.d, c.quotient);
        EXPECT_EQ(c.n % c.d, c.remainder);
    }
}

// Any numerator and divisor, of every width: the quotient and remainder
// give the numerator back, the remainder lies below the divisor, and the
// quotient is the largest that does (one more would exceed the numerator).
TEST(UInt128, QuotientTimesDivisorPlusRemainderIsTheNumerator) {
    std::mt19937_64 random(128);
    const auto anyWidth = [&] {
        const auto cut = static_cast<int>(random() % 65);
        return cut == 64 ? std::uint64_t{0} : random() >> cut;
    };
    for (int k = 0; k < 200000; ++k) {
        const UInt128 n(anyWidth(), anyWidth());
        std::uint64_t d = anyWidth();
        if (d == 0) d = 1;
        const UInt128::TDivision q = UInt128::Divide(n, d);
        ASSERT_LT(q.remainder, d);
        ASSERT_LE(q.quotient.BitWidth() + UInt128(d).BitWidth(), 129);  // the product below cannot wrap
        ASSERT_EQ(q.quotient * d + q.remainder, n) << n.High() << ":" << n.Low() << " / " << d;
    }
}

}  // namespace
