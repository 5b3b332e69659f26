// The writer and the reader speak one format: for random valid arguments,
// every line a drawing command writes, read back through the reader's line
// interpreter into a fresh exchange data object, gives one element of the
// expected kind with the same values, as far as FloatStr's 15 significant
// digits keep them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "tests/common/TJGdataTestAccess.h"
#include "util/MyFunc.h"

namespace {

// Feeds the writer's buffer to A::ParseLine, line by line from 0 to t_MemN - 1, in order. It
// returns the new object whose tables the reader filled, leaving the writer untouched.
std::unique_ptr<TJGdata> ReadBack(const TJGdata& writer) {
    auto reader = std::make_unique<TJGdata>();
    for (std::int32_t i = 0; i < writer.t_MemN; ++i) A::ParseLine(*reader, writer.t_Mem[static_cast<std::size_t>(i)]);
    return reader;
}

::testing::AssertionResult Same(double written, double read) {
    // The tolerance is relative, 1e-14 of |written|, with a floor of 1e-14 absolute. For example,
    // 2e7 may differ by 2e-7, while 3e-5 may differ only by 1e-14. Fifteen significant digits stay
    // well inside this bound.
    if (std::fabs(written - read) <= 1e-14 * std::max(1.0, std::fabs(written))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << testing::PrintToString(written) << " read back as "
                                         << testing::PrintToString(read);
}

// A seeded mt19937 with a fixed seed gives each run the same values, as long as the calls are made
// in the same order. Every method draws from the one rng_, so adding a draw shifts every value
// after it.
class Values {
public:
    explicit Values(std::uint32_t seed) : rng_(seed) {}

    // Any magnitude from 1e-5 to 1e8, either sign, with all digits in use.
    double Any() {
        const double mantissa = std::uniform_real_distribution<double>(-10.0, 10.0)(rng_);
        // The mantissa lies in [-10, 10) and the power of ten runs from -5 to 7. For example,
        // mantissa 3.7 and exponent -5 give 3.7e-5, and 9.9 and 7 give 9.9e7.
        return mantissa * std::pow(10.0, std::uniform_int_distribution<int>(-5, 7)(rng_));
    }
    double Fraction() { return std::uniform_real_distribution<double>(0.01, 0.99)(rng_); }
    // Adding 1e-3 to the absolute value keeps radii at least 0.001 and never zero.
    double Positive() { return std::fabs(Any()) + 1e-3; }
    // Int(0, 1) picks the sign, and Positive supplies a magnitude of at least 1e-3.
    double NonZero() { return (Int(0, 1) != 0 ? 1 : -1) * Positive(); }
    // Both bounds are inclusive, as uniform_int_distribution draws from [lo, hi].
    std::int32_t Int(std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng_); }
    template <std::size_t N>
    std::int32_t OneOf(const std::int32_t (&choices)[N]) { return choices[static_cast<std::size_t>(Int(0, N - 1))]; }

    // Blanks, quotes and wide characters around at least one visible character.
    std::u16string Text() {
        // Ten units plus the string's terminating null make eleven array elements. The draw below
        // stops at index size - 2, so the null is never chosen.
        static constexpr char16_t kUnits[] = u" \"a1Z.\u3042\u3000,-";
        std::u16string s;
        const int n = Int(0, 12);
        for (int i = 0; i < n; ++i) s += kUnits[static_cast<std::size_t>(Int(0, std::size(kUnits) - 2))];
        // Between 0 and 12 random units are drawn, and then 'x' goes in at any position from 0 to
        // n. The result is n + 1 units long and may begin or end with blanks or quotes, which the
        // quote rule of the reader must keep.
        s.insert(static_cast<std::size_t>(Int(0, n)), 1, u'x');
        return s;
    }

private:
    std::mt19937 rng_;
};

// Each round writes and reads back every drawing command once, with fresh random values.
constexpr int kRounds = 200;

}  // namespace

TEST(WriterReaderRoundTrip, EveryDrawingCommandReadsBackAsItsElement) {
    // The fixed seed, together with SCOPED_TRACE(round), lets any failure be reproduced at the
    // same round.
    Values v(20261217);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        {
            const double x1 = v.Any(), y1 = v.Any(), x2 = v.Any(), y2 = v.Any();
            TJGdata jg;
            jg.S_Line(x1, y1, x2, y2);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntLineN, 1);
            const auto& e = r->EntLine[0];
            EXPECT_TRUE(Same(x1, e.x1) && Same(y1, e.y1) && Same(x2, e.x2) && Same(y2, e.y2));
            // A line written on its own reads back outside any polyline, so its CrvNo is 0.
            EXPECT_EQ(e.CrvNo, 0);
        }
        {
            TJGdata jg;
            double seg[3][4];
            for (auto& s : seg) {
                for (double& c : s) c = v.Any();
                jg.S_PLineSet(s[0], s[1], s[2], s[3]);
            }
            // S_PLineSet only collects segments, and S_PLine writes them. The three segments read
            // back as three lines sharing CrvNo 1, even though the random segments do not connect.
            jg.S_PLine();
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntLineN, 3);
            for (int i = 0; i < 3; ++i) {
                const auto& e = r->EntLine[static_cast<std::size_t>(i)];
                EXPECT_EQ(e.CrvNo, 1);
                EXPECT_TRUE(Same(seg[i][0], e.x1) && Same(seg[i][1], e.y1) && Same(seg[i][2], e.x2) &&
                            Same(seg[i][3], e.y2));
            }
        }
        {
            const double x = v.Any(), y = v.Any();
            TJGdata jg;
            jg.S_Ten(x, y);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntPntN, 1);
            EXPECT_TRUE(Same(x, r->EntPnt[0].px) && Same(y, r->EntPnt[0].py));
        }
        {
            const double x = v.Any(), y = v.Any(), bai = v.NonZero(), ang = v.Any();
            // The code range runs into negative values, so the written integer must read back with
            // its sign.
            const std::int32_t cod = v.Int(-7, 11);
            TJGdata jg;
            jg.S_Mark(x, y, bai, ang, cod);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntMarkN, 1);
            const auto& e = r->EntMark[0];
            EXPECT_TRUE(Same(x, e.px) && Same(y, e.py) && Same(bai, e.bai) && Same(ang, e.ang));
            EXPECT_EQ(e.cod, cod);
        }
        {
            const double x = v.Any(), y = v.Any(), cr = v.Positive();
            TJGdata jg;
            jg.S_Circle(x, y, cr);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntCircN, 1);
            const auto& e = r->EntCirc[0];
            EXPECT_TRUE(Same(x, e.cx) && Same(y, e.cy) && Same(cr, e.cr));
        }
        {
            const double x = v.Any(), y = v.Any(), cr = v.Positive(), sa = v.Any(), ea = v.Any(), he = v.NonZero(),
                         ka = v.Any();
            TJGdata jg;
            jg.S_Arc(x, y, cr, sa, ea, he, ka);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntArcN, 1);
            const auto& e = r->EntArc[0];
            EXPECT_TRUE(Same(x, e.cx) && Same(y, e.cy) && Same(cr, e.cr) && Same(sa, e.sa) && Same(ea, e.ea) &&
                        Same(he, e.he) && Same(ka, e.ka));
        }
        {
            const std::int32_t no = v.Int(0, 9);
            // x2 is drawn non-zero so the text always has a direction; WriteBackTest shows the
            // writer leaves out texts without direction.
            const double x1 = v.Any(), y1 = v.Any(), x2 = v.NonZero(), y2 = v.Any();
            const std::u16string text = v.Text();
            TJGdata jg;
            jg.S_Text(no, x1, y1, x2, y2, text);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntTextN, 1);
            const auto& e = r->EntText[0];
            EXPECT_EQ(e.no, no);
            EXPECT_TRUE(Same(x1, e.x1) && Same(y1, e.y1) && Same(x2, e.x2) && Same(y2, e.y2));
            EXPECT_EQ(e.st, text);
        }
        {
            const double lx1 = v.Any(), ly1 = v.Any(), lx2 = v.Any(), ly2 = v.Any();
            const double tx1 = v.Any(), ty1 = v.Any(), tx2 = v.Any(), ty2 = v.NonZero();
            // A text of one blank asks the writer to put the measured length in its place, so
            // about half the rounds take that path.
            const bool blank = v.Int(0, 1) != 0;
            const std::u16string text = blank ? u" " : v.Text();
            TJGdata jg;
            jg.S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, text);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntDimN, 1);
            EXPECT_EQ(r->EntLineN, 0);
            // A dimension reads back only into EntDim, adding nothing to the line or text tables.
            EXPECT_EQ(r->EntTextN, 0);
            const auto& e = r->EntDim[0];
            EXPECT_TRUE(Same(lx1, e.lin.x1) && Same(ly1, e.lin.y1) && Same(lx2, e.lin.x2) && Same(ly2, e.lin.y2));
            // The text number reads back as 2, as no number is passed to S_Dim.
            EXPECT_EQ(e.txt.no, 2);
            EXPECT_TRUE(Same(tx1, e.txt.x1) && Same(ty1, e.txt.y1) && Same(tx2, e.txt.x2) && Same(ty2, e.txt.y2));
            if (blank) {
                const double length = PointDist(lx1, ly1, lx2, ly2);
                // The margin is half a unit in the tenth decimal place plus 1e-14 relative. For
                // example, a length of 12.5 accepts a read value within about 5.0125e-11.
                EXPECT_NEAR(ToFloat(e.txt.st), length, 0.5e-10 + 1e-14 * length) << testing::PrintToString(e.txt.st);
            } else {
                EXPECT_EQ(e.txt.st, text);
            }
        }
        {
            const double x1 = v.Any(), y1 = v.Any(), x2 = v.Any(), y2 = v.Any(), x3 = v.Any(), y3 = v.Any(),
                         x4 = v.Any(), y4 = v.Any();
            TJGdata jg;
            jg.S_Solid2(x1, y1, x2, y2);
            jg.S_Solid3(x1, y1, x2, y2, x3, y3);
            // The three solids share their first corners, and each fills its own table with
            // exactly one record.
            jg.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntSld2N, 1);
            ASSERT_EQ(r->EntSld3N, 1);
            ASSERT_EQ(r->EntSld4N, 1);
            const auto& s2 = r->EntSld2[0];
            const auto& s3 = r->EntSld3[0];
            const auto& s4 = r->EntSld4[0];
            EXPECT_TRUE(Same(x1, s2.x1) && Same(y1, s2.y1) && Same(x2, s2.x2) && Same(y2, s2.y2));
            EXPECT_TRUE(Same(x1, s3.x1) && Same(y1, s3.y1) && Same(x2, s3.x2) && Same(y2, s3.y2) && Same(x3, s3.x3) &&
                        Same(y3, s3.y3));
            EXPECT_TRUE(Same(x1, s4.x1) && Same(y1, s4.y1) && Same(x2, s4.x2) && Same(y2, s4.y2) && Same(x3, s4.x3) &&
                        Same(y3, s4.y3) && Same(x4, s4.x4) && Same(y4, s4.y4));
        }
        {
            static constexpr std::int32_t kCodesC[] = {0, 5, 100, -1};
            // The codes come from fixed lists, and S_SolidD reads back into the EntSldE table, as
            // the counts below require.
            static constexpr std::int32_t kCodesD[] = {0, 100};
            const double x = v.Any(), y = v.Any(), cr = v.Positive(), he = v.NonZero(), ka = v.Any(), sa = v.Any(),
                         da = v.Any();
            // The factor lies between 0.01 and 0.99. For example, cr 4 and factor 0.25 give ri 1.
            const double ri = cr * v.Fraction();  // strictly inside the outer radius
            const std::int32_t codC = v.OneOf(kCodesC), codD = v.OneOf(kCodesD);
            TJGdata jg;
            jg.S_SolidC(x, y, cr, he, ka, sa, da, codC);
            jg.S_SolidD(x, y, cr, he, ka, sa, da, codD);
            jg.S_SolidO(x, y, cr, he, ka, sa, da, ri);
            jg.S_SolidG(x, y, cr, he, ka, sa, da, ri);
            const auto r = ReadBack(jg);
            ASSERT_EQ(r->EntSldCN, 1);
            ASSERT_EQ(r->EntSldEN, 1);
            ASSERT_EQ(r->EntSldON, 1);
            ASSERT_EQ(r->EntSldGN, 1);
            // The two kinds hold the same seven values and differ only in the code, which is
            // checked separately.
            for (const auto* e : {&r->EntSldC[0], &r->EntSldE[0]}) {
                EXPECT_TRUE(Same(x, e->cx) && Same(y, e->cy) && Same(cr, e->cr) && Same(he, e->he) &&
                            Same(ka, e->ka) && Same(sa, e->sa) && Same(da, e->da));
            }
            EXPECT_EQ(r->EntSldC[0].fl, codC);
            EXPECT_EQ(r->EntSldE[0].fl, codD);
            // O and G also carry the inner radius ri, so they are compared on eight values.
            for (const auto* e : {&r->EntSldO[0], &r->EntSldG[0]}) {
                EXPECT_TRUE(Same(x, e->cx) && Same(y, e->cy) && Same(cr, e->cr) && Same(he, e->he) &&
                            Same(ka, e->ka) && Same(sa, e->sa) && Same(da, e->da) && Same(ri, e->ri));
            }
        }
    }
}
