// The buffer_ built-ins: games name binary buffers by index and every handler
// checks the index, offsets, sizes and kinds it is given before it touches a
// buffer.
#pragma once

#include <cstdint>

#include "core/builtin_handler.h"

class IBuffer;

// Registers the 41 buffer_ built-ins in their fixed order.
void InitBufferFunctions();

// Shared by the handlers: the buffer named by argument i, or null after
// "Illegal Buffer Index %d".
IBuffer* BufferArgument(RValue* args, int i);

// The bulk half of the family (digests, base64, surfaces, vertex buffers,
// compression), registered by InitBufferFunctions in its place.
void F_BufferMd5(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferSha1(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferCrc32(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferBase64Encode(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferBase64Decode(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferBase64DecodeExt(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferGetSurface(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferSetSurface(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferCreateFromVertexBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferCreateFromVertexBufferExt(RValue& result, CInstance* self, CInstance* other, int32_t argc,
                                       RValue* args);
void F_BufferCopyFromVertexBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferCompress(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_BufferDecompress(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
