// movelayer: an external transform that moves the selected elements to
// another layer.
//
// The user picks a range (movelayer.bat asks for one with #h1); the host
// writes the selected elements into JWC_TEMP.TXT beside this program and
// starts it. The program writes every one of them back on the layer that
// movelayer.bat names, with all its other attributes; the host then removes
// the selected elements and draws them again from the file, on that layer
// (common/Transform.h). The user's write layer group and layer stay as they
// were.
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
#include <string_view>

#include "common/Transform.h"
#include "exchange/RazOdira.h"
#include "util/MyFunc.h"

namespace {

// One hexadecimal digit, as the host numbers layer groups and layers; -1 for
// anything else.
std::int32_t LayerDigit(std::string_view s) {
    return s.size() == 1 ? HexDigitValue(static_cast<unsigned char>(s[0])) : -1;
}

// The layer and, when given, the layer group to move to; false when the
// command line is not "--layer L [--group G]".
bool ReadOptions(int argc, char** argv, TOverrides& to) {
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::int32_t digit = i + 1 < argc ? LayerDigit(argv[i + 1]) : -1;
        if (digit < 0) return false;
        if (option == "--layer") to.lay = digit;
        else if (option == "--group") to.lgrp = digit;
        else return false;
    }
    return to.lay != kKeep;
}

}  // namespace

int main(int argc, char** argv) {
    TOverrides to;
    if (!ReadOptions(argc, argv, to)) {
        std::fputs("usage: movelayer --layer L [--group G]   (L, G: 0-9 or A-F)\n", stderr);
        return 2;
    }

    const std::u16string path = ExchangeFilePath();
    TJGdata jg;
    // No file to read, or nothing selected: the file stays as it is.
    if (!jg.OpenTempFile(path) || jg.EntN == 0) return 0;

    jg.S_Init();  // the writer starts afresh after reading
    // A selection that cannot go back whole leaves the file as the host wrote it.
    if (!WriteBackSelection(jg, to)) return 0;
    return jg.SaveTempFile(path) ? 0 : 1;
}
