// FloatStr read back by ToFloat stays within the 15 significant digits it
// writes, and writing the value read gives the same text again.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "util/MyFunc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    double x;
    std::memcpy(&x, data, sizeof x);
    const std::u16string text = FloatStr(x);
    if (text.empty() || text.size() > 24) std::abort();
    if (!std::isfinite(x)) {
        if (text != u"NAN" && text != u"-NAN" && text != u"INF" && text != u"-INF") std::abort();
        return 0;
    }
    const double back = ToFloat(text);
    if (x == 0) {
        if (back != 0 || text != u"0") std::abort();
        return 0;
    }
    // Half a unit of the 15th digit, the 18-digit step and one reading ulp.
    if (!(std::fabs(back - x) <= std::fabs(x) * 5.3e-15)) std::abort();
    if (FloatStr(back) != text) std::abort();
    return 0;
}
