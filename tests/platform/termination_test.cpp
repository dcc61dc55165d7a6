// SIGINT and SIGTERM: the request is recorded for the main loop; it ends the
// process at once (128 + the signal) while a blocking dialog is open, when
// it was pending as one opens, and when it comes again half a second later.
// Each case runs in a child process of its own (a death test), so the test
// program keeps its own signal handling.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/termination.h"

namespace {

class TerminationTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TerminationTest, ARequestIsRecordedAndTheProgramGoesOn)
{
    EXPECT_EXIT(
        {
            Termination_Install();
            raise(SIGTERM);
            raise(SIGTERM);  // sent twice at once (to the program and its group): one request
            std::_Exit(Termination_Signal() == SIGTERM && Termination_ExitCode() == 128 + SIGTERM ? 7 : 1);
        },
        testing::ExitedWithCode(7), "");
}

TEST_F(TerminationTest, ARequestDuringABlockingDialogEndsTheProcess)
{
    EXPECT_EXIT(
        {
            Termination_Install();
            const TerminationBlocking blocking;
            raise(SIGINT);
            std::_Exit(1);
        },
        testing::ExitedWithCode(128 + SIGINT), "");
}

TEST_F(TerminationTest, ARequestPendingWhenADialogOpensEndsTheProcessFirst)
{
    EXPECT_EXIT(
        {
            Termination_Install();
            raise(SIGTERM);
            const TerminationBlocking blocking;
            std::_Exit(1);
        },
        testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST_F(TerminationTest, ASecondRequestHalfASecondLaterEndsTheProcess)
{
    EXPECT_EXIT(
        {
            Termination_Install();
            raise(SIGINT);
            usleep(600000);
            raise(SIGTERM);
            std::_Exit(1);
        },
        testing::ExitedWithCode(128 + SIGINT), "");
}

// The process a blocking dialog shows is ended with the program.
TEST_F(TerminationTest, TheMainThreadsChildProcessesEndWithIt)
{
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into this process's pipe
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_EXIT(
        {
            Termination_Install();
            const pid_t box = fork();
            if (box == 0) {
                pause();
                std::_Exit(0);
            }
            // The child's pid for the test, then the end.
            if (write(fds[1], &box, sizeof box) != sizeof box) std::_Exit(2);
            Termination_EndNow(9);
        },
        testing::ExitedWithCode(9), "");
    pid_t box = 0;
    ASSERT_EQ(read(fds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    close(fds[0]);
    close(fds[1]);
    // Killed, then inherited and reaped by another process: gone or a zombie.
    bool alive = true;
    for (int i = 0; i < 200 && alive; ++i) {
        alive = kill(box, 0) == 0;
        if (alive) {
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(box));
            if (FILE* f = std::fopen(path, "r")) {
                char state = 0;
                alive = std::fscanf(f, "%*d %*s %c", &state) == 1 && state != 'Z';
                std::fclose(f);
            }
        }
        if (alive) usleep(10000);
    }
    EXPECT_FALSE(alive);
    if (alive) kill(box, SIGKILL);
}

}  // namespace
