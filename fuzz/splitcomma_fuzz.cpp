// SplitComma writes no field beyond the capacity it is given, leaves the
// elements after the last field untouched, and counts the same fields
// whatever the capacity.
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzText.h"
#include "util/MyFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t capacity = data[0] % 16;
    const std::u16string text = FuzzText(data + 1, size - 1);
    const std::u16string untouched = u"\uFFFF untouched";  // U+FFFF, a noncharacter no comma text holds

    std::vector<std::u16string> fields(capacity, untouched);
    const std::int32_t count = SplitComma(text, fields);
    if (count < 0 || fields.size() != capacity) std::abort();
    if (static_cast<std::size_t>(count) > text.size() + 1) std::abort();

    std::vector<std::u16string> all(static_cast<std::size_t>(count) + 1, untouched);
    if (SplitComma(text, all) != count) std::abort();
    if (all.back() != untouched) std::abort();
    for (std::size_t k = 0; k < capacity; ++k) {
        const std::u16string& expected = k < static_cast<std::size_t>(count) ? all[k] : untouched;
        if (fields[k] != expected) std::abort();
    }
    return 0;
}
