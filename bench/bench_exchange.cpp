// The library against minimal programs, side by side in one run, at 100 000
// and 1 000 000 elements of the generator's default drawing:
//   - loading: TJGdata::OpenTempFile against a minimal reader (the file read
//     whole, lines by memchr, std::string_view fields, std::from_chars);
//   - writing: S_EntAllp and SaveTempFile (as razodira rewrite --polylines)
//     against a minimal writer that formats the same elements with
//     std::to_chars into one byte buffer and writes it out;
//   - peak memory while loading and while writing;
//   - FloatStr against std::to_chars on every number the drawing's elements
//     hold;
//   - the picture (as razodira render): loading and razodira::RenderSvg into
//     a file, against loading alone (as razodira stats).
// Each timing runs in a process of its own, as the tool loads and writes
// once per run: no run inherits memory that an earlier one has already
// touched (on this kind of machine the first touch of memory is costly).
// Library and minimal runs alternate; the best of several runs counts, since
// other programs share the processor. Prints a table and whether each aim of
// the library is met.
//
//   bench_exchange [--runs N] [WORK_DIR]
//
// The input files are made by the benchmarks' generator (ExchangeGenerator.h)
// in WORK_DIR (default: the temporary folder) and kept for the next run.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ExchangeGenerator.h"
#include "exchange/RazOdira.h"
#include "exchange/RenderSvg.h"
#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A figure of this process from /proc/self/status, in KiB (read from /proc so
// that no system header is needed here).
long StatusKiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key)) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// The peak so far becomes the memory in use now, so that the next peak
// belongs to what runs next.
void ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// --- The minimal programs -------------------------------------------------------------------

// What any reader of the format must at least do. It keeps no records, only
// a checksum of the numbers, so that the memory figure is the file's.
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

// Formats the elements as the host's drawing commands, with numbers in
// std::to_chars' shortest form and nothing of the state commands, into one
// byte buffer.
class MinimalFormatter {
public:
    explicit MinimalFormatter(std::string& out) : out_(out) {}

    void Element(const TJGdata& jg, const TJwwEntNo& entry) {
        const auto n = static_cast<std::size_t>(entry.no);
        switch (entry.yn) {
            case kEntLine: Line("", {jg.EntLine[n].x1, jg.EntLine[n].y1, jg.EntLine[n].x2, jg.EntLine[n].y2}); break;
            case kEntCircle: Line("ci", {jg.EntCirc[n].cx, jg.EntCirc[n].cy, jg.EntCirc[n].cr}); break;
            case kEntArc: {
                const TJwwEntArc& a = jg.EntArc[n];
                Line("ci", {a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka});
                break;
            }
            case kEntText: Text("ch", jg.EntText[n]); break;
            case kEntPoint: Line("pt", {jg.EntPnt[n].px, jg.EntPnt[n].py}); break;
            case kEntMark: {
                const TJwwEntMark& m = jg.EntMark[n];
                Line("pt", {m.px, m.py, m.bai, m.ang, static_cast<double>(m.cod)});
                break;
            }
            case kEntDim: {
                const TJwwEntDim& d = jg.EntDim[n];
                out_ += "msg\r\n";
                Line("", {d.lin.x1, d.lin.y1, d.lin.x2, d.lin.y2});
                Text("cs", d.txt);
                break;
            }
            case kEntSolid2: {
                const TJwwEntSld2& s = jg.EntSld2[n];
                Line("sl", {s.x1, s.y1, s.x2, s.y2});
                break;
            }
            case kEntSolid3: {
                const TJwwEntSld3& s = jg.EntSld3[n];
                Line("sl", {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3});
                break;
            }
            case kEntSolid4: {
                const TJwwEntSld4& s = jg.EntSld4[n];
                Line("sl", {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4});
                break;
            }
            case kEntSolidC:
            case kEntSolidE: {
                const TJwwEntSldC& s = entry.yn == kEntSolidC ? jg.EntSldC[n] : jg.EntSldE[n];
                Line(entry.yn == kEntSolidC ? "sc" : "se",
                     {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, static_cast<double>(s.fl)});
                break;
            }
            case kEntSolidO:
            case kEntSolidG: {
                const TJwwEntSldD& s = entry.yn == kEntSolidO ? jg.EntSldO[n] : jg.EntSldG[n];
                Line(entry.yn == kEntSolidO ? "so" : "sg", {s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, s.ri});
                break;
            }
            default: break;  // blocks have no drawing command
        }
    }

private:
    void Numbers(std::initializer_list<double> numbers) {
        char digits[32];
        for (const double v : numbers) {
            if (!out_.empty() && out_.back() != '\n') out_ += ' ';
            out_.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
        }
    }
    void Line(std::string_view keyword, std::initializer_list<double> numbers) {
        out_ += keyword;
        Numbers(numbers);
        out_ += "\r\n";
    }
    void Text(std::string_view keyword, const TJwwEntText& t) {
        out_ += keyword;
        Numbers({t.x1, t.y1, t.x2, t.y2});
        out_ += " \"";
        platform::Utf16ToWtf8(t.st, out_);
        out_ += "\r\n";
    }

    std::string& out_;
};

// --- One timed run, in a process of its own ------------------------------------------------------

struct TRun {
    double seconds = 0;
    long peakKiB = 0;  // the most memory the step took beyond what the process held before it
    std::uintmax_t outBytes = 0;
};

std::u16string U16Path(const fs::path& path) { return path.u16string(); }

TRun LoadLibrary(const fs::path& file) {
    const long before = StatusKiB("VmRSS:");
    const auto start = Clock::now();
    TJGdata jg;
    jg.OpenTempFile(U16Path(file));
    const double seconds = Since(start);
    if (jg.EntN == 0) std::exit(3);
    return {seconds, StatusKiB("VmHWM:") - before, 0};
}

TRun LoadMinimal(const fs::path& file) {
    const long before = StatusKiB("VmRSS:");
    const auto start = Clock::now();
    double checksum = 0;
    const std::size_t elements = MinimalRead(file, checksum);
    const double seconds = Since(start);
    if (elements == 0 || checksum == 1.5e300) std::exit(3);
    return {seconds, StatusKiB("VmHWM:") - before, 0};
}

TRun Write(const fs::path& file, const fs::path& out, bool library) {
    TJGdata jg;
    jg.OpenTempFile(U16Path(file));
    if (jg.EntN == 0) std::exit(3);
    const long before = StatusKiB("VmRSS:");
    ResetPeak();
    const auto start = Clock::now();
    if (library) {
        jg.S_Init();
        jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        if (!jg.SaveTempFile(U16Path(out))) std::exit(3);
    } else {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(jg.EntN) * 64);  // room that goes unused is never touched
        bytes += "\xEF\xBB\xBF";
        MinimalFormatter formatter(bytes);
        for (std::int32_t i = 0; i < jg.EntN; ++i) formatter.Element(jg, jg.EntNo[static_cast<std::size_t>(i)]);
        std::ofstream stream(out, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        stream.close();
        if (!stream) std::exit(3);
    }
    const double seconds = Since(start);
    return {seconds, StatusKiB("VmHWM:") - before, fs::file_size(out)};
}

// Loading and the picture into a file, timed together: what razodira render
// does but for its safe replacement of the file.
TRun Render(const fs::path& file, const fs::path& out) {
    const long before = StatusKiB("VmRSS:");
    const auto start = Clock::now();
    TJGdata jg;
    jg.OpenTempFile(U16Path(file));
    std::ofstream svg(out, std::ios::binary | std::ios::trunc);
    razodira::RenderSvg(svg, jg);
    svg.close();
    const double seconds = Since(start);
    if (jg.EntN == 0 || !svg) std::exit(3);
    return {seconds, StatusKiB("VmHWM:") - before, fs::file_size(out)};
}

// FloatStr and std::to_chars on every number the elements hold (all the
// coordinates and sizes the writer formats), rounds alternating, the best
// of each; seconds per value.
std::pair<double, double> Numbers(const fs::path& file) {
    TJGdata jg;
    jg.OpenTempFile(U16Path(file));
    std::vector<double> values;
    for (std::int32_t i = 0; i < jg.EntLineN; ++i) {
        const TJwwEntLine& l = jg.EntLine[static_cast<std::size_t>(i)];
        values.insert(values.end(), {l.x1, l.y1, l.x2, l.y2});
    }
    for (std::int32_t i = 0; i < jg.EntArcN; ++i) {
        const TJwwEntArc& a = jg.EntArc[static_cast<std::size_t>(i)];
        values.insert(values.end(), {a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka});
    }
    for (std::int32_t i = 0; i < jg.EntTextN; ++i) {
        const TJwwEntText& t = jg.EntText[static_cast<std::size_t>(i)];
        values.insert(values.end(), {t.x1, t.y1, t.x2, t.y2});
    }
    std::size_t sink = 0;
    double floatStr = 1e300, toChars = 1e300;
    for (int round = 0; round < 9; ++round) {
        auto start = Clock::now();
        for (const double v : values) sink += FloatStr(v).size();
        floatStr = std::min(floatStr, Since(start) / static_cast<double>(values.size()));
        start = Clock::now();
        char digits[32];
        for (const double v : values) sink += static_cast<std::size_t>(std::to_chars(digits, digits + 32, v).ptr - digits);
        toChars = std::min(toChars, Since(start) / static_cast<double>(values.size()));
    }
    if (sink == 0) std::exit(3);
    return {floatStr, toChars};
}

int Child(std::string_view mode, const fs::path& file, const fs::path& out) {
    if (mode == "numbers") {
        const auto [floatStr, toChars] = Numbers(file);
        std::printf("%.12g %.12g\n", floatStr, toChars);
        return 0;
    }
    TRun run;
    if (mode == "load-library") run = LoadLibrary(file);
    else if (mode == "load-minimal") run = LoadMinimal(file);
    else if (mode == "write-library") run = Write(file, out, true);
    else if (mode == "write-minimal") run = Write(file, out, false);
    else if (mode == "render-library") run = Render(file, out);
    else return 2;
    std::printf("%.9f %ld %ju\n", run.seconds, run.peakKiB, run.outBytes);
    return 0;
}

// --- The driver ---------------------------------------------------------------------------------------

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs this program once more as a child and reads what it prints.
std::string RunChild(const fs::path& self, const std::string& mode, const fs::path& file, const fs::path& out,
                     const fs::path& result) {
    const std::string command = Quoted(self) + " --child " + mode + " " + Quoted(file) + " " + Quoted(out) + " > " +
                                Quoted(result);
    if (std::system(command.c_str()) != 0) {
        std::cerr << "bench_exchange: the run '" << mode << "' on " << file << " failed\n";
        std::exit(1);
    }
    std::ifstream in(result);
    std::string text;
    std::getline(in, text);
    return text;
}

struct TBest {
    double seconds = 1e300;
    long peakKiB = 0;
    std::uintmax_t outBytes = 0;

    void Take(const std::string& text) {
        std::istringstream in(text);
        TRun run;
        in >> run.seconds >> run.peakKiB >> run.outBytes;
        if (run.seconds < seconds) *this = {run.seconds, run.peakKiB, run.outBytes};
    }
};

struct TSize {
    std::int32_t elements = 0;
    fs::path file;
    std::uintmax_t bytes = 0;
    TBest loadLibrary, loadMinimal, writeLibrary, writeMinimal, render;
    double floatStr = 0, toChars = 0;
};

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string_view(argv[1]) == "--child") return Child(argv[2], argv[3], argv[4]);

    int runs = 5;
    fs::path dir = fs::temp_directory_path() / "t506-bench-exchange";
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--runs" && k + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++k]));
        } else if (!arg.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            const bool help = arg == "--help" || arg == "-h";
            (help ? std::cout : std::cerr) << "usage: bench_exchange [--runs N] [WORK_DIR]\n"
                         "  the library against minimal programs at 100 000 and 1 000 000 elements;\n"
                         "  WORK_DIR keeps the generated drawings (default: the temporary folder)\n";
            return help ? 0 : 2;
        }
    }
    fs::create_directories(dir);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path out = dir / "written.txt", result = dir / "result.txt";

    std::vector<TSize> sizes(2);
    sizes[0].elements = 100000;
    sizes[1].elements = 1000000;
    for (TSize& size : sizes) {
        size.file = dir / ("drawing_" + std::to_string(size.elements) + ".txt");
        bench::TGeneratedFile written;
        if (!fs::exists(size.file) && !bench::WriteExchangeFile(size.file, {.elements = size.elements}, written)) {
            std::cerr << "bench_exchange: cannot write " << size.file << '\n';
            return 1;
        }
        size.bytes = fs::file_size(size.file);
    }

    std::printf("best of %d runs each, every run in a process of its own, library and minimal alternating\n", runs);
    std::fflush(stdout);
    for (TSize& size : sizes) {
        for (int run = 0; run < runs; ++run) {
            size.loadLibrary.Take(RunChild(self, "load-library", size.file, out, result));
            size.loadMinimal.Take(RunChild(self, "load-minimal", size.file, out, result));
            size.writeLibrary.Take(RunChild(self, "write-library", size.file, out, result));
            size.writeMinimal.Take(RunChild(self, "write-minimal", size.file, out, result));
            size.render.Take(RunChild(self, "render-library", size.file, out, result));
        }
        std::istringstream numbers(RunChild(self, "numbers", size.file, out, result));
        numbers >> size.floatStr >> size.toChars;
    }
    fs::remove(out);
    fs::remove(result);

    std::printf("\n| elements | file | load: library / minimal | write: library / minimal | peak loading | "
                "peak writing | FloatStr / to_chars | picture: load and render / load |\n");
    std::printf("|---:|---:|---|---|---|---|---|---|\n");
    for (const TSize& s : sizes) {
        std::printf("| %d | %.1f MiB | %.3f s / %.3f s = **%.2f** | %.3f s / %.3f s = **%.2f** | "
                    "%.1f MiB = **%.2f** x file (minimal %.1f MiB) | %.1f MiB = **%.2f** x its file (minimal %.1f MiB) | "
                    "%.1f ns / %.1f ns = **%.2f** | %.3f s / %.3f s = **%.2f** (%.1f MiB of SVG) |\n",
                    s.elements, MiB(static_cast<double>(s.bytes)), s.loadLibrary.seconds, s.loadMinimal.seconds,
                    s.loadLibrary.seconds / s.loadMinimal.seconds, s.writeLibrary.seconds, s.writeMinimal.seconds,
                    s.writeLibrary.seconds / s.writeMinimal.seconds, s.loadLibrary.peakKiB / 1024.0,
                    s.loadLibrary.peakKiB * 1024.0 / static_cast<double>(s.bytes), s.loadMinimal.peakKiB / 1024.0,
                    s.writeLibrary.peakKiB / 1024.0,
                    s.writeLibrary.peakKiB * 1024.0 / static_cast<double>(s.writeLibrary.outBytes),
                    s.writeMinimal.peakKiB / 1024.0, s.floatStr * 1e9, s.toChars * 1e9, s.floatStr / s.toChars,
                    s.render.seconds, s.loadLibrary.seconds, s.render.seconds / s.loadLibrary.seconds,
                    MiB(static_cast<double>(s.render.outBytes)));
    }

    const TSize& small = sizes[0];
    const TSize& large = sizes[1];
    const double perSmall = small.loadLibrary.seconds / small.elements;
    const double perLarge = large.loadLibrary.seconds / large.elements;
    struct TAim {
        const char* what;
        double value;
        double limit;
    };
    const TAim aims[] = {
        {"loading 1 M elements, against the minimal reader", large.loadLibrary.seconds / large.loadMinimal.seconds, 2.0},
        {"loading time per element, 1 M against 100 k", perLarge / perSmall, 1.25},
        {"peak memory while loading 1 M elements, against the file",
         large.loadLibrary.peakKiB * 1024.0 / static_cast<double>(large.bytes), 2.5},
        {"S_EntAllp and SaveTempFile of 1 M elements, against the minimal writer",
         large.writeLibrary.seconds / large.writeMinimal.seconds, 2.0},
        {"peak memory while writing 1 M elements beyond the tables, against the file written",
         large.writeLibrary.peakKiB * 1024.0 / static_cast<double>(large.writeLibrary.outBytes), 1.0},
        {"FloatStr against std::to_chars", large.floatStr / large.toChars, 1.5},
        {"the picture of 1 M elements with its loading, against the loading alone",
         large.render.seconds / large.loadLibrary.seconds, 3.0},
    };
    std::printf("\n");
    bool all = true;
    for (const TAim& aim : aims) {
        const bool met = aim.value <= aim.limit;
        all = all && met;
        std::printf("%-85s %5.2f (at most %.2f)  %s\n", aim.what, aim.value, aim.limit, met ? "met" : "NOT MET");
    }
    std::printf("%s\n", all ? "every aim met" : "some aims not met");
    return all ? 0 : 4;
}
