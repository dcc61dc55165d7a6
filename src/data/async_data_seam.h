// Stand-in until the HTTP client and buffers are built: the asynchronous queue
// finds no HTTP request to run and no buffer to free.
#pragma once

#include <cstdint>

// The HTTP scheduler: finishes requests of ended worker threads and starts
// waiting ones.
void Http_Process();
// Frees the buffer with the id (a posted event's buffer).
void Buffer_Delete(int32_t bufferId);
