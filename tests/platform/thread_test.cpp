#include <gtest/gtest.h>

#include <atomic>

#include "platform/mutex.h"
#include "platform/thread.h"

TEST(Mutex, SameThreadLocksTwice)
{
    Mutex m("TermMutex");
    EXPECT_TRUE(m.Lock());
    EXPECT_TRUE(m.Lock());  // re-entrant: a plain lock would deadlock here
    m.Unlock();
    m.Unlock();
}

TEST(Mutex, SameLabelGivesIndependentLocks)
{
    Mutex a("X"), b("X");
    a.Lock();
    std::atomic<bool> got{false};
    Thread t{};
    struct Arg { Mutex* b; std::atomic<bool>* got; } arg{&b, &got};
    ASSERT_TRUE(t.Start([](Thread* self) -> uint32_t {
        auto* p = static_cast<Arg*>(self->argument);
        p->b->Lock();
        p->got->store(true);
        p->b->Unlock();
        return 0;
    }, &arg, "t", 1));
    t.Join();
    EXPECT_TRUE(got.load());
    a.Unlock();
}

TEST(GlobalMutex, CreatedOnFirstUseFromManyThreads)
{
    static GlobalMutex g("Lazy");
    static int counter = 0;
    Thread threads[4]{};
    for (auto& t : threads)
        ASSERT_TRUE(t.Start([](Thread*) -> uint32_t {
            for (int i = 0; i < 10000; ++i) {
                MutexLock<GlobalMutex> lock(g);
                ++counter;
            }
            return 0;
        }, nullptr, "w", 1));
    for (auto& t : threads) t.Join();
    EXPECT_EQ(counter, 40000);
}

TEST(Thread, BodyReturningAtOnceClearsRunning)
{
    Thread t{};
    ASSERT_TRUE(t.Start([](Thread*) -> uint32_t { return 7; }, nullptr, "quick", 3));  // mode 3: default priority
    t.Join();
    EXPECT_EQ(t.running, 0);
    t.Join();  // a second join returns at once
}

TEST(Thread, StopProtocolEndsAPollingBody)
{
    // The body marks that it saw the request a while after seeing it: a stop
    // that did not wait for the body would return before the mark.
    std::atomic<bool> sawRequest{false};
    auto* t = new Thread{};
    t->stopMutex = new Mutex("TermMutex");
    ASSERT_TRUE(t->Start([](Thread* self) -> uint32_t {
        while (!self->StopRequested()) Platform_Sleep(1);
        Platform_Sleep(20);
        static_cast<std::atomic<bool>*>(self->argument)->store(true);
        return 0;
    }, &sawRequest, "poller", 0));
    Thread_StopAndDestroy(t);  // returns only once the body has seen the request
    EXPECT_TRUE(sawRequest.load());
}

TEST(Tls, StartedThreadsSeeTheMainSlotCleared)
{
    Tls_InitMainThreadSlot();
    EXPECT_TRUE(Thread_IsMain());
    std::atomic<int> seenMain{-1};
    Thread t{};
    ASSERT_TRUE(t.Start([](Thread* self) -> uint32_t {
        static_cast<std::atomic<int>*>(self->argument)->store(Thread_IsMain() ? 1 : 0);
        return 0;
    }, &seenMain, "w", 1));
    t.Join();
    EXPECT_EQ(seenMain.load(), 0);
}
