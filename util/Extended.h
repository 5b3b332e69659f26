// Extended-precision reals: a 64-bit mantissa with round-to-nearest-even after
// every operation, carried out in integer arithmetic so that RoundDec,
// PointDist and the dimension text give the same Double on every compiler and
// processor, whatever its own long double is.
//
// A finite value is (-1)^negative * mantissa * 2^exponent with the top bit of
// the mantissa set (or mantissa 0 for zero). The exponent range is not
// bounded: only ToDouble() can overflow (to an infinity) or underflow.
#pragma once

#include <cstdint>

namespace extended {

struct Real {
    bool negative = false;
    std::uint64_t mantissa = 0;  // 0 for zero, else bit 63 set
    std::int32_t exponent = 0;

    bool IsZero() const { return mantissa == 0; }
};

// Exact: every finite Double fits in 64 bits. Not for NaN or infinities.
Real FromDouble(double x);
Real FromInteger(std::uint64_t n);
// Rounded to the nearest Double (ties to even), as a store of an extended
// value into a Double does: an infinity beyond the range, subnormals below it.
double ToDouble(const Real& a);

Real Add(const Real& a, const Real& b);
Real Subtract(const Real& a, const Real& b);
Real Multiply(const Real& a, const Real& b);
// b must not be zero.
Real Divide(const Real& a, const Real& b);
// a must not be negative.
Real SquareRoot(const Real& a);
// The integer part: the fraction is cut toward zero.
Real Truncate(const Real& a);
Real Negate(Real a);

}  // namespace extended
