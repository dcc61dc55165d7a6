// The conversion opcode.
//
// Typed forms (form 0, 4, 8, 12): the first data type is the source, the
// second the target. The target slot ends where the source ended, so a wider
// target moves the stack pointer down; the source is read whole before the
// slot is written, since the two overlap. Numbers (raw items and variables
// holding a real, bool, int32 or int64) stay on the short path; strings,
// references and the kinds that cannot convert take named slow paths.
//
// Ownership: a string source's reference moves into a string or variable
// result and is released by every other conversion. A source taken off the
// stack is held by an owner object and its item left empty, so that a
// conversion that raises (text that does not read as a number, an illegal
// kind) leaves no reference behind and none is released twice.
//
// Object-model forms: form bit 0 converts to a bool item by JS_ToBoolean, else
// bit 1 to a real value by JS_ToNumber.
#include <cstdio>
#include <cstring>

#include "core/string_record.h"
#include "core/value.h"
#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "vm/arg_getters.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/operand_typing.h"
#include "vm/runtime_error.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "vm/vm_error.h"

namespace {

constexpr char kExecutionError[] = "DoConv :: Execution Error";
constexpr char kNotFoundOnConv[] = "could not find lhs variable on conv";

// Stack item bytes by data type; 0 for types without an item.
constexpr int32_t ItemSize(uint8_t type)
{
    return type == vm::kTypeDouble || type == vm::kTypeInt64 ? 8
           : type == vm::kTypeVariable                       ? 16
           : type <= vm::kTypeString                         ? 4
                                                             : 0;
}

// A numeric source after resolution: type 0 double, 1 float, 2 int32,
// 3 int64, 4 bool word; any other type has no value.
struct Number {
    uint8_t type;
    union {
        double d;
        float f;
        int32_t i32;
        int64_t i64;
    };
};

// One reference of a string record, released unless taken.
class HeldRecord {
public:
    explicit HeldRecord(StringRecord* record) : record_(record) {}
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;
    ~HeldRecord()
    {
        if (record_) ReleaseStringRecord(record_);
    }
    const char* Text() const { return record_ ? record_->text : nullptr; }
    StringRecord* Take()
    {
        StringRecord* r = record_;
        record_ = nullptr;
        return r;
    }

private:
    StringRecord* record_;
};

// A variable taken off the stack, released on every exit.
class OwnedVariable {
public:
    explicit OwnedVariable(const RValue& v) : value(v) {}
    OwnedVariable(const OwnedVariable&) = delete;
    OwnedVariable& operator=(const OwnedVariable&) = delete;
    ~OwnedVariable() { ReleaseValue(&value); }
    RValue value;
};

uint32_t TextHandle(const char* text)
{
    return StringHandle_New(NewStringRecordFromText(text));
}

template <typename T>
uint32_t FormattedHandle(const char* format, T value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return TextHandle(text);
}

double AsDouble(const Number& n)
{
    switch (n.type) {
    case vm::kTypeDouble: return n.d;
    case vm::kTypeFloat: return n.f;
    case vm::kTypeInt32: return n.i32;
    case vm::kTypeInt64: return static_cast<double>(n.i64);
    default: return n.i32 != 0 ? 1.0 : 0.0;
    }
}

// Writes the conversion of a number into the slot; false for a pair the
// conversion matrix leaves empty.
bool WriteNumber(uint8_t* slot, uint8_t to, const Number& n)
{
    if (n.type > vm::kTypeBool) return false;
    const bool isBool = n.type == vm::kTypeBool;
    switch (to) {
    case vm::kTypeDouble:
        VM_Store<double>(slot, AsDouble(n));
        return true;
    case vm::kTypeFloat:
        VM_Store<float>(slot, n.type == vm::kTypeFloat ? n.f : static_cast<float>(AsDouble(n)));
        return true;
    case vm::kTypeInt32: {
        int32_t i;
        switch (n.type) {
        case vm::kTypeDouble: i = TruncateToInt32(n.d); break;
        case vm::kTypeFloat: i = TruncateToInt32(n.f); break;
        case vm::kTypeInt32: i = n.i32; break;
        case vm::kTypeInt64: i = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n.i64))); break;
        default: i = n.i32 != 0 ? 1 : 0; break;
        }
        VM_Store<int32_t>(slot, i);
        return true;
    }
    case vm::kTypeInt64: {
        int64_t i;
        switch (n.type) {
        case vm::kTypeDouble: i = TruncateToInt64(n.d); break;
        case vm::kTypeFloat: i = TruncateToInt64(n.f); break;
        case vm::kTypeInt32: i = n.i32; break;
        case vm::kTypeInt64: i = n.i64; break;
        default: i = n.i32 != 0 ? 1 : 0; break;
        }
        VM_Store<int64_t>(slot, i);
        return true;
    }
    case vm::kTypeBool: {
        bool b;
        switch (n.type) {
        case vm::kTypeDouble: b = n.d > 0.5; break;  // NaN is false
        case vm::kTypeFloat: b = n.f > 0.5f; break;
        case vm::kTypeInt32: b = n.i32 > 0; break;
        case vm::kTypeInt64: b = n.i64 > 0; break;
        default: b = n.i32 != 0; break;
        }
        VM_Store<int32_t>(slot, b ? 1 : 0);
        return true;
    }
    case vm::kTypeVariable: {
        RValue v;
        v.flags = 0;
        if (n.type == vm::kTypeInt64) {
            v.i64 = n.i64;
            v.kind = VALUE_INT64;
        } else {
            v.real = AsDouble(n);
            v.kind = isBool ? VALUE_BOOL : VALUE_REAL;
        }
        VM_StoreValue(slot, v);
        return true;
    }
    case vm::kTypeString: {
        uint32_t handle;
        switch (n.type) {
        case vm::kTypeDouble: handle = FormattedHandle("%g", n.d); break;
        case vm::kTypeFloat: handle = FormattedHandle("%g", static_cast<double>(n.f)); break;
        case vm::kTypeInt32: handle = FormattedHandle("%d", n.i32); break;
        case vm::kTypeInt64: handle = FormattedHandle("%lld", static_cast<long long>(n.i64)); break;
        default: handle = TextHandle(n.i32 != 0 ? "true" : "false"); break;
        }
        VM_Store<uint32_t>(slot, handle);
        return true;
    }
    default:
        return false;
    }
}

// The conversion of a string's text; raises "unable to convert string ..."
// for text that does not read (the record is then released by its owner).
bool WriteString(uint8_t* slot, uint8_t to, HeldRecord& record)
{
    switch (to) {
    case vm::kTypeDouble:
        VM_Store<double>(slot, StringToReal(record.Text(), true, nullptr));
        return true;
    case vm::kTypeFloat:
        VM_Store<float>(slot, static_cast<float>(StringToReal(record.Text(), true, nullptr)));
        return true;
    case vm::kTypeInt32: {
        const int64_t i = StringToInt64(record.Text(), true, nullptr);
        VM_Store<int32_t>(slot, static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(i))));
        return true;
    }
    case vm::kTypeInt64:
        VM_Store<int64_t>(slot, StringToInt64(record.Text(), true, nullptr));
        return true;
    case vm::kTypeBool:
        VM_Store<int32_t>(slot, StringToBool(record.Text(), true, nullptr) ? 1 : 0);
        return true;
    case vm::kTypeVariable: {
        RValue v;
        v.str = record.Take();
        v.flags = 0;
        v.kind = VALUE_STRING;
        VM_StoreValue(slot, v);
        return true;
    }
    case vm::kTypeString:
        VM_Store<uint32_t>(slot, StringHandle_New(record.Take()));
        return true;
    default:
        return false;
    }
}

// A slot whose pair has no conversion still gets a defined content (errors
// may be suppressed): zero bytes, or undefined for a variable slot.
void FillSlot(uint8_t* slot, int32_t size)
{
    if (size == 16) {
        VM_StoreUndefined(slot);
    } else if (size > 0) {
        std::memset(slot, 0, static_cast<size_t>(size));
    }
}

// Reserves the target slot, converts into it and returns its position.
// `record` is the string source, else `n` holds the number.
uint8_t* Finish(VMExecContext* c, uint8_t* sp, int32_t fromSize, uint8_t from, uint8_t to, const Number& n,
                HeldRecord* record)
{
    const int32_t toSize = ItemSize(to);
    if (toSize > fromSize) sp = VM_EnsureRoom(c, sp, toSize - fromSize);
    uint8_t* slot = sp + fromSize - toSize;
    bool converted = false;
    if (!(from == vm::kTypeVariable && to == vm::kTypeVariable))
        converted = record ? WriteString(slot, to, *record) : WriteNumber(slot, to, n);
    if (!converted) {
        VM_Error(c, "%s", kExecutionError);
        FillSlot(slot, toSize);
    }
    return slot;
}

// A variable that cannot convert while errors are suppressed: read through
// the argument getters (which give their fallbacks), then converted.
uint8_t* ConvSuppressed(VMExecContext* c, uint8_t* sp, uint8_t to, OwnedVariable& held)
{
    RValue* arg = &held.value;
    const bool isString = held.value.Kind() == VALUE_STRING;
    Number n{};
    n.type = to;
    switch (to) {
    case vm::kTypeDouble: n.d = GetArgReal(arg, 0); break;
    case vm::kTypeFloat: n.f = GetArgFloat(arg, 0); break;
    case vm::kTypeInt32: n.i32 = GetArgInt32(arg, 0); break;
    case vm::kTypeInt64: n.i64 = GetArgInt64(arg, 0); break;
    case vm::kTypeBool:
        n.i32 = isString ? (held.value.str && held.value.str->text && std::strcmp(held.value.str->text, "true") == 0)
                         : GetArgBool(arg, 0);
        break;
    case vm::kTypeString: {
        StringRecord* record;
        if (isString && held.value.str) {
            record = held.value.str;
            StringRecord_AddRef(record);
        } else {
            TextBuffer text;
            AppendValueText(text, held.value);
            record = NewStringRecordFromText(text.base ? text.base : "");
            TextBuffer_Free(text);
        }
        HeldRecord result(record);
        return Finish(c, sp, 16, vm::kTypeVariable, to, n, &result);
    }
    default: n.type = 0xFF; break;
    }
    return Finish(c, sp, 16, vm::kTypeVariable, to, n, nullptr);
}

// Variables that are not plain numbers: strings, objects, undefined and null,
// and the kinds that raise.
[[gnu::noinline]] uint8_t* ConvVariable(VMExecContext* c, uint8_t* sp, uint8_t to)
{
    const RValue v = VM_LoadValue(sp);
    Number n{};
    switch (v.kind) {  // the whole word: flag bits in the top byte make it malformed
    case VALUE_UNSET:
        VM_Error(c, "DoConv :1: Could not find variable");
        return sp;
    case VALUE_STRING: {
        HeldRecord record(v.str);
        VM_StoreUndefined(sp);
        return Finish(c, sp, 16, vm::kTypeVariable, to, n, &record);
    }
    case VALUE_OBJECT:
        n.type = vm::kTypeInt64;
        n.i64 = v.i64;
        return Finish(c, sp, 16, vm::kTypeVariable, to, n, nullptr);
    default: break;
    }
    OwnedVariable held(v);
    VM_StoreUndefined(sp);
    switch (v.kind) {
    case VALUE_UNDEFINED:
    case VALUE_NULL:
        if (to == vm::kTypeBool) {
            n.type = vm::kTypeBool;
            n.i32 = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v.i64)));
            return Finish(c, sp, 16, vm::kTypeVariable, to, n, nullptr);
        }
        VM_Error(c, "DoConv :1: illegal undefined/null use");
        break;
    case VALUE_ARRAY: VM_Error(c, "DoConv :1: illegal array use"); break;
    case VALUE_PTR: VM_Error(c, "DoConv :1: illegal pointer use"); break;
    default: VM_Error(c, "DoConv :1: Malformed variable"); break;
    }
    return ConvSuppressed(c, sp, to, held);
}

// The object-model forms: an unset operand and a refused conversion consume
// the item and push nothing.
[[gnu::noinline]] uint8_t* ConvObjectModel(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    sp = VM_EnsureRoom(c, sp, 16);  // data type 9 consumes nothing and still pushes
    HeldValue value;
    uint8_t* end = StackItemToValue(&value.v, vm::FirstType(word), sp);
    if (value.Unset()) {
        ThrowReferenceError(kNotFoundOnConv);
        return end;
    }
    if (vm::Form(word) & 1) {
        VM_Store<int32_t>(end - 4, JS_ToBoolean(value.v) ? 1 : 0);
        return end - 4;
    }
    double d = 0;
    if (!VM_ConvertOperand(VM_ToNumber, value.v, "DoConv - could not convert expr to a number", &d)) return end;
    return VM_PushRealEndingAt(end, d);
}

}  // namespace

uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (vm::Form(word) & 3) return ConvObjectModel(word, sp, c);
    const uint8_t from = vm::FirstType(word), to = vm::SecondType(word);
    if (from == vm::kTypeString && to == vm::kTypeVariable) [[likely]] {
        // The usual one (conv.s.v after push.s): the handle's reference
        // moves into the value. Room first, so nothing is held if that raises.
        sp = VM_EnsureRoom(c, sp, 12);
        RValue v;
        v.str = StringHandle_Take(VM_Load<uint32_t>(sp));
        v.flags = 0;
        v.kind = VALUE_STRING;
        sp -= 12;
        VM_StoreValue(sp, v);
        return sp;
    }
    Number n{};
    n.type = from;
    switch (from) {
    case vm::kTypeDouble: n.d = VM_Load<double>(sp); break;
    case vm::kTypeFloat: n.f = VM_Load<float>(sp); break;
    case vm::kTypeInt32:
    case vm::kTypeBool: n.i32 = VM_Load<int32_t>(sp); break;
    case vm::kTypeInt64: n.i64 = VM_Load<int64_t>(sp); break;
    case vm::kTypeVariable: {
        const RValue v = VM_LoadValue(sp);
        switch (v.kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            n.type = vm::kTypeDouble;
            n.d = v.real;
            break;
        case VALUE_INT32:
            n.type = vm::kTypeInt32;
            n.i32 = v.i32;
            break;
        case VALUE_INT64:
            n.type = vm::kTypeInt64;
            n.i64 = v.i64;
            break;
        default:
            return ConvVariable(c, sp, to);
        }
        break;
    }
    case vm::kTypeString: {
        if (to == vm::kTypeString) return sp;  // the item keeps its record
        HeldRecord record(StringHandle_Take(VM_Load<uint32_t>(sp)));
        VM_Store<uint32_t>(sp, 0u);
        return Finish(c, sp, 4, from, to, n, &record);
    }
    default:
        n.type = 0xFF;
        break;
    }
    return Finish(c, sp, ItemSize(from), from, to, n, nullptr);
}
