// A screen's pixel density, and the one rule that turns a size of the
// window's design (pixels at 96 dots per inch, as the layout is written and
// as the preset file keeps the window's geometry) into pixels at that
// density and back. The Win32 layout, the fonts, the grid's drawing, the
// splitter's limits and the stored geometry all scale through it.
#pragma once

#include <cstdint>
#include <limits>

namespace controls {

class TDpi {
public:
    // The density the window is designed at.
    static constexpr std::int32_t kDesign = 96;

    constexpr TDpi() = default;
    // A density below 1 (no answer from the system) counts as the design's.
    constexpr explicit TDpi(std::int32_t dotsPerInch) : dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : kDesign) {}

    constexpr std::int32_t DotsPerInch() const { return dotsPerInch_; }

    // A size of the design in pixels at this density.
    constexpr std::int32_t Scale(std::int32_t designPixels) const {
        return MulDiv(designPixels, dotsPerInch_, kDesign);
    }
    // Pixels at this density in pixels of the design. At a density of 96 or
    // more, Unscale(Scale(v)) gives v back for every v whose scaled size
    // fits: a size stored, shown and recorded again is the size stored.
    constexpr std::int32_t Unscale(std::int32_t pixels) const { return MulDiv(pixels, kDesign, dotsPerInch_); }

    constexpr bool operator==(const TDpi&) const = default;

    // value * numerator / denominator (denominator above 0), rounded as the
    // system's MulDiv rounds: to the nearest, a half away from zero. Where
    // the system answers -1 to a result beyond 32 bits, this keeps the
    // nearest value that fits.
    static constexpr std::int32_t MulDiv(std::int32_t value, std::int32_t numerator, std::int32_t denominator) {
        const std::int64_t product = std::int64_t{value} * numerator;
        const std::int64_t half = denominator / 2;
        const std::int64_t rounded = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
        constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
        constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(rounded > kMax ? kMax : rounded < kMin ? kMin : rounded);
    }

private:
    std::int32_t dotsPerInch_ = kDesign;
};

}  // namespace controls
