// The HTTP client: requests carried out by worker threads (at most 8 at a
// time) over the platform's HTTP layer, delivered to the game through the
// asynchronous request queue as "ev_web_async" events.
//
// A request is a record of the queue. It is started at once when a worker is
// free, or waits in state 8 (POST), 9 (GET) or 10 (general request) until the
// scheduler (Http_Process, once per frame on the main thread) collects a
// finished worker; the oldest waiting request then starts. A worker sets 5 or
// 6 while sending and 3 while the body arrives (the queue then raises one
// progress event a frame); the scheduler sets 7 once the worker has ended and
// the next pass delivers the result through the record's result callback.
//
// Threads: a worker touches only its own record. The fields the main thread
// reads while the worker runs (state, length, content length, status) are
// atomics; the data block and error text are read only after the scheduler
// has seen the worker end. The worker table is the main thread's alone.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/async_queue.h"

struct HttpTransferHandle;

constexpr int32_t kHttpBlockSize = 0x20000;
constexpr int32_t kHttpMaxWorkers = 8;
constexpr int32_t kHttpErrorTextSize = 512;
// A declared length pre-sizes the data block only up to this; beyond it the
// block grows as bytes arrive.
constexpr int32_t kHttpMaxPresize = 64 * 1024 * 1024;

struct HTTP_REQ_CONTEXT_WIN32 : HTTP_REQ_CONTEXT {
    HTTP_REQ_CONTEXT_WIN32(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload);
    // Closes the transfer handle and frees the error text.
    ~HTTP_REQ_CONTEXT_WIN32() override;

    HttpTransferHandle* transfer = nullptr;  // the layer's handle for this request
    int32_t bodyLength = 0;                  // bytes of data sent as the request body
    char* errorText = nullptr;               // null, or kHttpErrorTextSize bytes
    uint32_t (*worker)(HTTP_REQ_CONTEXT_WIN32* record) = nullptr;
    std::atomic<bool> workerEnded{false};
    std::atomic<bool> cancelled{false};
};

struct HTTP_REQ_CONTEXT_FULL : HTTP_REQ_CONTEXT_WIN32 {
    using HTTP_REQ_CONTEXT_WIN32::HTTP_REQ_CONTEXT_WIN32;
    ~HTTP_REQ_CONTEXT_FULL() override;

    char* method = nullptr;
    char* headers = nullptr;
};

// The new record's id (it runs or waits); -1 and no request when the HTTP
// layer cannot start. A record whose worker cannot be made is discarded
// after its cleanup callback ran.
int32_t Http_Get(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload);
int32_t Http_Post(const char* url, const char* body, AsyncResultCallback result,
                  AsyncCleanupCallback cleanup, void* payload);
// bodyLength < 0: body is a text sent whole; otherwise bodyLength bytes.
int32_t Http_Request(const char* url, const char* method, const char* headers, const void* body,
                     AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload, int32_t bodyLength);

using HttpWorkerRoutine = uint32_t (*)(HTTP_REQ_CONTEXT_WIN32* record);
uint32_t Http_GetWorker(HTTP_REQ_CONTEXT_WIN32* record);
uint32_t Http_PostWorker(HTTP_REQ_CONTEXT_WIN32* record);
uint32_t Http_RequestWorker(HTTP_REQ_CONTEXT_WIN32* record);

// False when 8 workers run. A thread that cannot be made reports
// "Create Http Thread" and discards the record (true is still returned).
bool Http_StartWorker(HTTP_REQ_CONTEXT_WIN32* record, HttpWorkerRoutine routine);

// The scheduler: collects ended workers (state 7) and starts waiting requests.
void Http_Process();

// Abandons every running transfer and waits for its worker (shutdown and
// tests); the records stay in the queue.
void Http_StopWorkers();
int32_t Http_RunningWorkers();

// Set by the request built-ins and the URL loaders of sprites and
// backgrounds; while set, ended requests print their error text.
void Http_SetErrorLog();
bool Http_ErrorLogSet();
void Http_ResetForTesting();

// "<operation>: <text>" to the debug console / into the record's error text.
void Http_ReportError(const char* operation, const char* text);
void Http_RecordError(const char* operation, const char* text, HTTP_REQ_CONTEXT_WIN32* record);

// Request header lines (key ": " value CR LF) from a ds_map, in its order;
// "" for no map. A "Content-Length" entry is read as a number: the content
// length becomes it when that was below 0 or it is smaller, and the line
// carries the content length. Entries whose key or value holds CR or LF are
// left out. A tracked text (free with KV_FREE).
char* Http_BuildHeaderText(int32_t mapId, int32_t* contentLength);

// Result callbacks (each gives 62).
int32_t Http_StringResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId);
// payload: the resolved file name (tracked; freed here).
int32_t Http_FileResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId);
// payload: the target buffer's index, its in-use count raised by the caller.
int32_t Http_BufferResult(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId);
// Cleanup for Http_FileResult: frees a name the result did not take.
void Http_FreeFileName(HTTP_REQ_CONTEXT* record);
// Cleanup for Http_BufferResult: lowers the in-use count the result did not.
void Http_ReleaseBuffer(HTTP_REQ_CONTEXT* record);
// The payload naming a buffer index, and back.
void* Http_BufferPayload(int32_t bufferId);
