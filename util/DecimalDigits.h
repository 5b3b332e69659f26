// The digits of a decimal number text as ToFloat gathers them: up to 19
// significant digits exactly in a 64-bit integer, whether a non-zero digit
// follows them, and the power of ten at which they stand. The power is
// counted in 64 bits: a field may hold more zeros than a 32-bit count can
// number (a text of over 2 GB), and every digit can move it by one.
#pragma once

#include <cstdint>

struct TDecimalDigits {
    std::uint64_t mantissa = 0;  // the gathered digits
    int significant = 0;         // digits gathered since the first non-zero one
    bool cut = false;            // a non-zero digit came after the 19th
    std::int64_t scale = 0;      // the power of ten the mantissa is multiplied by

    // One digit of the whole part (fraction false) or of the fraction.
    void Add(unsigned digit, bool fraction) {
        if (significant < kKept) {
            if (significant > 0 || digit != 0) ++significant;
            mantissa = mantissa * 10 + digit;
            if (fraction) --scale;
        } else {
            if (digit != 0) cut = true;
            if (!fraction) ++scale;
        }
    }

    static constexpr int kKept = 19;  // digits that fit a 64-bit integer exactly
};
