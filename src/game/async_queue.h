// The asynchronous request queue: the one process-wide list that carries work
// finishing outside the game's step (HTTP replies, dialogs, Steam replies,
// background buffer saves, audio group loads, gamepads) back to the game as
// "other" events whose subtype is the asynchronous kind, with a ds_map of
// results readable as async_load while the event runs.
//
// Records (HTTP_REQ_CONTEXT and the classes derived from it) are linked at the
// head, except posted events, which go to the tail so that they arrive in
// posting order. The frame step drains the list once per frame
// (HandleHttpResults): a finished record (state 7) is unlinked, its result
// callback names the map and kind, the event is fired, the map destroyed,
// the cleanup callback run and the record deleted; the walk then starts again
// at the head, so events posted from inside an asynchronous event arrive in
// the same pass.
//
// Locking: the list links, the id counter and the records' header maps change
// only under "HttpMutex"; the lock order is "HttpMutex" before "DsMutex", and
// every event fired by the pump runs with both held (both are re-entrant).
// Producers may post from any thread; a record's state is atomic because
// worker threads finish their own records without the mutex.
#pragma once

#include <atomic>
#include <cstdint>

struct HTTP_REQ_CONTEXT;

// Fills *mapId with the map to hand over as async_load; gives the subtype.
using AsyncResultCallback = int32_t (*)(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId);
using AsyncCleanupCallback = void (*)(HTTP_REQ_CONTEXT* record);
using AsyncFrameHook = void (*)(HTTP_REQ_CONTEXT* record);

enum AsyncRequestState : int32_t {
    ASYNC_STATE_RUNNING = 1,
    ASYNC_STATE_RECEIVING = 3,
    ASYNC_STATE_SENDING_GET = 5,
    ASYNC_STATE_SENDING_POST = 6,
    ASYNC_STATE_FINISHED = 7,
    ASYNC_STATE_POST_WAITING = 8,
    ASYNC_STATE_GET_WAITING = 9,
    ASYNC_STATE_REQUEST_WAITING = 10,
};

// The "other" subtypes the queue delivers (60..64 and 66..75).
enum AsyncEventKind : int32_t {
    ASYNC_WEB_IMAGE_LOAD = 60,
    ASYNC_WEB_SOUND_LOAD = 61,
    ASYNC_WEB = 62,
    ASYNC_DIALOG = 63,
    ASYNC_64 = 64,
    ASYNC_WEB_IAP = 66,
    ASYNC_WEB_CLOUD = 67,
    ASYNC_NETWORKING = 68,
    ASYNC_STEAM = 69,
    ASYNC_SOCIAL = 70,
    ASYNC_PUSH_NOTIFICATION = 71,
    ASYNC_SAVE_LOAD = 72,
    ASYNC_AUDIO_RECORDING = 73,
    ASYNC_AUDIO_PLAYBACK = 74,
    ASYNC_SYSTEM_EVENT = 75,
};
bool AsyncEventKind_IsDelivered(int32_t kind);

struct HTTP_REQ_CONTEXT {
    // Takes "HttpMutex" then "DsMutex": links the record (at the tail when
    // append and the list is not empty, else at the head), takes the next id
    // and makes the header map. capacity > 0 allocates data filled with 0xFF.
    HTTP_REQ_CONTEXT(const char* url, int32_t capacity, AsyncResultCallback result, AsyncCleanupCallback cleanup,
                     void* payload, bool append);
    // Frees data, url and the header map; whoever deletes has unlinked first.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* next = nullptr;
    uint8_t* data = nullptr;
    void* payload = nullptr;
    char* url = nullptr;
    AsyncResultCallback resultCallback = nullptr;
    AsyncCleanupCallback cleanupCallback = nullptr;
    AsyncFrameHook frameHook = nullptr;
    std::atomic<int32_t> state{ASYNC_STATE_RUNNING};
    int32_t id = 0;
    // Written by HTTP workers while the main thread reads them for progress.
    std::atomic<int32_t> status{200};
    int32_t headerMap = -1;
    int32_t capacity = 0;
    std::atomic<int32_t> length{0};
    std::atomic<int32_t> contentLength{-1};
};

// The payload of a posted event.
struct AsyncEventPayload {
    int32_t mapId;
    int32_t kind;
    int32_t bufferId;  // -1: none
};

// Ids of HTTP requests, dialogs and Steam requests; the first is 0.
int32_t AsyncRequest_NextId();
// The id the next record will get, without taking it.
int32_t AsyncRequest_PeekId();
// The counter itself, for extension libraries to read (they never take ids).
const int32_t* AsyncRequest_Counter();

// Queues an event of the kind carrying the map (any thread); the record.
HTTP_REQ_CONTEXT* Async_PostEvent(int32_t mapId, int32_t kind);
// The same; the buffer is freed with the record.
HTTP_REQ_CONTEXT* Async_PostEventWithBuffer(int32_t mapId, int32_t bufferId, int32_t kind);
int32_t AsyncEvent_Result(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId);
void AsyncEvent_Free(HTTP_REQ_CONTEXT* record);
// Unlinks and deletes a record of the list; nothing for one not in it.
void AsyncRequest_Discard(HTTP_REQ_CONTEXT* record);
void HttpMutex_Lock();
void HttpMutex_Unlock();
// The first record of the list (under "HttpMutex").
HTTP_REQ_CONTEXT* AsyncRequests_Head();
// Unlinks and deletes every record, without events (shutdown and tests);
// running HTTP transfers are abandoned first.
void AsyncRequests_FreeAll();

// The frame step's asynchronous pass: drains the list, firing the events.
void HandleHttpResults();
// Fires one kind as the "other" event of every selected instance.
void DeliverAsyncEvent(int32_t kind);

// Makes event_perform_async post through this queue.
void AsyncQueue_Install();
