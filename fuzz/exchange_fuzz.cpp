// Fuzz target: whole exchange files. The bytes become a file that
// OpenTempFile loads as the tool does (encoding by the byte-order mark, the
// line walk, every record), then the tables are checked against their counts.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "exchange/RazOdira.h"

namespace {

// One file per fuzzing process, rewritten for every input and removed at exit.
struct TInputFile {
    std::filesystem::path path;
    TInputFile() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("t506-exchange-fuzz-" + std::to_string(random()) + ".txt");
    }
    ~TInputFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

const std::filesystem::path& InputFile() {
    static const TInputFile file;
    return file.path;
}

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TJGdata jg;
    jg.OpenTempFile(InputFile().u16string());
    // Every count stays within its table; the fixed tables keep their lengths.
    Check(jg.EntN >= 0 && static_cast<std::size_t>(jg.EntN) <= jg.EntNo.size());
    Check(static_cast<std::size_t>(jg.EntLineN) <= jg.EntLine.size());
    Check(static_cast<std::size_t>(jg.EntTextN) <= jg.EntText.size());
    Check(static_cast<std::size_t>(jg.EntDimN) <= jg.EntDim.size());
    Check(jg.EntLineN + jg.EntCircN + jg.EntArcN + jg.EntTextN + jg.EntPntN + jg.EntMarkN + jg.EntDimN + jg.EntBlkN +
              jg.EntSld2N + jg.EntSld3N + jg.EntSld4N + jg.EntSldCN + jg.EntSldEN + jg.EntSldON + jg.EntSldGN ==
          jg.EntN);
    Check(jg.LGrpName.size() == 16 && jg.LGrpStat.size() == 16 && jg.LayName.size() == 256 &&
          jg.LayStat.size() == 256 && jg.RGB.size() == 356 && jg.IPoints.size() == 100);
    return 0;
}
