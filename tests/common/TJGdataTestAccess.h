// Tests read and set the writer's state through member pointers handed out
// by this friend of TJGdata: jg.*TJGdataTestAccess::w_Col.
#pragma once

#include <optional>
#include <string_view>

#include "exchange/RazOdira.h"

struct TJGdataTestAccess {
    static constexpr auto w_FlgLGrp = &TJGdata::w_FlgLGrp;
    static constexpr auto w_FlgLay = &TJGdata::w_FlgLay;
    static constexpr auto w_FlgCol = &TJGdata::w_FlgCol;
    static constexpr auto w_FlgLtp = &TJGdata::w_FlgLtp;
    static constexpr auto w_FlgWid = &TJGdata::w_FlgWid;
    static constexpr auto w_FlgMjs = &TJGdata::w_FlgMjs;
    static constexpr auto w_FlgMbs = &TJGdata::w_FlgMbs;
    static constexpr auto w_FlgFont = &TJGdata::w_FlgFont;
    static constexpr auto w_FlgPCol = &TJGdata::w_FlgPCol;
    static constexpr auto w_FlgSCol = &TJGdata::w_FlgSCol;
    static constexpr auto w_IPNo = &TJGdata::w_IPNo;
    static constexpr auto w_LGrp = &TJGdata::w_LGrp;
    static constexpr auto w_Lay = &TJGdata::w_Lay;
    static constexpr auto w_Col = &TJGdata::w_Col;
    static constexpr auto w_Ltp = &TJGdata::w_Ltp;
    static constexpr auto w_Wid = &TJGdata::w_Wid;
    static constexpr auto w_Mjs = &TJGdata::w_Mjs;
    static constexpr auto w_MjsW = &TJGdata::w_MjsW;
    static constexpr auto w_MjsH = &TJGdata::w_MjsH;
    static constexpr auto w_MjsD = &TJGdata::w_MjsD;
    static constexpr auto w_MjsC = &TJGdata::w_MjsC;
    static constexpr auto w_Mbs = &TJGdata::w_Mbs;
    static constexpr auto w_Font = &TJGdata::w_Font;
    static constexpr auto w_Attr = &TJGdata::w_Attr;
    static constexpr auto w_CrvNo = &TJGdata::w_CrvNo;
    static constexpr auto w_CrvFl = &TJGdata::w_CrvFl;
    static constexpr auto w_DimFl = &TJGdata::w_DimFl;
    static constexpr auto w_PtCol = &TJGdata::w_PtCol;
    static constexpr auto w_SlCol = &TJGdata::w_SlCol;

    // One line through the reader's interpreter, as if read from a file.
    static void ParseLine(TJGdata& jg, std::u16string_view line) { jg.ParseTempLine(line); }
    // Loading from a source of lines other than a file, which may fail part way.
    static std::optional<platform::TextEncoding> LoadLines(TJGdata& jg, const TJGdata::TLineSource& read) {
        return jg.LoadLines(read);
    }
};

using A = TJGdataTestAccess;
