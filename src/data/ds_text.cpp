#include "data/ds_text.h"

#include <cstring>
#include <string>

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"
#include "core/stream.h"
#include "data/ds_map.h"
#include "vm/array_access.h"
#include "vm/string_values.h"

namespace {

void SetTextUndefined(RValue* v)
{
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// A string of `length` bytes; fewer when the text ends first (a length the
// text cannot hold is never allocated), none for a length of 0 or less.
void ReadStringPayload(RValue* value, CStream* stream, bool nullWhenEmpty) {
    int64_t length = stream->ReadInteger();
    if (length < 0) length = 0;
    const uint64_t left = DsText_Remaining(*stream);
    if (uint64_t(length) > left) length = int64_t(left);
    if (length == 0) {
        NewStringRecord(value, nullWhenEmpty ? nullptr : "");
        return;
    }
    StringRecord* record = NewStringRecordOfLength(int32_t(length));
    stream->ReadBytes(record->text, length);
    value->str = record;
    value->flags = 0;
    value->kind = VALUE_STRING;
}

// A new array of `count` elements, each read by readElement(slot), stored
// into *value. The caller has checked the count against the bytes left.
template <class ReadElement>
bool FillNewArray(RValue* value, int32_t count, ReadElement&& readElement) {
    RefDynamicArrayOfRValue* array = NewArrayObject();
    value->arr = array;
    value->flags = 0;
    value->kind = VALUE_ARRAY;
    if (count <= 0) return true;
    Array_AllocItems(array, count);
    ContextStackScope barrierOwner(array);
    for (int32_t i = 0; i < count; ++i) {
        SetTextUndefined(&array->items[i]);
        array->length = i + 1;
        if (!readElement(&array->items[i])) return false;
        if (array->items[i].Kind() == VALUE_ARRAY) GC_RecordReference(array, array->items[i].arr);
    }
    return true;
}

bool ReadArrayElements(RValue* value, CStream* stream, int32_t count, int32_t generation, int32_t depth) {
    return FillNewArray(value, count,
                        [&](RValue* slot) { return DsReadValue(slot, stream, generation, depth + 1); });
}

// An int32 count that must leave room for that many records of minBytes.
bool ReadCount(CStream* stream, int32_t minBytes, int32_t* count) {
    *count = stream->ReadInteger();
    return *count >= 0 && DsText_CanHold(*stream, *count, minBytes);
}

// An array of arrays: `rows` entries, each an int32 count and its values.
bool ReadRows(RValue* value, CStream* stream, int32_t rows, int32_t generation, int32_t depth) {
    return FillNewArray(value, rows, [&](RValue* row) {
        int32_t count = 0;
        if (depth + 1 >= kDsTextMaxDepth || !ReadCount(stream, 4, &count)) return false;
        return ReadArrayElements(row, stream, count, generation, depth + 1);
    });
}

// Kinds that the older generations may store bare with a zero payload: the
// ones for which zero bits are a harmless value.
bool ZeroPayloadIsSafe(uint32_t kindWord) {
    switch (kindWord & kValueKindMask) {
    case VALUE_REAL:
    case VALUE_PTR:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        return true;
    default:
        return false;
    }
}

bool ReadCurrentOrFlat(RValue* value, CStream* stream, uint32_t kindWord, int32_t generation, int32_t depth) {
    switch (kindWord) {
    case VALUE_REAL:
    case VALUE_BOOL:
        value->real = stream->ReadReal();
        value->kind = kindWord;
        return true;
    case VALUE_STRING:
        ReadStringPayload(value, stream, false);
        return true;
    case VALUE_ARRAY: {
        if (depth >= kDsTextMaxDepth) return false;
        int32_t n = 0;
        if (!ReadCount(stream, 4, &n)) return false;
        if (generation == DS_TEXT_GEN_FLAT_OR_ROWS) {
            if (n == 1) {
                int32_t count = 0;
                if (!ReadCount(stream, 4, &count)) return false;
                return ReadArrayElements(value, stream, count, generation, depth);
            }
            return ReadRows(value, stream, n, generation, depth);
        }
        return ReadArrayElements(value, stream, n, generation, depth);
    }
    case VALUE_PTR:
        // The address is kept whole and never followed.
        value->i64 = stream->ReadInt64();
        value->kind = VALUE_PTR;
        return true;
    case VALUE_UNDEFINED:
        value->kind = VALUE_UNDEFINED;
        return true;
    case VALUE_INT32:
        value->i32 = stream->ReadInteger();
        value->kind = VALUE_INT32;
        return true;
    case VALUE_INT64:
        value->i64 = stream->ReadInt64();
        value->kind = VALUE_INT64;
        return true;
    default:
        DebugConsole->Output("Attempting to ReadValue for unsupported type %d\n", int32_t(kindWord));
        value->kind = VALUE_UNDEFINED;
        return true;
    }
}

bool ReadRowsGeneration(RValue* value, CStream* stream, uint32_t kindWord, int32_t depth) {
    switch (kindWord) {
    case VALUE_REAL:
        value->real = stream->ReadReal();
        value->kind = VALUE_REAL;
        return true;
    case VALUE_STRING:
        ReadStringPayload(value, stream, true);
        return true;
    case VALUE_ARRAY: {
        if (depth >= kDsTextMaxDepth) return false;
        int32_t rows = 0;
        if (!ReadCount(stream, 4, &rows)) return false;
        return ReadRows(value, stream, rows, DS_TEXT_GEN_ROWS, depth);
    }
    default:
        // Stored as read, nesting marks included; kinds whose zero payload
        // would name no valid object become undefined.
        value->kind = ZeroPayloadIsSafe(kindWord) ? kindWord : uint32_t(VALUE_UNDEFINED);
        return true;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The hex pairs from p up to the first character in `stops` (or the end);
// false when a character there is not a digit or the digits are odd in number.
bool ReadHexToken(const char*& p, const char* stops, std::string* bytes) {
    bytes->clear();
    while (*p != 0 && std::strchr(stops, *p) == nullptr) {
        const int hi = HexDigit(p[0]);
        const int lo = hi < 0 ? -1 : HexDigit(p[1]);
        if (lo < 0) return false;
        bytes->push_back(char(hi * 16 + lo));
        p += 2;
    }
    return true;
}

// A legacy token as a value: a string of the bytes, or a real from the 8
// bytes most significant first.
bool LegacyTokenValue(const std::string& bytes, bool isString, RValue* out) {
    if (isString) {
        StringRecord* record = NewStringRecordOfLength(int32_t(bytes.size()));
        if (!bytes.empty()) std::memcpy(record->text, bytes.data(), bytes.size());
        out->str = record;
        out->flags = 0;
        out->kind = VALUE_STRING;
        return true;
    }
    if (bytes.size() != 8) return false;
    uint64_t bits = 0;
    for (unsigned char b : bytes) bits = (bits << 8) | b;
    std::memcpy(&out->real, &bits, 8);
    out->flags = 0;
    out->kind = VALUE_REAL;
    return true;
}

}  // namespace

void DsWriteValue(CStream* stream, const RValue& value, int32_t depth) {
    uint32_t kind = value.Kind();
    // An array deeper than the readers take (an array that holds itself
    // among them) is written as undefined.
    if (kind == VALUE_ARRAY && depth >= kDsTextMaxDepth) kind = VALUE_UNDEFINED;
    stream->WriteInteger(int32_t(kind));
    switch (kind) {
    case VALUE_REAL:
    case VALUE_BOOL:
        stream->WriteReal(value.real);
        break;
    case VALUE_STRING: {
        const StringRecord* record = value.str;
        const int32_t length = record != nullptr && record->text != nullptr ? record->length : 0;
        stream->WriteInteger(length);
        if (length > 0) stream->WriteBytes(record->text, length);
        break;
    }
    case VALUE_ARRAY: {
        const RefDynamicArrayOfRValue* array = value.arr;
        const int32_t count = array != nullptr ? array->length : 0;
        stream->WriteInteger(count);
        for (int32_t i = 0; i < count; ++i) DsWriteValue(stream, array->items[i], depth + 1);
        break;
    }
    case VALUE_PTR:
        stream->WriteInt64(value.i64);
        break;
    case VALUE_UNDEFINED:
        break;
    case VALUE_INT32:
        stream->WriteInteger(value.i32);
        break;
    case VALUE_INT64:
        stream->WriteInt64(value.i64);
        break;
    default:
        DebugConsole->Output("Attempting to WriteValue for unsupported type %d\n", int32_t(value.kind));
        break;
    }
}

bool DsReadValue(RValue* value, CStream* stream, int32_t generation, int32_t depth) {
    ReleaseValue(value);
    SetTextUndefined(value);
    const uint32_t kindWord = uint32_t(stream->ReadInteger());
    bool ok = true;
    switch (generation) {
    case DS_TEXT_GEN_LEGACY: {
        // Kind, double and string: the value is the string whatever the kind.
        stream->ReadReal();
        ReadStringPayload(value, stream, false);
        break;
    }
    case DS_TEXT_GEN_ROWS:
        ok = ReadRowsGeneration(value, stream, kindWord, depth);
        break;
    default:
        ok = ReadCurrentOrFlat(value, stream, kindWord, generation, depth);
        break;
    }
    if (!ok) {
        ReleaseValue(value);
        SetTextUndefined(value);
    }
    return ok;
}

char* DsText_Finish(const CStream& stream) {
    char* text = stream.ToHexString();
    if (text == nullptr) {
        text = static_cast<char*>(KV_ALLOC(1, true));
        text[0] = 0;
    }
    return text;
}

bool DsText_Open(const char* text, CStream* stream, int32_t* tag) {
    *tag = 0;
    if (text == nullptr || text[0] == 0) return false;
    stream->FromHexString(text);
    stream->SetPosition(0);
    *tag = stream->ReadInteger();
    return true;
}

int32_t DsText_Generation(int32_t tag, int32_t number, bool legacy) {
    if (tag < number * 100 + 1 || tag > number * 100 + 3) return -1;
    if (legacy) return DS_TEXT_GEN_LEGACY;
    switch (tag % 10) {
    case 1: return DS_TEXT_GEN_ROWS;
    case 2: return DS_TEXT_GEN_FLAT_OR_ROWS;
    default: return DS_TEXT_GEN_CURRENT;
    }
}

uint64_t DsText_Remaining(const CStream& stream) {
    return stream.GetPosition() < stream.GetSize() ? stream.GetSize() - stream.GetPosition() : 0;
}

bool DsText_CanHold(const CStream& stream, int64_t count, int64_t minBytes) {
    if (count < 0) return false;
    return uint64_t(count) <= DsText_Remaining(stream) / uint64_t(minBytes);
}

bool DsText_ReadLegacyMap(CDS_Map* map, const char* text) {
    const char* p = text;
    std::string keyBytes;
    std::string valueBytes;
    while (true) {
        const int type = *p - '0';
        if (type < 0 || type > 3 || p[1] != ':') return false;
        p += 2;
        if (!ReadHexToken(p, ":", &keyBytes) || *p != ':') return false;
        ++p;
        if (!ReadHexToken(p, ",", &valueBytes)) return false;
        OwnedUndefined key;
        OwnedUndefined value;
        if (!LegacyTokenValue(keyBytes, (type & 1) != 0, &key.v)) return false;
        if (!LegacyTokenValue(valueBytes, (type & 2) != 0, &value.v)) return false;
        map->AppendUnchecked(key.v, value.v);
        if (*p != ',') return true;
        ++p;
    }
}
