// Typed access to buffers: the conversions between script values and their
// stored bytes, and Write, Read, Peek and Poke of both buffer classes.
#include <algorithm>
#include <cstring>

#include "data/buffer.h"
#include "data/file_whole.h"
#include "vm/arg_getters.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

// A value's stored bytes: numbers in the local area, text in place.
struct EncodedValue {
    uint8_t local[8];
    // Points into the struct itself for numbers, so a copied EncodedValue would still refer to the
    // old one. For text it borrows the value's characters, which must outlive the write.
    const uint8_t* bytes = local;
    int32_t length = 0;
};

template <typename T>
void Store(EncodedValue& e, T v)
{
    std::memcpy(e.local, &v, sizeof v);
    e.length = sizeof v;
}

// False for an unknown type or a text value without text.
bool Encode(int32_t type, RValue* value, EncodedValue& e)
{
    switch (type) {
    case BUFFER_U8:
    case BUFFER_S8:
        // Only the low byte is kept, so one case serves both signs: -1 and 255 are both stored as
        // 0xFF, and 300 as 44.
        Store(e, static_cast<uint8_t>(GetArgInt32(value, 0)));
        return true;
    case BUFFER_U16:
        Store(e, static_cast<uint16_t>(GetArgUInt32(value, 0)));
        return true;
    case BUFFER_S16:
        Store(e, static_cast<uint16_t>(GetArgInt32(value, 0)));
        return true;
    case BUFFER_U32:
        Store(e, GetArgUInt32(value, 0));
        return true;
    case BUFFER_S32:
        Store(e, GetArgInt32(value, 0));
        return true;
    case BUFFER_F16:
        Store(e, FloatToHalf(GetArgReal(value, 0)));
        return true;
    case BUFFER_F32:
        Store(e, GetArgFloat(value, 0));
        return true;
    case BUFFER_F64:
        Store(e, GetArgReal(value, 0));
        return true;
    case BUFFER_BOOL:
        Store(e, static_cast<uint8_t>(GetArgBool(value, 0) ? 1 : 0));
        return true;
    case BUFFER_U64:
        Store(e, ValueToInt64(*value));
        return true;
    case BUFFER_STRING:
    case BUFFER_TEXT: {
        if (value == nullptr) return false;
        if (value->Kind() == VALUE_STRING && (value->str == nullptr || value->str->text == nullptr)) return false;
        const char* text = GetArgString(value, 0);
        e.bytes = reinterpret_cast<const uint8_t*>(text);
        // buffer_string stores the closing zero and buffer_text doesn't: "abc" takes 4 bytes as
        // the first and 3 as the second.
        const size_t length = std::strlen(text) + (type == BUFFER_STRING ? 1 : 0);
        if (length > static_cast<size_t>(kMaxBufferSize)) return false;
        e.length = static_cast<int32_t>(length);
        return true;
    }
    default:
        return false;
    }
}

void BufferSetReal(RValue* out, double v)
{
    // What out held is released before its fields are overwritten, so out must hold a valid value
    // on entry.
    ReleaseValue(out);
    out->real = v;
    out->flags = 0;
    out->kind = VALUE_REAL;
}

void SetInt32(RValue* out, int32_t v)
{
    ReleaseValue(out);
    // Clears all 64 bits, since i32 covers only half and the rest would keep old contents.
    out->i64 = 0;
    out->i32 = v;
    out->flags = 0;
    out->kind = VALUE_INT32;
}

void BufferSetInt64(RValue* out, int64_t v)
{
    ReleaseValue(out);
    out->i64 = v;
    out->flags = 0;
    out->kind = VALUE_INT64;
}

void SetText(RValue* out, const uint8_t* text, int32_t length)
{
    ReleaseValue(out);
    StringRecord* record = NewStringRecordOfLength(length);
    if (length > 0) std::memcpy(record->text, text, static_cast<size_t>(length));
    out->str = record;
    out->flags = 0;
    out->kind = VALUE_STRING;
}

template <typename T>
T Load(const uint8_t* bytes)
{
    // A copy rather than a cast, because bytes may sit at an address not aligned for T.
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// The value of a number type's bytes (little-endian, as stored).
void Decode(int32_t type, const uint8_t* bytes, RValue* out)
{
    switch (type) {
    case BUFFER_U8:
    case BUFFER_BOOL:
        SetInt32(out, bytes[0]);
        break;
    case BUFFER_S8:
        SetInt32(out, static_cast<int8_t>(bytes[0]));
        break;
    case BUFFER_U16:
        SetInt32(out, Load<uint16_t>(bytes));
        break;
    case BUFFER_S16:
        SetInt32(out, Load<int16_t>(bytes));
        break;
    case BUFFER_U32:
        // An int32 can't hold the upper half of the range: 4294967295 would turn into -1.
        BufferSetInt64(out, Load<uint32_t>(bytes));
        break;
    case BUFFER_S32:
        SetInt32(out, Load<int32_t>(bytes));
        break;
    case BUFFER_F16:
        BufferSetReal(out, HalfToFloat(Load<uint16_t>(bytes)));
        break;
    case BUFFER_F32:
        BufferSetReal(out, Load<float>(bytes));
        break;
    case BUFFER_F64:
        BufferSetReal(out, Load<double>(bytes));
        break;
    case BUFFER_U64:
        BufferSetInt64(out, Load<int64_t>(bytes));
        break;
    default:
        BufferSetReal(out, 0.0);
        break;
    }
}

// Relies on the type constants being consecutive. Text types pass as well, so Read and Peek deal
// with them before they decode.
bool IsKnownType(int32_t type) { return type >= BUFFER_U8 && type <= BUFFER_TEXT; }

// Reads n bytes from offset of a wrap buffer (size above 0), round its end.
int32_t GatherWrapped(const uint8_t* data, int32_t size, int32_t offset, uint8_t* to, int32_t n)
{
    // With size 8, offset 6 and n 4 this takes bytes 6, 7, 0 and 1, and returns 2 as the next
    // offset.
    for (int32_t i = 0; i < n; ++i) {
        to[i] = data[offset++];
        if (offset >= size) offset = 0;
    }
    return offset;
}

int32_t TextLength(const uint8_t* from, int32_t available)
{
    return static_cast<int32_t>(BoundedStringLength(reinterpret_cast<const char*>(from), static_cast<size_t>(available)));
}

}  // namespace

// Gives 0 on success, -1 for a value that can't be encoded and -2 when there is no room. The
// position is aligned before these checks, so even a refused write can move it.
int32_t IBuffer::Write(int32_t type, RValue* value)
{
    AlignPosition();
    if (position >= size && kind != BUFFER_WRAP && kind != BUFFER_GROW) return -2;
    EncodedValue e;
    if (!Encode(type, value, e)) return -1;
    const int64_t end = static_cast<int64_t>(position) + e.length;
    if (end > size) {
        if (kind == BUFFER_GROW) {
            if (end > kMaxBufferSize) return -2;
            // Doubling keeps reallocations rare. Size 4 with an end of 20 tries 8, then 16, then
            // 32; an empty buffer starts from 4. The 64-bit type lets the doubling pass the limit
            // without overflow, and the result is capped afterwards.
            int64_t grown = size == 0 ? 4 : 2 * static_cast<int64_t>(size);
            while (grown < end) grown *= 2;
            Resize(static_cast<int32_t>(std::min<int64_t>(grown, kMaxBufferSize)));
            if (end > size) return -2;
        } else if (kind != BUFFER_WRAP) {
            return -2;
        }
    }
    if (kind == BUFFER_WRAP) {
        // A wrap buffer without bytes has nowhere to put any.
        if (size < 1) return -2;
        int32_t p = position;
        for (int32_t i = 0; i < e.length; ++i) {
            data[p++] = e.bytes[i];
            if (p >= size) {
                // Once the end is reached the whole buffer counts as written; the final position
                // alone, perhaps 3, would understate it.
                NoteWritten(size);
                p = 0;
                // Carries the bytes of completed turns over into alignment: with size 10 and
                // alignment 4 the phase goes from 0 to 2 after one turn and back to 0 after the
                // next.
                wrapPhase = static_cast<int32_t>((static_cast<int64_t>(wrapPhase) + size) & (alignment - 1));
            }
        }
        position = p;
    } else {
        // Empty text has length 0, and an empty buffer may have no data pointer to give to memcpy.
        if (e.length > 0) std::memcpy(data + position, e.bytes, static_cast<size_t>(e.length));
        position = static_cast<int32_t>(end);
    }
    NoteWritten(position);
    return 0;
}

// A read past the end gives -1 and leaves -3.0 in out, the mark F_BufferRead looks for; an unknown
// type gives -1 with 0.0.
int32_t IBuffer::Read(int32_t type, RValue* out)
{
    BufferSetReal(out, 0.0);
    AlignPosition();
    if (position >= size && (kind != BUFFER_WRAP || size < 1)) {
        BufferSetReal(out, -3.0);
        return -1;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        const int32_t length = TextLength(data + position, size - position);
        SetText(out, data + position, length);
        position = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(position) + length + 1, INT32_MAX));
        return 0;
    }
    if (!IsKnownType(type)) return -1;
    const int32_t n = BufferTypeSize(type);
    uint8_t local[8];
    if (kind == BUFFER_WRAP) {
        const int32_t before = position;
        position = GatherWrapped(data, size, position, local, n);
        // Falling back shows that the end was crossed, but a read of size bytes or more can land
        // on or past its start. Size 4, position 1 and n 8 end at 1 again after (1 + 8) / 4 = 2
        // turns.
        if (position < before || n >= size) {
            const int64_t turns = (static_cast<int64_t>(before) + n) / size;
            wrapPhase = static_cast<int32_t>((wrapPhase + turns * size) & (alignment - 1));
        }
    } else {
        if (static_cast<int64_t>(position) + n > size) {
            // position isn't advanced, so a smaller type can still be read from the bytes that
            // remain.
            BufferSetReal(out, -3.0);
            return -1;
        }
        std::memcpy(local, data + position, static_cast<size_t>(n));
        position += n;
    }
    Decode(type, local, out);
    return 0;
}

void IBuffer::Peek(int32_t offset, int32_t type, RValue* out)
{
    if (offset < 0) return;
    const int32_t n = BufferTypeSize(type);
    if (kind == BUFFER_WRAP) {
        if (size < 1) return;
        offset %= size;
    } else if (static_cast<int64_t>(offset) + n > size) {
        return;
    }
    if (type == BUFFER_STRING || type == BUFFER_TEXT) {
        // Text stops at the buffer's end, even in a wrap buffer, where numbers go round.
        SetText(out, data + offset, TextLength(data + offset, size - offset));
        return;
    }
    if (!IsKnownType(type)) {
        BufferSetReal(out, 0.0);
        return;
    }
    uint8_t local[8];
    if (kind == BUFFER_WRAP) {
        GatherWrapped(data, size, offset, local, n);
    } else {
        std::memcpy(local, data + offset, static_cast<size_t>(n));
    }
    Decode(type, local, out);
}

// Leaves position alone and applies no alignment. The value is encoded before the range check
// because a text's length isn't known until then.
void IBuffer::Poke(int32_t offset, int32_t type, RValue* value)
{
    if (offset < 0 || !IsKnownType(type)) return;
    EncodedValue e;
    if (!Encode(type, value, e)) return;
    if (kind == BUFFER_WRAP) {
        if (size < 1) return;
        int32_t p = offset % size;
        for (int32_t i = 0; i < e.length; ++i) {
            data[p++] = e.bytes[i];
            if (p >= size) p = 0;
        }
    } else {
        if (static_cast<int64_t>(offset) + e.length > size) return;
        if (e.length > 0) std::memcpy(data + offset, e.bytes, static_cast<size_t>(e.length));
    }
    NoteWritten(static_cast<int64_t>(offset) + e.length);
}

// Fast buffers take single bytes only: no alignment, growth or wrapping. Another type gives -4, a
// position outside the buffer -2.
int32_t Buffer_Fast::Write(int32_t type, RValue* value)
{
    if (type != BUFFER_U8) return -4;
    if (position >= size || position < 0) return -2;
    usedSize = std::max(usedSize, position + 1);
    data[position++] = static_cast<uint8_t>(GetArgInt32(value, 0));
    return 0;
}

int32_t Buffer_Fast::Read(int32_t type, RValue* out)
{
    BufferSetReal(out, 0.0);
    if (type != BUFFER_U8) return -4;
    if (position >= size || position < 0) return -2;
    out->real = data[position++];
    return 0;
}

void Buffer_Fast::Peek(int32_t offset, int32_t type, RValue* out)
{
    BufferSetReal(out, 0.0);
    if (type == BUFFER_U8 && offset >= 0 && offset < size) out->real = data[offset];
}

void Buffer_Fast::Poke(int32_t offset, int32_t type, RValue* value)
{
    if (type != BUFFER_U8 || offset < 0 || offset >= size) return;
    usedSize = std::max(usedSize, offset + 1);
    data[offset] = static_cast<uint8_t>(GetArgInt32(value, 0));
}

int32_t IBuffer::WriteBufferString(const char* text)
{
    CreateStringValue(&scratch, text);
    const int32_t result = Write(BUFFER_STRING, &scratch);
    ReleaseValue(&scratch);
    // Marks scratch as empty, so the next release doesn't touch the string let go here.
    scratch.kind = VALUE_UNDEFINED;
    return result;
}

char* IBuffer::ReadBufferStringDup()
{
    Read(BUFFER_STRING, &scratch);
    char* copy = nullptr;
    // Duplicated before scratch is released, which may free the text. The caller gets its own
    // copy, or null when the read gave no string.
    if (scratch.Kind() == VALUE_STRING && scratch.str != nullptr) copy = DuplicateString(scratch.str->text);
    ReleaseValue(&scratch);
    scratch.kind = VALUE_UNDEFINED;
    return copy;
}
