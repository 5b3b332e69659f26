// Synthetic exchange files, as the host hands them to a transform: the input
// of the benchmarks.
//
// The file begins with "hq", as the host writes it (the host reads the file
// back as "not executed" while that line stands first), then holds the
// header records (drawing file, the hk value, the 16
// layer-group scales, paper size, the four tables of the 10 text kinds, "bz",
// area, colour table, indicated points, the current layer group, layer and
// attributes, then the state and name of every layer group and layer), then
// the drawing elements with the attribute records a host writes between them
// (lg, ly, lc, lt, lw, cn, cn"$font, cc, pn, z1..z5, hhp). Every record kind
// the reader knows occurs. Names and texts are partly Japanese. Numbers look
// like a drawing's: integers on a grid, short decimals, or 4 to 10 decimals,
// some negative. Lines end with CR LF.
//
// A reader that follows the record rules ends with exactly `elements` entries
// in its element order table: a dimension counts once, each line of a
// polyline once. Of them, `polylineShare` are lines inside polylines ("pl",
// runs of 2 to 50 lines, "#") and `textShare` are texts; the rest are mostly
// lines, then dimensions, arcs, circles, solids of every form, points, blocks
// and marks.
//
// The same options give the same bytes on every machine: the generator draws
// from its own random sequence and uses no function whose last bit may differ
// between libraries.
#pragma once

#include <cstdint>
#include <filesystem>

namespace bench {

struct TGeneratorOptions {
    std::int32_t elements = 0;
    std::uint64_t seed = 1;
    bool utf8Bom = true;          // UTF-8 after EF BB BF; false: code page 932 (Shift-JIS), no mark
    double polylineShare = 0.2;   // 0 to 1
    double textShare = 0.08;      // 0 to 1; with polylineShare at most 1
    bool hq = true;               // false: no "hq" line, the file begins with the drawing's file record
};

struct TGeneratedFile {
    std::int64_t lines = 0;
    std::int64_t bytes = 0;
};

// Writes the file at path (replacing it); false when it cannot be written.
bool WriteExchangeFile(const std::filesystem::path& path, const TGeneratorOptions& options,
                       TGeneratedFile& written);

}  // namespace bench
