// Fuzz target: whole exchange files. The bytes become a file that
// OpenTempFile loads as the tool does (encoding by the byte-order mark, lines
// as the bytes arrive, every record), then the tables are checked against
// their counts, and the lines of the bytes given in small pieces against the
// lines of the whole text.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <string_view>
#include <vector>

#include "exchange/RazOdira.h"
#include "platform/LineDecoder.h"
#include "platform/Platform.h"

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

struct TLines final : platform::LineReceiver {
    std::vector<std::u16string> lines;
    void Line(std::u16string_view line) override { lines.emplace_back(line); }
};

// Wherever the pieces end (1 to 8 bytes, chosen by the last byte), the lines
// are those of the whole text.
void CheckPieces(std::string_view bytes) {
    const std::size_t piece = bytes.empty() ? 1 : static_cast<unsigned char>(bytes.back()) % 8 + 1;
    platform::LineDecoder decoder;
    TLines pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece) Check(decoder.Feed(bytes.substr(at, piece), pieces));
    Check(decoder.Finish(pieces));
    const auto whole = platform::DecodeTextBytes(bytes);
    Check(whole.has_value() && whole->encoding == decoder.Encoding());
    const auto lines = platform::SplitLines(whole->text);
    Check(lines.size() == pieces.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) Check(lines[i] == pieces.lines[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Files without a mark are read in the code page the first byte picks.
    static constexpr int kCodePages[] = {1252, 932, 65001};
    platform::SetAnsiCodePage(size > 0 ? kCodePages[data[0] % 3] : 1252);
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
    CheckPieces(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
