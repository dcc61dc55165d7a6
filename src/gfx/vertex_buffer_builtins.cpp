// The vertex_ built-ins: creation, building, the element writers (checked,
// and the unchecked twins of release mode), freezing and submitting.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/console.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "gfx/padded_args.h"
#include "gfx/shader_selection.h"
#include "gfx/texture_table.h"
#include "gfx/texture_value.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_builder.h"
#include "gfx/vertex_format.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// Bytes, not vertices: room for 1365 vertices of stride 24 before the builder has to grow the
// block.
constexpr uint32_t kDefaultBlock = 32768;
// Lower limit for sizes that come from a script or a source buffer, so a request for 0 bytes still
// gets 256.
constexpr uint32_t kMinimumBlock = 256;

// ---- creation and deletion --------------------------------------------------------------

void F_CreateBuffer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    // Set ahead of the checks, so each early return leaves -1 as the script's result.
    StdSetReal(&result, -1.0);
    if (argc != 0) {
        RaiseRuntimeError("vertex_create_buffer: Illegal argument count");
        return;
    }
    StdSetReal(&result, VertexBuffer_Create(kDefaultBlock));
}

void F_CreateBufferExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    // A size above kMaxVertexBufferBytes is not raised as an error here; VertexBuffer_Create
    // refuses it and the script receives -1.
    StdSetReal(&result, VertexBuffer_Create(std::max(GetArgUInt32(args, 0), kMinimumBlock)));
}

// The shared checks of the two creations from a binary buffer.
bool FromBufferChecks(const char* prefix, int32_t argc, int32_t expected, RValue* args, IBuffer** buffer,
                      VertexFormat** format)
{
    // The count is tested before any argument is read, because both callers pass the raw array,
    // which holds only argc values. The two outputs may be used only when this returns true.
    if (argc != expected) {
        RaiseRuntimeError("%sIllegal argument count", prefix);
        return false;
    }
    *buffer = GetBuffer(GetArgInt32(args, 0));
    if (*buffer == nullptr) {
        RaiseRuntimeError("%sspecified buffer doesn't exists", prefix);
        return false;
    }
    *format = FindVertexFormat(uint32_t(GetArgInt32(args, 1)));
    if (*format == nullptr) {
        RaiseRuntimeError("%sspecified vertex format doesn't exist", prefix);
        return false;
    }
    return true;
}

// Leaves the buffer as a finished vertex_begin and vertex_end pair would, so it can be submitted
// or frozen at once. `bytes` becomes the write offset, which sets how much a freeze uploads and
// caps how many vertices an unfrozen draw takes.
void MakeDrawable(VertexBuffer* vb, const VertexFormat* format, int32_t bytes, int32_t vertices)
{
    vb->submitFormat = int32_t(format->id);
    vb->buildingFormat = -1;
    vb->writeOffset = bytes;
    vb->vertexCount = vertices;
    vb->elementIndex = 0;
    vb->elementCount = int32_t(format->elements.size());
}

void F_CreateFromBuffer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    static constexpr const char* kPrefix = "vertex_create_buffer_from_buffer: ";
    StdSetReal(&result, -1.0);
    IBuffer* buffer = nullptr;
    VertexFormat* format = nullptr;
    if (!FromBufferChecks(kPrefix, argc, 2, args, &buffer, &format)) return;
    // The used size is held between 0 and the real size, so the copy below cannot read past the
    // end of the source.
    const int32_t used = std::clamp(buffer->usedSize, 0, buffer->size);
    const int32_t index = VertexBuffer_Create(std::max(uint32_t(used), kMinimumBlock));
    // A failed creation gives -1, which VertexBuffer_Get turns into null, so the one test below
    // covers it.
    VertexBuffer* vb = VertexBuffer_Get(index);
    if (vb == nullptr) {
        RaiseRuntimeError("%scould not create vertex buffer", kPrefix);
        return;
    }
    if (used > 0 && buffer->data) std::memcpy(vb->data, buffer->data, size_t(used));
    // Only whole vertices count: 100 used bytes at stride 24 give 4 vertices, and the last 4 bytes
    // are copied but not drawn. A stride of 0 gives no vertices instead of a division by zero.
    MakeDrawable(vb, format, used, format->stride ? used / int32_t(format->stride) : 0);
    StdSetReal(&result, index);
}

void F_CreateFromBufferExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    static constexpr const char* kPrefix = "vertex_create_buffer_from_buffer_ext: ";
    StdSetReal(&result, -1.0);
    IBuffer* buffer = nullptr;
    VertexFormat* format = nullptr;
    if (!FromBufferChecks(kPrefix, argc, 4, args, &buffer, &format)) return;
    const int32_t offset = GetArgInt32(args, 2);
    const int32_t vertices = GetArgInt32(args, 3);
    // Computed wide and refused above the block limit.
    const int64_t bytes = int64_t(format->stride) * vertices;
    // A negative count or an oversized product skips the creation and fails through the null test
    // below. For example, stride 36 with 100000000 vertices is 3600000000 bytes, more than a
    // signed 32-bit offset can hold. A count of 0 is accepted and makes an empty buffer.
    const int32_t index = vertices < 0 || bytes > int64_t(kMaxVertexBufferBytes) ? -1 : VertexBuffer_Create(uint32_t(bytes));
    VertexBuffer* vb = VertexBuffer_Get(index);
    if (vb == nullptr) {
        RaiseRuntimeError("%scould not create vertex buffer", kPrefix);
        return;
    }
    // When the source is empty nothing is copied and the vertices keep the zeros of the new block.
    // Reading wraps round the source only for a buffer of the wrap kind.
    if (bytes > 0 && buffer->data && buffer->size > 0)
        CopyBufferRegionToMemory(vb->data, int32_t(bytes), buffer->data, buffer->size, offset, int32_t(bytes), 0, false,
                                 buffer->kind == BUFFER_WRAP);
    // The vertex count is the one asked for, not the number the source could fill.
    MakeDrawable(vb, format, int32_t(bytes), vertices);
    StdSetReal(&result, index);
}

void F_DeleteBuffer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    const uint32_t index = GetArgUInt32(args, 0);
    // An index above INT32_MAX would turn negative in the cast, so it is refused first. The result
    // is -1 after a successful delete too, so only the raised error marks a failure.
    if (index > uint32_t(INT32_MAX) || !VertexBuffer_Delete(int32_t(index)))
        RaiseRuntimeError("vertex_delete_buffer: Invalid vertex buffer specified");
}

// ---- building ---------------------------------------------------------------------------

void F_Begin(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    // A frozen buffer has given up its CPU block, so there is nothing left to build into.
    if (vb == nullptr || vb->frozen) {
        RaiseRuntimeError("Illegal vertex buffer specified");
        return;
    }
    VertexFormat* format = FindVertexFormat(uint32_t(GetArgInt32(args, 1)));
    if (format == nullptr) {
        RaiseRuntimeError("Illegal vertex format specified");
        return;
    }
    // Building restarts from the first byte: earlier vertices are overwritten, while the block
    // keeps the size it had grown to. Both kinds of progress are reset, the mask for the checked
    // writers and the element index for the unchecked ones.
    vb->writtenMask = 0;
    vb->buildingFormat = int32_t(format->id);
    vb->writeOffset = 0;
    vb->vertexCount = 0;
    vb->elementIndex = 0;
    vb->elementCount = int32_t(format->elements.size());
    vb->format = format;
}

void F_End(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    if (vb == nullptr || vb->frozen) {
        RaiseRuntimeError("Illegal vertex buffer specified.");
        return;
    }
    // A nonzero mask means a checked writer began a vertex that still lacks elements. The
    // unchecked writers do not touch the mask, so a vertex they leave unfinished is not noticed
    // here.
    if (vb->writtenMask != 0) {
        RaiseRuntimeError("Must finish writing vertex before end.");
        return;
    }
    // This hand-over is what lets a built buffer be submitted or frozen, since both refuse a
    // submit format of -1.
    vb->submitFormat = vb->buildingFormat;
    vb->buildingFormat = -1;
    vb->writtenMask = 0;
    vb->format = nullptr;
}

// ---- freezing and drawing ---------------------------------------------------------------

void FreezeOf(VertexBuffer* vb)
{
    // Without a submit format there is nothing a device buffer could hold.
    if (vb->submitFormat == -1 || FindVertexFormat(uint32_t(vb->submitFormat)) == nullptr) return;
    // Both callers have already ruled out a frozen buffer and one still being built, so the bytes
    // uploaded belong to a finished build.
    VertexBuffer_Freeze(vb);
}

void F_Freeze(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    StdSetReal(&result, -1.0);
    if (argc != 1) {
        RaiseRuntimeError("vertex_freeze: Illegal argument count");
        return;
    }
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    if (vb == nullptr || vb->frozen) {
        RaiseRuntimeError("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    // Freezing now would free the block before vertex_end had set the submit format, and
    // vertex_end refuses a frozen buffer, so the build could never be completed.
    if (vb->buildingFormat != -1) {
        RaiseRuntimeError("vertex_freeze: must end the vertex builder first");
        return;
    }
    // The result stays -1 whether or not the freeze succeeds. If the device buffer cannot be made,
    // the buffer goes on drawing through the batch.
    FreezeOf(vb);
}

void F_FreezeUnchecked(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    // The same conditions as in the checked form, folded into one message; what is dropped is the
    // test of the argument count.
    if (vb == nullptr || vb->frozen || vb->buildingFormat != -1) {
        RaiseRuntimeError("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    FreezeOf(vb);
}

// The texture value's device texture; a value that names nothing valid
// draws untextured.
GPUTexture* SubmitTexture(const RValue& value)
{
    const TextureValue t = ResolveTextureValue(value);
    return t.kind == TextureValueKind::Texture ? Texture_GetGPUTexture(t.texture) : nullptr;
}

void Submit(VertexBuffer* vb, int32_t type, RValue* args)
{
    GPUTexture* texture = SubmitTexture(args[2]);
    // Looked up again by id, since the format may have gone since vertex_end. A frozen buffer
    // skips both this lookup and the fixed-function test.
    if (!vb->frozen) {
        const VertexFormat* format = FindVertexFormat(uint32_t(vb->submitFormat));
        if (format == nullptr) {
            RaiseRuntimeError("vertex_submit: vertex format invalid");
            return;
        }
        // With no script shader current, the draw needs at least a position and a colour. A format
        // of position and texture coordinates alone is therefore raised here, yet accepted once a
        // shader is set.
        if (Shader_GetCurrent() == nullptr && !Graphics::FormatHasPositionAndColour(format->usageMask)) {
            RaiseRuntimeError("vertex_submit: vertex format not supported by fixed function emulation (at a minimum "
                              "you need position and colour)");
            return;
        }
    }
    VertexBuffer_Draw(type, texture, vb);
}

void F_Submit(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    StdSetReal(&result, -1.0);
    if (argc != 3) {
        RaiseRuntimeError("vertex_submit: Illegal argument count");
        return;
    }
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    if (vb == nullptr) {
        RaiseRuntimeError("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    if (vb->submitFormat == -1) {
        RaiseRuntimeError("vertex_submit: Must finish with vertex_end() before submitting.");
        return;
    }
    const int32_t type = GetArgInt32(args, 1);
    // A fan, type 6, is allowed only while unfrozen: the batch turns fans into triangles, and a
    // frozen buffer is drawn without passing through the batch. The range is 1 to 6 unfrozen and 1
    // to 5 frozen.
    if (type < kPrimPointList || type > (vb->frozen ? kPrimTriangleStrip : kPrimTriangleFan)) {
        RaiseRuntimeError("vertex_submit: Primitive type error.");
        return;
    }
    Submit(vb, type, args);
}

void F_SubmitUnchecked(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    if (vb == nullptr || vb->submitFormat == -1) {
        RaiseRuntimeError("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    const int32_t type = GetArgInt32(args, 1);
    // A bad primitive type draws nothing and raises nothing, where the checked form raises an
    // error.
    if (type < kPrimPointList || type > (vb->frozen ? kPrimTriangleStrip : kPrimTriangleFan)) return;
    Submit(vb, type, args);
}

// ---- queries ----------------------------------------------------------------------------

void F_GetNumber(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, 0.0);
    // An unknown buffer gives 0 without an error. During building the number covers completed
    // vertices only, so a half-written one is not included.
    if (const VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0))) StdSetReal(&result, vb->vertexCount);
}

void F_GetBufferSize(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    const VertexBuffer* vb = VertexBuffer_Get(GetArgInt32(args, 0));
    if (vb == nullptr) {
        StdSetReal(&result, -1.0);
        RaiseRuntimeError("Vertex Buffer index is out of range");
        return;
    }
    // This is the size of the block, not the bytes written: a buffer made from 100 bytes reports
    // 256. Freezing leaves the field alone, so a frozen buffer still reports the block it used to
    // have.
    StdSetReal(&result, vb->capacity);
}

}  // namespace

// Installs the checked forms, so they are in force until VertexBuilder_SelectHandlers(false) is
// called. The writers come from VertexWriterTable, which the switch also walks, so a writer added
// to that table is both registered and switched.
void InitVertexBuilderFunctions()
{
    RegisterBuiltinFunction("vertex_create_buffer", F_CreateBuffer, 0, 0);
    RegisterBuiltinFunction("vertex_create_buffer_ext", F_CreateBufferExt, 1, 0);
    RegisterBuiltinFunction("vertex_create_buffer_from_buffer", F_CreateFromBuffer, 2, 0);
    RegisterBuiltinFunction("vertex_create_buffer_from_buffer_ext", F_CreateFromBufferExt, 4, 0);
    RegisterBuiltinFunction("vertex_delete_buffer", F_DeleteBuffer, 1, 0);
    RegisterBuiltinFunction("vertex_begin", F_Begin, 2, 0);
    RegisterBuiltinFunction("vertex_end", F_End, 1, 0);
    for (const VertexWriterHandlers& w : VertexWriterTable())
        RegisterBuiltinFunction(w.name, w.checked, w.argumentCount, 0);
    RegisterBuiltinFunction("vertex_freeze", F_Freeze, 1, 0);
    RegisterBuiltinFunction("vertex_submit", F_Submit, 3, 0);
    RegisterBuiltinFunction("vertex_get_number", F_GetNumber, 1, 0);
    RegisterBuiltinFunction("vertex_get_buffer_size", F_GetBufferSize, 1, 0);
}

// Call this between vertices, not inside one. The checked writers track a vertex by writtenMask
// and keep writeOffset at its start, while the unchecked ones move writeOffset and count
// elementIndex; neither form picks up a vertex the other has half written.
void VertexBuilder_SelectHandlers(bool checks)
{
    for (const VertexWriterHandlers& w : VertexWriterTable())
        ReplaceBuiltinHandler(w.name, checks ? w.checked : w.unchecked);
    ReplaceBuiltinHandler("vertex_submit", checks ? F_Submit : F_SubmitUnchecked);
    ReplaceBuiltinHandler("vertex_freeze", checks ? F_Freeze : F_FreezeUnchecked);
}
