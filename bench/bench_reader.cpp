// Reader benchmark: loads synthetic exchange files of 100 000 and 1 000 000
// elements with TJGdata::OpenTempFile and, in the same run, with a minimal
// reader (the file read whole, lines and blank-separated fields as
// std::string_view, numbers by std::from_chars).
// Prints both times, their ratio, the time per element and the peak memory.
//
//   bench_reader [FILE...]
//
// With no FILE the files are made by the benchmarks' own generator
// (ExchangeGenerator.h, default mix) in the temporary folder, and removed
// afterwards.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ExchangeGenerator.h"
#include "exchange/RazOdira.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Peak resident memory of the process in KiB (the figure getrusage reports
// as ru_maxrss), read from /proc so that no system header is needed here.
long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The minimal reader: what any reader of the format must at least do. It
// keeps no records, only a checksum of the numbers, so that the memory
// figure belongs to the library's reader.
std::size_t MinimalRead(const fs::path& path, double& checksum) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::string_view text(bytes);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t elements = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        int numbers = 0;
        while (!line.empty()) {
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            line.remove_prefix(start);
            const std::size_t stop = std::min(line.find(' '), line.size());
            const std::string_view field = line.substr(0, stop);
            line.remove_prefix(stop);
            double value = 0;
            if (std::from_chars(field.data(), field.data() + field.size(), value).ec == std::errc()) {
                checksum += value;
                ++numbers;
            }
        }
        if (numbers >= 2) ++elements;
    }
    return elements;
}

struct TTiming {
    double seconds;
    std::int32_t count;
};

TTiming TimeReader(const fs::path& path) {
    const auto start = Clock::now();
    TJGdata jg;
    jg.OpenTempFile(path.u16string());
    const std::int32_t count = jg.EntN;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds, count};
}

TTiming TimeMinimal(const fs::path& path) {
    const auto start = Clock::now();
    double checksum = 0;
    const auto count = MinimalRead(path, checksum);
    if (checksum == 1.5e300) std::puts("");  // keeps the work observable
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds, static_cast<std::int32_t>(count)};
}

// The best of a few runs, so that a cold cache does not decide.
template <typename F>
TTiming Best(F run, int times) {
    TTiming best = run();
    for (int k = 1; k < times; ++k) {
        const TTiming t = run();
        if (t.seconds < best.seconds) best = t;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files(argv + 1, argv + argc);

    fs::path folder;
    if (files.empty()) {
        folder = fs::temp_directory_path() / "t506-bench-reader";
        fs::create_directories(folder);
        for (const std::int32_t n : {100000, 1000000}) {
            const fs::path out = folder / ("exchange_" + std::to_string(n) + ".txt");
            bench::TGeneratedFile written;
            if (!bench::WriteExchangeFile(out, {.elements = n}, written)) {
                std::cerr << "bench_reader: cannot write " << out << '\n';
                return 1;
            }
            files.push_back(out);
        }
    }

    std::printf("%-34s %10s %10s %10s %7s %12s %10s %10s\n", "file", "bytes", "elements", "reader s", "ratio",
                "ns/element", "minimal s", "peak MiB");
    std::fflush(stdout);
    for (const fs::path& file : files) {
        const TTiming reader = Best([&] { return TimeReader(file); }, 3);
        const long peak = PeakKiB();  // before the minimal reader runs on this file
        const TTiming minimal = Best([&] { return TimeMinimal(file); }, 3);
        const double ratio = minimal.seconds > 0 ? reader.seconds / minimal.seconds : 0.0;
        const double perElement = reader.count > 0 ? reader.seconds * 1e9 / reader.count : 0.0;
        std::printf("%-34s %10ju %10d %10.3f %7.2f %12.1f %10.3f %10.1f\n", file.filename().string().c_str(),
                    static_cast<std::uintmax_t>(fs::file_size(file)), reader.count, reader.seconds, ratio, perElement,
                    minimal.seconds, peak / 1024.0);
    }
    if (!folder.empty()) fs::remove_all(folder);
    return 0;
}
