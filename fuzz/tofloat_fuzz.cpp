// ToFloat: never crashes, never gives a NaN or an infinity, and gives 0 for
// every text outside its grammar (checked here by a separate reading); within
// it, the correctly rounded value.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "FuzzText.h"
#include "util/MyFunc.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool InGrammar(const std::u16string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
        if (i == s.size() || !IsDigit(s[i])) return false;
        while (i < s.size() && IsDigit(s[i])) ++i;
    }
    return i == s.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = FuzzText(data, size);
    const double value = ToFloat(text);
    if (!std::isfinite(value)) std::abort();
    if (value != 0 && !InGrammar(text)) std::abort();
    // Within the grammar: what a correctly rounded reader gives, held at the
    // ends of the range of a Double.
    if (InGrammar(text)) {
        std::string narrow;
        std::size_t i = text.find_first_not_of(u' ');
        const bool negative = text[i] == u'-';
        if (text[i] == u'+' || text[i] == u'-') ++i;
        for (; i < text.size(); ++i) narrow += static_cast<char>(text[i]);
        double expected = 0;
        const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), expected);
        if (result.ec == std::errc::result_out_of_range) {
            // Beyond the range: the largest Double above the top, 0 below.
            expected = std::isinf(std::strtod(narrow.c_str(), nullptr)) ? std::numeric_limits<double>::max() : 0.0;
        } else if (result.ec != std::errc()) {
            expected = 0;
        }
        if (negative) expected = -expected;
        if (!(value == expected && std::signbit(value) == std::signbit(expected))) std::abort();
    }
    const double again = ToFloat(std::u16string_view(text));
    if (!(again == value && std::signbit(again) == std::signbit(value))) std::abort();
    return 0;
}
