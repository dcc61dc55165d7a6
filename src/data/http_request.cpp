// Records, workers and the scheduler of the HTTP client.
//
// The data block holds the request body until it is sent and the response
// body afterwards. It starts at 131,072 bytes, is pre-sized to a declared
// length (up to kHttpMaxPresize) and otherwise grows by half whenever a chunk
// does not fit. A body that would pass the 32-bit length fails the request
// and is dropped, so the game sees "status" -1 rather than a cut body.
#include "data/http_request.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/memory_manager.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "platform/http_client.h"
#include "platform/thread.h"
#include "vm/string_values.h"

namespace {

// One running worker. The table owns the thread object; the record belongs to the request queue.
// Entries 0 to s_workerCount - 1 are in use and the rest are empty.
struct WorkerSlot {
    Thread* thread = nullptr;
    HTTP_REQ_CONTEXT_WIN32* record = nullptr;
};

// The main thread's alone.
WorkerSlot s_workers[kHttpMaxWorkers];
int32_t s_workerCount = 0;
bool s_layerOpen = false;
std::atomic<bool> s_errorLog{false};

// Opens the layer on the first request and keeps it open for later ones. A failure is not
// remembered, so the next request tries again.
bool OpenLayer()
{
    if (s_layerOpen) return true;
    std::string error;
    s_layerOpen = HttpClient_Open(&error);
    if (!s_layerOpen) Http_ReportError("InternetOpen", error.c_str());
    return s_layerOpen;
}

// The body goes into the data block; a longer body replaces the block by one
// of exactly its size.
void CopyBody(HTTP_REQ_CONTEXT_WIN32* record, const void* body, int32_t length)
{
    if (!body || length <= 0) return;
    if (length > record->capacity) {
        // The old bytes are not needed, so the block is swapped rather than grown: a 200,000-byte
        // body replaces the 131,072-byte block, and the response later starts with that larger
        // capacity.
        KV_FREE(record->data);
        record->data = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(length), false));
        record->capacity = length;
    }
    std::memcpy(record->data, body, static_cast<size_t>(length));
    record->bodyLength = length;
}

int32_t StartOrWait(HTTP_REQ_CONTEXT_WIN32* record, HttpWorkerRoutine routine, int32_t waitingState)
{
    // Read before the start: when no thread can be made, Http_StartWorker discards the record and
    // still returns true, so the record must not be touched after that. Only a false return leaves
    // it here to be marked as waiting.
    const int32_t id = record->id;
    if (!Http_StartWorker(record, routine)) record->state.store(waitingState);
    return id;
}

// The thread record stays where it was made while table slots move.
uint32_t ThreadEntry(Thread* thread)
{
    auto* record = static_cast<HTTP_REQ_CONTEXT_WIN32*>(thread->argument);
    const uint32_t code = record->worker(record);
    // The worker's last touch of the record. Once Http_Process sees the flag it collects the
    // thread, so everything the routine leaves in the record must be complete by now.
    record->workerEnded.store(true);
    return code;
}

// Receives the response into the record (on the worker's thread).
class Http_ReadResponse final : public HttpResponseSink {
public:
    Http_ReadResponse(HTTP_REQ_CONTEXT_WIN32* record, int32_t sendingState) : record_(record), sendingState_(sendingState) {}

    void OnRequestOpened() override
    {
        // Http_RequestWorker passes 0 for methods other than GET and POST, which leaves the state
        // as it is.
        if (sendingState_ > 0) record_->state.store(sendingState_);
    }

    void OnHeaders(int32_t status, const std::string& raw, int64_t declared) override
    {
        record_->status.store(status);
        {
            // The game may be using its maps while this worker runs, so the lock is held for the
            // fill and dropped right after. When no map is found the response goes on without its
            // headers.
            DsMutexScope ds;
            if (CDS_Map* map = DsMapPool.At(record_->headerMap)) {
                HttpHeaders_ForEach(raw, [map](const std::string& key, const std::string& value) {
                    map->AddString(key.c_str(), 0.0, value.c_str());
                });
            }
        }
        record_->state.store(ASYNC_STATE_RECEIVING);
        const int32_t length = declared < 0 ? -1 : declared > INT32_MAX ? INT32_MAX : static_cast<int32_t>(declared);
        record_->contentLength.store(length);
        // One step up front spares the repeated growth in OnBody: a declared 1,000,000 gives a
        // block of 1,000,001 bytes, while 100,000 stays in the first 131,072. The result is not
        // checked, since OnBody still grows the block when needed.
        if (length > record_->capacity && length <= kHttpMaxPresize) Resize(length + 1);
    }

    bool OnBody(const uint8_t* bytes, size_t count) override
    {
        const int64_t length = record_->length.load();
        // Added in 64 bits, as the sum could overflow 32. The flag lets RunWorker tell this
        // refusal from a read error of the layer.
        if (length + static_cast<int64_t>(count) > INT32_MAX) {
            tooLong_ = true;
            return false;
        }
        if (record_->capacity - length < static_cast<int64_t>(count)) {
            // With 131,072 bytes of room, 130,000 used and 4,000 arriving, one step gives 196,608,
            // which is enough. The extra 1 keeps capacities of 0 and 1 growing, since 1 * 3 / 2 is
            // still 1.
            int64_t grown = record_->capacity;
            while (grown - length < static_cast<int64_t>(count)) grown = grown * 3 / 2 + (grown < 2 ? 1 : 0);
            // A step may overshoot, for example from 1,500,000,000 to 2,250,000,000. The cut size
            // still holds the chunk, because the sum was checked against INT32_MAX above.
            if (grown > INT32_MAX) grown = INT32_MAX;
            if (!Resize(static_cast<int32_t>(grown))) {
                tooLong_ = true;
                return false;
            }
        }
        std::memcpy(record_->data + length, bytes, count);
        record_->length.store(static_cast<int32_t>(length + static_cast<int64_t>(count)));
        return true;
    }

    bool Cancelled() override { return record_->cancelled.load(); }

    bool tooLong() const { return tooLong_; }

private:
    bool Resize(int32_t capacity)
    {
        void* grown = KV_REALLOC(record_->data, static_cast<size_t>(capacity));
        if (!grown) return false;
        record_->data = static_cast<uint8_t*>(grown);
        record_->capacity = capacity;
        return true;
    }

    HTTP_REQ_CONTEXT_WIN32* record_;
    int32_t sendingState_;
    bool tooLong_ = false;
};

uint32_t RunWorker(HTTP_REQ_CONTEXT_WIN32* record, const HttpRequestSpec& spec, int32_t sendingState)
{
    // Kept in the record, so the handle is closed by the record's destructor and not by the
    // worker.
    record->transfer = HttpTransfer_Create();
    Http_ReadResponse reader(record, sendingState);
    HttpStep step = HttpStep::None;
    std::string error;
    const bool read = HttpTransfer_Perform(record->transfer, spec, reader, &step, &error);
    if (reader.tooLong()) {
        // The result callbacks go by the length, so 0 drops the part that did arrive.
        record->length.store(0);
        Http_RecordError(HttpStep_Name(HttpStep::ReadBody), "The response body is larger than 2 GiB", record);
        return static_cast<uint32_t>(-1);
    }
    if (read) return 0;
    if (step == HttpStep::CrackUrl) {
        // The parts stay empty, so the connection is what fails next.
        Http_ReportError(HttpStep_Name(step), error.c_str());
        step = HttpStep::Connect;
    }
    Http_RecordError(HttpStep_Name(step), error.c_str(), record);
    // An error while reading the body keeps the bytes received so far and gives 0; a failure in an
    // earlier step gives -1.
    return step == HttpStep::ReadBody ? 0 : static_cast<uint32_t>(-1);
}

// Walks on after a match, so the last one in the list wins. That is the oldest as long as new
// records are linked in at the head. The range test needs the three waiting states to stay
// consecutive.
HTTP_REQ_CONTEXT_WIN32* OldestWaiting()
{
    HTTP_REQ_CONTEXT_WIN32* found = nullptr;
    HttpMutex_Lock();
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next) {
        const int32_t state = r->state.load();
        if (state >= ASYNC_STATE_POST_WAITING && state <= ASYNC_STATE_REQUEST_WAITING)
            found = static_cast<HTTP_REQ_CONTEXT_WIN32*>(r);
    }
    HttpMutex_Unlock();
    return found;
}

// The waiting state is what remembers the kind of a parked request, since record->worker is set
// only at the start. Http_Process therefore reads the state before overwriting it.
HttpWorkerRoutine RoutineFor(int32_t waitingState)
{
    switch (waitingState) {
    case ASYNC_STATE_POST_WAITING: return Http_PostWorker;
    case ASYNC_STATE_GET_WAITING: return Http_GetWorker;
    default: return Http_RequestWorker;
    }
}

// Joins first, as the thread object must outlive its thread. The last entry then fills the gap:
// with 5 workers, releasing 1 moves entry 4 to place 1. Callers take the record pointer out
// beforehand, because the slot is overwritten.
void ReleaseSlot(int32_t i)
{
    WorkerSlot& slot = s_workers[i];
    slot.thread->Join();
    delete slot.thread;
    s_workers[i] = s_workers[s_workerCount - 1];
    s_workers[s_workerCount - 1] = WorkerSlot{};
    --s_workerCount;
}

}  // namespace

HTTP_REQ_CONTEXT_WIN32::HTTP_REQ_CONTEXT_WIN32(const char* urlText, AsyncResultCallback result,
                                               AsyncCleanupCallback cleanup, void* payloadPointer)
    : HTTP_REQ_CONTEXT(urlText, kHttpBlockSize, result, cleanup, payloadPointer, false)
{
}

HTTP_REQ_CONTEXT_WIN32::~HTTP_REQ_CONTEXT_WIN32()
{
    // The worker must have been joined before this runs, since it uses the handle and the error
    // text without a lock.
    HttpTransfer_Close(transfer);
    if (errorText) KV_FREE(errorText);
}

HTTP_REQ_CONTEXT_FULL::~HTTP_REQ_CONTEXT_FULL()
{
    if (method) KV_FREE(method);
    if (headers) KV_FREE(headers);
}

int32_t Http_Get(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload)
{
    if (!OpenLayer()) return -1;
    auto* record = new HTTP_REQ_CONTEXT_WIN32(url, result, cleanup, payload);
    return StartOrWait(record, Http_GetWorker, ASYNC_STATE_GET_WAITING);
}

int32_t Http_Post(const char* url, const char* body, AsyncResultCallback result, AsyncCleanupCallback cleanup,
                  void* payload)
{
    if (!OpenLayer()) return -1;
    auto* record = new HTTP_REQ_CONTEXT_WIN32(url, result, cleanup, payload);
    const size_t length = body ? std::strlen(body) : 0;
    CopyBody(record, body, length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length));
    return StartOrWait(record, Http_PostWorker, ASYNC_STATE_POST_WAITING);
}

int32_t Http_Request(const char* url, const char* method, const char* headers, const void* body,
                     AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload, int32_t bodyLength)
{
    if (!OpenLayer()) return -1;
    auto* record = new HTTP_REQ_CONTEXT_FULL(url, result, cleanup, payload);
    if (body) {
        int32_t length = bodyLength;
        if (length < 0) {
            const size_t n = std::strlen(static_cast<const char*>(body));
            length = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
        }
        CopyBody(record, body, length);
    }
    // Set before StartOrWait, since the worker may read both as soon as its thread runs.
    record->method = DuplicateString(method);
    record->headers = DuplicateString(headers);
    return StartOrWait(record, Http_RequestWorker, ASYNC_STATE_REQUEST_WAITING);
}

uint32_t Http_GetWorker(HTTP_REQ_CONTEXT_WIN32* record)
{
    HttpRequestSpec spec;
    spec.url = record->url;
    spec.method = "GET";
    return RunWorker(record, spec, ASYNC_STATE_SENDING_GET);
}

uint32_t Http_PostWorker(HTTP_REQ_CONTEXT_WIN32* record)
{
    HttpRequestSpec spec;
    spec.url = record->url;
    spec.method = "POST";
    spec.accept = "*/*";
    spec.headerText = "Content-Type: application/x-www-form-urlencoded";
    spec.body = record->data;
    spec.bodyLength = static_cast<size_t>(record->bodyLength);
    spec.sendBody = true;
    return RunWorker(record, spec, ASYNC_STATE_SENDING_GET);
}

uint32_t Http_RequestWorker(HTTP_REQ_CONTEXT_WIN32* base)
{
    // The cast needs a record made by Http_Request. RoutineFor keeps to that, as only Http_Request
    // parks records in ASYNC_STATE_REQUEST_WAITING.
    auto* record = static_cast<HTTP_REQ_CONTEXT_FULL*>(base);
    const char* method = record->method ? record->method : "GET";
    HttpRequestSpec spec;
    spec.url = record->url;
    spec.method = method;
    spec.accept = std::strcmp(method, "GET") == 0 ? nullptr : "*/*";
    spec.headerText = record->headers;
    spec.body = record->data;
    spec.bodyLength = static_cast<size_t>(record->bodyLength);
    spec.sendBody = std::strcmp(method, "POST") == 0;
    const int32_t sending = std::strcmp(method, "POST") == 0  ? ASYNC_STATE_SENDING_POST
                            : std::strcmp(method, "GET") == 0 ? ASYNC_STATE_SENDING_GET
                                                              : 0;
    return RunWorker(record, spec, sending);
}

bool Http_StartWorker(HTTP_REQ_CONTEXT_WIN32* record, HttpWorkerRoutine routine)
{
    if (s_workerCount >= kHttpMaxWorkers) return false;
    // Must be in place before the thread runs, since ThreadEntry calls through it.
    record->worker = routine;
    auto* thread = new Thread();
    if (!thread->Start(ThreadEntry, record, "Http worker", 1)) {
        Http_ReportError("Create Http Thread", std::strerror(static_cast<int>(thread->lastError)));
        delete thread;
        if (record->cleanupCallback) record->cleanupCallback(record);
        AsyncRequest_Discard(record);
        // True although nothing runs: false would make StartOrWait write to the discarded record.
        return true;
    }
    s_workers[s_workerCount++] = WorkerSlot{thread, record};
    return true;
}

void Http_Process()
{
    for (int32_t i = 0; i < s_workerCount; ++i) {
        HTTP_REQ_CONTEXT_WIN32* record = s_workers[i].record;
        if (!record->workerEnded.load()) continue;
        if (record->errorText && s_errorLog.load()) DebugConsole->Output("HttpError:%s\n", record->errorText);
        ReleaseSlot(i);
        // Stored after the join: from this state on the queue may deliver the record, which a live
        // thread must not still be using.
        record->state.store(ASYNC_STATE_FINISHED);
        // A release from a full table leaves 7 and looks for a waiting request. One from 7 leaves
        // 6 and skips the walk, since requests are parked only while 8 run.
        if (s_workerCount >= kHttpMaxWorkers - 1) {
            if (HTTP_REQ_CONTEXT_WIN32* waiting = OldestWaiting()) {
                const int32_t state = waiting->state.load();
                // Takes the record out of the waiting range, so OldestWaiting cannot pick it a
                // second time.
                waiting->state.store(ASYNC_STATE_RUNNING);
                Http_StartWorker(waiting, RoutineFor(state));
            }
        }
    }
}

void Http_StopWorkers()
{
    // All are told before the first wait, so the transfers wind down side by side instead of one
    // after another.
    for (int32_t i = 0; i < s_workerCount; ++i) s_workers[i].record->cancelled.store(true);
    while (s_workerCount > 0) {
        HTTP_REQ_CONTEXT_WIN32* record = s_workers[0].record;
        // The last entry moves to place 0, so place 0 is the next to collect until none is left.
        ReleaseSlot(0);
        record->state.store(ASYNC_STATE_FINISHED);
    }
}

int32_t Http_RunningWorkers() { return s_workerCount; }

void Http_SetErrorLog() { s_errorLog.store(true); }
bool Http_ErrorLogSet() { return s_errorLog.load(); }

void Http_ResetForTesting()
{
    Http_StopWorkers();
    s_errorLog.store(false);
}

void Http_ReportError(const char* operation, const char* text)
{
    DebugConsole->Output("%s: %s\n", operation, text ? text : "");
}

void Http_RecordError(const char* operation, const char* text, HTTP_REQ_CONTEXT_WIN32* record)
{
    // The buffer is made once and reused, so a later error replaces the earlier one. Longer text
    // is cut to 511 bytes and a zero byte.
    if (!record->errorText) record->errorText = static_cast<char*>(KV_ALLOC(kHttpErrorTextSize, true));
    std::snprintf(record->errorText, kHttpErrorTextSize, "%s: %s", operation, text ? text : "");
}
