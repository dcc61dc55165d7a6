// The collector thread: its period, the hand-over and its completion, the full
// collection and shutdown (collections under load: gc_concurrency_test.cpp).
#include <dirent.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/array_ref.h"
#include "core/block_pools.h"
#include "core/gc_test_support.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "vm/string_values.h"

namespace {

using GCThreadTest = CollectorTest;

// Spins until the thread has finished the published pass (bounded).
bool WaitForThreadPassFinished() {
    for (int i = 0; i < 20000 && !GC_ThreadPassFinished(); ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return GC_ThreadPassFinished();
}

struct PeriodCase {
    double fps;
    bool hasWork;
    int64_t elapsed;
    int64_t expected;
};

TEST(GCThreadPeriod, FollowsTheFrameRateCappedAtFortyMilliseconds) {
    const PeriodCase cases[] = {
        {30.0, false, 0, 33333},   {10.0, false, 0, 40000},  {30.9, false, 0, 33333}, {1.5, false, 0, 40000},
        {60.0, true, 5000, 5000},  {60.0, true, 20000, 16666}, {60.0, false, 5000, 16666},
        {0.0, false, 0, 40000},
    };
    for (const PeriodCase& c : cases) {
        EXPECT_EQ(GC_ThreadWait(c.fps, c.hasWork, c.elapsed), c.expected) << c.fps << " " << c.elapsed;
    }
}

// The smoothed sleep over turns with no work: the steps, from the first
// computation (0) on, for a fixed time left to the deadline.
TEST(GCThreadSleepSmoothing, ApproachesSevenTenthsOfTheTimeLeft) {
    struct Case {
        int64_t remaining;
        std::vector<int64_t> sleeps;
    };
    const Case cases[] = {
        {16666, {0, 333, 659, 979, 1292}},  // 60 fps: 2 % of the way each turn
        {1000, {0, 20, 39, 58, 76}},
        {-500, {0, 0, 0, 0, 0}},            // past the deadline
        {40, {0, 0, 0, 0, 0}},              // 25,000 fps: 2 % of 40 truncates to 0
    };
    for (const Case& c : cases) {
        GCThreadSleep state;
        std::vector<int64_t> got;
        for (size_t i = 0; i < c.sleeps.size(); ++i) got.push_back(GC_ThreadNextSleep(&state, c.remaining));
        EXPECT_EQ(got, c.sleeps) << c.remaining;
    }
    GCThreadSleep high;
    high.computed = true;
    high.sleep = 15000;
    EXPECT_EQ(GC_ThreadNextSleep(&high, 16666), 11666);  // cut to 0.7 x remaining
    EXPECT_EQ(GC_ThreadNextSleep(&high, 16666), 11766);
    EXPECT_EQ(GC_ThreadNextSleep(&high, 16666), 11666);
}

// A thread with no work waits for the next hand-over, whatever its smoothed
// sleep; with work it takes the smoothed sleep, however short.
TEST(GCThreadSleepSmoothing, AnIdleThreadWaitsForWork) {
    EXPECT_EQ(GC_ThreadIdleSleep(0, false), kSleepUntilWork);
    EXPECT_EQ(GC_ThreadIdleSleep(20, false), kSleepUntilWork);
    EXPECT_EQ(GC_ThreadIdleSleep(11666, false), kSleepUntilWork);
    EXPECT_EQ(GC_ThreadIdleSleep(0, true), 0);
    EXPECT_EQ(GC_ThreadIdleSleep(20, true), 20);
}

// The collector thread's count of voluntary context switches (each sleep it
// starts), found by its name; -1 when it is not found.
long CollectorThreadSwitches() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    long switches = -1;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const std::string folder = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(folder + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name != "GC Thread") continue;
        std::ifstream status(folder + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) switches = std::stol(line.substr(24));
        }
    }
    closedir(tasks);
    return switches;
}

// A thread with nothing to free stays asleep until a hand-over wakes it,
// and frees that at once. At 60 frames a second a thread on its timer would
// wake some 25 times in 300 ms; at a million frames a second the period is
// 1 µs and the smoothed sleep stays 0, so a thread that did not wait for
// work would spin (the process would spend the whole watched time, not
// under a fifth of it).
TEST_F(GCThreadTest, AnIdleThreadSleepsUntilAHandOverAtAnyGameSpeed) {
    const double saved = GCThreadFps.load();
    for (const double fps : {60.0, 1000000.0}) {
        SCOPED_TRACE(fps);
        CollectorThreadOn = CollectorThreadWanted = true;
        GCThreadFps.store(fps);
        StartGCThread();
        ASSERT_TRUE(GC_ThreadRunning());
        // Past its first turns: named and asleep at least once.
        long switches = CollectorThreadSwitches();
        for (int i = 0; i < 500 && switches < 1; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            switches = CollectorThreadSwitches();
        }
        ASSERT_GE(switches, 1);
        timespec before, after;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double watched = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        const double used = double(after.tv_sec - before.tv_sec) + 1e-9 * double(after.tv_nsec - before.tv_nsec);
        EXPECT_LT(used, 0.2 * watched);
        EXPECT_LE(CollectorThreadSwitches() - switches, 1);

        QvObjectBase* unreachable = NewStruct();
        GC_Collect(0);
        EXPECT_EQ(GCHandover.count, 1);
        EXPECT_TRUE(WaitForThreadPassFinished());
        GC_Collect(0);  // completes the pass
        EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, unreachable);
        GC_StopThread();
    }
    GCThreadFps.store(saved);
}

TEST_F(GCThreadTest, HandedOverArrayKeepsItsStringsUntilTheNextCompletion) {
    CollectorThreadOn = CollectorThreadWanted = true;
    StartGCThread();
    ASSERT_TRUE(GC_ThreadRunning());

    RValue text{};
    CreateStringValue(&text, "kept");
    RValue items[2] = {text, {}};
    items[1].kind = VALUE_REAL;
    items[1].real = 2.0;
    NewArrayWith(items, 2);  // unreachable
    QvObjectBase* holder = NewStruct();  // unreachable, a string member in a member block
    holder->AddValueMember("s", &text);
    ASSERT_EQ(text.str->refCount, 3);
    const int32_t freeBlocks = MemberBlockFreeList.count;

    GC_Collect(0);
    EXPECT_EQ(GCHandover.count, 2);
    ASSERT_TRUE(WaitForThreadPassFinished());
    EXPECT_EQ(text.str->refCount, 3) << "the thread never touches string counts";
    EXPECT_EQ(MemberBlockFreeList.count, freeBlocks);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, nullptr) << "pooled only on completion";

    GC_Collect(0);  // the next step completes the pass before it sweeps
    EXPECT_EQ(text.str->refCount, 1);
    EXPECT_EQ(MemberBlockFreeList.count, freeBlocks + 1);
    EXPECT_EQ(ObjectFreePools[OBJECT_KIND_STRUCT].head, holder);
    ReleaseValue(&text);
}

TEST_F(GCThreadTest, CompletionReportsBadEntriesAndStillReturnsTheBlock) {
    RValue* block = RValueBlock_Alloc();
    block->kind = VALUE_REAL;
    block->real = 1.0;
    GCThreadFreeContext.DeferRelease(block, 1);
    GCThreadFreeContext.DeferArray(nullptr);
    const int32_t freeBlocks = MemberBlockFreeList.count;
    GC_ProcessDeferredFrees();
    EXPECT_NE(console.text.find("Invalid rval found in decref list\n"), std::string::npos);
    EXPECT_NE(console.text.find("NULL array found in free list\n"), std::string::npos);
    EXPECT_EQ(block->kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(MemberBlockFreeList.count, freeBlocks + 1);
    EXPECT_EQ(GCThreadFreeContext.deferredCount, 0);
    EXPECT_EQ(GCThreadFreeContext.arrayCount, 0);
}

TEST_F(GCThreadTest, PassWithoutARunningThreadRunsWhenWaitedFor) {
    CollectorThreadOn = CollectorThreadWanted = true;
    for (int i = 0; i < 4; ++i) NewStruct();
    GC_Collect(0);
    EXPECT_FALSE(GC_ThreadPassFinished());
    GC_WaitForThreadPass();
    EXPECT_TRUE(GC_ThreadPassFinished());
    GC_ProcessDeferredFrees();
    int pooled = 0;
    for (QvObjectBase* o = ObjectFreePools[OBJECT_KIND_STRUCT].head; o != nullptr; o = o->poolNext) ++pooled;
    EXPECT_EQ(pooled, 4);
    EXPECT_EQ(GCHandover.count, 0);
}

TEST_F(GCThreadTest, FullCollectFreesEveryGenerationAndRestoresAutoCollect) {
    CollectorThreadOn = CollectorThreadWanted = true;
    StartGCThread();
    AutoCollect = false;
    GC_SetCurrentAllocGeneration(4);
    const int32_t old = NewStruct()->tableIndex;
    GC_SetCurrentAllocGeneration(0);
    const int32_t young = NewStruct()->tableIndex;

    HeadlessMode = true;
    GC_FullCollect();
    EXPECT_NE(ObjectTable_Get(old), nullptr) << "nothing when headless";

    HeadlessMode = false;
    GC_FullCollect();
    EXPECT_EQ(ObjectTable_Get(old), nullptr);
    EXPECT_EQ(ObjectTable_Get(young), nullptr);
    EXPECT_TRUE(GC_ThreadPassFinished());
    EXPECT_EQ(GCHandover.count, 0) << "completed before returning";
    EXPECT_FALSE(AutoCollect);
    EXPECT_TRUE(Alive(global, global->tableIndex));
}

TEST_F(GCThreadTest, ShutdownOrderFreesEverythingAndStopsTheThread) {
    CollectorThreadOn = CollectorThreadWanted = true;
    StartGCThread();
    global->AddObjectMember("gcChild", NewStruct());
    global->AddStringMember("s", "text");
    GC_Collect(-1);

    GC_PreShutdown();
    GC_Shutdown();
    EXPECT_EQ(GlobalObject, nullptr);
    EXPECT_FALSE(GC_Generation(4).rememberedSet->Contains(global));
    GC_FullCollect();
    EXPECT_EQ(g_ObjectTable.count, 0);
    GC_ClearGenerations();
    EXPECT_FALSE(GC_ThreadRunning());
    EXPECT_EQ(GCFrame, 0);
    EXPECT_EQ(GCNextGeneration, 0);
    global = nullptr;
}

// The owners' resets run at shutdown, once each however often registered,
// while the global object is still set (they may read it).
int ResetCalls = 0;
bool ResetSawGlobal = false;
void CountReset() {
    ++ResetCalls;
    ResetSawGlobal = GlobalObject != nullptr;
}

TEST_F(GCThreadTest, ShutdownRunsEveryRegisteredResetOnce) {
    GC_AddShutdownReset(CountReset);
    GC_AddShutdownReset(CountReset);
    ResetCalls = 0;
    GC_Shutdown();
    EXPECT_EQ(ResetCalls, 1);
    EXPECT_TRUE(ResetSawGlobal);
    EXPECT_EQ(GlobalObject, nullptr);
    GC_FullCollect();
    GC_ClearGenerations();
    global = nullptr;
}

TEST_F(GCThreadTest, LastFullCollectionCallsDisposeAndFreesNothing) {
    InfoFlag15 = true;
    InstallCallable();
    CollectorThreadOn = CollectorThreadWanted = true;
    QvObjectBase* o = NewStruct();
    o->AddObjectMember("dispose", NewCallable());
    GC_Shutdown();
    const int32_t count = g_ObjectTable.count;
    GC_FullCollect();
    EXPECT_EQ(DisposeCalls, 1);
    EXPECT_EQ(g_ObjectTable.count, count);
    GC_ClearGenerations();
}

TEST_F(GCThreadTest, StartIsIdempotentAndStopJoins) {
    StartGCThread();
    StartGCThread();
    EXPECT_TRUE(GC_ThreadRunning());
    GC_StopThread();
    EXPECT_FALSE(GC_ThreadRunning());
    GC_StopThread();
}

}  // namespace
