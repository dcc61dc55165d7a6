// Type tests, conversions, method values and weak references as built-ins.
// Handlers are thin: check the argument count, read, convert, store. The type
// tests return the reals 1 and 0 (not bools), and all but is_numeric compare
// the whole kind word, holder bits included.
#include "vm/builtins_type.h"

#include <cmath>
#include <cstring>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/value.h"
#include "core/weak_ref.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/instance_lookup.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"

namespace {

constexpr int32_t kNoBoundSelfId = -16;  // the one id whose binding may be empty
// The low 24 bits are tested against the built-in table. -2 masks to 0xFFFFFE (16777214), so a
// small negative number turns into a very large row instead of passing the "less than the row
// count" test.
constexpr int32_t kFunctionIndexMask = 0xFFFFFF;
// Bit 24, just above the index mask. In two's complement it is set in each value from -1 down to
// -16777216, so one test turns away these negatives as well as indices marked with the bit.
constexpr int32_t kFunctionIndexInvalidBit = 0x1000000;

// Stores the number through SetReal, then overwrites the kind word. The payload stays a double, so
// a bool made here holds 1.0 or 0.0 in its real field; weak_ref_any_alive relies on that when it
// later changes the answer by writing result.real alone. The kind must be set second, or SetReal
// would put its own back.
void SetKindWithReal(RValue& result, uint32_t kind, double value)
{
    SetReal(result, value);
    result.kind = kind;
}

// Surplus arguments pass; a shortage raises and yields false. Callers return at once on false,
// before they read args or write result, so no handler touches an argument that was not given.
bool TypeNeedArgs(int32_t argc, int32_t needed)
{
    if (argc >= needed) return true;
    // The name is replaced by "?" when null, because formatting a null pointer with %s is
    // undefined.
    RaiseRuntimeError("%s :: takes %d arguments", RunningBuiltinName ? RunningBuiltinName : "?", needed);
    return false;
}

bool IsCallableValue(const RValue& v)
{
    if (v.Kind() != VALUE_OBJECT || v.obj == nullptr) return false;
    if (g_ObjectModelServices.isCallable) return g_ObjectModelServices.isCallable(v);
    return v.obj->kindTag == OBJECT_KIND_SCRIPTREF;
}

// Gives null for a value of another kind, a null object or an object of another kind, so callers
// need one null test. The result is borrowed from the value.
CWeakRef* AsWeakRef(const RValue& v)
{
    if (v.Kind() != VALUE_OBJECT || v.obj == nullptr || v.obj->kindTag != OBJECT_KIND_WEAKREF) return nullptr;
    return dynamic_cast<CWeakRef*>(v.obj);
}

// ---- type tests ---------------------------------------------------------------
template <uint32_t kKindWord>
void IsKind(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    SetReal(result, args[0].kind == kKindWord ? 1 : 0);
}

void F_IsNumeric(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    const uint32_t k = args[0].Kind();
    SetReal(result, (k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL) ? 1 : 0);
}

// Anything held as an object counts except an instance, so method values and weak references test
// as structs too. The null test must come before kindTag is read.
void F_IsStruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    const RValue& v = args[0];
    SetReal(result, (v.kind == VALUE_OBJECT && v.obj && v.obj->kindTag != OBJECT_KIND_INSTANCE) ? 1 : 0);
}

// The whole kind word is compared first, because IsCallableValue by itself ignores the holder bits
// and would accept values that the other type tests turn down.
void F_IsMethod(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    SetReal(result, (args[0].kind == VALUE_OBJECT && IsCallableValue(args[0])) ? 1 : 0);
}

// A vec44, or an array of exactly 16 numbers (real, int32 or int64).
void F_IsMatrix(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    const RValue& v = args[0];
    // Kind() drops the holder bits here, unlike the tests built on IsKind.
    bool matrix = v.Kind() == VALUE_VEC44;
    if (v.Kind() == VALUE_ARRAY && v.arr && v.arr->length == 16) {
        matrix = true;
        // Stops at the first item that is no number, as matrix turns false. Bools fail here
        // although is_numeric accepts them: 15 reals and one bool are not a matrix.
        for (int32_t i = 0; i < 16 && matrix; ++i) {
            const uint32_t k = v.arr->items[i].Kind();
            matrix = k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64;
        }
    }
    SetReal(result, matrix ? 1 : 0);
}

// The argument read as a real with errors suppressed: a value that is no
// number raises nothing and tests as the getter's fallback.
double QuietReal(RValue* args)
{
    // Both flags are saved and put back, not simply cleared, so a caller that is already
    // suppressing errors keeps its own setting and its own record of a raised error. An error met
    // during this read leaves no trace.
    const bool suppressed = ErrorsSuppressed;
    const bool raised = SuppressedErrorRaised;
    ErrorsSuppressed = true;
    const double x = GetArgReal(args, 0);
    ErrorsSuppressed = suppressed;
    SuppressedErrorRaised = raised;
    return x;
}

void F_IsNaN(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    SetReal(result, std::isnan(QuietReal(args)) ? 1 : 0);
}

void F_IsInfinity(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    SetReal(result, std::isinf(QuietReal(args)) ? 1 : 0);
}

// ---- conversions ----------------------------------------------------------------
void F_Bool(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    SetKindWithReal(result, VALUE_BOOL, ValueToBool(args[0]) ? 1 : 0);
}

void F_Real(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    // A real is read directly; ValueToReal handles the other kinds.
    SetReal(result, args[0].Kind() == VALUE_REAL ? args[0].real : ValueToReal(args[0]));
}

void F_Int64(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    // The conversion comes before ReleaseValue, so the argument is still intact while it is read
    // even if result is the same slot. The fields are then written by hand: payload, flags, kind.
    const int64_t v = ValueToInt64(args[0]);
    ReleaseValue(&result);
    result.i64 = v;
    result.flags = 0;
    result.kind = VALUE_INT64;
}

void F_Ptr(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    // Same order as in F_Int64: the pointer is taken before the old result is released.
    void* p = ValueToPtr(args[0]);
    ReleaseValue(&result);
    result.ptr = p;
    result.flags = 0;
    result.kind = VALUE_PTR;
}

// Frees the text block however the conversion leaves (it may raise).
struct OwnedTextBuffer {
    TextBuffer buffer;
    ~OwnedTextBuffer() { TextBuffer_Free(buffer); }
};

void F_String(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    OwnedTextBuffer text;
    AppendValueText(text.buffer, args[0]);
    // The buffer's base can be null, so an empty literal stands in for it. The string value must
    // be created here, while text is still in scope, since its destructor frees the block.
    CreateStringValue(&result, text.buffer.base ? text.buffer.base : "");
}

void F_Typeof(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    // Unset is an error, not a type name. Undefined is a different kind and goes on to
    // ValueKindName.
    if (args[0].Kind() == VALUE_UNSET) {
        RaiseRuntimeError("typeof : argument is unset");
        return;
    }
    CreateStringValue(&result, ValueKindName(args[0]));
}

// A struct's constructor name: its class name without the script prefix;
// anonymous structs are "struct".
const char* StructClassName(const QvObjectBase* object)
{
    static constexpr char kScriptPrefix[] = "zsl_Script_";
    static constexpr char kAnonymousPrefix[] = "___struct___";
    const char* name = object->className;
    if (name == nullptr) return object == GlobalObject ? "global" : "<unknown>";
    // The script prefix goes first, since the anonymous prefix may follow it:
    // "zsl_Script____struct___7" becomes "___struct___7" and then "struct", while "zsl_Script_Foo"
    // becomes "Foo". The -1 leaves the terminating zero out of the comparison.
    if (std::strncmp(name, kScriptPrefix, sizeof kScriptPrefix - 1) == 0) name += sizeof kScriptPrefix - 1;
    if (std::strncmp(name, kAnonymousPrefix, sizeof kAnonymousPrefix - 1) == 0) return "struct";
    return name;
}

void F_Instanceof(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 1) {
        RaiseRuntimeError("too many arguments to instanceof");
        return;
    }
    const RValue& v = args[0];
    // A value that is no object raises nothing and leaves result as the caller set it; so does an
    // object kind not listed in the switch.
    if (v.Kind() != VALUE_OBJECT || v.obj == nullptr) return;
    const char* name = nullptr;
    switch (v.obj->kindTag) {
    case OBJECT_KIND_STRUCT: name = StructClassName(v.obj); break;
    case OBJECT_KIND_INSTANCE: name = "instance"; break;
    case OBJECT_KIND_ACCESSOR: name = "accessor"; break;
    case OBJECT_KIND_SCRIPTREF: name = "function"; break;
    case OBJECT_KIND_WEAKREF: name = "weakref"; break;
    default: return;
    }
    CreateStringValue(&result, name);
}

// ---- method values ------------------------------------------------------------------
QvObjectBase* s_methodPrototype = nullptr;
// Table slot of s_methodPrototype, stored together with it. MethodPrototype uses the pair to tell
// whether the cached pointer still refers to a registered object.
int32_t s_methodPrototypeIndex = -1;

// The script whose code this is, searched from the last script; null if none.
CScript* ScriptOfCode(const CCode* code)
{
    if (code == nullptr) return nullptr;
    for (int32_t i = Script_Count() - 1; i >= 0; --i) {
        CScript* script = Script_Data(i);
        if (script && script->code == code) return script;
    }
    return nullptr;
}

// The function a method binds: a function or method object's script, or a
// function index. Null with native set for a built-in; null for nothing.
CScript* FunctionArgument(RValue* args, const BuiltinFunction** native)
{
    *native = nullptr;
    const RValue& f = args[1];
    if (f.Kind() == VALUE_OBJECT) {
        // An object argument must be a script reference; it is not read as a number if it is
        // something else.
        if (f.obj == nullptr || f.obj->kindTag != OBJECT_KIND_SCRIPTREF) return nullptr;
        auto* ref = dynamic_cast<CScriptRef*>(f.obj);
        if (ref == nullptr) return nullptr;
        // A method may carry its code without a script, in which case the script is looked up by
        // code. If that finds nothing either, the caller gets null and makes no method.
        return ref->script ? ref->script : ScriptOfCode(ref->code);
    }
    const int32_t index = GetArgInt32(args, 1);
    if (index == -1) return nullptr;
    // Built-in rows are tried before the invalid bit and before scripts, so a number below the
    // built-in count names a built-in and not the script at that position.
    if ((index & kFunctionIndexMask) < BuiltinFunctionCount()) {
        *native = BuiltinFunctionAt(index & kFunctionIndexMask);
        return nullptr;
    }
    if (index & kFunctionIndexInvalidBit) return nullptr;
    // Both forms of script index are accepted: 100005 has the base taken off and gives script 5,
    // while a number below the base that is no built-in row is used as the script position itself.
    return Script_Data(index >= kScriptFunctionBase ? index - kScriptFunctionBase : index);
}

// A native function object for a built-in; it binds no self.
CScriptRef* NewNativeMethod(const BuiltinFunction* record)
{
    auto* ref = new CScriptRef(0, VALUE_UNSET);
    ref->nativeFunction = record->handler;
    ref->name = record->name;
    ref->flags = kObjectFlagExtensible;
    return ref;
}

// Builds the method in steps: identity and code from the script, then statics, the shared
// prototype and the bound self. hasBoundSelf is separate from boundSelf because a null object is a
// possible binding; without it, boundSelf keeps what the constructor gave it.
CScriptRef* NewScriptMethod(CScript* script, QvObjectBase* boundSelf, bool hasBoundSelf)
{
    auto* ref = new CScriptRef(0, VALUE_UNSET);
    // Stays in force to the end of the function, so it covers the CopyValue into boundSelf, a call
    // that does not name the owning object. The two GC_RecordReference calls pass ref themselves.
    ContextStackScope owner(ref);
    ref->className = "method";
    ref->name = script->name;
    ref->script = script;
    ref->code = script->code;
    if (script->code) {
        ref->staticObject = script->code->GetStatics();
        // Each object pointer stored directly in ref is reported to the collector right after the
        // store. A new pointer field set here needs the same pairing.
        GC_RecordReference(ref, ref->staticObject);
        if (script->code->flags & kCodeFlagHasStatics) ref->flags |= kMethodFlagHasStatics;
    }
    ref->prototype = MethodPrototype();
    GC_RecordReference(ref, ref->prototype);
    if (hasBoundSelf) {
        RValue self{};
        self.obj = boundSelf;
        self.kind = VALUE_OBJECT;
        CopyValue(&ref->boundSelf, &self);
    }
    return ref;
}

void F_MethodGetIndex(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    // A value that is not callable leaves result untouched and raises nothing. A callable that is
    // not a CScriptRef gives -1, from Method_GetFunctionIndex.
    if (!IsCallableValue(args[0])) return;
    SetReal(result, Method_GetFunctionIndex(args[0].obj));
}

void F_MethodGetSelf(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 1)) return;
    if (!IsCallableValue(args[0])) return;
    auto* ref = dynamic_cast<CScriptRef*>(args[0].obj);
    // A null object can be bound (see MethodValue), so the pointer is tested as well as the kind.
    // Both cases leave result unchanged, as for a method with no self.
    if (ref == nullptr || ref->boundSelf.Kind() != VALUE_OBJECT || ref->boundSelf.obj == nullptr) return;
    QvObjectBase* self = ref->boundSelf.obj;
    // A bound instance is handed back as its id number; other objects are handed back as
    // themselves.
    if (self->kindTag == OBJECT_KIND_INSTANCE)
        SetReal(result, Instance_GetId(self));
    else SetObject(result, self);
}

// ---- weak references --------------------------------------------------------------
void F_WeakRefCreate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 1) {
        RaiseRuntimeError("incorrect number of arguments to weak_ref_create");
        return;
    }
    if (args[0].Kind() != VALUE_OBJECT || args[0].obj == nullptr) {
        RaiseRuntimeError("invalid argument passed to weak_ref_create");
        return;
    }
    SetObject(result, new CWeakRef(args[0].obj));
}

void F_WeakRefAlive(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc != 1) {
        RaiseRuntimeError("incorrect number of arguments to weak_ref_alive");
        return;
    }
    // An argument that is no weak reference raises nothing and leaves result alone, which differs
    // from the false given for a dead target.
    if (CWeakRef* ref = AsWeakRef(args[0])) SetKindWithReal(result, VALUE_BOOL, ref->target ? 1 : 0);
}

void F_WeakRefAnyAlive(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc < 1 || argc > 3) {
        RaiseRuntimeError("incorrect number of arguments to weak_ref_any_alive");
        return;
    }
    if (args[0].Kind() != VALUE_ARRAY) {
        RaiseRuntimeError("first argument to weak_ref_any_alive is not an array");
        return;
    }
    RefDynamicArrayOfRValue* array = args[0].arr;
    if (array == nullptr) {
        RaiseRuntimeError("array passed to weak_ref_any_alive is invalid");
        return;
    }
    // Positions are kept in 64 bits so that start + count cannot overflow: start 3 with count
    // 2147483647 would not fit in 32.
    const int64_t length = array->length;
    int64_t start = argc > 1 ? GetArgInt32(args, 1) : 0;
    // A negative start is moved to 0 without shortening the count: start -2 with count 3 checks
    // items 0, 1 and 2.
    if (start < 0) start = 0;
    const int64_t count = argc > 2 ? GetArgInt32(args, 2) : length;
    if (start >= length) return;
    // Cuts the range at the end of the array. With length 5, start 3 and count 10, 13 is past the
    // end, so n is 2; with count 1 it stays 1. A zero or negative count ends at the next test,
    // with result not yet written.
    const int64_t n = start + count < length ? count : length - start;
    if (n < 1) return;

    SetKindWithReal(result, VALUE_BOOL, 0);
    // The loop does not stop at the first live reference, because a later item that is no weak
    // reference still turns the whole answer into undefined.
    for (int64_t i = start; i < start + n; ++i) {
        CWeakRef* ref = AsWeakRef(array->items[i]);
        if (ref == nullptr) {
            ReleaseValue(&result);
            result.kind = VALUE_UNDEFINED;
            return;
        }
        // The kind is already bool, so changing the payload is enough.
        if (ref->target) result.real = 1;
    }
}

// Assembly text was once compiled here; nothing is left to do.
void F_QvAsm(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

// One row of the registration table. An argumentCount of -1 marks the entry that takes optional
// arguments; its handler checks the range of 1 to 3 itself.
struct TypeBuiltin {
    const char* name;
    BuiltinFunctionHandler handler;
    int32_t argumentCount;
};

// Registration order gives the function indices: keep it.
const TypeBuiltin kTypeBuiltins[] = {
    {"is_real", IsKind<VALUE_REAL>, 1},
    {"is_string", IsKind<VALUE_STRING>, 1},
    {"is_array", IsKind<VALUE_ARRAY>, 1},
    {"is_ptr", IsKind<VALUE_PTR>, 1},
    {"is_vec3", IsKind<VALUE_VEC3>, 1},
    {"is_undefined", IsKind<VALUE_UNDEFINED>, 1},
    {"is_int32", IsKind<VALUE_INT32>, 1},
    {"is_vec4", IsKind<VALUE_VEC4>, 1},
    {"is_int64", IsKind<VALUE_INT64>, 1},
    {"is_bool", IsKind<VALUE_BOOL>, 1},
    {"is_numeric", F_IsNumeric, 1},
    {"is_struct", F_IsStruct, 1},
    {"is_method", F_IsMethod, 1},
    {"is_matrix", F_IsMatrix, 1},
    {"is_nan", F_IsNaN, 1},
    {"is_infinity", F_IsInfinity, 1},
    {"bool", F_Bool, 1},
    {"real", F_Real, 1},
    {"int64", F_Int64, 1},
    {"ptr", F_Ptr, 1},
    {"string", F_String, 1},
    {"typeof", F_Typeof, 1},
    {"instanceof", F_Instanceof, 1},
    {"method", MethodValue, 2},
    {"method_get_index", F_MethodGetIndex, 1},
    {"method_get_self", F_MethodGetSelf, 1},
    {"weak_ref_create", F_WeakRefCreate, 1},
    {"weak_ref_alive", F_WeakRefAlive, 1},
    {"weak_ref_any_alive", F_WeakRefAnyAlive, -1},
    {"qvAsm", F_QvAsm, 1},
};

}  // namespace

QvObjectBase* MethodPrototype()
{
    // The table slot is compared (not the object read) so that a table reset
    // between games, which forgets every object, makes a new prototype.
    if (s_methodPrototype == nullptr || ObjectTable_Get(s_methodPrototypeIndex) != s_methodPrototype) {
        // The new object's own table index is recorded straight away; a stale index would make the
        // next call build another prototype and split the methods between two.
        s_methodPrototype = NewMethodPrototype();
        s_methodPrototypeIndex = s_methodPrototype->tableIndex;
    }
    return s_methodPrototype;
}

// Resolves the self first, then the function, so an unknown instance id raises even when the
// function turns out to be a built-in that binds no self. An object is bound as it is, undefined
// gives an unbound method, and other kinds are read as an instance id relative to self and other.
void MethodValue(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)
{
    if (!TypeNeedArgs(argc, 2)) return;

    QvObjectBase* boundSelf = nullptr;
    bool hasBoundSelf = false;
    const RValue& selfValue = args[0];
    if (selfValue.Kind() == VALUE_OBJECT) {
        boundSelf = selfValue.obj;
        // Set even when the object pointer is null, so the method then holds an object-kind self
        // with no object.
        hasBoundSelf = true;
    } else if (selfValue.Kind() != VALUE_UNDEFINED) {
        const int32_t id = GetArgInt32(args, 0);
        boundSelf = Instance_FindFirstTarget(id, self, other);
        // Finding nothing is an error except for -16, which goes on with hasBoundSelf false and
        // gives an unbound method.
        if (boundSelf == nullptr && id != kNoBoundSelfId) {
            RaiseRuntimeError("Unable to find instance for id %d", id);
            return;
        }
        hasBoundSelf = boundSelf != nullptr;
    }

    const BuiltinFunction* native = nullptr;
    CScript* script = FunctionArgument(args, &native);
    if (native) {
        SetObject(result, NewNativeMethod(native));
        return;
    }
    // No function was found: result keeps its earlier value and no error is raised here.
    if (script == nullptr) return;
    SetObject(result, NewScriptMethod(script, boundSelf, hasBoundSelf));
}

// Roughly the reverse of FunctionArgument: a method on script 5 gives 100005, which that function
// turns back into script 5. The searches compare pointers and run from the end, so if two built-in
// rows share a handler the higher one is returned, whichever row the method was made from.
int32_t Method_GetFunctionIndex(QvObjectBase* method)
{
    auto* ref = dynamic_cast<CScriptRef*>(method);
    if (ref == nullptr) return -1;
    if (ref->script || ref->code) {
        for (int32_t i = Script_Count() - 1; i >= 0; --i) {
            const CScript* script = Script_Data(i);
            if (script == nullptr) continue;
            // Code is compared just when the method has no script of its own; a known script must
            // match exactly, even if another entry shares its code.
            if ((ref->script && script == ref->script) || (!ref->script && script->code == ref->code))
                return i + kScriptFunctionBase;
        }
        return -1;
    }
    if (ref->nativeFunction) {
        for (int32_t i = BuiltinFunctionCount() - 1; i >= 0; --i) {
            if (BuiltinFunctionAt(i)->handler == ref->nativeFunction) return i;
        }
    }
    return -1;
}

void InitTypeFunctions()
{
    // Walks the table in order, so a new entry in the middle would shift the index of each
    // built-in after it.
    for (const TypeBuiltin& b : kTypeBuiltins) RegisterBuiltinFunction(b.name, b.handler, b.argumentCount, 0);
}
