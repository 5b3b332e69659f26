// Benchmark of the bulk writer: loads exchange files of 10 000, 100 000 and
// 1 000 000 elements with a large share of polylines and times S_EntAllp
// (and S_EntAll for comparison). Time per element must stay flat.
//
//   bench_bulk [WORK_DIR]
//
// The files come from the benchmarks' own generator (ExchangeGenerator.h,
// 60 % polyline lines, seed 3); they are made once in WORK_DIR (default: the
// temporary folder) and reused.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/ExchangeGenerator.h"
#include "exchange/RazOdira.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <typename F>
double Time(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - start);
}

fs::path MakeFile(const fs::path& dir, std::int32_t elements) {
    const fs::path file = dir / ("bulk_" + std::to_string(elements) + ".txt");
    bench::TGeneratedFile written;
    if (!fs::exists(file) &&
        !bench::WriteExchangeFile(file, {.elements = elements, .seed = 3, .polylineShare = 0.6}, written)) {
        std::fprintf(stderr, "bench_bulk: cannot write %s\n", file.string().c_str());
        std::exit(1);
    }
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        const bool help = std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h";
        std::fprintf(help ? stdout : stderr,
                     "usage: bench_bulk [WORK_DIR]\n"
                     "  S_EntAllp and S_EntAll at 10 000, 100 000 and 1 000 000 elements;\n"
                     "  WORK_DIR keeps the generated drawings (default: the temporary folder)\n");
        return help ? 0 : 2;
    }
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "t506-bench";
    fs::create_directories(dir);

    std::printf("%10s %10s %12s %12s %14s %12s\n", "elements", "lines out", "S_EntAllp s", "ns/element",
                "S_EntAll s", "ns/element");
    double first = 0, last = 0;
    for (const int elements : {10000, 100000, 1000000}) {
        const fs::path file = MakeFile(dir, elements);
        TJGdata jg;
        jg.OpenTempFile(file.u16string());
        jg.S_Init();
        const double withPolylines = Time([&] { jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1); });
        const int lines = jg.t_MemN;
        jg.StopRazOdira();
        jg.S_Init();
        const double plain = Time([&] { jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1); });
        const double perElement = withPolylines / jg.EntN * 1e9;
        std::printf("%10d %10d %12.3f %12.1f %14.3f %12.1f\n", jg.EntN, lines, withPolylines, perElement, plain,
                    plain / jg.EntN * 1e9);
        if (first == 0) first = perElement;
        last = perElement;
    }
    std::printf("time per element, 1M against 10k: %.2fx\n", last / first);
    return 0;
}
