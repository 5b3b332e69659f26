// Case tables for the command writer: a sequence of calls on a writer reset
// by S_Init, and the buffer lines it must leave.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exchange/RazOdira.h"
#include "tests/common/TestSupport.h"

namespace writer_cases {

inline std::vector<std::u16string> Written(const TJGdata& jg) {
    return {jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN};
}

// The lines bracketed, so that a missing, extra or trailing blank shows.
inline std::string Joined(const std::vector<std::u16string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += '[';
        out += testing_support::U8(line);
        out += ']';
    }
    return out;
}

struct Case {
    const char* what;
    std::function<void(TJGdata&)> calls;
    std::vector<std::u16string> lines;
};

inline void RunCases(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        TJGdata jg;
        jg.S_Init();
        c.calls(jg);
        EXPECT_EQ(Joined(Written(jg)), Joined(c.lines)) << c.what;
    }
}

}  // namespace writer_cases
