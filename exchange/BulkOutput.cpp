// Writing the stored elements back as commands. Each element is written by
// its per-kind operation, which only chooses values and calls the layer,
// attribute and drawing commands in a fixed order; the commands keep their
// own line forms, limits and repeat suppression.
//
// Overrides: layer group and layer 0..15 replace the element's own, any other
// value keeps it; every other override keeps the element's own value when it
// is exactly -1 and is passed to its command unchanged otherwise.
#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "exchange/ElementRules.h"
#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

namespace {

constexpr std::int32_t kKeep = -1;

std::int32_t LayerOr(std::int32_t override, std::int32_t own) { return override >= 0 && override <= 15 ? override : own; }

std::int32_t ValueOr(std::int32_t override, std::int32_t own) { return override == kKeep ? own : override; }

}  // namespace

// Whether a drawing command wrote its element: the buffer grew while it ran.
// A command refuses degenerate input by writing nothing; one that refuses
// for another reason than its geometry says so in w_Refusal.
template <typename Draw>
TJGdata::TWritten TJGdata::Drawn(Draw&& draw) {
    const std::int32_t before = t_MemN;
    w_Refusal = TSkipReason::DegenerateGeometry;
    draw();
    if (t_MemN != before) return std::nullopt;
    return w_Refusal;
}

// --- Shared steps of the per-kind operations ---------------------------------------------

void TJGdata::WriteLayerOf(const TJwwEntAttr& att, std::int32_t lgrp, std::int32_t lay) {
    S_LGrp(LayerOr(lgrp, att.LGrp));
    S_Lay(LayerOr(lay, att.Lay));
}

void TJGdata::WriteLineAttrs(const TJwwEntAttr& att, std::int32_t col, std::int32_t ltp, std::int32_t wid) {
    S_Col(ValueOr(col, att.Col), 0);
    S_Ltp(ValueOr(ltp, att.Ltp), 0);
    S_Wid(ValueOr(wid, att.Wid));
}

// A solid's colour: its own RGB value when its colour number is 10 and no
// colour is forced; the forced RGB value with a forced colour 10.
void TJGdata::WriteSolidColour(const TJwwEntAttr& att, std::int32_t color, std::int32_t col, std::int32_t scol) {
    if (col == kKeep) {
        if (att.Col == kRgbColour) S_SCol(color);
        else S_Col(att.Col, 0);
    } else if (col == kRgbColour) {
        S_SCol(scol);
    } else {
        S_Col(col, 0);
    }
}

// A text's kind, colour, "cc" setting and font; a forced text colour makes it
// text kind 0 with the text's own sizes.
void TJGdata::WriteTextKind(const TJwwEntText& t, std::int32_t mcol, std::int32_t mbs) {
    if (mcol == kKeep) S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    else S_Mjs(0, t.mw, t.mh, t.md, mcol, 0);
    S_Mbs(ValueOr(mbs, t.cc));
    S_Font(t.fo);
}

// --- Per-kind output ----------------------------------------------------------------------

TJGdata::TWritten TJGdata::E_Line(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                  std::int32_t ltp, std::int32_t wid) {
    const TJwwEntLine& e = EntLine[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteLineAttrs(e.att, col, ltp, wid);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
}

TJGdata::TWritten TJGdata::E_LineP(std::int32_t index, std::int32_t nextPos, std::int32_t& crv, std::int32_t lgrp,
                                   std::int32_t lay, std::int32_t col, std::int32_t ltp, std::int32_t wid) {
    const TJwwEntLine& e = EntLine[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteLineAttrs(e.att, col, ltp, wid);
    if (e.CrvNo > 0 && e.CrvNo != crv) {
        S_PLineStart();
        crv = e.CrvNo;
    }
    S_Attr(e.att.Attr);
    const TWritten drawn = Drawn([&] { S_Line(e.x1, e.y1, e.x2, e.y2); });
    bool continues = false;
    if (nextPos >= 0 && static_cast<std::size_t>(nextPos) < ValidCount(EntNo, EntN) && crv > 0) {
        const TJwwEntNo& next = EntNo[static_cast<std::size_t>(nextPos)];
        continues = next.yn == kEntLine && EntryHoldsRecord(next) && EntLine[static_cast<std::size_t>(next.no)].CrvNo == crv;
    }
    if (!continues) {
        if (crv > 0) S_PLineEnd();
        crv = 0;
    }
    return drawn;
}

TJGdata::TWritten TJGdata::E_Circle(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t ltp, std::int32_t wid) {
    const TJwwEntCircle& e = EntCirc[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteLineAttrs(e.att, col, ltp, wid);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Circle(e.cx, e.cy, e.cr); });
}

TJGdata::TWritten TJGdata::E_Arc(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                 std::int32_t ltp, std::int32_t wid) {
    const TJwwEntArc& e = EntArc[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteLineAttrs(e.att, col, ltp, wid);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka); });
}

TJGdata::TWritten TJGdata::E_Text(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t mcol,
                                  std::int32_t mbs) {
    const TJwwEntText& e = EntText[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteTextKind(e, mcol, mbs);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st); });
}

TJGdata::TWritten TJGdata::E_Ten(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                 std::int32_t wid) {
    const TJwwEntPnt& e = EntPnt[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    S_PCol(ValueOr(col, e.att.Col), 0);
    S_Wid(ValueOr(wid, e.att.Wid));
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Ten(e.px, e.py); });
}

TJGdata::TWritten TJGdata::E_Mark(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                  std::int32_t wid) {
    const TJwwEntMark& e = EntMark[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    S_PCol(ValueOr(col, e.att.Col), 0);
    S_Wid(ValueOr(wid, e.att.Wid));
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Mark(e.px, e.py, e.bai, e.ang, e.cod); });
}

TJGdata::TWritten TJGdata::E_Dim(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                 std::int32_t ltp, std::int32_t wid, std::int32_t mcol, std::int32_t mbs) {
    const TJwwEntDim& e = EntDim[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteLineAttrs(e.lin.att, col, ltp, wid);
    WriteTextKind(e.txt, mcol, mbs);
    S_Attr(e.att.Attr);
    return Drawn([&] {
        S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
    });
}

TJGdata::TWritten TJGdata::E_Solid2(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol, std::int32_t wid) {
    const TJwwEntSld2& e = EntSld2[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Wid(ValueOr(wid, e.att.Wid));
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Solid2(e.x1, e.y1, e.x2, e.y2); });
}

TJGdata::TWritten TJGdata::E_Solid3(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol) {
    const TJwwEntSld3& e = EntSld3[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

TJGdata::TWritten TJGdata::E_Solid4(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol) {
    const TJwwEntSld4& e = EntSld4[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

TJGdata::TWritten TJGdata::E_SolidC(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol) {
    const TJwwEntSldC& e = EntSldC[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

TJGdata::TWritten TJGdata::E_SolidD(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol, std::int32_t wid) {
    const TJwwEntSldC& e = EntSldE[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Wid(ValueOr(wid, e.att.Wid));
    S_Attr(e.att.Attr);
    return Drawn([&] { S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

TJGdata::TWritten TJGdata::E_SolidO(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol) {
    const TJwwEntSldD& e = EntSldO[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

TJGdata::TWritten TJGdata::E_SolidG(std::int32_t index, std::int32_t lgrp, std::int32_t lay, std::int32_t col,
                                    std::int32_t scol) {
    const TJwwEntSldD& e = EntSldG[static_cast<std::size_t>(index)];
    WriteLayerOf(e.att, lgrp, lay);
    WriteSolidColour(e.att, e.Color, col, scol);
    S_Attr(e.att.Attr);
    return Drawn([&] { S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

// Writes one entry of the element order table by its kind's operation;
// nothing when its element was written, else why not.
TJGdata::TWritten TJGdata::WriteEntry(const TJwwEntNo& entry, const TOverrides& o) {
    if (!EntryHoldsRecord(entry)) return TSkipReason::NoRecord;
    const std::int32_t no = entry.no;
    switch (entry.yn) {
        case kEntLine: return E_Line(no, o.lgrp, o.lay, o.col, o.ltp, o.wid);
        case kEntCircle: return E_Circle(no, o.lgrp, o.lay, o.col, o.ltp, o.wid);
        case kEntArc: return E_Arc(no, o.lgrp, o.lay, o.col, o.ltp, o.wid);
        case kEntText: return E_Text(no, o.lgrp, o.lay, o.mcol, o.mbs);
        case kEntPoint: return E_Ten(no, o.lgrp, o.lay, o.col, o.wid);
        case kEntMark: return E_Mark(no, o.lgrp, o.lay, o.col, o.wid);
        case kEntDim: return E_Dim(no, o.lgrp, o.lay, o.col, o.ltp, o.wid, o.mcol, o.mbs);
        case kEntSolid2: return E_Solid2(no, o.lgrp, o.lay, o.col, o.scol, o.wid);
        case kEntSolid3: return E_Solid3(no, o.lgrp, o.lay, o.col, o.scol);
        case kEntSolid4: return E_Solid4(no, o.lgrp, o.lay, o.col, o.scol);
        case kEntSolidC: return E_SolidC(no, o.lgrp, o.lay, o.col, o.scol);
        case kEntSolidE: return E_SolidD(no, o.lgrp, o.lay, o.col, o.scol, o.wid);
        case kEntSolidO: return E_SolidO(no, o.lgrp, o.lay, o.col, o.scol);
        case kEntSolidG: return E_SolidG(no, o.lgrp, o.lay, o.col, o.scol);
        default: return TSkipReason::Block;  // the host has no command that draws a block
    }
}

void TJGdata::Skip(std::size_t position, TSkipReason reason) {
    EntSkipped.push_back(static_cast<int>(position));
    EntSkippedReason.push_back(reason);
}

// After a stop by Escape the buffer holds no element: every entry is left out.
void TJGdata::SkipAll() {
    EntSkipped.resize(ValidCount(EntNo, EntN));
    std::iota(EntSkipped.begin(), EntSkipped.end(), 0);
    EntSkippedReason.assign(EntSkipped.size(), TSkipReason::StoppedByEscape);
}

// --- Bulk writers ---------------------------------------------------------------------------

bool TJGdata::S_EntAll(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5,
                       std::int32_t a6, std::int32_t a7, std::int32_t a8) {
    const TOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
    EntSkipped.clear();
    EntSkippedReason.clear();
    if (Zusun) AddLine("bz");
    bool stopped = false;
    const std::size_t entries = ValidCount(EntNo, EntN);
    for (std::size_t i = 0; i < entries; ++i) {
        if (i % 100 == 0 && EscPressed()) {
            stopped = true;
            break;
        }
        if (const TWritten skipped = WriteEntry(EntNo[i], o)) Skip(i, *skipped);
    }
    if (stopped) {
        StopRazOdira();
        SkipAll();
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
    return !stopped;
}

bool TJGdata::S_EntAllp(std::int32_t a1, std::int32_t a2, std::int32_t a3, std::int32_t a4, std::int32_t a5,
                        std::int32_t a6, std::int32_t a7, std::int32_t a8) {
    const TOverrides o{a1, a2, a3, a4, a5, a6, a7, a8};
    EntSkipped.clear();
    EntSkippedReason.clear();
    if (Zusun) AddLine("bz");

    // A line that waits for the polyline pass, with its polyline number.
    struct PolylineLine {
        std::int32_t crvNo;
        std::int32_t position;
    };
    const std::size_t entries = ValidCount(EntNo, EntN);
    const auto polylineLine = [&](std::size_t i) -> std::optional<PolylineLine> {
        const TJwwEntNo& entry = EntNo[i];
        if (entry.yn != kEntLine || !EntryHoldsRecord(entry)) return std::nullopt;
        const std::int32_t crvNo = EntLine[static_cast<std::size_t>(entry.no)].CrvNo;
        if (crvNo <= 0) return std::nullopt;
        return PolylineLine{crvNo, static_cast<std::int32_t>(i)};
    };

    // First pass: everything but the lines that carry a polyline number.
    // Whether their numbers never fall in element order is noted: then the
    // polyline pass needs no index (files are read so, numbering polylines
    // as they come).
    std::int32_t crv = 0;
    bool stopped = false;
    std::size_t polylineLines = 0;
    bool inOrder = true;
    std::int32_t lastNumber = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        if (i % 100 == 0 && EscPressed()) {
            stopped = true;
            break;
        }
        if (const std::optional<PolylineLine> line = polylineLine(i)) {
            ++polylineLines;
            inOrder = inOrder && line->crvNo >= lastNumber;
            lastNumber = line->crvNo;
            continue;
        }
        const TJwwEntNo& entry = EntNo[i];
        const TWritten skipped =
            entry.yn == kEntLine && EntryHoldsRecord(entry)
                ? E_LineP(entry.no, static_cast<std::int32_t>(i) + 1, crv, o.lgrp, o.lay, o.col, o.ltp, o.wid)
                : WriteEntry(entry, o);
        if (skipped) Skip(i, *skipped);
    }

    // Polyline pass: one polyline per number in ascending order, its lines in
    // element order whether adjacent or not. In order, they are the polyline
    // lines of EntNo as they stand; otherwise they are sorted once by number
    // and position, so the pass stays linear. The Escape key is tested once
    // per polyline number that lines carry: a number that no line carries
    // writes nothing, and walking every number up to the largest would take
    // as long as that number is large (2147483647 at most).
    if (!stopped && polylineLines > 0) {
        std::vector<PolylineLine> sorted;
        if (!inOrder) {
            sorted.reserve(polylineLines);
            for (std::size_t i = 0; i < entries; ++i)
                if (const std::optional<PolylineLine> line = polylineLine(i)) sorted.push_back(*line);
            std::sort(sorted.begin(), sorted.end(), [](const PolylineLine& a, const PolylineLine& b) {
                return a.crvNo != b.crvNo ? a.crvNo < b.crvNo : a.position < b.position;
            });
        }
        std::size_t cursor = 0;  // in order: the position in EntNo to look on from; else the index in sorted
        const auto next = [&]() -> std::optional<PolylineLine> {
            if (!inOrder) return cursor < sorted.size() ? std::optional(sorted[cursor++]) : std::nullopt;
            for (; cursor < entries; ++cursor)
                if (const std::optional<PolylineLine> line = polylineLine(cursor)) {
                    ++cursor;
                    return line;
                }
            return std::nullopt;
        };
        std::optional<PolylineLine> line = next();
        while (line) {
            if (EscPressed()) {
                stopped = true;
                break;
            }
            const std::int32_t number = line->crvNo;
            crv = 0;
            for (; line && line->crvNo == number;) {
                const std::optional<PolylineLine> following = next();
                const bool last = !following || following->crvNo != number;
                const auto nextPos = last ? static_cast<std::int32_t>(entries) : following->position;
                const std::int32_t no = EntNo[static_cast<std::size_t>(line->position)].no;
                if (const TWritten skipped = E_LineP(no, nextPos, crv, o.lgrp, o.lay, o.col, o.ltp, o.wid))
                    Skip(static_cast<std::size_t>(line->position), *skipped);
                line = following;
            }
        }
    }
    if (stopped) {
        StopRazOdira();
        SkipAll();
    }
    // Lines of the polyline pass left out fall among the others, each with
    // its reason.
    if (!std::is_sorted(EntSkipped.begin(), EntSkipped.end())) {
        std::vector<std::pair<int, TSkipReason>> skipped;
        skipped.reserve(EntSkipped.size());
        for (std::size_t k = 0; k < EntSkipped.size(); ++k) skipped.emplace_back(EntSkipped[k], EntSkippedReason[k]);
        std::sort(skipped.begin(), skipped.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < skipped.size(); ++k) std::tie(EntSkipped[k], EntSkippedReason[k]) = skipped[k];
    }
    S_LGrp(CurLGrp);
    S_Lay(CurLay);
    return !stopped;
}
