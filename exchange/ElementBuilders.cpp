// Element builders: attribute setters that change the working attributes
// without writing a command, and adders that append one element to its
// typed table and to the element order table. Degenerate geometry is
// refused silently.
#include "exchange/ElementRules.h"
#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

namespace {

// The attribute bits that the host takes: 1, 2, 4, 16, and 8 unless 16 is set.
std::int32_t HostAttrBits(std::int32_t att) {
    std::int32_t bits = att & (1 | 2 | 4 | 16);
    // Bit 8 passes only when bit 16 is clear, and bits above 16 are dropped. For example, att 31
    // gives 23 (bit 8 is lost to 16), and att 9 gives 9.
    if ((att & 8) != 0 && (att & 16) == 0) bits |= 8;
    return bits;
}

}  // namespace

// --- Attribute setters -------------------------------------------------------------

void TJGdata::A_LGrp(std::int32_t lgrp) { w_LGrp = lgrp; }

// A_LGrp and A_Lay only store the value; no "lg" or "ly" line is written. S_LGrp and S_Lay skip a
// selection that equals w_LGrp or w_Lay while their flag is false, so a value stored here can make
// a later S_ call with the same number write nothing.
void TJGdata::A_Lay(std::int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(std::int32_t col, std::int32_t mode) {
    // With mode 1 the code goes through ConvCol first. w_Col and the screen colour aCol both
    // follow the converted code.
    if (mode == 1) col = ConvCol(col);
    w_Col = col;
    // aCol is also written by A_Mjs and A_PCol, so it holds the colour of whichever setter ran
    // last. A code outside 1–9 and 101–116 gives 0.
    aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(std::int32_t ltp, std::int32_t mode) {
    // As with colours, mode 1 means the line type is converted with ConvLtp before it is stored.
    if (mode == 1) ltp = ConvLtp(ltp);
    w_Ltp = ltp;
}

void TJGdata::A_Wid(std::int32_t wid) {
    // -1 is replaced by CurWid before the range check, so the current width is also passed through
    // ZeroIfOutside with the bounds 0 and kMaxWid.
    if (wid == -1) wid = CurWid;
    w_Wid = ZeroIfOutside(wid, 0, kMaxWid);
}

void TJGdata::A_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col, std::int32_t mode) {
    // NormaliseMjs runs before any working value is set. The stored values and the screen colour
    // are the ones left after that call.
    NormaliseMjs(mjs, mw, mh, md, col, mode);
    w_MjsW = mw;
    w_MjsH = mh;
    w_MjsD = md;
    w_MjsC = col;
    w_Mjs = mjs;
    aCol = GetColorDisp(col);
}

// Same ZeroIfOutside handling as the width, with the bounds 0 and kMaxMbs.
void TJGdata::A_Mbs(std::int32_t mbs) { w_Mbs = ZeroIfOutside(mbs, 0, kMaxMbs); }

// An empty name or "<>" keeps the current font CurFont instead of naming a new one.
void TJGdata::A_Font(const std::u16string& fnt) { w_Font = (fnt.empty() || fnt == u"<>") ? CurFont : fnt; }

void TJGdata::A_PCol(std::int32_t col, std::int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    w_PtCol = col;
    aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(std::int32_t col) {
    // aSCol takes the raw solid colour value, not a GetColorDisp result, so it always equals
    // w_SlCol.
    w_SlCol = ZeroIfOutside(col, 0, kMaxRGB);
    aSCol = w_SlCol;
}

void TJGdata::A_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
    // The RGB form stores its result in the same two fields as A_SCol.
    w_SlCol = RgbOrZeros(r, g, b);
    aSCol = w_SlCol;
}

// Only the bits HostAttrBits lets through are kept. The adders with an explicit record bypass this
// filter.
void TJGdata::A_Attr(std::int32_t att) { w_Attr = HostAttrBits(att); }

// --- Element adders with the working attributes ---------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
    // Every refusal returns before AddEntity, so EntN is unchanged. AddWithAttr relies on that to
    // tell whether an element was added.
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    // AddEntity hands back the new entry of the typed table, which is then filled in field by
    // field.
    TJwwEntLine& e = AddEntity(kEntLine, EntLine, EntLineN);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
    TJwwEntPnt& e = AddEntity(kEntPoint, EntPnt, EntPntN);
    e.px = ax;
    e.py = ay;
    // Points and marks take the point colour w_PtCol, not w_Col.
    e.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, std::int32_t acod) {
    TJwwEntMark& e = AddEntity(kEntMark, EntMark, EntMarkN);
    e.px = ax;
    e.py = ay;
    // MarkFactor and MarkCode are the rules S_Mark uses, so the element and the command carry the
    // same factor and code.
    e.bai = MarkFactor(abai);
    e.ang = aang;
    e.cod = MarkCode(acod);
    e.att.Col = w_PtCol;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
    // A circle is refused only when NoRadius holds for its radius.
    if (NoRadius(ar)) return;
    TJwwEntCircle& e = AddEntity(kEntCircle, EntCirc, EntCircN);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka) {
    if (NoRadius(ar)) return;
    TJwwEntArc& e = AddEntity(kEntArc, EntArc, EntArcN);
    e.cx = ax;
    e.cy = ay;
    e.cr = ar;
    e.sa = asa;
    e.ea = aea;
    e.he = IsZero(ah) ? 1.0 : ah;
    e.ka = aka;
}

// The text kind in force and what it gives a text by the text-kind rule
// (TakesKindTable): sizes and colour from the drawing's table of text kinds
// or from the working values; the "cc" setting and the font. The reader and
// the builders alike.
void TJGdata::ApplyTextKind(TJwwEntText& t) const {
    // cn and cc always come from the working values. Only the sizes and the colour depend on the
    // text-kind rule.
    t.cn = w_Mjs;
    t.cc = w_Mbs;
    if (TakesKindTable(w_Mjs)) {
        // Mojisyu is indexed by w_Mjs directly, so this branch relies on TakesKindTable accepting
        // only indices that lie within the table.
        const TJwwMojisyu& kind = Mojisyu[w_Mjs];
        t.mw = kind.mw;
        t.mh = kind.mh;
        t.md = kind.md;
        t.att.Col = kind.col;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
    t.fo = w_Font;
}

void TJGdata::A_Text(std::int32_t ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am) {
    // A kind outside 0–9 is stored as 0. The range is fixed before the refusal checks, so a
    // refused text leaves no trace.
    if (ano < 0 || ano > 9) ano = 0;
    // A text whose direction is (0, 0), or whose text is blank after StripBlanks, is refused
    // without an entry.
    if ((IsZero(ax2) && IsZero(ay2)) || StripBlanks(am).empty()) return;
    TJwwEntText& e = AddEntity(kEntText, EntText, EntTextN);
    e.no = ano;
    ApplyTextKind(e);
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.st = am;
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2, double ty2,
                    const std::u16string& m) {
    // Both refusals come before the length is measured and before any table grows.
    if (Coincide(lx1, ly1, lx2, ly2) || (IsZero(tx2) && IsZero(ty2))) return;
    // A blank text becomes the measured length. For example, (0, 0) to (3, 4) gives a length of 5,
    // which is rounded and turned into text by FloatStr.
    const std::u16string text =
        StripBlanks(m).empty() ? FloatStr(RoundToTenthNano(PointDist(lx1, ly1, lx2, ly2))) : m;
    TJwwEntDim& e = AddEntity(kEntDim, EntDim, EntDimN);
    // Both halves of the dimension start from the working attributes set by SetEntAttr.
    SetEntAttr(e.lin.att);
    e.lin.CrvNo = 0;
    e.lin.x1 = lx1;
    e.lin.y1 = ly1;
    e.lin.x2 = lx2;
    e.lin.y2 = ly2;
    SetEntAttr(e.txt.att);
    // The text half always has kind 2, whatever kind A_Text last used.
    e.txt.no = 2;
    // This must run after SetEntAttr on e.txt.att: ApplyTextKind overwrites the colour that
    // SetEntAttr put there.
    ApplyTextKind(e.txt);
    e.txt.x1 = tx1;
    e.txt.y1 = ty1;
    e.txt.x2 = tx2;
    e.txt.y2 = ty2;
    e.txt.st = text;
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
    if (Coincide(ax1, ay1, ax2, ay2)) return;
    TJwwEntSld2& e = AddEntity(kEntSolid2, EntSld2, EntSld2N);
    // Every solid takes the working solid colour w_SlCol.
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
    // All three pairs of corners are compared. Corners on one straight line are still accepted, as
    // in S_Solid3.
    if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) || Coincide(ax3, ay3, ax1, ay1)) return;
    TJwwEntSld3& e = AddEntity(kEntSolid3, EntSld3, EntSld3N);
    e.Color = w_SlCol;
    e.x1 = ax1;
    e.y1 = ay1;
    e.x2 = ax2;
    e.y2 = ay2;
    e.x3 = ax3;
    e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3, double ax4,
                       double ay4) {
    // Coinciding corners leave a triangle or nothing, as the command writer has it.
    ReduceSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4, [this](auto... corners) { A_Solid3(corners...); }, [&] {
        // This is the four-corner entry. The triangle case goes through A_Solid3 and its own
        // checks instead.
        TJwwEntSld4& e = AddEntity(kEntSolid4, EntSld4, EntSld4N);
        e.Color = w_SlCol;
        e.x1 = ax1;
        e.y1 = ay1;
        e.x2 = ax2;
        e.y2 = ay2;
        e.x3 = ax3;
        e.y3 = ay3;
        e.x4 = ax4;
        e.y4 = ay4;
    });
}

namespace {

// Shared by the circular solids C and D, and, through RingSolidRefused, by the ring solids O and
// G.
bool RoundSolidRefused(double ar, double ah) { return NoRadius(ar) || IsZero(ah); }

bool RingSolidRefused(double ar, double ah, double ari) {
    // The negated comparison also refuses an inner radius that compares false with everything.
    // With ar 10, ari must be below 10 - kGeometryTolerance.
    return RoundSolidRefused(ar, ah) || NoRadius(ari) || !(ari < ar - kGeometryTolerance);
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       std::int32_t acod) {
    // C and D differ in the codes they accept (kSolidCCodes or kSolidECodes), the kind, and the
    // table; both use TJwwEntSldC entries.
    if (RoundSolidRefused(ar, ah) || !AcceptsCode(kSolidCCodes, acod)) return;
    TJwwEntSldC& e = AddEntity(kEntSolidC, EntSldC, EntSldCN);
    SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                       std::int32_t acod) {
    if (RoundSolidRefused(ar, ah) || !AcceptsCode(kSolidECodes, acod)) return;
    TJwwEntSldC& e = AddEntity(kEntSolidE, EntSldE, EntSldEN);
    SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
    if (RingSolidRefused(ar, ah, ari)) return;
    // Ring solids keep their inner radius in a TJwwEntSldD entry.
    TJwwEntSldD& e = AddEntity(kEntSolidO, EntSldO, EntSldON);
    SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada, double ari) {
    if (RingSolidRefused(ar, ah, ari)) return;
    TJwwEntSldD& e = AddEntity(kEntSolidG, EntSldG, EntSldGN);
    SetRoundSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
    e.ri = ari;
}

// --- Element adders with an explicit attribute record -------------------------------------

// Runs a plain adder and, when it appended an element, gives that element the
// attribute record `at` instead of the working attributes.
template <typename Add>
bool TJGdata::AddWithAttr(const TJwwEntAttr& at, Add&& add) {
    // The record is copied before the adder runs, so it stays intact even if at refers to storage
    // the adder changes.
    const TJwwEntAttr copy = at;
    const std::int32_t before = EntN;
    add();
    // The element count did not grow, so the adder refused its input and no record is changed.
    if (EntN == before) return false;
    // The last entry of the element order table is the element just added, even when A_Solid4
    // produced a triangle instead.
    AttrOf(EntNo[static_cast<std::size_t>(EntN - 1)]) = copy;
    return true;
}

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    AddWithAttr(at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
    AddWithAttr(at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang, std::int32_t acod) {
    AddWithAttr(at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
    AddWithAttr(at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
    AddWithAttr(at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, std::int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
    AddWithAttr(at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
    // A refused dimension returns here, before EntDim is read.
    if (!AddWithAttr(at, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); })) return;
    // The new dimension is the last one in EntDim. Both of its halves take at, overwriting what
    // SetEntAttr and ApplyTextKind gave them.
    TJwwEntDim& e = EntDim[static_cast<std::size_t>(EntDimN - 1)];
    e.lin.att = at;
    e.txt.att = at;
    // A text of a kind from the table keeps its kind's colour.
    if (TakesKindTable(e.txt.cn)) e.txt.att.Col = Mojisyu[e.txt.cn].col;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
    AddWithAttr(at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                       double ay3) {
    AddWithAttr(at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
    AddWithAttr(at, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, std::int32_t acod) {
    AddWithAttr(at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, std::int32_t acod) {
    AddWithAttr(at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    AddWithAttr(at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
    AddWithAttr(at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

// --- Screen colours ---------------------------------------------------------------------

std::int32_t TJGdata::GetColorDisp(std::int32_t col) {
    struct Rgb {
        std::int32_t r, g, b;
    };
    // Codes 1–9 map to kBasic[col - 1] and codes 101–116 to kExtended[col - 101]; for example, 105
    // reads kExtended[4].
    static constexpr Rgb kBasic[] = {
        {0, 192, 192}, {0, 0, 0}, {0, 192, 0}, {192, 192, 0}, {192, 0, 192},
        {0, 0, 255}, {0, 128, 128}, {255, 0, 128}, {255, 128, 255},
    };  // colours 1 to 9
    static constexpr Rgb kExtended[] = {
        {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255},
        {0, 255, 255}, {0, 0, 0}, {192, 0, 128}, {192, 128, 64}, {255, 128, 0}, {128, 192, 128},
        {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128},
    };  // colours 101 to 116
    const Rgb* c = nullptr;
    if (col >= 1 && col <= 9) c = &kBasic[col - 1];
    else if (col >= 101 && col <= 116) c = &kExtended[col - 101];
    // Any other code, including 0 and 10–100, gives 0.
    return c ? MakeRGB(c->r, c->g, c->b) : 0;
}
