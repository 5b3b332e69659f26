// Element records of the exchange data: plain structs copied by value, with
// the host's field names. Value-initialised records hold zeros and empty text.
#pragma once

#include <cstdint>
#include <string>

// The seven attributes every element carries.
struct TJwwEntAttr {
    std::int32_t IPNo = 0;  // number of the latest "hhp" record before the element; 0 when none
    std::int32_t LGrp = 0;  // layer group, 0 to 15
    std::int32_t Lay = 0;   // layer within the group, 0 to 15
    std::int32_t Col = 0;   // colour number, host numbering
    std::int32_t Ltp = 0;   // line-type number
    std::int32_t Wid = 0;   // line width
    std::int32_t Attr = 0;  // attribute bits of "z1".."z5" (1, 2, 4, 8, 16)
};

struct TJwwEntLine {
    TJwwEntAttr att;
    std::int32_t CrvNo = 0;  // polyline number, 0 outside any polyline
    double x1 = 0, y1 = 0;   // start point
    double x2 = 0, y2 = 0;   // end point
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0, cy = 0;  // centre
    double cr = 0;          // radius
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0, cy = 0;  // centre
    double cr = 0;          // radius
    // The 4th to 7th numbers of the arc record, kept and written unchanged:
    double sa = 0;  // start angle
    double ea = 0;  // end angle
    double he = 0;  // flatness (1 for a circular arc; the builders make 0 into 1)
    double ka = 0;  // tilt
};

struct TJwwEntText {
    TJwwEntAttr att;
    std::int32_t no = 0;  // text record kind 0 ("ch") to 9 ("c2")
    std::int32_t cc = 0;  // the last "cc" setting
    std::int32_t cn = 0;  // text kind in force
    double mw = 0, mh = 0, md = 0;  // character width, height, spacing
    double x1 = 0, y1 = 0;  // the record's first two numbers: the text's position
    double x2 = 0, y2 = 0;  // the record's third and fourth numbers: a text whose two are both 0 is not written
    std::u16string fo;  // font
    std::u16string st;  // the text itself
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0, py = 0;  // position
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0, py = 0;  // position
    double bai = 0;         // size factor (0 is written as 1)
    double ang = 0;         // angle
    std::int32_t cod = 0;   // mark code, -7 to 11 (any other is written as -3)
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;  // the dimension line, with its own attributes
    TJwwEntText txt;  // the dimension text, with its own attributes
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0, py = 0;  // insertion point
    std::u16string nam;     // block name
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    std::int32_t Color = 0;  // solid colour value (RGB)
    double x1 = 0, y1 = 0;   // first end
    double x2 = 0, y2 = 0;   // second end
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    std::int32_t Color = 0;                       // solid colour value (RGB)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;        // first and second corner
    double x3 = 0, y3 = 0;                        // third corner
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    std::int32_t Color = 0;                 // solid colour value (RGB)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // first and second corner
    double x3 = 0, y3 = 0, x4 = 0, y4 = 0;  // third and fourth corner, in the order of the record
};

// Circular solids ("sc", "se").
struct TJwwEntSldC {
    TJwwEntAttr att;
    std::int32_t Color = 0;  // solid colour value (RGB)
    double cx = 0, cy = 0;   // centre
    double cr = 0;           // radius
    // The 4th to 7th numbers of the record, kept and written unchanged:
    double he = 0;  // flatness
    double ka = 0;  // tilt
    double sa = 0;  // start angle
    double da = 0;  // the angle it spans
    std::int32_t fl = 0;  // code: 0, 5, 100 or -1 for "sc", 0 or 100 for "se" (the writer refuses others)
};

// Ring solids ("so", "sg").
struct TJwwEntSldD {
    TJwwEntAttr att;
    std::int32_t Color = 0;  // solid colour value (RGB)
    double cx = 0, cy = 0;   // centre
    double cr = 0;           // outer radius
    double he = 0, ka = 0, sa = 0, da = 0;  // flatness, tilt, start angle, angle spanned, as in TJwwEntSldC
    double ri = 0;  // inner radius (the writer refuses one not less than cr)
};

// The fields that circular and ring solids share, in their record order.
template <typename RoundSolid>
void SetRoundSolid(RoundSolid& e, std::int32_t color, double cx, double cy, double cr, double he, double ka,
                   double sa, double da) {
    e.Color = color;
    e.cx = cx;
    e.cy = cy;
    e.cr = cr;
    e.he = he;
    e.ka = ka;
    e.sa = sa;
    e.da = da;
}

struct TJwwIndPoint {
    bool flg = false;  // the point has been given
    double x = 0, y = 0;  // position
    std::int32_t sta = 0;  // how it was indicated: 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// One entry of the element order table.
struct TJwwEntNo {
    std::int32_t yn = 0;  // element kind number (TEntKind)
    std::int32_t no = 0;  // position in the typed table of that kind
};

// One collected polyline segment.
struct TJwwPLine {
    double x1 = 0, y1 = 0;  // start point
    double x2 = 0, y2 = 0;  // end point
};

// Sizes and colour of one text kind.
struct TJwwMojisyu {
    double mw = 0, mh = 0, md = 0;  // character width, height, spacing
    std::int32_t col = 0;           // colour number
};

// Element kind numbers: the `yn` of TJwwEntNo.
enum TEntKind : std::int32_t {
    kEntLine = 1,
    kEntCircle = 2,
    kEntArc = 3,
    kEntText = 4,
    kEntPoint = 5,
    kEntMark = 6,
    kEntDim = 7,
    kEntBlock = 8,
    kEntSolid2 = 9,
    kEntSolid3 = 10,
    kEntSolid4 = 11,
    kEntSolidC = 12,
    kEntSolidE = 13,
    kEntSolidO = 14,
    kEntSolidG = 15,
};
