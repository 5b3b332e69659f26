// The command buffer, the layer selections with their repeat suppression,
// and the writing of the buffer into the exchange file.
#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include "exchange/CommandBuffer.h"
#include "exchange/CommandLine.h"
#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

// --- TCommandBuffer ------------------------------------------------------------------------

const std::u16string TCommandBuffer::operator[](std::size_t i) const {
    std::u16string line;
    platform::Wtf8ToUtf16(Bytes(i), line);
    return line;
}

std::string_view TCommandBuffer::Bytes(std::size_t i) const {
    const std::size_t b = i / kBlockLines, j = i % kBlockLines;
    if (b >= blocks_.size() || j >= blocks_[b].lines) return {};
    const TBlock& block = blocks_[b];
    const char* const last = block.bytes.data() + block.bytes.size();
    const auto lineEnd = [last](const char* p) {
        return static_cast<const char*>(std::memchr(p, kEnd, static_cast<std::size_t>(last - p)));
    };
    const char* p = block.bytes.data() + block.marks[j / kMarkEvery];
    for (std::size_t k = 0; k < j % kMarkEvery; ++k) p = lineEnd(p) + 1;
    return {p, static_cast<std::size_t>(lineEnd(p) - p)};
}

void TCommandBuffer::Grow(std::size_t length) {
    if (length > size()) blocks_.resize(length / kBlockLines);
}

void TCommandBuffer::Set(std::size_t i, std::string_view bytes) {
    TBlock& block = blocks_[i / kBlockLines];
    const std::size_t j = i % kBlockLines;
    if (j < block.lines) {
        // A line held already (the count was set back): replaced in place.
        const std::string_view old = Bytes(i);
        const std::size_t start = static_cast<std::size_t>(old.data() - block.bytes.data());
        std::vector<char>& held = block.bytes;
        const auto at = held.begin() + static_cast<std::ptrdiff_t>(start);
        if (bytes.size() <= old.size()) {
            std::copy(bytes.begin(), bytes.end(), at);
            held.erase(at + static_cast<std::ptrdiff_t>(bytes.size()), at + static_cast<std::ptrdiff_t>(old.size()));
        } else {
            std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(old.size()), at);
            held.insert(at + static_cast<std::ptrdiff_t>(old.size()), bytes.begin() + static_cast<std::ptrdiff_t>(old.size()),
                        bytes.end());
        }
        const auto shift = static_cast<std::uint32_t>(bytes.size() - old.size());  // modulo 2^32, as the marks
        for (std::size_t k = j / kMarkEvery + 1; k * kMarkEvery < block.lines; ++k) block.marks[k] += shift;
        return;
    }
    // The buffer takes the bytes of its lines, no more: a block is filled in
    // roomy storage, and when it is full its bytes move to storage of their
    // exact size, the roomy storage serving the next block.
    std::vector<char>& held = block.bytes;
    if (held.empty()) held.swap(spare_);
    for (; block.lines <= j; ++block.lines) {  // lines between the last held and this one are empty
        if (block.lines % kMarkEvery == 0) block.marks[block.lines / kMarkEvery] = static_cast<std::uint32_t>(held.size());
        if (block.lines == j) held.insert(held.end(), bytes.begin(), bytes.end());
        held.push_back(kEnd);
    }
    if (block.lines == kBlockLines) {
        std::vector<char> exact(held.begin(), held.end());
        held.swap(exact);
        exact.clear();
        spare_.swap(exact);
    }
}

void TCommandBuffer::Release() {
    std::vector<TBlock>().swap(blocks_);
    std::vector<char>().swap(spare_);
}

std::optional<std::string_view> TCommandBuffer::TLines::Next() {
    if (next_ == count_) return std::nullopt;
    const std::size_t b = next_ / kBlockLines, j = next_ % kBlockLines;
    ++next_;
    if (j == 0) at_ = 0;
    if (b >= buffer_.blocks_.size() || j >= buffer_.blocks_[b].lines) return std::string_view();
    const std::vector<char>& bytes = buffer_.blocks_[b].bytes;
    const char* p = bytes.data() + at_;
    const char* end = static_cast<const char*>(std::memchr(p, kEnd, bytes.size() - at_));
    at_ += static_cast<std::size_t>(end - p) + 1;
    return std::string_view(p, static_cast<std::size_t>(end - p));
}

// --- Command buffer and layer selection ----------------------------------------------------

namespace {

// n in upper-case hexadecimal, at least one digit; a negative n gives the
// eight digits of its 32-bit two's complement.
std::u16string Hex(std::int32_t n) {
    auto value = static_cast<std::uint32_t>(n);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), HexDigit(static_cast<std::int32_t>(value)));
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

void TJGdata::SendMem(const std::u16string& s) {
    t_Line.clear();
    platform::Utf16ToWtf8(s, t_Line);
    AddLine(t_Line);
}

// The growth rule of every table, on the buffer: the count goes up, the
// allocated length follows in blocks of 1000, the new line takes its place.
void TJGdata::AddLine(std::string_view bytes) {
    if (t_MemN < 0) t_MemN = 0;
    ++t_MemN;
    t_Mem.Grow(AllocatedLength(static_cast<std::size_t>(t_MemN)));
    t_Mem.Set(static_cast<std::size_t>(t_MemN) - 1, bytes);
}

void TJGdata::S_Comment(const std::u16string& s) { SendMem(u"h#" + s); }

void TJGdata::StopRazOdira() {
    t_MemN = 0;
    t_Mem.Release();
}

// "lg" + H(lgrp)
void TJGdata::S_LGrp(std::int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    CommandLine(*this, "lg").Glued(Hex(lgrp)).Send();
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    w_FlgLay = true;  // a new group selection is followed by its layer selection
}

// "ly" + H(lay)
void TJGdata::S_Lay(std::int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    CommandLine(*this, "ly").Glued(Hex(lay)).Send();
    w_Lay = lay;
    w_FlgLay = false;
}

namespace {

// The file begins with the line "hq", by which the host carries out nothing
// of it and shows 未実行: the exchange file as the host wrote it.
bool HostCarriesOutNothing(const std::u16string& fn) {
    struct TFirstLine final : platform::LineReceiver {
        std::optional<std::u16string> line;
        void Line(std::u16string_view text) override {
            if (!line) line = text;
        }
    } first;
    return platform::ReadTextLines(fn, first) && first.line == u"hq";
}

}  // namespace

bool TJGdata::SaveTempFile(const std::u16string& fn, platform::WriteFailure* failure) {
    static const std::u16string kEmpty[] = {u"hq"};
    const std::size_t held = ValidCount(t_Mem, t_MemN);
    // A file read as UTF-8 goes back as UTF-8 with its mark; otherwise the ANSI
    // code page, which on a UTF-8 system is written with the mark as well.
    const bool utf8 = MojiCode || platform::AnsiCodePage() == 65001;
    // The lines go out as the file is written, never as one text.
    TCommandBuffer::TLines lines(t_Mem, held);
    const bool written = held > 0 ? platform::WriteTextLines(fn, lines, utf8, failure)
                                  : platform::WriteTextLines(fn, kEmpty, utf8, failure);
    if (written) return true;
    // The host must never read its own records back as commands: an
    // exchange file that could not be rewritten is removed, unless it still
    // begins with "hq" as the host wrote it. That one is kept, so that the
    // host finds it, carries out nothing and shows 未実行.
    if (!HostCarriesOutNothing(fn)) platform::DeleteFileAt(fn);
    return false;
}
