/*
 * Reads, defines, deletes and puts named properties on objects, and walks their names. Reads,
 * definitions and deletions go through the nearest hook on the prototype chain, applied to the
 * object asked about; without one a read finds nothing, a definition uses
 * StandardDefineOwnProperty and a deletion reports false. PutProperty first decides from the own
 * or inherited property whether the write is allowed, then ends in a setter call, an array or
 * arguments element write, or DefineProperty. PropertyNameIterator goes over the member map, then
 * the element store in slot 1, then, on request, the prototype through a child iterator.
 */
#include "objmodel/property_access.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/gc_generations.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "vm/array_access.h"
#include "vm/builtin_variables.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/variable_names.h"

QvObjectBase* g_ObjectPrototype = nullptr;
void (*ArrayPutElementHook)(QvObjectBase*, RValue*, const char*) = nullptr;

namespace {

// Overwrites without releasing, so v must not own a reference when it comes in.
void SetPropertyUnset(RValue* v)
{
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNSET;
}

// A member holding undefined counts as absent for defining and putting, whereas the prototype walk
// in GetPropertyThroughPrototypes stops at it.
bool IsAbsent(const RValue& v)
{
    const uint32_t k = v.Kind();
    return k == VALUE_UNSET || k == VALUE_UNDEFINED;
}

// Returns the hook without its holder; the callers pass it the object they started from, so an
// object without hooks borrows its prototype's behaviour for its own members.
GetOwnPropertyHook NearestGetHook(QvObjectBase* o)
{
    for (; o != nullptr; o = o->prototype)
        if (o->getHook != nullptr) return o->getHook;
    return nullptr;
}

DefineOwnPropertyHook NearestDefineHook(QvObjectBase* o)
{
    for (; o != nullptr; o = o->prototype)
        if (o->defineHook != nullptr) return o->defineHook;
    return nullptr;
}

DeletePropertyHook NearestDeleteHook(QvObjectBase* o)
{
    for (; o != nullptr; o = o->prototype)
        if (o->deleteHook != nullptr) return o->deleteHook;
    return nullptr;
}

bool HasClassName(const QvObjectBase* o, const char* name)
{
    return o->className != nullptr && std::strcmp(o->className, name) == 0;
}

// A non-empty run of decimal digits, as an index (false past int32).
// Stores desc (value and flags) into the member, the object being the
// write barrier's owner.
void StoreMember(QvObjectBase* o, RValue* member, const RValue* desc, uint32_t flags)
{
    ContextStackScope owner(o);
    CopyValue(member, desc);
    member->flags = flags;
}

// Slots match by object identity. A missing, unset, undefined or null slot is empty, and two empty
// slots match, so an accessor without a setter can be redefined by another without one if the
// getters agree.
bool SameFunctionSlot(const RValue* a, const RValue* b)
{
    const bool aEmpty = a == nullptr || IsAbsent(*a) || a->obj == nullptr;
    const bool bEmpty = b == nullptr || IsAbsent(*b) || b->obj == nullptr;
    if (aEmpty || bEmpty) return aEmpty == bEmpty;
    return a->obj == b->obj;
}

// Redefining an accessor by an accessor: refused only when the property is
// not configurable and a getter or setter would change.
bool AccessorRedefinitionAllowed(const RValue& cur, const RValue& desc)
{
    if (cur.flags & kPropertyConfigurable) return true;
    return SameFunctionSlot(FindSlotValue(cur.obj, 0), FindSlotValue(desc.obj, 0)) &&
           SameFunctionSlot(FindSlotValue(cur.obj, 1), FindSlotValue(desc.obj, 1));
}

}  // namespace

bool Property_ParseIndex(const char* name, int64_t* index)
{
    if (name == nullptr || *name == '\0') return false;
    int64_t n = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        n = n * 10 + (*p - '0');
        // Checked after each digit, so n stays far below the int64 limit however long the text is.
        // "2147483647" passes, "2147483648" does not, and the caller's index is untouched on
        // failure.
        if (n > INT32_MAX) return false;
    }
    *index = n;
    return true;
}

// ---- plain objects ----------------------------------------------------------

QvObjectBase* NewPlainObject(int32_t slotCount)
{
    QvObjectBase* o = slotCount == 0 ? QvObjectBase::AllocStruct()
                                     : QvObjectBase::Alloc(slotCount, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    SetUpPlainObject(o);
    return o;
}

// ---- member ids and slots ---------------------------------------------------------

int32_t LookupMemberId(const char* name)
{
    if (name == nullptr) return -1;
    const int32_t id = LookupVariableSlotByName(name);
    return id >= 0 ? id : BuiltinVar_Find(name);
}

RValue* GetSlotValue(QvObjectBase* o, int32_t id)
{
    if (o->slots != nullptr && id >= 0 && id < o->slotCount) return &o->slots[id];
    return o->GetOrAddSlot(id);
}

RValue* FindSlotValue(QvObjectBase* o, int32_t id)
{
    if (o == nullptr) return nullptr;
    if (o->slots != nullptr && id >= 0 && id < o->slotCount) return &o->slots[id];
    if (o->members == nullptr) return nullptr;
    PropertyMap::Entry* e = o->members->Find(id);
    return e != nullptr ? e->value : nullptr;
}

// ---- values ---------------------------------------------------------------------

bool SameValue(const RValue& a, const RValue& b)
{
    const uint32_t k = a.Kind();
    if (k != b.Kind() || k > VALUE_NULL) return false;
    switch (k) {
    case VALUE_REAL: return a.real == b.real;
    case VALUE_INT32: return a.i32 == b.i32;
    case VALUE_INT64: return a.i64 == b.i64;
    case VALUE_STRING: {
        const char* x = a.str != nullptr ? a.str->text : nullptr;
        const char* y = b.str != nullptr ? b.str->text : nullptr;
        if (x == nullptr || y == nullptr) return x == y;
        return std::strcmp(x, y) == 0;
    }
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    case VALUE_OBJECT: return a.obj == b.obj;
    default: return false;
    }
}

bool IsAccessorValue(const RValue& v)
{
    return v.Kind() == VALUE_OBJECT && v.obj != nullptr && v.obj->kindTag == OBJECT_KIND_ACCESSOR;
}

void ReadMemberValue(RValue* out, const RValue& member, QvObjectBase* self)
{
    if (IsAccessorValue(member)) {
        CallAccessorGetter(out, self, member);
        return;
    }
    // With no index the element read only reads the member.
    ArrayGetElement(out, const_cast<RValue*>(&member), self, kNoArrayIndex, false, false);
}

bool IsDataValue(const RValue& d)
{
    return d.Kind() != VALUE_UNSET && !IsAccessorValue(d);
}

// ---- the standard hooks ------------------------------------------------------------

void StandardGetOwnProperty(QvObjectBase* o, RValue* out, const char* name)
{
    SetPropertyUnset(out);
    if (o->members == nullptr) return;
    const int32_t id = FindOrAddInstanceVariable(o, name);
    if (id < 0) return;
    if (PropertyMap::Entry* e = o->members->Find(id)) *out = *e->value;
}

int StandardDefineOwnProperty(QvObjectBase* o, const char* name, RValue* desc, bool throwFlag)
{
    const int refused = throwFlag ? kDefineRefusedThrow : kDefineRefused;
    RValue cur;
    GetOwnProperty(o, &cur, name);

    // An own property holding undefined counts as absent.
    if (IsAbsent(cur)) {
        if (!o->IsExtensible()) return refused;
        const int32_t id = FindOrAddInstanceVariable(o, name);
        if (id < 0) return kDefineDone;
        StoreMember(o, o->GetOrAddSlot(id), desc, desc->flags);
        return kDefineDone;
    }
    if (desc->Kind() == VALUE_UNSET) return kDefineDone;
    if (SameValue(cur, *desc) && cur.flags == desc->flags) return kDefineDone;

    const bool curConfigurable = (cur.flags & kPropertyConfigurable) != 0;
    if (!curConfigurable) {
        // A property that is not configurable cannot become configurable again, nor turn
        // enumerable if it was not.
        if (desc->flags & kPropertyConfigurable) return refused;
        if ((desc->flags & kPropertyEnumerable) && !(cur.flags & kPropertyEnumerable)) return refused;
    }
    uint32_t flags = desc->flags;
    const bool curAccessor = IsAccessorValue(cur);
    const bool descData = IsDataValue(*desc);
    // Three cases follow: accessor to accessor, data to data, and a switch between the two. An
    // unset descriptor has already returned, so a descriptor that is not data is an accessor.
    if (curAccessor && !descData) {
        if (!AccessorRedefinitionAllowed(cur, *desc)) return refused;
    } else if (!curAccessor && descData) {
        // While writable, a non-configurable property can still change: with flags 5 it may take a
        // new value and flags 1. After that a further new value, or flags with the writable bit,
        // is refused.
        if (!curConfigurable && !(cur.flags & kPropertyWritable) &&
            ((desc->flags & kPropertyWritable) || !SameValue(cur, *desc)))
            return refused;
    } else {
        if (!curConfigurable) return refused;
        // On a switch of kind the writable bit comes from the descriptor, while enumerable and
        // configurable survive only when both sides have them. With cur.flags 2 and desc->flags 7
        // the result is 4 | 2 = 6.
        flags = (desc->flags & kPropertyWritable) |
                (desc->flags & cur.flags & (kPropertyEnumerable | kPropertyConfigurable));
    }

    int32_t id = LookupMemberId(name);
    if (id < 0) id = FindOrAddInstanceVariable(o, name);
    if (id < 0) return kDefineDone;
    StoreMember(o, o->GetOrAddSlot(id), desc, flags);
    return kDefineDone;
}

void StandardDeleteProperty(QvObjectBase* o, RValue* out, const char* name, bool strict)
{
    // The answer starts as false and turns to 1.0 only where the deletion is accepted.
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_BOOL;
    int64_t index = 0;
    // Index names on arrays and arguments objects are looked for in the element store held by slot
    // 1, not in the member map. An index outside the store leaves the answer false.
    if (Property_ParseIndex(name, &index) && (HasClassName(o, "Array") || HasClassName(o, "Arguments"))) {
        const RValue* storeValue = FindSlotValue(o, 1);
        QvObjectBase* store =
            storeValue != nullptr && storeValue->Kind() == VALUE_OBJECT ? storeValue->obj : nullptr;
        if (store != nullptr && index < store->slotCount) {
            RValue* element = GetSlotValue(store, static_cast<int32_t>(index));
            ReleaseValue(element);
            element->i64 = 0;
            element->kind = VALUE_UNDEFINED;
            out->real = 1.0;
        }
        return;
    }
    // Looked up without adding: a name that has no id cannot be a member, and deleting a missing
    // property answers true.
    const int32_t id = LookupMemberId(name);
    PropertyMap::Entry* e = id >= 0 && o->members != nullptr ? o->members->Find(id) : nullptr;
    RValue* member = e != nullptr ? e->value : nullptr;
    if (member != nullptr && member->Kind() != VALUE_UNSET) {
        if (!(member->flags & kPropertyConfigurable)) {
            if (strict) ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
            return;
        }
        // The map entry stays with kind unset, which reads as absent and which
        // PropertyNameIterator::Next skips. The old value is released before its payload is
        // cleared.
        ReleaseValue(member);
        member->i64 = 0;
        member->flags = 0;
        member->kind = VALUE_UNSET;
    }
    out->real = 1.0;
}

// ---- reads -------------------------------------------------------------------------

void GetOwnProperty(QvObjectBase* o, RValue* out, const char* name)
{
    GetOwnPropertyHook hook = NearestGetHook(o);
    if (hook == nullptr) {
        SetPropertyUnset(out);
        return;
    }
    hook(o, out, name);
}

void GetPropertyThroughPrototypes(QvObjectBase* o, RValue* out, const char* name)
{
    SetPropertyUnset(out);
    for (QvObjectBase* r = o; r != nullptr; r = r->prototype) {
        // The hook search restarts at each object of the chain. An own member holding undefined
        // ends the walk and so hides a prototype's value of the same name.
        GetOwnProperty(r, out, name);
        if (out->Kind() != VALUE_UNSET) return;
    }
}

void GetPropertyValue(QvObjectBase* o, RValue* out, const char* name)
{
    RValue found;
    GetPropertyThroughPrototypes(o, &found, name);
    if (IsAccessorValue(found)) {
        const RValue* getter = FindSlotValue(found.obj, 0);
        out->i64 = 0;
        out->flags = 0;
        out->kind = VALUE_UNDEFINED;
        // The getter runs with o as self, even when the accessor was found on a prototype. An
        // accessor without a getter reads as undefined, while a missing property leaves out unset.
        if (getter != nullptr && !IsAbsent(*getter)) CallAccessorGetter(out, o, found);
        return;
    }
    if (found.Kind() == VALUE_UNSET) {
        SetPropertyUnset(out);
        return;
    }
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    // found is borrowed, so the value is copied to give out its own reference, and the attribute
    // flags are carried over afterwards.
    CopyValue(out, &found);
    out->flags = found.flags;
}

// ---- writes ------------------------------------------------------------------------

int DefineProperty(QvObjectBase* o, const char* name, RValue* desc, bool throwFlag)
{
    DefineOwnPropertyHook hook = NearestDefineHook(o);
    if (hook == nullptr) hook = StandardDefineOwnProperty;
    return hook(o, name, desc, throwFlag);
}

int DefinePropertyByNameValue(QvObjectBase* o, const RValue& name, RValue* desc, bool throwFlag)
{
    if (name.Kind() != VALUE_STRING || name.str == nullptr || name.str->text == nullptr) return kDefineRefused;
    return DefineProperty(o, name.str->text, desc, throwFlag);
}

bool DeleteProperty(QvObjectBase* o, const char* name, bool strict)
{
    DeletePropertyHook hook = NearestDeleteHook(o);
    if (hook == nullptr) return false;
    RValue answer{};
    answer.kind = VALUE_BOOL;
    hook(o, &answer, name, strict);
    return answer.Kind() == VALUE_BOOL && answer.real != 0;
}

void PutProperty(QvObjectBase* o, const RValue& value, const char* name, bool throwFlag)
{
    RValue own;
    GetOwnProperty(o, &own, name);

    bool allowed;
    if (IsAbsent(own)) {
        allowed = o->IsExtensible();
        if (o->prototype != nullptr) {
            RValue inherited;
            // An inherited data property decides by its writable bit, in place of the extensible
            // test; StandardDefineOwnProperty tests extensibility again before adding a member.
            GetPropertyThroughPrototypes(o, &inherited, name);
            if (inherited.Kind() != VALUE_UNSET && IsDataValue(inherited))
                allowed = (inherited.flags & kPropertyWritable) != 0;
        }
    } else if (IsAccessorValue(own)) {
        const RValue* setter = FindSlotValue(own.obj, 1);
        allowed = setter != nullptr && !IsAbsent(*setter);
    } else {
        allowed = (own.flags & kPropertyWritable) != 0;
    }
    if (!allowed) {
        if (throwFlag) ThrowTypeError("NoMessage");
        return;
    }

    GetOwnProperty(o, &own, name);
    RValue desc = value;  // borrowed: the definition takes its own reference
    // Tests for unset and not IsAbsent: an own member holding undefined takes the other branch and
    // keeps its flags.
    if (own.Kind() == VALUE_UNSET || IsAccessorValue(own)) {
        RValue inherited;
        // The walk starts at o itself, so this finds an own accessor as well as an inherited one,
        // and the setter runs with o as self.
        GetPropertyThroughPrototypes(o, &inherited, name);
        if (IsAccessorValue(inherited)) {
            CallAccessorSetter(o, value, inherited);
            return;
        }
        desc.flags = kAllPropertyFlags;
    } else {
        desc.flags = own.flags;
        if (HasClassName(o, "Array") && ArrayPutElementHook != nullptr) {
            ArrayPutElementHook(o, &desc, name);
            return;
        }
        if (HasClassName(o, "Arguments")) {
            ArgumentsPutElement(o, &desc, name);
            return;
        }
    }
    DefineProperty(o, name, &desc, throwFlag);
}

// ---- name iteration ------------------------------------------------------------------

PropertyNameIterator::PropertyNameIterator(QvObjectBase* o) : PropertyNameIterator(o, kPropertyEnumerable) {}

PropertyNameIterator::PropertyNameIterator(QvObjectBase* o, int32_t mask) : object(o), requiredMask(mask)
{
    // Nothing to walk: no member map and no slot array (a plain object's slot
    // count sizes nothing, so it is not what decides).
    if (o == nullptr || (o->members == nullptr && o->slots == nullptr)) state = 2;
}

PropertyNameIterator::~PropertyNameIterator() { delete child; }

// The next raw entry: name (string value, owned) and member (borrowed).
bool PropertyNameIterator::NextRaw(RValue* name, RValue* value)
{
    SetPropertyUnset(value);
    name->i64 = 0;
    name->flags = 0;
    name->kind = VALUE_UNDEFINED;
    if (state == 0) {
        // position is kept one above the map cursor, which starts at -1, so that 0 means the start
        // for both the members and the elements.
        int32_t cursor = position - 1;
        int32_t id = 0;
        RValue* member = nullptr;
        if (object->members != nullptr && object->members->Iterate(&cursor, &id, &member)) {
            position = cursor + 1;
            CreateStringValue(name, VariableNameFromId(nullptr, 0, id));
            *value = *member;
            return true;
        }
        // Returning false here ends only the member phase; Next loops on state and comes back for
        // the elements, whose count restarts at 0.
        state = object->slotCount >= 2 ? 1 : 2;
        position = 0;
        return false;
    }
    if (state == 1) {
        const RValue* storeValue = FindSlotValue(object, 1);
        QvObjectBase* store =
            storeValue != nullptr && storeValue->Kind() == VALUE_OBJECT ? storeValue->obj : nullptr;
        // Without a store an empty name with an unset value is handed out; Next releases and skips
        // it because the value is unset.
        if (store == nullptr || store->slotCount <= 0) {
            CreateStringValue(name, "");
            state = 2;
            return true;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", position);
        CreateStringValue(name, text);
        if (const RValue* element = FindSlotValue(store, position)) *value = *element;
        if (++position >= store->slotCount) state = 2;
        return true;
    }
    return false;
}

bool PropertyNameIterator::Shadowed(const char* name)
{
    RValue fromReference;
    RValue fromHere;
    // The name is resolved from the object where the walk began and from here. A different kind or
    // payload means a nearer object supplies the name, so this one is left out.
    GetPropertyThroughPrototypes(reference, &fromReference, name);
    GetPropertyThroughPrototypes(object, &fromHere, name);
    return fromReference.Kind() != fromHere.Kind() || fromReference.i64 != fromHere.i64;
}

bool PropertyNameIterator::Next(RValue* out)
{
    while (state != 2) {
        RValue name;
        RValue value;
        if (!NextRaw(&name, &value)) continue;
        const char* text = name.Kind() == VALUE_STRING && name.str != nullptr ? name.str->text : "";
        const bool internal = !keepInternalNames && std::strlen(text) > 2 && text[0] == '[' && text[1] == '[';
        // One shared bit is enough to pass, and a mask of 0 filters nothing.
        const bool masked = requiredMask != 0 && (value.flags & static_cast<uint32_t>(requiredMask)) == 0;
        // The name is owned and must be released when skipped; the value is a borrowed copy and is
        // not.
        if (internal || masked || value.Kind() == VALUE_UNSET || (reference != nullptr && Shadowed(text))) {
            ReleaseValue(&name);
            continue;
        }
        *out = name;
        return true;
    }
    if (!includePrototypes || object->prototype == nullptr) return false;
    // The child lives across calls and handles its own prototype the same way, one iterator per
    // level. Passing on the first reference makes each level compare with the object where the
    // walk began.
    if (child == nullptr) {
        child = new PropertyNameIterator(object->prototype, requiredMask);
        child->includePrototypes = true;
        child->keepInternalNames = keepInternalNames;
        child->reference = reference != nullptr ? reference : object;
    }
    if (child->Next(out)) return true;
    delete child;
    child = nullptr;
    includePrototypes = false;  // the prototypes are walked once
    return false;
}
