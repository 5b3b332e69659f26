// countkinds: an external transform that reports how many elements of each
// kind the user selected, as a notice of the host.
//
// The user picks a range (countkinds.bat asks for one with #h1); the host
// writes the selected elements into JWC_TEMP.TXT beside this program and
// starts it. The program counts them by kind and writes the counts as one
// "h#" line, which the host shows as a notice:
//
//   h#選択 9: 線 5、円 1、円弧 1、文字 1、寸法 1
//
// With #h1 the host removes the selected elements and draws what the file
// holds in their place, so the program also writes every selected element
// back as it was, and the drawing stays as it is. A selection that cannot
// go back whole (a block, which no command draws again) leaves the file as
// the host wrote it: the host then changes nothing and shows no counts.
#include <array>
#include <cstdint>
#include <string>

#include <razodira/RazOdira.h>
#include <razodira/util/MyFunc.h>

namespace {

// The kinds in the order the notice names them; solids of every shape count
// as one kind. Blocks never get this far: a selection with a block does not
// go back whole.
struct TKindName {
    std::int32_t first, last;  // element kind numbers (the `yn` of an entry)
    const char16_t* name;
};
constexpr std::array<TKindName, 8> kKinds = {{
    {kEntLine, kEntLine, u"線"},
    {kEntCircle, kEntCircle, u"円"},
    {kEntArc, kEntArc, u"円弧"},
    {kEntText, kEntText, u"文字"},
    {kEntPoint, kEntPoint, u"点"},
    {kEntMark, kEntMark, u"記号"},
    {kEntDim, kEntDim, u"寸法"},
    {kEntSolid2, kEntSolidG, u"ソリッド"},
}};

// "選択 9: 線 5、円 1、..." with the kinds that occur, in the order above.
std::u16string CountsText(const TJGdata& jg) {
    std::array<std::int32_t, kKinds.size()> counts{};
    for (const TJwwEntNo& entry : jg.Entries()) {
        for (std::size_t k = 0; k < kKinds.size(); ++k)
            if (entry.yn >= kKinds[k].first && entry.yn <= kKinds[k].last) ++counts[k];
    }
    std::u16string text = u"選択 " + razodira::IntStr(static_cast<std::int32_t>(jg.Entries().size())) + u":";
    const char16_t* separator = u" ";
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
        if (counts[k] == 0) continue;
        text += separator + std::u16string(kKinds[k].name) + u" " + razodira::IntStr(counts[k]);
        separator = u"、";
    }
    return text;
}

}  // namespace

int main() {
    const std::u16string file = razodira::ExchangeFile();
    TJGdata jg;
    // No file to read, or nothing selected: the file stays as it is.
    if (!jg.OpenTempFile(file) || jg.EntN == 0) return 0;

    jg.S_Init();  // the writer starts afresh after reading
    // Every selected element as it was, or none: stopped with Escape, or an
    // element that cannot go back, leaves the file as the host wrote it.
    if (!jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1) || !jg.EntSkipped.empty()) return 0;
    jg.S_Comment(CountsText(jg));  // "h#" + the counts
    return jg.SaveTempFile(file) ? 0 : 1;
}
