// movelayer: an external transform that moves the selected elements to
// another layer.
//
// The user picks a range (movelayer.bat asks for one with #h1); the host
// writes the selected elements into JWC_TEMP.TXT beside this program and
// starts it. The program writes every one of them back on the layer that
// movelayer.bat names, with all its other attributes; the host then removes
// the selected elements and draws them again from the file, on that layer.
// The user's write layer group and layer stay as they were.
//
//   movelayer --layer L [--group G]
//
// L and G are one hexadecimal digit each (0-9, A-F), as the host shows them:
// --layer 5 puts every element on layer 5 of its own layer group, --layer 5
// --group 2 on layer 5 of group 2. With an option it cannot read, the
// program leaves the exchange file as the host wrote it, so the host changes
// nothing.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <razodira/RazOdira.h>
#include <razodira/util/MyFunc.h>

namespace {

constexpr std::int32_t kKeep = -1;  // an override of the bulk writer that keeps each element's own value

// One hexadecimal digit, as the host numbers layer groups and layers; -1 for
// anything else.
std::int32_t LayerDigit(const std::u16string& s) { return s.size() == 1 ? razodira::HexDigitValue(s[0]) : -1; }

// The layer and, when given, the layer group to move to; false when the
// arguments are not "--layer L [--group G]".
bool ReadOptions(const std::vector<std::u16string>& args, std::int32_t& layer, std::int32_t& group) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::int32_t digit = i + 1 < args.size() ? LayerDigit(args[i + 1]) : -1;
        if (digit < 0) return false;
        if (args[i] == u"--layer") layer = digit;
        else if (args[i] == u"--group") group = digit;
        else return false;
    }
    return layer != kKeep;
}

}  // namespace

int main() {
    std::int32_t layer = kKeep, group = kKeep;
    if (!ReadOptions(razodira::Arguments(), layer, group)) {
        std::fputs("usage: movelayer --layer L [--group G]   (L, G: 0-9 or A-F)\n", stderr);
        return 2;
    }

    const std::u16string file = razodira::ExchangeFile();
    TJGdata jg;
    // No file to read, or nothing selected: the file stays as it is.
    if (!jg.OpenTempFile(file) || jg.EntN == 0) return 0;

    jg.S_Init();  // the writer starts afresh after reading
    // Every selected element on the new layer, or none: stopped with Escape,
    // or an element that cannot go back (a block), leaves the file as the
    // host wrote it.
    if (!jg.S_EntAllp(group, layer, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep) || !jg.EntSkipped.empty()) return 0;
    return jg.SaveTempFile(file) ? 0 : 1;
}
