/*
 * Turns calls of the vertex_ writers into bytes in a vertex buffer. A WriterSpec describes each
 * writer, and two templates make a checked and an unchecked handler from it, which
 * VertexWriterTable hands out for registration. The checked handler validates through
 * VertexBuilder_Check, finds its element's offset through Pick, and finishes the vertex once the
 * format's bits are all set. The unchecked handler appends its bytes at the write offset and
 * counts calls, so its data is right only if the calls follow the format's order. Both need
 * vertex_begin to have set the building format.
 */
#include "gfx/vertex_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/value.h"
#include "gfx/padded_args.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

// What a writer stores: its element's choice and how its values are read.
struct WriterSpec {
    const char* name;
    // Includes the buffer index in argument 0, so a writer of three floats has 4.
    int32_t argumentCount;
    // When false, `usage` is ignored and the element is chosen by type alone.
    bool byUsage;
    uint32_t usage;
    uint32_t type;
    // At most 16 bytes, the size of four floats, may be written to `out`; the handlers copy
    // exactly the number returned.
    uint32_t (*read)(RValue* args, uint8_t out[16]);  // bytes read
};

template <int N>
uint32_t ReadFloats(RValue* args, uint8_t out[16])
{
    for (int i = 0; i < N; ++i) {
        const float f = GetArgFloat(args, 1 + i);
        std::memcpy(out + 4 * i, &f, 4);
    }
    return 4 * N;
}

uint32_t ReadColourAlpha(RValue* args, uint8_t out[16])
{
    const uint32_t colour = GetArgUInt32(args, 1);
    // An alpha of 0.5 gives 127.5, cut to 127. Values from 1.0 up give 255, and negative ones give
    // 0, as does NaN, which fails both comparisons.
    const double alpha = std::trunc(double(GetArgFloat(args, 2)) * 255.0);
    const uint32_t a = alpha >= 255.0 ? 255u : alpha > 0.0 ? uint32_t(alpha) : 0u;
    // The colour's own top byte is dropped in favour of the alpha: 0x0000FF with alpha 0.5 becomes
    // 0x7F0000FF.
    const uint32_t value = (colour & 0xFFFFFFu) | (a << 24);
    std::memcpy(out, &value, 4);
    return 4;
}

uint32_t ReadArgb(RValue* args, uint8_t out[16])
{
    const uint32_t value = GetArgUInt32(args, 1);
    std::memcpy(out, &value, 4);
    return 4;
}

uint32_t ReadUByte4(RValue* args, uint8_t out[16])
{
    // Values wrap instead of clamping, so 300 is stored as 44.
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(GetArgUInt32(args, 1 + i) & 0xFF);
    return 4;
}

constexpr WriterSpec kPosition{"vertex_position", 3, true, kUsagePosition, kVertexTypeFloat2, ReadFloats<2>};
constexpr WriterSpec kPosition3D{"vertex_position_3d", 4, true, kUsagePosition, kVertexTypeFloat3, ReadFloats<3>};
constexpr WriterSpec kColour{"vertex_colour", 3, true, kUsageColour, kVertexTypeColour, ReadColourAlpha};
constexpr WriterSpec kColor{"vertex_color", 3, true, kUsageColour, kVertexTypeColour, ReadColourAlpha};
constexpr WriterSpec kArgb{"vertex_argb", 2, true, kUsageColour, kVertexTypeColour, ReadArgb};
constexpr WriterSpec kTexcoord{"vertex_texcoord", 3, true, kUsageTexCoord, kVertexTypeFloat2, ReadFloats<2>};
constexpr WriterSpec kNormal{"vertex_normal", 4, true, kUsageNormal, kVertexTypeFloat3, ReadFloats<3>};
constexpr WriterSpec kFloat1{"vertex_float1", 2, false, 0, kVertexTypeFloat1, ReadFloats<1>};
constexpr WriterSpec kFloat2{"vertex_float2", 3, false, 0, kVertexTypeFloat2, ReadFloats<2>};
constexpr WriterSpec kFloat3{"vertex_float3", 4, false, 0, kVertexTypeFloat3, ReadFloats<3>};
constexpr WriterSpec kFloat4{"vertex_float4", 5, false, 0, kVertexTypeFloat4, ReadFloats<4>};
constexpr WriterSpec kUByte4{"vertex_ubyte4", 5, false, 0, kVertexTypeUByte4, ReadUByte4};

template <const WriterSpec& S>
void F_Checked(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    const VertexFormat* format = nullptr;
    // Must run before S.read, which takes its arguments by position and relies on the count having
    // been checked.
    VertexBuffer* vb = VertexBuilder_Check(result, argc, S.argumentCount, args, &format);
    if (vb == nullptr) return;
    uint8_t bytes[16];
    const uint32_t size = S.read(args, bytes);
    const VertexFormatElement* e = S.byUsage ? VertexBuilder_ElementByUsage(vb, format, S.usage, S.type, S.name)
                                             : VertexBuilder_ElementByType(vb, format, S.type);
    if (e == nullptr) return;
    // The element lies inside the vertex, and the vertex inside the block
    // (grown at its start).
    std::memcpy(vb->data + uint32_t(vb->writeOffset) + e->offset, bytes, size);
    // The vertex is complete when its last missing element arrives, in whatever order they came.
    // For a 24-byte format of a float3, a colour and a float2, the third successful call raises
    // the count by one and moves the write offset on by 24.
    if (vb->writtenMask == format->writtenMask) {
        vb->writtenMask = 0;
        ++vb->vertexCount;
        vb->writeOffset += int32_t(format->stride);
    }
}

// Release mode: the caller's calls follow the format's order. The buffer and
// the block's room are still checked, so a bad call raises instead of
// writing anywhere.
template <const WriterSpec& S>
void F_Unchecked(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<S.argumentCount> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, 0.0);
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    const VertexFormat* format = vb && !vb->frozen && vb->buildingFormat != -1
                                     ? FindVertexFormat(uint32_t(vb->buildingFormat))
                                     : nullptr;
    if (format == nullptr) {
        RaiseRuntimeError("VERTEX BUILDER: Illegal vertex buffer specified.");
        return;
    }
    uint8_t bytes[16];
    const uint32_t size = S.read(args, bytes);
    // Room is asked for on each call, since the write offset moves with each element here. Taking
    // the larger of stride and size covers a writer whose value is bigger than the whole vertex.
    if (!VertexBuffer_EnsureVertexRoom(vb, std::max(format->stride, size)) ||
        uint64_t(uint32_t(vb->writeOffset)) + size > vb->capacity) {
        RaiseRuntimeError("VERTEX BUILDER: vertex data does not fit the buffer");
        return;
    }
    std::memcpy(vb->data + uint32_t(vb->writeOffset), bytes, size);
    vb->writeOffset += int32_t(size);
    // Calls are counted, not bytes: after elementCount of them the vertex is taken as complete,
    // whatever types were written.
    if (++vb->elementIndex >= vb->elementCount) {
        ++vb->vertexCount;
        vb->elementIndex = 0;
    }
}

template <const WriterSpec& S>
constexpr VertexWriterHandlers Handlers()
{
    return {S.name, S.argumentCount, F_Checked<S>, F_Unchecked<S>};
}

constexpr VertexWriterHandlers kWriters[] = {
    Handlers<kPosition>(), Handlers<kPosition3D>(), Handlers<kColour>(), Handlers<kColor>(),
    Handlers<kArgb>(),     Handlers<kTexcoord>(),   Handlers<kNormal>(), Handlers<kFloat1>(),
    Handlers<kFloat2>(),   Handlers<kFloat3>(),     Handlers<kFloat4>(), Handlers<kUByte4>(),
};

// Picks the first matching element not yet written; raises when every
// match is written or nothing matches.
const VertexFormatElement* Pick(VertexBuffer* vb, const VertexFormat* format, bool byUsage, uint32_t usage,
                                uint32_t type)
{
    bool matched = false;
    for (const VertexFormatElement& e : format->elements) {
        if (e.type != type || (byUsage && e.usage != usage)) continue;
        matched = true;
        if (vb->writtenMask & e.bit) continue;
        // Marking the element as it is chosen makes repeated calls walk through equal elements:
        // with two float2 texture coordinates, the first vertex_texcoord fills the first and the
        // second fills the other.
        vb->writtenMask |= e.bit;
        return &e;
    }
    // `matched` separates a format that lacks such an element from one whose matching elements are
    // all written already.
    RaiseRuntimeError(matched ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                              : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    return nullptr;
}

}  // namespace

VertexBuffer* VertexBuilder_Check(RValue& result, int32_t argc, int32_t expected, RValue* args,
                                  const VertexFormat** format)
{
    StdSetReal(&result, 0.0);
    if (argc != expected) {
        RaiseRuntimeError("VERTEX BUILDER: Illegal argument count");
        return nullptr;
    }
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    if (vb == nullptr || vb->frozen) {
        RaiseRuntimeError("VERTEX BUILDER: Illegal vertex buffer specified.");
        return nullptr;
    }
    if (vb->buildingFormat == -1) {
        RaiseRuntimeError("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return nullptr;
    }
    // Looked up by id: a format deleted while building is never read.
    *format = FindVertexFormat(uint32_t(vb->buildingFormat));
    if (*format == nullptr) {
        RaiseRuntimeError("VERTEX BUILDER: vertex format invalid\n\n");
        return nullptr;
    }
    // Room is made once, at the start of a vertex and for its whole stride. The write offset then
    // stays put until the vertex is complete, so its later elements need no test of their own.
    if (vb->writtenMask == 0 && !VertexBuffer_EnsureVertexRoom(vb, (*format)->stride)) {
        RaiseRuntimeError("VERTEX BUILDER: vertex data does not fit the buffer");
        return nullptr;
    }
    return vb;
}

const VertexFormatElement* VertexBuilder_ElementByUsage(VertexBuffer* vb, const VertexFormat* format, uint32_t usage,
                                                        uint32_t type, const char* name)
{
    const VertexFormatElement* e = Pick(vb, format, true, usage, type);
    if (e == nullptr) return nullptr;
    // Looks for elements with lower bits that are still unwritten. With bits 1, 2 and 4, writing 4
    // after only 1 warns once, for 2. It is only a warning, because the element still goes to its
    // own offset.
    for (uint32_t bit = 1; bit != 0 && bit < e->bit; bit <<= 1)
        if ((format->writtenMask & bit) && !(vb->writtenMask & bit))
            OutputConsole->Output("warning - %s - vertex buffer is being filled out of order, should be filled in same "
                                  "order as format declaration\n",
                                  name);
    return e;
}

// Gives no warning about order, unlike the choice by usage.
const VertexFormatElement* VertexBuilder_ElementByType(VertexBuffer* vb, const VertexFormat* format, uint32_t type)
{
    return Pick(vb, format, false, 0, type);
}

// The span points at a table with static storage, so callers may keep it for as long as the
// program runs.
std::span<const VertexWriterHandlers> VertexWriterTable() { return kWriters; }
