// Writes a synthetic exchange file, as the host hands it to a transform (the
// benchmarks' input; what it holds: ExchangeGenerator.h).
//
//   gen_exchange --elements N [--seed S] [--encoding utf8bom|cp932]
//                [--polyline-share F] [--text-share F] [--no-hq] OUT
//
//   --elements N        drawing elements; a reader that follows the record
//                       rules ends with exactly N entries in its element order table
//   --seed S            random seed (default 1): the same arguments give the same bytes
//   --encoding E        utf8bom (default): UTF-8 after EF BB BF; cp932: Shift-JIS, no mark
//   --polyline-share F  share of the N elements that are lines inside polylines (default 0.2)
//   --text-share F      share of the N elements that are texts (default 0.08)
//   --no-hq             no "hq" line first (the host writes one)
//
// Prints one summary line (elements, lines, bytes).
#include <cstdio>
#include <string>
#include <string_view>

#include "bench/ExchangeGenerator.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace {

int Usage() {
    std::fputs("usage: gen_exchange --elements N [--seed S] [--encoding utf8bom|cp932]\n"
               "                    [--polyline-share F] [--text-share F] [--no-hq] OUT\n",
               stderr);
    return 2;
}

// A share from 0 to 1; -1 for anything else.
double Share(const std::u16string& text) {
    const double value = ToFloat(text);
    return value >= 0 && value <= 1 && (value != 0 || text == u"0") ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
    bench::TGeneratorOptions options;
    options.elements = -1;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (!option.starts_with("--")) {
            if (!out.empty()) return Usage();
            out = argv[i];
            continue;
        }
        if (option == "--no-hq") {
            options.hq = false;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        const std::u16string value = platform::Utf8ToUtf16(argv[++i]);
        if (option == "--elements") {
            options.elements = value == u"0" ? 0 : (ToInt(value) > 0 ? ToInt(value) : -1);
        } else if (option == "--seed") {
            options.seed = static_cast<std::uint64_t>(ToInt(value));
        } else if (option == "--encoding" && (value == u"utf8bom" || value == u"cp932")) {
            options.utf8Bom = value == u"utf8bom";
        } else if (option == "--polyline-share") {
            options.polylineShare = Share(value);
        } else if (option == "--text-share") {
            options.textShare = Share(value);
        } else {
            return Usage();
        }
    }
    if (out.empty() || options.elements < 0 || options.polylineShare < 0 || options.textShare < 0 ||
        options.polylineShare + options.textShare > 1) {
        return Usage();
    }
    bench::TGeneratedFile written;
    if (!bench::WriteExchangeFile(out, options, written)) {
        std::fprintf(stderr, "gen_exchange: cannot write %s\n", out.c_str());
        return 1;
    }
    std::fprintf(stderr, "%s: %d elements, %lld lines, %lld bytes\n", out.c_str(), options.elements,
                 static_cast<long long>(written.lines), static_cast<long long>(written.bytes));
    return 0;
}
