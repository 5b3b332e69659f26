// What the example transforms share: where the exchange file is, and how a
// transform that asks for a range writes the selection back.
//
// With #h1 in its .bat the host lets the user pick a range, writes the
// selected elements into the exchange file and starts the transform. When
// the transform has ended, the host removes the selected elements and draws
// what the file holds in their place. So a transform writes back every
// selected element it wants to keep, changed or not, or it leaves the file
// as the host wrote it ("hq" on its first line): then the host changes
// nothing and shows 未実行 ("not executed"). Nothing in between: a file with
// part of the selection would lose the rest. (Should a host keep the
// selected elements instead, what comes back stands beside them: nothing is
// lost either way.)
#pragma once

#include <cstdint>
#include <string>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"

// The exchange file beside the running program, where the host writes it and
// reads it back when the .bat says #cd.
inline std::u16string ExchangeFilePath() {
    const std::u16string exe = platform::ExecutablePath();
    return exe.substr(0, exe.find_last_of(u"\\/") + 1) + u"JWC_TEMP.TXT";
}

// The eight overrides of the bulk writers S_EntAll and S_EntAllp, by name.
// kKeep keeps each element's own value; a layer group or layer of 0 to 15
// replaces the element's own.
constexpr std::int32_t kKeep = -1;
struct TOverrides {
    std::int32_t lgrp = kKeep;  // layer group
    std::int32_t lay = kKeep;   // layer
    std::int32_t col = kKeep;   // colour of lines, circles, arcs, points and solids
    std::int32_t ltp = kKeep;   // line type
    std::int32_t wid = kKeep;   // line width
    std::int32_t mcol = kKeep;  // text colour
    std::int32_t mbs = kKeep;   // the texts' "cc" setting
    std::int32_t scol = kKeep;  // RGB value of solids when col is 10
};

// Writes every element read from the exchange file back into the command
// buffer, polylines as polylines, with the overrides applied; the drawing's
// current layer group and layer are selected again at the end. Call it on an
// empty buffer, right after S_Init.
//
// False, and the buffer emptied, when the selection cannot go back whole: it
// holds a block (the host's "BL" record has no command that draws it again),
// or the user held Escape and stopped the writer.
inline bool WriteBackSelection(TJGdata& jg, const TOverrides& o) {
    const bool whole =
        jg.EntBlkN == 0 && jg.S_EntAllp(o.lgrp, o.lay, o.col, o.ltp, o.wid, o.mcol, o.mbs, o.scol);
    if (!whole) jg.StopRazOdira();
    return whole;
}
