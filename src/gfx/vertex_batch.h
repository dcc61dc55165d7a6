// The one vertex batch every drawing path ends in. A caller asks for room for
// n vertices of a primitive type, texture and vertex format, writes them in
// place, and consecutive compatible requests become one draw. Fans are drawn
// as triangle lists, so fans and triangle lists of one texture, format and
// state share a draw too: a fan is turned into its triangles in place when
// the next request or the flush comes (its vertices are written by then). Anything that
// changes device-visible state flushes the batch first; the flush copies it
// into a ring of dynamic device buffers (no-overwrite within a frame, discard
// across frames), draws, and only then sends the dirty GPU state, so the
// vertices drawn used the state current when they were collected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu.h"

struct GPUTexture;

// Primitive types.
constexpr int32_t kPrimPointList = 1;
constexpr int32_t kPrimLineList = 2;
constexpr int32_t kPrimLineStrip = 3;
constexpr int32_t kPrimTriangleList = 4;
constexpr int32_t kPrimTriangleStrip = 5;
constexpr int32_t kPrimTriangleFan = 6;

// Built-in vertex formats, named by their stride.
constexpr uint32_t kFormatColour = 16;     // x, y, z; colour
constexpr uint32_t kFormatTextured = 24;   // u, v; colour; x, y, z
constexpr uint32_t kFormat3D = 36;         // x, y, z; nx, ny, nz; colour; u, v
constexpr uint32_t kUserFormatBit = 0x1000000;

struct VertexBatch {
    int32_t type = -1;  // -1: empty and closed
    GPUTexture* texture = nullptr;
    uint32_t format = 0;
    uint32_t stride = 0;
    bool neverMerge = true;
    std::vector<uint8_t> staging;
    uint32_t capacityVerts = 0;  // staging bytes / stride when it last grew
    uint32_t count = 0;
    // Where the fan at the tail of a triangle-list batch begins (it runs to
    // `count`), not yet turned into triangles; kNoFan when there is none.
    static constexpr uint32_t kNoFan = UINT32_MAX;
    uint32_t fanStart = kNoFan;
    // Where the run of quads at the tail of a triangle-list batch begins (it
    // runs to `count`, four corners a quad, see AllocQuads), not yet written
    // out as their six vertices; kNoQuads when there is none. A batch of
    // quads alone is drawn as quads, which a software vertex stage shades a
    // third fewer vertices for.
    static constexpr uint32_t kNoQuads = UINT32_MAX;
    uint32_t quadStart = kNoQuads;
    // The stage batch textures are bound to; -1 binds none.
    int textureStage = 0;
};

struct GPUVertexBuffer {
    static constexpr uint32_t kDynamic = 0x2;
    uint32_t flags = 0;
    gpu::Handle buffer = 0;
    uint32_t format = 0;
    uint32_t stride = 0;
    size_t writeOffset = 0;
    size_t size = 0;
    uint64_t frame = 0;  // frame number of last use

    bool Create(uint32_t formatCode, uint32_t vertexCount, uint32_t createFlags);
    void Upload(const void* data, size_t length);
    void Release();
    bool IsValid() const { return true; }
};

// Records are appended and never removed until FreeVertexBufferRing.
struct VertexBufferRing {
    std::vector<std::unique_ptr<GPUVertexBuffer>> records;
    int current = -1;  // index of the current record
};

// The programs the batch chooses between (by format and lighting).
enum class BatchProgram : int { Colour = 0, Textured = 1, Unlit3D = 2, Lit3D = 3 };
constexpr int kBatchPrograms = 4;

extern VertexBatch g_VertexBatch;
extern VertexBufferRing g_VertexBufferRing;
extern uint64_t g_BatchFrameNumber;

namespace Graphics {
void* AllocVerts(int32_t type, GPUTexture* texture, uint32_t format, int32_t n);
// Room for `quads` quads of four corners each, a, b, c, d, that draw as the
// triangles (a, b, c) and (c, d, a) of a triangle list: the request merges,
// flushes and counts as the 6 * quads vertices of AllocVerts(kPrimTriangleList,
// ...) with those triangles, and draws the same.
void* AllocQuads(GPUTexture* texture, uint32_t format, int32_t quads);
int32_t UnallocVerts(int32_t n);
void Flush();
void DrawVertexBuffer(int32_t type, uint32_t count, uint32_t offset, uint32_t format, GPUTexture* texture,
                      GPUVertexBuffer* buffer);
void DrawBatchVertices(int32_t type, uint32_t count, uint32_t offset, uint32_t format, gpu::Handle buffer);
// A device copy that stands for one batch draw of `texture` at `stage` (-1:
// none): the texture is bound there and the draw counted, as the draw would
// have done, so the frame statistics and the bindings stay those of the draw.
void StandInForDraw(int stage, GPUTexture* texture);
bool FormatHasPositionAndColour(uint32_t usageMask);
bool CanDrawFrozen(int32_t type);
void FreeVertexBufferRing();
// Frees the ring and makes the four built-in programs and the built-in
// formats' layouts on the current device (otherwise made on first use).
void CreateBuiltinShaders();
// Advances the frame number and empties the batch without drawing it.
void ResetBatchForFrame();
inline constexpr uint32_t GetMaxBatchVertices() { return 0x4000; }
inline constexpr uint32_t GetVertexBufferChunkSize() { return 0x90000; }
// The stride of a format code; 0 with "Invalid vertex format" printed for an
// unknown user format.
uint32_t VertexFormatStride(uint32_t format);
// The device program the batch uses for `which` (made on first use).
gpu::Handle BatchProgramHandle(BatchProgram which);
}  // namespace Graphics
