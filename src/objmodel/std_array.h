// The Array object: element stores, the length accessor, the hooks and the
// prototype methods.
//
// An Array is a plain object of class "Array" whose slot 1 holds its element
// store: a collected object without class name whose slot array is the
// elements (slot count = length, slot capacity = room reserved; slots past the
// length are unset). Element writes through ArraySetElement grow the store by
// half again, make the gap undefined, and give the element flags 6.
//
// Stores never grow past kMaxArrayCapacity: an index, length or capacity from
// script code cannot size an allocation beyond it (a RangeError instead).
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

class CInstance;

inline constexpr int64_t kMaxArrayCapacity = int64_t{1} << 26;

extern QvObjectBase* g_ArrayPrototype;

// out = a new Array object with room for capacity elements and length 0.
void NewArrayObject(RValue* out, CInstance* self, CInstance* other, int32_t capacity);

// The element store of an Array object, or null (other class, no store).
QvObjectBase* ArrayElementStore(QvObjectBase* array);
// Writes element index of a store (flags 6); false (after a RangeError) only
// when index reaches kMaxArrayCapacity.
bool ArraySetElement(QvObjectBase* store, int64_t index, const RValue& value);
// Appends at the store's length.
bool ArrayPushElement(QvObjectBase* store, const RValue& value);

// The hooks.
void ArrayGetOwnProperty(QvObjectBase* object, RValue* out, const char* name);
int ArrayDefineOwnProperty(QvObjectBase* object, const char* name, RValue* descriptor, bool throwFlag);
void ArrayPutElement(QvObjectBase* object, RValue* descriptor, const char* name);

// Element access by key value (the string methods): an Array and a number
// key go to the store, anything else through the property names. The read
// gives an owned value (undefined when absent).
void ArrayGetElementValue(const RValue& array, const RValue& key, RValue* out);
void ArrayPutElementValue(const RValue& array, const RValue& key, const RValue& value);

// The natives.
void ArrayConstruct(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void ArrayIsArray(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void ArrayLengthGet(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void ArrayLengthSet(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);

// Forgets the prototype and the shared length accessor.
void ResetArrayObject();

// The prototype's methods (std_array_methods.cpp), added to the prototype.
void AddArrayPrototypeMethods(QvObjectBase* prototype);
