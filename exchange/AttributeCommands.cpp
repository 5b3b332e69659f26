// Attribute commands: the state the host applies to the elements drawn after
// them. A state command is written only while its must-write flag is set or
// when its value differs from the value last written; writing stores the
// value and clears the flag. The "z" flags and the area line carry no state.
#include <cstdint>

#include "exchange/CommandLine.h"
#include "exchange/ElementRules.h"
#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

namespace {

constexpr std::int32_t kMaxMjs = 10;

// a + b with 32-bit wrap-around: the mappings put no upper bound on their
// input, and a huge number must not overflow into undefined behaviour.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

// --- Number mappings of the gapless numbering (mode 1) -------------------------------

// 1..9 stay, 10.. become 101..; nothing below 1 means the drawing's colour.
std::int32_t TJGdata::ConvCol(std::int32_t col) const {
    if (col <= 0) return CurCol;
    if (col <= 9) return col;
    return WrapAdd(col, 91);
}

// 1..9 stay, 10..18 become 11..19, 19.. become 31..
std::int32_t TJGdata::ConvLtp(std::int32_t ltp) const {
    if (ltp <= 0) return CurLtp;
    if (ltp <= 9) return ltp;
    if (ltp <= 18) return ltp + 1;
    return WrapAdd(ltp, 12);
}

// --- State commands -----------------------------------------------------------------

// "lc5"
void TJGdata::S_Col(std::int32_t col, std::int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    if (!w_FlgCol && col == w_Col) return;
    CommandLine(*this, "lc").Glued(col).Send();
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

// "lt11"
void TJGdata::S_Ltp(std::int32_t ltp, std::int32_t mode) {
    if (mode == 1) ltp = ConvLtp(ltp);
    if (!w_FlgLtp && ltp == w_Ltp) return;
    CommandLine(*this, "lt").Glued(ltp).Send();
    w_Ltp = ltp;
    w_FlgLtp = false;
}

// "lw3"; a drawing without a width record takes no width command at all.
void TJGdata::S_Wid(std::int32_t wid) {
    if (!WidF) return;
    if (wid == -1) wid = CurWid;
    wid = ZeroIfOutside(wid, 0, kMaxWid);
    if (!w_FlgWid && wid == w_Wid) return;
    CommandLine(*this, "lw").Glued(wid).Send();
    w_Wid = wid;
    w_FlgWid = false;
}

// "cn3", or for kind 0 its own sizes and colour: "cn0 2.5 2.5 0 2"
// A text kind as the host takes it, shared with A_Mjs: mode 1 converts the
// colour; a kind outside 0 to 10 is the drawing's own, and when that is kind 0
// so are its sizes and colour.
void TJGdata::NormaliseMjs(std::int32_t& mjs, double& mw, double& mh, double& md, std::int32_t& col,
                           std::int32_t mode) const {
    if (mode == 1) col = ConvCol(col);
    if (mjs < 0 || mjs > kMaxMjs) {
        mjs = CurMjs;
        if (CurMjs == 0) {
            mw = CurMjsW;
            mh = CurMjsH;
            md = CurMjsD;
            col = CurMjsC;
        }
    }
}

void TJGdata::S_Mjs(std::int32_t mjs, double mw, double mh, double md, std::int32_t col, std::int32_t mode) {
    NormaliseMjs(mjs, mw, mh, md, col, mode);
    const bool sizesDiffer = mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC;
    if (!w_FlgMjs && mjs == w_Mjs && !(mjs == 0 && sizesDiffer)) return;
    if (mjs != 0) {
        CommandLine(*this, "cn").Glued(mjs).Send();
    } else {
        // The colour goes out as a real, which for an integer is its plain decimal text.
        CommandLine(*this, "cn0").Real(mw).Real(mh).Real(md).Real(col).Send();
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

// "cc2"
void TJGdata::S_Mbs(std::int32_t mbs) {
    mbs = ZeroIfOutside(mbs, 0, kMaxMbs);
    if (!w_FlgMbs && mbs == w_Mbs) return;
    CommandLine(*this, "cc").Glued(mbs).Send();
    w_Mbs = mbs;
    w_FlgMbs = false;
}

// "cn\"$<font>": the quote makes the font name, blanks included, one field.
void TJGdata::S_Font(const std::u16string& fnt) {
    const std::u16string& font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
    if (!w_FlgFont && font == w_Font) return;
    CommandLine(*this, "cn\"$").Glued(font).Send();
    w_Font = font;
    w_FlgFont = false;
}

// "pn5"
void TJGdata::S_PCol(std::int32_t col, std::int32_t mode) {
    if (mode == 1) col = ConvCol(col);
    if (!w_FlgPCol && col == w_PtCol) return;
    CommandLine(*this, "pn").Glued(col).Send();
    w_PtCol = col;
    w_FlgPCol = false;
}

// "lc10 255": colour 10 and its RGB value in one line, so both are recorded.
void TJGdata::S_SCol(std::int32_t col) {
    col = ZeroIfOutside(col, 0, kMaxRGB);
    if (!w_FlgCol && w_Col == kRgbColour && !w_FlgSCol && col == w_SlCol) return;
    CommandLine(*this, "lc10").Int(col).Send();
    w_SlCol = col;
    w_FlgSCol = false;
    w_Col = kRgbColour;
    w_FlgCol = false;
}

// "lc10 255" from components: judged and recorded by the solid colour alone;
// the colour number last written is neither tested nor changed.
void TJGdata::S_SColRGB(std::int32_t r, std::int32_t g, std::int32_t b) {
    const std::int32_t col = RgbOrZeros(r, g, b);
    if (!w_FlgSCol && col == w_SlCol) return;
    CommandLine(*this, "lc10").Int(col).Send();
    w_SlCol = col;
    w_FlgSCol = false;
}

// --- Element flags and area -----------------------------------------------------------

// "z1" .. "z5" for bits 1, 2, 4, 8, 16 of the next element; bit 16 overrides bit 8.
void TJGdata::S_Attr(std::int32_t att) {
    static constexpr struct {
        std::int32_t bit;
        std::string_view line;
    } kFlags[] = {{1, "z1"}, {2, "z2"}, {4, "z3"}, {8, "z4"}, {16, "z5"}};
    for (const auto& flag : kFlags) {
        if ((att & flag.bit) == 0) continue;
        if (flag.bit == 8 && (att & 16) != 0) continue;
        AddLine(flag.line);
    }
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    S_Attr((at1 ? 1 : 0) | (at2 ? 2 : 0) | (at3 ? 4 : 0) | (at4 ? 8 : 0) | (at5 ? 16 : 0));
}

void TJGdata::S_Attr(std::int32_t at1, std::int32_t at2, std::int32_t at3, std::int32_t at4, std::int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

// "hn x1 y1 x2 y2"
void TJGdata::S_Area() { CommandLine(*this, "hn").Real(AreaX1).Real(AreaY1).Real(AreaX2).Real(AreaY2).Send(); }
