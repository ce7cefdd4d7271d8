// The main of every test program. A skipped test must never read as a pass:
// a program in which a test skipped (the display tests skip when they cannot
// get a display) ends with QUILLFEN_SKIP_EXIT_CODE, which ctest reports as
// not run. Where every test has to run (./test.sh and CI set
// QUILLFEN_NO_SKIPS=1) a skip fails the program instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

bool SkipsAreFailures() {
    const char* value = std::getenv("QUILLFEN_NO_SKIPS");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

void ListSkipped(const ::testing::UnitTest& unit) {
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite* suite = unit.GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const ::testing::TestInfo* test = suite->GetTestInfo(t);
            if (test->should_run() && test->result()->Skipped()) {
                std::cout << "  " << suite->name() << "." << test->name() << "\n";
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result != 0 || unit.skipped_test_count() == 0) {
        return result;
    }
    if (SkipsAreFailures()) {
        std::cout << "FAILED: " << unit.skipped_test_count()
                  << " test(s) skipped, and QUILLFEN_NO_SKIPS asks every test to run:\n";
        ListSkipped(unit);
        std::cout << std::flush;
        return 1;
    }
    std::cout << unit.skipped_test_count() << " test(s) skipped: not run\n" << std::flush;
    return QUILLFEN_SKIP_EXIT_CODE;
}
