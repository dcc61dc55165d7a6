/*
 * Turns a loosely typed value into a bool, integer, double, pointer, hash key or display text,
 * each by a switch on the value's kind. Display text is built by recursion: AppendValueText passes
 * arrays and structs to helpers whose contents may lead back to it, and all levels share
 * ValueTextDepth and the list of containers in progress to stop cycles. The rest hands out
 * short-lived text from one growing block, which a reset makes reusable, and wraps the tracked
 * allocator.
 */
#include "vm/value_conversions.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/digest.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/value.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

int32_t ValueTextDepth = 0;

namespace {


bool IsMethodObject(const QvObjectBase* object)
{
    return object && object->kindTag == OBJECT_KIND_SCRIPTREF;
}

// Either the string record or its text may be null; callers test the result and give 0, false,
// null or no text without raising an error.
const char* TextOf(const RValue& value)
{
    return value.str ? value.str->text : nullptr;
}

// Converts an object to a number for the ValueTo* family: JS_ToNumber, with
// anything that gives no number taken as 0.
RValue ObjectAsNumber(const RValue& value)
{
    RValue number;
    if (JS_ToNumber(&number, value, false) != kConvertOk) {
        // Kind and number are both rewritten after a failure, so the caller's second pass takes
        // its VALUE_REAL case and ends there with 0.
        number.real = 0;
        number.flags = 0;
        number.kind = VALUE_REAL;
    }
    return number;
}

}  // namespace

const char* ValueKindName(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL: return "number";
    case VALUE_STRING: return "string";
    case VALUE_ARRAY: return "array";
    case VALUE_PTR: return "ptr";
    case VALUE_VEC3: return "vec3";
    case VALUE_UNDEFINED: return "undefined";
    case VALUE_OBJECT: return IsMethodObject(value.obj) ? "method" : "struct";
    case VALUE_INT32: return "int32";
    case VALUE_VEC4: return "vec4";
    case VALUE_VEC44: return "vec44";
    case VALUE_INT64: return "int64";
    case VALUE_ACCESSOR: return "accessor";
    case VALUE_NULL: return "null";
    case VALUE_BOOL: return "bool";
    case VALUE_ITERATOR: return "iterator";
    default: return "unknown";
    }
}

// Numbers count as true above 0.5: 0.5, -1 and NaN are false, 0.6 is true. Undefined is quietly
// false here, while the numeric conversions raise an error for it, and an object is judged by its
// pointer alone, without asking for its number.
bool ValueToBool(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return value.real > 0.5;
    case VALUE_STRING: {
        const char* text = TextOf(value);
        if (!text) return false;
        bool result = false;
        if (TextToBool(text, &result)) return result;
        RaiseRuntimeError("unable to convert string \"%s\" to bool", text);
        return false;
    }
    case VALUE_ARRAY: RaiseRuntimeError("bool argument is array"); return false;
    case VALUE_PTR: RaiseRuntimeError("bool argument is ptr"); return false;
    case VALUE_UNDEFINED: return false;
    case VALUE_OBJECT: return value.obj != nullptr;
    case VALUE_INT32: return value.i32 > 0;
    case VALUE_INT64: return value.i64 > 0;
    case VALUE_UNSET: RaiseRuntimeError("bool argument is unset"); return false;
    default: RaiseRuntimeError("bool argument incorrect type %d", static_cast<int>(value.Kind())); return false;
    }
}

int32_t ValueToInt32(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return TruncateToInt32(value.real);
    case VALUE_STRING: {
        const char* text = TextOf(value);
        if (!text) return 0;
        int32_t result = 0;
        if (TextToInt32(text, &result)) return result;
        RaiseRuntimeError("unable to convert string \"%s\" to integer", text);
        return 0;
    }
    case VALUE_ARRAY: RaiseRuntimeError("I32 argument is array"); return 0;
    case VALUE_PTR:
    case VALUE_INT32:
    // Keeps the low 32 bits, so an int64 of 0x100000005 gives 5. For VALUE_INT32 the low half of
    // i64 is the i32 itself on a little-endian host, whatever the upper half holds.
    case VALUE_INT64: return static_cast<int32_t>(static_cast<uint32_t>(value.i64));
    case VALUE_UNDEFINED: RaiseRuntimeError("I32 argument is undefined"); return 0;
    case VALUE_OBJECT: return ValueToInt32(ObjectAsNumber(value));
    case VALUE_UNSET: RaiseRuntimeError("I32 argument is unset"); return 0;
    default: RaiseRuntimeError("I32 argument incorrect type %d", static_cast<int>(value.Kind())); return 0;
    }
}

int64_t ValueToInt64(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return TruncateToInt64(value.real);
    case VALUE_STRING: {
        const char* text = TextOf(value);
        if (!text) return 0;
        int64_t result = 0;
        if (TextToInt64(text, &result)) return result;
        RaiseRuntimeError("unable to convert string \"%s\" to int64", text);
        return 0;
    }
    case VALUE_ARRAY: RaiseRuntimeError("INT64 argument is array"); return 0;
    // A pointer keeps all 64 bits: its low half alone is no identity.
    case VALUE_PTR: return value.i64;
    // Widened from i32, not read from i64, whose upper half need not carry the sign: ReadInto in
    // value_save.cpp zeroes i64 before it fills i32, so a stored -1 would come out as 4294967295.
    case VALUE_INT32: return value.i32;
    case VALUE_UNDEFINED: RaiseRuntimeError("I64 argument is undefined"); return 0;
    case VALUE_OBJECT: return ValueToInt64(ObjectAsNumber(value));
    case VALUE_INT64: return value.i64;
    case VALUE_UNSET: RaiseRuntimeError("I64 argument is unset"); return 0;
    default: RaiseRuntimeError("I64 argument incorrect type %d", static_cast<int>(value.Kind())); return 0;
    }
}

double ValueToReal(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return value.real;
    case VALUE_STRING: {
        const char* text = TextOf(value);
        if (!text) return 0;
        double result = 0;
        if (TextToReal(text, &result)) return result;
        RaiseRuntimeError("unable to convert string \"%s\" to number", text);
        return 0;
    }
    case VALUE_ARRAY: RaiseRuntimeError("REAL argument is array"); return 0;
    case VALUE_PTR:
    case VALUE_INT32: return value.i32;
    case VALUE_UNDEFINED: RaiseRuntimeError("REAL argument is undefined"); return 0;
    case VALUE_OBJECT: return ValueToReal(ObjectAsNumber(value));
    case VALUE_INT64: return static_cast<double>(value.i64);
    case VALUE_UNSET: RaiseRuntimeError("REAL argument is unset"); return 0;
    default: RaiseRuntimeError("REAL argument incorrect type %d", static_cast<int>(value.Kind())); return 0;
    }
}

void* ValueToPtr(const RValue& value)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return reinterpret_cast<void*>(static_cast<intptr_t>(TruncateToInt64(value.real)));
    case VALUE_STRING: {
        const char* text = TextOf(value);
        if (!text) return nullptr;
        // Read as hexadecimal with or without a 0x prefix, so "1F" and "0x1F" both give 31. Text
        // without leading hex digits gives null and raises no error, in contrast to the numeric
        // conversions.
        return reinterpret_cast<void*>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 16)));
    }
    case VALUE_ARRAY: RaiseRuntimeError("PTR argument is array"); return nullptr;
    // Pointers and objects keep all 64 bits.
    case VALUE_PTR:
    case VALUE_OBJECT: return value.ptr;
    case VALUE_INT32: return reinterpret_cast<void*>(static_cast<intptr_t>(value.i32));
    case VALUE_INT64: return reinterpret_cast<void*>(static_cast<intptr_t>(value.i64));
    case VALUE_UNDEFINED: RaiseRuntimeError("PTR argument is undefined"); return nullptr;
    case VALUE_UNSET: RaiseRuntimeError("PTR argument is unset"); return nullptr;
    default: RaiseRuntimeError("PTR argument incorrect type %d", static_cast<int>(value.Kind())); return nullptr;
    }
}

// Equal keys do not mean equal values: the real 2.9, the real 2.0 and the int32 2 all give 2.
// Strings hash by content, arrays and objects by address, so changing an element in place leaves
// an array's key alone while a new item block changes it.
int32_t ValueToHashKey(const RValue& value)
{
    const uint32_t low = static_cast<uint32_t>(value.i64);
    switch (value.Kind()) {
    case VALUE_REAL: return TruncateToInt32(value.real);
    case VALUE_STRING:
        return value.str ? static_cast<int32_t>(Crc32StringOrNull(value.str->text)) : 0;
    case VALUE_ARRAY: {
        // The item block's address, folded so that both halves count.
        uintptr_t items = value.arr ? reinterpret_cast<uintptr_t>(value.arr->items) : 0;
        return static_cast<int32_t>(static_cast<uint32_t>(items) ^ static_cast<uint32_t>(items >> 32));
    }
    case VALUE_UNDEFINED: return 1;
    case VALUE_PTR:
    case VALUE_OBJECT:
        // Folds the upper half into the lower: 0x0000000200000005 gives 5 ^ 2 = 7.
        return static_cast<int32_t>(low ^ static_cast<uint32_t>(static_cast<uint64_t>(value.i64) >> 32));
    case VALUE_UNSET: RaiseRuntimeError("HASH argument is unset"); return static_cast<int32_t>(low);
    default: return static_cast<int32_t>(low);
    }
}

namespace {

// Containers whose text is being built, outermost first. A container found
// here again closes a cycle.
std::vector<const void*>& ContainersInProgress()
{
    // One path for the whole program, so a toString that starts another text build while a
    // container is being printed still finds the outer containers here.
    static std::vector<const void*> path;
    return path;
}

bool IsInProgress(const void* container)
{
    for (const void* p : ContainersInProgress()) {
        if (p == container) return true;
    }
    return false;
}

// Depth is counted and the container recorded for the duration of one
// container's text; the destructor undoes both on every path, exceptions included.
class ContainerScope {
public:
    // A null container counts towards the depth but is not recorded. Scopes must end in reverse
    // order, because the destructor drops whatever entry is last.
    explicit ContainerScope(const void* container) : container_(container)
    {
        ++ValueTextDepth;
        if (container_) ContainersInProgress().push_back(container_);
    }
    ~ContainerScope()
    {
        if (container_) ContainersInProgress().pop_back();
        --ValueTextDepth;
    }
    ContainerScope(const ContainerScope&) = delete;
    ContainerScope& operator=(const ContainerScope&) = delete;

private:
    const void* container_;
};

// Has to be asked before the ContainerScope is made: afterwards the container would find itself in
// the path and be refused. The outermost container sees depth 0, so 256 nested levels print and
// the 257th is refused. Null is refused as well, so an array value without an array object prints
// the warning.
bool Refused(const void* container)
{
    return !container || IsInProgress(container) || ValueTextDepth >= kMaxValueTextDepth;
}

void AppendRealText(TextBuffer& buffer, double v)
{
    if (std::isnan(v)) {
        TextBuffer_Append(buffer, "NaN");
        return;
    }
    if (std::isinf(v)) {
        if (v < 0) TextBuffer_Append(buffer, "-");
        TextBuffer_Append(buffer, "inf");
        return;
    }
    // Room for the longest case: the largest double takes 309 digits, and sign, point, two
    // decimals and the final 0 bring it to 314.
    char text[512];
    const int64_t whole = TruncateToInt64(v);
    // Whole numbers that fit an int64 print without decimals: 3.0 gives 3, 2.5 gives 2.50, 0.001
    // gives 0.00. For 1e20 the truncation gives INT64_MIN, which does not equal the input, so it
    // falls to the two-decimal form.
    if (static_cast<double>(whole) == v) {
        std::snprintf(text, sizeof(text), "%" PRId64, whole);
    } else {
        std::snprintf(text, sizeof(text), "%.2f", v);
    }
    TextBuffer_Append(buffer, text);
}

// An array of 1, "a" and a nested array of 2 gives [ 1,"a",[ 2 ] ]; an empty one gives the
// brackets with two spaces between.
void AppendArrayText(TextBuffer& buffer, RefDynamicArrayOfRValue* array)
{
    const bool refused = Refused(array);
    ContainerScope scope(refused ? nullptr : array);
    if (refused) {
        TextBuffer_Append(buffer, "\"Warning: recursive array found\"");
        return;
    }
    TextBuffer_Append(buffer, "[ ");
    // Element text may run script code (a struct's toString) that changes the
    // array, so the length and item block are read again for every element.
    for (int32_t i = 0; array->items && i < array->length; ++i) {
        if (i > 0) TextBuffer_Append(buffer, ",");
        OwnedUndefined element;
        // The text is built from a copy, because script code run on the way may overwrite or move
        // the slot itself.
        CopyValue(&element.v, Array_GetItemPtr(array, i));
        AppendValueText(buffer, element.v);
    }
    TextBuffer_Append(buffer, " ]");
}

void AppendStructText(TextBuffer& buffer, QvObjectBase* object)
{
    const bool refused = Refused(object);
    ContainerScope scope(refused ? nullptr : object);
    if (refused) {
        TextBuffer_Append(buffer, "\"Warning: recursive struct found\"");
        return;
    }
    // Starts as a valid undefined value, so the release at the end is right even when no call
    // filled it in.
    RValue result;
    result.kind = VALUE_UNDEFINED;
    result.flags = 0;
    result.i64 = 0;
    bool called = Struct_CallToString(object, &result);
    // A struct with no toString at all lists its members, getters read, as
    // the native classes' toString does: its text is never empty.
    if (!called && Struct_LacksToString(object)) {
        Struct_ToString(object, object, &result, 0, nullptr);
        called = true;
    }
    if (called && result.Kind() == VALUE_STRING && result.str && result.str->text) {
        TextBuffer_Append(buffer, result.str->text);
    }
    ReleaseValue(&result);
}

}  // namespace

void AppendValueText(TextBuffer& buffer, const RValue& value)
{
    char text[64];
    switch (value.Kind()) {
    case VALUE_UNSET:
        RaiseRuntimeError("STRING argument is unset");
        return;
    case VALUE_REAL:
        AppendRealText(buffer, value.real);
        return;
    case VALUE_STRING: {
        const char* s = TextOf(value);
        if (!s) return;
        if (ValueTextDepth > 0) TextBuffer_Append(buffer, "\"");
        TextBuffer_Append(buffer, s);
        if (ValueTextDepth > 0) TextBuffer_Append(buffer, "\"");
        return;
    }
    case VALUE_ARRAY:
        AppendArrayText(buffer, value.arr);
        return;
    case VALUE_PTR:
        if (!value.ptr) {
            TextBuffer_Append(buffer, "null");
        } else {
            std::snprintf(text, sizeof(text), "%p", value.ptr);
            TextBuffer_Append(buffer, text);
        }
        return;
    case VALUE_UNDEFINED:
        TextBuffer_Append(buffer, "undefined");
        return;
    case VALUE_OBJECT:
        if (!value.obj) {
            TextBuffer_Append(buffer, "null");
        } else {
            AppendStructText(buffer, value.obj);
        }
        return;
    case VALUE_INT32:
        std::snprintf(text, sizeof(text), "%d", value.i32);
        TextBuffer_Append(buffer, text);
        return;
    case VALUE_INT64:
        std::snprintf(text, sizeof(text), "%" PRId64, value.i64);
        TextBuffer_Append(buffer, text);
        return;
    case VALUE_BOOL:
        TextBuffer_Append(buffer, value.real == 0 ? "0" : "1");
        return;
    default:
        return;  // vectors, accessors, null, iterators: no text
    }
}

namespace {

// The current block hands out text from its cursor. A block that cannot fit a
// reservation is retired, not moved, so earlier text stays valid until reset.
struct ScratchStrings {
    char* base = nullptr;
    size_t used = 0;
    size_t capacity = 0;
    std::vector<char*> retired;
};

ScratchStrings& Scratch()
{
    static ScratchStrings scratch;
    return scratch;
}

}  // namespace

bool ScratchStringsInUse = false;

char* ScratchString_Reserve(size_t n)
{
    ScratchStrings& s = Scratch();
    ScratchStringsInUse = true;
    if (s.used + n > s.capacity) {
        size_t capacity = s.capacity + s.capacity / 2;
        const size_t needed = n + n / 2;
        if (capacity < needed) capacity = needed;
        if (capacity < 64) capacity = 64;
        // With used above 0, callers may still hold text in this block, so it waits for the reset;
        // otherwise it can go at once.
        if (s.used > 0) {
            s.retired.push_back(s.base);
        } else {
            KV_FREE(s.base);
        }
        s.base = static_cast<char*>(KV_ALLOC(capacity, false));
        s.capacity = capacity;
        s.used = 0;
    }
    char* p = s.base + s.used;
    s.used += n;
    return p;
}

// Ends the life of all text handed out so far. The current block is kept and refilled from its
// start, so a steady load settles without further allocation; clearing the flag lets
// ResetScratchStrings skip the call until the next reservation.
void ResetUsedScratchStrings()
{
    ScratchStrings& s = Scratch();
    for (char* block : s.retired) KV_FREE(block);
    s.retired.clear();
    s.used = 0;
    ScratchStringsInUse = false;
}

void* AllocBlock(size_t size)
{
    return KV_ALLOC(size, false);
}

// The block may move, so the caller has to go on with the returned pointer.
void* ReallocBlock(void* block, size_t size)
{
    return KV_REALLOC(block, size);
}

void FreeBlock(void* block)
{
    KV_FREE(block);
}
