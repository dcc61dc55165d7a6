// Set-up step 3: the Object prototype and the Object constructor, with the
// reflection functions over the property model.
#include "objmodel/std_object.h"

#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/gc_generations.h"
#include "core/global_object.h"
#include "objmodel/exceptions.h"
#include "objmodel/function_objects.h"
#include "objmodel/object_conversions.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "objmodel/text_builder.h"
#include "vm/runtime_error.h"

// Builds the root of the object model: the prototype where later chains end, and the Object
// constructor with its functions for inspecting and changing properties. Functions on the
// constructor read their object from the first argument, while the prototype's methods work on
// self. Descriptors written in script pass through ToPropertyDescriptor, which packs each into a
// single value whose flags carry the attributes, before the property model sees them. Script
// errors reach callers as return codes or through ScriptExceptionUnwinding. InitObjectObject fills
// the constructor value and the prototype pointer, and ResetObjectObject clears both.
RValue g_ObjectConstructorValue{{0.0}, 0, VALUE_UNDEFINED};

namespace {

using Owned = OwnedUndefined;

// O, the first argument's object; null after the TypeError.
QvObjectBase* NeedObject(int32_t argc, RValue** args)
{
    // When this gives null the exception is already raised, so callers just return.
    QvObjectBase* o = StdObjectOf(StdArg(argc, args, 0));
    if (o == nullptr) ThrowTypeError("NoMessage");
    return o;
}

// The own names of an object (mask 1: enumerable ones only).
std::vector<std::string> OwnNames(QvObjectBase* o, int32_t mask)
{
    // The names are copied out before anything is done with them, so callers can redefine
    // properties or run getters without disturbing a live iterator. Mask 0 lists the
    // non-enumerable names too.
    std::vector<std::string> names;
    PropertyNameIterator it(o, mask);
    RValue name{{0.0}, 0, VALUE_UNDEFINED};
    while (it.Next(&name)) {
        if (name.Kind() == VALUE_STRING && name.str != nullptr && name.str->text != nullptr) names.emplace_back(name.str->text);
        // Released on every turn, including for names that were skipped, because the iterator
        // writes the next one into the same variable.
        ReleaseValue(&name);
    }
    return names;
}

// value is a private copy, so setting its flags leaves the caller's untouched.
// GetOwnPropertyDescriptor depends on this: it passes own here and reads own.flags afterwards.
void DefineFlagged(QvObjectBase* o, const char* name, RValue value)
{
    value.flags = 7;
    DefineProperty(o, name, &value, false);
}

// Inherited members count, and so does a member holding undefined; only VALUE_UNSET means absent.
// A descriptor with "get" set to undefined therefore still describes an accessor.
bool Present(QvObjectBase* o, const char* name)
{
    RValue v;
    GetPropertyThroughPrototypes(o, &v, name);
    return v.Kind() != VALUE_UNSET;
}

// "get" or "set" of a descriptor object: 0 with *function set (null for
// undefined), 1 malformed, 2 unwinding.
int ReadAccessorFunction(QvObjectBase* o, const char* name, QvObjectBase** function)
{
    Owned v;
    GetPropertyValue(o, &v.v, name);
    // Reading the member can raise, so this is checked before the value is looked at.
    if (ScriptExceptionUnwinding) return 2;
    if (v.v.Kind() == VALUE_UNDEFINED) {
        *function = nullptr;
        return 0;
    }
    if (v.v.Kind() != VALUE_OBJECT || !IsFunctionObject(v.v.obj)) return 1;
    *function = v.v.obj;
    return 0;
}

// Slot 0 is the getter and slot 1 the setter, and the accessor object must already have both
// slots. A null function still marks its slot as VALUE_ACCESSOR; only a real function is a
// reference the collector has to be told about.
void SetObjectAccessorSlot(QvObjectBase* a, int32_t slot, QvObjectBase* function)
{
    a->slots[slot].obj = function;
    a->slots[slot].flags = 0;
    a->slots[slot].kind = VALUE_ACCESSOR;
    if (function != nullptr) GC_RecordReference(a, function);
}

// Defines the (name, descriptor) pairs the properties object describes;
// none when one of them is malformed.
void DefinePropertiesFrom(QvObjectBase* o, const RValue& properties)
{
    // Only a non-null object gets past this switch. Kinds without a case of their own, such as
    // VALUE_BOOL, end in a runtime error instead of a TypeError.
    switch (properties.Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
        DebugConsole->Output("%s", "should be converting this to a Boolean or Number but they don't exist yet");
        ThrowTypeError("NoMessage");
        return;
    case VALUE_STRING:
        DebugConsole->Output("%s", "should be converting this to a String but they don't exist yet");
        ThrowTypeError("NoMessage");
        return;
    case VALUE_UNDEFINED:
    case VALUE_NULL: ThrowTypeError("NoMessage"); return;
    case VALUE_OBJECT: break;
    default: RaiseRuntimeError("%s", "unhandled type for F_JS_ToObject"); return;
    }
    QvObjectBase* source = properties.obj;
    if (source == nullptr) {
        ThrowTypeError("NoMessage");
        return;
    }
    struct Pair {
        std::string name;
        RValue descriptor;
    };
    // Work happens in two passes: every descriptor is read and checked into this list first, and
    // only then is o changed. A bad third descriptor thus leaves o as it was, even when the first
    // two were good.
    std::vector<Pair> pairs;
    // Releases the gathered descriptors on each way out, early returns included. Its instance is
    // declared after pairs, so it is destroyed first, while the vector still exists.
    struct ReleasePairs {
        std::vector<Pair>* pairs;
        ~ReleasePairs()
        {
            for (Pair& p : *pairs) ReleaseValue(&p.descriptor);
        }
    } release{&pairs};
    for (const std::string& name : OwnNames(source, 1)) {
        Owned value;
        GetPropertyValue(source, &value.v, name.c_str());
        if (ScriptExceptionUnwinding) return;
        // The names were listed beforehand, and reading an earlier member may have changed the
        // source, so a name can have no value left.
        if (value.v.Kind() == VALUE_UNSET) continue;
        RValue descriptor{{0.0}, 0, VALUE_UNDEFINED};
        const int code = ToPropertyDescriptor(&descriptor, value.v);
        // Code 2 means an exception is already unwinding; only the malformed case needs a
        // TypeError raised here.
        if (code == 2) return;
        if (code != 0) {
            ThrowTypeError("NoMessage");
            return;
        }
        // From here on the list entry is what gets the descriptor released, through ReleasePairs.
        pairs.push_back(Pair{name, descriptor});
    }
    for (Pair& p : pairs) {
        // A refusal ends the pass at once. Pairs defined before the refused one stay on the
        // object.
        if (DefineProperty(o, p.name.c_str(), &p.descriptor, true) == kDefineRefusedThrow) {
            ThrowTypeError("NoMessage");
            return;
        }
    }
}

// ---- the constructor's functions --------------------------------------------------------

void GetPrototypeOf(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o != nullptr) StdSetObject(result, o->prototype);
}

// Turns one own property back into a descriptor object, the reverse of ToPropertyDescriptor. An
// accessor yields "get" and "set", a data property "value" and "writable"; "enumerable" and
// "configurable" are added for both.
void GetOwnPropertyDescriptor(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o == nullptr) return;
    Owned name;
    const int code = ToStringValue(&name.v, StdArg(argc, args, 1));
    if (code == kConvertException) return;
    if (code != kConvertOk) {
        ThrowTypeError("Could not convert property name to a string");
        return;
    }
    RValue own;
    GetOwnProperty(o, &own, name.Text());
    if (own.Kind() == VALUE_UNSET || own.Kind() == VALUE_UNDEFINED) {
        StdSetUndefined(result);
        return;
    }
    QvObjectBase* d = NewPlainObject();
    StdSetObject(result, d);
    if (IsAccessorValue(own)) {
        // The slot numbers match the side index that ToPropertyDescriptor passes to
        // SetObjectAccessorSlot.
        const RValue* getter = FindSlotValue(own.obj, 0);
        const RValue* setter = FindSlotValue(own.obj, 1);
        RValue g{{0.0}, 0, VALUE_OBJECT};
        g.obj = getter != nullptr && getter->Kind() != VALUE_UNSET ? getter->obj : nullptr;
        RValue s{{0.0}, 0, VALUE_OBJECT};
        s.obj = setter != nullptr && setter->Kind() != VALUE_UNSET ? setter->obj : nullptr;
        DefineFlagged(d, "get", g);
        DefineFlagged(d, "set", s);
    } else {
        DefineFlagged(d, "value", own);
        // Booleans are built as a real 1.0 or 0.0 tagged VALUE_BOOL, so the flag test has to be
        // reduced to one of those two numbers first.
        RValue writable{{(own.flags & kPropertyWritable) ? 1.0 : 0.0}, 0, VALUE_BOOL};
        DefineFlagged(d, "writable", writable);
    }
    RValue enumerable{{(own.flags & kPropertyEnumerable) ? 1.0 : 0.0}, 0, VALUE_BOOL};
    RValue configurable{{(own.flags & kPropertyConfigurable) ? 1.0 : 0.0}, 0, VALUE_BOOL};
    DefineFlagged(d, "enumerable", enumerable);
    DefineFlagged(d, "configurable", configurable);
}

// Shared by getOwnPropertyNames (mask 0) and keys (mask 1). The array is created at its final
// length; with no names the loop is skipped and an empty array is the result.
void NamesArray(RValue* result, QvObjectBase* o, int32_t mask)
{
    const std::vector<std::string> names = OwnNames(o, mask);
    NewArrayObject(result, nullptr, nullptr, static_cast<int32_t>(names.size()));
    QvObjectBase* store = ArrayElementStore(result->obj);
    for (size_t i = 0; i < names.size(); ++i) {
        Owned text;
        StdSetString(&text.v, names[i].c_str());
        ArraySetElement(store, static_cast<int64_t>(i), text.v);
        // Set after the element is stored, because this writes to the slot directly and overrides
        // whatever flags the store left on it.
        store->slots[i].flags = 7;
    }
}

void GetOwnPropertyNames(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (QvObjectBase* o = NeedObject(argc, args)) NamesArray(result, o, 0);
}

void Keys(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (QvObjectBase* o = NeedObject(argc, args)) NamesArray(result, o, 1);
}

void Create(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    // Null is allowed and makes an object with no prototype at all; any other non-object is
    // refused before an object is created.
    const RValue& proto = StdArg(argc, args, 0);
    if (proto.Kind() != VALUE_OBJECT && proto.Kind() != VALUE_NULL) {
        ThrowTypeError("NoMessage");
        return;
    }
    QvObjectBase* o = NewPlainObject();
    StdSetObject(result, o);
    o->prototype = proto.Kind() == VALUE_OBJECT ? proto.obj : nullptr;
    // The prototype pointer is written directly, so the collector is told of the new reference
    // here. InitNumberObject pairs the same two steps for its constructor.
    if (o->prototype != nullptr) GC_RecordReference(o, o->prototype);
    if (argc >= 2) DefinePropertiesFrom(o, StdArg(argc, args, 1));
}

void DefinePropertyNative(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o == nullptr) return;
    Owned name;
    const int code = ToStringValue(&name.v, StdArg(argc, args, 1));
    if (code == kConvertException) return;
    Owned descriptor;
    // A name that could not be converted counts as malformed, and the descriptor is then not read.
    // The test below stops at malformed before trying to define, so either failure ends in the
    // same single TypeError.
    const int malformed = code == kConvertOk ? ToPropertyDescriptor(&descriptor.v, StdArg(argc, args, 2)) : 1;
    if (malformed == 2) return;
    if (malformed != 0 || DefinePropertyByNameValue(o, name.v, &descriptor.v, true) == kDefineRefusedThrow) {
        ThrowTypeError("NoMessage");
        return;
    }
    StdSetObject(result, o);
}

void DefineProperties(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o == nullptr) return;
    DefinePropertiesFrom(o, StdArg(argc, args, 1));
    // DefinePropertiesFrom returns nothing, so the unwinding flag is how its failure shows here;
    // result is then left alone.
    if (!ScriptExceptionUnwinding) StdSetObject(result, o);
}

// Clears the attribute bits on every own property, then the extensible flag.
void Restrict(QvObjectBase* o, uint32_t cleared)
{
    // Works on a list taken beforehand, since each turn redefines a property of the same object.
    for (const std::string& name : OwnNames(o, 0)) {
        RValue own;
        GetOwnProperty(o, &own, name.c_str());
        if (own.Kind() == VALUE_UNSET) continue;
        // The changed flags go on a copy, which is then offered as a new definition; the property
        // is not edited behind the property model's back.
        Owned redefined;
        CopyValue(&redefined.v, &own);
        // Only the bits in cleared are dropped. Sealing passes the configurable bit, so a writable
        // property stays writable; freezing passes both bits.
        redefined.v.flags = own.flags & ~cleared;
        if (StandardDefineOwnProperty(o, name.c_str(), &redefined.v, true) == kDefineRefusedThrow) {
            ThrowTypeError("NoMessage");
            return;
        }
    }
    // Reached only when no redefinition was refused. After a refusal the object is still
    // extensible, though the properties handled before it are already restricted.
    o->flags &= ~kObjectFlagExtensible;
}

void Seal(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o == nullptr) return;
    Restrict(o, kPropertyConfigurable);
    StdSetObject(result, o);
}

void Freeze(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o == nullptr) return;
    Restrict(o, kPropertyConfigurable | kPropertyWritable);
    StdSetObject(result, o);
}

// Blocks new properties only; the attributes of existing ones stay as they are, unlike after
// Restrict.
void PreventExtensions(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    QvObjectBase* o = NeedObject(argc, args);
    if (o == nullptr) return;
    o->flags &= ~kObjectFlagExtensible;
    StdSetObject(result, o);
}

// Answers isSealed, and isFrozen when frozen is set. One configurable property is enough for
// false. An object with no properties passes the loop and is sealed and frozen exactly when it is
// not extensible.
bool AllOwn(QvObjectBase* o, bool frozen)
{
    for (const std::string& name : OwnNames(o, 0)) {
        RValue own;
        GetOwnProperty(o, &own, name.c_str());
        if (own.Kind() == VALUE_UNSET) continue;
        if (own.flags & kPropertyConfigurable) return false;
        // Accessors are exempt from the writable test, as that attribute applies to data
        // properties; GetOwnPropertyDescriptor does not report it for them either.
        if (frozen && !IsAccessorValue(own) && (own.flags & kPropertyWritable)) return false;
    }
    return !o->IsExtensible();
}

void IsSealed(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (QvObjectBase* o = NeedObject(argc, args)) StdSetBool(result, AllOwn(o, false));
}

void IsFrozen(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (QvObjectBase* o = NeedObject(argc, args)) StdSetBool(result, AllOwn(o, true));
}

void IsExtensible(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    if (QvObjectBase* o = NeedObject(argc, args)) StdSetBool(result, o->IsExtensible());
}

// ---- the prototype's methods -------------------------------------------------------------

void ToLocaleString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    // "toString" is looked up through the prototype chain at call time, so an object's own or
    // inherited override is used instead of ObjectProtoToString.
    RValue method;
    GetPropertyThroughPrototypes(self, &method, "toString");
    if (method.Kind() == VALUE_OBJECT && IsFunctionObject(method.obj)) {
        CallFunctionObject(self, self, result, method.obj, 0, nullptr);
        return;
    }
    // This only adds a console line for kinds the callable check does not know; the TypeError
    // follows in either case.
    if (!JS_IsCallableHandlesKind(method.Kind())) {
        DebugConsole->Output("unhandled type for JS_IsCallable %d\n", static_cast<int>(method.Kind()));
    }
    ThrowTypeError("NoMessage");
}

void ValueOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**) { StdSetObject(result, self); }

// Looks at self alone and never at its prototypes. A name that cannot be converted gives false,
// unless the conversion raised, in which case no result is written.
void HasOwnProperty(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    Owned name;
    const int code = ToStringValue(&name.v, StdArg(argc, args, 0));
    if (code == kConvertException) return;
    RValue own;
    GetOwnProperty(self, &own, name.Text());  // unset when no get hook exists
    StdSetBool(result, code == kConvertOk && own.Kind() != VALUE_UNSET);
}

// The walk starts at the argument's prototype, so an object does not count as its own prototype.
// Anything but an object gives false. The loop relies on the chain ending in null.
void IsPrototypeOf(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    const RValue& v = StdArg(argc, args, 0);
    bool found = false;
    if (v.Kind() == VALUE_OBJECT && v.obj != nullptr)
        for (QvObjectBase* p = v.obj->prototype; p != nullptr && !found; p = p->prototype) found = p == self;
    StdSetBool(result, found);
}

void PropertyIsEnumerable(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    Owned name;
    const int code = ToStringValue(&name.v, StdArg(argc, args, 0));
    if (code == kConvertException) return;
    RValue own;
    GetOwnProperty(self, &own, name.Text());
    const bool exists = code == kConvertOk && own.Kind() != VALUE_UNSET && own.Kind() != VALUE_UNDEFINED;
    StdSetReal(result, exists && (own.flags & kPropertyEnumerable) ? 1.0 : 0.0);
}

}  // namespace

// ---- descriptors and the constructor ----------------------------------------------------

int ToPropertyDescriptor(RValue* out, const RValue& value)
{
    // Returns 0 when out holds the descriptor, 1 when the input is malformed and 2 when an
    // exception is unwinding. Raising the TypeError for 1 is left to the caller.
    if (value.Kind() != VALUE_OBJECT || value.obj == nullptr) return 1;
    QvObjectBase* o = value.obj;
    // This value stays when the input names neither a value nor an accessor: { enumerable: true }
    // gives undefined with just the enumerable bit.
    StdSetUndefined(out);
    // Records that the input describes a data property, which must not be combined with "get" or
    // "set".
    bool data = false;
    uint32_t flags = 0;

    RValue found;
    GetPropertyThroughPrototypes(o, &found, "value");
    if (found.Kind() != VALUE_UNSET) {
        CopyValue(out, &found);
        data = true;
    }
    static constexpr std::pair<const char*, uint32_t> kBits[] = {
        {"enumerable", kPropertyEnumerable}, {"configurable", kPropertyConfigurable}, {"writable", kPropertyWritable}};
    for (const auto& [name, bit] : kBits) {
        // An attribute that is absent leaves its bit clear, so { value: 5, writable: true } gives
        // 5 with only the writable bit.
        if (!Present(o, name)) continue;
        Owned v;
        GetPropertyValue(o, &v.v, name);
        if (ScriptExceptionUnwinding) return 2;
        if (JS_ToBoolean(v.Value())) flags |= bit;
        // Merely naming "writable" makes it a data descriptor, even when it is false: { writable:
        // false, get: f } is malformed.
        if (bit == kPropertyWritable) data = true;
    }
    QvObjectBase* accessor = nullptr;
    static constexpr const char* kSides[] = {"get", "set"};
    for (int32_t side = 0; side < 2; ++side) {
        if (!Present(o, kSides[side])) continue;
        QvObjectBase* function = nullptr;
        const int code = ReadAccessorFunction(o, kSides[side], &function);
        if (code != 0) return code;
        // Checked after the read, so a getter that raises reports 2 and a value that is no
        // function reports 1 before the mix with data is considered.
        if (data) return 1;
        // Created on the first side found and shared by both, so { get: f, set: g } ends as one
        // accessor object with two filled slots.
        if (accessor == nullptr) accessor = NewEmptyAccessorObject();
        SetObjectAccessorSlot(accessor, side, function);
    }
    if (accessor != nullptr) StdSetObject(out, accessor);
    // Flags go on last, once the writes that decide what out holds are done.
    out->flags = flags;
    return 0;
}

// Object called as a plain function. Undefined and null give a new empty object, primitives a
// wrapper, and an object comes back as itself, not as a copy.
void ObjectCall(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    const RValue& v = StdArg(argc, args, 0);
    switch (v.Kind()) {
    case VALUE_UNDEFINED:
    case VALUE_NULL: StdSetObject(result, NewPlainObject()); return;
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_STRING:
    case VALUE_BOOL: {
        RValue wrapper{{0.0}, 0, VALUE_UNDEFINED};
        // A wrapper that cannot be made falls back to an empty object here, where ObjectConstruct
        // raises a TypeError.
        if (F_JS_ToObject(&wrapper, v) == 0) StdSetObject(result, wrapper.obj);
        else StdSetObject(result, NewPlainObject());
        return;
    }
    case VALUE_OBJECT: StdSetObject(result, v.obj); return;
    default: RaiseRuntimeError("Calling ToObject on an unhandled type %d", static_cast<int>(v.Kind()));
    }
}

void ObjectConstruct(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The arguments arrive as an array of values here, not of pointers as in the native functions,
    // and the array may be null; a missing argument is read as undefined.
    const RValue& v = argc > 0 && args != nullptr ? args[0] : kStdUndefined;
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: {
        RValue wrapper{{0.0}, 0, VALUE_UNDEFINED};
        if (F_JS_ToObject(&wrapper, v) != 0) {
            ThrowTypeError("Could not convert argument to new Object");
            return;
        }
        StdSetObject(&result, wrapper.obj);
        return;
    }
    case VALUE_OBJECT:
        // An object value with a null pointer leaves the switch and gets a new plain object, as
        // undefined and null do.
        if (v.obj != nullptr) {
            StdSetObject(&result, v.obj);
            return;
        }
        break;
    default: break;
    }
    StdSetObject(&result, NewPlainObject());
}

// The class name goes in unchanged: a Number object gives "[object Number]", and an object without
// a class name gives "[object ]".
void ObjectProtoToString(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t, RValue**)
{
    std::string text = "[object ";
    if (self != nullptr && self->className != nullptr) text += self->className;
    text += "]";
    StdSetString(result, text.c_str());
}

void InitObjectObject()
{
    // No prototype: every later prototype chain ends here.
    QvObjectBase* prototype = NewPlainObject();
    prototype->prototype = nullptr;
    prototype->className = "[[Object]]";
    AddStandardMethod(prototype, "toString", ObjectProtoToString, 0);
    AddStandardMethod(prototype, "toLocaleString", ToLocaleString, 0);
    AddStandardMethod(prototype, "valueOf", ValueOf, 0);
    AddStandardMethod(prototype, "hasOwnProperty", HasOwnProperty, 0);
    AddStandardMethod(prototype, "isPrototypeOf", IsPrototypeOf, 0);
    AddStandardMethod(prototype, "propertyIsEnumerable", PropertyIsEnumerable, 0);

    // The prototype exists before the constructor because it is passed in here; the link back is
    // added on the next line, once there is a constructor to point to.
    QvObjectBase* constructor = DefineStandardConstructor("Object", prototype, ObjectCall, ObjectConstruct, 0);
    prototype->AddObjectMember("constructor", constructor, 6);  // unlike the other prototypes, writable
    constructor->AddRealMember("length", 1, 0);
    // The last number of each entry is passed on as the method's argument count; the functions
    // themselves still cope with fewer arguments through StdArg.
    static constexpr NativeClassMethod kFunctions[] = {
        {"getPrototypeOf", GetPrototypeOf, 1},
        {"getOwnPropertyDescriptor", GetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", GetOwnPropertyNames, 1},
        {"create", Create, 2},
        {"defineProperty", DefinePropertyNative, 3},
        {"defineProperties", DefineProperties, 2},
        {"seal", Seal, 1},
        {"freeze", Freeze, 1},
        {"preventExtensions", PreventExtensions, 1},
        {"isSealed", IsSealed, 1},
        {"isFrozen", IsFrozen, 1},
        {"isExtensible", IsExtensible, 1},
        {"keys", Keys, 1},
    };
    for (const NativeClassMethod& m : kFunctions) AddStandardMethod(constructor, m.name, m.function, m.argumentCount);

    // Both globals are set only after the objects are complete. InitNumberObject links its
    // constructor to g_ObjectPrototype, so this step has to run before it.
    g_ObjectConstructorValue = RValue{{0.0}, 0, VALUE_OBJECT};
    g_ObjectConstructorValue.obj = constructor;
    g_ObjectPrototype = prototype;
}

// Drops the two globals without freeing the objects here. InitObjectObject must run again before
// anything links to g_ObjectPrototype.
void ResetObjectObject()
{
    g_ObjectPrototype = nullptr;
    g_ObjectConstructorValue = kStdUndefined;
}
