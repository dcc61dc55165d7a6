// The comparison opcode: two operands in, one 4-byte bool item out, placed so
// that it ends where the operands ended. Left is the operand typed by the
// second data type (pushed first), right the top one.
//
// Typed kinds 1-6 compare numbers through their difference d and the math
// epsilon e (less: d < -e, equal: |d| <= e, ...), strings by unsigned bytes
// and references by address. Every comparison with NaN is false, not equal
// included. Pairs that have no comparison count as unequal.
//
// The common case, two numbers from double, int32 and variables holding a
// real, bool or int32, is decided inline with no release. Everything else
// takes the slow path, where each popped operand is owned by an object that
// releases its string or reference on every exit, raised errors included.
//
// The object-model kinds 7-15 read both operands as values (the stack items
// are left empty, the values released on every exit) and use the model's
// relational, `in` and equality operations. A raised error or a conversion
// that unwinds ends the handler with the operands consumed and nothing pushed.
#include <cmath>
#include <cstring>

#include "core/string_record.h"
#include "core/value.h"
#include "objmodel/equality.h"
#include "objmodel/exceptions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "vm/compare_numbers.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/operand_typing.h"
#include "vm/string_handles.h"
#include "vm/string_values.h"
#include "vm/vm_error.h"

namespace {

inline bool ApplyOrder(uint32_t kind, int order)
{
    switch (kind) {
    case 1: return order < 0;
    case 2: return order <= 0;
    case 3: return order == 0;
    case 4: return order != 0;
    case 5: return order >= 0;
    case 6: return order > 0;
    default: return false;
    }
}

// ---- slow path --------------------------------------------------------------

enum class Cls : uint8_t { Double, Float, Int32, Int64, Bool, String, Ref, Array, Undefined, None, Malformed };

// One popped operand. Owns the raw string item's handle or the variable's
// reference until destroyed; its stack item is left empty, so that nothing
// is released twice whichever way the handler leaves.
struct Operand {
    Cls cls = Cls::None;
    int32_t size = 0;
    double d = 0;             // Double, Float
    int64_t i = 0;            // Int32, Int64, Bool (the word), Ref and Array (the address), Undefined (low word)
    const StringRecord* str = nullptr;
    uint32_t handle = 0;      // raw string item
    RValue value{};           // variable item

    Operand() = default;
    Operand(const Operand&) = delete;
    Operand& operator=(const Operand&) = delete;
    ~Operand()
    {
        if (handle) StringHandle_Release(handle);
        ReleaseValue(&value);
    }

    bool IsInteger() const
    {
        return cls == Cls::Int32 || cls == Cls::Int64 || cls == Cls::Bool || cls == Cls::Ref || cls == Cls::Array;
    }
};

void Resolve(uint8_t type, uint8_t* p, Operand* op)
{
    switch (type) {
    case vm::kTypeDouble: op->cls = Cls::Double; op->d = VM_Load<double>(p); op->size = 8; return;
    case vm::kTypeFloat: op->cls = Cls::Float; op->d = VM_Load<float>(p); op->size = 4; return;
    case vm::kTypeInt32: op->cls = Cls::Int32; op->i = VM_Load<int32_t>(p); op->size = 4; return;
    case vm::kTypeInt64: op->cls = Cls::Int64; op->i = VM_Load<int64_t>(p); op->size = 8; return;
    case vm::kTypeBool: op->cls = Cls::Bool; op->i = VM_Load<int32_t>(p); op->size = 4; return;
    case vm::kTypeString:
        op->cls = Cls::String;
        op->handle = VM_Load<uint32_t>(p);
        op->str = StringHandle_Get(op->handle);
        op->size = 4;
        VM_Store<uint32_t>(p, 0u);  // owned by the operand now
        return;
    case vm::kTypeVariable: break;
    default: return;  // no item: consumes nothing, compares unequal
    }
    op->size = 16;
    const RValue v = VM_LoadValue(p);
    switch (v.kind) {  // the whole word: flag bits in the top byte make it malformed
    case VALUE_REAL:
    case VALUE_BOOL: op->cls = Cls::Double; op->d = v.real; return;
    case VALUE_INT32: op->cls = Cls::Int32; op->i = v.i32; return;
    case VALUE_INT64: op->cls = Cls::Int64; op->i = v.i64; return;
    // References compare by their whole address, never by its low half alone.
    case VALUE_PTR:
    case VALUE_OBJECT: op->cls = Cls::Ref; op->i = v.i64; break;
    case VALUE_ARRAY: op->cls = Cls::Array; op->i = v.i64; break;
    case VALUE_STRING: op->cls = Cls::String; op->str = v.str; break;
    case VALUE_UNDEFINED:
        op->cls = Cls::Undefined;
        op->i = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v.i64)));
        return;
    default: op->cls = Cls::Malformed; return;
    }
    op->value = v;  // owned by the operand now
    VM_StoreUndefined(p);
}

// Exact in sign; large differences keep their magnitude as reals.
double IntegerDifference(int64_t l, int64_t r)
{
    int64_t d;
    if (!__builtin_sub_overflow(l, r, &d)) return static_cast<double>(d);
    return static_cast<double>(l) - static_cast<double>(r);
}

const char* RecordText(const StringRecord* record)
{
    return record ? record->text : nullptr;
}

// Unsigned bytes; a missing text reads as the empty text.
int CompareTexts(const StringRecord* l, const StringRecord* r)
{
    const char* a = RecordText(l);
    const char* b = RecordText(r);
    return std::strcmp(a ? a : "", b ? b : "");
}

// A string against a number: the text is read as the number's kind. Equal and
// not equal read quietly (text that does not read is unequal); the ordering
// kinds raise "unable to convert string ...".
bool CompareStringWithNumber(uint32_t kind, const Operand& l, const Operand& r, double e)
{
    const bool stringLeft = l.cls == Cls::String;
    const Operand& s = stringLeft ? l : r;
    const Operand& o = stringLeft ? r : l;
    const bool raise = kind != 3 && kind != 4;
    bool failed = false;
    double d;
    switch (o.cls) {
    case Cls::Double:
    case Cls::Float: {
        const double x = StringToReal(RecordText(s.str), raise, &failed);
        d = stringLeft ? x - o.d : o.d - x;
        if (std::isnan(d) && o.cls == Cls::Double && std::isinf(x) && std::isinf(o.d)) d = 0.0;
        break;
    }
    case Cls::Int32:
    case Cls::Int64: {
        const int64_t x = StringToInt64(RecordText(s.str), raise, &failed);
        d = stringLeft ? IntegerDifference(x, o.i) : IntegerDifference(o.i, x);
        break;
    }
    case Cls::Bool: {
        const int64_t x = StringToBool(RecordText(s.str), raise, &failed) ? 1 : 0;
        d = static_cast<double>(stringLeft ? x - o.i : o.i - x);
        break;
    }
    default:
        return kind == 4;  // pointers, objects, arrays
    }
    if (failed && !raise) return kind == 4;
    return VM_ApplyDifference(kind, d, e);
}

bool Compare(uint32_t kind, const Operand& l, const Operand& r, double e)
{
    const Cls a = l.cls, b = r.cls;
    if (a == Cls::Malformed || b == Cls::Malformed || a == Cls::None || b == Cls::None) return kind == 4;
    if (a == Cls::String && b == Cls::String) return ApplyOrder(kind, CompareTexts(l.str, r.str));
    if (a == Cls::Undefined || b == Cls::Undefined) {
        if (a != b) return kind == 4;
        return VM_ApplyDifference(kind, static_cast<double>(l.i - r.i), e);
    }
    if (a == Cls::String || b == Cls::String) return CompareStringWithNumber(kind, l, r, e);
    if (a == Cls::Float || b == Cls::Float) return kind == 4;
    if (a == Cls::Double && b == Cls::Double) return VM_ApplyDifference(kind, VM_RealDifference(l.d, r.d, e), e);
    if (a == Cls::Double || b == Cls::Double) {
        const bool realLeft = a == Cls::Double;
        const Operand& o = realLeft ? r : l;
        const double x = static_cast<double>(o.i);
        double d = realLeft ? l.d - x : x - r.d;
        // Against a bool only whole differences count (0.4 equals false);
        // NaN stays NaN.
        if (o.cls == Cls::Bool) d = std::trunc(d);
        return VM_ApplyDifference(kind, d, e);
    }
    if ((a == Cls::Bool && b == Cls::Int64) || (a == Cls::Int64 && b == Cls::Bool)) return kind == 4;
    return VM_ApplyDifference(kind, IntegerDifference(l.i, r.i), e);
}

[[gnu::noinline]] uint8_t* SetSlow(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    const uint32_t kind = vm::Form(word);
    Operand r, l;
    Resolve(vm::FirstType(word), sp, &r);
    Resolve(vm::SecondType(word), sp + r.size, &l);
    // Raised once both operands are owned, so that neither leaks when the
    // error is caught.
    if (r.cls == Cls::Malformed) VM_Error(c, "DoSet :1: Malformed variable");
    if (l.cls == Cls::Malformed) VM_Error(c, "DoSet :2: Malformed variable");
    if ((l.cls == Cls::Array || r.cls == Cls::Array) && l.cls != r.cls && l.cls != Cls::Undefined &&
        r.cls != Cls::Undefined && kind != 3 && kind != 4)
        VM_Error(c, "illegal array use");
    const bool result = Compare(kind, l, r, MathEpsilon);
    const int32_t operands = r.size + l.size;
    if (operands < 4) sp = VM_EnsureRoom(c, sp, 4 - operands);
    uint8_t* out = sp + operands - 4;
    VM_Store<int32_t>(out, result ? 1 : 0);
    return out;
}

// ---- object-model kinds 7-15 -------------------------------------------------

constexpr uint32_t kKindIn = 11;

struct UnsetTexts {
    const char* left;
    const char* right;
};

UnsetTexts UnsetTextsOf(uint32_t kind)
{
    switch (kind) {
    case 12:
    case 13: return {"could not find variable before comparison", "could not find variable after comparison"};
    case 14: return {"could not find variable before '==='", "could not find variable after '==='"};
    case 15: return {"could not find variable before '!=='", "could not find variable after '!=='"};
    default: return {"could not find lhs variable on assignment", "could not find lhs variable on assignment"};
    }
}

// `key in object`: through the object's prototype chain. False with the
// handler ending (nothing pushed) when an error was raised or is unwinding.
bool InOperator(const RValue& key, const RValue& object, bool* found)
{
    if (object.Kind() != VALUE_OBJECT) {
        ThrowTypeError("right-hand side of in operator must be an object");
        return false;
    }
    HeldValue name;
    const int code = ToStringValue(&name.v, key);
    if (code == kConvertNoValue) ThrowTypeError("could not convert left-hand side of in operator to a string");
    if (code != kConvertOk) return false;
    RValue property;  // borrowed: no reference taken
    property.i64 = 0;
    property.flags = 0;
    property.kind = VALUE_UNSET;
    if (object.obj != nullptr && name.v.Kind() == VALUE_STRING)
        GetPropertyThroughPrototypes(object.obj, &property, name.v.str && name.v.str->text ? name.v.str->text : "");
    *found = property.Kind() != VALUE_UNSET;
    return true;
}

// Kinds 7-10 (relational), 11 (in), 12-15 (equality). Left is the operand
// pushed first, right the top one.
[[gnu::noinline]] uint8_t* SetObjectModel(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    const uint32_t kind = vm::Form(word);
    sp = VM_EnsureRoom(c, sp, 4);
    HeldValue right, left;
    uint8_t* end = VM_ReadObjectOperands(word, sp, &right, &left);
    bool result = false;
    if (kind == kKindIn) {
        if (left.Unset()) return ThrowReferenceError("could not find variable before 'in'"), end;
        if (right.Unset()) return ThrowReferenceError("could not find variable after 'in'"), end;
        if (!InOperator(left.v, right.v, &result)) return end;
    } else {
        const UnsetTexts texts = UnsetTextsOf(kind);
        if (left.Unset()) return ThrowReferenceError(texts.left), end;
        if (right.Unset()) return ThrowReferenceError(texts.right), end;
        RValue r;
        r.i64 = 0;
        r.flags = 0;
        r.kind = VALUE_UNDEFINED;
        switch (kind) {
        case 7:
        case 10:
        case 8:
        case 9: {
            const bool leftLess = kind == 7 || kind == 10;  // 8 and 9 ask right < left
            const int status = leftLess ? CompareLessThan(&r, left.v, right.v, true)
                                        : CompareLessThan(&r, right.v, left.v, false);
            if (status != 0) return end;
            if (r.Kind() == VALUE_UNDEFINED) break;  // NaN: false for all four
            const bool less = r.real != 0.0;
            result = (kind == 7 || kind == 8) ? less : !less;
            break;
        }
        case 12:
        case 13: {
            if (LooseEquals(&r, left.v, right.v) != 0) return end;
            result = (r.real != 0.0) == (kind == 12);
            break;
        }
        case 14: result = StrictEquals(left.v, right.v); break;
        case 15: result = !StrictEquals(left.v, right.v); break;
        default: break;
        }
    }
    VM_Store<int32_t>(end - 4, result ? 1 : 0);
    return end - 4;
}

}  // namespace

uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    if (vm::Form(word) > 6) return SetObjectModel(word, sp, c);
    if (uint8_t* out = VM_SetPlainNumbers(word, sp)) [[likely]]
        return out;
    return SetSlow(word, sp, c);
}
