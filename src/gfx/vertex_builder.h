// The element writers of the vertex builder: the checked forms (argument
// count, buffer, building state, element choice by the format and the
// written mask) and the unchecked forms of release mode (elements in
// declaration order, only the buffer and the block's room checked).
#pragma once

#include <cstdint>
#include <span>

#include "core/builtin_handler.h"

struct RValue;
struct VertexBuffer;
struct VertexFormat;
struct VertexFormatElement;

// The checks every checked writer starts with; grows the block at the start
// of a vertex. Null (after raising) when the write cannot go ahead.
VertexBuffer* VertexBuilder_Check(RValue& result, int32_t argc, int32_t expected, RValue* args,
                                  const VertexFormat** format);
// The first element of `usage` and `type` not yet written in this vertex
// (its bit is added to the mask); one out-of-order warning per earlier
// element not written yet. Null after raising.
const VertexFormatElement* VertexBuilder_ElementByUsage(VertexBuffer* buffer, const VertexFormat* format,
                                                        uint32_t usage, uint32_t type, const char* name);
// The same by type alone, without the warning.
const VertexFormatElement* VertexBuilder_ElementByType(VertexBuffer* buffer, const VertexFormat* format,
                                                       uint32_t type);

struct VertexWriterHandlers {
    const char* name;
    int32_t argumentCount;
    BuiltinFunctionHandler checked;
    BuiltinFunctionHandler unchecked;
};
// The 14 writers with both forms.
std::span<const VertexWriterHandlers> VertexWriterTable();
