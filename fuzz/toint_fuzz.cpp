// ToInt: never crashes, and agrees with a plain reading of its grammar:
// spaces, a sign, then decimal digits in 32 bits or a hexadecimal prefix and
// at most 32 bits of hexadecimal digits.
#include <charconv>
#include <cstdlib>
#include <string>

#include "FuzzText.h"
#include "util/MyFunc.h"

namespace {

// Reference reading of ToInt's grammar, giving 0 for any text outside it; for example "  -0x10"
// skips the spaces, takes the sign, drops the prefix and returns -16.
std::int32_t Expected(const std::u16string& text) {
    std::size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos) return 0;
    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') negative = text[i++] == u'-';
    std::string rest;
    for (std::size_t k = i; k < text.size(); ++k) {
        // Without this check, narrowing would cut a unit such as U+0131 down to the digit '1'.
        if (text[k] > 0x7F) return 0;
        rest += static_cast<char>(text[k]);
    }
    int base = 10;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.erase(0, 2);
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        base = 16;
        rest.erase(0, 1);
    }
    // A second sign, as in "--5" or "0x-5", puts the text outside the grammar.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-') return 0;
    unsigned long long value = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value, base);
    // Trailing non-digits or an overflow of unsigned long long give 0.
    if (result.ec != std::errc() || result.ptr != rest.data() + rest.size()) return 0;
    // Hexadecimal keeps 32 bits as two's complement, so "0xFFFFFFFF" and "-1" both give -1.
    if (base == 16) {
        if (value > 0xFFFFFFFFull) return 0;
        const auto bits = static_cast<std::uint32_t>(value);
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }
    // The negative limit is one larger, so "-2147483648" gives INT32_MIN.
    if (negative) return value > 2147483648ull ? 0 : static_cast<std::int32_t>(-static_cast<long long>(value));
    return value > 2147483647ull ? 0 : static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = FuzzText(data, size);
    const std::int32_t value = ToInt(text);
    // The string and string_view overloads must agree.
    if (value != ToInt(std::u16string_view(text))) std::abort();
    if (value != Expected(text)) std::abort();
    return 0;
}
