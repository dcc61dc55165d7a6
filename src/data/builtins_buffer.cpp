// The buffer_ built-ins of the table itself: creation, typed access, files,
// copies and queries. The bulk half lives in builtins_buffer_bulk.cpp.
#include "data/builtins_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/console.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_async.h"
#include "data/buffer_table.h"
#include "gfx/padded_args.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

// The integer a query built-in takes its index from: reals, strings, int32,
// int64 and booleans; anything else names no buffer.
bool IndexOfValue(const RValue& v, int32_t* index)
{
    // Reals, booleans and strings meet in d for one common check below; the integer kinds return
    // on their own.
    double d;
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL:
        d = v.real;
        break;
    case VALUE_INT32:
        *index = v.i32;
        return true;
    case VALUE_INT64:
        // Refused rather than cut down: 4294967296 would otherwise become index 0.
        if (v.i64 < INT32_MIN || v.i64 > INT32_MAX) return false;
        *index = static_cast<int32_t>(v.i64);
        return true;
    case VALUE_STRING:
        // strtod gives 0 for text that doesn't start with a number, so "abc" names buffer 0, just
        // like a string without text.
        d = v.str != nullptr && v.str->text != nullptr ? std::strtod(v.str->text, nullptr) : 0.0;
        break;
    default:
        return false;
    }
    // Checked before the cast, since converting NaN or an out-of-range double to int32_t is
    // undefined. The cast drops the fraction: 3.9 gives 3.
    if (!std::isfinite(d) || d < INT32_MIN || d > INT32_MAX) return false;
    *index = static_cast<int32_t>(d);
    return true;
}

// The lookup for queries: a bad value or index just gives null, while BufferArgument raises an
// error. That lets buffer_exists take whatever value a script hands it.
IBuffer* QueriedBuffer(const RValue& v)
{
    int32_t index = -1;
    return IndexOfValue(v, &index) ? GetBuffer(index) : nullptr;
}

// The pattern for the built-ins here: PaddedArgs<N> supplies the arguments, and the code reads
// indices 0 to N-1. N has to grow with the highest index used.
void F_BufferCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    // Set first, so the early returns below leave -1 as the script's answer.
    StdSetReal(&result, -1.0);
    const int32_t size = GetArgInt32(args, 0);
    const int32_t kind = GetArgInt32(args, 1);
    const int32_t alignment = GetArgInt32(args, 2);
    // Size 0 is allowed; a grow buffer made that way gets its bytes when something is written.
    if (size < 0) {
        RaiseRuntimeError("buffer_create: Illegal size %d", size);
        return;
    }
    // Both ends are allowed, 1 and 1024. The kind isn't tested here because CreateBuffer refuses
    // unknown ones itself and returns -1.
    if (alignment < 1 || alignment > 1024) {
        RaiseRuntimeError("buffer_create: Illegal alignment size %d", alignment);
        return;
    }
    StdSetReal(&result, CreateBuffer(size, kind, alignment));
}

void F_BufferDelete(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    const int32_t index = GetArgInt32(padded.args, 0);
    // Looked up without BufferArgument, so deleting an index that is already gone passes silently.
    IBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) return;
    // The holders counted here keep using the buffer's memory, so the delete is refused until they
    // have let go.
    if (buffer->inUseCount > 0) {
        RaiseRuntimeError("Cannot delete buffer, it's in use by %d others", buffer->inUseCount);
        return;
    }
    FreeBuffer(index);
}

void F_BufferWrite(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // The script gets Write's own code: 0 when stored, negative when not. A full fixed buffer
    // shows up as -2 and raises no error.
    StdSetReal(&result, buffer->Write(GetArgInt32(args, 1), &args[2]));
}

void F_BufferRead(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, 0.0);
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // Both tests are needed: -3.0 may be a value truly stored in the buffer, and then Read returns
    // 0. A fast buffer at its end returns -2 with 0.0, so it gives 0 without an error.
    if (buffer->Read(GetArgInt32(args, 1), &result) != 0 && result.Kind() == VALUE_REAL && result.real == -3.0) {
        StdSetReal(&result, 0.0);
        RaiseRuntimeError("Attempting to read from outside the buffer, returning 0");
    }
}

void F_BufferPoke(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<4> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // Poke returns nothing: an offset out of range or an unknown type is dropped without the
    // script hearing of it.
    buffer->Poke(GetArgInt32(args, 1), GetArgInt32(args, 2), &args[3]);
}

void F_BufferPeek(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    // Has to come before Peek, which on a non-fast buffer leaves the result untouched for an
    // offset out of range; a fast buffer puts 0 there.
    StdSetUndefined(&result);
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    buffer->Peek(GetArgInt32(args, 1), GetArgInt32(args, 2), &result);
}

void F_BufferSeek(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    StdSetReal(&result, buffer->Seek(GetArgInt32(args, 1), GetArgInt32(args, 2)));
}

void F_BufferSave(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, 0.0);
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // The result stays 0 and says nothing about the outcome of the save.
    buffer->Save(GetArgString(args, 1), 0, -1);
}

void F_BufferSaveExt(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<4> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    buffer->Save(GetArgString(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3));
}

void F_BufferLoad(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, -1.0);
    const char* name = GetArgString(args, 0);
    // Built outside the table and added only after a successful load, so a failed one uses no
    // index. Until AddBuffer takes it over, this function has to delete it.
    IBuffer* buffer = new Buffer_Standard();
    if (buffer->Load(name, 0, -1, 0) != 0) {
        StdSetReal(&result, AddBuffer(buffer));
        return;
    }
    delete buffer;
    // A failed load is reported on the console only; the script carries on with -1.
    DebugConsole->Output("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
}

void F_BufferLoadExt(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // Loads into an existing buffer with the same range arguments as buffer_load; only the last
    // number comes from the script.
    buffer->Load(GetArgString(args, 1), 0, -1, GetArgInt32(args, 2));
}

void F_BufferLoadPartial(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<5> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // Here the script supplies all three numbers, in the order Load takes them.
    buffer->Load(GetArgString(args, 1), GetArgInt32(args, 2), GetArgInt32(args, 3), GetArgInt32(args, 4));
}

void F_BufferCopy(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<5> padded(argc, given);
    RValue* args = padded.args;
    StdSetReal(&result, 0.0);
    // Both lookups avoid BufferArgument so that the error can say which index was wrong. With two
    // bad ones only the source is named.
    const int32_t sourceIndex = GetArgInt32(args, 0);
    const int32_t destIndex = GetArgInt32(args, 3);
    IBuffer* source = GetBuffer(sourceIndex);
    if (source == nullptr) {
        RaiseRuntimeError("Illegal Source Buffer Index %d", sourceIndex);
        return;
    }
    IBuffer* dest = GetBuffer(destIndex);
    if (dest == nullptr) {
        RaiseRuntimeError("Illegal Destination Buffer Index %d", destIndex);
        return;
    }
    // Comes after the lookups, so the same bad index given twice is reported as a bad source.
    if (sourceIndex == destIndex) {
        RaiseRuntimeError("Source and Destination buffers can't be the same");
        return;
    }
    source->CopyTo(GetArgInt32(args, 1), GetArgInt32(args, 2), dest, GetArgInt32(args, 4));
}

void F_BufferExists(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetBool(&result, QueriedBuffer(padded.args[0]) != nullptr);
}

void F_BufferGetType(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    const IBuffer* buffer = QueriedBuffer(padded.args[0]);
    // -1 can't be confused with a real kind, since those run from 0 to 4.
    StdSetReal(&result, buffer != nullptr ? buffer->kind : -1);
}

void F_BufferGetAlignment(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    const IBuffer* buffer = QueriedBuffer(padded.args[0]);
    StdSetReal(&result, buffer != nullptr ? buffer->alignment : -1);
}

void F_BufferFill(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<5> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    // The order changes on the way: the script's argument 4 goes second and its argument 2 third.
    // Argument 3 is passed on unconverted, as a pointer to the script value.
    buffer->Fill(GetArgInt32(args, 1), GetArgInt32(args, 4), GetArgInt32(args, 2), &args[3], -1, true);
}

void F_BufferGetSize(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, -1.0);
    IBuffer* buffer = BufferArgument(padded.args, 0);
    if (buffer != nullptr) StdSetReal(&result, buffer->size);
}

void F_BufferTell(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, -1.0);
    IBuffer* buffer = BufferArgument(padded.args, 0);
    // The position before alignment: the typed Write and Read of non-fast buffers align it first,
    // so the next access may start further on.
    if (buffer != nullptr) StdSetReal(&result, buffer->position);
}

// A buffer in use is skipped without an error, whereas buffer_delete raises one.
void F_BufferResize(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    // Sounds and pending loads point into a buffer in use: it keeps its memory.
    if (buffer == nullptr || buffer->inUseCount > 0) return;
    buffer->Resize(GetArgInt32(args, 1));
}

void F_BufferSizeof(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    StdSetReal(&result, BufferTypeSize(GetArgInt32(padded.args, 0)));
}

void F_BufferGetAddress(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    IBuffer* buffer = BufferArgument(padded.args, 0);
    ReleaseValue(&result);
    // Good only while the memory stays put: a resize, a delete or a write that makes a grow buffer
    // grow can leave the script with a stale address. A bad index gives a null pointer after the
    // error.
    result.ptr = buffer != nullptr ? buffer->data : nullptr;
    result.flags = 0;
    result.kind = VALUE_PTR;
}

void F_BufferSetUsedSize(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    RValue* args = padded.args;
    IBuffer* buffer = BufferArgument(args, 0);
    if (buffer == nullptr) return;
    const int32_t used = GetArgInt32(args, 1);
    if (used < 0) {
        RaiseRuntimeError("Illegal size passed to buffer_set_used_size %d", used);
        return;
    }
    // Can raise the used size but not lower it, and stops at size. With 100 used of 256, asking
    // for 40 leaves 100, 200 gives 200 and 300 gives 256.
    buffer->usedSize = std::min(std::max(buffer->usedSize, used), buffer->size);
}

}  // namespace

// Raises the error itself and returns null, so callers must test the result before they use it.
IBuffer* BufferArgument(RValue* args, int i)
{
    const int32_t index = GetArgInt32(args, i);
    IBuffer* buffer = GetBuffer(index);
    if (buffer == nullptr) RaiseRuntimeError("Illegal Buffer Index %d", index);
    return buffer;
}

void InitBufferFunctions()
{
    BufferAsync_Reset();
    // "Buffer_Alloc" guards the table from its first use; the frame lock
    // "g_pBufferMutex" is the main loop's own.
    RegisterBuiltinFunction("buffer_create", F_BufferCreate, 3, 0);
    // The first number is the argument count and, for the functions defined above, equals N in
    // their PaddedArgs<N>; the two have to change together.
    RegisterBuiltinFunction("buffer_delete", F_BufferDelete, 1, 0);
    RegisterBuiltinFunction("buffer_write", F_BufferWrite, 3, 0);
    RegisterBuiltinFunction("buffer_read", F_BufferRead, 2, 0);
    RegisterBuiltinFunction("buffer_poke", F_BufferPoke, 4, 0);
    RegisterBuiltinFunction("buffer_peek", F_BufferPeek, 3, 0);
    RegisterBuiltinFunction("buffer_seek", F_BufferSeek, 3, 0);
    RegisterBuiltinFunction("buffer_save", F_BufferSave, 2, 0);
    RegisterBuiltinFunction("buffer_save_ext", F_BufferSaveExt, 4, 0);
    RegisterBuiltinFunction("buffer_load", F_BufferLoad, 1, 0);
    RegisterBuiltinFunction("buffer_load_ext", F_BufferLoadExt, 3, 0);
    RegisterBuiltinFunction("buffer_load_partial", F_BufferLoadPartial, 5, 0);
    RegisterBuiltinFunction("buffer_save_async", F_BufferSaveAsync, 4, 0);
    RegisterBuiltinFunction("buffer_load_async", F_BufferLoadAsync, 4, 0);
    RegisterBuiltinFunction("buffer_async_group_begin", F_BufferAsyncGroupBegin, 1, 0);
    RegisterBuiltinFunction("buffer_async_group_end", F_BufferAsyncGroupEnd, 0, 0);
    RegisterBuiltinFunction("buffer_async_group_option", F_BufferAsyncGroupOption, 2, 0);
    RegisterBuiltinFunction("buffer_copy", F_BufferCopy, 5, 0);
    RegisterBuiltinFunction("buffer_exists", F_BufferExists, 1, 0);
    RegisterBuiltinFunction("buffer_get_type", F_BufferGetType, 1, 0);
    RegisterBuiltinFunction("buffer_get_alignment", F_BufferGetAlignment, 1, 0);
    RegisterBuiltinFunction("buffer_fill", F_BufferFill, 5, 0);
    RegisterBuiltinFunction("buffer_get_size", F_BufferGetSize, 1, 0);
    RegisterBuiltinFunction("buffer_tell", F_BufferTell, 1, 0);
    RegisterBuiltinFunction("buffer_resize", F_BufferResize, 2, 0);
    RegisterBuiltinFunction("buffer_md5", F_BufferMd5, 3, 0);
    RegisterBuiltinFunction("buffer_sha1", F_BufferSha1, 3, 0);
    RegisterBuiltinFunction("buffer_crc32", F_BufferCrc32, 3, 0);
    RegisterBuiltinFunction("buffer_base64_encode", F_BufferBase64Encode, 3, 0);
    RegisterBuiltinFunction("buffer_base64_decode", F_BufferBase64Decode, 1, 0);
    RegisterBuiltinFunction("buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3, 0);
    RegisterBuiltinFunction("buffer_sizeof", F_BufferSizeof, 1, 0);
    RegisterBuiltinFunction("buffer_get_address", F_BufferGetAddress, 1, 0);
    RegisterBuiltinFunction("buffer_get_surface", F_BufferGetSurface, 3, 0);
    RegisterBuiltinFunction("buffer_set_surface", F_BufferSetSurface, 3, 0);
    RegisterBuiltinFunction("buffer_set_used_size", F_BufferSetUsedSize, 2, 0);
    RegisterBuiltinFunction("buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3, 0);
    RegisterBuiltinFunction("buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5, 0);
    RegisterBuiltinFunction("buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5, 0);
    RegisterBuiltinFunction("buffer_compress", F_BufferCompress, 3, 0);
    RegisterBuiltinFunction("buffer_decompress", F_BufferDecompress, 1, 0);
}
