#include "vm/calls.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/call_locals.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/instance_cast.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/script_services.h"
#include "core/header_flags.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/internal_builtins.h"
#include "objmodel/property_access.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_type.h"
#include "vm/code.h"
#include "vm/context_code.h"
#include "vm/dispatch.h"
#include "vm/error_report.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/runtime_error.h"
#include "vm/script_debug_hooks.h"
#include "vm/script_entry.h"
#include "vm/script_table.h"
#include "vm/struct_literal.h"
#include "vm/value_conversions.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"
#include "vm/vm_buffer.h"
#include "vm/vm_error.h"

bool VMBadRefsIgnore = false;
BuiltinFunctionHandler VMScriptExecuteHandler = nullptr;
void (*ExtensionCallFunctionHook)(CInstance*, CInstance*, int32_t, int32_t, RValue*, RValue*) = nullptr;

namespace {

constexpr int32_t kDynamicScriptCall = 499999;
constexpr int32_t kSelfTarget = -1;
constexpr int32_t kOtherTarget = -2;

// Restores the running built-in's name and the array owner stamp, also when
// the handler raises.
struct BuiltinCallScope {
    const char* savedName = RunningBuiltinName;
    int64_t savedOwner = CurrentArrayOwner;
    VMExecContext* context;
    bool profiled;
    bool nullOwner;
    BuiltinCallScope(VMExecContext* c, const char* name, int32_t index, bool pushNullOwner)
        : context(c), profiled(ProfilerOn), nullOwner(pushNullOwner)
    {
        if (profiled) Script_ProfileBegin(kProfileKindBuiltin, index);
        RunningBuiltinName = name;
        if (nullOwner) ContextStackPush(nullptr);
    }
    ~BuiltinCallScope()
    {
        if (nullOwner) ContextStackPop(1);
        RunningBuiltinName = savedName;
        VMCurrentContext = context;
        ResetScratchStrings();
        if (profiled) Script_ProfileEnd();
        CurrentArrayOwner = savedOwner;
    }
};

const uint8_t* s_callerArgumentsEnd = nullptr;

struct ArgumentsEndScope {
    const uint8_t* saved;
    explicit ArgumentsEndScope(const uint8_t* end) : saved(s_callerArgumentsEnd) { s_callerArgumentsEnd = end; }
    ~ArgumentsEndScope() { s_callerArgumentsEnd = saved; }
};

// Moves argc values at sp down by 4 bytes when they are not 8-byte aligned.
uint8_t* AlignArguments(VMExecContext* c, uint8_t* sp, int32_t argc, uint8_t** argsEnd)
{
    if ((reinterpret_cast<uintptr_t>(sp) & 7) == 0) return sp;
    const int32_t endDistance = VM_StackDistance(c, *argsEnd);
    sp = VM_EnsureRoom(c, sp, 4);
    *argsEnd = VM_StackAt(c, endDistance);
    std::memmove(sp - 4, sp, 16 * static_cast<size_t>(argc));
    return sp - 4;
}

// Releases the arguments and leaves the result in the slot that ends at argsEnd.
uint8_t* ReplaceArguments(uint8_t* args, int32_t argc, uint8_t* argsEnd, const RValue& result)
{
    for (int32_t i = 0; i < argc; ++i) {
        RValue a = VM_LoadValue(args + 16 * i);
        ReleaseValue(&a);
    }
    uint8_t* slot = argsEnd - 16;
    VM_StoreValue(slot, result);
    return slot;
}

// The result and the arguments of a call the stack will never pop, let go.
void DropCallItems(RValue* result, uint8_t* args, int32_t argc)
{
    ReleaseValue(result);
    SetEmptyKind(result, VALUE_UNDEFINED);
    for (int32_t i = 0; i < argc; ++i) VM_ReleaseStackValue(args + 16 * i);
}

// A native called on the stack's arguments: call(result, arguments) runs
// with the running name set and the arguments aligned.
template <class Call>
uint8_t* CallOnStack(const char* name, int32_t index, int32_t argc, uint8_t* sp, uint8_t* argsEnd, VMExecContext* c,
                     bool pushNullOwner, Call&& call)
{
    if (argc == 0) sp = VM_EnsureRoom(c, sp, 16);  // the result is pushed
    argsEnd = argc == 0 ? sp : argsEnd;
    const int32_t endDistance = VM_StackDistance(c, argsEnd);
    sp = AlignArguments(c, sp, argc, &argsEnd);
    argsEnd = VM_StackAt(c, endDistance);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    {
        BuiltinCallScope scope(c, name, index, pushNullOwner);
        ArgumentsEndScope end(argsEnd);
        RunningArgumentsScope given(reinterpret_cast<RValue*>(sp), argc);
        try {
            call(result, reinterpret_cast<RValue*>(sp));
        } catch (...) {
            // A runtime error: the run ends, or a try block's handler
            // resumes above them; either way nothing pops them again.
            DropCallItems(&result, sp, argc);
            throw;
        }
    }
    if (ScriptExceptionUnwinding) {
        // The handler resumes above these arguments and never pops them, so
        // their references are dropped here, once.
        DropCallItems(&result, sp, argc);
        return sp;
    }
    return ReplaceArguments(sp, argc, argsEnd, result);
}

// A built-in-signature native called on the stack's arguments.
uint8_t* CallNativeOnStack(BuiltinFunctionHandler handler, const char* name, int32_t index, CInstance* self,
                           int32_t argc, uint8_t* sp, uint8_t* argsEnd, VMExecContext* c, bool pushNullOwner)
{
    return CallOnStack(name, index, argc, sp, argsEnd, c, pushNullOwner, [&](RValue& result, RValue* args) {
        handler(result, self, c->other, argc, args);
    });
}

uint8_t* EnterScript(CScript* script, int32_t argc, uint8_t* sp, VMExecContext* c, QvObjectBase* locals,
                     QvObjectBase* argumentsObject, CInstance* self);

// script_execute(id, ...) with a whole-number script id whose script has
// code: the id's slot is dropped and the script entered on the rest; null
// when the handler must run instead.
[[gnu::noinline]] uint8_t* EnterScriptExecute(int32_t argc, uint8_t* sp, VMExecContext* c)
{
    const RValue first = VM_LoadValue(sp);
    int64_t id;
    if (first.Kind() == VALUE_INT32) {
        id = first.i32;
    } else if (first.Kind() == VALUE_REAL && first.real >= kScriptFunctionBase && first.real < 2147483648.0 &&
               first.real == static_cast<double>(static_cast<int64_t>(first.real))) {
        id = static_cast<int64_t>(first.real);
    } else {
        return nullptr;
    }
    if (id < kScriptFunctionBase) return nullptr;
    CScript* script = Script_Data(static_cast<int32_t>(id - kScriptFunctionBase));
    if (!script || !script->code) return nullptr;
    return EnterScript(script, argc - 1, sp + 16, c, nullptr, nullptr, c->self);
}

// site: the call's operand when the caller has one (a struct literal keeps
// its shape by it).
uint8_t* CallBuiltinRecord(const BuiltinFunction* record, int32_t index, int32_t argc, uint8_t* sp,
                           VMExecContext* c, bool pushNullOwner);

uint8_t* CallBuiltin(int32_t index, int32_t argc, uint8_t* sp, VMExecContext* c, bool pushNullOwner,
                     const void* site = nullptr)
{
    const BuiltinFunction* record = BuiltinFunctionAt(index);
    if (record != nullptr && record->handler == F_Internal_NewObject) {
        if (uint8_t* made = VM_MakeStructLiteral(argc, sp, c, site)) return made;
    }
    return CallBuiltinRecord(record, index, argc, sp, c, pushNullOwner);
}

// The rest of CallBuiltin: a call of its own, so that a struct literal does
// not pay for this one's frame.
[[gnu::noinline]] uint8_t* CallBuiltinRecord(const BuiltinFunction* record, int32_t index, int32_t argc,
                                             uint8_t* sp, VMExecContext* c, bool pushNullOwner)
{
    if (!record || !record->handler) {
        VM_Error(c, "call to non-existent function %d", index);
        return sp;
    }
    if (record->handler == VMScriptExecuteHandler && argc >= 1) [[unlikely]] {
        if (uint8_t* entered = EnterScriptExecute(argc, sp, c)) return entered;
    }
    return CallNativeOnStack(record->handler, record->name, index, c->self, argc, sp, sp + 16 * argc, c,
                             pushNullOwner);
}

uint8_t* CallExtension(int32_t index, int32_t argc, uint8_t* sp, VMExecContext* c)
{
    uint8_t* argsEnd = sp + 16 * argc;
    if (argc == 0) {
        sp = VM_EnsureRoom(c, sp, 16);
        argsEnd = sp;
    }
    const int32_t endDistance = VM_StackDistance(c, argsEnd);
    sp = AlignArguments(c, sp, argc, &argsEnd);
    argsEnd = VM_StackAt(c, endDistance);
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    if (ExtensionCallFunctionHook) {
        RunningArgumentsScope given(reinterpret_cast<RValue*>(sp), argc);
        ExtensionCallFunctionHook(c->self, c->other, index - kExtensionFunctionBase, argc,
                                  reinterpret_cast<RValue*>(sp), &result);
    }
    VMCurrentContext = c;
    return ReplaceArguments(sp, argc, argsEnd, result);
}

}  // namespace

uint8_t* VM_EnterScriptSlow(CScript* script, int32_t argc, uint8_t* sp, VMExecContext* c, QvObjectBase* locals,
                            QvObjectBase* argumentsObject, CInstance* self, int32_t pending)
{
    if (!script) {
        VM_Error(c, "call to non-existent script\n");
        return sp;
    }
    if (VMTraceSwitch) DebugConsole->Output("script call = %s\n", script->name ? script->name : "<unknown>");
    CCode* code = script->code;
    if (!code || !code->codeBuffer || code->codeBuffer->size <= 0) {
        uint8_t* argsEnd = sp + 16 * argc;
        RValue undefined{};
        undefined.kind = VALUE_UNDEFINED;
        if (argc == 0) {
            sp = VM_EnsureRoom(c, sp, 16);
            argsEnd = sp;
        }
        return ReplaceArguments(sp, argc, argsEnd, undefined);
    }
    return VM_EnterScriptBody(code, argc, sp, c, locals, argumentsObject, self, pending);
}

bool VM_PrepareScriptEntry(VMBuffer* buffer, const CCode* code, VMExecContext* c)
{
    EnteringCodeScope entering(VM_RunningCodeName(code));
    const int32_t entry = code->entryOffset;
    VMBuffer_PrepareDispatch(buffer);
    if (entry < 0 || entry > buffer->size || (entry & 3) || buffer->instructionIndex[entry / 4] < 0) {
        VM_Error(c, "Invalid bytecode: entry offset 0x%08x of %s is not an instruction start",
                 static_cast<uint32_t>(entry), code->name ? code->name : "<unknown>");
        return false;
    }
    buffer->checkedEntry = entry;
    buffer->checkedEntryOrdinal = buffer->instructionIndex[entry / 4];
    const bool floorZero = !buffer->stackFloor || buffer->stackFloor[buffer->checkedEntryOrdinal] <= 0;
    const bool ready = buffer->size > 0 && floorZero && !(code->flags & kCodeFlagHasStatics);
    buffer->readyEntry = ready ? entry : VMBuffer::kNoReadyEntry;
    return true;
}

void VM_GiveArgumentsObject(QvObjectBase* locals, QvObjectBase* argumentsObject)
{
    RValue* slot0 = locals->GetOrAddSlot(0);
    ContextStackScope owner(locals);
    RValue v;
    v.obj = argumentsObject;
    v.flags = 5;
    v.kind = VALUE_OBJECT;
    CopyValue(slot0, &v);
}

namespace {

[[gnu::noinline]] uint8_t* EnterScript(CScript* script, int32_t argc, uint8_t* sp, VMExecContext* c,
                                       QvObjectBase* locals, QvObjectBase* argumentsObject, CInstance* self)
{
    return VM_EnterScriptInline(script, argc, sp, c, locals, argumentsObject, self);
}

// Dynamic script call: the script index is the first argument.
uint8_t* CallScriptIndex(int32_t index, int32_t argc, uint8_t* sp, VMExecContext* c)
{
    if (index == kDynamicScriptCall) {
        if (argc < 1) {
            VM_Error(c, "call to non-existent script\n");
            return sp;
        }
        RValue first = VM_LoadValue(sp);
        index = GetArgInt32(&first, 0);
        ReleaseValue(&first);
        sp += 16;
        --argc;
    }
    return EnterScript(Script_Data(index - kScriptFunctionBase), argc, sp, c, nullptr, nullptr, c->self);
}

// ---- value form -------------------------------------------------------------

bool IsNumberKind(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
}

int32_t NumberToIndex(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_INT32: return v.i32;
    case VALUE_INT64: return static_cast<int32_t>(v.i64);
    default: {
        const double d = v.real;
        return (d >= -2147483648.0 && d < 2147483648.0) ? static_cast<int32_t>(d) : INT32_MIN;
    }
    }
}

RValue* SlotOf(QvObjectBase* o, int32_t i)
{
    if (o->slots && i < o->slotCount) return &o->slots[i];
    return o->FindOwnSlot(i);
}

CachedMemberId s_boundArgsName{"[[BoundArgs]]"};
CachedMemberId s_lengthName{"length"};

// A method's own member, or null. Unlike a member read by name, a member the
// method lacks is not added to it: a call leaves the method as it was.
[[gnu::noinline]] RValue* FindMethodMember(CScriptRef* method, CachedMemberId& name)
{
    const int32_t id = name.Get();
    return id >= 0 ? Variable_FindOwnMember(method, id) : nullptr;
}

// Most methods hold no members at all: no name lookup then.
inline RValue* MethodMember(CScriptRef* method, CachedMemberId& name)
{
    if (method->slots == nullptr && (method->members == nullptr || method->members->Count() == 0)) return nullptr;
    return FindMethodMember(method, name);
}

// The arguments a method binds in front of the call's own: the object in
// slot 1 of its "[[BoundArgs]]" member, whose slots are the values.
QvObjectBase* BoundArguments(CScriptRef* method, int32_t* count)
{
    *count = 0;
    RValue* member = MethodMember(method, s_boundArgsName);
    if (!member || member->Kind() != VALUE_OBJECT || !member->obj) return nullptr;
    RValue* list = SlotOf(member->obj, 1);
    if (!list || list->Kind() != VALUE_OBJECT || !list->obj) return nullptr;
    *count = list->obj->slotCount;
    return list->obj;
}

// The self of a call through a value whose method binds none: a pointer or
// object self value as it is; a number names an instance or object (the
// first its target selects); anything else runs with the caller's self.
// Null when a number names nothing (*id says which).
CInstance* SelfFromValue(const RValue& selfValue, VMExecContext* c, int32_t* id)
{
    const uint32_t kind = selfValue.Kind();
    if (kind == VALUE_OBJECT) return static_cast<CInstance*>(selfValue.ptr);
    // A pointer from script data runs code only on an object it really names.
    if (kind == VALUE_PTR) return ObjectTable_Holds(selfValue.ptr) ? static_cast<CInstance*>(selfValue.ptr) : nullptr;
    if (!IsNumberKind(kind)) return c->self;
    *id = NumberToIndex(selfValue);
    // self and other (what compiled code pushes for a plain call) are taken
    // as they are, as the lookup would; the lookup is kept for real targets.
    if (*id == kSelfTarget) return c->self;
    if (*id == kOtherTarget) return c->other;
    return AsInstance(FindFirstTarget(*id, c->self, c->other));
}

// The self a method value runs with, and its bound arguments copied (with
// references taken) directly below the call's arguments. *sp and *argc are
// updated; null when the self value names nothing (*id says which).
CInstance* ResolveMethodSelf(CScriptRef* method, const RValue& selfValue, VMExecContext* c, uint8_t** sp,
                             int32_t* argc, int32_t* id)
{
    if (method->boundSelf.Kind() != VALUE_OBJECT || !method->boundSelf.obj) return SelfFromValue(selfValue, c, id);
    int32_t bound = 0;
    if (QvObjectBase* list = BoundArguments(method, &bound); list && bound > 0) {
        const int32_t argsDistance = VM_StackDistance(c, *sp);
        *sp = VM_EnsureRoom(c, *sp, 16 * bound);
        uint8_t* args = VM_StackAt(c, argsDistance);
        for (int32_t k = bound - 1; k >= 0; --k) {
            RValue copy{};
            copy.kind = VALUE_UNDEFINED;
            if (RValue* v = SlotOf(list, k)) CopyValue(&copy, v);
            args -= 16;
            VM_StoreValue(args, copy);
        }
        *sp = args;
        *argc += bound;
    }
    return AsInstance(method->boundSelf.obj);
}

// Pads the arguments to the method's declared "length".
void PadToLength(CScriptRef* method, VMExecContext* c, uint8_t** sp, int32_t* argc)
{
    RValue* length = MethodMember(method, s_lengthName);
    if (!length || !IsNumberKind(length->Kind())) return;
    const double want = length->Kind() == VALUE_REAL || length->Kind() == VALUE_BOOL ? length->real
                                                                                     : NumberToIndex(*length);
    if (!(want > *argc) || want > 65535) return;
    const int32_t extra = static_cast<int32_t>(want) - *argc;
    const int32_t distance = VM_StackDistance(c, *sp);
    *sp = VM_EnsureRoom(c, *sp, 16 * extra);
    uint8_t* args = VM_StackAt(c, distance);
    std::memmove(args - 16 * extra, args, 16 * static_cast<size_t>(*argc));
    args -= 16 * extra;
    for (int32_t i = *argc; i < *argc + extra; ++i) VM_StoreUndefined(args + 16 * i);
    *sp = args;
    *argc += extra;
}

// Whether a script call needs the method value itself: for the arguments
// object's "callee" or for Locals that outlive the call.
bool NeedsMethodValue(const CScript* script)
{
    const CCode* code = script ? script->code : nullptr;
    return code && (code->flags & (kCodeFlagArgumentsObject | kCodeFlagLocalsSurvive));
}

// A numeric callee as the method value the "method" built-in makes of it (no
// bound self).
QvObjectBase* MethodFromIndex(int32_t index, CInstance* self, CInstance* other)
{
    RValue args[2]{};
    args[0].kind = VALUE_UNDEFINED;
    args[1].real = index;
    args[1].kind = VALUE_REAL;
    RValue made{};
    made.kind = VALUE_UNDEFINED;
    MethodValue(made, self, other, 2, args);
    return made.Kind() == VALUE_OBJECT ? made.obj : nullptr;
}

// Arguments are 4 bytes off when a 4-byte item lies above them; the
// arguments object reads whole values, so it gets an aligned copy then.
QvObjectBase* MakeArgumentsObject(CScriptRef* method, int32_t argc, const uint8_t* args)
{
    RValue made{};
    made.kind = VALUE_UNDEFINED;
    if ((reinterpret_cast<uintptr_t>(args) & 7) == 0 || argc == 0) {
        CreateArgumentsObject(&made, method, argc, reinterpret_cast<RValue*>(const_cast<uint8_t*>(args)), false);
    } else {
        std::vector<RValue> aligned(static_cast<size_t>(argc));
        std::memcpy(static_cast<void*>(aligned.data()), args, 16 * static_cast<size_t>(argc));
        CreateArgumentsObject(&made, method, argc, aligned.data(), false);
    }
    return made.Kind() == VALUE_OBJECT ? made.obj : nullptr;
}

// A method value with a script: its Locals linked to the captured scope, the
// arguments object when the code wants one, the frame entered with the
// method's self.
uint8_t* CallScriptMethod(CScriptRef* method, const RValue& selfValue, int32_t argc, uint8_t* args,
                          VMExecContext* c)
{
    CCode* code = method->script->code;
    const uint32_t flags = code ? code->flags : 0;
    int32_t id = 0;
    CInstance* self = ResolveMethodSelf(method, selfValue, c, &args, &argc, &id);
    if (!self) self = c->self;
    PadToLength(method, c, &args, &argc);
    // Locals linked to a captured scope, kept past the return, or holding an
    // arguments object are made now; others wait for their first use.
    QvObjectBase* locals = nullptr;
    const bool captured = method->boundValue.Kind() == VALUE_OBJECT && method->boundValue.obj;
    if (code && !(flags & kCodeFlagNoLocals) &&
        (captured || (flags & (kCodeFlagArgumentsObject | kCodeFlagLocalsSurvive)))) {
        locals = CallLocals_Take(std::max(VMLargestLocalCount, code->locals));
        if (captured) {
            locals->prototype = method->boundValue.obj;
            GC_RecordReference(locals, locals->prototype);
        }
    }
    QvObjectBase* argumentsObject = nullptr;
    if (flags & kCodeFlagArgumentsObject) {
        ContextStackScope keep(locals);
        argumentsObject = MakeArgumentsObject(method, argc, args);
    }
    uint8_t* newSp =
        VM_EnterScriptInline(method->script, argc, args, c, locals, argumentsObject, self, kLocalsPendingLargest);
    if (locals && c->locals == locals && !(flags & kCodeFlagLocalsSurvive)) c->localsGiven = 0;
    return newSp;
}

// A method value with a native: the built-in form, else the object model's
// form (pointerEntry: the standard objects' methods), which runs with self
// pushed as the write owner and gets pointers to exactly the arguments given.
uint8_t* CallNativeMethod(CScriptRef* method, ObjectNativeFunction pointerEntry, const RValue& selfValue,
                          int32_t argc, uint8_t* args, VMExecContext* c)
{
    const int32_t endDistance = VM_StackDistance(c, args + 16 * argc);
    int32_t id = 0;
    CInstance* self = ResolveMethodSelf(method, selfValue, c, &args, &argc, &id);
    if (!self) {
        RaiseRuntimeError("Unable to get object for index %d\n", id);
        return args;
    }
    const char* name = method->name ? method->name : "<method>";
    uint8_t* argsEnd = VM_StackAt(c, endDistance);
    if (method->nativeFunction)
        return CallNativeOnStack(method->nativeFunction, name, -1, self, argc, args, argsEnd, c, true);
    return CallOnStack(name, -1, argc, args, argsEnd, c, false, [&](RValue& result, RValue* values) {
        constexpr int32_t kInline = 8;
        RValue* inlinePointers[kInline];
        std::vector<RValue*> more(argc > kInline ? static_cast<size_t>(argc) : 0);
        RValue** pointers = argc > kInline ? more.data() : inlinePointers;
        for (int32_t i = 0; i < argc; ++i) pointers[i] = &values[i];
        ContextStackScope owner(AsObject(self));
        pointerEntry(AsObject(self), AsObject(c->other), &result, argc, pointers);
    });
}

// A numeric callee runs as the method value "method" makes of it; the value
// is only made when the call needs it (arguments object, surviving Locals).
uint8_t* CallIndexValue(int32_t index, const RValue& selfValue, int32_t argc, uint8_t* args, VMExecContext* c)
{
    if (index >= 0 && index < BuiltinFunctionCount()) {
        const BuiltinFunction* record = BuiltinFunctionAt(index);
        int32_t id = 0;
        CInstance* self = SelfFromValue(selfValue, c, &id);
        if (!self) {
            RaiseRuntimeError("Unable to get object for index %d\n", id);
            return args;
        }
        return CallNativeOnStack(record->handler, record->name, index, self, argc, args, args + 16 * argc, c, true);
    }
    if (index >= kScriptFunctionBase && Script_Exists(index)) {
        CScript* script = Script_Data(index - kScriptFunctionBase);
        if (NeedsMethodValue(script)) {
            if (QvObjectBase* made = MethodFromIndex(index, c->self, c->other))
                return CallScriptMethod(static_cast<CScriptRef*>(made), selfValue, argc, args, c);
        }
        int32_t id = 0;
        CInstance* self = SelfFromValue(selfValue, c, &id);
        return EnterScript(script, argc, args, c, nullptr, nullptr, self ? self : c->self);
    }
    RaiseRuntimeError("attempting to call invalid function with script index %d", index);
    return args;
}

uint8_t* CallValue(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    const int32_t argc = static_cast<uint16_t>(vm::Immediate(word));
    RValue callee = VM_LoadValue(sp);
    const RValue selfValue = VM_LoadValue(sp + 16);
    uint8_t* args = sp + 32;
    // Only numbers, pointers and objects name a self; other self values give
    // their references back now (the slot joins the replaced area).
    if (selfValue.Kind() != VALUE_OBJECT && selfValue.Kind() != VALUE_PTR && !IsNumberKind(selfValue.Kind())) {
        VM_ReleaseStackValue(sp + 16);
    }

    if (IsNumberKind(callee.Kind())) return CallIndexValue(NumberToIndex(callee), selfValue, argc, args, c);
    if (callee.Kind() == VALUE_OBJECT && callee.obj && callee.obj->kindTag == OBJECT_KIND_SCRIPTREF) {
        auto* method = static_cast<CScriptRef*>(callee.obj);
        if (method->script) return CallScriptMethod(method, selfValue, argc, args, c);
        CFunctionObject* f = method->nativeFunction ? nullptr : AsFunctionObject(method);
        if (method->nativeFunction || (f && f->pointerEntry))
            return CallNativeMethod(method, f ? f->pointerEntry : nullptr, selfValue, argc, args, c);
        ThrowTypeError("Invalid callv target #1");
        return sp;
    }
    if (callee.Kind() == VALUE_UNSET) {
        ThrowReferenceError("Invalid callv target");
        return sp;
    }
    if (VMBadRefsIgnore) {
        ReleaseValue(&callee);
        return sp + 16;
    }
    ThrowTypeError("Invalid callv target #2");
    return sp;
}

}  // namespace

const uint8_t* VM_CallerArgumentsEnd() { return s_callerArgumentsEnd; }

uint8_t* VMCallScript(CScript* script, int32_t argc, uint8_t* sp, VMExecContext* c, QvObjectBase* locals,
                      QvObjectBase* argumentsObject)
{
    return EnterScript(script, argc, sp, c, locals, argumentsObject, c->self);
}

uint8_t* DoCall(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint8_t type = vm::FirstType(word);
    if (type == vm::kTypeVariable) return CallValue(word, sp, c);
    if (type != vm::kTypeInt32 || !vm::HasOperand(word)) {
        VM_Error(c, "DoCall :: Execution Engine type error");
        return sp;
    }
    const int32_t argc = static_cast<uint16_t>(vm::Immediate(word));
    const int32_t index = VM_Load<int32_t>(operand);
    if (index < kScriptFunctionBase) return CallBuiltin(index, argc, sp, c, false);
    if (index < kExtensionFunctionBase) return CallScriptIndex(index, argc, sp, c);
    return CallExtension(index, argc, sp, c);
}

uint8_t* DoCallBuiltinDirect(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return CallBuiltin(VM_Load<int32_t>(operand), static_cast<uint16_t>(vm::Immediate(word)), sp, c, true, operand);
}

// The loops run the same entry inline in their call.i case.
uint8_t* DoCallScriptDirect(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_CallScriptDirect(word, sp, operand, c);
}

// ---- CallMethod -------------------------------------------------------------

namespace {

// Copies (references taken) of CallMethod's arguments: the callee may change
// its argument array, the caller's values stay as they are. Small counts use
// the native stack.
class ArgumentCopies {
public:
    ArgumentCopies(int32_t argc, RValue** args) : count_(std::max(argc, 0))
    {
        values_ = count_ <= kInline ? inline_ : new RValue[static_cast<size_t>(count_)];
        for (int32_t i = 0; i < count_; ++i) {
            values_[i] = RValue{};
            values_[i].kind = VALUE_UNDEFINED;
            if (args && args[i]) CopyValue(&values_[i], args[i]);
        }
    }
    ~ArgumentCopies()
    {
        for (int32_t i = 0; i < count_; ++i) ReleaseValue(&values_[i]);
        if (values_ != inline_) delete[] values_;
    }
    ArgumentCopies(const ArgumentCopies&) = delete;
    ArgumentCopies& operator=(const ArgumentCopies&) = delete;
    RValue* data() { return values_; }
    int32_t count() const { return count_; }

private:
    static constexpr int32_t kInline = 8;
    int32_t count_;
    RValue inline_[kInline];
    RValue* values_;
};

}  // namespace

void CallMethod(CInstance* self, CInstance* other, RValue& result, int32_t argc, const RValue& callee, RValue** args)
{
    QvObjectBase* function = nullptr;
    if (IsNumberKind(callee.Kind())) {
        const int32_t index = NumberToIndex(callee);
        const bool exists = (index >= 0 && index < BuiltinFunctionCount()) ||
                            (index >= kScriptFunctionBase && Script_Exists(index));
        if (!exists) {
            RaiseRuntimeError("attempting to call invalid function with script index %d", index);
            return;
        }
        function = MethodFromIndex(index, self, other);
    } else if (callee.Kind() == VALUE_OBJECT) {
        function = callee.obj;
    }
    if (!function || function->kindTag != OBJECT_KIND_SCRIPTREF) {
        RaiseRuntimeError("argument is not a method, unable to call");
        return;
    }
    ContextStackScope keep(function);  // a method made from an index has no other holder
    ReleaseValue(&result);
    result = RValue{};
    result.kind = VALUE_UNDEFINED;

    if (CFunctionObject* f = AsFunctionObject(function); f && f->pointerEntry && !f->nativeFunction && !f->script) {
        QvObjectBase* boundSelf = f->boundSelf.Kind() == VALUE_OBJECT ? f->boundSelf.obj : nullptr;
        f->pointerEntry(boundSelf ? boundSelf : AsObject(self), AsObject(other), &result, argc, args);
        return;
    }
    ArgumentCopies copies(argc, args);
    CallFunctionObject(AsObject(self), AsObject(other), &result, function, copies.count(), copies.data());
}
