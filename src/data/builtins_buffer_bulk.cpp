// The buffer_ built-ins over whole ranges: digests, base64, surface pixels,
// vertex-buffer copies and compression.
#include <algorithm>
#include <cstdlib>

#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/builtins_buffer.h"
#include "gfx/padded_args.h"
#include "gfx/surface.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

using DigestOp = void (IBuffer::*)(RValue*, int32_t, int32_t);

// Each of the four built-ins that come through here takes (buffer, offset, size) and lets the
// buffer method write the result itself, so the member pointer is the only difference between
// them. The handler signature has no room for that pointer, hence the thin wrappers further down.
void RunDigest(RValue& result, int32_t argc, RValue* given, DigestOp op)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    // Set before the index is checked, so a bad buffer index leaves undefined as the result.
    StdSetUndefined(&result);
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    (buffer->*op)(&result, GetArgInt32(args, 1), GetArgInt32(args, 2));
}

// The surface built-ins check the buffer, then the surface.
IBuffer* SurfaceCallBuffer(RValue* args)
{
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return nullptr;
    // Both surface built-ins keep the surface in argument 1. It is only tested here; the callers
    // read it again once they have the buffer.
    const int32_t surface = GetArgInt32(args, 1);
    if (!Surface_Exists(surface)) {
        RaiseRuntimeError("surface does not exist %d", surface);
        return nullptr;
    }
    return buffer;
}

// A vertex buffer that can be read: its data, format and vertex count.
struct VertexSource {
    // Borrowed from the vertex buffer, never freed here, so a source is meant to be used within
    // one call.
    const uint8_t* data = nullptr;
    int32_t length = 0;  // bytes of whole vertices that are really there
    // Stays 0, along with length, when the format has no positive stride. It is 64-bit so that
    // products with a vertex count or start are worked out without 32-bit overflow.
    int64_t stride = 0;
    int32_t vertexCount = 0;
};

// One text for each way OpenVertexSource can refuse, so that the shared checks still report the
// name of the built-in that was called.
struct VertexMessages {
    const char* missing;
    const char* frozen;
    const char* empty;
};

// The first three checks of every vertex-buffer built-in; false after the
// message. The format is looked up here, its absence reported by the caller.
bool OpenVertexSource(int32_t index, const VertexMessages& m, VertexSource* out, const VertexFormat** format)
{
    // The order matters: existence is tested before any field is read. After true, *format is
    // non-null, while out->stride can still be 0, which the callers taking a start and count test
    // for themselves. After false, out is untouched.
    const VertexBuffer* vb = VertexBuffer_Get(index);
    if (vb == nullptr) {
        RaiseRuntimeError("%s", m.missing);
        return false;
    }
    // A buffer with no data block gets the same message as a frozen one, since neither has bytes
    // to read.
    if (vb->frozen || vb->data == nullptr) {
        RaiseRuntimeError("%s", m.frozen);
        return false;
    }
    *format = vb->submitFormat >= 0 ? FindVertexFormat(static_cast<uint32_t>(vb->submitFormat)) : nullptr;
    // A missing format is reported with the empty message too. A negative submitFormat ends up
    // here, as it was turned into null without a lookup.
    if (vb->vertexCount <= 0 || *format == nullptr) {
        RaiseRuntimeError("%s", m.empty);
        return false;
    }
    out->data = vb->data;
    out->vertexCount = vb->vertexCount;
    if (*format != nullptr && (*format)->stride > 0) {
        out->stride = (*format)->stride;
        // Never past the block, whatever the count says.
        const int64_t wanted = out->stride * vb->vertexCount;
        // Capacity is cut to INT32_MAX first, so the smaller of the two values fits the int32
        // length. With stride 24 and 100 vertices, 2400 bytes are wanted; a capacity of 2000 gives
        // length 2000.
        const int64_t have = std::min<int64_t>(vb->capacity, INT32_MAX);
        out->length = static_cast<int32_t>(std::min(wanted, have));
    }
    return true;
}

// Makes a buffer sized for count vertices and fills it from vertex start on. The callers have
// already checked alignment, start and count; the index returned goes straight into the script
// result, -1 meaning no buffer.
int32_t CreateBufferHolding(const VertexSource& source, int64_t start, int64_t count, int32_t kind, int32_t alignment)
{
    const int64_t bytes = source.stride * count;
    // Tested on the 64-bit product, before the cast to int32 below could cut it. This path returns
    // -1 without a message.
    if (bytes > kMaxBufferSize) return -1;
    const int32_t index = CreateBuffer(static_cast<int32_t>(bytes), kind, alignment);
    IBuffer* buffer = GetBuffer(index);
    // CreateBuffer's own return is not tested; a failure shows up as an index that finds no
    // buffer.
    if (buffer == nullptr) {
        RaiseRuntimeError("buffer_create_from_vertex_buffer: Error occurred created buffer");
        return -1;
    }
    const int64_t from = source.stride * start;
    // The start is compared with the bytes really present, which also makes the cast of from fit.
    // With stride 24, start 10 and length 200, from is 240, so nothing is copied but the new
    // buffer is still returned.
    if (bytes > 0 && source.length > 0 && from < source.length)
        CopyMemoryIntoBuffer(buffer, source.data, source.length, static_cast<int32_t>(from),
                             static_cast<int32_t>(bytes), 0, false, false, false);
    return index;
}

// The new buffer holding a compressed or inflated block, or -1.
int32_t BufferFromBlock(uint8_t* block, int32_t length, const IBuffer& like)
{
    // Takes over the block whatever happens: it is freed here or passed on to the new buffer, so a
    // caller must not touch it afterwards.
    if (block == nullptr) return -1;
    // A block can exist and still hold nothing; it has to be freed here because no buffer will own
    // it.
    if (length <= 0) {
        std::free(block);
        return -1;
    }
    if (like.kind == BUFFER_FAST) {
        const int32_t index = CreateBufferFromMemory(block, length, true, BUFFER_FAST, like.alignment);
        std::free(block);  // a fast buffer copies the bytes
        return index;
    }
    // For the other kinds the block is not freed, because the new buffer goes on using it.
    return CreateBufferFromMemory(block, length, true, like.kind, like.alignment);
}

}  // namespace

void F_BufferMd5(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RunDigest(result, argc, args, &IBuffer::MD5);
}

void F_BufferSha1(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RunDigest(result, argc, args, &IBuffer::SHA1);
}

void F_BufferCrc32(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RunDigest(result, argc, args, &IBuffer::CRC32);
}

// Not a digest, but it has the same shape: a range of the buffer goes in and the method writes the
// result.
void F_BufferBase64Encode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    RunDigest(result, argc, args, &IBuffer::Base64Encode);
}

void F_BufferBase64Decode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, -1.0);
    IBuffer* buffer = new Buffer_Standard();
    // A result of 0 means the decode failed. The buffer is not in the table yet, so it can simply
    // be deleted and the script gets -1.
    if (buffer->Base64Decode(GetArgString(padded.args, 0), 0, -1) != 0) {
        // From here the table holds the buffer, and the script knows it by the returned index;
        // deleting it as well would leave a dangling entry.
        StdSetReal(&result, AddBuffer(buffer));
        return;
    }
    delete buffer;
}

// Decodes into an existing buffer at the offset in argument 2. The result is never written and the
// outcome of the decode is dropped.
void F_BufferBase64DecodeExt(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    buffer->Base64Decode(GetArgString(args, 1), GetArgInt32(args, 2), -1);
}

void F_BufferGetSurface(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = SurfaceCallBuffer(args);
    if (buffer == nullptr) return;
    // GetSurface takes no offset, so the position has to be set before the call. SetSurface is
    // handed its offset directly.
    buffer->Seek(BUFFER_SEEK_START, GetArgInt32(args, 2));
    buffer->GetSurface(GetArgInt32(args, 1));
}

void F_BufferSetSurface(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = SurfaceCallBuffer(args);
    if (buffer == nullptr) return;
    buffer->SetSurface(GetArgInt32(args, 1), GetArgInt32(args, 2));
}

void F_BufferCreateFromVertexBuffer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    static const VertexMessages kMessages{
        "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.",
        "buffer_create_from_vertex_buffer: Can't create buffer from frozen vertex buffer.",
        "buffer_create_from_vertex_buffer: Can't create buffer from empty vertex buffer."};
    VertexSource source;
    const VertexFormat* format = nullptr;
    // The vertex buffer is checked before the alignment, so when both are bad the script sees the
    // message about the vertex buffer. The result is already -1 by then.
    if (!OpenVertexSource(GetArgInt32(args, 0), kMessages, &source, &format)) return;
    const int32_t alignment = GetArgInt32(args, 2);
    // Both ends are allowed: 1 and 1024 pass, 0 and 1025 are refused.
    if (alignment < 1 || alignment > 1024) {
        RaiseRuntimeError("buffer_create_from_vertex_buffer: Illegal alignment size");
        return;
    }
    StdSetReal(&result, CreateBufferHolding(source, 0, source.vertexCount, GetArgInt32(args, 1), alignment));
}

// Arguments are vertex buffer, kind, alignment, first vertex and number of vertices. Each refusal
// leaves the -1 set at the top.
void F_BufferCreateFromVertexBufferExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<5> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    static const VertexMessages kMessages{
        "buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.",
        "buffer_create_from_vertex_buffer_ext: Can't create buffer from frozen vertex buffer.",
        "buffer_create_from_vertex_buffer_ext: Can't create buffer from empty vertex buffer."};
    VertexSource source;
    const VertexFormat* format = nullptr;
    if (!OpenVertexSource(GetArgInt32(args, 0), kMessages, &source, &format)) return;
    const int32_t alignment = GetArgInt32(args, 2);
    const int32_t start = GetArgInt32(args, 3);
    int32_t count = GetArgInt32(args, 4);
    if (alignment < 1 || alignment > 1024) {
        RaiseRuntimeError("buffer_create_from_vertex_buffer_ext: Illegal alignment size");
        return;
    }
    // Zero is an error here, not a way to ask for all vertices.
    if (count <= 0) {
        RaiseRuntimeError("buffer_create_from_vertex_buffer_ext: Specified number of verts invalid.");
        return;
    }
    // With start strictly below vertexCount, the subtraction further down leaves at least 1
    // vertex.
    if (start < 0 || start >= source.vertexCount) {
        RaiseRuntimeError("buffer_create_from_vertex_buffer_ext: Specified start vertex out of range.");
        return;
    }
    if (source.stride == 0) {
        RaiseRuntimeError("buffer_create_from_vertex_buffer_ext: vertex format is invalid.");
        return;
    }
    // Asking past the end is shortened, not refused: with 100 vertices, start 90 and count 20 copy
    // 10. Subtracting avoids start + count, which could overflow an int32.
    count = std::min(count, source.vertexCount - start);
    StdSetReal(&result, CreateBufferHolding(source, start, count, GetArgInt32(args, 1), alignment));
}

void F_BufferCopyFromVertexBuffer(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<5> padded(argc, given);
    RValue* args = padded.args;
    static const VertexMessages kMessages{"buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index",
                                          "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer.",
                                          "buffer_copy_from_vertex_buffer: Can't copy from empty vertex buffer."};
    VertexSource source;
    const VertexFormat* format = nullptr;
    if (!OpenVertexSource(GetArgInt32(args, 0), kMessages, &source, &format)) return;
    const int32_t start = GetArgInt32(args, 1);
    int32_t count = GetArgInt32(args, 2);
    if (count <= 0) {
        RaiseRuntimeError("buffer_copy_from_vertex_buffer: Specified number of verts invalid.");
        return;
    }
    if (start < 0 || start >= source.vertexCount) {
        RaiseRuntimeError("buffer_copy_from_vertex_buffer: Specified start vertex out of range.");
        return;
    }
    if (source.stride == 0) {
        RaiseRuntimeError("buffer_copy_from_vertex_buffer: vertex format is invalid.");
        return;
    }
    // The destination is looked up only after the source and range have passed, so source errors
    // are reported first.
    IBuffer* dest = GetBuffer(GetArgInt32(args, 3));
    if (dest == nullptr) {
        RaiseRuntimeError("buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index");
        return;
    }
    count = std::min(count, source.vertexCount - start);
    const int64_t from = source.stride * start;
    const int64_t bytes = source.stride * count;
    // Both values are tested while still 64-bit, so the casts below keep them whole. A start
    // beyond the bytes really present copies nothing and gives no message.
    if (from >= source.length || bytes > INT32_MAX) return;
    // The destination's kind decides how a copy that runs past its end is treated: a grow buffer
    // passes the first flag, a wrap buffer the second, and other kinds neither.
    CopyMemoryIntoBuffer(dest, source.data, source.length, static_cast<int32_t>(from), static_cast<int32_t>(bytes),
                         GetArgInt32(args, 4), dest->kind == BUFFER_GROW, dest->kind == BUFFER_WRAP, false);
}

void F_BufferCompress(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    // Uses GetBuffer instead of BufferArgument so that the error text can name this built-in.
    IBuffer* buffer = GetBuffer(GetArgInt32(args, 0));
    if (buffer == nullptr) {
        RaiseRuntimeError("Error in buffer_compress(): Illegal Buffer Index");
        return;
    }
    int32_t length = 0;
    uint8_t* block = buffer->Compress(GetArgInt32(args, 1), GetArgInt32(args, 2), &length);
    // The new buffer takes its kind and alignment from the source. The source is only read for
    // those two, and the block now belongs to BufferFromBlock.
    StdSetReal(&result, BufferFromBlock(block, length, *buffer));
}

void F_BufferDecompress(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, -1.0);
    IBuffer* buffer = GetBuffer(GetArgInt32(padded.args, 0));
    if (buffer == nullptr) {
        RaiseRuntimeError("Error in buffer_decompress(): Illegal Buffer Index");
        return;
    }
    int32_t length = 0;
    // No range is taken, unlike buffer_compress. A null block, or one of length 0, ends as -1.
    uint8_t* block = buffer->Decompress(&length);
    StdSetReal(&result, BufferFromBlock(block, length, *buffer));
}
