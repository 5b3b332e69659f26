// Command writer throughput: a drawing's worth of drawing commands into the
// buffer, the dimension with its computed length text among them.
#include <chrono>
#include <cstdio>

#include "exchange/RazOdira.h"

namespace {

// Runs body count times against one TJGdata, so the buffer keeps growing across calls. It prints
// the mean nanoseconds per call and t_MemN after the last call.
template <typename Body>
void Measure(const char* what, int count, Body body) {
    // Each measurement gets a fresh object, so no run starts with lines left over from the one
    // before.
    TJGdata jg;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) body(jg, i);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%-28s %8d calls %9.1f ns/call %8d lines\n", what, count, seconds.count() * 1e9 / count, jg.t_MemN);
}

}  // namespace

int main() {
    constexpr int kCount = 200000;
    Measure("S_Line", kCount, [](TJGdata& jg, int i) { jg.S_Line(i * 0.001, 1.5, i * 0.37, -2.25); });
    Measure("S_Circle", kCount, [](TJGdata& jg, int i) { jg.S_Circle(i * 0.001, 1.5, 1 + i * 1e-7); });
    Measure("S_Text", kCount, [](TJGdata& jg, int i) { jg.S_Text(i % 10, i, 2, 1, 0, u"dimension text"); });
    // The text argument is empty, so the dimension's text is its computed length.
    Measure("S_Dim, length as text", kCount,
            [](TJGdata& jg, int i) { jg.S_Dim(0, 0, i * 0.013, 1.7, 0, 0, 1, 0, u""); });
    Measure("S_Solid4", kCount, [](TJGdata& jg, int i) { jg.S_Solid4(0, 0, i, 0, i, i, 0.5, i); });
    // 1 + i % 2 gives 1, 2, 1, 2, …, so every call sets a value different from the one before.
    Measure("S_Col alternating", kCount, [](TJGdata& jg, int i) { jg.S_Col(1 + i % 2, 0); });
    return 0;
}
