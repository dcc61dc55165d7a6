/*
 * Keeps vertex buffers in a table whose slot number is the script's handle, and draws them. A
 * buffer starts with a CPU block, which the writers enlarge through VertexBuffer_EnsureVertexRoom
 * as vertices are added. VertexBuffer_Freeze trades that block for a device buffer, and from then
 * on VertexBuffer_Draw goes to the device buffer instead of the batch. An unfrozen buffer is
 * copied into the shared batch at each draw, in pieces when it is too large for one request.
 */
#include "gfx/vertex_buffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/memory_manager.h"
#include "gfx/gpu_device.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_format.h"

namespace {

// Deleted slots stay as null and the lowest one is reused first, so the indices of live buffers
// never move.
std::vector<VertexBuffer*> s_vertexBuffers;  // size is the table's capacity

void FreeRecord(VertexBuffer* b)
{
    if (b == nullptr) return;
    if (b->data) KV_FREE(b->data);
    if (b->gpuBuffer) {
        b->gpuBuffer->Release();
        delete b->gpuBuffer;
    }
    delete b;
}

// Vertices per primitive for the split draw; 0 for strips and fans.
uint32_t VerticesPerPrimitive(int32_t type)
{
    switch (type) {
    case kPrimPointList: return 1;
    case kPrimLineList: return 2;
    case kPrimTriangleList: return 3;
    default: return 0;
    }
}

void CopyIntoBatch(int32_t type, GPUTexture* texture, uint32_t format, const uint8_t* from, uint32_t count,
                   uint32_t stride)
{
    void* to = Graphics::AllocVerts(type, texture, format, int32_t(count));
    if (to) std::memcpy(to, from, size_t(count) * stride);
}

}  // namespace

int32_t VertexBuffer_Create(uint32_t size)
{
    if (size > kMaxVertexBufferBytes) return -1;
    auto* b = new VertexBuffer();
    // A zero-size block still gets storage, so data is null only when frozen.
    b->data = static_cast<uint8_t*>(KV_ALLOC(std::max<uint32_t>(size, 1), true));
    if (b->data == nullptr) {
        delete b;
        return -1;
    }
    b->capacity = size;
    size_t slot = 0;
    while (slot < s_vertexBuffers.size() && s_vertexBuffers[slot] != nullptr) ++slot;
    if (slot == s_vertexBuffers.size()) {
        const size_t old = s_vertexBuffers.size();
        s_vertexBuffers.resize(old == 0 ? 32 : old * 2, nullptr);
        slot = old;
    }
    s_vertexBuffers[slot] = b;
    return int32_t(slot);
}

VertexBuffer* VertexBuffer_Get(int32_t index)
{
    if (index < 0 || size_t(index) >= s_vertexBuffers.size()) return nullptr;
    return s_vertexBuffers[size_t(index)];
}

bool VertexBuffer_Delete(int32_t index)
{
    VertexBuffer* b = VertexBuffer_Get(index);
    if (b == nullptr) return false;
    FreeRecord(b);
    // Clearing the slot makes a second delete return false and lets the next creation take this
    // index.
    s_vertexBuffers[size_t(index)] = nullptr;
    return true;
}

int32_t VertexBuffer_TableCapacity() { return int32_t(s_vertexBuffers.size()); }

bool VertexBuffer_EnsureVertexRoom(VertexBuffer* b, uint32_t stride)
{
    uint64_t capacity = b->capacity;
    const uint64_t needed = uint64_t(uint32_t(b->writeOffset)) + stride;
    // The sums are 64-bit, so neither the end of the vertex nor the growth can wrap. With a
    // capacity of 256, a write offset of 240 and a stride of 24, 264 bytes are needed and one step
    // gives 256 + 24 + 128 = 408.
    if (capacity >= needed) return true;
    while (capacity < needed) capacity = capacity + stride + capacity / 2;
    if (capacity > kMaxVertexBufferBytes) return false;
    void* grown = KV_REALLOC(b->data, size_t(capacity));
    if (grown == nullptr) return false;
    b->data = static_cast<uint8_t*>(grown);
    b->capacity = uint32_t(capacity);
    return true;
}

void VertexBuffer_Freeze(VertexBuffer* b)
{
    auto* gpu = new GPUVertexBuffer();
    const bool made = gpu->Create(uint32_t(b->submitFormat), uint32_t(b->vertexCount), 0) && gpu->buffer != 0;
    if (!made) {
        gpu->Release();
        delete gpu;
        b->gpuBuffer = nullptr;
        return;
    }
    gpu->Upload(b->data, size_t(uint32_t(b->writeOffset)));
    b->gpuBuffer = gpu;
    b->frozen = true;
    KV_FREE(b->data);
    b->data = nullptr;
}

void VertexBuffer_Draw(int32_t type, GPUTexture* texture, VertexBuffer* b)
{
    const uint32_t format = uint32_t(b->submitFormat);
    if (b->frozen) {
        // A GPU copy lost at a display shutdown cannot be made again: the
        // CPU data went at the freeze.
        if (b->gpuBuffer == nullptr) return;
        // Vertices collected earlier must reach the device first, or this direct draw would
        // overtake them.
        Graphics::Flush();
        Graphics::DrawVertexBuffer(type, uint32_t(b->vertexCount), 0, format, texture, b->gpuBuffer);
        return;
    }
    const uint32_t stride = Graphics::VertexFormatStride(format);
    if (stride == 0 || b->data == nullptr || b->vertexCount <= 0) return;
    // Never more vertices than the block holds.
    const uint64_t held = std::min<uint64_t>(b->capacity, uint32_t(b->writeOffset)) / stride;
    // A vertex whose bytes are incomplete is left out: with 100 bytes written and a stride of 24,
    // at most 4 vertices are drawn whatever vertexCount says.
    const uint32_t count = uint32_t(std::min<uint64_t>(uint64_t(b->vertexCount), held));
    if (count == 0) return;
    const uint64_t bytes = uint64_t(count) * stride;
    if (bytes < Graphics::GetVertexBufferChunkSize() && count < Graphics::GetMaxBatchVertices()) {
        CopyIntoBatch(type, texture, format, b->data, count, stride);
        return;
    }
    const uint32_t perPrimitive = VerticesPerPrimitive(type);
    // Strips and fans share vertices between neighbouring primitives, so a plain cut would lose
    // some; one too large for a single request is not drawn.
    if (perPrimitive == 0) return;
    uint32_t chunk = std::min<uint32_t>(Graphics::GetVertexBufferChunkSize() / stride, Graphics::GetMaxBatchVertices());
    // Each piece must end on a whole primitive. For triangles of stride 24 the limit is 16384
    // vertices, cut to 16383, so 20000 vertices go out as 16383 and 3617.
    chunk -= chunk % perPrimitive;
    // A zero chunk would keep the loop below from ever advancing.
    if (chunk == 0) return;
    for (uint32_t done = 0; done < count;) {
        const uint32_t n = std::min(chunk, count - done);
        CopyIntoBatch(type, texture, format, b->data + size_t(done) * stride, n, stride);
        done += n;
    }
}

void VertexBuffer_ReleaseGPUBuffers()
{
    for (VertexBuffer* b : s_vertexBuffers)
        if (b && b->gpuBuffer) {
            b->gpuBuffer->Release();
            delete b->gpuBuffer;
            b->gpuBuffer = nullptr;
        }
}

void VertexBuffer_FreeAll()
{
    for (VertexBuffer*& b : s_vertexBuffers) {
        FreeRecord(b);
        b = nullptr;
    }
    // With the size back at 0, the next creation builds a table of 32 slots and starts again at
    // index 0.
    s_vertexBuffers.clear();
    s_vertexBuffers.shrink_to_fit();
}
