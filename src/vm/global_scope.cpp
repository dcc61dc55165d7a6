/*
 * Reads, writes and deletes globals, either on the global object by index or along a chain of
 * scopes that starts there. The chain's links sit in a fixed table keyed by scope, and a growable
 * byte array holds the declared flags for ids from kGlobalVarFlagBase up; both are shared by the
 * whole process. Element access goes through ArrayGetElement and ArraySetElement with the owning
 * scope set around the call, and value writes put the slot's attributes back afterwards.
 */
#include "vm/global_scope.h"

#include <cstring>

#include "core/gc_generations.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/script_ref.h"
#include "vm/array_access.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"
#include "vm/variable_access.h"
#include "vm/variable_names.h"

GlobalAccessorServices g_GlobalAccessorServices;

namespace {

constexpr int32_t kGlobalScopeId = -5;
constexpr int32_t kFlagBase = kGlobalVarFlagBase;
constexpr int32_t kInitialFlagLength = 10000;
constexpr uint32_t kGlobalConfigurable = 2;

// Pointer and length change together: null goes with 0, and an index is valid only below
// s_flagLength.
uint8_t* s_flags = nullptr;
int32_t s_flagLength = 0;

struct ScopeLink {
    const QvObjectBase* scope;
    QvObjectBase* next;
};
// An entry with a null scope is free.
ScopeLink s_links[kMaxScopeLinks] = {};

bool HasSlots(const QvObjectBase* scope) { return scope && scope->slots; }

bool IsAccessor(const RValue& v)
{
    return v.Kind() == VALUE_OBJECT && v.obj && v.obj->kindTag == OBJECT_KIND_ACCESSOR;
}

// The element write of a global or scope slot: the flags word survives, and
// a slot that was unset gets every attribute.
void WriteKeepingFlags(QvObjectBase* scope, RValue* slot, const RValue* value, int32_t arrayIndex)
{
    // Both are read before the write, which may change the kind and the flags word.
    const bool wasUnset = slot->Kind() == VALUE_UNSET;
    const uint32_t flags = slot->flags;
    ContextStackScope barrierOwner(scope);
    {
        LayerOwnerScope layer(scope);
        ArraySetElement(slot, value, scope, arrayIndex);
    }
    slot->flags = wasUnset ? kAllPropertyFlags : flags;
}

// A function value for an unset global named like a built-in function.
bool BuiltinFunctionValue(int32_t index, RValue* out)
{
    const char* name = VariableNameFromId(nullptr, kGlobalScopeId, index);
    int32_t function = -1;
    // Ids from kScriptFunctionBase up are refused, as only built-in functions have a record to
    // take the handler from. On a false return out is unchanged.
    if (!name || !FindFunctionByName(name, &function) || function < 0 || function >= kScriptFunctionBase) return false;
    const BuiltinFunction* record = BuiltinFunctionAt(function);
    if (!record) return false;
    // Each call makes a new object, so two reads of the same name give two distinct references.
    auto* ref = new CScriptRef(0, VALUE_UNSET);
    ref->nativeFunction = record->handler;
    ref->name = record->name;
    ReleaseValue(out);
    out->obj = ref;
    out->flags = 0;
    out->kind = VALUE_OBJECT;
    return true;
}

}  // namespace

// ---- by global index ----------------------------------------------------------------

bool GlobalVariable_Get(int32_t index, int32_t arrayIndex, RValue* out, bool makeArray, bool grow)
{
    QvObjectBase* global = GlobalObject;
    if (!HasSlots(global)) return false;
    RValue* slot = Variable_GetOwnMember(global, index);
    // Asking for an array discards any other value the slot held.
    if (makeArray && slot->Kind() != VALUE_ARRAY) {
        RefDynamicArrayOfRValue* array = NewArrayObject();
        ReleaseValue(slot);
        slot->arr = array;
        slot->kind = VALUE_ARRAY;
        // The array was stored directly, not through ArraySetElement, so the collector is told of
        // the new reference here.
        GC_RecordReference(global, array);
    }
    bool ok;
    {
        LayerOwnerScope layer(global);
        ok = ArrayGetElement(out, slot, global, arrayIndex, makeArray, grow);
    }
    // Only the result becomes the function; the slot stays unset, so a value assigned later takes
    // precedence over the built-in.
    if (out->Kind() == VALUE_UNSET && BuiltinFunctionValue(index, out)) return true;
    return ok;
}

void SetGlobalVariable(int32_t index, int32_t arrayIndex, const RValue* value)
{
    QvObjectBase* global = GlobalObject;
    if (!HasSlots(global)) return;
    WriteKeepingFlags(global, Variable_GetOwnMember(global, index), value, arrayIndex);
}

// ---- the global scope chain -----------------------------------------------------------

void GlobalScope_SetNext(QvObjectBase* scope, QvObjectBase* next)
{
    // One pass looks for the scope's entry and remembers the first free one, so a scope that is
    // already linked is updated in place even when the table is full.
    ScopeLink* free = nullptr;
    for (ScopeLink& link : s_links) {
        if (link.scope == scope) {
            link.next = next;
            // Linking to null frees the entry for another scope.
            if (!next) link.scope = nullptr;
            return;
        }
        if (!link.scope && !free) free = &link;
    }
    // Unlinking a scope that has no entry falls through both branches and does nothing.
    if (next && free) *free = ScopeLink{scope, next};
    else if (next) RaiseRuntimeError("GlobalScope_SetNext: more than %d linked scopes", kMaxScopeLinks);
}

QvObjectBase* GlobalScope_Next(const QvObjectBase* scope)
{
    // The first test keeps a null scope from matching a free entry.
    for (const ScopeLink& link : s_links)
        if (link.scope && link.scope == scope) return link.next;
    return nullptr;
}

void GlobalScope_ClearLinks()
{
    for (ScopeLink& link : s_links) link = ScopeLink{nullptr, nullptr};
}

namespace {

// Walks the chain from the global object; links are bounded by the table, so
// a cycle ends after kMaxScopeLinks + 1 scopes.
template <typename Visit>
void ForEachScope(Visit visit)
{
    QvObjectBase* scope = GlobalObject;
    for (int32_t n = 0; scope && n <= kMaxScopeLinks; ++n, scope = GlobalScope_Next(scope)) {
        // The visitor returns true to stop. A scope without slots is not visited, but its link is
        // still followed.
        if (HasSlots(scope) && visit(scope)) return;
    }
}

}  // namespace

bool GlobalScope_Get(int32_t id, int32_t arrayIndex, RValue* out)
{
    // out must hold a valid value on entry. It is left unset when no scope has the global.
    ReleaseValue(out);
    SetEmptyKind(out, VALUE_UNSET);
    QvObjectBase* from = nullptr;
    ForEachScope([&](QvObjectBase* scope) {
        RValue* slot = Variable_GetOwnMember(scope, id);
        LayerOwnerScope layer(scope);
        ArrayGetElement(out, slot, scope, arrayIndex, false, false);
        // An unset element counts as absent, so the search goes on to the next scope.
        if (out->Kind() == VALUE_UNSET) return false;
        from = scope;
        return true;
    });
    if (!from) return false;
    // Without a getter service the accessor object itself is the result.
    if (IsAccessor(*out) && g_GlobalAccessorServices.callGetter) {
        const RValue accessor = *out;  // an object value: nothing to release
        SetEmptyKind(out, VALUE_UNDEFINED);
        g_GlobalAccessorServices.callGetter(out, from, &accessor);
    }
    return true;
}

void GlobalScope_Set(int32_t id, int32_t arrayIndex, const RValue* value)
{
    QvObjectBase* chosen = nullptr;
    RValue* slot = nullptr;
    ForEachScope([&](QvObjectBase* scope) {
        RValue* s = Variable_GetOwnMember(scope, id);
        // The test is on the whole slot, not the element: a scope whose slot holds an array is
        // chosen even if arrayIndex is unset in it.
        if (s->Kind() == VALUE_UNSET) return false;
        chosen = scope;
        slot = s;
        return true;
    });
    if (!chosen) {
        // A name that no scope holds is created on the global object, never on a linked scope.
        chosen = GlobalObject;
        if (!HasSlots(chosen)) return;
        slot = Variable_GetOwnMember(chosen, id);
    }
    if (IsAccessor(*slot)) {
        // The accessor is kept, not overwritten; without a setter service the write has no effect.
        if (g_GlobalAccessorServices.callSetter) g_GlobalAccessorServices.callSetter(chosen, value, slot);
        return;
    }
    WriteKeepingFlags(chosen, slot, value, arrayIndex);
}

// Deletes from the first scope where the element is set. False means that slot is not
// configurable; deleting something absent gives true.
bool GlobalScope_Delete(int32_t id, int32_t arrayIndex)
{
    bool result = true;
    ForEachScope([&](QvObjectBase* scope) {
        RValue* slot = Variable_GetOwnMember(scope, id);
        RValue current;
        SetEmptyKind(&current, VALUE_UNDEFINED);
        {
            LayerOwnerScope layer(scope);
            ArrayGetElement(&current, slot, scope, arrayIndex, false, false);
        }
        const bool set = current.Kind() != VALUE_UNSET;
        ReleaseValue(&current);
        if (!set) return false;
        // The read may have called a property getter that added members and
        // moved the scope's member storage: the slot is found again.
        slot = Variable_FindOwnMember(scope, id);
        if (!slot) return false;
        // Flags 7 have bit 2 and allow the delete; flags 5 do not. A refusal also ends the walk,
        // so a global of that name further along is not deleted instead.
        if (!(slot->flags & kGlobalConfigurable)) {
            result = false;
            return true;
        }
        RValue unset;
        SetEmptyKind(&unset, VALUE_UNSET);
        ContextStackScope barrierOwner(scope);
        LayerOwnerScope layer(scope);
        ArraySetElement(slot, &unset, scope, arrayIndex);
        return true;
    });
    return result;
}

// ---- declared-global flags ----------------------------------------------------------------

uint8_t GlobalVarFlag_Get(int32_t id)
{
    // Widened to 64 bits so that the subtraction cannot overflow for an extreme id.
    const int64_t i = static_cast<int64_t>(id) - kFlagBase;
    return i >= 0 && i < s_flagLength ? s_flags[i] : 0;
}

void GlobalVarFlag_Set(int32_t id, bool declared)
{
    const int64_t i = static_cast<int64_t>(id) - kFlagBase;
    // The upper limit keeps i + 1 within int32_t for the new length.
    if (i < 0 || i > INT32_MAX - 1) return;
    if (i >= s_flagLength) {
        // Ids past the end already read as 0, so clearing one needs no storage.
        if (!declared) return;
        const int32_t length = static_cast<int32_t>(i) + 1;
        s_flags = static_cast<uint8_t*>(KV_REALLOC(s_flags, static_cast<size_t>(length)));
        // Only the new tail is cleared: growing from 10000 for i = 10004 gives length 10005 and
        // zeroes bytes 10000 to 10004.
        std::memset(s_flags + s_flagLength, 0, static_cast<size_t>(length - s_flagLength));
        s_flagLength = length;
    }
    s_flags[i] = declared ? 1 : 0;
}

// Also brings an array that had grown back to the initial length.
void GlobalVarFlags_Reset()
{
    s_flags = static_cast<uint8_t*>(KV_REALLOC(s_flags, kInitialFlagLength));
    s_flagLength = kInitialFlagLength;
    std::memset(s_flags, 0, kInitialFlagLength);
}

void GlobalVarFlags_Free()
{
    KV_FREE(s_flags);
    s_flags = nullptr;
    s_flagLength = 0;
}

int32_t GlobalVarFlags_Length()
{
    return s_flagLength;
}

// The pointer is good only until the next call that grows, resets, replaces or frees the flags.
const uint8_t* GlobalVarFlags_Bytes()
{
    return s_flags;
}

void GlobalVarFlags_Replace(const uint8_t* bytes, int32_t n)
{
    // Handled apart so that an empty set never reaches the reallocation or the copy, and bytes may
    // be null for it.
    if (n <= 0) {
        GlobalVarFlags_Free();
        return;
    }
    // bytes must not point into the current flags, since the reallocation may move them before the
    // copy.
    s_flags = static_cast<uint8_t*>(KV_REALLOC(s_flags, static_cast<size_t>(n)));
    std::memcpy(s_flags, bytes, static_cast<size_t>(n));
    s_flagLength = n;
}

// ---- the globals' slots -------------------------------------------------------------------

int32_t GlobalVariableCount()
{
    // The 0 lets callers loop over the slots without checking the global object themselves.
    return HasSlots(GlobalObject) ? GlobalObject->slotCount : 0;
}
