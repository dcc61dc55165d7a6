// What every accessor of a sequence object shares: the index it was given (a
// 64-bit value, kNoArrayIndex for none), the common index rules, result values,
// and the class set-up that makes a script class's prototype from its member
// rows on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/object_base.h"
#include "core/value.h"

struct PropertyRow {
    const char* name;
    ObjectNativeFunction getter;
    ObjectNativeFunction setter;  // null: read-only
};

namespace seqaccess {

// The access's index: args[0] for a getter (argc 1); for a setter args[1],
// after the value, which is all that argc counts. False for no index.
bool Indexed(int32_t argc, RValue** args, int32_t position, int64_t* index);
// The setter's new value, null when none was passed.
const RValue* SetterValue(int32_t argc, RValue** args);

void ReturnReal(RValue* result, double value);
// A reference to another sequence object; an absent one reads as the real -1.
void ReturnObject(RValue* result, QvObjectBase* object);

// A scalar member read (position 0) or written (position 1) with an index
// raises "trying to index a property which is not an array"; true then.
bool RefuseIndex(int32_t argc, RValue** args, int32_t position);
// An array member read: the whole list as a new array, or one element; an
// index outside the list raises `outside` (index, count).
void GetObjectList(RValue* result, QvObjectBase* const* items, int32_t count, int32_t argc, RValue** args,
                   const char* outside = "trying to access index %d from an array with %d elements");

// A setter given an index of a member holding objects raises "Can't currently
// set an individual element of the <property> property"; true then.
bool RefuseElementWrite(int32_t argc, RValue** args, const char* property);

// A colour member read: without an index a new array of `whole`, with an
// index 0 to 3 that element of `byIndex`; any other index raises "trying to
// access index %d from an array with 4 elements".
void GetColourComponents(RValue* result, const double whole[4], const double byIndex[4], int32_t argc,
                         RValue** args);

// A member of `count` reals: without an index a new array of `whole`, with
// an index 0 to count - 1 that element of `byIndex`; any other index raises
// "trying to access index %d from an array with %d elements".
void GetRealElements(RValue* result, const double* whole, const double* byIndex, int32_t count, int32_t argc,
                     RValue** args);
// result = a new array of the reals.
void MakeRealArray(RValue* result, const double* values, int32_t count);

// The list of objects linked from `first` through `next`, read as an array
// member.
template <class T>
void GetLinkedList(RValue* result, T* first, T* T::*next, int32_t argc, RValue** args)
{
    std::vector<QvObjectBase*> items;
    for (T* item = first; item != nullptr; item = item->*next) items.push_back(item);
    GetObjectList(result, items.data(), int32_t(items.size()), argc, args);
}

// The value as text, copied with the sequence text allocator.
char* ValueText(const RValue& value);

// Class name and hooks; on the first object of the class (while the root
// container exists to keep it) the prototype with one unbound "Property" per
// row, in row order. `reset` forgets the prototypes at the collector's
// shutdown.
void SetupClass(QvObjectBase* object, QvObjectBase** holder, const char* className, const char* prototypeName,
                const PropertyRow* rows, size_t rowCount, void (*reset)());

template <size_t N>
void SetupClass(QvObjectBase* object, QvObjectBase** holder, const char* className, const char* prototypeName,
                const PropertyRow (&rows)[N], void (*reset)())
{
    SetupClass(object, holder, className, prototypeName, rows, N, reset);
}

}  // namespace seqaccess
