// The script value: one 16-byte type for every variable, member, argument,
// result and stack item of the interpreter.
//
// Bit layout (little-endian, 64-bit):
//
//   bytes 0..7    payload  double | int32 (bytes 0..3) | int64 | pointer (all 8 bytes)
//   bytes 8..11   flags    property attribute bits of an object member
//                          (1 enumerable, 2 configurable, 4 writable); for a ptr
//                          value bit 0x8 marks the one value that owns the target
//   bytes 12..15  kind     low 24 bits RValueKind; the top 8 bits belong to the
//                          holder (containers keep marks there) and every kind
//                          test masks them off
//
// Reference kinds are string (1), array (2) and object (6): bit (kind & 31) of
// 0x46. A string holds one count of its StringRecord, an array one count of its
// RefDynamicArrayOfRValue, an object nothing (the collector owns objects, and
// stores of array and object references pass the write barrier hook).
//
// Copying and releasing a value of any other kind is a plain 16-byte move: the
// inline fast paths below test one bit of a mask and only call the named
// out-of-line slow paths for references and pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/string_record.h"

class RefDynamicArrayOfRValue;
class QvObjectBase;

enum RValueKind : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,  // payload the double 0.0 or 1.0
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0x00FFFFFF,  // "no such member" in lookups
};

inline constexpr uint32_t kValueKindMask = 0x00FFFFFF;
inline constexpr uint32_t kReferenceKindBits = 0x46;  // string, array, object
inline constexpr uint32_t kOwnedPointerFlag = 0x8;
inline constexpr uint32_t kAllPropertyFlags = 7;

struct RValue {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        StringRecord* str;
        RefDynamicArrayOfRValue* arr;
        QvObjectBase* obj;
    };
    uint32_t flags;
    uint32_t kind;

    uint32_t Kind() const { return kind & kValueKindMask; }
};

static_assert(sizeof(RValue) == 16, "RValue is 16 bytes: bytecode stack sizes depend on it");
static_assert(alignof(RValue) == 8);
static_assert(offsetof(RValue, flags) == 8 && offsetof(RValue, kind) == 12);
static_assert(std::is_trivially_copyable_v<RValue> && std::is_standard_layout_v<RValue>);

// Objects that a ptr value may own (flag 0x8) derive from this, so that the
// owning value can destroy them through their virtual destructor.
class OwnedPointerObject {
public:
    virtual ~OwnedPointerObject() = default;
};

inline bool IsReferenceKind(uint32_t kindWord) { return (kReferenceKindBits >> (kindWord & 31)) & 1; }
inline bool HoldsReference(const RValue& v) { return IsReferenceKind(v.kind); }
inline bool IsOwnedPointer(const RValue& v) {
    return v.Kind() == VALUE_PTR && (v.flags & kOwnedPointerFlag) != 0 && v.ptr != nullptr;
}

// Kinds whose copy or release needs more than moving bytes: the reference
// kinds plus ptr (an owned ptr is released by destroying its target, and its
// copies must not inherit the ownership).
inline constexpr uint32_t kSlowPathKindBits = kReferenceKindBits | (1u << VALUE_PTR);

// The store of an array or object reference into the object on top of the
// collector's context stack. Null until the collector installs its barrier;
// called with the value just stored (kind array or object, payload not null).
using ValueWriteBarrier = void (*)(const RValue& stored);
extern ValueWriteBarrier ValueWriteBarrierHook;

// Slow paths, out of line.
void CopyValue_Slow(RValue* dest, const RValue* src);
void ReleaseValue_Slow(RValue* value);

// Makes *v a value of a kind without payload (undefined, unset, null) and no
// flags; what it held is not let go.
inline void SetEmptyKind(RValue* v, uint32_t kind) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = kind;
}

// SetEmptyKind to undefined, and an undefined value to return.
inline void StoreUndefined(RValue* v) { SetEmptyKind(v, VALUE_UNDEFINED); }
inline RValue UndefinedValue() {
    RValue v;
    StoreUndefined(&v);
    return v;
}

// dest = src: releases a reference dest held, takes one for the new value.
// A copy of an owned ptr does not own: only the original holder destroys it.
inline void CopyValue(RValue* dest, const RValue* src) {
    if (((kReferenceKindBits >> (dest->kind & 31)) | (kSlowPathKindBits >> (src->kind & 31))) & 1) {
        CopyValue_Slow(dest, src);
        return;
    }
    *dest = *src;
}

// The reference-taking half of a copy, for callers that have set dest's kind
// and flags already: writes the payload and takes src's reference (strings a
// count, arrays a count, an owner stamp and the barrier, objects the barrier).
// Other kinds copy the payload; an owned ptr's copy loses flag 0x8.
void CopyValueReferences(RValue* dest, const RValue* src);

// Drops what the value references. Kind and flags stay; callers set the kind
// (usually to undefined) afterwards. An owned ptr's target is destroyed.
inline void ReleaseValue(RValue* value) {
    if ((kSlowPathKindBits >> (value->kind & 31)) & 1) ReleaseValue_Slow(value);
}

// A real into a value that holds nothing to let go (fresh, or released by the
// caller already).
inline void StoreReal(RValue* v, double d) {
    v->real = d;
    v->flags = 0;
    v->kind = VALUE_REAL;
}

// A built-in's real result: lets go of what the value held first.
inline void SetReal(RValue& v, double d) {
    ReleaseValue(&v);
    StoreReal(&v, d);
}

// A built-in's object result (null allowed): lets go of what the value held.
inline void SetObject(RValue& v, QvObjectBase* object) {
    ReleaseValue(&v);
    v.obj = object;
    v.flags = 0;
    v.kind = VALUE_OBJECT;
}

// One owned value, released on scope exit (unset at first); Text() and
// Length() read it as a string ("" and 0 for any other kind).
struct OwnedValue {
    RValue v;
    OwnedValue()
    {
        v.i64 = 0;
        v.flags = 0;
        v.kind = VALUE_UNSET;
    }
    ~OwnedValue() { ReleaseValue(&v); }
    OwnedValue(const OwnedValue&) = delete;
    OwnedValue& operator=(const OwnedValue&) = delete;
    const char* Text() const
    {
        return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->text : "";
    }
    int32_t Length() const
    {
        return v.Kind() == VALUE_STRING && v.str != nullptr && v.str->text != nullptr ? v.str->length : 0;
    }
    bool Absent() const { return v.Kind() == VALUE_UNSET; }
    // The value, undefined while unset.
    const RValue& Value() const
    {
        static constexpr RValue kUndefinedValue{{0.0}, 0, VALUE_UNDEFINED};
        return Absent() ? kUndefinedValue : v;
    }
};

// The same starting as undefined: what a conversion or lookup that writes
// nothing leaves reads as undefined.
struct OwnedUndefined : OwnedValue {
    OwnedUndefined() { v.kind = VALUE_UNDEFINED; }
};
