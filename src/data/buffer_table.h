// The table of buffers: games and subsystems name buffers by index. A freed
// slot is reused by the next creation, the lowest free index first.
#pragma once

#include <cstdint>

#include "core/value.h"
#include "data/buffer.h"

// A new buffer's index. A kind outside 0..4 raises "Unknown buffer type, ..."
// and gives -1 with no slot kept.
int32_t CreateBuffer(int32_t size, int32_t kind, int32_t alignment);
// Fast buffers copy the bytes; other kinds are made over them (freed with
// free() when ownsStorage is set). The used size is size.
int32_t CreateBufferFromMemory(void* bytes, int32_t size, bool ownsStorage, int32_t kind, int32_t alignment);
// Stores a buffer made elsewhere (new'd) in a new slot; its index.
int32_t AddBuffer(IBuffer* buffer);
// Null for an index out of range or an empty slot.
IBuffer* GetBuffer(int32_t index);
void FreeBuffer(int32_t index);
void FreeAllBuffers();
int32_t Buffers_CountUsed(int32_t* capacity);
// Raise "Illegal Buffer Index %d" and give -1 for an invalid index.
int32_t WriteBytesToBuffer(int32_t index, const void* bytes, int32_t count);
int32_t WriteBufferValue(int32_t index, int32_t type, RValue* value);

// Shutdown: every buffer is freed.
void Buffers_Shutdown();
