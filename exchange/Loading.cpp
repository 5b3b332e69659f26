// Loading the exchange file: the file level (encoding, lines) and the line
// interpreter that turns each line into a record.
#include "exchange/RazOdira.h"
#include "platform/Platform.h"

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    MojiCode = false;
    if (fn.empty() || !platform::FileExists(fn)) return false;
    const auto decoded = platform::ReadTextFile(fn);
    if (!decoded) return false;
    MojiCode = decoded->encoding == platform::TextEncoding::Utf8Bom;
    for (const std::u16string_view line : platform::SplitLines(decoded->text)) ParseTempLine(line);
    return false;
}

void TJGdata::ParseTempLine(std::u16string_view s) {
    // Records are interpreted by the reader; until then every line is passed over.
    (void)s;
}
