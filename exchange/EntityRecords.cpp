// Element records of the exchange file. Each adds one element to the typed
// table of its kind and one entry to EntNo (AddEntity), takes the running
// attribute state, and then returns the one-element state (attribute bits and
// the "hhp" number) to 0. Every element but a line of four numbers also ends
// a polyline and a dimension.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "exchange/RecordReader.h"

namespace {

using Fields = TLineFields;

struct TPoint {
    double x, y;
};

// Corners of "sl" solids no farther apart than this in x and in y are one corner.
constexpr double kCoincide = 1e-12;

bool Coincide(TPoint a, TPoint b) { return std::fabs(a.x - b.x) <= kCoincide && std::fabs(a.y - b.y) <= kCoincide; }

// The corner given by fields k and k + 1.
TPoint P(const Fields& f, std::int32_t k) { return {ToFloat(f[k]), ToFloat(f[k + 1])}; }

}  // namespace

void TRecordReader::EndElement(TJGdata& jg) {
    jg.w_Attr = 0;
    jg.w_IPNo = 0;
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
}

// --- Circles and arcs -------------------------------------------------------------------

void TRecordReader::Circle(TJGdata& jg, const Fields& f) {
    TJwwEntCircle& e = jg.AddEntity(kEntCircle, jg.EntCirc, jg.EntCircN);
    e.cx = F(f, 1);
    e.cy = F(f, 2);
    e.cr = F(f, 3);
    EndElement(jg);
}

void TRecordReader::Arc(TJGdata& jg, const Fields& f) {
    TJwwEntArc& e = jg.AddEntity(kEntArc, jg.EntArc, jg.EntArcN);
    e.cx = F(f, 1);
    e.cy = F(f, 2);
    e.cr = F(f, 3);
    e.sa = F(f, 4);
    e.ea = F(f, 5);
    e.he = F(f, 6);
    e.ka = F(f, 7);
    EndElement(jg);
}

// --- Texts and dimensions ------------------------------------------------------------------

void TRecordReader::FillText(const TJGdata& jg, TJwwEntText& t, std::int32_t no, const Fields& f) {
    jg.SetEntAttr(t.att);
    t.no = no;
    jg.ApplyTextKind(t);  // a text never has the line colour
    t.x1 = F(f, 1);
    t.y1 = F(f, 2);
    t.x2 = F(f, 3);
    t.y2 = F(f, 4);
    t.st = std::u16string(f[5]);
}

void TRecordReader::Text(TJGdata& jg, const Fields& f) {
    // The dispatch sends only the text keywords, so one of them is f0.
    const auto keyword = std::find(std::begin(kTextKeywords), std::end(kTextKeywords), f[0]);
    const auto no = static_cast<std::int32_t>(keyword - std::begin(kTextKeywords));
    if (jg.w_DimFl && no == 2) {
        // "cs" after "msg": the dimension takes the line waiting in EntSunLine.
        TJwwEntDim& d = jg.AddEntity(kEntDim, jg.EntDim, jg.EntDimN);
        d.lin = jg.EntSunLine;
        d.lin.CrvNo = 0;
        FillText(jg, d.txt, 2, f);
    } else {
        TJwwEntText& t = jg.AddEntity(kEntText, jg.EntText, jg.EntTextN);
        FillText(jg, t, no, f);
    }
    EndElement(jg);
}

// --- Points, marks, blocks ------------------------------------------------------------------

void TRecordReader::Point(TJGdata& jg, const Fields& f) {
    TJwwEntPnt& e = jg.AddEntity(kEntPoint, jg.EntPnt, jg.EntPntN);
    e.px = F(f, 1);
    e.py = F(f, 2);
    e.att.Col = jg.w_PtCol;  // points have their own colour
    EndElement(jg);
}

void TRecordReader::Mark(TJGdata& jg, const Fields& f) {
    TJwwEntMark& e = jg.AddEntity(kEntMark, jg.EntMark, jg.EntMarkN);
    e.px = F(f, 1);
    e.py = F(f, 2);
    e.bai = F(f, 3);
    e.ang = F(f, 4);
    e.cod = I(f, 5);
    e.att.Col = jg.w_PtCol;
    EndElement(jg);
}

void TRecordReader::Block(TJGdata& jg, const Fields& f) {
    TJwwEntBlk& e = jg.AddEntity(kEntBlock, jg.EntBlk, jg.EntBlkN);
    e.px = F(f, 1);
    e.py = F(f, 2);
    e.nam = std::u16string(f[3]);
    EndElement(jg);
}

// --- Solids ------------------------------------------------------------------------------------
// Every solid takes the solid colour w_SlCol; its att.Col is w_Col as usual.

void TRecordReader::AddSolid2(TJGdata& jg, double x1, double y1, double x2, double y2) {
    TJwwEntSld2& e = jg.AddEntity(kEntSolid2, jg.EntSld2, jg.EntSld2N);
    e.Color = jg.w_SlCol;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
}

void TRecordReader::AddSolid3(TJGdata& jg, double x1, double y1, double x2, double y2, double x3, double y3) {
    TJwwEntSld3& e = jg.AddEntity(kEntSolid3, jg.EntSld3, jg.EntSld3N);
    e.Color = jg.w_SlCol;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.x3 = x3;
    e.y3 = y3;
}

void TRecordReader::Solid2(TJGdata& jg, const Fields& f) {
    AddSolid2(jg, F(f, 1), F(f, 2), F(f, 3), F(f, 4));
    EndElement(jg);
}

void TRecordReader::Solid3(TJGdata& jg, const Fields& f) {
    // Coinciding corners reduce the solid to fewer points.
    const TPoint p1 = P(f, 1), p2 = P(f, 3), p3 = P(f, 5);
    if (Coincide(p1, p2))
        AddSolid2(jg, p1.x, p1.y, p3.x, p3.y);
    else if (Coincide(p2, p3))
        AddSolid2(jg, p1.x, p1.y, p2.x, p2.y);
    else
        AddSolid3(jg, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    EndElement(jg);
}

void TRecordReader::Solid4(TJGdata& jg, const Fields& f) {
    // The first case that holds decides; exactly one element is added.
    const TPoint p1 = P(f, 1), p2 = P(f, 3), p3 = P(f, 5), p4 = P(f, 7);
    const bool c12 = Coincide(p1, p2), c13 = Coincide(p1, p3), c23 = Coincide(p2, p3);
    const bool c14 = Coincide(p1, p4), c24 = Coincide(p2, p4), c34 = Coincide(p3, p4);
    if (c12 && c13) {
        AddSolid2(jg, p1.x, p1.y, p4.x, p4.y);
    } else if (c23 && c24) {
        AddSolid2(jg, p1.x, p1.y, p2.x, p2.y);
    } else if (c12 && c34) {
        AddSolid2(jg, p1.x, p1.y, p3.x, p3.y);
    } else if (c14 || c24 || c34) {
        AddSolid3(jg, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    } else if (c13 || c23) {
        AddSolid3(jg, p1.x, p1.y, p2.x, p2.y, p4.x, p4.y);
    } else if (c12) {
        AddSolid3(jg, p1.x, p1.y, p3.x, p3.y, p4.x, p4.y);
    } else {
        TJwwEntSld4& e = jg.AddEntity(kEntSolid4, jg.EntSld4, jg.EntSld4N);
        e.Color = jg.w_SlCol;
        e.x1 = p1.x;
        e.y1 = p1.y;
        e.x2 = p2.x;
        e.y2 = p2.y;
        e.x3 = p3.x;
        e.y3 = p3.y;
        e.x4 = p4.x;
        e.y4 = p4.y;
    }
    EndElement(jg);
}

void TRecordReader::AddSolidC(TJGdata& jg, std::int32_t kind, std::vector<TJwwEntSldC>& table, std::int32_t& count,
                              const Fields& f) {
    TJwwEntSldC& e = jg.AddEntity(kind, table, count);
    SetRoundSolid(e, jg.w_SlCol, F(f, 1), F(f, 2), F(f, 3), F(f, 4), F(f, 5), F(f, 6), F(f, 7));
    e.fl = I(f, 8);
    EndElement(jg);
}

void TRecordReader::AddSolidD(TJGdata& jg, std::int32_t kind, std::vector<TJwwEntSldD>& table, std::int32_t& count,
                              const Fields& f) {
    TJwwEntSldD& e = jg.AddEntity(kind, table, count);
    SetRoundSolid(e, jg.w_SlCol, F(f, 1), F(f, 2), F(f, 3), F(f, 4), F(f, 5), F(f, 6), F(f, 7));
    e.ri = F(f, 8);
    EndElement(jg);
}

void TRecordReader::SolidC(TJGdata& jg, const Fields& f) { AddSolidC(jg, kEntSolidC, jg.EntSldC, jg.EntSldCN, f); }
void TRecordReader::SolidE(TJGdata& jg, const Fields& f) { AddSolidC(jg, kEntSolidE, jg.EntSldE, jg.EntSldEN, f); }
void TRecordReader::SolidO(TJGdata& jg, const Fields& f) { AddSolidD(jg, kEntSolidO, jg.EntSldO, jg.EntSldON, f); }
void TRecordReader::SolidG(TJGdata& jg, const Fields& f) { AddSolidD(jg, kEntSolidG, jg.EntSldG, jg.EntSldGN, f); }

// --- Lines of four numbers ------------------------------------------------------------------------

void TRecordReader::LineOfFour(TJGdata& jg, const Fields& f) {
    // A line goes on a polyline until its end; inside a dimension it is the
    // dimension's line, which waits in EntSunLine for the "cs" text.
    if (jg.w_DimFl) {
        TJwwEntLine& sun = jg.EntSunLine;
        jg.SetEntAttr(sun.att);
        sun.CrvNo = 0;
        sun.x1 = F(f, 0);
        sun.y1 = F(f, 1);
        sun.x2 = F(f, 2);
        sun.y2 = F(f, 3);
    } else {
        TJwwEntLine& e = jg.AddEntity(kEntLine, jg.EntLine, jg.EntLineN);
        e.CrvNo = jg.w_CrvFl ? jg.w_CrvNo : 0;
        e.x1 = F(f, 0);
        e.y1 = F(f, 1);
        e.x2 = F(f, 2);
        e.y2 = F(f, 3);
    }
    jg.w_Attr = 0;
    jg.w_IPNo = 0;
}
