#include "support/in_child_process.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace vintaro::test {
namespace {

/// The child prints none of its test's failures itself; they reach the parent on the error output.
void PrintFailures() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int index = 0; index < result.total_part_count(); ++index) {
        const testing::TestPartResult& part = result.GetTestPartResult(index);
        if (part.failed()) {
            std::fprintf(stderr, "%s:%d: Failure\n%s\n", part.file_name() != nullptr ? part.file_name() : "?",
                         part.line_number(), part.message());
        }
    }
    std::fflush(nullptr);
}

}  // namespace

void InChildProcess(const std::function<void()>& body) {
    // A child that is only forked would lack the other threads of the test program, and could wait for ever on a lock
    // that one of them held; a fresh run has them all.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            PrintFailures();
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace vintaro::test
