// The command buffer, the layer selections with their repeat suppression,
// and the writing of the buffer into the exchange file.
#include <span>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

// n in upper-case hexadecimal, at least one digit; a negative n gives the
// eight digits of its 32-bit two's complement.
std::u16string Hex(std::int32_t n) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    auto value = static_cast<std::uint32_t>(n);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

}  // namespace

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = w_Lay = 0;
    w_Col = w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = kDefaultFont;
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::SendMem(const std::u16string& s) { GrowAppend(t_Mem, t_MemN) = s; }

void TJGdata::S_Comment(const std::u16string& s) { SendMem(u"h#" + s); }

void TJGdata::StopRazOdira() {
    t_MemN = 0;
    std::vector<std::u16string>().swap(t_Mem);
}

// "lg" + H(lgrp)
void TJGdata::S_LGrp(std::int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    SendMem(u"lg" + Hex(lgrp));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    w_FlgLay = true;  // a new group selection is followed by its layer selection
}

// "ly" + H(lay)
void TJGdata::S_Lay(std::int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    SendMem(u"ly" + Hex(lay));
    w_Lay = lay;
    w_FlgLay = false;
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    static const std::u16string kEmpty[] = {u"hq"};
    const std::size_t held = ValidCount(t_Mem, t_MemN);
    const std::span<const std::u16string> lines =
        held > 0 ? std::span<const std::u16string>(t_Mem.data(), held) : std::span<const std::u16string>(kEmpty);
    // A file read as UTF-8 goes back as UTF-8 with its mark; otherwise the ANSI
    // code page, which on a UTF-8 system is written with the mark as well.
    const bool utf8 = MojiCode || platform::AnsiCodePage() == 65001;
    if (platform::WriteTextLines(fn, lines, utf8)) return true;
    // The host must never read its own records back as commands: an
    // exchange file that could not be rewritten is removed.
    platform::DeleteFileAt(fn);
    return false;
}
