// Stand-in until the HTTP client is built: the asynchronous queue finds no
// HTTP request to run, and a GET finishes at once without data (no reply:
// HTTP status 0).
#pragma once

#include "game/async_queue.h"

// The HTTP scheduler: finishes requests of ended worker threads and starts
// waiting ones.
void Http_Process();

// Queues a GET of the address whose record, already finished without data,
// the next asynchronous pass completes with the callbacks.
HTTP_REQ_CONTEXT* Http_Get(const char* url, AsyncResultCallback result, AsyncCleanupCallback cleanup, void* payload);
