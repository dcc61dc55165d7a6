// The vertex-format built-ins: begin, the element adders, end and delete.
#include <cstdint>

#include "core/value.h"
#include "gfx/vertex_format.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

void F_VertexFormatBegin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue*)
{
    // The result is -1 on success too; the id only comes from vertex_format_end.
    StdSetReal(&result, -1.0);
    if (argc != 0) {
        RaiseRuntimeError("vertex_format_begin(): Illegal argument count");
        return;
    }
    VertexFormatBuilder& b = g_VertexFormatBuilder;
    // There is a single builder, so a second begin would lose the pointer to the first format.
    // Only vertex_format_end or shutdown empties it.
    if (b.format != nullptr) {
        RaiseRuntimeError("vertex_format_begin(): Can't start a new format, still creating another one.");
        return;
    }
    b.format = new VertexFormat();
    b.nextBit = 1;
}

void F_VertexFormatEnd(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    StdSetReal(&result, -1.0);
    VertexFormatBuilder& b = g_VertexFormatBuilder;
    if (b.format == nullptr) {
        RaiseRuntimeError("vertex_format_end(): Can't end format, you haven't started one yet.");
        return;
    }
    VertexFormat* format = b.format;
    // The builder is emptied here so that a new begin can follow; the local pointer carries the
    // format until the registry takes ownership.
    b = {};
    VertexFormat_Prepare(format);
    // The first format registered returns 0x1000000, which the script sees as 16777216. This
    // replaces the -1 set above.
    StdSetReal(&result, VertexFormat_Register(format));
}

// A named adder: its element with the current bit, then the bit doubles.
void AddNamed(const char* name, uint32_t type, uint32_t usage)
{
    VertexFormatBuilder& b = g_VertexFormatBuilder;
    if (b.format == nullptr) {
        RaiseRuntimeError("%s(): haven't started a new format.", name);
        return;
    }
    // The 32nd named element takes bit 31, and doubling that overflows the unsigned value to 0.
    // Zero therefore means that no bit is left.
    if (b.nextBit == 0) {
        RaiseRuntimeError("%s(): Too many elements", name);
        return;
    }
    // The bit must be used before it is doubled: the first named element gets 1, the second 2, the
    // third 4.
    VertexFormat_AddElement(b.format, type, usage, b.nextBit);
    b.nextBit <<= 1;
}

void F_AddPosition(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    AddNamed("vertex_format_add_position", kVertexTypeFloat2, kUsagePosition);
}
void F_AddPosition3D(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    AddNamed("vertex_format_add_position_3d", kVertexTypeFloat3, kUsagePosition);
}
void F_AddColour(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    AddNamed("vertex_format_add_colour", kVertexTypeColour, kUsageColour);
}
void F_AddNormal(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    AddNamed("vertex_format_add_normal", kVertexTypeFloat3, kUsageNormal);
}
void F_AddTexcoord(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    // Both registered spellings share this handler, so an error reports the "textcoord" name
    // whichever one the script called.
    AddNamed("vertex_format_add_textcoord", kVertexTypeFloat2, kUsageTexCoord);
}

void F_AddCustom(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t type = GetArgInt32(args, 0);
    const int32_t usage = GetArgInt32(args, 1);
    // The accepted range is exactly the known type codes, so an element added here cannot have
    // size 0.
    if (type < 1 || type > 6) {
        RaiseRuntimeError("vertex_format_add_custom(): illegal types");
        return;
    }
    // With 14 as the upper limit, the usage also fits the 32-bit usage mask.
    if (usage < 1 || usage > 14) {
        RaiseRuntimeError("vertex_format_add_custom(): illegal usage");
        return;
    }
    VertexFormatBuilder& b = g_VertexFormatBuilder;
    // Without a format under construction there is nothing to add to.
    if (b.format == nullptr) {
        RaiseRuntimeError("vertex_format_add_custom(): haven't started a new format.");
        return;
    }
    uint32_t u = static_cast<uint32_t>(usage);
    // Blend weights and indices are stored as texture coordinates and share their semantic
    // numbering: a texcoord followed by a blend weight yields texcoord indices 0 and 1. The
    // original usage is not kept.
    if (u == kUsageBlendWeight || u == kUsageBlendIndices) u = kUsageTexCoord;
    VertexFormat_AddElement(b.format, static_cast<uint32_t>(type), u, b.nextBit);
}

void F_VertexFormatDelete(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // An id that is not registered removes nothing, though the batch is still flushed.
    VertexFormat_Delete(static_cast<uint32_t>(GetArgInt32(args, 0)));
}

}  // namespace

void InitVertexFormatFunctions()
{
    // The third value is the argument count. The colour and texcoord adders are registered under
    // two spellings each, with one handler per pair.
    RegisterBuiltinFunction("vertex_format_begin", F_VertexFormatBegin, 0, 0);
    RegisterBuiltinFunction("vertex_format_end", F_VertexFormatEnd, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_position", F_AddPosition, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_position_3d", F_AddPosition3D, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_colour", F_AddColour, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_color", F_AddColour, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_normal", F_AddNormal, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_textcoord", F_AddTexcoord, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_texcoord", F_AddTexcoord, 0, 0);
    RegisterBuiltinFunction("vertex_format_add_custom", F_AddCustom, 2, 0);
    RegisterBuiltinFunction("vertex_format_delete", F_VertexFormatDelete, 1, 0);
}
