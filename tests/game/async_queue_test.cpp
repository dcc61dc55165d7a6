// The asynchronous request queue: an event posted from another thread
// arrives as the "other" event of its kind with async_load holding its map,
// which is destroyed afterwards; posting order is kept; kinds outside the
// delivered set are dropped; an event posted during an asynchronous event
// arrives in the same pass; a download in progress raises a progress event.
#include <thread>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "frame_test_support.h"
#include "data/async_event_maps.h"
#include "game/async_queue.h"

namespace {

// Tests register an "other" event on an object, make an instance, queue requests and call
// HandleHttpResults once for each pass. The g_onEvent hook records in g_seen what a handler could
// see at that moment, because the map is destroyed and AsyncLoadMapId is back at -1 once the pass
// returns.
constexpr int32_t kOther = 7;

struct Seen {
    int32_t kind;
    int32_t asyncLoad;
    bool mapAlive;
};
std::vector<Seen> g_seen;

class AsyncQueueTest : public frametest::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        g_seen.clear();
        frametest::g_onEvent = [](CInstance*) {
            g_seen.push_back({CurrentEventSubtype, AsyncLoadMapId, DsMap_Get(AsyncLoadMapId) != nullptr});
        };
        object_ = Def(0, "obj");
    }
    void TearDown() override
    {
        // Requests go first, as they hold ids of maps in the pools that are freed next.
        AsyncRequests_FreeAll();
        Ds_FreeAll();
        FrameTest::TearDown();
    }
    CObjectDef* object_ = nullptr;
};

TEST_F(AsyncQueueTest, EventPostedFromAnotherThreadArrivesWithItsMap)
{
    On(object_, kOther, ASYNC_NETWORKING);
    Make(0);
    const int32_t map = DsMap_Create();
    std::thread poster([map] { Async_PostEvent(map, ASYNC_NETWORKING); });
    // Joining before the pass makes sure the request is already queued, so the result doesn't
    // depend on thread timing.
    poster.join();
    HandleHttpResults();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].kind, ASYNC_NETWORKING);
    EXPECT_EQ(g_seen[0].asyncLoad, map);
    EXPECT_TRUE(g_seen[0].mapAlive);
    EXPECT_EQ(DsMap_Get(map), nullptr);
    EXPECT_EQ(AsyncLoadMapId, -1);
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}

TEST_F(AsyncQueueTest, EventsArriveInPostingOrder)
{
    // Registered dialog first but posted system event first, so the order seen can only come from
    // posting.
    On(object_, kOther, ASYNC_DIALOG);
    On(object_, kOther, ASYNC_SYSTEM_EVENT);
    Make(0);
    const int32_t first = DsMap_Create();
    const int32_t second = DsMap_Create();
    Async_PostEvent(first, ASYNC_SYSTEM_EVENT);
    Async_PostEvent(second, ASYNC_DIALOG);
    HandleHttpResults();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].asyncLoad, first);
    EXPECT_EQ(g_seen[1].asyncLoad, second);
}

class AsyncDroppedKindTest : public AsyncQueueTest, public testing::WithParamInterface<int32_t> {};

TEST_P(AsyncDroppedKindTest, RemovedWithoutAnEventAndItsMapDestroyed)
{
    // The object listens for the very kind posted, so an empty g_seen means the queue dropped it,
    // not that nothing was listening. A kind outside 0 to 255 would register 65 instead.
    On(object_, kOther, GetParam() >= 0 && GetParam() < 256 ? GetParam() : 65);
    Make(0);
    const int32_t map = DsMap_Create();
    Async_PostEvent(map, GetParam());
    HandleHttpResults();
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(DsMap_Get(map), nullptr);
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Kinds, AsyncDroppedKindTest, testing::Values(59, 65, 76, 200));

TEST_F(AsyncQueueTest, EventPostedDuringAnAsyncEventArrivesInTheSamePass)
{
    On(object_, kOther, ASYNC_STEAM);
    Make(0);
    frametest::g_onEvent = [](CInstance*) {
        g_seen.push_back({CurrentEventSubtype, AsyncLoadMapId, true});
        // The size is 1 only during the first event. Posting from every event would keep feeding
        // the same pass. The -1 posts without a map, and AsyncLoadMapId shows that value in the
        // second event.
        if (g_seen.size() == 1) Async_PostEvent(-1, ASYNC_STEAM);
    };
    Async_PostEvent(DsMap_Create(), ASYNC_STEAM);
    HandleHttpResults();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[1].asyncLoad, -1);
}

TEST_F(AsyncQueueTest, DownloadInProgressRaisesOneProgressEventPerPass)
{
    On(object_, kOther, ASYNC_WEB);
    Make(0);
    auto* request = new HTTP_REQ_CONTEXT("http://example.invalid/x", 16, AsyncEvent_Result, nullptr, nullptr, false);
    // The transfer is staged by hand: constructing the request queues it, and this state with a
    // length of 5 makes it look partly received.
    request->state = ASYNC_STATE_RECEIVING;
    request->length = 5;
    int32_t progressMap = -1;
    // Captures a local by reference, which holds because the hook runs only within the passes
    // below and SetUp installs a new one for the next test.
    frametest::g_onEvent = [&](CInstance*) {
        progressMap = AsyncLoadMapId;
        CDS_Map* m = DsMap_Get(AsyncLoadMapId);
        ASSERT_NE(m, nullptr);
        // id, status, url, contentLength and sizeDownloaded (the 5 bytes).
        EXPECT_EQ(m->Size(), 5);
        bool sizeSeen = false;
        m->ForEachEntry([&](const DsMapEntry& e) { sizeSeen = sizeSeen || (e.value.kind == VALUE_REAL && e.value.real == 5.0); });
        EXPECT_TRUE(sizeSeen);
        g_seen.push_back({CurrentEventSubtype, AsyncLoadMapId, true});
    };
    HandleHttpResults();
    HandleHttpResults();
    // One event for each of the two passes. The request stays queued because it is still
    // receiving, while the progress map is destroyed after its event.
    EXPECT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(DsMap_Get(progressMap), nullptr);
    EXPECT_EQ(AsyncLoadMapId, -1);
    EXPECT_EQ(AsyncRequests_Head(), request);
    EXPECT_EQ(request->data[0], 0xFF);
    // Nothing will finish this request, so the test takes it out of the queue itself.
    AsyncRequest_Discard(request);
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
}

TEST_F(AsyncQueueTest, RequestIdsRiseFromOneCounter)
{
    HTTP_REQ_CONTEXT* a = Async_PostEvent(-1, ASYNC_STEAM);
    const int32_t steamId = AsyncRequest_NextId();
    HTTP_REQ_CONTEXT* b = Async_PostEvent(-1, ASYNC_STEAM);
    // Posting and asking for an id draw on the same counter: if `a` got 7, steamId is 8 and `b`
    // gets 9.
    EXPECT_EQ(steamId, a->id + 1);
    EXPECT_EQ(b->id, steamId + 1);
    EXPECT_GE(a->headerMap, 0);
}

}  // namespace
