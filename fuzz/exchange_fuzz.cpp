// Fuzz target: whole exchange files. The bytes are decoded as the loader
// decodes a file (byte-order mark, else the ANSI code page) and every line
// goes through the reader's interpreter, as OpenTempFile hands it over.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exchange/RazOdira.h"
#include "platform/Platform.h"
#include "tests/common/TJGdataTestAccess.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::DecodedText decoded = platform::DecodeTextBytes(bytes);
    TJGdata jg;
    for (const std::u16string_view line : platform::SplitLines(decoded.text)) A::ParseLine(jg, line);
    // Every count must stay within its table.
    if (jg.EntN < 0 || static_cast<std::size_t>(jg.EntN) > jg.EntNo.size()) __builtin_trap();
    if (static_cast<std::size_t>(jg.EntLineN) > jg.EntLine.size()) __builtin_trap();
    if (jg.IPointN < 0 || jg.LGrpName.size() != 16 || jg.LayName.size() != 256 || jg.RGB.size() != 356)
        __builtin_trap();
    return 0;
}
