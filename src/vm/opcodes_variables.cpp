// Variable opcodes: push of a variable (every scope), push.l, push.g, push.b,
// pop (every scope, the delete form, the exchange form) and the pre-decoded
// pop to a local.
//
// A variable reference word (the operand of push.v and pop with a variable)
// holds the slot id in bits 0-26; bit 28 marks the array-reference form,
// bit 29 an immediate scope (else an int32 scope item on the stack), bit 30
// adds 100,000 to the scope (an instance id) and bit 31 means no index (else
// an int32 index item on the stack, above the scope item). Stacktop (-9) and
// keyed (-10) scopes take a target value, or a container and a key, from
// below those items.
//
// The storage behind each scope is the access layer's (variable_access.h,
// global_scope.h); here are the stack layout, the scope dispatch and the
// error texts. The common cases (self, local, global without an index) make
// no allocation.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/header_flags.h"
#include "core/instance_cast.h"
#include "core/object_base.h"
#include "core/object_table.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/builtin_vars_families.h"
#include "vm/calls.h"
#include "vm/code.h"
#include "vm/global_member_access.h"
#include "vm/global_scope.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"
#include "vm/interpreter.h"
#include "vm/member_cache.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/plain_argument.h"
#include "vm/runtime_error.h"
#include "vm/self_member_read.h"
#include "vm/self_member_write.h"
#include "vm/string_handles.h"
#include "vm/value_conversions.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"
#include "vm/vm_error.h"

namespace {

enum Scope : int32_t {
    kScopeSelf = -1,
    kScopeOther = -2,
    kScopeAll = -3,
    kScopeNoone = -4,
    kScopeGlobal = -5,
    kScopeBuiltin = -6,
    kScopeLocal = -7,
    kScopeLocalOrSelf = -8,
    kScopeStackTop = -9,
    kScopeKeyed = -10,
    kScopeGlobalChain = -11,
    kScopeEnclosingLocal = -12,
    kScopeEnclosingArgument = -13,
    kScopeNone = -14,
    kScopeArgument = -15,
    kScopeStatic = -16,
};

constexpr uint32_t kRefNoIndex = 0x80000000u;
constexpr uint32_t kRefInstanceScope = 0x40000000u;
constexpr uint32_t kRefScopeImmediate = 0x20000000u;
constexpr uint32_t kRefArrayForm = 0x10000000u;
constexpr int32_t kSlotMask = 0x7FFFFFF;
constexpr int32_t kLocalIdBase = 100000;
constexpr int32_t kBuiltinRowLimit = 10000;
constexpr uint32_t kConfigurable = 2;

bool IsSlow(uint32_t kind) { return ((kSlowPathKindBits >> (kind & 31)) & 1) != 0; }

RValue BoolValue(bool b)
{
    RValue v;
    v.real = b ? 1.0 : 0.0;
    v.flags = 0;
    v.kind = VALUE_BOOL;
    return v;
}

// A decoded variable reference.
struct VarRef {
    uint32_t ref;
    int32_t slot;
    int32_t index;
    int32_t scope;
    bool arrayForm() const { return (ref & kRefArrayForm) != 0; }
    bool grow() const { return (ref & (kRefArrayForm | kRefNoIndex)) == (kRefArrayForm | kRefNoIndex); }
};

// An instance scope from the stack beyond the int32 ids: it names no
// instance, which the read or write says at once. Returns the scope to go
// on with while errors are suppressed (noone: the run ends after it).
[[gnu::noinline, gnu::cold]] int32_t NoInstanceForScope(VMExecContext* c, int32_t item, bool read)
{
    const long long id = static_cast<long long>(item) + kLocalIdBase;
    if (read)
        VM_Error(c, "Unable to find any instance for object index '%lld' name '%s'", id, "<undefined>");
    else
        VM_Error(c, "Unable to find any instance for object index '%lld'", id);
    return kScopeNoone;
}

// Reads the reference of a word: index item first, then scope item, each
// only when the word says it is there. Returns the position after them.
// read: for the error of an instance scope no id can have (the context is
// used only then; a word with its scope in the word needs none).
[[gnu::always_inline]] inline uint8_t* DecodeRef(uint32_t word, const uint8_t* operand, uint8_t* p, VarRef* r,
                                                 VMExecContext* c, bool read)
{
    if (!vm::HasOperand(word)) {
        *r = VarRef{kRefNoIndex | kRefScopeImmediate, -1, kNoArrayIndex, vm::Immediate(word)};
        return p;
    }
    r->ref = VM_Load<uint32_t>(operand);
    r->slot = static_cast<int32_t>(r->ref & kSlotMask);
    r->index = kNoArrayIndex;
    if (!(r->ref & kRefNoIndex)) {
        r->index = VM_Load<int32_t>(p);
        p += 4;
    }
    if (r->ref & kRefScopeImmediate) {
        r->scope = vm::Immediate(word);
        if (r->ref & kRefInstanceScope) r->scope += kLocalIdBase;
    } else {
        r->scope = VM_Load<int32_t>(p);
        p += 4;
        if (r->ref & kRefInstanceScope) [[unlikely]] {
            if (r->scope > INT32_MAX - kLocalIdBase) r->scope = NoInstanceForScope(c, r->scope, read);
            else r->scope += kLocalIdBase;
        }
    }
    return p;
}

// The value item of a data type at p; takes over the item's reference.
// asInt64: an int64 item stays an int64 value (pop with the references first).
bool TakeTypedItem(uint8_t type, const uint8_t* p, RValue* out, int32_t* size, bool asInt64)
{
    out->flags = 0;
    switch (type) {
    case vm::kTypeDouble:
        out->real = VM_Load<double>(p);
        out->kind = VALUE_REAL;
        *size = 8;
        return true;
    case vm::kTypeInt32:
        out->real = VM_Load<int32_t>(p);
        out->kind = VALUE_REAL;
        *size = 4;
        return true;
    case vm::kTypeInt64:
        if (asInt64) {
            out->i64 = VM_Load<int64_t>(p);
            out->kind = VALUE_INT64;
        } else {
            out->real = static_cast<double>(VM_Load<int64_t>(p));
            out->kind = VALUE_REAL;
        }
        *size = 8;
        return true;
    case vm::kTypeBool:
        out->real = VM_Load<int32_t>(p) != 0 ? 1.0 : 0.0;
        out->kind = VALUE_BOOL;
        *size = 4;
        return true;
    case vm::kTypeString:
        out->str = StringHandle_Take(VM_Load<uint32_t>(p));
        out->kind = VALUE_STRING;
        *size = 4;
        return true;
    case vm::kTypeVariable:
        *out = VM_LoadValue(p);
        *size = 16;
        return true;
    default:
        return false;
    }
}

const char* VarName(int32_t scope, int32_t slot) { return VariableNameFromId(nullptr, scope, slot); }

// The scope text of error messages.
const char* ScopeText(const VMExecContext* c, int32_t scope)
{
    switch (scope) {
    case kScopeLocal: return "local";
    case kScopeArgument:
    case kScopeEnclosingArgument: return "argument";
    case kScopeStatic: return "static";
    default: return TargetObjectName(c->self, c->other, scope);
    }
}

// The scope number of the "Variable Get" text: self's instance id for -1.
int32_t ScopeNumber(const VMExecContext* c, int32_t scope)
{
    if (scope == kScopeSelf && c->self && AsObject(c->self)->kindTag == OBJECT_KIND_INSTANCE) {
        const int32_t id = Instance_GetId(AsObject(c->self));
        if (id != -4) return id;
    }
    return scope;
}

// ---- shared pieces -----------------------------------------------------------

// The argument row: the argument array itself is row + 0, argument k row + 1 + k.
int32_t ArgumentRow() { return BuiltinInstanceVarCount + 1; }

const BuiltinVariable* GlobalBuiltinRow(int32_t slot)
{
    if (slot < BuiltinInstanceVarCount || slot >= kBuiltinRowLimit || slot >= BuiltinVariableCount) return nullptr;
    return &BuiltinVariables[slot];
}
bool IsGlobalBuiltinSlot(int32_t slot) { return slot >= BuiltinInstanceVarCount && slot < kBuiltinRowLimit; }

// The first Locals object along the enclosing-scope chain that holds slot s.
QvObjectBase* EnclosingLocals(QvObjectBase* locals, int32_t slot)
{
    for (int32_t depth = 0; locals && depth < 100000; ++depth, locals = locals->prototype)
        if (static_cast<int64_t>(locals->slotCount) > static_cast<int64_t>(slot) - kLocalIdBase) return locals;
    return nullptr;
}

// The argument list of the function `levels` out (levels >= 1): slot 0 of that
// Locals object (its arguments object), then slot 1 of that. Null when any
// step is missing; *chainEnded when the chain is shorter than levels.
RValue* EnclosingArgumentList(QvObjectBase* locals, int32_t levels, bool* chainEnded)
{
    *chainEnded = false;
    for (int32_t i = 0; i < levels; ++i) {
        locals = locals ? locals->prototype : nullptr;
        if (!locals) {
            *chainEnded = true;
            return nullptr;
        }
    }
    RValue* arguments = Variable_FindOwnMember(locals, 0);
    if (!arguments || arguments->Kind() != VALUE_OBJECT || !arguments->obj) return nullptr;
    RValue* list = Variable_FindOwnMember(arguments->obj, 1);
    return list && list->Kind() == VALUE_ARRAY ? list : nullptr;
}

// A key's text for member lookups; false when the key has no string form.
// Number texts go to `buffer`, which the caller frees.
bool KeyText(const RValue& key, TextBuffer& buffer, const char** text)
{
    switch (key.Kind()) {
    case VALUE_STRING:
        *text = key.str && key.str->text ? key.str->text : "";
        return true;
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL:
        AppendValueText(buffer, key);
        *text = buffer.base ? buffer.base : "";
        return true;
    default:
        return false;
    }
}

// A pointer value names an object only when the object table holds it: a
// pointer to anything else is never read as an object.
bool IsRegisteredObject(const void* p) { return ObjectTable_Holds(p); }

bool IsObjectTarget(const RValue& v)
{
    return (v.Kind() == VALUE_OBJECT && v.obj) || (v.Kind() == VALUE_PTR && v.ptr && IsRegisteredObject(v.ptr));
}
QvObjectBase* TargetObject(const RValue& v)
{
    return v.Kind() == VALUE_OBJECT ? v.obj : static_cast<QvObjectBase*>(v.ptr);
}
bool IsNumber(const RValue& v)
{
    const uint32_t k = v.Kind();
    return k == VALUE_REAL || k == VALUE_INT32 || k == VALUE_INT64 || k == VALUE_BOOL;
}

// The "cannot be resolved." error of a stacktop or keyed target; true when
// the bad-references switch turns it into an undefined result instead.
bool UnresolvedTarget(VMExecContext* c, const VarRef& r)
{
    if (VMBadRefsIgnore) return true;
    VM_Error(c, "Variable %s.%s(%d, %d) cannot be resolved.", ScopeText(c, r.scope), VarName(r.scope, r.slot), r.slot,
             r.index);
    return true;
}

// ---- reads -------------------------------------------------------------------

bool ReadLocal(VMExecContext* c, const VarRef& r, RValue* out)
{
    QvObjectBase* locals = VM_ContextLocals(c);
    if (!locals) return true;
    RValue* member;
    if (r.arrayForm()) {
        member = Variable_GetOwnMember(locals, r.slot);
        if (member->Kind() != VALUE_ARRAY) {
            RefDynamicArrayOfRValue* array = NewArrayObject();
            ReleaseValue(member);
            member->arr = array;
            member->flags = 0;
            member->kind = VALUE_ARRAY;
            GC_RecordReference(locals, array);
        }
    } else {
        member = Variable_FindOwnMember(locals, r.slot);
        if (!member) return true;
    }
    LayerOwnerScope layer(locals);
    return ArrayGetElement(out, member, locals, r.index, r.arrayForm(), r.grow());
}

bool ReadArgument(VMExecContext* c, const VarRef& r, RValue* out)
{
    int32_t k;
    int32_t index = r.index;
    if (r.slot == ArgumentRow()) {
        k = r.index;
        index = kNoArrayIndex;
    } else {
        k = r.slot - (ArgumentRow() + 1);
    }
    if (k < 0 || k >= c->argCount || r.slot < ArgumentRow()) return false;
    RValue arg = VM_LoadValue(reinterpret_cast<const uint8_t*>(c->args + k));
    return ArrayGetElement(out, &arg, AsObject(c->self), index, false, false);
}

bool ReadEnclosingArgument(VMExecContext* c, const VarRef& r, RValue* out)
{
    const int32_t k = r.slot & 0xFF;
    const int32_t levels = (r.slot >> 8) & 0xFF;
    if (levels == 0) {
        if (k < c->argCount) {
            const RValue arg = VM_LoadValue(reinterpret_cast<const uint8_t*>(c->args + k));
            CopyValue(out, &arg);
        }
        return true;
    }
    bool chainEnded = false;
    RValue* list = EnclosingArgumentList(VM_ContextLocals(c), levels, &chainEnded);
    if (chainEnded) {
        VM_Error(c, "Unable to find any instance for argument scope '%d / %d'", k, levels);
        return true;
    }
    if (list && list->arr && k < list->arr->length) CopyValue(out, &list->arr->items[k]);
    return true;
}

bool ReadStatic(VMExecContext* c, const VarRef& r, RValue* out)
{
    QvObjectBase* statics = c->code ? c->code->GetStatics() : nullptr;
    if (RValue* member = statics ? Variable_FindOwnMember(statics, r.slot) : nullptr) {
        LayerOwnerScope layer(statics);
        return ArrayGetElement(out, member, statics, r.index, r.arrayForm(), r.grow());
    }
    QvObjectBase* self = AsObject(c->self);
    return self && self->prototype &&
           Variable_GetValue(self->prototype, r.slot, r.index, out, r.arrayForm(), r.grow());
}

bool ReadStackTop(VMExecContext* c, const VarRef& r, const RValue& target, RValue* out)
{
    if (IsObjectTarget(target))
        return Variable_GetValue(TargetObject(target), r.slot, r.index, out, r.arrayForm(), r.grow());
    if (IsNumber(target)) {
        const int32_t id = ValueToInt32(target);
        InstanceIterator it;
        InstanceIterator_Init(&it, id, c->self, c->other, 0);
        QvObjectBase* o = InstanceIterator_Current(&it);
        if (!o) {
            VM_Error(c, "Unable to find instance for object index %d", id);
            return true;
        }
        return Variable_GetValue(o, r.slot, r.index, out, r.arrayForm(), r.grow());
    }
    if (UnresolvedTarget(c, r)) SetEmptyKind(out, VALUE_UNDEFINED);
    return true;
}

bool ReadKeyed(VMExecContext* c, const VarRef& r, RValue container, const RValue& key, RValue* out)
{
    if (container.Kind() == VALUE_ARRAY)
        return ArrayGetElement(out, &container, AsObject(c->self), ValueToInt32(key), false, false);
    QvObjectBase* object = nullptr;
    if (IsObjectTarget(container)) {
        object = TargetObject(container);
    } else if (IsNumber(container)) {
        const int32_t id = ValueToInt32(container);
        object = Instance_FindFirstTarget(id, c->self, c->other);
        if (!object) {
            VM_Error(c, "Unable to get object for index %d\n", id);
            return true;
        }
    } else {
        if (UnresolvedTarget(c, r)) SetEmptyKind(out, VALUE_UNDEFINED);
        return true;
    }
    TextBuffer buffer;
    const char* name = nullptr;
    bool ok = true;
    if (KeyText(key, buffer, &name)) {
        if (StdHasClassName(object, "Array")) {
            // An Array's elements live in its store, not in members.
            GetPropertyValue(object, out, name);
        } else {
            const int32_t id = LookupVariableSlot(object, name);
            if (id >= 0) ok = Variable_GetValue(object, id, r.index, out, false, false);
        }
    }
    TextBuffer_Free(buffer);
    return ok;
}

// The read of push.v by scope; false is a failed read.
bool ReadByScope(VMExecContext* c, const VarRef& r, const uint8_t* targetItem, RValue* out)
{
    const int32_t scope = r.scope;
    if (scope >= 0 || scope == kScopeAll)
        return Variable_GetFromTarget(scope, r.slot, r.index, out, r.arrayForm(), r.grow());
    switch (scope) {
    case kScopeSelf:
    case kScopeOther: {
        QvObjectBase* owner = AsObject(scope == kScopeSelf ? c->self : c->other);
        return Variable_GetValue(owner, r.slot, r.index, out, r.arrayForm(), r.grow());
    }
    case kScopeGlobal: return GlobalVariable_Get(r.slot, r.index, out, r.arrayForm(), r.grow());
    case kScopeBuiltin:
        if (GlobalVarFlag_Get(r.slot)) return GlobalVariable_Get(r.slot, r.index, out, r.arrayForm(), r.grow());
        if (IsGlobalBuiltinSlot(r.slot)) {
            const BuiltinVariable* row = GlobalBuiltinRow(r.slot);
            return row && row->getter(c->self, r.index, out);
        }
        return Variable_GetValue(AsObject(c->self), r.slot, r.index, out, r.arrayForm(), r.grow());
    case kScopeLocal: return ReadLocal(c, r, out);
    case kScopeLocalOrSelf:
        if (QvObjectBase* locals = r.slot >= kLocalIdBase ? VM_ContextLocals(c) : nullptr) {
            if (RValue* m = Variable_FindOwnMember(locals, r.slot); m && m->Kind() != VALUE_UNSET) {
                LayerOwnerScope layer(locals);
                return ArrayGetElement(out, m, locals, r.index, r.arrayForm(), r.grow());
            }
        }
        return Variable_GetValue(AsObject(c->self), r.slot, r.index, out, r.arrayForm(), r.grow());
    case kScopeStackTop: return ReadStackTop(c, r, VM_LoadValue(targetItem), out);
    case kScopeKeyed: return ReadKeyed(c, r, VM_LoadValue(targetItem), VM_LoadValue(targetItem + 16), out);
    case kScopeGlobalChain:
        GlobalScope_Get(r.slot, r.index, out);  // nothing found reads as unset
        return true;
    case kScopeEnclosingLocal:
        if (QvObjectBase* l = EnclosingLocals(VM_ContextLocals(c), r.slot)) {
            if (const RValue* m = Variable_FindOwnMember(l, r.slot)) CopyValue(out, m);
        }
        return true;
    case kScopeEnclosingArgument: return ReadEnclosingArgument(c, r, out);
    case kScopeNone: return true;
    case kScopeArgument: return ReadArgument(c, r, out);
    case kScopeStatic: return ReadStatic(c, r, out);
    case kScopeNoone: VariableNoInstanceFlag = true; return false;
    default: return false;
    }
}

[[gnu::noinline]] void RaisePushFailure(VMExecContext* c, const VarRef& r)
{
    if (ArrayIndexErrorState.flag) {
        const ArrayIndexError e = ArrayIndexErrorState;
        ArrayIndexErrorState_Clear();
        VM_Error(c, "Push :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)", e.index,
                 e.length, r.scope, VarName(r.scope, r.slot), r.slot, r.index);
    } else if (VariableNoInstanceFlag) {
        VM_Error(c, "Unable to find any instance for object index '%d' name '%s'", r.scope, Object_GetName(r.scope));
    } else {
        VM_Error(c, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", ScopeNumber(c, r.scope),
                 VarName(r.scope, r.slot), r.slot, r.index);
    }
}

// ---- writes ------------------------------------------------------------------

bool WriteLocalSlot(QvObjectBase* locals, int32_t slot, const RValue* v, int32_t index)
{
    if (!locals) return false;
    RValue* member = Variable_GetOwnMember(locals, slot);
    ContextStackScope barrierOwner(locals);
    LayerOwnerScope layer(locals);
    ArraySetElement(member, v, locals, index);
    return true;
}

// Stores v into a 16-byte argument item, taking over v's reference.
void StoreArgument(RValue* arg, RValue* v)
{
    auto* p = reinterpret_cast<uint8_t*>(arg);
    VM_ReleaseStackValue(p);
    VM_StoreValue(p, *v);
    SetEmptyKind(v, VALUE_UNDEFINED);
}

bool WriteArgument(VMExecContext* c, const VarRef& r, RValue* v)
{
    int32_t k = r.slot - (ArgumentRow() + 1);
    if (r.slot == ArgumentRow()) k = r.index;
    else if (r.index != kNoArrayIndex) {
        if (k < 0 || k >= c->argCount || r.slot < ArgumentRow()) return false;
        RValue arg = VM_LoadValue(reinterpret_cast<const uint8_t*>(c->args + k));
        ArraySetElement(&arg, v, AsObject(c->self), r.index);
        VM_StoreValue(reinterpret_cast<uint8_t*>(c->args + k), arg);
        return true;
    }
    if (k < 0 || k >= c->argCount || r.slot < ArgumentRow()) return false;
    StoreArgument(c->args + k, v);
    return true;
}

bool WriteEnclosingArgument(VMExecContext* c, const VarRef& r, RValue* v)
{
    const int32_t k = r.slot & 0xFF;
    const int32_t levels = (r.slot >> 8) & 0xFF;
    if (levels == 0) {
        if (k >= c->argCount) return false;
        RValue copy;
        SetEmptyKind(&copy, VALUE_UNDEFINED);
        CopyValue(&copy, v);
        StoreArgument(c->args + k, &copy);
        return true;
    }
    bool chainEnded = false;
    RValue* list = EnclosingArgumentList(VM_ContextLocals(c), levels, &chainEnded);
    if (chainEnded) {
        VM_Error(c, "Unable to find any instance for argument scope '%d / %d'", k, levels);
        return true;
    }
    if (!list || !list->arr || k >= list->arr->length) return false;
    ContextStackScope barrierOwner(list->arr);
    CopyValue(&list->arr->items[k], v);
    return true;
}

bool WriteStackTop(VMExecContext* c, const VarRef& r, const RValue& target, const RValue* v)
{
    if (IsNumber(target)) {
        Variable_SetOnTarget(ValueToInt32(target), r.slot, r.index, v);
        return true;
    }
    if (IsObjectTarget(target)) return Variable_SetValue(TargetObject(target), r.slot, r.index, v);
    if (!VMBadRefsIgnore)
        VM_Error(c, "Variable %s.%s(%d, %d) cannot be resolved.", ScopeText(c, r.scope), VarName(r.scope, r.slot),
                 r.slot, r.index);
    return true;
}

bool WriteKeyed(VMExecContext* c, const VarRef& r, RValue container, const RValue& key, const RValue* v)
{
    if (container.Kind() == VALUE_ARRAY) {
        ArrayStoreValue(&container, v, AsObject(c->self), ValueToInt32(key));
        return true;
    }
    TextBuffer buffer;
    const char* name = nullptr;
    if (container.Kind() != VALUE_OBJECT || !container.obj) {
        const bool hasText = KeyText(key, buffer, &name);
        if (!VMBadRefsIgnore) {
            // The texts are copied into the message before the buffer goes.
            char keyText[64];
            std::snprintf(keyText, sizeof keyText, "%s", hasText ? name : ValueKindName(key));
            TextBuffer_Free(buffer);
            VM_Error(c, "Variable %s[%s](%d, %d) cannot be resolved.", ValueKindName(container), keyText, r.slot,
                     r.index);
            return true;
        }
        TextBuffer_Free(buffer);
        return true;
    }
    if (!KeyText(key, buffer, &name)) {
        TextBuffer_Free(buffer);
        VM_Error(c, "could not convert array-style access key to a string");
        return true;
    }
    QvObjectBase* object = container.obj;
    const int32_t id = FindOrAddInstanceVariable(object, name);
    TextBuffer_Free(buffer);
    RValue* member = Variable_FindOwnMember(object, id);
    if (member && member->Kind() == VALUE_OBJECT && member->obj && member->obj->kindTag == OBJECT_KIND_ACCESSOR) {
        if (g_GlobalAccessorServices.callSetter) g_GlobalAccessorServices.callSetter(object, v, member);
        return true;
    }
    return Variable_SetValue(object, id, r.index, v);
}

bool WriteStatic(VMExecContext* c, const VarRef& r, const RValue* v)
{
    QvObjectBase* statics = c->code ? c->code->GetStatics() : nullptr;
    if (!statics) return false;
    if (RValue* member = Variable_FindOwnMember(statics, r.slot)) {
        ContextStackScope barrierOwner(statics);
        LayerOwnerScope layer(statics);
        ArraySetElement(member, v, statics, r.index);
        return true;
    }
    return Variable_SetValue(statics, r.slot, r.index, v);
}

// The write of pop by scope; v's reference stays with the caller unless a
// write takes it over (then v is left undefined). False is a failed write.
bool WriteByScope(VMExecContext* c, const VarRef& r, const uint8_t* targetItem, RValue* v)
{
    const int32_t scope = r.scope;
    if (scope >= 0) {
        Variable_SetOnTarget(scope, r.slot, r.index, v);
        return true;
    }
    switch (scope) {
    case kScopeSelf:
    case kScopeOther: return Variable_SetValue(AsObject(scope == kScopeSelf ? c->self : c->other), r.slot, r.index, v);
    case kScopeGlobal: SetGlobalVariable(r.slot, r.index, v); return true;
    case kScopeBuiltin:
        if (GlobalVarFlag_Get(r.slot)) {
            SetGlobalVariable(r.slot, r.index, v);
            return true;
        }
        if (IsGlobalBuiltinSlot(r.slot)) {
            const BuiltinVariable* row = GlobalBuiltinRow(r.slot);
            if (!row) return false;
            if (!row->setter) {
                VM_Error(c, "unable to set built in variable %s\n", row->name);
                return true;
            }
            RValue value = *v;  // the setter reads it; the reference stays ours
            return row->setter(c->self, r.index, &value);
        }
        return Variable_SetValue(AsObject(c->self), r.slot, r.index, v);
    case kScopeLocal: return WriteLocalSlot(VM_ContextLocals(c), r.slot, v, r.index);
    case kScopeLocalOrSelf:
        if (GlobalVarFlag_Get(r.slot)) {
            SetGlobalVariable(r.slot, r.index, v);
            return true;
        }
        return Variable_SetValue(AsObject(c->self), r.slot, r.index, v);
    case kScopeStackTop: return WriteStackTop(c, r, VM_LoadValue(targetItem), v);
    case kScopeKeyed: return WriteKeyed(c, r, VM_LoadValue(targetItem), VM_LoadValue(targetItem + 16), v);
    case kScopeGlobalChain: GlobalScope_Set(r.slot, r.index, v); return true;
    case kScopeEnclosingLocal: return WriteLocalSlot(EnclosingLocals(VM_ContextLocals(c), r.slot), r.slot, v, r.index);
    case kScopeEnclosingArgument: return WriteEnclosingArgument(c, r, v);
    case kScopeArgument: return WriteArgument(c, r, v);
    case kScopeStatic: return WriteStatic(c, r, v);
    default:
        VM_Error(c, "Pop :: Execution Error - Variable references invalid object (%d).%s", scope,
                 VarName(scope, r.slot));
        return true;
    }
}

// The delete form's answer.
bool DeleteByScope(VMExecContext* c, const VarRef& r, const uint8_t* targetItem)
{
    switch (r.scope) {
    case kScopeLocal: {
        QvObjectBase* locals = VM_ContextLocals(c);
        const RValue* m = locals ? Variable_FindOwnMember(locals, r.slot) : nullptr;
        return m && m->Kind() == VALUE_UNDEFINED;
    }
    case kScopeKeyed: {
        const RValue container = VM_LoadValue(targetItem);
        if (container.Kind() != VALUE_OBJECT || !container.obj || !container.obj->deleteHook) return false;
        TextBuffer buffer;
        const char* name = nullptr;
        bool answer = false;
        if (KeyText(VM_LoadValue(targetItem + 16), buffer, &name)) {
            RValue out = BoolValue(false);
            container.obj->deleteHook(container.obj, &out, name, false);
            answer = ValueToBool(out);
            ReleaseValue(&out);
        }
        TextBuffer_Free(buffer);
        return answer;
    }
    case kScopeGlobalChain: return GlobalScope_Delete(r.slot, r.index);
    case kScopeEnclosingLocal: {
        QvObjectBase* l = EnclosingLocals(VM_ContextLocals(c), r.slot);
        RValue* m = l ? Variable_FindOwnMember(l, r.slot) : nullptr;
        if (!m || !(m->flags & kConfigurable)) return false;
        ReleaseValue(m);
        m->i64 = 0;
        m->kind = VALUE_UNDEFINED;
        return true;
    }
    default: return false;  // nothing else can be deleted
    }
}

[[gnu::noinline]] void RaisePopFailure(VMExecContext* c, const VarRef& r)
{
    if (ArrayIndexErrorState.flag) {
        const ArrayIndexError e = ArrayIndexErrorState;
        ArrayIndexErrorState_Clear();
        VM_Error(c, "Pop :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)", e.index, e.length,
                 r.scope, VarName(r.scope, r.slot), r.slot, r.index);
    } else {
        VM_Error(c, "Pop :: Execution Error - Variable set failed %s - read only variable?", VarName(r.scope, r.slot));
    }
}

// The popped value: released however the pop ends (errors throw).
struct PoppedValue {
    RValue v;
    PoppedValue() { SetEmptyKind(&v, VALUE_UNDEFINED); }
    ~PoppedValue() { ReleaseValue(&v); }
    PoppedValue(const PoppedValue&) = delete;
    PoppedValue& operator=(const PoppedValue&) = delete;
};

// Bytes of the target items of a scope (below the index and scope items).
int32_t TargetItemBytes(int32_t scope) { return scope == kScopeStackTop ? 16 : scope == kScopeKeyed ? 32 : 0; }

void ReleaseTargetItems(uint8_t* p, int32_t bytes)
{
    for (int32_t at = 0; at < bytes; at += 16) VM_ReleaseStackValue(p + at);
}

// pop with first data type 15: the top item (size bytes) goes n bytes deeper,
// the n bytes below it move up by size; then the stack pointer moves by shift.
// With n equal to size this swaps the two top items.
uint8_t* ExchangeItems(uint32_t word, uint8_t* sp, VMExecContext* c)
{
    const int32_t size = vm::StackItemSize(vm::SecondType(word));
    const int32_t n = 4 * static_cast<int8_t>(word & 0xFF);
    const int32_t shift = 4 * static_cast<int8_t>((word >> 8) & 0xFF);
    const int32_t depth = VM_StackDistance(c, sp);
    const int32_t frameDepth = c->frame ? VM_StackDistance(c, c->frame) : depth;
    const int32_t used = depth - frameDepth;  // bytes above the current frame
    if (size <= 0 || size > 16 || n < 0 || n + size > used || shift > used || -shift > sp - c->stackBlock) {
        VM_Error(c, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    uint8_t saved[16];
    std::memcpy(saved, sp, static_cast<size_t>(size));
    std::memmove(sp, sp + size, static_cast<size_t>(n));
    std::memcpy(sp + n, saved, static_cast<size_t>(size));
    return sp + shift;
}

}  // namespace

// ---- locals -----------------------------------------------------------------------

bool VM_ReadLocal(VMExecContext* c, int32_t slot, RValue* out)
{
    QvObjectBase* locals = VM_ContextLocals(c);
    const RValue* m = locals ? Variable_FindOwnMember(locals, slot) : nullptr;
    SetEmptyKind(out, VALUE_UNDEFINED);
    if (!m || m->Kind() == VALUE_UNSET) return false;
    CopyValue(out, m);
    return true;
}

void VM_StoreLocal(VMExecContext* c, int32_t slot, const RValue& value)
{
    RValue v = value;
    QvObjectBase* locals = VM_ContextLocals(c);
    if (!locals) {
        ReleaseValue(&v);
        return;
    }
    RValue* m = Variable_GetOwnMember(locals, slot);
    if (!IsSlow(m->kind) && !IsSlow(v.kind)) {
        *m = v;
        return;
    }
    ContextStackScope owner(locals);
    CopyValue(m, &v);
    ReleaseValue(&v);
}

uint8_t* DoPushLocal(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const int32_t slot = VM_Load<int32_t>(operand) & kSlotMask;
    RValue v;
    if (!VM_ReadLocal(c, slot, &v))
        VM_Error(c, "local variable %s(%d) not set before reading it.", VarName(kScopeLocal, slot), slot);
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, v);
    return sp;
}

uint8_t* DoPushGlobal(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const int32_t slot = VM_Load<int32_t>(operand) & kSlotMask;
    const RValue* m = GlobalObject ? Variable_FindOwnMember(GlobalObject, slot) : nullptr;
    RValue v;
    SetEmptyKind(&v, VALUE_UNDEFINED);
    if (!m || m->Kind() == VALUE_UNSET)
        VM_Error(c, "global variable name '%s' index (%d) not set before reading it.", VarName(kScopeGlobal, slot),
                 slot);
    else
        CopyValue(&v, m);
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, v);
    return sp;
}

uint8_t* DoPushBuiltin(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const int32_t row = VM_Load<int32_t>(operand) & kSlotMask;
    RValue v;
    SetEmptyKind(&v, VALUE_UNDEFINED);
    if (row >= BuiltinVariableCount) {
        VM_Error(c, "DoPushBuiltin :: variable index is out of range %d max is %d", row, BuiltinVariableCount);
    } else if (row < BuiltinInstanceVarCount || !BuiltinVariables[row].getter) {
        // push.b passes no instance: an instance-scoped row's getter would
        // read through a null self.
        VM_Error(c, "DoPushBuiltin :: variable %s(%d) is not available without an instance", BuiltinVar_Name(row),
                 row);
    } else {
        SetEmptyKind(&v, VALUE_UNSET);
        if (!BuiltinVariables[row].getter(nullptr, kNoArrayIndex, &v)) SetEmptyKind(&v, VALUE_UNDEFINED);
    }
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, v);
    return sp;
}

// ---- push.v -----------------------------------------------------------------------

namespace {

// The getters of argument0..argument15, in row order.
template <size_t... K>
constexpr std::array<BuiltinVarGetter, sizeof...(K)> ArgumentGetters(std::index_sequence<K...>)
{
    return {&GV_ArgumentN<int(K)>...};
}
constexpr auto kArgumentGetters = ArgumentGetters(std::make_index_sequence<16>());

// push.v builtin.argumentN of a whole, number-like argument: the commonest
// read of a script, copied straight from the argument array. A global declared
// under the slot, an index, a reference kind or a replaced row take the full
// read, so every result and error stays the same.
bool ReadPlainArgument(const VarRef& r, RValue* out)
{
    if (r.scope != kScopeBuiltin || r.index != kNoArrayIndex || r.arrayForm()) return false;
    const int32_t k = r.slot - (ArgumentRow() + 1);
    RValue* args = VM_CurrentArgs();
    if (k < 0 || k >= int32_t(kArgumentGetters.size()) || k >= VM_CurrentArgCount() || args == nullptr)
        return false;
    if (r.slot >= BuiltinVariableCount || BuiltinVariables[r.slot].getter != kArgumentGetters[size_t(k)]) return false;
    if (GlobalVarFlag_Get(r.slot)) return false;
    const RValue& argument = args[k];
    // An unset argument takes the full read, which raises the not-set error.
    if (!IsPlainReadValue(argument) || argument.Kind() == VALUE_UNSET) return false;
    *out = argument;
    return true;
}

}  // namespace

namespace {

// What the full read clears before it reads: the array index error and the
// no-instance flag of an earlier read, which its failure reports. Every
// report is made by the operation that cleared them first, so the inline
// pushes (reads that cannot fail) leave them as they are.
void ClearReadFlags()
{
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    VariableNoInstanceFlag = false;
}

// The full read of push.v, under a null layer owner.
[[gnu::always_inline]] inline uint8_t* PushVariableRead(VMExecContext* c, const VarRef& r, uint8_t* sp)
{
    ContextStackScope noOwner(nullptr);
    RValue out;
    SetEmptyKind(&out, VALUE_UNSET);
    const int32_t targetBytes = TargetItemBytes(r.scope);
    bool ok;
    if (targetBytes > 0) {
        ok = ReadByScope(c, r, sp, &out);
        ReleaseTargetItems(sp, targetBytes);
        sp += targetBytes - 16;  // the last target item is the result slot
    } else {
        ok = ReadByScope(c, r, nullptr, &out);
        sp = VM_EnsureRoom(c, sp, 16) - 16;
    }
    VM_StoreValue(sp, out);  // on the stack before any error, so nothing leaks
    if (!ok) [[unlikely]] {
        RaisePushFailure(c, r);
    } else if (out.Kind() == VALUE_UNSET && !InfoFlag15) [[unlikely]] {
        VM_Error(c, "Variable %s.%s(%d, %d) not set before reading it.", ScopeText(c, r.scope),
                 VarName(r.scope, r.slot), r.slot, r.index);
    }
    return sp;
}

}  // namespace

const BuiltinVarGetter VMArgumentGetters[kPlainArgumentCount] = {
    kArgumentGetters[0],  kArgumentGetters[1],  kArgumentGetters[2],  kArgumentGetters[3],
    kArgumentGetters[4],  kArgumentGetters[5],  kArgumentGetters[6],  kArgumentGetters[7],
    kArgumentGetters[8],  kArgumentGetters[9],  kArgumentGetters[10], kArgumentGetters[11],
    kArgumentGetters[12], kArgumentGetters[13], kArgumentGetters[14], kArgumentGetters[15],
};
static_assert(kArgumentGetters.size() == kPlainArgumentCount);

uint32_t VMArgumentRowBase = kArgumentRowsReplaced;

void VM_ArgumentRowsChanged()
{
    const int32_t base = ArgumentRow() + 1;
    bool intact = base + kPlainArgumentCount <= BuiltinVariableCount;
    for (int32_t k = 0; intact && k < kPlainArgumentCount; ++k)
        intact = BuiltinVariables[base + k].getter == VMArgumentGetters[k];
    VMArgumentRowBase = intact ? static_cast<uint32_t>(base) : kArgumentRowsReplaced;
}

namespace {

// The reference of a push.v operand without an index and with its scope in
// the word (false for any other form).
bool DecodeUnindexedRef(uint32_t word, const uint8_t* operand, VarRef* r)
{
    if (vm::FirstType(word) != vm::kTypeVariable || !vm::HasOperand(word)) return false;
    const uint32_t ref = VM_Load<uint32_t>(operand);
    if ((ref & (kRefNoIndex | kRefScopeImmediate)) != (kRefNoIndex | kRefScopeImmediate)) return false;
    DecodeRef(word, operand, nullptr, r, nullptr, true);
    return !r->arrayForm();
}

}  // namespace

int32_t VM_PlainArgumentSlot(uint32_t word, const uint8_t* operand)
{
    VarRef r;
    if (!DecodeUnindexedRef(word, operand, &r) || r.scope != kScopeBuiltin) return -1;
    const int32_t k = r.slot - (ArgumentRow() + 1);
    return k >= 0 && k < int32_t(kArgumentGetters.size()) ? r.slot : -1;
}

int32_t VM_ArgumentScopeSlot(uint32_t word, const uint8_t* operand)
{
    VarRef r;
    if (!DecodeUnindexedRef(word, operand, &r) || r.scope != kScopeArgument) return -1;
    return r.slot > ArgumentRow() ? r.slot : -1;
}

int32_t VM_SelfMemberSlot(uint32_t word, const uint8_t* operand)
{
    VarRef r;
    if (!DecodeUnindexedRef(word, operand, &r) || r.scope != kScopeSelf) return -1;
    return r.slot;
}

int32_t VM_GlobalMemberSlot(uint32_t word, const uint8_t* operand)
{
    VarRef r;
    if (!DecodeUnindexedRef(word, operand, &r) || r.scope != kScopeGlobal) return -1;
    return r.slot;
}

int32_t VM_LocalElementSlot(uint32_t word, const uint8_t* operand)
{
    if (vm::FirstType(word) != vm::kTypeVariable || !vm::HasOperand(word) || vm::Immediate(word) != kScopeLocal)
        return -1;
    const uint32_t ref = VM_Load<uint32_t>(operand);
    constexpr uint32_t kForm = kRefNoIndex | kRefScopeImmediate | kRefInstanceScope | kRefArrayForm;
    return (ref & kForm) == kRefScopeImmediate ? static_cast<int32_t>(ref & kSlotMask) : -1;
}

RValue* VM_FindMemberMissed(QvObjectBase* owner, int32_t id, DispatchEntry* e)
{
    if (owner->members == nullptr) return nullptr;
    PropertyMap::Entry* found = owner->members->Find(id);
    if (found == nullptr) return nullptr;
    e->memberHint = owner->members->IndexOf(found);
    return found->value;
}

int32_t VM_StackTopMemberSlot(uint32_t word, const uint8_t* operand)
{
    VarRef r;
    if (!DecodeUnindexedRef(word, operand, &r) || r.scope != kScopeStackTop) return -1;
    return r.slot;
}

uint8_t* VM_PushObjectArgument(const RValue& v, uint8_t* sp, VMExecContext* c)
{
    if (v.Kind() != VALUE_OBJECT || v.obj == nullptr || v.obj->kindTag == OBJECT_KIND_PROPERTY) return nullptr;
    GC_BarrierUnderNoOwner(v);
    return VM_PushArgumentCopy(v, sp, c);
}

uint8_t* VM_PushOtherArgument(const uint8_t* item, uint8_t* sp, VMExecContext* c)
{
    const RValue v = VM_LoadValue(item);
    if (v.Kind() == VALUE_UNSET) return nullptr;
    return VM_PushObjectArgument(v, sp, c);
}

uint8_t* DoPushArgumentScope(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    // VM_PushVariable of a reference the dispatch build proved to be
    // argument.argN without an index: no decoding, and no plain-argument
    // test (that one is for the builtin scope).
    VarRef r;
    r.ref = VM_Load<uint32_t>(operand);
    r.slot = static_cast<int32_t>(r.ref & kSlotMask);
    r.index = kNoArrayIndex;
    r.scope = kScopeArgument;
    ClearReadFlags();
    return PushVariableRead(c, r, sp);
}

uint8_t* VM_PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    VarRef r;
    sp = DecodeRef(word, operand, sp, &r, c, true);
    ClearReadFlags();
    RValue out;
    if (!ReadPlainArgument(r, &out)) return PushVariableRead(c, r, sp);
    // A plain copy stores no reference, so it needs no layer owner.
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, out);
    return sp;
}

// ---- pop --------------------------------------------------------------------------

// pop.v.v self.<member> without an index into a member self already holds:
// in place (vm/self_member_write.h), else null.
[[gnu::always_inline]] inline uint8_t* PopSelfMemberInPlace(uint32_t word, uint8_t* sp, const uint8_t* operand,
                                                            VMExecContext* c)
{
    if (vm::SecondType(word) != vm::kTypeVariable || !vm::HasOperand(word) || vm::Immediate(word) != kScopeSelf)
        return nullptr;
    const uint32_t ref = VM_Load<uint32_t>(operand);
    constexpr uint32_t kForm = kRefNoIndex | kRefScopeImmediate | kRefInstanceScope | kRefArrayForm;
    if ((ref & kForm) != (kRefNoIndex | kRefScopeImmediate)) return nullptr;
    const int32_t slot = static_cast<int32_t>(ref & kSlotMask);
    QvObjectBase* self = AsObject(c->self);
    if (self == nullptr || (slot < BuiltinInstanceVarCount && self->kindTag == OBJECT_KIND_INSTANCE)) return nullptr;
    return VM_PopIntoSelfMember(self, VM_FindOwnMemberHinted(self, slot), sp);
}

// Every pop but the in-place one; a call of its own, so that the in-place
// write does not pay for this one's frame.
[[gnu::noinline]] static uint8_t* PopGeneral(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint8_t first = vm::FirstType(word);
    if (first == vm::kTypeImmediate) return ExchangeItems(word, sp, c);
    if (first != vm::kTypeInt32 && first != vm::kTypeVariable) {
        VM_Error(c, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const uint8_t second = vm::SecondType(word);
    const bool deleteForm = second == vm::kTypeNone8;
    const bool valueFirst = first == vm::kTypeInt32;

    PoppedValue popped;
    RValue& v = popped.v;
    int32_t size = 0;
    uint8_t* valueItem = nullptr;
    uint8_t* p = sp;
    if (valueFirst && !deleteForm) {
        if (!TakeTypedItem(second, p, &v, &size, false)) {
            VM_Error(c, "Pop :: Execution Engine");
            return sp;
        }
        valueItem = p;
        p += size;
    }
    VarRef r;
    p = DecodeRef(word, operand, p, &r, c, false);
    uint8_t* targetItem = p;
    const int32_t targetBytes = TargetItemBytes(r.scope);
    p += targetBytes;
    if (!valueFirst && !deleteForm) {
        if (second == vm::kTypeNoneU && r.scope == kScopeEnclosingLocal) {
            if (r.slot != kLocalIdBase) {
                RValue undefined;
                SetEmptyKind(&undefined, VALUE_UNDEFINED);
                WriteLocalSlot(EnclosingLocals(VM_ContextLocals(c), r.slot), r.slot, &undefined, kNoArrayIndex);
            }
            return p;
        }
        if (!TakeTypedItem(second, p, &v, &size, true)) {
            VM_Error(c, "Pop :: Execution Engine");
            return sp;
        }
        valueItem = p;
        p += size;
    }
    if (size == 16) VM_StoreUndefined(valueItem);  // the item's reference is v's now

    if (deleteForm) {
        if (targetBytes > 0 && VM_LoadValue(targetItem).Kind() == VALUE_UNSET) {
            ReleaseTargetItems(targetItem, targetBytes);
            VM_Error(c, "Cannot find variable to delete");
            return p;
        }
        const bool answer = DeleteByScope(c, r, targetItem);
        ReleaseTargetItems(targetItem, targetBytes);
        p = VM_EnsureRoom(c, p, 16) - 16;
        VM_StoreValue(p, BoolValue(answer));
        return p;
    }

    if (valueFirst && r.arrayForm()) v.flags &= ~kConfigurable;
    if (InfoFlag15 && v.Kind() == VALUE_UNSET) [[unlikely]] {
        ReleaseTargetItems(targetItem, targetBytes);
        VM_Error(c, "Attempting to set variable %s to an invalid value", VarName(r.scope, r.slot));
        return p;
    }
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    const bool ok = WriteByScope(c, r, targetItem, &v);
    ReleaseValue(&v);
    SetEmptyKind(&v, VALUE_UNDEFINED);
    ReleaseTargetItems(targetItem, targetBytes);
    if (!ok || ArrayIndexErrorState.flag) [[unlikely]]
        RaisePopFailure(c, r);
    return p;
}

uint8_t* Pop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    if (vm::FirstType(word) == vm::kTypeVariable) {
        if (uint8_t* done = PopSelfMemberInPlace(word, sp, operand, c)) return done;
    }
    return PopGeneral(word, sp, operand, c);
}

void VM_RaiseSelfPopFailure(VMExecContext* c, uint32_t ref, int32_t slot)
{
    RaisePopFailure(c, VarRef{ref, slot, kNoArrayIndex, kScopeSelf});
}

uint8_t* DoPopLocalFast(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint32_t ref = VM_Load<uint32_t>(operand);
    const int32_t slot = static_cast<int32_t>(ref & kSlotMask);
    int32_t index = kNoArrayIndex;
    if (!(ref & kRefNoIndex)) {
        index = VM_Load<int32_t>(sp);
        sp += 4;
    }
    if (!(ref & kRefScopeImmediate)) sp += 4;
    RValue v = VM_LoadValue(sp);
    VM_StoreUndefined(sp);
    // As pop does in the decoding loop, so both loops refuse the same stores.
    if (InfoFlag15 && v.Kind() == VALUE_UNSET) [[unlikely]] {
        VM_Error(c, "Attempting to set variable %s to an invalid value", VarName(kScopeLocal, slot));
        return sp + 16;
    }
    if (index == kNoArrayIndex) {
        VM_StoreLocal(c, slot, v);
        return sp + 16;
    }
    if (ArrayIndexErrorState.flag) ArrayIndexErrorState_Clear();
    WriteLocalSlot(VM_ContextLocals(c), slot, &v, index);
    ReleaseValue(&v);
    if (ArrayIndexErrorState.flag) [[unlikely]]
        RaisePopFailure(c, VarRef{ref, slot, index, kScopeLocal});
    return sp + 16;
}

uint8_t* DoConvIntToVar(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    return VM_ConvIntToVar(sp, c);
}
