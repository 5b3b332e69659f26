// The picture of an exchange file (RenderSvg.h). Every element is drawn by
// one routine per record kind onto a canvas of a few shapes (lines, elliptic
// arcs, filled sectors and rings, polygons, texts, dots). The picture is
// first drawn onto a canvas that only measures: once for the extent of the
// drawing, which gives the sizes of what has no size of its own (points,
// marks, blocks, the legend), once more for the viewBox with them. Then it
// is drawn onto the canvas that writes SVG.
//
// How the host's records become shapes:
// - coordinates are the file's, y upward (written into SVG as -y);
// - an arc "ci x y r sa ea he ka" runs counter-clockwise from the angle sa
//   to ea (degrees) on the ellipse of radius r and flatness he (its other
//   radius is r * he), turned by ka degrees; a round solid runs from sa
//   through da degrees, a pie or, with an inner radius, a ring;
// - a solid of two points is the rectangle they span;
// - a text stands on its position along the direction (x2, y2), as high as
//   its text kind (kinds 1 to 10 from the file's table) times the scale of
//   its layer group, on paper when the file says "bz" (coordinates in paper
//   units);
// - colours: the file's colour table ("hrgb": entry 0 the background, entry
//   n colour n) where the file gives one, else the host's standard colours;
//   a solid of colour 10 has its own RGB value. A colour too close to the
//   background is drawn in black or white, whichever shows.
#include "exchange/RenderSvg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/ElementRules.h"
#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace razodira {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct TPoint {
    double x = 0, y = 0;
};

bool Finite(TPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

TPoint Along(TPoint p, TPoint direction, double length) {
    return {p.x + direction.x * length, p.y + direction.y * length};
}

// An ellipse as the host's arcs and round solids give it.
struct TEllipse {
    TPoint c;
    double r = 0;     // radius along its own x axis
    double flat = 1;  // the other radius over r
    double tilt = 0;  // degrees, counter-clockwise

    // The point at the angle t (degrees) of the ellipse's own circle.
    TPoint At(double t) const {
        const double x = r * std::cos(t * kDegree), y = r * flat * std::sin(t * kDegree);
        const double ct = std::cos(tilt * kDegree), st = std::sin(tilt * kDegree);
        return {c.x + x * ct - y * st, c.y + x * st + y * ct};
    }
    // The angles at which the ellipse reaches its extremes in x and in y.
    std::array<double, 4> ExtremeAngles() const {
        const double ct = std::cos(tilt * kDegree), st = std::sin(tilt * kDegree);
        const double tx = std::atan2(-flat * st, ct) / kDegree, ty = std::atan2(flat * ct, st) / kDegree;
        return {tx, tx + 180, ty, ty + 180};
    }
};

// A run of an ellipse: from the angle start through span degrees (negative:
// clockwise); a span of a whole turn or more is the whole ellipse.
struct TSweep {
    double start = 0, span = 360;
    bool Whole() const { return !(std::fabs(span) < 360.0); }
};

// The span from sa to ea, counter-clockwise: (0, 360]; the same angle is a
// whole turn.
double CounterClockwise(double sa, double ea) {
    const double span = std::fmod(ea - sa, 360.0);
    return span <= 0 ? span + 360.0 : span;
}

// --- Canvases ----------------------------------------------------------------------------------

// How a line is drawn: its colour (RGB value, red in the low byte) and its
// line type, which gives its dashes.
struct TPen {
    std::int32_t rgb = 0;
    std::int32_t ltp = 1;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual void Line(TPoint a, TPoint b, const TPen& pen) = 0;
    virtual void Arc(const TEllipse& e, TSweep sweep, const TPen& pen) = 0;
    // A filled sector of the ellipse (a pie), or with `inner` (a radius
    // along the ellipse's own x axis, the same flatness) a ring.
    virtual void Sector(const TEllipse& e, TSweep sweep, double inner, std::int32_t rgb) = 0;
    virtual void Polygon(std::span<const TPoint> corners, std::int32_t rgb) = 0;
    // `at` the start of its base line, `direction` a unit vector along it.
    virtual void Text(TPoint at, TPoint direction, double height, double spacing, std::u16string_view text,
                      std::int32_t rgb) = 0;
    virtual void Dot(TPoint at, double radius, std::int32_t rgb) = 0;
};

// Measures: the smallest box around everything drawn.
class TBounds final : public TCanvas {
public:
    bool Empty() const { return !(minX_ <= maxX_); }
    double MinX() const { return minX_; }
    double MinY() const { return minY_; }
    double MaxX() const { return maxX_; }
    double MaxY() const { return maxY_; }

    void Add(TPoint p) {
        if (!Finite(p)) return;
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxY_ = std::max(maxY_, p.y);
    }

    void Line(TPoint a, TPoint b, const TPen&) override {
        Add(a);
        Add(b);
    }
    void Arc(const TEllipse& e, TSweep sweep, const TPen&) override { AddArc(e, sweep); }
    void Sector(const TEllipse& e, TSweep sweep, double, std::int32_t) override {
        AddArc(e, sweep);
        if (!sweep.Whole()) Add(e.c);
    }
    void Polygon(std::span<const TPoint> corners, std::int32_t) override {
        for (const TPoint& p : corners) Add(p);
    }
    void Text(TPoint at, TPoint direction, double height, double spacing, std::u16string_view text,
              std::int32_t) override {
        // Full-width characters as wide as high, the others half as wide.
        double length = 0;
        for (const char16_t c : text) length += (c < 0x2000 || IsHalfWidth(c) ? 0.6 : 1.0) * height + spacing;
        const TPoint up{-direction.y, direction.x};
        const TPoint end = Along(at, direction, length);
        Add(at);
        Add(end);
        Add(Along(at, up, height));
        Add(Along(end, up, height));
    }
    void Dot(TPoint at, double radius, std::int32_t) override {
        Add({at.x - radius, at.y - radius});
        Add({at.x + radius, at.y + radius});
    }

private:
    // Its two ends and every extreme of the ellipse that it passes.
    void AddArc(const TEllipse& e, TSweep sweep) {
        Add(e.At(sweep.start));
        Add(e.At(sweep.start + sweep.span));
        const double low = std::min(sweep.start, sweep.start + sweep.span);
        const double span = std::fabs(sweep.span);
        for (const double t : e.ExtremeAngles()) {
            const double into = std::fmod(std::fmod(t - low, 360.0) + 360.0, 360.0);
            if (sweep.Whole() || into <= span) Add(e.At(t));
        }
    }

    double minX_ = std::numeric_limits<double>::infinity(), minY_ = minX_;
    double maxX_ = -std::numeric_limits<double>::infinity(), maxY_ = maxX_;
};

// Text of the picture, built in pieces and handed on to the stream when a
// piece is full: a drawing of a million elements is never held whole.
class TSvgText {
public:
    explicit TSvgText(std::ostream& out) : out_(out) { text_.reserve(kPiece + 4096); }
    ~TSvgText() { Flush(); }
    TSvgText(const TSvgText&) = delete;
    TSvgText& operator=(const TSvgText&) = delete;

    TSvgText& operator<<(std::string_view s) {
        text_ += s;
        if (text_.size() >= kPiece) Flush();
        return *this;
    }
    TSvgText& operator<<(char c) {
        text_ += c;
        return *this;
    }
    // Numbers from now on to this many decimals at most (the shortest text
    // that reads back as the number while it is negative).
    void Decimals(int decimals) { decimals_ = decimals; }
    // A number, trailing zeros dropped; "0" for -0.
    TSvgText& Num(double v) {
        char digits[64];
        auto result = std::to_chars_result{digits, std::errc::value_too_large};
        if (decimals_ >= 0) {
            result = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals_);
            if (result.ec == std::errc() && decimals_ > 0) {
                while (result.ptr[-1] == '0') --result.ptr;
                if (result.ptr[-1] == '.') --result.ptr;
            }
        }
        if (result.ec != std::errc()) result = std::to_chars(digits, digits + sizeof digits, v);
        const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
        text_ += text == "-0" ? "0" : text;
        return *this;
    }
    TSvgText& Int(std::int64_t n) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, n);
        text_.append(digits, result.ptr);
        return *this;
    }
    // An attribute: ` name="value"`.
    TSvgText& Attr(std::string_view name, double v) {
        text_ += ' ';
        text_ += name;
        text_ += "=\"";
        Num(v);
        text_ += '"';
        return *this;
    }
    // "#rrggbb" of an RGB value with red in the low byte.
    TSvgText& Colour(std::int32_t rgb) {
        static constexpr char kHex[] = "0123456789abcdef";
        const auto v = static_cast<std::uint32_t>(rgb);
        const std::uint32_t bytes[] = {v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF};
        text_ += '#';
        for (const std::uint32_t b : bytes) {
            text_ += kHex[b >> 4];
            text_ += kHex[b & 15];
        }
        return *this;
    }
    // Text as XML character data or an attribute value: the markup
    // characters escaped, what XML cannot hold (control characters, a lone
    // surrogate, U+FFFE and U+FFFF) as U+FFFD.
    TSvgText& Escaped(std::u16string_view text) {
        std::u16string clean(text);
        for (char16_t& c : clean)
            if ((c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
        for (const char c : platform::Utf16ToUtf8(clean)) {
            switch (c) {
                case '&': text_ += "&amp;"; break;
                case '<': text_ += "&lt;"; break;
                case '>': text_ += "&gt;"; break;
                case '"': text_ += "&quot;"; break;
                default: text_ += c;
            }
        }
        return *this;
    }
    void Flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    static constexpr std::size_t kPiece = 1 << 20;
    std::ostream& out_;
    std::string text_;
    int decimals_ = -1;
};

// Writes each shape as one SVG element, y turned upward.
class TSvgCanvas final : public TCanvas {
public:
    explicit TSvgCanvas(TSvgText& svg) : svg_(svg) {}

    ~TSvgCanvas() override { EndRun(); }
    TSvgCanvas(const TSvgCanvas&) = delete;
    TSvgCanvas& operator=(const TSvgCanvas&) = delete;

    // Ends the group of the lines drawn with one pen (Stroke), before the
    // caller writes a tag of its own.
    void EndRun() {
        if (run_) svg_ << "</g>\n";
        run_.reset();
    }

    void Line(TPoint a, TPoint b, const TPen& pen) override {
        if (!Finite(a) || !Finite(b)) return;
        Stroke(pen);
        svg_ << "<line";
        svg_.Attr("x1", a.x).Attr("y1", -a.y).Attr("x2", b.x).Attr("y2", -b.y);
        svg_ << "/>\n";
    }
    void Arc(const TEllipse& e, TSweep sweep, const TPen& pen) override {
        if (!Drawable(e, sweep)) return;
        Stroke(pen);
        svg_ << "<path d=\"";
        if (sweep.Whole()) {
            WholeEllipse(e);
        } else {
            Move(e.At(sweep.start));
            ArcTo(e, sweep);
        }
        svg_ << "\" fill=\"none\"/>\n";
    }
    void Sector(const TEllipse& e, TSweep sweep, double inner, std::int32_t rgb) override {
        if (!Drawable(e, sweep) || !std::isfinite(inner)) return;
        TEllipse in = e;
        in.r = inner;
        svg_ << "<path d=\"";
        if (sweep.Whole()) {
            WholeEllipse(e);
            if (inner > 0) WholeEllipse(in);
        } else {
            Move(e.At(sweep.start));
            ArcTo(e, sweep);
            if (inner > 0) {
                LineTo(in.At(sweep.start + sweep.span));
                ArcTo(in, {sweep.start + sweep.span, -sweep.span});
            } else {
                LineTo(e.c);
            }
            svg_ << 'Z';
        }
        svg_ << "\" fill-rule=\"evenodd\" stroke=\"none\"";
        Fill(rgb);
        svg_ << "/>\n";
    }
    void Polygon(std::span<const TPoint> corners, std::int32_t rgb) override {
        for (const TPoint& p : corners)
            if (!Finite(p)) return;
        svg_ << "<polygon points=\"";
        for (std::size_t k = 0; k < corners.size(); ++k) {
            if (k > 0) svg_ << ' ';
            svg_.Num(corners[k].x) << ',';
            svg_.Num(-corners[k].y);
        }
        svg_ << '"';
        Fill(rgb);
        svg_ << "/>\n";
    }
    void Text(TPoint at, TPoint direction, double height, double spacing, std::u16string_view text,
              std::int32_t rgb) override {
        if (!Finite(at) || !Finite(direction) || !std::isfinite(height) || height <= 0) return;
        const double angle = std::atan2(direction.y, direction.x) / kDegree;
        svg_ << "<text";
        svg_.Attr("x", at.x).Attr("y", -at.y).Attr("font-size", height);
        if (spacing > 0 && std::isfinite(spacing)) svg_.Attr("letter-spacing", spacing);
        if (angle != 0) {
            svg_ << " transform=\"rotate(";
            svg_.Num(-angle) << ' ';
            svg_.Num(at.x) << ' ';
            svg_.Num(-at.y) << ")\"";
        }
        Fill(rgb);
        svg_ << '>';
        svg_.Escaped(text) << "</text>\n";
    }
    void Dot(TPoint at, double radius, std::int32_t rgb) override {
        if (!Finite(at) || !std::isfinite(radius)) return;
        svg_ << "<circle";
        svg_.Attr("cx", at.x).Attr("cy", -at.y).Attr("r", radius);
        Fill(rgb);
        svg_ << "/>\n";
    }

private:
    // An ellipse whose every number, and every point the path names, is
    // finite (coordinates beyond a double's range are read as its largest).
    static bool Drawable(const TEllipse& e, TSweep sweep) {
        return Finite(e.c) && std::isfinite(e.r * e.flat) && std::isfinite(e.tilt) && std::isfinite(sweep.start) &&
               std::isfinite(sweep.span) && Finite(e.At(sweep.start)) && Finite(e.At(sweep.start + sweep.span)) &&
               Finite(e.At(180));
    }

    // Lines of one pen in a row share a group that gives their colour and
    // dashes: runs are long, since a drawing changes pens by layer.
    void Stroke(const TPen& pen) {
        const TPen drawn{pen.rgb, pen.ltp >= 2 && pen.ltp <= 9 ? pen.ltp : 1};
        if (run_ && run_->rgb == drawn.rgb && run_->ltp == drawn.ltp) return;
        EndRun();
        run_ = drawn;
        svg_ << "<g stroke=\"";
        svg_.Colour(drawn.rgb) << '"';
        if (drawn.ltp != 1) {
            svg_ << " class=\"t";
            svg_.Int(drawn.ltp) << '"';
        }
        svg_ << ">\n";
    }
    void Fill(std::int32_t rgb) {
        svg_ << " fill=\"";
        svg_.Colour(rgb) << '"';
    }
    void Move(TPoint p) {
        svg_ << 'M';
        svg_.Num(p.x) << ' ';
        svg_.Num(-p.y);
    }
    void LineTo(TPoint p) {
        svg_ << 'L';
        svg_.Num(p.x) << ' ';
        svg_.Num(-p.y);
    }
    // The arc from the sweep's start (where the path stands) to its end.
    // Counter-clockwise with y upward is against SVG's positive sweep.
    void ArcTo(const TEllipse& e, TSweep sweep) {
        const TPoint end = e.At(sweep.start + sweep.span);
        svg_ << 'A';
        svg_.Num(std::fabs(e.r)) << ' ';
        svg_.Num(std::fabs(e.r * e.flat)) << ' ';
        svg_.Num(-e.tilt) << ' ';
        svg_ << (std::fabs(sweep.span) > 180 ? "1 " : "0 ") << (sweep.span > 0 ? "0 " : "1 ");
        svg_.Num(end.x) << ' ';
        svg_.Num(-end.y);
    }
    // Two halves: one SVG arc cannot close on itself.
    void WholeEllipse(const TEllipse& e) {
        Move(e.At(0));
        ArcTo(e, {0, 180});
        ArcTo(e, {180, 180});
        svg_ << 'Z';
    }

    TSvgText& svg_;
    std::optional<TPen> run_;
};

// --- Colours and sizes -----------------------------------------------------------------------------

std::int32_t Red(std::int32_t rgb) { return rgb & 0xFF; }
std::int32_t Green(std::int32_t rgb) { return (rgb >> 8) & 0xFF; }
std::int32_t Blue(std::int32_t rgb) { return (rgb >> 16) & 0xFF; }
double Luma(std::int32_t rgb) { return 0.299 * Red(rgb) + 0.587 * Green(rgb) + 0.114 * Blue(rgb); }

constexpr std::int32_t kWhite = 0xFFFFFF, kBlack = 0;

// The host's screen colours as the file (the one the host wrote) gives them,
// and the sizes of its texts.
class TPalette {
public:
    explicit TPalette(const TJGdata& header) : header_(header) {
        tableGiven_ = std::any_of(header.RGB.begin(), header.RGB.end(), [](std::int32_t v) { return v != 0; });
        background_ = tableGiven_ ? header.RGB[0] & kWhite : kWhite;
    }

    std::int32_t Background() const { return background_; }
    // Black or white, whichever shows on the background.
    std::int32_t Ink() const { return Luma(background_) < 128 ? kWhite : kBlack; }

    // The screen colour of a host colour number.
    std::int32_t Colour(std::int32_t col) const {
        const bool inTable = tableGiven_ && col > 0 && static_cast<std::size_t>(col) < header_.RGB.size() &&
                             (col <= 9 || col >= 100);
        return Visible(inTable ? header_.RGB[static_cast<std::size_t>(col)] & kWhite : TJGdata::GetColorDisp(col));
    }
    // A solid's colour: its own RGB value with colour 10.
    std::int32_t SolidColour(const TJwwEntAttr& att, std::int32_t color) const {
        return att.Col == kRgbColour ? Visible(color & kWhite) : Colour(att.Col);
    }
    // A colour that shows on the background: one too close to it is the ink.
    std::int32_t Visible(std::int32_t rgb) const { return Near(rgb, 40) ? Ink() : rgb; }
    // A colour that tells elements apart (removed, new) stands out further:
    // on a background of about its own colour, the ink takes its place.
    std::int32_t Standing(std::int32_t rgb) const { return Near(rgb, 128) ? Ink() : rgb; }

    // A text's height, spacing and colour number: text kinds 1 to 10 from
    // the file's table, whatever table the text was read with; on paper
    // times the scale of its layer group, unless the coordinates are on
    // paper too ("bz").
    struct TTextLook {
        double height, spacing;
        std::int32_t col;
    };
    TTextLook Look(const TJwwEntText& t) const {
        double height = t.mh, spacing = t.md;
        std::int32_t col = t.att.Col;
        if (TakesKindTable(t.cn)) {
            const TJwwMojisyu& kind = header_.Mojisyu[t.cn];
            height = kind.mh;
            spacing = kind.md;
            col = kind.col;
        }
        double scale = 1;
        if (!header_.Zusun && t.att.LGrp >= 0 && static_cast<std::size_t>(t.att.LGrp) < header_.LGrpScale.size())
            scale = header_.LGrpScale[static_cast<std::size_t>(t.att.LGrp)];
        if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
        return {std::fabs(height) * scale, spacing * scale, col};
    }

private:
    bool Near(std::int32_t rgb, double distance) const {
        const double dr = Red(rgb) - Red(background_), dg = Green(rgb) - Green(background_),
                     db = Blue(rgb) - Blue(background_);
        return dr * dr + dg * dg + db * db < distance * distance;
    }

    const TJGdata& header_;
    bool tableGiven_ = false;
    std::int32_t background_ = kWhite;
};

// The sizes of what has no size of its own in the file, from the drawing's
// extent.
struct TSizes {
    double point = 0;  // radius of a point
    double mark = 0;   // half the width of a mark of factor 1
    double block = 0;  // half the side of a block's insertion mark
    double label = 0;  // height of a block's name

    static TSizes For(double extent) { return {extent / 400, extent / 250, extent / 200, extent / 60}; }
};

// --- The elements ------------------------------------------------------------------------------------

// Draws each element onto a canvas: a callable of TJGdata::ForEachEntry.
// With a colour of its own (`only`), everything takes that colour.
class TArtist {
public:
    TArtist(TCanvas& canvas, const TPalette& palette, const TSizes& sizes) :
        canvas_(canvas), palette_(palette), sizes_(sizes) {}

    void OnlyIn(std::optional<std::int32_t> rgb) { only_ = rgb; }

    void operator()(TEntKind, const TJwwEntLine& e) { canvas_.Line({e.x1, e.y1}, {e.x2, e.y2}, Pen(e.att)); }
    void operator()(TEntKind, const TJwwEntCircle& e) { canvas_.Arc({{e.cx, e.cy}, e.cr}, {}, Pen(e.att)); }
    void operator()(TEntKind, const TJwwEntArc& e) {
        canvas_.Arc({{e.cx, e.cy}, e.cr, e.he, e.ka}, {e.sa, CounterClockwise(e.sa, e.ea)}, Pen(e.att));
    }
    void operator()(TEntKind, const TJwwEntText& e) { DrawText(e); }
    void operator()(TEntKind, const TJwwEntPnt& e) { canvas_.Dot({e.px, e.py}, sizes_.point, Colour(e.att.Col)); }
    void operator()(TEntKind, const TJwwEntMark& e) {
        // A ring with a cross through it, turned by its angle.
        const TPen pen = Pen(e.att);
        const double size = sizes_.mark * std::fabs(MarkFactor(e.bai));
        const TPoint c{e.px, e.py};
        const TPoint d{std::cos(e.ang * kDegree), std::sin(e.ang * kDegree)};
        const TPoint up{-d.y, d.x};
        canvas_.Arc({c, size / 2}, {}, pen);
        canvas_.Line(Along(c, d, -size), Along(c, d, size), pen);
        canvas_.Line(Along(c, up, -size), Along(c, up, size), pen);
    }
    void operator()(TEntKind, const TJwwEntDim& e) {
        // The line with a short stroke across each end, and its text.
        const TPen pen = Pen(e.lin.att);
        const TPoint a{e.lin.x1, e.lin.y1}, b{e.lin.x2, e.lin.y2};
        canvas_.Line(a, b, pen);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0) {
            const TPoint tick{(b.y - a.y) / length * sizes_.mark, -(b.x - a.x) / length * sizes_.mark};
            for (const TPoint& end : {a, b})
                canvas_.Line({end.x - tick.x, end.y - tick.y}, {end.x + tick.x, end.y + tick.y}, pen);
        }
        DrawText(e.txt);
    }
    void operator()(TEntKind, const TJwwEntBlk& e) {
        // The insertion point as a small square with a cross, and the name.
        const TPen pen = Pen(e.att);
        const double h = sizes_.block;
        const TPoint p{e.px, e.py};
        const TPoint corners[] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x + h, p.y + h}, {p.x - h, p.y + h}};
        for (std::size_t k = 0; k < 4; ++k) canvas_.Line(corners[k], corners[(k + 1) % 4], pen);
        canvas_.Line(corners[0], corners[2], pen);
        canvas_.Line(corners[1], corners[3], pen);
        canvas_.Text({p.x + 1.5 * h, p.y + 1.5 * h}, {1, 0}, sizes_.label, 0, e.nam, pen.rgb);
    }
    void operator()(TEntKind, const TJwwEntSld2& e) {
        const TPoint corners[] = {{e.x1, e.y1}, {e.x2, e.y1}, {e.x2, e.y2}, {e.x1, e.y2}};
        canvas_.Polygon(corners, SolidColour(e.att, e.Color));
    }
    void operator()(TEntKind, const TJwwEntSld3& e) {
        const TPoint corners[] = {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}};
        canvas_.Polygon(corners, SolidColour(e.att, e.Color));
    }
    void operator()(TEntKind, const TJwwEntSld4& e) {
        const TPoint corners[] = {{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}};
        canvas_.Polygon(corners, SolidColour(e.att, e.Color));
    }
    void operator()(TEntKind, const TJwwEntSldC& e) { RoundSolid(e, 0); }
    void operator()(TEntKind, const TJwwEntSldD& e) { RoundSolid(e, e.ri); }

private:
    std::int32_t Colour(std::int32_t col) const { return only_ ? *only_ : palette_.Colour(col); }
    std::int32_t SolidColour(const TJwwEntAttr& att, std::int32_t color) const {
        return only_ ? *only_ : palette_.SolidColour(att, color);
    }
    TPen Pen(const TJwwEntAttr& att) const { return {Colour(att.Col), att.Ltp}; }

    void DrawText(const TJwwEntText& t) {
        const TPalette::TTextLook look = palette_.Look(t);
        const double length = std::hypot(t.x2, t.y2);
        const TPoint direction = length > 0 && std::isfinite(length) ? TPoint{t.x2 / length, t.y2 / length}
                                                                     : TPoint{1, 0};
        canvas_.Text({t.x1, t.y1}, direction, look.height, look.spacing, t.st, Colour(look.col));
    }
    template <typename Solid>
    void RoundSolid(const Solid& e, double inner) {
        const TSweep sweep = e.da == 0 ? TSweep{} : TSweep{e.sa, e.da};
        canvas_.Sector({{e.cx, e.cy}, e.cr, e.he, e.ka}, sweep, inner, SolidColour(e.att, e.Color));
    }

    TCanvas& canvas_;
    const TPalette& palette_;
    TSizes sizes_;
    std::optional<std::int32_t> only_;
};

// --- Telling kept, removed and new elements apart -----------------------------------------------------

// What the writer writes of an element, as one text: two elements are the
// same element when their keys are. Numbers in the writer's own form (15
// significant digits), so that a number that went through the writer
// compares equal to what it was read from.
class TKey {
public:
    // A key begun afresh, or (`fresh` false) one to go on with.
    explicit TKey(std::string& key, bool fresh = true) : key_(key) {
        if (fresh) key_.clear();
    }

    TKey& Int(std::int32_t n) {
        char digits[kIntChars];
        key_.append(digits, IntChars(n, digits));
        key_ += ' ';
        return *this;
    }
    TKey& Real(double x) {
        char digits[kFloatChars];
        key_.append(digits, FloatChars(x, digits));
        key_ += ' ';
        return *this;
    }
    TKey& Text(std::u16string_view s) {
        platform::Utf16ToWtf8(s, key_);
        key_ += '\n';
        return *this;
    }
    // The layer and the pen of a drawn line.
    TKey& Lined(const TJwwEntAttr& att) { return Layer(att).Int(att.Col).Int(att.Ltp).Int(att.Wid); }
    TKey& Layer(const TJwwEntAttr& att) { return Int(att.LGrp).Int(att.Lay); }
    TKey& Solid(const TJwwEntAttr& att, std::int32_t color) {
        Layer(att).Int(att.Col);
        return att.Col == kRgbColour ? Int(color) : *this;
    }
    // A text as the writer writes it: its kind's sizes and colour only for
    // text kind 0 (and others outside 1 to 10), which carries its own.
    TKey& Texted(const TJwwEntText& t) {
        Int(t.cn).Int(t.cc).Text(t.fo);
        if (!TakesKindTable(t.cn)) Real(t.mw).Real(t.mh).Real(t.md).Int(t.att.Col);
        return Real(t.x1).Real(t.y1).Real(t.x2).Real(t.y2).Text(t.st);
    }

private:
    std::string& key_;
};

struct TKeyOf {
    std::string& key;

    void operator()(TEntKind k, const TJwwEntLine& e) {
        Of(k).Lined(e.att).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2);
    }
    void operator()(TEntKind k, const TJwwEntCircle& e) { Of(k).Lined(e.att).Real(e.cx).Real(e.cy).Real(e.cr); }
    void operator()(TEntKind k, const TJwwEntArc& e) {
        Of(k).Lined(e.att).Real(e.cx).Real(e.cy).Real(e.cr).Real(e.sa).Real(e.ea).Real(e.he).Real(e.ka);
    }
    void operator()(TEntKind k, const TJwwEntText& e) {
        const std::int32_t no = e.no >= 0 && e.no <= 9 ? e.no : 0;  // others are written as "ch"
        Of(k).Layer(e.att).Int(no).Texted(e);
    }
    void operator()(TEntKind k, const TJwwEntPnt& e) { Of(k).Layer(e.att).Int(e.att.Col).Real(e.px).Real(e.py); }
    void operator()(TEntKind k, const TJwwEntMark& e) {
        Of(k).Layer(e.att).Int(e.att.Col).Real(e.px).Real(e.py);
        TKey(key, false).Real(MarkFactor(e.bai)).Real(e.ang).Int(MarkCode(e.cod));
    }
    void operator()(TEntKind k, const TJwwEntDim& e) {
        Of(k).Layer(e.att).Lined(e.lin.att).Real(e.lin.x1).Real(e.lin.y1).Real(e.lin.x2).Real(e.lin.y2).Texted(e.txt);
    }
    void operator()(TEntKind k, const TJwwEntBlk& e) { Of(k).Layer(e.att).Real(e.px).Real(e.py).Text(e.nam); }
    void operator()(TEntKind k, const TJwwEntSld2& e) {
        Of(k).Solid(e.att, e.Color).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2);
    }
    void operator()(TEntKind k, const TJwwEntSld3& e) {
        Of(k).Solid(e.att, e.Color).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2).Real(e.x3).Real(e.y3);
    }
    void operator()(TEntKind k, const TJwwEntSld4& e) {
        Of(k).Solid(e.att, e.Color).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2).Real(e.x3).Real(e.y3).Real(e.x4).Real(
            e.y4);
    }
    void operator()(TEntKind k, const TJwwEntSldC& e) { Round(k, e).Int(e.fl); }
    void operator()(TEntKind k, const TJwwEntSldD& e) { Round(k, e).Real(e.ri); }

private:
    TKey Of(TEntKind kind) { return TKey(key).Int(kind); }
    template <typename Solid>
    TKey Round(TEntKind kind, const Solid& e) {
        TKey k = Of(kind);
        k.Solid(e.att, e.Color).Real(e.cx).Real(e.cy).Real(e.cr).Real(e.he).Real(e.ka).Real(e.sa).Real(e.da);
        return k;
    }
};

// Where each element stands: in both files (kept), only in the one before
// (removed) or only in the one after (new). An element met n times before and
// m times after is kept min(n, m) times, in file order.
enum class TFate : std::uint8_t { Kept, Removed, New, Twin };  // Twin: an after element kept, drawn once already

struct TFates {
    std::vector<TFate> before, after;
};

TFates Compare(const TJGdata& before, const TJGdata& after) {
    struct TCount {
        std::int32_t after = 0, matched = 0;
    };
    std::unordered_map<std::string, TCount> counts;
    // Each after element's count, in file order: its key is built and
    // looked up once (a count stays where it is while the map grows).
    std::vector<TCount*> afterCounts;
    afterCounts.reserve(after.Entries().size());
    std::string key;
    TKeyOf keyOf{key};
    after.ForEachEntry([&](TEntKind kind, const auto& e) {
        keyOf(kind, e);
        TCount& count = counts[key];
        ++count.after;
        afterCounts.push_back(&count);
    });
    TFates fates;
    fates.before.reserve(before.Entries().size());
    fates.after.reserve(afterCounts.size());
    before.ForEachEntry([&](TEntKind kind, const auto& e) {
        keyOf(kind, e);
        const auto found = counts.find(key);
        const bool kept = found != counts.end() && found->second.matched < found->second.after;
        if (kept) ++found->second.matched;
        fates.before.push_back(kept ? TFate::Kept : TFate::Removed);
    });
    for (TCount* count : afterCounts) {
        const bool twin = count->matched > 0;
        if (twin) --count->matched;
        fates.after.push_back(twin ? TFate::Twin : TFate::New);
    }
    return fates;
}

// --- The legend ---------------------------------------------------------------------------------------

struct TKindName {
    std::int32_t TJGdata::*count;
    std::string_view table;  // the table's name, as the reference calls it
    std::u16string_view label;
};

constexpr TKindName kKindNames[] = {
    {&TJGdata::EntLineN, "EntLine", u"線 lines"},
    {&TJGdata::EntCircN, "EntCirc", u"円 circles"},
    {&TJGdata::EntArcN, "EntArc", u"円弧 arcs"},
    {&TJGdata::EntTextN, "EntText", u"文字 texts"},
    {&TJGdata::EntPntN, "EntPnt", u"点 points"},
    {&TJGdata::EntMarkN, "EntMark", u"記号 marks"},
    {&TJGdata::EntDimN, "EntDim", u"寸法 dimensions"},
    {&TJGdata::EntBlkN, "EntBlk", u"ブロック blocks"},
    {&TJGdata::EntSld2N, "EntSld2", u"ソリッド 2 点 solids of 2 points"},
    {&TJGdata::EntSld3N, "EntSld3", u"ソリッド 3 点 solids of 3 points"},
    {&TJGdata::EntSld4N, "EntSld4", u"ソリッド 4 点 solids of 4 points"},
    {&TJGdata::EntSldCN, "EntSldC", u"円ソリッド sc solids"},
    {&TJGdata::EntSldEN, "EntSldE", u"円ソリッド se solids"},
    {&TJGdata::EntSldON, "EntSldO", u"環ソリッド so solids"},
    {&TJGdata::EntSldGN, "EntSldG", u"環ソリッド sg solids"},
};

// The colours that tell kept, removed and new elements apart (Standing: the
// ink where the file's background is of about their colour).
constexpr std::int32_t kRemovedColour = 0x0000E0;  // red
constexpr std::int32_t kNewColour = 0xFF6000;      // blue
constexpr double kKeptOpacity = 0.35;

struct TLegendLine {
    std::u16string text;
    std::string attributes;          // of its <text> element, for programs that read the picture
    std::optional<std::int32_t> swatch;  // a square of this colour before the text
};

std::u16string Count(std::int64_t n) { return FromUtf8(std::to_string(n)); }

std::vector<TLegendLine> Legend(const TJGdata& before, const TJGdata* after, const TFates& fates,
                                const TPalette& palette, const TRenderOptions& options) {
    std::vector<TLegendLine> lines;
    if (!options.name.empty()) lines.push_back({options.name, " class=\"name\"", std::nullopt});
    if (after) {
        if (!options.afterName.empty()) lines.push_back({u"→ " + options.afterName, " class=\"name\"", std::nullopt});
        const auto count = [](const std::vector<TFate>& f, TFate fate) { return std::count(f.begin(), f.end(), fate); };
        const std::int64_t kept = count(fates.before, TFate::Kept), removed = count(fates.before, TFate::Removed),
                           added = count(fates.after, TFate::New);
        const auto fate = [&](std::string_view name, std::u16string_view label, std::int64_t n,
                              std::optional<std::int32_t> swatch) {
            lines.push_back({std::u16string(label) + u" " + Count(n),
                             " class=\"fate\" data-fate=\"" + std::string(name) + "\" data-count=\"" +
                                 std::to_string(n) + "\"",
                             swatch});
        };
        fate("kept", u"残った kept", kept, std::nullopt);
        fate("removed", u"消えた removed", removed, palette.Standing(kRemovedColour));
        fate("new", u"新しい new", added, palette.Standing(kNewColour));
    }
    for (const TKindName& kind : kKindNames) {
        const std::int32_t n = std::max(before.*kind.count, 0);
        const std::int32_t m = after ? std::max(after->*kind.count, 0) : n;
        if (n == 0 && m == 0) continue;
        std::u16string text = std::u16string(kind.label) + u" " + Count(n);
        std::string attributes = " class=\"count\" data-kind=\"" + std::string(kind.table) + "\" data-count=\"" +
                                 std::to_string(n) + "\"";
        if (after) {
            text += u" → " + Count(m);
            attributes += " data-after=\"" + std::to_string(m) + "\"";
        }
        lines.push_back({text, attributes, std::nullopt});
    }
    return lines;
}

// The legend's text is measured as the canvas measures texts.
double TextWidth(std::u16string_view text, double height) {
    TBounds bounds;
    bounds.Text({0, 0}, {1, 0}, height, 0, text, 0);
    return bounds.MaxX();
}

// --- The picture --------------------------------------------------------------------------------------

// Draws every element of the files: kept ones faded, then removed, then new.
void DrawElements(TSvgText& svg, TSvgCanvas& canvas, const TPalette& palette, const TSizes& sizes,
                  const TJGdata& before, const TJGdata* after, const TFates& fates) {
    TArtist artist(canvas, palette, sizes);
    if (!after) {
        svg << "<g id=\"drawing\">\n";
        before.ForEachEntry(artist);
        canvas.EndRun();
        svg << "</g>\n";
        return;
    }
    const auto only = [&](const TJGdata& jg, const std::vector<TFate>& which, TFate fate) {
        std::size_t i = 0;
        jg.ForEachEntry([&](TEntKind kind, const auto& e) {
            if (which[i++] == fate) artist(kind, e);
        });
    };
    svg << "<g id=\"kept\" class=\"kept\"";
    svg.Attr("opacity", kKeptOpacity) << ">\n";
    only(before, fates.before, TFate::Kept);
    canvas.EndRun();
    svg << "</g>\n<g id=\"removed\" class=\"removed\">\n";
    artist.OnlyIn(palette.Standing(kRemovedColour));
    only(before, fates.before, TFate::Removed);
    canvas.EndRun();
    svg << "</g>\n<g id=\"new\" class=\"new\">\n";
    artist.OnlyIn(palette.Standing(kNewColour));
    only(*after, fates.after, TFate::New);
    canvas.EndRun();
    svg << "</g>\n";
}

}  // namespace

void RenderSvg(std::ostream& out, const TJGdata& before, const TJGdata* after, const TRenderOptions& options) {
    const TPalette palette(before);
    const TFates fates = after ? Compare(before, *after) : TFates{};

    // The extent of the geometry, then of everything with the sizes it gives.
    const auto measure = [&](const TSizes& sizes) {
        TBounds bounds;
        TArtist artist(bounds, palette, sizes);
        before.ForEachEntry(artist);
        if (after) after->ForEachEntry(artist);
        return bounds;
    };
    TBounds extent = measure(TSizes{});
    if (extent.Empty()) {
        extent.Add({0, 0});
        extent.Add({100, 100});
    }
    double size = std::max(extent.MaxX() - extent.MinX(), extent.MaxY() - extent.MinY());
    if (!(size > 0) || !std::isfinite(size)) size = std::isfinite(size) ? 1.0 : std::numeric_limits<double>::max();
    const TSizes sizes = TSizes::For(size);
    TBounds bounds = measure(sizes);
    bounds.Add({extent.MinX(), extent.MinY()});
    bounds.Add({extent.MaxX(), extent.MaxY()});

    // The legend to the right of the drawing, from its top down.
    const std::vector<TLegendLine> legend = Legend(before, after, fates, palette, options);
    const double margin = size / 30, fontSize = size / 45, lineHeight = fontSize * 1.4;
    const double legendX = bounds.MaxX() + 2 * margin;
    double legendWidth = 0;
    for (const TLegendLine& line : legend)
        legendWidth = std::max(legendWidth, TextWidth(line.text, fontSize) + (line.swatch ? lineHeight : 0));
    const double top = bounds.MaxY() + margin;
    const double left = bounds.MinX() - margin;
    const double right = legend.empty() ? bounds.MaxX() + margin : legendX + legendWidth + margin;
    const double bottom = std::min(bounds.MinY(), bounds.MaxY() - lineHeight * static_cast<double>(legend.size())) -
                          margin;
    const double width = right - left, height = top - bottom;
    const int pixels = std::clamp(options.width, 16, 100000);
    const double ratio = height / width;
    const double pixelHeight = std::isfinite(ratio) ? std::clamp(std::round(pixels * ratio), 16.0, 100000.0) : pixels;

    TSvgText svg(out);
    // Coordinates to a millionth of the drawing's extent: far below a pixel,
    // and a third of the text of every digit a double holds.
    svg.Decimals(std::clamp(6 - static_cast<int>(std::floor(std::log10(size))), 0, 12));
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    svg.Attr("width", pixels).Attr("height", pixelHeight);
    svg << " viewBox=\"";
    svg.Num(left) << ' ';
    svg.Num(-top) << ' ';
    svg.Num(width) << ' ';
    svg.Num(height) << "\">\n<title>";
    svg.Escaped(options.name.empty() ? std::u16string_view(u"JWC_TEMP.TXT") : std::u16string_view(options.name));
    svg << "</title>\n";
    // Lines as thin as a pixel or two at the picture's size; the line types
    // as dashes in proportion.
    const double stroke = width / pixels * 1.2;
    svg << "<style>\nline,path{stroke-width:";
    svg.Num(stroke) << ";stroke-linecap:round}\ntext{font-family:sans-serif;white-space:pre;stroke:none}\n"
                       "circle,polygon{stroke:none}\n";
    static constexpr double kDashes[][4] = {{6, 4, 6, 4},  {12, 4, 12, 4}, {2, 3, 2, 3}, {14, 3, 2, 3},
                                            {20, 4, 4, 4}, {10, 3, 2, 3},  {14, 3, 2, 3}, {20, 4, 4, 4}};
    for (std::size_t t = 0; t < std::size(kDashes); ++t) {
        svg << ".t";
        svg.Int(static_cast<std::int64_t>(t + 2)) << "{stroke-dasharray:";
        for (std::size_t k = 0; k < 4; ++k) {
            if (k > 0) svg << ' ';
            svg.Num(kDashes[t][k] * stroke);
        }
        svg << "}\n";
    }
    svg << "</style>\n<rect id=\"background\"";
    svg.Attr("x", left).Attr("y", -top).Attr("width", width).Attr("height", height);
    svg << " fill=\"";
    svg.Colour(palette.Background()) << "\"/>\n";

    TSvgCanvas canvas(svg);
    DrawElements(svg, canvas, palette, sizes, before, after, fates);

    svg << "<g id=\"legend\">\n";
    double y = bounds.MaxY() - fontSize;
    for (const TLegendLine& line : legend) {
        double x = legendX;
        if (line.swatch) {
            const TPoint corners[] = {{x, y}, {x + fontSize, y}, {x + fontSize, y + fontSize}, {x, y + fontSize}};
            canvas.Polygon(corners, *line.swatch);
            x += lineHeight;
        }
        svg << "<text" << line.attributes;
        svg.Attr("x", x).Attr("y", -y).Attr("font-size", fontSize);
        svg << " fill=\"";
        svg.Colour(palette.Ink()) << "\">";
        svg.Escaped(line.text) << "</text>\n";
        y -= lineHeight;
    }
    svg << "</g>\n</svg>\n";
}

std::string RenderSvg(const TJGdata& before, const TJGdata* after, const TRenderOptions& options) {
    std::ostringstream out;
    RenderSvg(out, before, after, options);
    return std::move(out).str();
}

}  // namespace razodira
