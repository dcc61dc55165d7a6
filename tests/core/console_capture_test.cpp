// The consoles hand each finished text to the capture hook the debug layer
// installs, and to nothing while none is installed.
#include <gtest/gtest.h>

#include <string>

#include "core/console.h"

namespace {

std::string s_captured;

void Capture(const char* text) { s_captured += text; }

class ConsoleCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ConsoleCaptureHook;
        s_captured.clear();
    }
    void TearDown() override
    {
        ConsoleCaptureHook = saved_;
        Console_Reset();
    }

private:
    void (*saved_)(const char*) = nullptr;
};

TEST_F(ConsoleCaptureTest, FormattedTextReachesTheHook)
{
    ConsoleCaptureHook = Capture;
    ::testing::internal::CaptureStdout();
    OutputConsole->Output("%d%% of %s\n", 50, "it");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(s_captured, "50% of it\n");
}

TEST_F(ConsoleCaptureTest, WithoutAHookTheTextOnlyGoesOut)
{
    ConsoleCaptureHook = nullptr;
    ::testing::internal::CaptureStdout();
    OutputConsole->Output("plain\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "plain\n");
    EXPECT_EQ(s_captured, "");
}

}  // namespace
