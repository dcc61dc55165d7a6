#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <thread>

#include "platform/stack_guard.h"

namespace {

// What the C library finds for this thread: the low end of its stack, read
// from the process's maps for the main thread.
uintptr_t LibraryStackLow()
{
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    void* low = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
    pthread_attr_destroy(&attr);
    return known ? reinterpret_cast<uintptr_t>(low) : 0;
}

// Guards a guard window put somewhere other than where the stack really ends:
// an overflow would then crash without its report.
TEST(StackGuardTest, MainStackLowMatchesTheLibrarysAnswer)
{
    uintptr_t low = 0;
    ASSERT_TRUE(Platform_MainStackLow(&low)) << "the tests run on the main thread with the default limit";
    EXPECT_EQ(low, LibraryStackLow());
    const auto here = reinterpret_cast<uintptr_t>(&low);
    EXPECT_LT(low, here);
}

TEST(StackGuardTest, OtherThreadsAreLeftToTheLibrary)
{
    bool found = true;
    uintptr_t low = 0;
    std::thread([&] { found = Platform_MainStackLow(&low); }).join();
    EXPECT_FALSE(found);
    EXPECT_EQ(low, 0u);
}

}  // namespace
