// Property access of the object model: ES5-style named properties on top of
// QvObjectBase members.
//
// A property is a member RValue whose flags word holds the attribute bits
// (1 enumerable, 2 configurable, 4 writable); a member of kind unset is
// absent. An accessor property holds an object value referring to an
// accessor object (kind tag 2): slot 0 the getter, slot 1 the setter.
//
// Every object may carry three hooks (own-property read, define, delete).
// A hook is looked up on the object and then up its prototype chain; the
// first one found is applied to the object itself. Arrays and Arguments
// objects install their own read and define hooks; plain objects get the
// Standard* ones below.
//
// Ownership: get hooks and GetPropertyThroughPrototypes write a borrowed copy
// of the member (no reference taken; valid until the member changes).
// GetPropertyValue gives an owned value the caller releases.
#pragma once

#include <cstdint>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/value.h"

inline constexpr uint32_t kPropertyEnumerable = 1;
inline constexpr uint32_t kPropertyConfigurable = 2;
inline constexpr uint32_t kPropertyWritable = 4;

// Results of a definition.
inline constexpr int kDefineRefused = 0;
inline constexpr int kDefineDone = 1;
inline constexpr int kDefineRefusedThrow = 2;  // refused with the throw flag: the caller raises

// The Object prototype every plain object links to; null until the standard
// objects are set up.
extern QvObjectBase* g_ObjectPrototype;

// A plain object: Object prototype (when it exists), extensible, class name
// "Object", the standard hooks. slotCount sizes nothing; it tells the name
// iterator whether slot 1 may hold an element store.
QvObjectBase* NewPlainObject(int32_t slotCount = 0);

// ---- the standard hooks ----------------------------------------------------
void StandardGetOwnProperty(QvObjectBase* object, RValue* out, const char* name);
int StandardDefineOwnProperty(QvObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
void StandardDeleteProperty(QvObjectBase* object, RValue* out, const char* name, bool strict);

// What makes an allocated object a plain one (NewPlainObject's part after
// the allocation), inline for makers of many.
[[gnu::always_inline]] inline void SetUpPlainObject(QvObjectBase* o)
{
    o->flags |= kObjectFlagExtensible;
    o->className = "Object";
    o->getHook = StandardGetOwnProperty;
    o->deleteHook = StandardDeleteProperty;
    o->defineHook = StandardDefineOwnProperty;
    o->prototype = g_ObjectPrototype;
    if (g_ObjectPrototype != nullptr) GC_RecordReference(o, g_ObjectPrototype);
}

// ---- reads and writes ------------------------------------------------------
void GetOwnProperty(QvObjectBase* object, RValue* out, const char* name);
void GetPropertyThroughPrototypes(QvObjectBase* object, RValue* out, const char* name);
void GetPropertyValue(QvObjectBase* object, RValue* out, const char* name);
void PutProperty(QvObjectBase* object, const RValue& value, const char* name, bool throwFlag);
int DefineProperty(QvObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
// The name is taken from a string value; any other kind defines nothing (0).
int DefinePropertyByNameValue(QvObjectBase* object, const RValue& name, RValue* descriptor, bool throwFlag);
// The delete through the nearest delete hook; false when no object on the
// chain has one.
bool DeleteProperty(QvObjectBase* object, const char* name, bool strict);

// Member id n: slot n of the slot array when the object has one reaching n,
// else the member map entry (created unset when absent). Valid until the map
// grows.
RValue* GetSlotValue(QvObjectBase* object, int32_t id);
// The same without creating anything: null when absent.
RValue* FindSlotValue(QvObjectBase* object, int32_t id);

// A name's member id without adding it: the name map, then the built-in
// variable rows (which FindOrAddInstanceVariable also hands out); -1 when none.
int32_t LookupMemberId(const char* name);

bool SameValue(const RValue& a, const RValue& b);
bool IsDataValue(const RValue& descriptor);
// An object value referring to an accessor object.
bool IsAccessorValue(const RValue& value);
// out (holding nothing) = a member's value as script code reads it: an
// accessor's or a "Property" object's getter runs for self; any other value
// is copied.
void ReadMemberValue(RValue* out, const RValue& member, QvObjectBase* self);

// A property name that is an array index: digits only, at most INT32_MAX.
bool Property_ParseIndex(const char* name, int64_t* index);

// Array element writes of the Array object; null until Array exists, then
// arrays take the ordinary definition.
extern void (*ArrayPutElementHook)(QvObjectBase* array, RValue* descriptor, const char* name);

// The walk over property names behind for-in and the reflection functions.
class PropertyNameIterator {
public:
    explicit PropertyNameIterator(QvObjectBase* object);
    PropertyNameIterator(QvObjectBase* object, int32_t mask);
    ~PropertyNameIterator();
    PropertyNameIterator(const PropertyNameIterator&) = delete;
    PropertyNameIterator& operator=(const PropertyNameIterator&) = delete;

    // The next name as a string value (owned by the caller); false at the end.
    bool Next(RValue* outName);

    QvObjectBase* object;
    int32_t state = 0;  // 0 members, 1 elements, 2 done
    int32_t position = 0;
    int32_t requiredMask;
    bool includePrototypes = false;
    bool keepInternalNames = false;
    QvObjectBase* reference = nullptr;  // the object the walk began at (prototype walks only)
    PropertyNameIterator* child = nullptr;

private:
    bool NextRaw(RValue* name, RValue* value);
    bool Shadowed(const char* name);
};
