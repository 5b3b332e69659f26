// The rules that the record readers, the command writer and the element
// builders share: when geometry is degenerate, how a four-point solid
// reduces, which codes a circular solid takes, the text keywords and the
// text-kind rule, and the range of each attribute value. Private to the
// library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "util/MyFunc.h"

// --- Degenerate geometry ---------------------------------------------------------------

// Points, lengths and sizes closer than this (drawing units) are the same.
inline constexpr double kGeometryTolerance = 1e-10;

// Two points closer than the tolerance in x and in y.
inline bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < kGeometryTolerance && std::fabs(y1 - y2) < kGeometryTolerance;
}
inline bool IsZero(double v) { return std::fabs(v) <= kGeometryTolerance; }
// Signed: a negative radius is as missing as a zero one.
inline bool NoRadius(double r) { return r <= kGeometryTolerance; }

// What is left of a four-point solid whose corners coincide: two coinciding
// neighbours leave a triangle (`triangle` gets its three corners), coinciding
// opposite corners leave nothing; with no two corners coinciding `quad` runs.
// The first test that holds decides.
template <typename Triangle, typename Quad>
void ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  Triangle&& triangle, Quad&& quad) {
    if (Coincide(x1, y1, x2, y2)) return triangle(x1, y1, x3, y3, x4, y4);
    if (Coincide(x3, y3, x1, y1)) return;
    if (Coincide(x4, y4, x1, y1)) return triangle(x1, y1, x2, y2, x3, y3);
    if (Coincide(x3, y3, x2, y2)) return triangle(x1, y1, x2, y2, x4, y4);
    if (Coincide(x4, y4, x2, y2)) return;
    if (Coincide(x4, y4, x3, y3)) return triangle(x1, y1, x2, y2, x3, y3);
    quad();
}

// --- Marks -------------------------------------------------------------------------------------

// A mark's factor and code as the host takes them: a factor of none is 1, a
// code outside -7 to 11 is -3.
inline double MarkFactor(double bai) { return IsZero(bai) ? 1.0 : bai; }
inline std::int32_t MarkCode(std::int32_t cod) { return cod < -7 || cod > 11 ? -3 : cod; }

// --- Circular solids ---------------------------------------------------------------------

// The codes the host accepts for a circular solid ("sc") and an elliptic one ("se").
inline constexpr std::int32_t kSolidCCodes[] = {0, 5, 100, -1};
inline constexpr std::int32_t kSolidECodes[] = {0, 100};

inline bool AcceptsCode(std::span<const std::int32_t> codes, std::int32_t cod) {
    return std::find(codes.begin(), codes.end(), cod) != codes.end();
}

// --- Texts ----------------------------------------------------------------------------------

// The text keywords by text record kind, 0 ("ch") to 9 ("c2").
inline constexpr std::u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                        u"cp", u"ct", u"ck", u"cz", u"c2"};

// The text-kind rule: text kinds 1 to 10 take their sizes and colour from the
// drawing's table of text kinds; kind 0, and any other number, carries its own.
inline bool TakesKindTable(std::int32_t cn) { return cn >= 1 && cn <= 10; }

// --- Attribute values ------------------------------------------------------------------------

// The largest value of each attribute; values run from 0.
inline constexpr std::int32_t kMaxWid = 30000;     // line width
inline constexpr std::int32_t kMaxMbs = 8;         // "cc" setting
inline constexpr std::int32_t kMaxRGB = 0xFFFFFF;  // solid colour value
inline constexpr std::int32_t kMaxComponent = 255; // one component of an RGB value

// The colour number of a solid that carries its own RGB value.
inline constexpr std::int32_t kRgbColour = 10;

// v where it lies in low to high, else 0 (not the nearer bound).
inline std::int32_t ZeroIfOutside(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v < low || v > high ? 0 : v;
}

// An RGB value from its components, each outside 0 to 255 taken as 0.
inline std::int32_t RgbOrZeros(std::int32_t r, std::int32_t g, std::int32_t b) {
    return MakeRGB(ZeroIfOutside(r, 0, kMaxComponent), ZeroIfOutside(g, 0, kMaxComponent),
                   ZeroIfOutside(b, 0, kMaxComponent));
}
