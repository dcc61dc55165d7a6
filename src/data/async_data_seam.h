// Minimal: what the asynchronous queue asks of the HTTP client and the
// buffers, until they are built: no HTTP request waits or runs, and no buffer
// exists to free.
#pragma once

#include <cstdint>

// The HTTP scheduler: finishes requests of ended worker threads and starts
// waiting ones.
void Http_Process();
// Frees the buffer with the id (a posted event's buffer).
void Buffer_Delete(int32_t bufferId);
