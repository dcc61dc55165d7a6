#include "gfx/vertex_batch.h"

#include <bit>
#include <cstring>

#include "core/console.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/vertex_format.h"

VertexBatch g_VertexBatch;
VertexBufferRing g_VertexBufferRing;
uint64_t g_BatchFrameNumber = 0;

bool GPUVertexBuffer::Create(uint32_t formatCode, uint32_t vertexCount, uint32_t createFlags)
{
    format = formatCode;
    stride = Graphics::VertexFormatStride(formatCode);
    flags = createFlags;
    size = static_cast<size_t>(vertexCount) * stride;
    if (gpu::Device* d = Graphics::Device()) buffer = d->CreateVertexBuffer(size, (createFlags & kDynamic) != 0);
    return true;
}

void GPUVertexBuffer::Upload(const void* data, size_t length)
{
    gpu::Device* d = Graphics::Device();
    if (buffer == 0 || d == nullptr) return;
    d->UpdateBuffer(buffer, data, length < size ? length : size);
}

void GPUVertexBuffer::Release()
{
    if (gpu::Device* d = Graphics::Device(); d && buffer) d->Release(buffer);
    buffer = 0;
}

namespace Graphics {

uint32_t VertexFormatStride(uint32_t format)
{
    if ((format & kUserFormatBit) == 0) return format;
    if (const VertexFormat* f = FindVertexFormat(format)) return f->stride;
    DebugConsole->Output("Invalid vertex format: 0x%x\n", format);
    return 0;
}

void* AllocVerts(int32_t type, GPUTexture* texture, uint32_t format, int32_t n)
{
    VertexBatch& b = g_VertexBatch;
    if (n < 0) return nullptr;
    const uint32_t count = static_cast<uint32_t>(n);
    size_t neededVerts;
    if (b.texture == texture && b.type == type && b.format == format && g_GPUState.anyDirty == 0 && !b.neverMerge &&
        static_cast<uint64_t>(b.count) + count <= b.capacityVerts) {
        neededVerts = static_cast<size_t>(b.count) + count;
    } else {
        const uint32_t c0 = b.count;
        Flush();
        const uint32_t stride = VertexFormatStride(format);
        // An unknown user format has no stride to size the room by; the
        // callers stop on null.
        if (stride == 0) return nullptr;
        b.type = type;
        b.texture = texture;
        b.format = format;
        b.stride = stride;
        b.neverMerge = type == kPrimLineStrip || type == kPrimTriangleStrip || type == kPrimTriangleFan;
        const uint64_t overflow = static_cast<uint64_t>(c0) + count;
        const uint32_t slack = overflow > b.capacityVerts && overflow <= GetMaxBatchVertices() ? c0 : 0;
        b.count = 0;
        neededVerts = static_cast<size_t>(slack) + count;
    }
    const size_t neededBytes = neededVerts * b.stride;
    if (neededBytes > b.staging.size()) {
        b.staging.resize(std::bit_ceil(neededBytes));
        b.capacityVerts = static_cast<uint32_t>(b.staging.size() / b.stride);
    }
    uint8_t* room = b.staging.data() + static_cast<size_t>(b.count) * b.stride;
    b.count += count;
    return room;
}

int32_t UnallocVerts(int32_t n)
{
    g_VertexBatch.count -= static_cast<uint32_t>(n);
    return n;
}

namespace {

// The ring record the next `bytes` go to, with its write offset set.
GPUVertexBuffer* PickRingBuffer(size_t bytes, uint32_t stride)
{
    VertexBufferRing& ring = g_VertexBufferRing;
    const int total = static_cast<int>(ring.records.size());
    if (ring.current >= 0) {
        GPUVertexBuffer& cur = *ring.records[static_cast<size_t>(ring.current)];
        const size_t offset = (cur.writeOffset + stride - 1) / stride * stride;
        if (offset + bytes <= cur.size) {
            cur.writeOffset = offset;
            return &cur;
        }
        for (int i = (ring.current + 1) % total; i != ring.current; i = (i + 1) % total) {
            GPUVertexBuffer& r = *ring.records[static_cast<size_t>(i)];
            if (r.size >= bytes && r.frame < g_BatchFrameNumber) {
                ring.current = i;
                r.writeOffset = 0;
                return &r;
            }
        }
    }
    auto made = std::make_unique<GPUVertexBuffer>();
    const size_t chunk = bytes > GetVertexBufferChunkSize() ? bytes : GetVertexBufferChunkSize();
    made->format = g_VertexBatch.format;
    made->stride = stride;
    made->flags = GPUVertexBuffer::kDynamic;
    made->size = chunk / stride * stride;
    if (gpu::Device* d = Device()) made->buffer = d->CreateVertexBuffer(made->size, true);
    ring.records.push_back(std::move(made));
    ring.current = total;
    return ring.records.back().get();
}

void CopyVertices(uint8_t* to, const VertexBatch& b)
{
    const size_t stride = b.stride;
    if (b.count == 0) return;
    if (b.type != kPrimTriangleFan) {
        std::memcpy(to, b.staging.data(), b.count * stride);
        return;
    }
    const uint8_t* v = b.staging.data();
    for (uint32_t i = 1; i + 1 < b.count; ++i) {
        std::memcpy(to, v, stride);
        std::memcpy(to + stride, v + i * stride, stride * 2);
        to += stride * 3;
    }
}

void CloseBatch()
{
    VertexBatch& b = g_VertexBatch;
    b.type = -1;
    b.neverMerge = true;
    b.count = 0;
}

}  // namespace

void Flush()
{
    VertexBatch& b = g_VertexBatch;
    if (b.type < 0) {
        GPUState_ApplyDirty();
        return;
    }
    int32_t drawType = b.type;
    uint32_t drawCount = b.count;
    if (b.type == kPrimTriangleFan) {
        if (b.count < 3) {
            // Nothing to draw, and nothing to take from the ring.
            CloseBatch();
            GPUState_ApplyDirty();
            return;
        }
        drawType = kPrimTriangleList;
        drawCount = (b.count - 2) * 3;
    }
    const size_t bytes = static_cast<size_t>(drawCount) * b.stride;
    gpu::Device* device = Device();
    if (device != nullptr) {
        GPUVertexBuffer* vb = PickRingBuffer(bytes, b.stride);
        const gpu::MapMode mode = vb->writeOffset != 0 ? gpu::MapMode::NoOverwrite : gpu::MapMode::Discard;
        vb->frame = g_BatchFrameNumber;
        if (void* mapped = vb->buffer ? device->Map(vb->buffer, vb->writeOffset, bytes, mode) : nullptr) {
            CopyVertices(static_cast<uint8_t*>(mapped), b);
            device->Unmap(vb->buffer);
        }
        if (b.textureStage >= 0) SetTexture(b.textureStage, b.texture);
        DrawBatchVertices(drawType, drawCount, static_cast<uint32_t>(vb->writeOffset), b.format, vb->buffer);
        vb->writeOffset += bytes;
    }
    ++DrawCallCount;
    CloseBatch();
    GPUState_ApplyDirty();
}

void DrawVertexBuffer(int32_t type, uint32_t count, uint32_t offset, uint32_t format, GPUTexture* texture,
                      GPUVertexBuffer* buffer)
{
    if (buffer == nullptr) return;
    Flush();
    if (g_VertexBatch.textureStage >= 0) SetTexture(g_VertexBatch.textureStage, texture);
    DrawBatchVertices(type, count, offset, format, buffer->buffer);
    ++DrawCallCount;
}

bool FormatHasPositionAndColour(uint32_t usageMask)
{
    const uint32_t both = kVertexUsagePosition | kVertexUsageColour;
    return (usageMask & both) == both;
}

bool CanDrawFrozen(int32_t type) { return type != kPrimTriangleFan; }

void ResetBatchForFrame()
{
    ++g_BatchFrameNumber;
    g_VertexBatch.type = -1;
    g_VertexBatch.count = 0;
}

}  // namespace Graphics
