#include "gfx/vertex_batch.h"

#include <algorithm>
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

namespace {

// The triangles of a fan of n vertices take 3 (n - 2) vertices; fewer than
// three vertices draw nothing.
uint64_t FanListVerts(uint64_t n) { return n < 3 ? 0 : 3 * (n - 2); }

// The triangles of n quad corners take 6 (n / 4) vertices.
uint64_t QuadListVerts(uint64_t n) { return n / 4 * 6; }

// The vertices the batch holds once its fan (the whole batch for type 6, or
// the tail one) is turned into triangles.
uint64_t SettledCount(const VertexBatch& b)
{
    if (b.type == kPrimTriangleFan) return FanListVerts(b.count);
    if (b.quadStart < b.count) return b.quadStart + QuadListVerts(b.count - b.quadStart);
    if (b.fanStart >= b.count) return b.count;
    return b.fanStart + FanListVerts(b.count - b.fanStart);
}

// Turns the batch's fan into triangles (v0, vk, vk+1) in place, so the batch
// becomes a plain triangle list. Triangle k goes to 3k; written from the last
// to the second (the first is the fan's first three vertices already), each
// write lands past every vertex the triangles before it still read.
void SettleFan(VertexBatch& b)
{
    uint32_t start = 0;
    if (b.type == kPrimTriangleFan) {
        b.type = kPrimTriangleList;
        b.neverMerge = false;
    } else if (b.fanStart < b.count) {
        start = b.fanStart;
    } else {
        b.fanStart = VertexBatch::kNoFan;
        return;
    }
    b.fanStart = VertexBatch::kNoFan;
    uint32_t n = b.count - start;
    if (n < 3) {
        b.count = start;
        return;
    }
    const size_t stride = b.stride;
    uint8_t* v = b.staging.data() + static_cast<size_t>(start) * stride;
    // A fan closed on its first vertex (a filled rectangle) ends in a
    // triangle of no area, which fills no pixel: it is left out. Wireframe
    // would draw its edge, so it stays there. The batch draws with the state
    // sent last (a flush comes before the dirty state is sent).
    const uint32_t fill = g_GPUState.appliedRender[kRS_FillMode];
    if (n > 3 && fill != 1 && fill != 2 && std::memcmp(v + (n - 1) * stride, v, stride) == 0) --n;
    for (uint32_t k = n - 3; k >= 1; --k) {
        std::memcpy(v + (3 * k + 2) * stride, v + (k + 2) * stride, stride);
        std::memcpy(v + (3 * k + 1) * stride, v + (k + 1) * stride, stride);
        std::memcpy(v + 3 * k * stride, v, stride);
    }
    b.count = start + 3 * (n - 2);
}

// Writes the batch's tail quads out as their triangles (a, b, c), (c, d, a)
// in place. Quad k's corners at 4k go to 6k: written from the last quad to
// the first, and within a quad from its end, each write lands past every
// corner still to be read.
void SettleQuads(VertexBatch& b)
{
    const uint32_t start = b.quadStart;
    b.quadStart = VertexBatch::kNoQuads;
    if (start >= b.count) return;
    const uint32_t quads = (b.count - start) / 4;
    const size_t stride = b.stride;
    uint8_t* v = b.staging.data() + static_cast<size_t>(start) * stride;
    for (uint32_t k = quads; k-- > 0;) {
        const uint8_t* from = v + 4 * static_cast<size_t>(k) * stride;
        uint8_t* to = v + 6 * static_cast<size_t>(k) * stride;
        std::memcpy(to + 5 * stride, from, stride);
        std::memcpy(to + 4 * stride, from + 3 * stride, stride);
        std::memmove(to + 3 * stride, from + 2 * stride, stride);
        std::memmove(to, from, 3 * stride);
    }
    b.count = start + 6 * quads;
}

bool FanOrList(int32_t type) { return type == kPrimTriangleFan || type == kPrimTriangleList; }

}  // namespace

void* AllocVerts(int32_t type, GPUTexture* texture, uint32_t format, int32_t n)
{
    VertexBatch& b = g_VertexBatch;
    if (n < 0) return nullptr;
    const uint32_t count = static_cast<uint32_t>(n);
    const bool sameState = b.texture == texture && b.format == format && g_GPUState.anyDirty == 0;
    const bool fanMerge = sameState && FanOrList(b.type) && FanOrList(type);
    // What the batch would hold with this request appended (a fan counted as
    // its triangles, which are written where it stands).
    const uint64_t merged = fanMerge ? SettledCount(b) + (type == kPrimTriangleFan
                                                              ? std::max<uint64_t>(count, FanListVerts(count))
                                                              : count)
                                     : static_cast<uint64_t>(b.count) + count;
    size_t neededVerts;
    if (sameState && b.type == type && !b.neverMerge && b.fanStart == VertexBatch::kNoFan &&
        merged <= b.capacityVerts) {
        SettleQuads(b);
        neededVerts = static_cast<size_t>(b.count) + count;
    } else if (fanMerge && merged <= b.capacityVerts) {
        // A fan joins or follows a triangle list: the one before becomes
        // triangles now, a new fan when the next request or the flush comes.
        // The room checked above holds the new fan's triangles too.
        SettleQuads(b);
        SettleFan(b);
        if (type == kPrimTriangleFan) b.fanStart = b.count;
        neededVerts = static_cast<size_t>(b.count) + count;
    } else {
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
        // A batch that overflowed grows the block to what it would have
        // needed, so that the next batch of that size fits.
        const bool grow = merged > b.capacityVerts && merged <= GetMaxBatchVertices();
        b.count = 0;
        neededVerts = grow ? static_cast<size_t>(merged) : count;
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

void* AllocQuads(GPUTexture* texture, uint32_t format, int32_t quads)
{
    VertexBatch& b = g_VertexBatch;
    if (quads <= 0 || quads > INT32_MAX / 6) return AllocVerts(kPrimTriangleList, texture, format, quads > 0 ? -1 : quads);
    const uint32_t corners = 4 * static_cast<uint32_t>(quads);
    // More quads for the open run, where AllocVerts would merge their six
    // vertices each (the same test).
    if (b.quadStart != VertexBatch::kNoQuads && b.texture == texture && b.format == format &&
        g_GPUState.anyDirty == 0 && SettledCount(b) + 6 * static_cast<uint64_t>(quads) <= b.capacityVerts) {
        uint8_t* room = b.staging.data() + static_cast<size_t>(b.count) * b.stride;
        b.count += corners;
        return room;
    }
    // Otherwise the triangles' request decides; it leaves no quads open.
    auto* room = static_cast<uint8_t*>(AllocVerts(kPrimTriangleList, texture, format, 6 * quads));
    if (room == nullptr) return nullptr;
    b.count -= 2 * static_cast<uint32_t>(quads);
    b.quadStart = b.count - corners;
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
    b.fanStart = VertexBatch::kNoFan;
    b.quadStart = VertexBatch::kNoQuads;
}

}  // namespace

void Flush()
{
    VertexBatch& b = g_VertexBatch;
    if (b.type < 0) {
        GPUState_ApplyDirty();
        return;
    }
    if (b.fanStart != VertexBatch::kNoFan) {
        SettleFan(b);
        if (b.count == 0) {
            // Only a fan too short to draw was left.
            CloseBatch();
            GPUState_ApplyDirty();
            return;
        }
    }
    // Quads alone draw as quads; after other triangles, as triangles.
    const bool quads = b.quadStart == 0 && b.count <= gpu::kMaxQuadListVertices;
    if (b.quadStart != VertexBatch::kNoQuads && !quads) SettleQuads(b);
    int32_t drawType = quads ? static_cast<int32_t>(gpu::kQuadList) : b.type;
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

void StandInForDraw(int stage, GPUTexture* texture)
{
    if (stage >= 0) SetTexture(stage, texture);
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
    g_VertexBatch.fanStart = VertexBatch::kNoFan;
    g_VertexBatch.quadStart = VertexBatch::kNoQuads;
}

}  // namespace Graphics
