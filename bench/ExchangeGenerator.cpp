// The synthetic exchange file of the benchmarks (ExchangeGenerator.h).
#include "bench/ExchangeGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace bench {
namespace {

// --- Word pools (every entry encodes in code page 932) ----------------------------

constexpr std::u16string_view kGroupNames[] = {
    u"1F", u"2F", u"3F", u"RF", u"B1F", u"配置図", u"立面図", u"断面図", u"矩計図", u"詳細図",
    u"1F 平面図", u"2F 平面図", u"Site plan", u"Elevations", u"仮設", u"外構図",
};
// Layer names written after "lyn"; each layer draws its own pick, so two layers can carry the same
// name.
constexpr std::u16string_view kLayerNames[] = {
    u"壁", u"柱", u"建具", u"寸法", u"文字", u"家具", u"設備", u"通り芯", u"仕上", u"補助線", u"外構",
    u"屋根", u"基礎", u"ハッチ", u"記号", u"敷地", u"植栽", u"電気", u"給排水", u"空調", u"Wall",
    u"Door", u"Window", u"Dim", u"Text", u"Grid", u"Hatch", u"Furniture", u"Site", u"Stair",
    u"Column", u"壁 芯", u"建具 記号", u"Fire exit", u"下書き", u"図枠",
};
// Strings for the 80% of text elements that TextString does not build itself; each is written
// after an opening quote as the rest of the line, so entries with spaces or quotes pass through
// whole.
constexpr std::u16string_view kTexts[] = {
    u"平面図", u"1階平面図", u"２階 平面図", u"配置図", u"立面図（東）", u"断面図 B-B", u"台所",
    u"居間", u"食堂", u"洋室", u"和室 8帖", u"寝室", u"納戸", u"浴室", u"洗面所", u"便所", u"玄関",
    u"広縁", u"廊下", u"階段", u"物入", u"押入", u"テラス", u"ポーチ", u"車庫", u"隣地境界線",
    u"道路中心線", u"方位", u"縮尺 1/50", u"工事名称：○○様邸改修工事", u"ＧＬ＋100", u"ＦＬ±0",
    u"天井高 CH=2450", u"開口 W1650×H2000", u"構造用合板 t=9", u"石膏ボード t=9.5 クロス貼り",
    u"複合フローリング t=12", u"外壁：モルタル下地 吹付仕上げ", u"屋根：化粧スレート葺き",
    u"基礎：布基礎", u"通り芯", u"Ｘ３", u"Ｙ１", u"備考", u"特記事項", u"E", u"S", u"C", u"X2",
    u"Y4", u"W3", u"D1", u"SD2", u"AW-5", u"GL+100", u"FL±0", u"CH=2450", u"S=1/50", u"SECTION B-B",
    u"Plan B  rev.3", u"Room 204", u"WC", u"MB", u"PS", u"UP", u"DN", u"900", u"1800", u"2,730",
    u"450", u"R=1200", u"Window \"W2\"", u" indented note", u"2x6 stud @303",
};
// Names written after "BL" in block elements, one uniform pick per block.
constexpr std::u16string_view kBlockNames[] = {
    u"窓W2", u"扉D2", u"便器", u"洗面台", u"浴槽", u"洗濯機", u"Desk", u"Sofa-B", u"Bike", u"Tree02",
    u"方位記号", u"図枠A2", u"通り芯記号", u"SD-3",
};
// Font lines are "cn\"$" plus one of these; the header sets the first, and TextKind keeps it in
// 90% of draws plus a quarter of the remaining 10%, about 92.5% in all.
constexpr std::u16string_view kFonts[] = {u"<ＭＳ ゴシック>", u"<ＭＳ 明朝>", u"<ＭＳ Ｐゴシック>", u"<Arial>"};
// Written once on the header's first line, after "file=".
constexpr std::u16string_view kDrawingFile = u"C:\\dwg\\○○様邸\\2F 平面図.jww";
// Keys a text line starts with in the 10% of texts not keyed "ch".
constexpr std::u16string_view kOtherTextKeys[] = {u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
// Prefixes of short labels such as "AW7": a prefix followed by a number from 1 to 30.
constexpr std::u16string_view kRoomPrefixes[] = {u"W", u"D", u"X", u"Y", u"AW", u"SD"};
// Solid colours: each style takes one of these, and a solid element uses its style's value in 80%
// of cases, else a fresh pick from here.
constexpr std::int32_t kSolidRgb[] = {255,     65280,    16711680, 8421504, 12632256,
                                      16777088, 8454143, 14737632, 4210752, 33023};
// Grid modules for coordinates: with module 455 a value of 1000 becomes round(2.198) * 455 = 910.
constexpr double kGridModules[] = {1, 5, 10, 50, 455, 910};
// Modules for angles, so a gridded angle lands on multiples such as 15 or 90 degrees.
constexpr double kAngleModules[] = {15, 30, 45, 90};

// What one item of the file is; the kinds other than polylines and texts make
// up the rest of the elements by the weights below.
enum class TKind { Line, Dim, Arc, Circle, Solid4, Point, Block, Solid3, Mark, Solid2, SolidC, SolidO, SolidE,
                   SolidG, Polyline, Text };
// Relative weights summing to 97; Line takes 60 / 97, about 62% of the elements that are neither
// polylines nor texts.
constexpr std::pair<TKind, double> kOtherWeights[] = {
    {TKind::Line, 60.0},  {TKind::Dim, 9.0},    {TKind::Arc, 8.0},    {TKind::Circle, 5.0}, {TKind::Solid4, 3.0},
    {TKind::Point, 3.0},  {TKind::Block, 2.0},  {TKind::Solid3, 1.5}, {TKind::Mark, 1.5},   {TKind::Solid2, 1.0},
    {TKind::SolidC, 1.0}, {TKind::SolidO, 1.0}, {TKind::SolidE, 0.5}, {TKind::SolidG, 0.5},
};

// --- Random numbers ----------------------------------------------------------------

// splitmix64: the same sequence for a seed on every machine, unlike the
// standard distributions, whose results the standard leaves to each library.
// No expression below draws twice: the order in which the operands of "+"
// are evaluated is the compiler's choice.
class TRandom {
public:
    // The seed is the whole state, so equal seeds give equal files.
    explicit TRandom(std::uint64_t seed) : state_(seed) {}

    // Each call advances the state by one fixed increment and mixes it; the file depends on the
    // exact count and order of draws, so one draw added or removed anywhere changes every later
    // value.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1) with 53 random bits.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    // One draw, in [low, high): Between(50, 3000) with a uniform 0.5 gives 1525.
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    // Uniform is below 1, so Chance(1) is true and Chance(0) is false.
    bool Chance(double p) { return Uniform() < p; }
    // 0 to n - 1.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    // Both ends are reachable: Inclusive(4, 10) takes Below(7), 0 to 6, giving 4 to 10.
    std::int32_t Inclusive(std::int32_t low, std::int32_t high) {
        return low + static_cast<std::int32_t>(Below(static_cast<std::size_t>(high - low + 1)));
    }
    // Picks take one draw each; the array overload takes the pool's size from its type.
    template <typename T>
    const T& Pick(std::span<const T> items) {
        return items[Below(items.size())];
    }
    template <typename T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

// --- Numbers ------------------------------------------------------------------------

// v rounded to `decimals` places; exact steps only (a product, std::round, a
// quotient), so the result is the same everywhere.
double RoundTo(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);  // exact for 0 to 22
    // RoundTo(2.345678, 4): scale 10000, round(23456.78) = 23457, divided back gives 2.3457.
    return std::round(v * scale) / scale;
}

// A number as the host writes it (FloatStr), never "-0".
std::u16string Num(double v) { return FloatStr(v == 0 ? 0.0 : v); }

// How the numbers of one element look: on a grid of a module, or rounded to
// a number of decimals.
class TNumberForm {
public:
    // The first draw chooses the form: below 0.28 a grid module (28%), below 0.48 one to three
    // decimals (20%), else four to ten decimals (52%); a second draw then picks the module or the
    // count.
    static TNumberForm Pick(TRandom& random, std::span<const double> modules) {
        const double r = random.Uniform();
        if (r < 0.28) return TNumberForm(random.Pick(modules), 0);
        return TNumberForm(0, r < 0.48 ? random.Inclusive(1, 3) : random.Inclusive(4, 10));
    }
    // Module form: 1234 on module 50 is round(24.68) * 50 = 1250; decimal form rounds to the
    // places. Both go through Num, so a rounded -0 is written as 0.
    std::u16string operator()(double v) const {
        return Num(module_ > 0 ? std::round(v / module_) * module_ : RoundTo(v, decimals_));
    }

private:
    // A module of 0 marks the decimal form; only Pick makes forms.
    TNumberForm(double module, int decimals) : module_(module), decimals_(decimals) {}
    double module_;
    int decimals_;
};

// --- Geometry -------------------------------------------------------------------------

struct TPoint {
    // Coordinates are kept and compared as the text written, so two points that round to the same
    // text count as equal.
    std::u16string x, y;
    bool operator==(const TPoint&) const = default;
};

// An A3 sheet at 1:100 in drawing units, placed so that some coordinates are negative.
constexpr double kX0 = -6300.0, kY0 = -4455.0, kWidth = 42000.0, kHeight = 29700.0;

// Raw offsets, applied to the unrounded position before formatting.
struct TVector {
    double x, y;
};

// A unit vector: along an axis with the given share, else any direction
// (a point of the unit disc made unit length: no trigonometry, whose last
// bit differs between libraries).
TVector Direction(TRandom& random, double axisShare) {
    static constexpr TVector kAxes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    // With the axisShare chance the direction is one of the four axes, taking one Pick draw after
    // the Chance draw.
    if (random.Chance(axisShare)) return random.Pick(kAxes);
    // Rejection sampling: squares outside the unit disc, or within 0.1 of the centre where
    // dividing by r would be unstable, are drawn again; about 78% of tries are kept.
    for (;;) {
        const double x = random.Between(-1, 1), y = random.Between(-1, 1);
        const double r2 = x * x + y * y;
        if (r2 > 0.01 && r2 <= 1.0) {
            const double r = std::sqrt(r2);
            return {x / r, y / r};
        }
    }
}

// --- The writer -------------------------------------------------------------------------

// One layer style in use: layer group, layer, colour, line type, width, text kind, solid colour.
struct TStyle {
    // Fields in the order of the style's attribute lines; Pen, Layer and TextKind read them from
    // the current style.
    std::int32_t lgrp, lay, col, ltp, wid, mjs, rgb;
};

// The attribute records the writer suppresses while their value holds, each
// judged by the last line of its kind.
enum TState { kLg, kLy, kLc, kLt, kLw, kCn, kCc, kFont, kPn, kStateCount };

// Appends lines to out_; Header must run before Item, since it fills styles_ and styleWeights_,
// which Item indexes, and seeds last_.
class TWriter {
public:
    TWriter(TRandom& random, std::u16string& out) : random_(random), out_(out) {}

    void Header();
    void Item(TKind kind, std::int32_t run);

private:
    // Every line ends with CR LF, whatever the platform.
    void Emit(std::u16string_view line) {
        out_ += line;
        out_ += u"\r\n";
    }
    // Writes the line unless it is the last one written of its kind.
    bool Set(TState state, const std::u16string& line) {
        // Only the last line of the same state is compared, so returning to an earlier value
        // writes it again.
        if (last_[state] == line) return false;
        last_[state] = line;
        Emit(line);
        return true;
    }
    // Repeats in the list weight a value: {1, 1, 2} gives 1 two-thirds of the time. One draw.
    std::int32_t OneOf(std::initializer_list<std::int32_t> values) {
        return values.begin()[random_.Below(values.size())];
    }

    // A point anywhere on the sheet, and its text in the element's number form.
    void RandomXY(double& x, double& y) {
        // Two draws, x first: x in [kX0, kX0 + kWidth), y in [kY0, kY0 + kHeight).
        x = kX0 + random_.Uniform() * kWidth;
        y = kY0 + random_.Uniform() * kHeight;
    }
    // Returns the text and leaves the unrounded values in x and y, so callers step on from the
    // exact position and rounding does not add up.
    TPoint RandomPoint(const TNumberForm& f, double& x, double& y) {
        RandomXY(x, y);
        return {f(x), f(y)};
    }
    std::array<TPoint, 2> TwoPoints(const TNumberForm& f, double low, double high, double axisShare);
    std::vector<TPoint> Chain(const TNumberForm& f, std::int32_t segments, bool closed);
    void SolidPolygon(const TNumberForm& f, std::size_t corners);

    void Layer();
    void Pen();
    void TextKind();
    void ElementFlags();
    std::u16string TextString();

    TRandom& random_;
    std::u16string& out_;
    // The last line written for each TState; Set compares against it, and Header seeds it.
    std::array<std::u16string, kStateCount> last_;
    std::vector<TStyle> styles_;
    std::vector<double> styleWeights_;  // cumulative: style i has weight 1 / (i + 1)
    // The current style; Item replaces it with a 12% chance per element.
    TStyle style_{};
};

// A single digit from HexDigit, used for group and layer numbers 0 to 15.
std::u16string Hex(std::int32_t n) { return std::u16string(1, HexDigit(n)); }

void TWriter::Header() {
    Emit(std::u16string(u"file=") + std::u16string(kDrawingFile));
    Emit(u"hk 0");
    // Appends each value after a space to the record name and writes the line.
    const auto numbers = [&](std::u16string line, std::initializer_list<double> values) {
        for (const double v : values) {
            line += u' ';
            line += Num(v);
        }
        Emit(line);
    };
    numbers(u"hs", {100, 100, 50, 200, 100, 30, 100, 100, 500, 100, 100, 20, 100, 100, 100, 1});
    numbers(u"hzs", {420, 297});
    numbers(u"hcw", {2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10});
    numbers(u"hch", {2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10});
    numbers(u"hcd", {0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1.5});
    numbers(u"hcc", {1, 1, 2, 2, 3, 3, 4, 5, 6, 7});
    Emit(u"bz");
    // The sheet's corners: (-6300, -4455) and (35700, 25245).
    numbers(u"hn", {kX0, kY0, kX0 + kWidth, kY0 + kHeight});
    // Ten fixed values, 90 zeros and 256 random values from Below(1 << 24), 0 to 16777215: 356
    // numbers on one line.
    std::u16string rgb = u"hrgb 16777215 0 16776960 65280 16711680 65535 16711935 255 0 8421504";
    for (int k = 0; k < 90; ++k) rgb += u" 0";
    for (int k = 0; k < 256; ++k) {
        rgb += u' ';
        rgb += IntStr(static_cast<std::int32_t>(random_.Below(1u << 24)));
    }
    Emit(rgb);
    // hp1 to hp4 with these suffixes, each a random point rounded to four places.
    static constexpr std::u16string_view kPointSuffixes[] = {u"", u"ln", u"ci", u"-"};
    for (std::int32_t n = 1; n <= 4; ++n) {
        double x, y;
        RandomXY(x, y);
        Emit(u"hp" + IntStr(n) + std::u16string(kPointSuffixes[n - 1]) + u" " + Num(RoundTo(x, 4)) + u" " +
             Num(RoundTo(y, 4)));
    }

    // The current layer group, layer and attributes.
    std::vector<std::int32_t> groups(16);
    // A partial Fisher–Yates shuffle: each of the first five slots swaps with a random slot at or
    // after it, giving five distinct groups of the sixteen.
    for (std::int32_t g = 0; g < 16; ++g) groups[static_cast<std::size_t>(g)] = g;
    for (std::size_t k = 0; k < 5; ++k) std::swap(groups[k], groups[k + random_.Below(16 - k)]);
    groups.resize(5);
    // Sorted, so the current group set here is the lowest one in use.
    std::sort(groups.begin(), groups.end());
    Emit(u"lg" + Hex(groups[0]));
    Emit(u"ly" + Hex(random_.Inclusive(0, 15)));
    // The starting pen and text attributes, matching what last_ is seeded with below.
    for (const std::u16string_view line : {u"lc2", u"lt1", u"lw0", u"cn3"}) Emit(line);
    Emit(u"cn\"$" + std::u16string(kFonts[0]));
    Emit(u"pn2");

    // State and name of every layer group and layer.
    for (std::int32_t g = 0; g < 16; ++g) {
        // Groups in use get state 2; the others draw 0, 1 or 2.
        const bool used = std::find(groups.begin(), groups.end(), g) != groups.end();
        Emit(u"lg" + Hex(g) + u" " + IntStr(used ? 2 : OneOf({0, 1, 2})));
        // A group is named if in use or with a 30% chance; an unnamed one gets a bare "lgn" line.
        const bool groupNamed = used || random_.Chance(0.3);
        Emit(u"lgn" + (groupNamed ? std::u16string(random_.Pick(kGroupNames)) : std::u16string()));
        for (std::int32_t l = 0; l < 16; ++l) {
            // Layers of groups in use lean to state 2 (three of five entries); other layers get 0
            // or 1.
            Emit(u"ly" + Hex(l) + u" " + IntStr(used ? OneOf({1, 2, 2, 2, 3}) : OneOf({0, 1})));
            const bool named = random_.Chance(used ? 0.8 : 0.2);
            Emit(u"lyn" + (named ? std::u16string(random_.Pick(kLayerNames)) : std::u16string()));
        }
    }
    // Seeded in TState order; with "lgF" and "lyF" here a first element on group F, layer F writes
    // no lg or ly line, and kCc starts empty so the first cc line is written.
    last_ = {u"lgF", u"lyF", u"lc2", u"lt1", u"lw0", u"cn3", u"", u"cn\"$" + std::u16string(kFonts[0]), u"pn2"};

    // Layer styles in use: 4 to 10 layers of each group in use.
    for (const std::int32_t g : groups) {
        // Per group in use, four to ten distinct layers by the same partial shuffle as the groups.
        std::array<std::int32_t, 16> layers{};
        for (std::int32_t l = 0; l < 16; ++l) layers[static_cast<std::size_t>(l)] = l;
        const auto count = static_cast<std::size_t>(random_.Inclusive(4, 10));
        for (std::size_t k = 0; k < count; ++k) std::swap(layers[k], layers[k + random_.Below(16 - k)]);
        for (std::size_t k = 0; k < count; ++k) {
            // A braced list evaluates its elements left to right, so the seven draws happen in a
            // fixed order on every compiler.
            styles_.push_back({g, layers[k], OneOf({1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 101, 120}),
                               OneOf({1, 1, 1, 1, 2, 3, 4, 5, 9, 11, 31}), OneOf({0, 0, 0, 0, 0, 1, 2, 3, 5, 13}),
                               OneOf({2, 3, 3, 3, 4, 5, 5, 1, 6, 7, 8, 9, 10}),
                               random_.Pick(kSolidRgb)});
        }
    }
    double total = 0;
    // Cumulative harmonic weights: three styles give 1, 1.5 and 1.833, so style 0 is picked 1 /
    // 1.833, about 55% of the time.
    for (std::size_t i = 0; i < styles_.size(); ++i) styleWeights_.push_back(total += 1.0 / static_cast<double>(i + 1));
    style_ = styles_[0];
}

// --- Attributes ---------------------------------------------------------------------------

void TWriter::Layer() {
    // A change of group writes both lines, even when the layer number equals the last one written.
    const std::u16string lay = u"ly" + Hex(style_.lay);
    if (Set(kLg, u"lg" + Hex(style_.lgrp))) {
        last_[kLy] = lay;  // a new group is followed by its layer
        Emit(lay);
    } else {
        Set(kLy, lay);
    }
}

// The colour departs from the style 3% of the time and the line type 2%; each departure takes an
// extra draw only when its Chance succeeds.
void TWriter::Pen() {
    std::int32_t col = style_.col, ltp = style_.ltp;
    if (random_.Chance(0.03)) col = random_.Inclusive(1, 9);
    if (random_.Chance(0.02)) ltp = OneOf({2, 3, 4, 5, 6, 7, 8, 9, 12, 33});
    Set(kLc, u"lc" + IntStr(col));
    Set(kLt, u"lt" + IntStr(ltp));
    Set(kLw, u"lw" + IntStr(style_.wid));
}

// One draw: below 0.03 an explicit size line "cn0 w w d n", from 0.03 to 0.8 the style's text kind
// (77%), else a kind from 1 to 10 (20%).
void TWriter::TextKind() {
    const double x = random_.Uniform();
    if (x < 0.03) {
        static constexpr double kSizes[] = {2.5, 3.5, 4.5, 6};
        static constexpr double kSpacings[] = {0, 0.5, 1};
        const double w = random_.Pick(kSizes);
        const double d = random_.Pick(kSpacings);
        Set(kCn, u"cn0 " + Num(w) + u" " + Num(w) + u" " + Num(d) + u" " + IntStr(random_.Inclusive(1, 9)));
    } else {
        Set(kCn, u"cn" + IntStr(x < 0.8 ? style_.mjs : random_.Inclusive(1, 10)));
    }
    // Character spacing 0 in 95% of texts, else 1 to 8.
    Set(kCc, u"cc" + IntStr(random_.Chance(0.95) ? 0 : random_.Inclusive(1, 8)));
    // If the 90% Chance fails, the Pick draws again over all four fonts, the first included.
    const std::u16string_view font = random_.Chance(0.9) ? kFonts[0] : random_.Pick(kFonts);
    Set(kFont, u"cn\"$" + std::u16string(font));
}

void TWriter::ElementFlags() {
    if (random_.Chance(0.01)) Emit(u"z" + IntStr(OneOf({1, 1, 1, 2, 3, 4, 5})));
    if (random_.Chance(0.005)) {
        static constexpr std::u16string_view kSuffixes[] = {u"", u"", u"ln", u"ci", u"ch"};
        const std::int32_t number = random_.Inclusive(1, 99);
        Emit(u"hhp" + IntStr(number) + std::u16string(random_.Pick(kSuffixes)));
    }
}

// --- Elements -------------------------------------------------------------------------------

std::array<TPoint, 2> TWriter::TwoPoints(const TNumberForm& f, double low, double high, double axisShare) {
    // Retries until the formatted points differ: on module 910 a 10-unit axis step from x = 1000
    // rounds both ends to 910 with equal y, and is drawn again.
    for (;;) {
        double x, y;
        const TPoint p1 = RandomPoint(f, x, y);
        const double length = random_.Between(low, high);
        const TVector d = Direction(random_, axisShare);
        const TPoint p2{f(x + length * d.x), f(y + length * d.y)};
        if (p1 != p2) return {p1, p2};
    }
}

// A closed chain of 4 makes three steps and repeats the first point, five points and four lines;
// any chain with two equal neighbours, the closing pair included, is drawn again whole.
std::vector<TPoint> TWriter::Chain(const TNumberForm& f, std::int32_t segments, bool closed) {
    for (;;) {
        double x, y;
        std::vector<TPoint> points{RandomPoint(f, x, y)};
        for (std::int32_t k = 0; k < (closed ? segments - 1 : segments); ++k) {
            const double length = random_.Between(50.0, 3000.0);
            const TVector d = Direction(random_, 0.6);
            x += length * d.x;
            y += length * d.y;
            points.push_back({f(x), f(y)});
        }
        if (closed) points.push_back(points.front());
        if (std::adjacent_find(points.begin(), points.end()) == points.end()) return points;
    }
}

// All corners must differ pairwise, not only neighbours; the whole polygon is redrawn otherwise.
void TWriter::SolidPolygon(const TNumberForm& f, std::size_t corners) {
    std::vector<TPoint> points;
    for (;;) {
        double x, y;
        points = {RandomPoint(f, x, y)};
        for (std::size_t k = 1; k < corners; ++k) {
            const double length = random_.Between(20.0, 2000.0);
            const TVector d = Direction(random_, 0.6);
            x += length * d.x;
            y += length * d.y;
            points.push_back({f(x), f(y)});
        }
        bool distinct = true;
        for (std::size_t i = 0; i < corners; ++i)
            for (std::size_t j = i + 1; j < corners; ++j) distinct = distinct && points[i] != points[j];
        if (distinct) break;
    }
    // This collapse comes after the distinctness check, so it survives it.
    if (corners == 4 && random_.Chance(0.03)) points[3] = points[0];  // a triangle given with four corners
    // One "sl" line with every corner's x and y.
    std::u16string line = u"sl";
    for (const TPoint& p : points) line += u" " + p.x + u" " + p.y;
    Emit(line);
}

// One draw chooses: below 0.1 a room number such as "204号室", below 0.2 a prefix label, else a pool
// entry.
std::u16string TWriter::TextString() {
    const double x = random_.Uniform();
    if (x < 0.1) return IntStr(random_.Inclusive(101, 999)) + u"号室";
    if (x < 0.2) {
        const std::u16string prefix(random_.Pick(kRoomPrefixes));
        return prefix + IntStr(random_.Inclusive(1, 30));
    }
    return std::u16string(random_.Pick(kTexts));
}

// Called only for round solids; SolidG and any other kind get "sg".
std::u16string_view RoundSolidKey(TKind kind) {
    switch (kind) {
        case TKind::SolidC: return u"sc";
        case TKind::SolidE: return u"se";
        case TKind::SolidO: return u"so";
        default: return u"sg";
    }
}

// "3,640": a length with thousands separators, as drawings label them.
std::u16string WithThousands(std::int32_t n) {
    // A comma goes before each digit with a multiple of three digits after it: "3640" gives
    // "3,640", "1234567" gives "1,234,567".
    const std::u16string digits = IntStr(n);
    std::u16string text;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) text += u',';
        text += digits[k];
    }
    return text;
}

// With a 12% chance a new style: upper_bound finds the first cumulative weight above the pick, and
// the clamp keeps the index inside styles_.
void TWriter::Item(TKind kind, std::int32_t run) {
    if (random_.Chance(0.12)) {
        const double pick = random_.Uniform() * styleWeights_.back();
        const auto at = std::upper_bound(styleWeights_.begin(), styleWeights_.end(), pick) - styleWeights_.begin();
        style_ = styles_[std::min(static_cast<std::size_t>(at), styles_.size() - 1)];
    }
    Layer();
    // One form per element, so all its coordinates share a grid or a precision.
    const TNumberForm f = TNumberForm::Pick(random_, kGridModules);
    const auto line4 = [&](const TPoint& a, const TPoint& b) { Emit(a.x + u" " + a.y + u" " + b.x + u" " + b.y); };
    double x, y;

    switch (kind) {
        case TKind::Polyline: {
            Pen();
            ElementFlags();
            // The Chance is drawn only for runs of three or more, by short-circuit; a closed run
            // still has run lines.
            const std::vector<TPoint> points = Chain(f, run, run >= 3 && random_.Chance(0.3));
            // "pl", one line per segment as two points, then "#".
            Emit(u"pl");
            for (std::size_t k = 0; k + 1 < points.size(); ++k) line4(points[k], points[k + 1]);
            Emit(u"#");
            return;
        }
        case TKind::Text: {
            TextKind();
            ElementFlags();
            const std::u16string s = TextString();
            const TPoint at = RandomPoint(f, x, y);
            // Length grows with the string's UTF-16 units: 5 units at a factor of 10 gives 5000.
            const double length = random_.Between(2.0, 40.0) * static_cast<double>(s.size()) * 100.0;
            // 80% horizontal; otherwise half vertical, by swapping dx and dy, and half any
            // direction, falling back to horizontal if both parts round to "0".
            std::u16string dx = f(length), dy = u"0";
            if (!random_.Chance(0.8)) {
                if (random_.Chance(0.5)) {
                    std::swap(dx, dy);
                } else {
                    const TVector d = Direction(random_, 0.0);
                    dx = f(length * d.x);
                    dy = f(length * d.y);
                    if (dx == u"0" && dy == u"0") dx = f(length);
                }
            }
            // 90% of texts use "ch".
            const std::u16string key(random_.Chance(0.9) ? u"ch" : random_.Pick(kOtherTextKeys));
            // The string follows an opening quote and runs to the line end.
            Emit(key + u" " + at.x + u" " + at.y + u" " + dx + u" " + dy + u" \"" + s);
            return;
        }
        case TKind::Dim: {
            Pen();
            TextKind();
            ElementFlags();
            // Dimensions: 300 to 9000 units, 85% along an axis.
            const auto [p1, p2] = TwoPoints(f, 300.0, 9000.0, 0.85);
            // The written texts are parsed back, so the label measures the points as written, not
            // the unrounded ones.
            const double x1 = ToFloat(p1.x), y1 = ToFloat(p1.y), x2 = ToFloat(p2.x), y2 = ToFloat(p2.y);
            const double dist = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
            const double r = random_.Uniform();
            const auto whole = static_cast<std::int32_t>(std::round(dist));
            // 70% a whole number, 10% with thousands separators, 20% to ten decimals.
            const std::u16string text =
                r < 0.7 ? IntStr(whole) : r < 0.8 ? WithThousands(whole) : Num(RoundTo(dist, 10));
            // 300 units per character, laid along the dimension from its midpoint raised by 150.
            const double textLength = 300.0 * static_cast<double>(text.size());
            const double ux = (x2 - x1) / dist, uy = (y2 - y1) / dist;
            Emit(u"msg");
            line4(p1, p2);
            // Parts below 1e-9 are written as "0", so an axis dimension has one exact zero part.
            Emit(u"cs " + f((x1 + x2) / 2) + u" " + f((y1 + y2) / 2 + 150.0) + u" " +
                 (std::fabs(ux) > 1e-9 ? f(textLength * ux) : u"0") + u" " +
                 (std::fabs(uy) > 1e-9 ? f(textLength * uy) : u"0") + u" \"" + text);
            return;
        }
        case TKind::Point:
        case TKind::Mark: {
            // 70% of points and marks take the style's colour.
            Set(kPn, u"pn" + IntStr(random_.Chance(0.7) ? style_.col : random_.Inclusive(1, 9)));
            ElementFlags();
            const TPoint at = RandomPoint(f, x, y);
            if (kind == TKind::Point) {
                Emit(u"pt " + at.x + u" " + at.y);
            } else {
                // Repeats weight factor 1 to half of the picks.
                static constexpr double kFactors[] = {1, 1, 1, 2, 0.5, 1.5};
                const TNumberForm angle = TNumberForm::Pick(random_, kAngleModules);
                // 70% of marks are unrotated.
                const std::u16string ang = random_.Chance(0.7) ? u"0" : angle(random_.Between(-180, 180));
                const double factor = random_.Pick(kFactors);
                Emit(u"pt " + at.x + u" " + at.y + u" " + Num(factor) + u" " + ang + u" " +
                     IntStr(random_.Inclusive(-7, 11)));
            }
            return;
        }
        case TKind::Solid2:
        case TKind::Solid3:
        case TKind::Solid4:
        case TKind::SolidC:
        case TKind::SolidE:
        case TKind::SolidO:
        case TKind::SolidG: {
            // Solids set colour through kLc too, so the next Pen finds a different last line and
            // writes its "lc" again.
            const std::int32_t rgb = random_.Chance(0.8) ? style_.rgb : random_.Pick(kSolidRgb);
            Set(kLc, u"lc10 " + IntStr(rgb));
            ElementFlags();
            if (kind == TKind::Solid2) {
                // A two-point solid: 20 to 2000 units, half along an axis.
                const auto [p1, p2] = TwoPoints(f, 20.0, 2000.0, 0.5);
                Emit(u"sl " + p1.x + u" " + p1.y + u" " + p2.x + u" " + p2.y);
                return;
            }
            if (kind == TKind::Solid3 || kind == TKind::Solid4) {
                SolidPolygon(f, kind == TKind::Solid3 ? 3 : 4);
                return;
            }
            // Round solids: a centre, a radius of 20 to 2000, flattening "1" in 80%, tilt "0" in
            // 85%, and a full 0 to 360 sweep in 60%.
            const TPoint at = RandomPoint(f, x, y);
            const double radius = random_.Between(20.0, 2000.0);
            const TNumberForm angle = TNumberForm::Pick(random_, kAngleModules);
            const std::u16string he = random_.Chance(0.8) ? u"1" : Num(RoundTo(random_.Between(0.2, 0.95), 4));
            const std::u16string ka = random_.Chance(0.85) ? u"0" : angle(random_.Between(-90, 90));
            std::u16string sa = u"0", da = u"360";
            if (!random_.Chance(0.6)) {
                sa = angle(random_.Between(0, 360));
                da = angle(random_.Between(10, 350));
            }
            // The radius is at least 1 after rounding.
            std::u16string line = std::u16string(RoundSolidKey(kind)) + u" " + at.x + u" " + at.y + u" " +
                                  Num(std::max(1.0, RoundTo(radius, 4))) + u" " + he + u" " + ka + u" " + sa + u" " +
                                  da + u" ";
            // The last field depends on the kind: SolidC one of {0, 0, 5, 100, -1}, SolidE {0, 0,
            // 100}, the others an inner radius of 30% to 90% of the radius, at least 1.
            if (kind == TKind::SolidC) line += IntStr(OneOf({0, 0, 5, 100, -1}));
            else if (kind == TKind::SolidE) line += IntStr(OneOf({0, 0, 100}));
            else line += Num(std::max(1.0, RoundTo(radius * random_.Between(0.3, 0.9), 4)));
            Emit(line);
            return;
        }
        // These kinds leave the switch for the shared code below.
        case TKind::Line:
        case TKind::Circle:
        case TKind::Arc:
        case TKind::Block:
            break;
    }

    // Lines, circles, arcs and blocks take the layer's pen.
    Pen();
    ElementFlags();
    if (kind == TKind::Line) {
        // Lines: 10 to 6000 units, 55% along an axis.
        const auto [p1, p2] = TwoPoints(f, 10.0, 6000.0, 0.55);
        line4(p1, p2);
        return;
    }
    const TPoint at = RandomPoint(f, x, y);
    if (kind == TKind::Block) {
        // A block: insertion point and a name from the pool.
        Emit(u"BL " + at.x + u" " + at.y + u" " + std::u16string(random_.Pick(kBlockNames)));
        return;
    }
    // Circles and arcs share this radius, 5 to 2500, at least 1.
    const std::u16string radius = Num(std::max(1.0, RoundTo(random_.Between(5, 2500), 4)));
    if (kind == TKind::Circle) {
        Emit(u"ci " + at.x + u" " + at.y + u" " + radius);
        return;
    }
    const TNumberForm angle = TNumberForm::Pick(random_, kAngleModules);
    const double sa = random_.Between(0, 360);
    // The end angle wraps: start 300 plus a sweep of 100 gives fmod(400, 360) = 40.
    const double ea = std::fmod(sa + random_.Between(5, 355), 360.0);
    const std::u16string he = random_.Chance(0.85) ? u"1" : Num(RoundTo(random_.Between(0.2, 0.95), 6));
    const std::u16string ka = random_.Chance(0.85) ? u"0" : angle(random_.Between(-90, 90));
    // An arc is a "ci" line carrying angles, flattening and tilt after the radius.
    Emit(u"ci " + at.x + u" " + at.y + u" " + radius + u" " + angle(sa) + u" " + angle(ea) + u" " + he + u" " + ka);
}

// --- The plan -----------------------------------------------------------------------------------

struct TItem {
    TKind kind;
    // Zero for every kind but Polyline.
    std::int32_t run;  // lines of a polyline
};

// What the file holds, in random order: texts, polylines of 2 to 50 lines,
// and the other kinds by their weights, adding up to the elements asked for.
std::vector<TItem> Plan(TRandom& random, const TGeneratorOptions& options) {
    // polylineShare sets how many lines go to polylines; texts are capped so texts and those lines
    // fit within n.
    const std::int32_t n = options.elements;
    const auto polylineLines = static_cast<std::int32_t>(std::llround(n * options.polylineShare));
    const std::int32_t texts =
        std::min(static_cast<std::int32_t>(std::llround(n * options.textShare)), n - polylineLines);
    std::vector<TItem> items(static_cast<std::size_t>(texts), TItem{TKind::Text, 0});
    std::int32_t left = polylineLines;
    while (left >= 2) {
        const double u = random.Uniform();
        // u² leans to short runs: u = 0.5 gives 2 + 12 = 14, u near 1 gives 50; capped at what is
        // left.
        std::int32_t k = std::min(2 + static_cast<std::int32_t>(u * u * 49), left);
        // One leftover line is avoided: with 5 left and k = 4, k becomes 5; a k of 50 becomes 49,
        // leaving 2.
        if (left - k == 1) k = k < 50 ? k + 1 : k - 1;  // never a polyline of one line
        items.push_back({TKind::Polyline, k});
        left -= k;
    }
    // A single line left after the loop goes to the other kinds.
    const std::int32_t rest = n - texts - (polylineLines - left);
    double totalWeight = 0;
    for (const auto& [kind, weight] : kOtherWeights) totalWeight += weight;
    // Each kind its whole share; the elements left over go to the largest fractions.
    std::vector<std::pair<double, std::size_t>> fractions;
    std::int32_t given = 0;
    std::vector<std::int32_t> counts;
    // Largest remainder: with rest 10, Line's quota 6.186 gives 6, and the four left go to Dim
    // (0.928), Arc (0.825), Circle (0.515) and Solid4 (0.309).
    for (std::size_t k = 0; k < std::size(kOtherWeights); ++k) {
        const double quota = rest * kOtherWeights[k].second / totalWeight;
        counts.push_back(static_cast<std::int32_t>(quota));
        given += counts.back();
        fractions.push_back({quota - counts.back(), k});
    }
    // The stable sort keeps table order on equal fractions, so Solid4 wins its tie with Point
    // above.
    std::stable_sort(fractions.begin(), fractions.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Each fraction is below 1, so fewer extras remain than there are kinds.
    for (std::int32_t k = 0; k < rest - given; ++k) ++counts[fractions[static_cast<std::size_t>(k)].second];
    for (std::size_t k = 0; k < counts.size(); ++k)
        items.insert(items.end(), static_cast<std::size_t>(counts[k]), TItem{kOtherWeights[k].first, 0});
    // Fisher–Yates from the end, one draw per position.
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[random.Below(i)]);
    return items;
}

// --- The file -------------------------------------------------------------------------------------

class TFileOut {
public:
    // Binary mode writes the CR LF lines byte for byte; the prefix bytes are written only for
    // UTF-8 and are counted in bytes_.
    TFileOut(const std::filesystem::path& path, bool utf8Bom) : file_(path, std::ios::binary), utf8Bom_(utf8Bom) {
        if (utf8Bom_) Write("\xEF\xBB\xBF");
    }
    // The text's lines in the file's encoding; the text is emptied.
    void Flush(std::u16string& text) {
        // Lines are counted on the UTF-16 text, before encoding.
        for (const char16_t c : text) lines_ += c == u'\n';
        const std::optional<std::string> bytes =
            utf8Bom_ ? std::optional(platform::Utf16ToUtf8(text)) : platform::EncodeAnsi(text);
        if (bytes) Write(*bytes);
        else converted_ = false;
        text.clear();
    }
    // Counts are reported either way; true only when every chunk encoded and the stream has no
    // error.
    bool Close(TGeneratedFile& written) {
        file_.close();
        written = {lines_, bytes_};
        return converted_ && static_cast<bool>(file_);
    }

private:
    void Write(const std::string& bytes) {
        file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes_ += static_cast<std::int64_t>(bytes.size());
    }
    std::ofstream file_;
    bool utf8Bom_;
    bool converted_ = true;
    std::int64_t lines_ = 0, bytes_ = 0;
};

}  // namespace

bool WriteExchangeFile(const std::filesystem::path& path, const TGeneratorOptions& options,
                       TGeneratedFile& written) {
    const int codePage = platform::AnsiCodePage();
    // Without the UTF-8 option the ANSI code page must switch to 932 first; if it cannot, no file
    // is created.
    if (!options.utf8Bom && !platform::SetAnsiCodePage(932)) return false;
    TRandom random(options.seed);
    std::u16string text;
    TWriter writer(random, text);
    TFileOut out(path, options.utf8Bom);
    // The optional "hq" line comes before the header.
    if (options.hq) text += u"hq\r\n";
    writer.Header();
    // Plan draws after Header, so the header's draws fix the plan's sequence too.
    for (const TItem& item : Plan(random, options)) {
        writer.Item(item.kind, item.run);
        // The text is flushed each time it reaches 1 << 20 UTF-16 units, bounding memory for large
        // files.
        if (text.size() >= (1u << 20)) out.Flush(text);
    }
    out.Flush(text);
    // The code page read at the start is set back before the file is closed.
    platform::SetAnsiCodePage(codePage);
    return out.Close(written);
}

}  // namespace bench
