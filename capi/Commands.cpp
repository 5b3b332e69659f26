// The C interface to the command writer and the element builders: each
// function hands its arguments to the TJGdata operation of the same name,
// text turned from UTF-8 into the library's.
#include "capi/Boundary.h"

using capi::Command;
using capi::FromUtf8;

namespace {

// An element added by a builder: its position in file order, or
// RAZODIRA_NOT_ADDED when the builder refused its geometry. `add` receives
// the explicit attributes, or nullptr for the working ones.
template <typename Add>
int32_t Added(razodira_doc* doc, const razodira_attr* at, Add&& add) {
    // Stays RAZODIRA_FAILED when Command never runs the body (no document) or the body throws
    // before position is set.
    int32_t position = RAZODIRA_FAILED;
    const int status = Command(doc, [&](TJGdata& jg) {
        // EntN before the call; the builders called here return nothing, so a change in EntN is
        // the only sign that the geometry was accepted.
        const std::int32_t before = jg.EntN;
        if (at == nullptr) {
            add(jg, nullptr);
        } else {
            // The converted attributes live in this block, so the pointer handed to add stays
            // valid for the whole call.
            const TJwwEntAttr attr = capi::FromC(*at);
            add(jg, &attr);
        }
        // A grown EntN means the new element is the last entry: EntN going from 5 to 6 gives
        // position 5. An unchanged EntN means the builder refused the geometry.
        position = jg.EntN != before ? jg.EntN - 1 : RAZODIRA_NOT_ADDED;
    });
    // Any failure status becomes RAZODIRA_FAILED, since the int32_t result carries a position, not
    // a status; the reason stays in the error that Command recorded.
    return status == RAZODIRA_OK ? position : RAZODIRA_FAILED;
}

// Whether a bulk writer ran to the end.
int Completed(razodira_doc* doc, bool (TJGdata::*write)(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                         std::int32_t, std::int32_t, std::int32_t, std::int32_t),
              int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
    bool completed = false;
    // Calls the member through the pointer with the eight integers unchanged; its bool says
    // whether it ran to the end.
    const int status = Command(doc, [&](TJGdata& jg) { completed = (jg.*write)(a1, a2, a3, a4, a5, a6, a7, a8); });
    // A missing document or a caught exception passes its own status through; completed means
    // nothing then.
    if (status != RAZODIRA_OK) return status;
    // A writer that returned false did run but stopped early, which RAZODIRA_STOPPED tells apart
    // from a failure.
    return completed ? RAZODIRA_OK : RAZODIRA_STOPPED;
}

}  // namespace

extern "C" {

// --- Command buffer and layer selection -------------------------------------------------

RAZODIRA_API int razodira_s_init(razodira_doc* doc) {
    // Every command below goes through Command: a null doc gives RAZODIRA_ERR_ARGUMENT with its
    // reason set, an exception the status from CaughtFailure, anything else RAZODIRA_OK.
    return Command(doc, [](TJGdata& jg) { jg.S_Init(); });
}
RAZODIRA_API int razodira_send_mem(razodira_doc* doc, const char* line_utf8) {
    // The text is turned into UTF-16 inside the lambda, so an exception while converting is caught
    // and reported like one from SendMem itself.
    return Command(doc, [&](TJGdata& jg) { jg.SendMem(FromUtf8(line_utf8)); });
}
RAZODIRA_API int razodira_s_comment(razodira_doc* doc, const char* text_utf8) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Comment(FromUtf8(text_utf8)); });
}
RAZODIRA_API int razodira_stop_razodira(razodira_doc* doc) {
    // Reports only whether the call ran; the effect on the document is that of StopRazOdira.
    return Command(doc, [](TJGdata& jg) { jg.StopRazOdira(); });
}
RAZODIRA_API int razodira_s_lgrp(razodira_doc* doc, int32_t lgrp) {
    // Integers pass through as given; any range check belongs to the TJGdata method.
    return Command(doc, [&](TJGdata& jg) { jg.S_LGrp(lgrp); });
}
RAZODIRA_API int razodira_s_lay(razodira_doc* doc, int32_t lay) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Lay(lay); });
}

// --- Attribute commands -----------------------------------------------------------------------

RAZODIRA_API int razodira_s_col(razodira_doc* doc, int32_t col, int32_t mode) {
    // Colour and mode are forwarded in the order S_Col takes them; nothing is checked or converted
    // at the boundary.
    return Command(doc, [&](TJGdata& jg) { jg.S_Col(col, mode); });
}
RAZODIRA_API int razodira_s_ltp(razodira_doc* doc, int32_t ltp, int32_t mode) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Ltp(ltp, mode); });
}
RAZODIRA_API int razodira_s_wid(razodira_doc* doc, int32_t wid) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Wid(wid); });
}
RAZODIRA_API int razodira_s_mjs(razodira_doc* doc, int32_t mjs, double mw, double mh, double md, int32_t col,
                                int32_t mode) {
    // Three doubles between two integers, then the mode, in the order S_Mjs takes them.
    return Command(doc, [&](TJGdata& jg) { jg.S_Mjs(mjs, mw, mh, md, col, mode); });
}
RAZODIRA_API int razodira_s_mbs(razodira_doc* doc, int32_t mbs) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Mbs(mbs); });
}
RAZODIRA_API int razodira_s_font(razodira_doc* doc, const char* fnt_utf8) {
    // The font name, like every text argument of an s_ command, is converted inside the guarded
    // lambda.
    return Command(doc, [&](TJGdata& jg) { jg.S_Font(FromUtf8(fnt_utf8)); });
}
RAZODIRA_API int razodira_s_pcol(razodira_doc* doc, int32_t col, int32_t mode) {
    return Command(doc, [&](TJGdata& jg) { jg.S_PCol(col, mode); });
}
RAZODIRA_API int razodira_s_scol(razodira_doc* doc, int32_t col) {
    return Command(doc, [&](TJGdata& jg) { jg.S_SCol(col); });
}
RAZODIRA_API int razodira_s_scol_rgb(razodira_doc* doc, int32_t r, int32_t g, int32_t b) {
    // The three components go through as int32_t values with no clamping here.
    return Command(doc, [&](TJGdata& jg) { jg.S_SColRGB(r, g, b); });
}
RAZODIRA_API int razodira_s_attr(razodira_doc* doc, int32_t att) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Attr(att); });
}
RAZODIRA_API int razodira_s_attr5(razodira_doc* doc, int32_t at1, int32_t at2, int32_t at3, int32_t at4,
                                  int32_t at5) {
    // The five-argument form of S_Attr gets its own name, as C has no overloading to tell it from
    // razodira_s_attr.
    return Command(doc, [&](TJGdata& jg) { jg.S_Attr(at1, at2, at3, at4, at5); });
}
RAZODIRA_API int razodira_s_area(razodira_doc* doc) {
    return Command(doc, [](TJGdata& jg) { jg.S_Area(); });
}
RAZODIRA_API int32_t razodira_conv_col(const razodira_doc* doc, int32_t col) {
    // A query rather than a command: it returns the converted value itself, so a null doc gives 0,
    // records no error, and the call runs outside any try block.
    return doc == nullptr ? 0 : doc->jg.ConvCol(col);
}
RAZODIRA_API int32_t razodira_conv_ltp(const razodira_doc* doc, int32_t ltp) {
    // Same rule as razodira_conv_col: 0 for a null doc, no error recorded.
    return doc == nullptr ? 0 : doc->jg.ConvLtp(ltp);
}

// --- Drawing commands -------------------------------------------------------------------------

RAZODIRA_API int razodira_s_line(razodira_doc* doc, double x1, double y1, double x2, double y2) {
    // Drawing commands return a status only; unlike the a_ builders they report no element
    // position.
    return Command(doc, [&](TJGdata& jg) { jg.S_Line(x1, y1, x2, y2); });
}
RAZODIRA_API int razodira_s_pline_start(razodira_doc* doc) {
    // The wrapper keeps no polyline state of its own: each polyline call is a separate command,
    // and any order of calls they need is kept by the library.
    return Command(doc, [](TJGdata& jg) { jg.S_PLineStart(); });
}
RAZODIRA_API int razodira_s_pline_end(razodira_doc* doc) {
    return Command(doc, [](TJGdata& jg) { jg.S_PLineEnd(); });
}
RAZODIRA_API int razodira_s_pline_set(razodira_doc* doc, double px1, double py1, double px2, double py2) {
    // The two points go through as given, in the order S_PLineSet takes them.
    return Command(doc, [&](TJGdata& jg) { jg.S_PLineSet(px1, py1, px2, py2); });
}
RAZODIRA_API int razodira_s_pline(razodira_doc* doc) {
    return Command(doc, [](TJGdata& jg) { jg.S_PLine(); });
}
RAZODIRA_API int razodira_s_pline_reset(razodira_doc* doc) {
    // Like the other polyline calls, returns only whether the command ran.
    return Command(doc, [](TJGdata& jg) { jg.S_PLineReset(); });
}
RAZODIRA_API int razodira_s_ten(razodira_doc* doc, double x, double y) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Ten(x, y); });
}
RAZODIRA_API int razodira_s_mark(razodira_doc* doc, double x, double y, double bai, double ang, int32_t cod) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Mark(x, y, bai, ang, cod); });
}
RAZODIRA_API int razodira_s_circle(razodira_doc* doc, double x, double y, double r) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Circle(x, y, r); });
}
RAZODIRA_API int razodira_s_arc(razodira_doc* doc, double x, double y, double r, double sa, double ea, double h,
                                double ka) {
    // The radius, angles and the two further doubles go through unchanged, in the units S_Arc
    // uses.
    return Command(doc, [&](TJGdata& jg) { jg.S_Arc(x, y, r, sa, ea, h, ka); });
}
RAZODIRA_API int razodira_s_text(razodira_doc* doc, int32_t no, double x1, double y1, double x2, double y2,
                                 const char* m_utf8) {
    // The text is converted inside the lambda; the number and coordinates pass unchanged.
    return Command(doc, [&](TJGdata& jg) { jg.S_Text(no, x1, y1, x2, y2, FromUtf8(m_utf8)); });
}
RAZODIRA_API int razodira_s_dim(razodira_doc* doc, double lx1, double ly1, double lx2, double ly2, double tx1,
                                double ty1, double tx2, double ty2, const char* m_utf8) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, FromUtf8(m_utf8)); });
}
RAZODIRA_API int razodira_s_solid2(razodira_doc* doc, double x1, double y1, double x2, double y2) {
    // The solid commands pass 2, 3 or 4 corner points as x, y pairs, exactly as given.
    return Command(doc, [&](TJGdata& jg) { jg.S_Solid2(x1, y1, x2, y2); });
}
RAZODIRA_API int razodira_s_solid3(razodira_doc* doc, double x1, double y1, double x2, double y2, double x3,
                                   double y3) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Solid3(x1, y1, x2, y2, x3, y3); });
}
RAZODIRA_API int razodira_s_solid4(razodira_doc* doc, double x1, double y1, double x2, double y2, double x3,
                                   double y3, double x4, double y4) {
    return Command(doc, [&](TJGdata& jg) { jg.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); });
}
RAZODIRA_API int razodira_s_solid_c(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, int32_t cod) {
    // razodira_s_solid_c and razodira_s_solid_d end with an integer code, razodira_s_solid_o and
    // razodira_s_solid_g with a double, each matching the TJGdata method it calls.
    return Command(doc, [&](TJGdata& jg) { jg.S_SolidC(x, y, r, h, ka, sa, da, cod); });
}
RAZODIRA_API int razodira_s_solid_d(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, int32_t cod) {
    return Command(doc, [&](TJGdata& jg) { jg.S_SolidD(x, y, r, h, ka, sa, da, cod); });
}
RAZODIRA_API int razodira_s_solid_o(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, double ri) {
    return Command(doc, [&](TJGdata& jg) { jg.S_SolidO(x, y, r, h, ka, sa, da, ri); });
}
RAZODIRA_API int razodira_s_solid_g(razodira_doc* doc, double x, double y, double r, double h, double ka, double sa,
                                    double da, double ri) {
    return Command(doc, [&](TJGdata& jg) { jg.S_SolidG(x, y, r, h, ka, sa, da, ri); });
}

// --- Stored elements ------------------------------------------------------------------------------

RAZODIRA_API int razodira_s_ent_all(razodira_doc* doc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                    int32_t a6, int32_t a7, int32_t a8) {
    // RAZODIRA_OK when S_EntAll ran to the end, RAZODIRA_STOPPED when it returned false, otherwise
    // the failure status passed through by Completed.
    return Completed(doc, &TJGdata::S_EntAll, a1, a2, a3, a4, a5, a6, a7, a8);
}
RAZODIRA_API int razodira_s_ent_allp(razodira_doc* doc, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                                     int32_t a6, int32_t a7, int32_t a8) {
    // Same result rules as razodira_s_ent_all, with S_EntAllp.
    return Completed(doc, &TJGdata::S_EntAllp, a1, a2, a3, a4, a5, a6, a7, a8);
}

// --- Element builders -------------------------------------------------------------------------------

RAZODIRA_API int razodira_a_lgrp(razodira_doc* doc, int32_t lgrp) {
    // The a_ setters return a status like the s_ commands; only the builders further down return a
    // position.
    return Command(doc, [&](TJGdata& jg) { jg.A_LGrp(lgrp); });
}
RAZODIRA_API int razodira_a_lay(razodira_doc* doc, int32_t lay) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Lay(lay); });
}
RAZODIRA_API int razodira_a_col(razodira_doc* doc, int32_t col, int32_t mode) {
    // Colour and mode are forwarded in the same order as in razodira_s_col.
    return Command(doc, [&](TJGdata& jg) { jg.A_Col(col, mode); });
}
RAZODIRA_API int razodira_a_ltp(razodira_doc* doc, int32_t ltp, int32_t mode) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Ltp(ltp, mode); });
}
RAZODIRA_API int razodira_a_wid(razodira_doc* doc, int32_t wid) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Wid(wid); });
}
RAZODIRA_API int razodira_a_mjs(razodira_doc* doc, int32_t mjs, double mw, double mh, double md, int32_t col,
                                int32_t mode) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Mjs(mjs, mw, mh, md, col, mode); });
}
RAZODIRA_API int razodira_a_mbs(razodira_doc* doc, int32_t mbs) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Mbs(mbs); });
}
RAZODIRA_API int razodira_a_font(razodira_doc* doc, const char* fnt_utf8) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Font(FromUtf8(fnt_utf8)); });
}
RAZODIRA_API int razodira_a_pcol(razodira_doc* doc, int32_t col, int32_t mode) {
    return Command(doc, [&](TJGdata& jg) { jg.A_PCol(col, mode); });
}
RAZODIRA_API int razodira_a_scol(razodira_doc* doc, int32_t col) {
    return Command(doc, [&](TJGdata& jg) { jg.A_SCol(col); });
}
RAZODIRA_API int razodira_a_scol_rgb(razodira_doc* doc, int32_t r, int32_t g, int32_t b) {
    return Command(doc, [&](TJGdata& jg) { jg.A_SColRGB(r, g, b); });
}
RAZODIRA_API int razodira_a_attr(razodira_doc* doc, int32_t att) {
    return Command(doc, [&](TJGdata& jg) { jg.A_Attr(att); });
}

// Returns the element's position, RAZODIRA_NOT_ADDED if the geometry was refused, or
// RAZODIRA_FAILED, whose reason stays in the last error.
RAZODIRA_API int32_t razodira_a_line(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1, double ax2,
                                     double ay2) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        // A non-null a selects the overload with explicit attributes; a null one the overload
        // without them.
        a ? jg.A_Line(*a, ax1, ay1, ax2, ay2) : jg.A_Line(ax1, ay1, ax2, ay2);
    });
}
RAZODIRA_API int32_t razodira_a_ten(razodira_doc* doc, const razodira_attr* at, double ax, double ay) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        // A point element, with the same three outcomes as razodira_a_line.
        a ? jg.A_Ten(*a, ax, ay) : jg.A_Ten(ax, ay);
    });
}
RAZODIRA_API int32_t razodira_a_mark(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double abai,
                                     double aang, int32_t acod) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Mark(*a, ax, ay, abai, aang, acod) : jg.A_Mark(ax, ay, abai, aang, acod);
    });
}
RAZODIRA_API int32_t razodira_a_circle(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Circle(*a, ax, ay, ar) : jg.A_Circle(ax, ay, ar);
    });
}
RAZODIRA_API int32_t razodira_a_arc(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                    double asa, double aea, double ah, double aka) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        // The seven doubles go to A_Arc in the same order for both overloads.
        a ? jg.A_Arc(*a, ax, ay, ar, asa, aea, ah, aka) : jg.A_Arc(ax, ay, ar, asa, aea, ah, aka);
    });
}
RAZODIRA_API int32_t razodira_a_text(razodira_doc* doc, const razodira_attr* at, int32_t ano, double ax1, double ay1,
                                     double ax2, double ay2, const char* am_utf8) {
    // The text is converted once, before Added, and the lambda captures the finished string by
    // reference for either branch.
    const std::u16string am = FromUtf8(am_utf8);
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Text(*a, ano, ax1, ay1, ax2, ay2, am) : jg.A_Text(ano, ax1, ay1, ax2, ay2, am);
    });
}
RAZODIRA_API int32_t razodira_a_dim(razodira_doc* doc, const razodira_attr* at, double lx1, double ly1, double lx2,
                                    double ly2, double tx1, double ty1, double tx2, double ty2, const char* m_utf8) {
    // As in razodira_a_text, the dimension text is converted before the builder runs.
    const std::u16string m = FromUtf8(m_utf8);
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Dim(*a, lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m) : jg.A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
    });
}
RAZODIRA_API int32_t razodira_a_solid2(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1,
                                       double ax2, double ay2) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Solid2(*a, ax1, ay1, ax2, ay2) : jg.A_Solid2(ax1, ay1, ax2, ay2);
    });
}
RAZODIRA_API int32_t razodira_a_solid3(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1,
                                       double ax2, double ay2, double ax3, double ay3) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Solid3(*a, ax1, ay1, ax2, ay2, ax3, ay3) : jg.A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
    });
}
RAZODIRA_API int32_t razodira_a_solid4(razodira_doc* doc, const razodira_attr* at, double ax1, double ay1,
                                       double ax2, double ay2, double ax3, double ay3, double ax4, double ay4) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_Solid4(*a, ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4) : jg.A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
    });
}
RAZODIRA_API int32_t razodira_a_solid_c(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, int32_t acod) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        // The integer code comes last in both overloads of A_SolidC, as in A_SolidD below.
        a ? jg.A_SolidC(*a, ax, ay, ar, ah, aka, asa, ada, acod) : jg.A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod);
    });
}
RAZODIRA_API int32_t razodira_a_solid_d(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, int32_t acod) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_SolidD(*a, ax, ay, ar, ah, aka, asa, ada, acod) : jg.A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod);
    });
}
RAZODIRA_API int32_t razodira_a_solid_o(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, double ari) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        // A_SolidO and A_SolidG end with a double where A_SolidC and A_SolidD take a code.
        a ? jg.A_SolidO(*a, ax, ay, ar, ah, aka, asa, ada, ari) : jg.A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari);
    });
}
RAZODIRA_API int32_t razodira_a_solid_g(razodira_doc* doc, const razodira_attr* at, double ax, double ay, double ar,
                                        double ah, double aka, double asa, double ada, double ari) {
    return Added(doc, at, [&](TJGdata& jg, const TJwwEntAttr* a) {
        a ? jg.A_SolidG(*a, ax, ay, ar, ah, aka, asa, ada, ari) : jg.A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari);
    });
}

// A static function needs no document, so it has no handle check, records no error and returns the
// library's value directly.
RAZODIRA_API int32_t razodira_get_color_disp(int32_t col) { return TJGdata::GetColorDisp(col); }

}  // extern "C"
