// Writing a whole drawing back and reading the result as a new exchange file
// gives the same elements: kinds, order (polylines after everything else),
// layers, attributes and geometry. Text sizes that come from the header's
// text kinds and the indicated-point numbers are not carried by commands.
#include <gtest/gtest.h>

#include <map>

#include "exchange/RazOdira.h"
#include "tests/common/TestSupport.h"

using testing_support::TempDir;

namespace {

// One element to compare: the drawing that holds it and its order-table entry, whose kind (yn)
// picks the table and whose no indexes it; the drawing is only pointed to and must outlive the
// entry.
struct Element {
    const TJGdata* jg;
    TJwwEntNo entry;
};

// The elements in the order the polyline writer puts them: everything but
// blocks and polyline lines in element order, then each polyline's lines.
std::vector<Element> WrittenOrder(const TJGdata& jg) {
    std::vector<Element> order;
    // A multimap keeps lines with equal keys in insertion order, so each polyline's lines stay in
    // element order and polylines follow in ascending number; lines numbered 2, 3, 3, 2 come out
    // as 2, 2, 3, 3.
    std::multimap<std::int32_t, Element> polylines;
    for (std::int32_t i = 0; i < jg.EntN; ++i) {
        const TJwwEntNo& e = jg.EntNo[i];
        // Blocks produce no element in the written file, so they have no counterpart to compare.
        if (e.yn == kEntBlock) continue;
        // A positive CrvNo marks a polyline line; number 0 is a plain line kept in its place.
        if (e.yn == kEntLine && jg.EntLine[e.no].CrvNo > 0) polylines.emplace(jg.EntLine[e.no].CrvNo, Element{&jg, e});
        else order.push_back({&jg, e});
    }
    for (const auto& [crv, element] : polylines) order.push_back(element);
    return order;
}

// The read-back drawing is taken exactly in its own order-table order, with nothing skipped or
// regrouped.
std::vector<Element> FileOrder(const TJGdata& jg) {
    std::vector<Element> order;
    for (std::int32_t i = 0; i < jg.EntN; ++i) order.push_back({&jg, jg.EntNo[i]});
    return order;
}

// The attribute bits as the host receives them: bit 8 is dropped beside 16.
std::int32_t HostBits(std::int32_t attr) { return (attr & 8) && (attr & 16) ? attr & ~8 : attr; }

// What an element's commands carry besides layer group, layer and flags.
enum Carried { kColour = 1, kLineType = 2, kWidth = 4, kLineAttrs = 7 };

// The carried mask picks which of colour, line type and width are compared; for example kColour |
// kWidth, which is 5, compares Col and Wid but not Ltp. Layer group, layer and flags are always
// compared.
void ExpectSameAttr(const TJwwEntAttr& a, const TJwwEntAttr& b, int carried, const std::string& where) {
    EXPECT_EQ(a.LGrp, b.LGrp) << where;
    EXPECT_EQ(a.Lay, b.Lay) << where;
    if (carried & kColour) {
        EXPECT_EQ(a.Col, b.Col) << where;
    }
    if (carried & kLineType) {
        EXPECT_EQ(a.Ltp, b.Ltp) << where;
    }
    if (carried & kWidth) {
        EXPECT_EQ(a.Wid, b.Wid) << where;
    }
    // Only the original's flags pass through HostBits: 24, with 8 and 16 both set, is expected
    // back as 16.
    EXPECT_EQ(HostBits(a.Attr), b.Attr) << where;
}

void ExpectSameText(const TJwwEntText& a, const TJwwEntText& b, const std::string& where) {
    EXPECT_EQ(a.no, b.no) << where;
    EXPECT_EQ(a.cn, b.cn) << where;
    EXPECT_EQ(a.cc, b.cc) << where;
    EXPECT_EQ(a.fo, b.fo) << where;
    EXPECT_EQ(a.st, b.st) << where;
    EXPECT_EQ(std::tie(a.x1, a.y1, a.x2, a.y2), std::tie(b.x1, b.y1, b.x2, b.y2)) << where;
    // Other kinds take their sizes and colour from the header's text kinds, which the commands do
    // not carry.
    if (a.cn == 0) {  // kind 0 carries its own sizes and colour
        EXPECT_EQ(std::tie(a.mw, a.mh, a.md), std::tie(b.mw, b.mh, b.md)) << where;
        EXPECT_EQ(a.att.Col, b.att.Col) << where;
    }
}

void ExpectSameElement(const Element& x, const Element& y, const std::string& where) {
    // An ASSERT failure returns from this function, so the switch below never indexes a table of
    // the wrong kind.
    ASSERT_EQ(x.entry.yn, y.entry.yn) << where;
    const TJGdata& a = *x.jg;
    const TJGdata& b = *y.jg;
    const std::int32_t i = x.entry.no, j = y.entry.no;
    switch (x.entry.yn) {
        case kEntLine:
            ExpectSameAttr(a.EntLine[i].att, b.EntLine[j].att, kLineAttrs, where);
            // Polylines may be renumbered on reading, so here only membership is compared; the
            // test body checks that numbers map one to one.
            EXPECT_EQ(a.EntLine[i].CrvNo > 0, b.EntLine[j].CrvNo > 0) << where;
            EXPECT_EQ(std::tie(a.EntLine[i].x1, a.EntLine[i].y1, a.EntLine[i].x2, a.EntLine[i].y2),
                      std::tie(b.EntLine[j].x1, b.EntLine[j].y1, b.EntLine[j].x2, b.EntLine[j].y2)) << where;
            break;
        case kEntCircle:
            ExpectSameAttr(a.EntCirc[i].att, b.EntCirc[j].att, kLineAttrs, where);
            EXPECT_EQ(std::tie(a.EntCirc[i].cx, a.EntCirc[i].cy, a.EntCirc[i].cr),
                      std::tie(b.EntCirc[j].cx, b.EntCirc[j].cy, b.EntCirc[j].cr)) << where;
            break;
        case kEntArc: {
            const auto &p = a.EntArc[i], &q = b.EntArc[j];
            ExpectSameAttr(p.att, q.att, kLineAttrs, where);
            EXPECT_EQ(std::tie(p.cx, p.cy, p.cr, p.sa, p.ea, p.he, p.ka),
                      std::tie(q.cx, q.cy, q.cr, q.sa, q.ea, q.he, q.ka)) << where;
            break;
        }
        case kEntText:
            // Texts pass 0, so no colour, line type or width is compared here; ExpectSameText
            // compares colour for kind 0 alone.
            ExpectSameAttr(a.EntText[i].att, b.EntText[j].att, 0, where);
            ExpectSameText(a.EntText[i], b.EntText[j], where);
            break;
        case kEntPoint:
            // Points and marks compare colour and width but not line type.
            ExpectSameAttr(a.EntPnt[i].att, b.EntPnt[j].att, kColour | kWidth, where);
            EXPECT_EQ(std::tie(a.EntPnt[i].px, a.EntPnt[i].py), std::tie(b.EntPnt[j].px, b.EntPnt[j].py)) << where;
            break;
        case kEntMark: {
            const auto &p = a.EntMark[i], &q = b.EntMark[j];
            ExpectSameAttr(p.att, q.att, kColour | kWidth, where);
            EXPECT_EQ(std::tie(p.px, p.py, p.bai, p.ang, p.cod), std::tie(q.px, q.py, q.bai, q.ang, q.cod)) << where;
            break;
        }
        // A dimension's own attributes give layer group, layer and flags, while colour, line type
        // and width come from its line.
        case kEntDim: {
            const auto &p = a.EntDim[i], &q = b.EntDim[j];
            EXPECT_EQ(p.att.LGrp, q.att.LGrp) << where;
            EXPECT_EQ(p.att.Lay, q.att.Lay) << where;
            EXPECT_EQ(HostBits(p.att.Attr), q.att.Attr) << where;
            EXPECT_EQ(p.lin.att.Col, q.lin.att.Col) << where;
            EXPECT_EQ(p.lin.att.Ltp, q.lin.att.Ltp) << where;
            EXPECT_EQ(p.lin.att.Wid, q.lin.att.Wid) << where;
            EXPECT_EQ(std::tie(p.lin.x1, p.lin.y1, p.lin.x2, p.lin.y2),
                      std::tie(q.lin.x1, q.lin.y1, q.lin.x2, q.lin.y2)) << where;
            ExpectSameText(p.txt, q.txt, where);
            break;
        }
        case kEntSolid2: case kEntSolid3: case kEntSolid4: case kEntSolidC: case kEntSolidE: case kEntSolidO:
        case kEntSolidG: {
            // Coordinates and colours of every solid kind, through one view.
            struct View {
                TJwwEntAttr att;
                std::int32_t color;
                std::vector<double> values;
            };
            // Flattens each solid kind's coordinates into one vector, so a single equality check
            // covers any of the seven kinds.
            const auto view = [](const TJGdata& d, std::int32_t kind, std::int32_t n) -> View {
                switch (kind) {
                    case kEntSolid2: { const auto& s = d.EntSld2[n]; return {s.att, s.Color, {s.x1, s.y1, s.x2, s.y2}}; }
                    case kEntSolid3: { const auto& s = d.EntSld3[n]; return {s.att, s.Color, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}}; }
                    case kEntSolid4: { const auto& s = d.EntSld4[n]; return {s.att, s.Color, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}}; }
                    case kEntSolidC: case kEntSolidE: {
                        const auto& s = kind == kEntSolidC ? d.EntSldC[n] : d.EntSldE[n];
                        // fl is converted to double so that it fits in the same vector as the
                        // geometry.
                        return {s.att, s.Color, {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, double(s.fl)}};
                    }
                    // Only SolidO and SolidG reach this branch, because the outer case admits just
                    // the seven solid kinds.
                    default: {
                        const auto& s = kind == kEntSolidO ? d.EntSldO[n] : d.EntSldG[n];
                        return {s.att, s.Color, {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, s.ri}};
                    }
                }
            };
            const View p = view(a, x.entry.yn, i), q = view(b, y.entry.yn, j);
            // Only Solid2 and SolidE carry a width through their commands.
            const bool width = x.entry.yn == kEntSolid2 || x.entry.yn == kEntSolidE;
            ExpectSameAttr(p.att, q.att, kColour | (width ? kWidth : 0), where);
            // A solid's RGB value is only expected back with colour 10; with any other colour it
            // is not written.
            if (p.att.Col == 10) {
                EXPECT_EQ(p.color, q.color) << where;  // the RGB value goes with colour 10
            }
            EXPECT_EQ(p.values, q.values) << where;
            break;
        }
        // FAIL returns at once, so an unexpected kind adds one failure and no further checks.
        default: FAIL() << where << ": unexpected kind " << x.entry.yn;
    }
}

}  // namespace

TEST(BulkRoundTrip, AGeneratedDrawingReadsBackAsTheSameElements) {
    TJGdata original;
    original.OpenTempFile(testing_support::DataFile("generated_1500.txt").u16string());
    ASSERT_EQ(original.EntN, 1500);
    original.S_Init();
    // Passing -1 for all eight overrides keeps each element's own values, and the polyline writer
    // fills the buffer.
    original.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);

    TempDir dir;
    // The buffer is saved as an exchange file and then opened as a fresh drawing, which closes the
    // round trip.
    ASSERT_TRUE(original.SaveTempFile(dir.File("JWC_TEMP.TXT")));
    TJGdata written;
    written.OpenTempFile(dir.File("JWC_TEMP.TXT"));

    const std::vector<Element> expected = WrittenOrder(original);
    const std::vector<Element> actual = FileOrder(written);
    // This stops the test before the loop can index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    std::map<std::int32_t, std::int32_t> polylineNumbers;  // original number -> number read back
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ExpectSameElement(expected[k], actual[k], "element " + std::to_string(k));
        if (expected[k].entry.yn != kEntLine) continue;
        const std::int32_t from = original.EntLine[expected[k].entry.no].CrvNo;
        const std::int32_t to = written.EntLine[actual[k].entry.no].CrvNo;
        if (from == 0) continue;
        // emplace keeps the first mapping for a number, so a later line of the same original
        // polyline that reads back under another number fails as a split.
        const auto [at, inserted] = polylineNumbers.emplace(from, to);
        EXPECT_EQ(at->second, to) << "polyline " << from << " split";
    }
    // Every polyline stays one polyline of its own.
    std::map<std::int32_t, std::int32_t> reverse;
    // If two original numbers map to one read-back number, the second insertion fails, which means
    // two polylines merged.
    for (const auto& [from, to] : polylineNumbers) EXPECT_TRUE(reverse.emplace(to, from).second) << to;
    EXPECT_EQ(written.CurLGrp, original.CurLGrp);
}
