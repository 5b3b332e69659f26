// The main of every test program: GoogleTest's, with one rule more. GoogleTest
// counts a skipped test as passed; here a skip fails its test unless the test
// names a fact of the platform it runs on (SKIP_FOR_PLATFORM, in
// TestSupport.h), such as a Windows-only case in the POSIX run. A test that
// cannot run because this machine lacks a tool, a locale or a setting must not
// leave the run green: the cover it gives would vanish unnoticed.
#include <gtest/gtest.h>

#include <string_view>

#include "tests/common/TestSupport.h"

namespace {

// Turns a skip for any other reason into a failure of the test that skipped,
// at the line that skipped. It reads the test's result once the test has
// ended, before the result is printed, and handles no single assertion, so
// the failure it adds is reported as the test's own.
class SkipWithoutPlatformReasonFails : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo& test) override {
        const testing::TestResult& result = *test.result();
        if (!result.Skipped()) return;
        for (int i = 0; i < result.total_part_count(); ++i) {
            const testing::TestPartResult& part = result.GetTestPartResult(i);
            if (!part.skipped()) continue;
            const std::string_view reason = part.message();
            if (reason.starts_with(testing_support::kPlatformFact)) continue;
            ADD_FAILURE_AT(part.file_name() ? part.file_name() : "unknown file", part.line_number())
                << "skipped, and a skip is no pass unless the test names a fact of the platform it runs on "
                   "(SKIP_FOR_PLATFORM): "
                << (reason.empty() ? "no reason given" : reason);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Appended after GoogleTest's printer, so it sees the end of a test first.
    testing::UnitTest::GetInstance()->listeners().Append(new SkipWithoutPlatformReasonFails);
    return RUN_ALL_TESTS();
}
