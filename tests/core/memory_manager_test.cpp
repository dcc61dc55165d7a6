#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/bucket.h"
#include "core/memory_manager.h"
#include "platform/stack_trace.h"
#include "platform/thread.h"

namespace {

// Made during static start-up, while the pools are still off.
void* const g_staticBlock = KV_ALLOC(64, true);

uint32_t WordBelow(const void* p, size_t bytes)
{
    uint32_t w;
    std::memcpy(&w, static_cast<const char*>(p) - bytes, sizeof w);
    return w;
}

bool AllBytes(const void* p, size_t n, unsigned char value)
{
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != value) return false;
    return true;
}

// Requests at least this large are refused while a test injects failures;
// the test framework's own allocations stay below it.
constexpr size_t kRefusedFrom = 5000;

std::string g_callbackText;
int g_callbackFlag = 0;

void RecordingCallback(const char* text, int flag)
{
    g_callbackText = text;
    g_callbackFlag = flag;
}

struct TestRaisedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ThrowingCallback(const char* text, int) { throw TestRaisedError(text); }

// Keeps new-expressions whose result a test drops from being elided.
char* volatile g_sink = nullptr;

int g_nestedCalls = 0;
void* g_nestedResult = reinterpret_cast<void*>(1);

// Reports by allocating, as a real error report does, while the heap refuses.
void AllocatingCallback(const char*, int)
{
    ++g_nestedCalls;
    g_nestedResult = KV_ALLOC(2 * kRefusedFrom, false);
}

class MemoryManagerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Tls_InitMainThreadSlot();
        MemoryManager::EnableBuckets();
    }
    void TearDown() override
    {
        MemoryManager::FailHeapRequestsFrom(0);
        MemoryManager::SetFailureCallback(nullptr);
    }
};

TEST_F(MemoryManagerTest, BlocksFromStaticStartUpStayHeaderBlocks)
{
    ASSERT_NE(g_staticBlock, nullptr);
    EXPECT_TRUE(MemoryManager::IsManagedBlock(g_staticBlock));
    EXPECT_EQ(MemoryManager::GetPooledBlockSize(g_staticBlock), 0u);
    EXPECT_TRUE(AllBytes(g_staticBlock, 64, 0));
}

TEST_F(MemoryManagerTest, SizeClassesAndHeaderBlocks)
{
    struct Case {
        size_t size;
        size_t pool;  // 0: header block
    };
    const Case cases[] = {{1, 8},      {8, 8},         {9, 16},     {16, 16},       {17, 32},     {64, 64},
                          {100, 128},  {256, 256},     {257, 512},  {512, 512},     {16384, 16384}, {513, 0},
                          {1000, 0},   {16383, 0},     {16385, 0},  {100000, 0}};
    for (const Case& c : cases) {
        void* p = KV_ALLOC(c.size, false);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(MemoryManager::GetPooledBlockSize(p), c.pool) << c.size;
        EXPECT_EQ(MemoryManager::IsManagedBlock(p), c.pool == 0) << c.size;
        if (c.pool) EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.pool, 0u) << "blocks align to their class";
        else EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        KV_FREE(p);
    }
}

// A pointer from script data is checked before it is read as an object: the
// bytes must lie in memory the manager handed out.
TEST_F(MemoryManagerTest, HoldsBytesOnlyInsideBlocksItHandedOut)
{
    char* header = static_cast<char*>(KV_ALLOC(1000, false));
    char* pooled = static_cast<char*>(KV_ALLOC(100, false));
    char onStack[64] = {};
    // An aligned block whose address moved inside its header block: it then
    // carries the marker just below it. Blocks that did not move are kept
    // until one does, so each try gets another address.
    std::vector<char*> unmoved;
    char* aligned = nullptr;
    for (int tries = 0; tries < 64 && !aligned; ++tries) {
        auto* p = static_cast<char*>(MemoryManager::AllocAligned(1000, 256, __FILE__, __LINE__, false));
        if (reinterpret_cast<const uint32_t*>(p)[-2] == 0x1234ABCDu) aligned = p;
        else unmoved.push_back(p);
    }
    for (char* p : unmoved) KV_FREE(p);
    ASSERT_NE(aligned, nullptr) << "no aligned block moved";
    struct Case {
        const void* p;
        size_t bytes;
        bool held;
    };
    const Case cases[] = {
        {header, 1000, true}, {header, 1001, false}, {header + 16, 8, false},  // header blocks: from their start
        {pooled, 128, true},  {pooled + 8, 64, true},                          // inside a pooled page
        {onStack, 8, false},  {nullptr, 8, false},   {header, 0, false},
        {aligned, 1000, true}, {aligned, 1300, false}, {aligned + 16, 8, false},  // aligned: from their start
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemoryManager::HoldsBytes(c.p, c.bytes), c.held) << c.p << " " << c.bytes;
    }
    KV_FREE(aligned);
    KV_FREE(pooled);
    KV_FREE(header);
}

TEST_F(MemoryManagerTest, HeaderBlockCarriesSizeAndGuards)
{
    int64_t blocks = MemoryManager::GetHeaderBlockCount();
    int64_t bytes = MemoryManager::GetHeaderBlockBytes();
    void* p = KV_ALLOC(1000, true);
    uint64_t size;
    std::memcpy(&size, static_cast<char*>(p) - 32, sizeof size);
    EXPECT_EQ(size, 1000u);
    EXPECT_EQ(WordBelow(p, 24), 0xDEADC0DEu);
    EXPECT_EQ(WordBelow(p, 20), 0xBAADB00Bu);
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocks + 1);
    EXPECT_EQ(MemoryManager::GetHeaderBlockBytes(), bytes + 1000);
    KV_FREE(p);
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocks);
    EXPECT_EQ(MemoryManager::GetHeaderBlockBytes(), bytes);
}

TEST_F(MemoryManagerTest, ZeroSizeGivesNull)
{
    EXPECT_EQ(KV_ALLOC(0, true), nullptr);
    EXPECT_EQ(MemoryManager::AllocAligned(0, 64, __FILE__, __LINE__, true), nullptr);
}

// Guards a stale free-list link or old contents leaking into a cleared block.
TEST_F(MemoryManagerTest, ReusedPoolBlockAllocatedWithClearIsAllZeros)
{
    for (size_t size : {8u, 24u, 64u, 512u, 16384u}) {
        void* p = KV_ALLOC(size, false);
        size_t block = MemoryManager::GetPooledBlockSize(p);
        std::memset(p, 0xAB, block);
        KV_FREE(p);
        void* q = KV_ALLOC(size, true);
        EXPECT_EQ(q, p) << "the last freed block is handed out first";
        EXPECT_TRUE(AllBytes(q, block, 0)) << size;
        KV_FREE(q);
    }
}

// Small blocks come through the thread's cache, which holds blocks freed
// dirty and never-used ones side by side: only the never-used ones may skip
// the clearing. Guards a reused block taken for a fresh one, whichever way it
// came back (the cache itself, or the pool past the cache's limit).
TEST_F(MemoryManagerTest, CachedBlocksHandedOutZeroedReadZeroFreshOrReused)
{
    for (size_t size : {8u, 64u, 512u}) {
        std::vector<void*> dirty;
        for (int i = 0; i < 200; ++i) {
            void* p = KV_ALLOC(size, false);
            std::memset(p, 0xCD, size);
            dirty.push_back(p);
        }
        for (void* p : dirty) KV_FREE(p);
        std::vector<void*> blocks;
        for (int i = 0; i < 600; ++i) {
            void* p = KV_ALLOC(size, true);
            ASSERT_TRUE(AllBytes(p, size, 0)) << size << " #" << i;
            blocks.push_back(p);
        }
        for (void* p : blocks) KV_FREE(p);
    }
    MemoryManager::ValidateBuckets();
    EXPECT_EQ(MemoryManagerCorruptFlag, 0);
}

long ThreadMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// A never-used block is zero already: handing it out zeroed writes nothing,
// so the pages of fresh blocks stay untouched until the caller uses them.
TEST_F(MemoryManagerTest, FreshBlocksHandedOutZeroedAreNotWritten)
{
    constexpr size_t kBlocks = 8192;  // 4 MiB of 512-byte blocks
    constexpr long kPages = kBlocks * 512 / 4096;
    std::vector<void*> blocks;
    blocks.reserve(kBlocks);
    const long before = ThreadMinorFaults();
    for (size_t i = 0; i < kBlocks; ++i) blocks.push_back(KV_ALLOC(512, true));
    const long faults = ThreadMinorFaults() - before;
    // Making the pool pages costs a few (more under the address sanitizer,
    // whose heap marks them in its shadow); clearing would touch every one.
    EXPECT_LT(faults, kPages / 4) << "clearing them would touch each of " << kPages << " pages";
    for (void* p : blocks) {
        ASSERT_TRUE(AllBytes(p, 512, 0));
        KV_FREE(p);
    }
}

TEST_F(MemoryManagerTest, FreeBlocksAreCountedAsPooledBytes)
{
    void* warm = KV_ALLOC(128, false);
    KV_FREE(warm);  // a free block exists, so the next request makes no page
    uint64_t before = MemoryManager::GetBucketBytesFree();
    void* p = KV_ALLOC(128, false);
    EXPECT_EQ(MemoryManager::GetBucketBytesFree(), before - 128);
    KV_FREE(p);
    EXPECT_EQ(MemoryManager::GetBucketBytesFree(), before);
}

TEST_F(MemoryManagerTest, ReAllocWithinClassKeepsPointerAndGrowingMovesWithZeroTail)
{
    auto* p = static_cast<unsigned char*>(KV_ALLOC(10, true));
    for (int i = 0; i < 16; ++i) p[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(KV_REALLOC(p, 16), p);

    auto* q = static_cast<unsigned char*>(KV_REALLOC(p, 17));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(q[i], i + 1);
    EXPECT_EQ(q[16], 0);
    EXPECT_TRUE(AllBytes(q + 16, MemoryManager::GetPooledBlockSize(q) - 16, 0));

    auto* r = static_cast<unsigned char*>(KV_REALLOC(q, 5000));  // pool to header block
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], i + 1);
    EXPECT_TRUE(AllBytes(r + 16, 5000 - 16, 0));
    EXPECT_EQ(KV_REALLOC(r, 5000), r) << "same length keeps a header block";

    auto* s = static_cast<unsigned char*>(KV_REALLOC(r, 3));  // header block back to a pool
    EXPECT_EQ(MemoryManager::GetPooledBlockSize(s), 8u);
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[2], 3);
    KV_FREE(s);
}

// A header block resized to a size no pool serves stays a header block: its
// bytes kept, the grown tail zero, the counts right; one the heap refuses
// stays as it was, the failure reported.
TEST_F(MemoryManagerTest, ReAllocOfAHeaderBlockKeepsItsBytesAndCounts)
{
    const int64_t blocks = MemoryManager::GetHeaderBlockCount();
    const int64_t bytes = MemoryManager::GetHeaderBlockBytes();
    auto* p = static_cast<unsigned char*>(KV_ALLOC(3000, false));
    for (int i = 0; i < 3000; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
    // Large enough for the heap to move it by remapping.
    auto* q = static_cast<unsigned char*>(KV_REALLOC(p, size_t{4} << 20));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7 + 1)) << i;
    EXPECT_TRUE(AllBytes(q + 3000, (size_t{4} << 20) - 3000, 0));
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocks + 1);
    EXPECT_EQ(MemoryManager::GetHeaderBlockBytes(), bytes + (int64_t{4} << 20));
    EXPECT_TRUE(MemoryManager::HoldsBytes(q, size_t{4} << 20));
    std::memset(q + 1000, 0xEE, 2000);
    auto* r = static_cast<unsigned char*>(KV_REALLOC(q, 1500));  // shrunk
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[999], static_cast<unsigned char>(999 * 7 + 1));
    EXPECT_EQ(r[1499], 0xEE);
    EXPECT_EQ(MemoryManager::GetHeaderBlockBytes(), bytes + 1500);
    auto* s = static_cast<unsigned char*>(KV_REALLOC(r, 2500));  // grown again: the tail cleared
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(AllBytes(s + 1500, 1000, 0));
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocks + 1);
    EXPECT_EQ(MemoryManager::GetHeaderBlockBytes(), bytes + 2500);

    // (The failure's report makes blocks of its own.)
    MemoryManager::SetFailureCallback(RecordingCallback);
    MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
    g_callbackText.clear();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(KV_REALLOC(s, 100000), nullptr);
    ::testing::internal::GetCapturedStdout();
    MemoryManager::FailHeapRequestsFrom(0);
    EXPECT_EQ(g_callbackText, "Memory allocation failed: Attempting to allocate 100000 bytes\n");
    EXPECT_EQ(s[0], 1);
    EXPECT_EQ(s[1499], 0xEE);
    const int64_t blocksBeforeFree = MemoryManager::GetHeaderBlockCount();
    const int64_t bytesBeforeFree = MemoryManager::GetHeaderBlockBytes();
    KV_FREE(s);
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocksBeforeFree - 1);
    EXPECT_EQ(MemoryManager::GetHeaderBlockBytes(), bytesBeforeFree - 2500);
}

TEST_F(MemoryManagerTest, ReAllocOfNullAllocatesZeroFilled)
{
    for (size_t size : {40u, 3000u}) {
        void* p = KV_REALLOC(nullptr, size);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllBytes(p, size, 0));
        KV_FREE(p);
    }
}

TEST_F(MemoryManagerTest, ReAllocToZeroFreesAndGivesNull)
{
    void* pooled = KV_ALLOC(48, false);
    EXPECT_EQ(KV_REALLOC(pooled, 0), nullptr);
    void* again = KV_ALLOC(48, false);
    EXPECT_EQ(again, pooled) << "the block went back to its pool";
    KV_FREE(again);

    int64_t blocks = MemoryManager::GetHeaderBlockCount();
    void* header = KV_ALLOC(2000, false);
    EXPECT_EQ(KV_REALLOC(header, 0), nullptr);
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocks);
}

TEST_F(MemoryManagerTest, ReAllocIntoStoresTheNewBlock)
{
    void* p = nullptr;
    void* r = MemoryManager::ReAllocInto(&p, 700, __FILE__, __LINE__);
    EXPECT_EQ(r, p);
    ASSERT_NE(p, nullptr);
    KV_FREE(p);
}

TEST_F(MemoryManagerTest, ReAllocOfForeignBlockReportsAndGivesNull)
{
    void* foreign = std::malloc(64);
    std::memset(foreign, 0x5A, 64);
    ::testing::internal::CaptureStdout();
    void* r = KV_REALLOC(foreign, 128);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, nullptr);
    EXPECT_EQ(out, "Why are we reallocing a block that we didn't alloc?!\n");
    EXPECT_TRUE(AllBytes(foreign, 64, 0x5A)) << "the foreign block is left alone";
    std::free(foreign);
}

TEST_F(MemoryManagerTest, FreeAcceptsPlainHeapBlocksAndNull)
{
    // Through a pointer the compiler cannot see, so it does not flag the
    // deliberate pairing of the C heap with our release.
    void* (*volatile cHeap)(size_t, size_t) = std::calloc;
    void* p = cHeap(1, 100);
    EXPECT_FALSE(MemoryManager::IsManagedBlock(p));
    KV_FREE(p);  // released to the C heap; the sanitizer build checks the pairing
    KV_FREE(nullptr);
    ::operator delete(cHeap(4, sizeof(int)));  // operator delete accepts C-heap blocks too
}

// Guards ownership tests that read the bytes in front of a foreign pointer:
// here they lie on an unmapped page and any such read faults.
TEST_F(MemoryManagerTest, OwnershipTestsNeverReadBeforeForeignBlocks)
{
    long page = sysconf(_SC_PAGESIZE);
    auto* map = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_EQ(mprotect(map, page, PROT_NONE), 0);
    char* text = map + page;
    std::strcpy(text, "name in the game data");
    EXPECT_FALSE(MemoryManager::IsManagedBlock(text));
    EXPECT_EQ(MemoryManager::GetPooledBlockSize(text), 0u);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(KV_REALLOC(text, 10), nullptr);
    ::testing::internal::GetCapturedStdout();
    munmap(map, 2 * page);
}

TEST_F(MemoryManagerTest, AlignedBlocks)
{
    for (size_t alignment : {8u, 16u, 32u, 64u, 128u, 4096u}) {
        for (size_t size : {1u, 100u, 1000u, 20000u}) {
            auto* p = static_cast<unsigned char*>(MemoryManager::AllocAligned(size, alignment, __FILE__, __LINE__, true));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << alignment << " " << size;
            EXPECT_TRUE(AllBytes(p, size, 0));
            bool pooled = MemoryManager::GetPooledBlockSize(p) != 0;
            EXPECT_EQ(MemoryManager::IsManagedBlock(p), !pooled);
            std::memset(p, 0xCC, size);
            KV_FREE(p);
        }
    }
    EXPECT_EQ(MemoryManager::AllocAligned(10, 48, __FILE__, __LINE__, true), nullptr) << "not a power of two";
}

TEST_F(MemoryManagerTest, MovedAlignedBlockCarriesMarkerAndReallocates)
{
    int64_t blocks = MemoryManager::GetHeaderBlockCount();
    // A header block is already 4096-aligned one time in 256: keep those
    // aside until one had to move.
    std::vector<unsigned char*> unmoved;
    unsigned char* p = nullptr;
    while (!p && unmoved.size() < 8) {
        auto* c = static_cast<unsigned char*>(MemoryManager::AllocAligned(2000, 4096, __FILE__, __LINE__, false));
        ASSERT_NE(c, nullptr);
        if (WordBelow(c, 8) == 0x1234ABCDu) p = c;
        else unmoved.push_back(c);
    }
    ASSERT_NE(p, nullptr);
    uint32_t distance = WordBelow(p, 4);
    EXPECT_NE(distance & 0x80000000u, 0u);
    distance &= 0x7FFFFFFFu;
    EXPECT_EQ(WordBelow(p - distance, 24), 0xDEADC0DEu) << "the marker points at the underlying header block";
    EXPECT_TRUE(MemoryManager::IsManagedBlock(p));

    for (int i = 0; i < 2000; ++i) p[i] = static_cast<unsigned char>(i);
    auto* q = static_cast<unsigned char*>(KV_REALLOC(p, 3000));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i));
    KV_FREE(q);
    for (unsigned char* c : unmoved) KV_FREE(c);
    EXPECT_EQ(MemoryManager::GetHeaderBlockCount(), blocks);
}

TEST_F(MemoryManagerTest, OperatorNewZeroFillsAlignsAndNeverGivesNull)
{
    void* a = ::operator new(0);
    void* b = ::operator new(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "size 0 still gives a unique block";
    ::operator delete(a);
    ::operator delete(b);

    for (size_t size : {1u, 4u, 8u, 12u, 24u, 40u, 600u}) {
        auto* p = static_cast<unsigned char*>(::operator new(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
        std::memset(p, 0xEE, size);
        ::operator delete(p);
        auto* q = static_cast<unsigned char*>(::operator new(size));
        EXPECT_TRUE(AllBytes(q, size, 0)) << size;
        ::operator delete(q);
    }

    struct alignas(64) Wide {
        unsigned char bytes[100];
    };
    auto* w = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    EXPECT_TRUE(AllBytes(w->bytes, sizeof w->bytes, 0));
    delete w;
}

TEST_F(MemoryManagerTest, FailedAllocationReportsTotalAndCallsCallback)
{
    MemoryManager::SetFailureCallback(RecordingCallback);
    MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
    g_callbackText.clear();
    ::testing::internal::CaptureStdout();
    void* p = KV_ALLOC(100000, true);
    std::string out = ::testing::internal::GetCapturedStdout();
    MemoryManager::FailHeapRequestsFrom(0);
    EXPECT_EQ(p, nullptr) << "a callback that returns leaves the null";
    EXPECT_EQ(out.rfind("Total memory used = ", 0), 0u) << out;
    EXPECT_NE(out.find(" bytes\n"), std::string::npos);
    EXPECT_EQ(g_callbackText, "Memory allocation failed: Attempting to allocate 100000 bytes\n");
    EXPECT_EQ(g_callbackFlag, 1);
}

TEST_F(MemoryManagerTest, RequestBeyondAddressSpaceFailsWithoutAskingTheHeap)
{
    MemoryManager::SetFailureCallback(RecordingCallback);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(KV_ALLOC(size_t{1} << 50, false), nullptr);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_callbackText, "Memory allocation failed: Attempting to allocate 1125899906842624 bytes\n");
}

TEST_F(MemoryManagerTest, WithoutCallbackFailureIsSilentNull)
{
    MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(KV_ALLOC(5000, false), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Guards a thrown error leaving the manager's lock held.
TEST_F(MemoryManagerTest, CallbackMayThrowOnMainThreadAndLockIsReleased)
{
    MemoryManager::SetFailureCallback(ThrowingCallback);
    MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(KV_ALLOC(7000, false), TestRaisedError);
    EXPECT_THROW(g_sink = new char[7000], TestRaisedError);
    ::testing::internal::GetCapturedStdout();
    MemoryManager::FailHeapRequestsFrom(0);
    bool done = false;
    std::thread other([&] {
        void* p = KV_ALLOC(7000, false);
        done = p != nullptr;
        KV_FREE(p);
    });
    other.join();
    EXPECT_TRUE(done);
}

// Guards endless recursion when the failure report itself cannot get memory.
TEST_F(MemoryManagerTest, CallbackIsNotReenteredByItsOwnFailedAllocation)
{
    MemoryManager::SetFailureCallback(AllocatingCallback);
    MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(KV_ALLOC(3 * kRefusedFrom, false), nullptr);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_nestedCalls, 1);
    EXPECT_EQ(g_nestedResult, nullptr);
}

TEST_F(MemoryManagerTest, FailedOperatorNewThrowsBadAllocAndNothrowGivesNull)
{
    MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
    EXPECT_THROW(g_sink = new char[50000], std::bad_alloc);
    g_sink = new (std::nothrow) char[50000];
    EXPECT_EQ(g_sink, nullptr);
    MemoryManager::SetFailureCallback(RecordingCallback);  // returns: still no null from new
    ::testing::internal::CaptureStdout();
    EXPECT_THROW(g_sink = new char[50000], std::bad_alloc);
    ::testing::internal::GetCapturedStdout();
}

TEST_F(MemoryManagerTest, FailureOffTheMainThreadReportsAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            MemoryManager::SetFailureCallback(ThrowingCallback);
            MemoryManager::FailHeapRequestsFrom(kRefusedFrom);
            std::thread worker([] { (void)KV_ALLOC(9000, false); });
            worker.join();
        },
        "Memory allocation failed: Attempting to allocate 9000 bytes");
}

TEST_F(MemoryManagerTest, DumpUsageReportsTheTotal)
{
    struct Seen {
        std::string name;
        int64_t value = -1;
    } seen;
    ::testing::internal::CaptureStdout();
    MemoryManager::DumpUsage(
        [](void* user, const char* name, int64_t value) {
            auto* s = static_cast<Seen*>(user);
            s->name = name;
            s->value = value;
        },
        &seen);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen.name, "totalUsed");
    ASSERT_GT(seen.value, 0);
    char expected[128];
    std::snprintf(expected, sizeof expected, "Total memory used = %lld(0x%08llx) bytes\n",
                  static_cast<long long>(seen.value), static_cast<unsigned long long>(seen.value));
    EXPECT_EQ(out, expected);
}

// Guards lost or doubly handed-out blocks when threads share the pools.
TEST_F(MemoryManagerTest, ThreadsShareThePoolsSafely)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            const size_t sizes[] = {8, 24, 100, 512, 900, 16384, 40};
            std::vector<std::pair<unsigned char*, size_t>> held;
            for (int i = 0; i < kRounds; ++i) {
                size_t size = sizes[(i + t) % 7];
                auto* p = static_cast<unsigned char*>(KV_ALLOC(size, true));
                if (!p || !AllBytes(p, size, 0)) ++failures[t];
                std::memset(p, t + 1, size);
                held.emplace_back(p, size);
                if (held.size() > 16) {
                    auto [q, n] = held.front();
                    if (!AllBytes(q, n, static_cast<unsigned char>(t + 1))) ++failures[t];
                    KV_FREE(q);
                    held.erase(held.begin());
                }
            }
            for (auto [q, n] : held) KV_FREE(q);
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << t;
    MemoryManager::ValidateBuckets();
    EXPECT_EQ(MemoryManagerCorruptFlag, 0);
}

// Freed small blocks wait in the freeing thread's own cache: they count as
// free at once, come back to the same thread first, and go back to the
// pools when the thread ends, so no count is off afterwards.
TEST_F(MemoryManagerTest, ThreadCachesKeepTheCountsAndGoBackWhenTheThreadEnds)
{
    std::vector<void*> blocks;
    blocks.reserve(300);
    const int64_t live = MemoryManager::GetLiveBlockCount();
    const uint64_t freeBytes = MemoryManager::GetBucketBytesFree();

    // Well past a cache's limit, in both directions, on another thread.
    std::thread worker([&] {
        for (int i = 0; i < 300; ++i) blocks.push_back(KV_ALLOC(64, true));
        for (void* b : blocks) KV_FREE(b);
        void* again = KV_ALLOC(64, false);
        EXPECT_EQ(again, blocks.back()) << "the last block freed here comes back here first";
        KV_FREE(again);
    });
    worker.join();
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
    EXPECT_GE(MemoryManager::GetBucketBytesFree(), freeBytes);

    // Made here, freed by a thread that goes on running: free at once.
    void* mine = KV_ALLOC(32, false);
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live + 1);
    int64_t beforeFree = 0, afterFree = 0;
    std::thread holder([&] {
        beforeFree = MemoryManager::GetLiveBlockCount();
        KV_FREE(mine);
        afterFree = MemoryManager::GetLiveBlockCount();
    });
    holder.join();
    EXPECT_EQ(afterFree, beforeFree - 1);
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
    MemoryManager::ValidateBuckets();
    EXPECT_EQ(MemoryManagerCorruptFlag, 0);
}

// Blocks freed on one thread and handed out on another (the collector's frees,
// the main thread's allocations) travel as whole batches of addresses: the
// hand-over writes nothing into them, so a block comes back holding what it
// held when it was freed, and no count is off.
TEST_F(MemoryManagerTest, BatchesFreedOnOneThreadReachAnotherUntouched)
{
    constexpr int kBatch = 128;  // the blocks a cache moves at once
    constexpr int kBlocks = 5 * kBatch;  // five batches; a full cache keeps two
    constexpr size_t kSize = 200;
    std::vector<void*> blocks, again;
    blocks.reserve(kBlocks);
    again.reserve(kBlocks);
    const int64_t live = MemoryManager::GetLiveBlockCount();
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(KV_ALLOC(kSize, false));
        std::memset(blocks.back(), 0x5A, kSize);
    }
    std::thread freer([&] {
        for (void* b : blocks) KV_FREE(b);
    });
    freer.join();
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);

    int untouched = 0;
    for (int i = 0; i < kBlocks; ++i) {
        again.push_back(KV_ALLOC(kSize, false));
        bool ours = std::find(blocks.begin(), blocks.end(), again.back()) != blocks.end();
        if (ours && AllBytes(again.back(), kSize, 0x5A)) ++untouched;
    }
    // The three batches the freeing thread passed on while it ran; the two it
    // still held went back to the pool when it ended.
    EXPECT_GE(untouched, 3 * kBatch);
    for (void* b : again) KV_FREE(b);
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
    MemoryManager::ValidateBuckets();
    EXPECT_EQ(MemoryManagerCorruptFlag, 0);
}

// The allocation and free fast paths keep the classes, fills and counters of
// the general path: per request size, the class that serves it (or a header
// block), the live count and the pooled bytes up by one block and back, the
// last freed block handed out first, zeroed over its whole class when asked
// and left as it was when not.
TEST_F(MemoryManagerTest, FastPathsKeepClassesFillsAndCounters)
{
    struct SizeCase {
        size_t size;
        size_t block;  // 0: a header block
    };
    const SizeCase cases[] = {{1, 8},     {7, 8},     {8, 8},     {9, 16},    {15, 16},   {16, 16},
                              {17, 32},   {24, 32},   {32, 32},   {33, 64},   {64, 64},   {65, 128},
                              {100, 128}, {128, 128}, {129, 256}, {256, 256}, {257, 512}, {400, 512},
                              {511, 512}, {512, 512}, {513, 0},   {16383, 0}, {16384, 16384}, {16385, 0}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        void* warm = KV_ALLOC(c.size, false);  // a free block waits, so no page is made below
        KV_FREE(warm);
        const int64_t live = MemoryManager::GetLiveBlockCount();
        const uint64_t pooled = MemoryManager::GetBucketBytesFree();
        void* p = KV_ALLOC(c.size, false);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(MemoryManager::GetPooledBlockSize(p), c.block);
        EXPECT_EQ(MemoryManager::BlockCapacity(p), c.block != 0 ? c.block : c.size);
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live + 1);
        EXPECT_EQ(MemoryManager::GetBucketBytesFree(), pooled - c.block);
        const size_t bytes = c.block != 0 ? c.block : c.size;
        std::memset(p, 0xEE, bytes);
        KV_FREE(p);
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
        EXPECT_EQ(MemoryManager::GetBucketBytesFree(), pooled);
        if (c.block == 0) continue;
        void* q = KV_ALLOC(c.size, true);
        EXPECT_EQ(q, p);
        EXPECT_TRUE(AllBytes(q, c.block, 0));
        std::memset(q, 0x3C, c.block);
        KV_FREE(q);
        void* r = KV_ALLOC(c.size, false);
        EXPECT_EQ(r, p);
        // A free list's link may take the first word.
        EXPECT_TRUE(AllBytes(static_cast<char*>(r) + sizeof(void*), c.block - sizeof(void*), 0x3C))
            << "a request without clearing leaves the bytes";
        KV_FREE(r);
        EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
    }
    MemoryManager::ValidateBuckets();
    EXPECT_EQ(MemoryManagerCorruptFlag, 0);
}

// A block freed by a thread after its cache has gone back (a thread-local
// object destroyed after the cache's closer) goes to the pool, where it is
// counted free, rather than into the closed cache, where it would be lost.
struct FreesAtThreadEnd {
    void* block = nullptr;
    ~FreesAtThreadEnd() { KV_FREE(block); }
};

TEST_F(MemoryManagerTest, BlocksFreedAfterAThreadsCacheClosedGoBackToThePool)
{
    const int64_t live = MemoryManager::GetLiveBlockCount();
    const uint64_t pooled = MemoryManager::GetBucketBytesFree();
    std::thread worker([] {
        // Made before this thread's first allocation: destroyed after the
        // cache's closer, which the allocation below registers.
        thread_local FreesAtThreadEnd late;
        void* warm = KV_ALLOC(48, false);
        KV_FREE(warm);  // the block's page is known to this thread's cache
        late.block = KV_ALLOC(48, false);
    });
    worker.join();
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), live);
    EXPECT_GE(MemoryManager::GetBucketBytesFree(), pooled);
    MemoryManager::ValidateBuckets();
    EXPECT_EQ(MemoryManagerCorruptFlag, 0);
}

TEST(CBucketTest, UnregisteredPoolLayout)
{
    static CBucket<32768, 1048576, false> stackPool;
    static CBucket<16, 1048576, false> memberPool;
    EXPECT_EQ((CBucket<32768, 1048576, false>::kBlocksPerPage), 31u);
    EXPECT_EQ((CBucket<16, 1048576, false>::kBlocksPerPage), 65535u);

    auto* first = static_cast<unsigned char*>(stackPool.Alloc(false));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(stackPool.GetFreeCount(), 30);
    EXPECT_EQ(stackPool.GetUsedCount(), 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 32768, 0u);
    EXPECT_TRUE(AllBytes(first, 32768, 0)) << "a never-used block is still zero, link word included";
    auto* second = static_cast<unsigned char*>(stackPool.Alloc(true));
    EXPECT_EQ(second, first - 32768) << "the highest block goes first";
    EXPECT_TRUE(AllBytes(second, 32768, 0));

    alignas(16) unsigned char local[64];
    EXPECT_FALSE(stackPool.FreeBlock(local)) << "not one of its pages";
    EXPECT_TRUE(stackPool.FreeBlock(second));
    EXPECT_TRUE(stackPool.FreeBlock(first));
    EXPECT_EQ(stackPool.Validate(), 31) << "free-list entries and never-used blocks";

    // A used block comes back through the free list and is cleared on request.
    ASSERT_EQ(stackPool.Alloc(false), first) << "the last freed block goes first";
    std::memset(first, 0x5A, 32768);
    EXPECT_TRUE(stackPool.FreeBlock(first));
    ASSERT_EQ(stackPool.Alloc(true), first);
    EXPECT_TRUE(AllBytes(first, 32768, 0));
    std::memset(first, 0x5A, 32768);
    EXPECT_TRUE(stackPool.FreeBlock(first));
    ASSERT_EQ(stackPool.Alloc(false), first);
    EXPECT_TRUE(AllBytes(first + sizeof(void*), 32768 - sizeof(void*), 0x5A)) << "not cleared unless asked";
    EXPECT_TRUE(stackPool.FreeBlock(first));
    EXPECT_EQ(stackPool.GetFreeCount(), 31);
    EXPECT_EQ(stackPool.GetBlockSize(), 32768u);

    void* member = memberPool.Alloc(false);
    EXPECT_EQ(memberPool.GetFreeCount(), 65534);
    EXPECT_TRUE(memberPool.FreeBlock(member));
    EXPECT_EQ(MemoryManager::GetPooledBlockSize(member), 0u) << "unregistered pages stay out of the page table";
}

TEST(StackTraceTest, FramesCountDownToZero)
{
    char* text = CaptureStackTraceText();
    ASSERT_NE(text, nullptr);
    std::string s = text;
    std::free(text);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
    EXPECT_NE(s.find(" - 0x"), std::string::npos);
    EXPECT_NE(s.find("\r\n0: "), std::string::npos) << s;
    int lines = 0;
    for (char c : s) lines += c == '\n';
    EXPECT_EQ(s.substr(0, s.find(':')), std::to_string(lines - 1));
}

}  // namespace
