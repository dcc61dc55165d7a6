/*
 * Writes a value as a kind word followed by its contents and reads it back. WriteValue and
 * ReadInto must stay mirror images, since the stream holds no sizes beyond those each kind writes
 * itself. ReadValue is the way in for reading: it empties the target, lets ReadInto and ReadArray
 * call each other down through nested arrays, and clears whatever they left behind on failure.
 */
#include "vm/value_save.h"

#include <climits>
#include <cstring>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "vm/array_access.h"
#include "vm/string_values.h"

namespace {

template <class T>
void Put(ValueSaveBuffer* buffer, T v) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));  // little-endian host
    buffer->WriteBytes(bytes, sizeof(T));
}

template <class T>
bool Get(ValueSaveBuffer* buffer, T* v) {
    uint8_t bytes[sizeof(T)];
    if (!buffer->ReadBytes(bytes, sizeof(T))) return false;
    std::memcpy(v, bytes, sizeof(T));
    return true;
}

// Relies on VALUE_ITERATOR being the highest kind number; one added after it would be refused.
bool IsValueKind(int32_t kind) { return kind >= 0 && kind <= int32_t(VALUE_ITERATOR); }

bool ReadInto(RValue* out, ValueSaveBuffer* buffer, int32_t depth);

bool ReadArray(RValue* out, ValueSaveBuffer* buffer, int32_t depth) {
    int32_t length;
    if (!Get(buffer, &length)) return false;
    // Every element takes at least its 4-byte kind word.
    if (length < 0 || size_t(length) > buffer->BytesLeft() / 4) return false;
    // The outermost array has depth 0, so 128 nested levels are read and the 129th fails.
    if (depth >= kMaxSavedArrayDepth) return false;

    RefDynamicArrayOfRValue* array = NewArrayObject();
    // Attached before any element is read, so that after a failure ReadValue can release the
    // partly filled array through out.
    out->arr = array;
    out->kind = VALUE_ARRAY;
    if (length == 0) return true;
    Array_AllocItems(array, length);
    ContextStackScope barrierOwner(array);
    for (int32_t i = 0; i < length; ++i) {
        // The slot is made valid before length covers it, so a release or collection partway never
        // meets an uninitialised element.
        StoreUndefined(&array->items[i]);
        array->length = i + 1;
        if (!ReadInto(&array->items[i], buffer, depth + 1)) return false;
        const uint32_t k = array->items[i].Kind();
        if (k == VALUE_ARRAY) GC_RecordReference(array, array->items[i].arr);
    }
    return true;
}

// out is undefined on entry; on failure it may hold a partly read array,
// which the caller releases.
bool ReadInto(RValue* out, ValueSaveBuffer* buffer, int32_t depth) {
    int32_t kind;
    if (!Get(buffer, &kind) || !IsValueKind(kind)) return false;
    // Cleared before kind is set, so out never pairs a pointer kind with a stray address.
    out->i64 = 0;
    out->flags = 0;
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        out->kind = uint32_t(kind);
        return Get(buffer, &out->real);
    case VALUE_STRING: {
        const size_t left = buffer->BytesLeft();
        const char* text = reinterpret_cast<const char*>(buffer->PeekBytes());
        // With the 4 bytes abc and 0 left, n is 3 and the string is taken; with only abc left, n
        // equals left and it is refused.
        const size_t n = left > 0 ? BoundedStringLength(text, left) : 0;
        if (n == left || n > size_t(INT32_MAX)) return false;  // no terminating 0 before the end
        StringRecord* record = NewStringRecordOfLength(int32_t(n));
        out->str = record;
        out->kind = VALUE_STRING;
        char terminator;
        return buffer->ReadBytes(record->text, n) && buffer->ReadBytes(&terminator, 1);
    }
    case VALUE_ARRAY:
        return ReadArray(out, buffer, depth);
    case VALUE_PTR: {
        int64_t address;
        if (!Get(buffer, &address)) return false;
        // An address from another run means nothing here; only the two
        // sentinel pointers keep their meaning.
        out->i64 = address == -1 ? -1 : 0;
        out->kind = VALUE_PTR;
        return true;
    }
    case VALUE_INT32:
        out->kind = VALUE_INT32;
        return Get(buffer, &out->i32);
    case VALUE_INT64:
        out->kind = VALUE_INT64;
        return Get(buffer, &out->i64);
    // Kinds without contents come back with zeroed data: a saved object returns as an object value
    // with a null pointer.
    default:
        out->kind = uint32_t(kind);
        return true;
    }
}

}  // namespace

void MemoryValueBuffer::WriteBytes(const void* bytes, size_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    bytes_.insert(bytes_.end(), p, p + count);
}

bool MemoryValueBuffer::ReadBytes(void* bytes, size_t count) {
    if (count > BytesLeft()) return false;
    // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
    if (count > 0) std::memcpy(bytes, bytes_.data() + readPosition_, count);
    readPosition_ += count;
    return true;
}

// An array holding one real takes 20 bytes: kind and length, then kind and double. Missing string
// text is written as an empty string.
void WriteValue(const RValue* value, ValueSaveBuffer* buffer) {
    const uint32_t kind = value->Kind();
    Put<int32_t>(buffer, int32_t(kind));
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        Put(buffer, value->real);
        break;
    case VALUE_STRING: {
        const char* text = value->str != nullptr && value->str->text != nullptr ? value->str->text : "";
        buffer->WriteBytes(text, std::strlen(text) + 1);
        break;
    }
    case VALUE_ARRAY: {
        // An array value without an array object writes length 0, so that the
        // reader (which always reads a length) stays in step.
        const RefDynamicArrayOfRValue* array = value->arr;
        const int32_t length = array != nullptr ? array->length : 0;
        Put<int32_t>(buffer, length);
        for (int32_t i = 0; i < length; ++i) WriteValue(&array->items[i], buffer);
        break;
    }
    case VALUE_PTR:
        Put<int64_t>(buffer, int64_t(reinterpret_cast<intptr_t>(value->ptr)));
        break;
    case VALUE_INT32:
        Put(buffer, value->i32);
        break;
    case VALUE_INT64:
        Put(buffer, value->i64);
        break;
    default:
        break;
    }
}

bool ReadValue(RValue* out, ValueSaveBuffer* buffer) {
    ReleaseValue(out);
    StoreUndefined(out);
    if (ReadInto(out, buffer, 0)) return true;
    ReleaseValue(out);
    StoreUndefined(out);
    return false;
}
