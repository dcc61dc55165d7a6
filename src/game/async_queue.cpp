/*
 * Keeps a singly linked list of request records and turns the finished ones into events during the
 * frame step. A record links itself in its constructor; posting then marks it finished, and
 * HandleHttpResults later finds it, asks its result callback for map and kind, and fires the event
 * through DeliverAsyncEvent. Small scope objects put async_load back and delete the record even
 * when an event throws. Shutdown and discarding take records off the same list without firing
 * anything.
 */
#include "game/async_queue.h"

#include <cstring>

#include "core/memory_manager.h"
#include "data/async_event_maps.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/http_request.h"
#include "game/builtins_event.h"
#include "game/event_dispatch.h"
#include "game/event_passes.h"
#include "game/event_types.h"
#include "game/run_state.h"
#include "net/script_callbacks.h"
#include "net/platform_services.h"
#include "platform/mutex.h"
#include "sequence/sequence_events.h"

namespace {

GlobalMutex s_httpMutex("HttpMutex");
// Guarded by "HttpMutex".
HTTP_REQ_CONTEXT* s_head = nullptr;
// Posted records and bare AsyncRequest_NextId calls draw from this one sequence, so their ids do
// not overlap.
int32_t s_nextAsyncId = 0;

void Link(HTTP_REQ_CONTEXT* record, bool append)
{
    // An empty list has no tail to walk to, so append then uses the head insert. With A, B in the
    // list, appending C gives A, B, C; a head insert gives C, A, B.
    if (!append || !s_head) {
        record->next = s_head;
        s_head = record;
        return;
    }
    HTTP_REQ_CONTEXT* tail = s_head;
    while (tail->next) tail = tail->next;
    tail->next = record;
}

// False when the record is not in the list.
bool Unlink(HTTP_REQ_CONTEXT* record)
{
    // Walks the links rather than the records, so removing the head needs no special case: at
    // first points to s_head itself.
    for (HTTP_REQ_CONTEXT** at = &s_head; *at; at = &(*at)->next) {
        if (*at != record) continue;
        *at = record->next;
        record->next = nullptr;
        return true;
    }
    return false;
}

void DestroyMap(int32_t mapId)
{
    // A map the game destroyed during the event leaves a free slot: nothing to do.
    if (mapId >= 0 && mapId < DsMapPool.count) DsMap_Destroy(mapId);
}

// async_load for the length of one delivery, back to -1 however it ends.
class AsyncLoadScope {
public:
    // Cleared on entry as well, so a result callback that writes no map leaves -1, which
    // DestroyMap ignores.
    AsyncLoadScope() { AsyncLoadMapId = -1; }
    ~AsyncLoadScope() { AsyncLoadMapId = -1; }
    AsyncLoadScope(const AsyncLoadScope&) = delete;
    AsyncLoadScope& operator=(const AsyncLoadScope&) = delete;
};

// Runs the cleanup callback and deletes an unlinked record, even when the
// event threw.
class DeliveredRecord {
public:
    explicit DeliveredRecord(HTTP_REQ_CONTEXT* record) : record_(record) {}
    ~DeliveredRecord()
    {
        // Runs before the delete because the callback still reads the record, as AsyncEvent_Free
        // does for the payload.
        if (record_->cleanupCallback) record_->cleanupCallback(record_);
        delete record_;
    }
    DeliveredRecord(const DeliveredRecord&) = delete;
    DeliveredRecord& operator=(const DeliveredRecord&) = delete;

private:
    HTTP_REQ_CONTEXT* record_;
};

// Reports a transfer still under way. The record stays linked, so it can be reported again on
// later frames and finished afterwards.
void DeliverProgress(HTTP_REQ_CONTEXT* r)
{
    AsyncLoadScope scope;
    // The 5 counts the name, number and text triples that follow; adding a key means raising it.
    const int32_t map = DsMap_CreateFromPairs(5, "id", static_cast<double>(r->id), static_cast<const char*>(nullptr),
                                              "status", 1.0, static_cast<const char*>(nullptr), "url", 0.0,
                                              static_cast<const char*>(r->url), "contentLength",
                                              static_cast<double>(r->contentLength), static_cast<const char*>(nullptr),
                                              "sizeDownloaded", static_cast<double>(r->length),
                                              static_cast<const char*>(nullptr));
    AsyncLoadMapId = map;
    try {
        DeliverAsyncEvent(ASYNC_WEB);
    } catch (...) {
        DestroyMap(map);
        throw;
    }
    DestroyMap(map);
}

void DeliverFinished(HTTP_REQ_CONTEXT* r)
{
    // Unlinked before the event, so a walk started from inside it cannot meet this record again.
    // The scope is declared after the owner and so ends first: async_load is back at -1 when the
    // cleanup callback runs.
    Unlink(r);
    DeliveredRecord owner(r);
    AsyncLoadScope scope;
    // Without a result callback the kind is -1: no event fires, but the record is still cleaned up
    // and deleted.
    const int32_t kind = r->resultCallback ? r->resultCallback(r, r->payload, &AsyncLoadMapId) : -1;
    // Kept locally because a delivery nested in the event would reset AsyncLoadMapId, and the map
    // to destroy would be lost.
    const int32_t map = AsyncLoadMapId;
    try {
        if (kind >= 60) DeliverAsyncEvent(kind);
    } catch (...) {
        DestroyMap(map);
        throw;
    }
    DestroyMap(map);
}

char* CopyQueuedText(const char* text)
{
    // Null stays null; otherwise the terminator is copied too, and the record's destructor
    // releases the copy with KV_FREE.
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(KV_ALLOC(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

}  // namespace

bool AsyncEventKind_IsDelivered(int32_t kind) { return kind >= 60 && kind <= 75 && kind != 65; }

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* urlText, int32_t dataCapacity, AsyncResultCallback result,
                                   AsyncCleanupCallback cleanup, void* payloadPointer, bool append)
{
    MutexLock<GlobalMutex> http(s_httpMutex);
    DsMutexScope ds;
    if (dataCapacity > 0) {
        data = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(dataCapacity), false));
        std::memset(data, 0xFF, static_cast<size_t>(dataCapacity));
    }
    capacity = dataCapacity > 0 ? dataCapacity : 0;
    // Linked before the fields below are set; the mutex held here keeps the pump from seeing a
    // half-built record.
    Link(this, append);
    resultCallback = result;
    cleanupCallback = cleanup;
    payload = payloadPointer;
    url = CopyQueuedText(urlText);
    id = s_nextAsyncId++;
    const int32_t slot = DsMapAllocSlot();
    DsMapPool.table[slot] = new CDS_Map();
    headerMap = slot;
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT()
{
    // The pump, AsyncRequest_Discard and AsyncRequests_FreeAll delete records while already
    // holding this mutex, so it has to be re-entrant.
    MutexLock<GlobalMutex> http(s_httpMutex);
    if (data) KV_FREE(data);
    if (url) KV_FREE(url);
    data = nullptr;
    url = nullptr;
    if (headerMap != -1) {
        DsMutexScope ds;
        if (CDS_Map* map = DsMapPool.Take(headerMap)) {
            map->Destroy();
            delete map;
        }
        headerMap = -1;
    }
}

int32_t AsyncRequest_PeekId()
{
    // The answer holds only while no other thread takes an id; the lock ends with the call.
    MutexLock<GlobalMutex> http(s_httpMutex);
    return s_nextAsyncId;
}

const int32_t* AsyncRequest_Counter() { return &s_nextAsyncId; }

int32_t AsyncRequest_NextId()
{
    MutexLock<GlobalMutex> http(s_httpMutex);
    return s_nextAsyncId++;
}

HTTP_REQ_CONTEXT* Async_PostEventWithBuffer(int32_t mapId, int32_t bufferId, int32_t kind)
{
    // The record's cleanup callback, AsyncEvent_Free, deletes this payload.
    auto* payload = new AsyncEventPayload{mapId, kind, bufferId};
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, AsyncEvent_Result, AsyncEvent_Free, payload, true);
    // Finished only now: until the constructor let go of the mutexes the
    // record sat in the list as running, which the pump leaves alone.
    record->state.store(ASYNC_STATE_FINISHED);
    return record;
}

HTTP_REQ_CONTEXT* Async_PostEvent(int32_t mapId, int32_t kind) { return Async_PostEventWithBuffer(mapId, -1, kind); }

int32_t AsyncEvent_Result(HTTP_REQ_CONTEXT*, void* payload, int32_t* mapId)
{
    const auto* p = static_cast<const AsyncEventPayload*>(payload);
    *mapId = p->mapId;
    return p->kind;
}

void AsyncEvent_Free(HTTP_REQ_CONTEXT* record)
{
    auto* p = static_cast<AsyncEventPayload*>(record->payload);
    if (!p) return;
    // Matters for records dropped without delivery, as in AsyncRequests_FreeAll; after a delivery
    // the map has already been destroyed.
    DestroyMap(p->mapId);
    if (p->bufferId >= 0) FreeBuffer(p->bufferId);
    delete p;
    record->payload = nullptr;
}

void AsyncRequest_Discard(HTTP_REQ_CONTEXT* record)
{
    MutexLock<GlobalMutex> http(s_httpMutex);
    // Unlike delivery, this does not run the cleanup callback, so the payload is left to the
    // caller.
    if (record && Unlink(record)) delete record;
}

void HttpMutex_Lock() { s_httpMutex.Lock(); }
void HttpMutex_Unlock() { s_httpMutex.Unlock(); }
HTTP_REQ_CONTEXT* AsyncRequests_Head() { return s_head; }

void AsyncRequests_FreeAll()
{
    Http_StopWorkers();
    MutexLock<GlobalMutex> http(s_httpMutex);
    // Reads the head afresh each turn, so a record added by a cleanup callback is freed too.
    while (HTTP_REQ_CONTEXT* r = s_head) {
        s_head = r->next;
        r->next = nullptr;
        if (r->cleanupCallback) r->cleanupCallback(r);
        delete r;
    }
}

void HandleHttpResults()
{
    Push_Update();
    RunQueuedScriptCallbacks();
    Http_Process();
    MutexLock<GlobalMutex> http(s_httpMutex);
    DsMutexScope ds;
    for (HTTP_REQ_CONTEXT* r = s_head; r;) {
        // Runs before the state is read, so a hook that finishes its own record gets it delivered
        // in this same pass.
        if (r->frameHook) r->frameHook(r);
        // Loaded once, so both tests below judge the same value even if a worker changes the state
        // meanwhile.
        const int32_t state = r->state.load();
        if (state == ASYNC_STATE_FINISHED) {
            // Restarting at the head visits earlier records again: with A receiving and B
            // finished, A reports progress, B is delivered, then A's hook and progress event run a
            // second time.
            DeliverFinished(r);
            r = s_head;  // the list may have changed under the event
            continue;
        }
        if (state == ASYNC_STATE_RECEIVING && r->resultCallback) DeliverProgress(r);
        r = r->next;
    }
}

void DeliverAsyncEvent(int32_t kind)
{
    if (!AsyncEventKind_IsDelivered(kind)) return;
    // Sequences get the event before the instances do.
    Sequence_PerformEventAll(g_RunState.currentRoom, kEventOther, kind);
    ForEachEventInstance(kEventOther, kind, [kind](CInstance* i) { PerformEvent(i, i, i->i_objindex, kEventOther, kind); });
}

void AsyncQueue_Install()
{
    // The new record is not handed back to the hook's caller; the pump deletes it after delivery.
    AsyncPostEventHook = [](int32_t map, int32_t kind) { Async_PostEvent(map, kind); };
}
