// Stand-in until the HTTP client and buffers are built: the asynchronous queue
// finds no HTTP request to run and no buffer to free, and a GET finishes at
// once without data (no reply: HTTP status 0).
#pragma once

#include <cstdint>

#include "game/async_queue.h"

// The HTTP scheduler: finishes requests of ended worker threads and starts
// waiting ones.
void Http_Process();
// Frees the buffer with the id (a posted event's buffer).
void Buffer_Delete(int32_t bufferId);

// Queues a GET of the address whose record, already finished without data,
// the next asynchronous pass completes with the callbacks.
HTTP_REQ_CONTEXT* Http_Get(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload);
