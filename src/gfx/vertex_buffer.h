// Vertex buffers: geometry a game builds vertex by vertex in one of its
// vertex formats, keeps, and draws any number of times, either through the
// shared batch or, once frozen, from a static device buffer. A buffer's
// script value is its index in the table.
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"

struct GPUVertexBuffer;
struct VertexFormat;
struct VertexFormatElement;

struct VertexBuffer {
    uint8_t* data = nullptr;  // tracked allocation; null once frozen
    uint32_t capacity = 0;    // bytes of data
    int32_t writeOffset = 0;  // start of the vertex being written
    int32_t elementIndex = 0;  // next element of the vertex (unchecked writers)
    int32_t elementCount = 0;
    uint32_t writtenMask = 0;  // elements of the current vertex written (checked writers)
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t buildingFormat = -1;  // -1: not building
    int32_t submitFormat = -1;    // -1: not drawable yet
    VertexFormat* format = nullptr;  // the building format's record while building
    GPUVertexBuffer* gpuBuffer = nullptr;
};

// The largest data block (byte offsets are 32-bit signed).
inline constexpr uint32_t kMaxVertexBufferBytes = 0x7FFFFFFFu;

// A new buffer with a zeroed block of `size` bytes; -1 when it cannot be made.
int32_t VertexBuffer_Create(uint32_t size);
// Null outside the table or for an empty slot.
VertexBuffer* VertexBuffer_Get(int32_t index);
// Frees the block, the GPU buffer and the record; false for a bad index.
bool VertexBuffer_Delete(int32_t index);
// Copies the written bytes into a static device buffer and frees the block;
// on failure the buffer stays unfrozen and drawable.
void VertexBuffer_Freeze(VertexBuffer* buffer);
// Draws the buffer with primitive type `type` and `texture` (a device
// texture or null); the caller has checked the type and the submit format.
void VertexBuffer_Draw(int32_t type, struct GPUTexture* texture, VertexBuffer* buffer);
// Grows the block by the builder's rule (capacity + stride + capacity / 2)
// until a vertex of `stride` bytes fits at the write offset; false when it
// cannot grow (the block is left as it was).
bool VertexBuffer_EnsureVertexRoom(VertexBuffer* buffer, uint32_t stride);
// Display shutdown: every GPU buffer is released; the records stay.
void VertexBuffer_ReleaseGPUBuffers();
// Frees every buffer (end of game, tests).
void VertexBuffer_FreeAll();
int32_t VertexBuffer_TableCapacity();

// The 23 vertex_ built-ins, checked forms.
void InitVertexBuilderFunctions();
// Release mode: the 14 writers, vertex_submit and vertex_freeze switch
// between their checked and unchecked forms.
void VertexBuilder_SelectHandlers(bool checks);
