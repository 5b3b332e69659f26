// Reading and writing the number fields of an exchange file: ToFloat against
// std::from_chars on the same fields, FloatStr against std::to_chars, ToInt
// against std::from_chars. Prints nanoseconds per field and the ratios.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "util/MyFunc.h"

namespace {

using Clock = std::chrono::steady_clock;

// Fields as a drawing has them: coordinates with none to ten decimals, many
// negative, some whole numbers and small codes.
std::vector<std::string> DrawingFields(std::size_t count) {
    // A fixed seed gives the same fields in every run, so figures from different runs time the
    // same input.
    std::mt19937_64 random(506);
    std::uniform_real_distribution<double> coordinate(-5000.0, 5000.0);
    std::vector<std::string> fields;
    fields.reserve(count);
    char buffer[64];
    for (std::size_t k = 0; k < count; ++k) {
        // kind 0 or 1 (about one field in five) gives an integer, 2 to 4 a coordinate with 1 to 3
        // decimals, 5 to 9 one with 4 to 10 decimals.
        const int kind = static_cast<int>(random() % 10);
        char* end = buffer;
        if (kind < 2) {  // integers: codes, colours, counts
            // random() % 2000 is 0 to 1999, so the integers run from -200 to 1799; to_chars
            // returns the end pointer and writes no terminator.
            end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(random() % 2000) - 200).ptr;
        } else if (kind < 5) {  // short decimals
            const int decimals = 1 + static_cast<int>(random() % 3);
            end = std::to_chars(buffer, buffer + sizeof buffer, coordinate(random), std::chars_format::fixed,
                                decimals)
                      .ptr;
        } else {  // 4 to 10 decimals
            // 4 plus 0 to 6 gives 4 to 10 decimals, all in fixed format, so no field carries an
            // exponent.
            const int decimals = 4 + static_cast<int>(random() % 7);
            end = std::to_chars(buffer, buffer + sizeof buffer, coordinate(random), std::chars_format::fixed,
                                decimals)
                      .ptr;
        }
        // The field is the bytes from buffer to end; 64 bytes is more than enough, since
        // coordinates stay within ±5000 and have at most 10 decimals (at most 16 characters).
        fields.emplace_back(buffer, end);
    }
    return fields;
}

// Runs body 15 times and keeps the fastest round divided by the field count, so a round slowed by
// a cold cache or preemption does not decide; 3 ms for 200 000 fields gives 15 ns per field.
template <typename Body>
double BestNanosecondsPerField(std::size_t fields, Body body) {
    // Larger than any real time, so the first round always sets best.
    double best = 1e300;
    for (int round = 0; round < 15; ++round) {
        const auto start = Clock::now();
        body();
        const std::chrono::duration<double, std::nano> took = Clock::now() - start;
        best = std::min(best, took.count() / static_cast<double>(fields));
    }
    return best;
}

// Each timed body stores its result here; the volatile store keeps the compiler from dropping
// loops whose sums would otherwise go unused.
volatile double g_sink = 0;

}  // namespace

int main() {
    const std::size_t count = 200000;
    const std::vector<std::string> narrow = DrawingFields(count);
    std::vector<std::u16string> wide;
    wide.reserve(count);
    // The fields are ASCII, so widening byte by byte gives the same text in the UTF-16 form that
    // ToFloat and ToInt take.
    for (const std::string& s : narrow) wide.emplace_back(s.begin(), s.end());

    const double fromChars = BestNanosecondsPerField(count, [&] {
        double sum = 0;
        for (const std::string& s : narrow) {
            double value = 0;
            // The result is ignored: value starts at 0, and from_chars leaves it unchanged if a
            // field fails to parse.
            std::from_chars(s.data(), s.data() + s.size(), value);
            sum += value;
        }
        g_sink = sum;
    });
    const double toFloat = BestNanosecondsPerField(count, [&] {
        double sum = 0;
        for (const std::u16string& s : wide) sum += ToFloat(s);
        g_sink = sum;
    });

    // Check that both read the same values before the figures count.
    std::size_t differ = 0;
    // Exact comparison outside the timing: a field whose double differs by even one bit counts,
    // and the count decides the exit status.
    for (std::size_t k = 0; k < count; ++k) {
        double value = 0;
        std::from_chars(narrow[k].data(), narrow[k].data() + narrow[k].size(), value);
        if (value != ToFloat(wide[k])) ++differ;
    }

    // Parsed once and untimed, so both write rounds format exactly the same doubles and measure
    // only formatting.
    std::vector<double> values;
    values.reserve(count);
    for (const std::string& s : narrow) {
        double value = 0;
        std::from_chars(s.data(), s.data() + s.size(), value);
        values.push_back(value);
    }
    const double toChars = BestNanosecondsPerField(count, [&] {
        std::size_t total = 0;
        char buffer[64];
        for (const double v : values) {
            // to_chars with no format writes the shortest form that reads back exactly; summing
            // the lengths gives the loop a result to keep.
            total += static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, v).ptr - buffer);
        }
        g_sink = static_cast<double>(total);
    });
    const double floatStr = BestNanosecondsPerField(count, [&] {
        std::size_t total = 0;
        for (const double v : values) total += FloatStr(v).size();
        g_sink = static_cast<double>(total);
    });

    std::vector<std::string> integers;
    std::vector<std::u16string> wideIntegers;
    // Own generator and seed; random() % 100000 - 1000 gives integers from -1000 to 98999, all
    // within int.
    std::mt19937 random(7);
    for (std::size_t k = 0; k < count; ++k) {
        integers.push_back(std::to_string(static_cast<int>(random() % 100000) - 1000));
        wideIntegers.emplace_back(integers.back().begin(), integers.back().end());
    }
    const double fromCharsInt = BestNanosecondsPerField(count, [&] {
        long long sum = 0;
        for (const std::string& s : integers) {
            int value = 0;
            std::from_chars(s.data(), s.data() + s.size(), value);
            sum += value;
        }
        g_sink = static_cast<double>(sum);
    });
    const double toInt = BestNanosecondsPerField(count, [&] {
        long long sum = 0;
        for (const std::u16string& s : wideIntegers) sum += ToInt(s);
        g_sink = static_cast<double>(sum);
    });

    std::printf("%zu drawing fields (integers, 1-3 and 4-10 decimals, negatives); best of 15 rounds\n", count);
    std::printf("ToFloat          %7.1f ns/field\n", toFloat);
    std::printf("std::from_chars  %7.1f ns/field   ratio %.2f  (%zu fields read differently)\n", fromChars,
                toFloat / fromChars, differ);
    std::printf("FloatStr         %7.1f ns/value\n", floatStr);
    std::printf("std::to_chars    %7.1f ns/value   ratio %.2f  (shortest form, no 15-digit rounding)\n", toChars,
                floatStr / toChars);
    std::printf("ToInt            %7.1f ns/field\n", toInt);
    std::printf("std::from_chars  %7.1f ns/field   ratio %.2f\n", fromCharsInt, toInt / fromCharsInt);
    // Nonzero exit when the two float readers disagreed on any field, so a wrong reader cannot
    // pass unnoticed behind good figures.
    return differ == 0 ? 0 : 1;
}
