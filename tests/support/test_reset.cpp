// Every test starts from the same shared state, whatever ran before it in the
// process: the test programs run their tests shuffled in one process, so a
// test must not pass or fail by what an earlier one left behind. The listener
// below is linked into every test program and runs before each test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

class SharedStateReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        // Text an earlier test printed must not land in this test's capture.
        std::fflush(stdout);
        std::fflush(stderr);
        // The error layer's flags are process-wide.
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
        // Tests call handlers directly, which name themselves as running.
        RunningBuiltinName = nullptr;
    }
};

const bool s_installed = [] {
    // CTest sets these; a test program started by hand must not open a
    // window or a box on the desktop either.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    return true;
}();

}  // namespace
