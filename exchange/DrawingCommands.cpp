// Drawing commands: one line per element (a dimension three, a polyline a
// bracketed group), written after the attribute commands that apply to it.
// Degenerate input never reaches the host: a rejected call writes nothing.
// The commands neither read nor change the writer state.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "exchange/CommandLine.h"
#include "exchange/ElementRules.h"
#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

namespace {

bool NoText(const std::u16string& m) { return StripBlanks(m).empty(); }

// The text keyword of a text record kind; every other kind is written as "ch".
std::u16string_view TextKeyword(std::int32_t no) {
    return no >= 0 && no < static_cast<std::int32_t>(std::size(kTextKeywords))
               ? kTextKeywords[static_cast<std::size_t>(no)]
               : kTextKeywords[0];
}

// Circular solids differ only by keyword and the codes the host accepts.
struct CircularSolidKind {
    std::string_view key;
    std::span<const std::int32_t> codes;
};
constexpr CircularSolidKind kSolidC{"sc", kSolidCCodes};
constexpr CircularSolidKind kSolidD{"se", kSolidECodes};

// "sc x y r h ka sa da cod"; why it refused the solid, when it did.
std::optional<TSkipReason> CircularSolid(TJGdata& jg, const CircularSolidKind& kind, double x, double y, double r,
                                         double h, double ka, double sa, double da, std::int32_t cod) {
    if (NoRadius(r) || IsZero(h)) return TSkipReason::DegenerateGeometry;
    if (!AcceptsCode(kind.codes, cod)) return TSkipReason::InvalidCode;
    CommandLine(jg, kind.key).Real(x).Real(y).Real(r).Real(h).Real(ka).Real(sa).Real(da).Int(cod).Send();
    return std::nullopt;
}

// "so x y r h ka sa da ri": the inner radius lies strictly inside the outer.
void RingSolid(TJGdata& jg, std::string_view key, double x, double y, double r, double h, double ka, double sa,
               double da, double ri) {
    if (NoRadius(r) || NoRadius(ri) || ri >= r - kGeometryTolerance || IsZero(h)) return;
    CommandLine(jg, key).Real(x).Real(y).Real(r).Real(h).Real(ka).Real(sa).Real(da).Real(ri).Send();
}

}  // namespace

// --- Lines and polylines ------------------------------------------------------------------

// "x1 y1 x2 y2"
void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    CommandLine(*this, "").Real(x1).Real(y1).Real(x2).Real(y2).Send();
}

// "pl"
void TJGdata::S_PLineStart() { AddLine("pl"); }

// "#"
void TJGdata::S_PLineEnd() { AddLine("#"); }

// Collects one segment; the list grows by exactly one entry.
void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
    t_PLine.resize(static_cast<std::size_t>(std::max(t_PLineN, 0)));
    t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
    t_PLineN = static_cast<std::int32_t>(t_PLine.size());
}

// One segment as a bare line; more as "pl", their lines, "#". Kept for a
// second call.
void TJGdata::S_PLine() {
    const auto n = std::min(static_cast<std::size_t>(std::max(t_PLineN, 0)), t_PLine.size());
    if (n == 0) return;
    if (n == 1) {
        S_Line(t_PLine[0].x1, t_PLine[0].y1, t_PLine[0].x2, t_PLine[0].y2);
        return;
    }
    S_PLineStart();
    for (std::size_t i = 0; i < n; ++i) S_Line(t_PLine[i].x1, t_PLine[i].y1, t_PLine[i].x2, t_PLine[i].y2);
    S_PLineEnd();
}

void TJGdata::S_PLineReset() {
    t_PLineN = 0;
    std::vector<TJwwPLine>().swap(t_PLine);
}

// --- Points, marks, circles, arcs ------------------------------------------------------------

// "pt x y"
void TJGdata::S_Ten(double x, double y) { CommandLine(*this, "pt").Real(x).Real(y).Send(); }

// "pt x y bai ang cod": an unknown code becomes -3, a zero factor 1.
void TJGdata::S_Mark(double x, double y, double bai, double ang, std::int32_t cod) {
    CommandLine(*this, "pt").Real(x).Real(y).Real(MarkFactor(bai)).Real(ang).Int(MarkCode(cod)).Send();
}

// "ci x y r"
void TJGdata::S_Circle(double x, double y, double r) {
    if (NoRadius(r)) return;
    CommandLine(*this, "ci").Real(x).Real(y).Real(r).Send();
}

// "ci x y r sa ea h ka"
void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
    if (NoRadius(r) || IsZero(h)) return;
    CommandLine(*this, "ci").Real(x).Real(y).Real(r).Real(sa).Real(ea).Real(h).Real(ka).Send();
}

// --- Texts and dimensions ----------------------------------------------------------------------

// "ch x1 y1 x2 y2 \"text"
void TJGdata::S_Text(std::int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m) {
    if (IsZero(x2) && IsZero(y2)) {
        w_Refusal = TSkipReason::TextWithoutDirection;
        return;
    }
    if (NoText(m)) {
        w_Refusal = TSkipReason::BlankText;
        return;
    }
    CommandLine(*this, TextKeyword(no)).Real(x1).Real(y1).Real(x2).Real(y2).Quoted(m).Send();
}

// "msg", "lx1 ly1 lx2 ly2", "cs tx1 ty1 tx2 ty2 \"text"; a blank text becomes
// the line's length rounded to ten decimal places.
void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::u16string& m) {
    if (Coincide(lx1, ly1, lx2, ly2)) return;
    if (IsZero(tx2) && IsZero(ty2)) {
        w_Refusal = TSkipReason::TextWithoutDirection;
        return;
    }
    const std::u16string text = NoText(m) ? FloatStr(RoundToTenthNano(PointDist(lx1, ly1, lx2, ly2))) : m;
    AddLine("msg");
    S_Line(lx1, ly1, lx2, ly2);
    CommandLine(*this, "cs").Real(tx1).Real(ty1).Real(tx2).Real(ty2).Quoted(text).Send();
}

// --- Solids ------------------------------------------------------------------------------------------

// "sl x1 y1 x2 y2"
void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
    if (Coincide(x1, y1, x2, y2)) return;
    CommandLine(*this, "sl").Real(x1).Real(y1).Real(x2).Real(y2).Send();
}

// "sl x1 y1 x2 y2 x3 y3"; corners on one straight line are written.
void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (Coincide(x1, y1, x2, y2) || Coincide(x1, y1, x3, y3) || Coincide(x2, y2, x3, y3)) return;
    CommandLine(*this, "sl").Real(x1).Real(y1).Real(x2).Real(y2).Real(x3).Real(y3).Send();
}

// "sl x1 y1 x2 y2 x3 y3 x4 y4"; coinciding corners leave a triangle or
// nothing (ReduceSolid4).
void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    ReduceSolid4(
        x1, y1, x2, y2, x3, y3, x4, y4, [this](auto... corners) { S_Solid3(corners...); },
        [&] {
            CommandLine(*this, "sl").Real(x1).Real(y1).Real(x2).Real(y2).Real(x3).Real(y3).Real(x4).Real(y4).Send();
        });
}

void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, std::int32_t cod) {
    if (const auto refused = CircularSolid(*this, kSolidC, x, y, r, h, ka, sa, da, cod)) w_Refusal = *refused;
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, std::int32_t cod) {
    if (const auto refused = CircularSolid(*this, kSolidD, x, y, r, h, ka, sa, da, cod)) w_Refusal = *refused;
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
    RingSolid(*this, "so", x, y, r, h, ka, sa, da, ri);
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri) {
    RingSolid(*this, "sg", x, y, r, h, ka, sa, da, ri);
}
