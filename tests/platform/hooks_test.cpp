// The platform layers without the runtime above them: what they do before
// the core installs its hooks, and that they use the hooks once it has.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/hooks.h"
#include "platform/scheduler.h"

namespace {

// The hooks are plain functions without a context argument, so what they see is kept in these
// variables. SetUp resets the count and the text; the margin is set by the test that uses it.
int s_allocations = 0;
std::string s_debugText;
int32_t s_margin = 0;

// Blocks come from the C heap, which is why a test may hand them to std::free.
void* CountingAlloc(size_t size, const char*, int, bool clear)
{
    ++s_allocations;
    return clear ? std::calloc(1, size) : std::malloc(size);
}

void RecordDebugText(const char* text) { s_debugText += text; }

class PlatformHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed hooks are put aside and replaced by an empty set, so each test starts with
        // no hooks and installs just those it needs.
        saved_ = g_PlatformHooks;
        g_PlatformHooks = PlatformHooks{};
        s_allocations = 0;
        s_debugText.clear();
        path_ = ::testing::TempDir() + "kv_hooks_" + std::to_string(getpid());
        FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("abc", f);
        std::fclose(f);
    }
    void TearDown() override
    {
        // The release comes before the saved hooks return: a period left over from a test that
        // stopped early is then undone through that test's own hooks, not through the restored
        // ones.
        Scheduler_Release();
        Scheduler_SetCaps(SchedulerCaps{});
        std::remove(path_.c_str());
        g_PlatformHooks = saved_;
    }
    std::string path_;

private:
    PlatformHooks saved_;
};

TEST_F(PlatformHooksTest, WholeFileReadWithoutAnAllocatorGivesNull)
{
    size_t size = 99;
    EXPECT_EQ(Platform_ReadWholeFile(path_.c_str(), &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(PlatformHooksTest, WholeFileReadTakesItsBlockFromTheAllocatorHook)
{
    g_PlatformHooks.alloc = CountingAlloc;
    size_t size = 0;
    char* data = Platform_ReadWholeFile(path_.c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(s_allocations, 1);
    EXPECT_EQ(size, 3u);
    // The comparison needs a zero after the three bytes, so the block is longer than the reported
    // size of 3, which does not count it.
    EXPECT_STREQ(data, "abc");
    std::free(data);
}

TEST_F(PlatformHooksTest, SchedulerWithoutHooksKeepsOnlyItsPeriod)
{
    SetSchedulerResolution(4);
    EXPECT_EQ(GetSchedulerResolution(), 4);
    Scheduler_Release();
    // -1 stands for no period being set, and it is reached here with neither a log nor a margin to
    // write to.
    EXPECT_EQ(GetSchedulerResolution(), -1);
    EXPECT_EQ(s_debugText, "");
}

TEST_F(PlatformHooksTest, SchedulerLogsAndLowersTheMarginThroughTheHooks)
{
    g_PlatformHooks.debugOutput = RecordDebugText;
    g_PlatformHooks.sleepMargin = &s_margin;
    // The period of 3 is below the margin of 10, so the margin drops to 3; the release has to
    // bring back the remembered 10.
    s_margin = 10;
    SetSchedulerResolution(3);
    EXPECT_EQ(s_margin, 3);
    Scheduler_Release();
    EXPECT_EQ(s_margin, 10);
    EXPECT_EQ(s_debugText, "Setting scheduler resolution to 3\nUnsetting previous scheduler resolution of 3\n");
}

}  // namespace
