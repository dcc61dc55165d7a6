/*
 * Gives scripts access to a sprite's nine-slice settings through six properties of a native
 * object. The constructor registers the object, attaches the shared prototype and adds one
 * property object for each row of a table that pairs a name with a getter and a setter. Those
 * accessors receive a plain base object, cast it back, check any array index and then read or
 * write the field directly. Writes to insets and tile modes also set the dirty flag, which tells
 * the drawing code to rebuild its cached geometry.
 */
#include "sprite/nine_slice.h"

#include "core/array_ref.h"
#include "core/console.h"
#include "core/gc_generations.h"
#include "core/gc_thread.h"
#include "core/object_container.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/runtime_error.h"
#include "vm/value_conversions.h"

namespace {

// Shared by every object; kept by the root container and forgotten at
// shutdown, so that a later start-up never builds on a freed prototype.
QvObjectBase* s_nineSlicePrototype = nullptr;

void ForgetNineSlicePrototype() { s_nineSlicePrototype = nullptr; }

// Gives null for an object of another class. The accessors then return without touching the
// result.
CNineSliceData* Self(QvObjectBase* self) { return dynamic_cast<CNineSliceData*>(self); }

// The access's index operand, or kNoArrayIndex for a plain access: a getter
// gets it first, a setter after the value (the native shape counts the
// value only).
int64_t GetterIndex(int32_t argc, RValue** args)
{
    if (argc < 1 || args == nullptr || args[0] == nullptr) return kNoArrayIndex;
    // The raw integer field is read without conversion, so the caller must pass the index as an
    // integer value.
    return args[0]->i64;
}
int64_t SetterIndex(int32_t argc, RValue** args)
{
    // args[1] is read even when argc is 1, so the caller must supply two entries, the second null
    // or kNoArrayIndex for a plain write.
    if (argc < 1 || args == nullptr || args[1] == nullptr) return kNoArrayIndex;
    return args[1]->i64;
}

// Returns true when the access must stop. Callers return at once, so the property is neither read
// nor written.
bool RefuseIndex(int64_t index)
{
    if (index == kNoArrayIndex) return false;
    RaiseRuntimeError("trying to index a property which is not an array");
    return true;
}

// Indices are compared unsigned, so a negative one is out of range too.
bool ModeIndexInRange(int64_t index)
{
    if (uint64_t(index) < uint64_t(kNineSliceModeCount)) return true;
    RaiseRuntimeError("trying to access index %d from an array with %d elements", int32_t(index), kNineSliceModeCount);
    return false;
}

int32_t* Inset(CNineSliceData* n, int which)
{
    // This order must match the numbers given to GetInset and SetInset in kProperties. which is
    // not checked and must be 0 to 3.
    int32_t* insets[4] = {&n->left, &n->top, &n->right, &n->bottom};
    return insets[which];
}

// The native signature has no argument that tells which property was accessed, so each inset gets
// its own instance of the function.
template <int Which>
void GetInset(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    CNineSliceData* n = Self(self);
    if (n == nullptr || RefuseIndex(GetterIndex(argc, args))) return;
    SetReal(*result, *Inset(n, Which));
}

template <int Which>
void SetInset(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    CNineSliceData* n = Self(self);
    if (n == nullptr || argc < 1 || RefuseIndex(SetterIndex(argc, args))) return;
    *Inset(n, Which) = ValueToInt32(*args[0]);
    // Draw otherwise compares only size, frame and sprite index, so without the flag a tiled
    // sprite would keep its old cuts until one of those changed.
    n->dirty = true;
}

void GetEnabled(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    CNineSliceData* n = Self(self);
    if (n == nullptr || RefuseIndex(GetterIndex(argc, args))) return;
    SetReal(*result, n->enabled ? 1.0 : 0.0);
}

// Switching nine-slice drawing on or off leaves the geometry as it is.
void SetEnabled(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    CNineSliceData* n = Self(self);
    if (n == nullptr || argc < 1 || RefuseIndex(SetterIndex(argc, args))) return;
    n->enabled = ValueToBool(*args[0]);
}

void GetTileMode(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    CNineSliceData* n = Self(self);
    if (n == nullptr) return;
    const int64_t index = GetterIndex(argc, args);
    if (index != kNoArrayIndex) {
        if (ModeIndexInRange(index)) SetReal(*result, n->tileModes[index]);
        return;
    }
    // The script gets a fresh array of copied values. Changing its items leaves tileModes alone
    // until the array is assigned back.
    RefDynamicArrayOfRValue* array = NewArrayObject();
    ArrayOps_Resize(array, kNineSliceModeCount);
    for (int32_t i = 0; i < kNineSliceModeCount; ++i) {
        RValue* item = Array_GetItemPtr(array, i);
        item->real = n->tileModes[i];
        item->flags = 0;
        item->kind = VALUE_REAL;
    }
    // The old value is released before the fields are overwritten, or a reference it held would be
    // lost.
    ReleaseValue(result);
    result->arr = array;
    result->flags = 0;
    result->kind = VALUE_ARRAY;
}

// The array is checked as a whole before the first write, so a refused one leaves all modes
// unchanged. Items past the fifth are ignored.
void SetTileModes(CNineSliceData* n, const RValue& value)
{
    if (value.Kind() != VALUE_ARRAY || value.arr == nullptr) return;  // anything else is ignored
    const RefDynamicArrayOfRValue* array = value.arr;
    // An empty array passes this test and is reported as too small below.
    if (array->length >= 1 && array->items == nullptr) {
        RaiseRuntimeError("Invalid array passed to tilemode property");
        return;
    }
    if (array->length < kNineSliceModeCount) {
        RaiseRuntimeError("Array passed to tilemode property is too small - should have %d elements",
                          kNineSliceModeCount);
        return;
    }
    for (int32_t i = 0; i < kNineSliceModeCount; ++i) {
        int32_t mode = ValueToInt32(array->items[i]);
        // One bad item does not reject the array: 1, 9, 2, 0, 4 is stored as 1, 0, 2, 0, 4.
        if (mode < NINESLICE_STRETCH || mode > NINESLICE_HIDE) {
            DebugConsole->Output("Invalid mode (%d) passed to tilemode property in nineslice, defaulting to stretch mode\n",
                                 mode);
            mode = NINESLICE_STRETCH;
        }
        n->tileModes[i] = mode;
        n->dirty = true;
    }
}

// With an index the value is stored unchecked: a mode outside 0-4 draws as
// stretch.
void SetTileMode(QvObjectBase* self, QvObjectBase*, RValue*, int32_t argc, RValue** args)
{
    CNineSliceData* n = Self(self);
    if (n == nullptr || argc < 1) return;
    const int64_t index = SetterIndex(argc, args);
    if (index == kNoArrayIndex) {
        SetTileModes(n, *args[0]);
        return;
    }
    if (!ModeIndexInRange(index)) return;
    n->tileModes[index] = ValueToInt32(*args[0]);
    n->dirty = true;
}

struct NineSliceProperty {
    const char* name;
    ObjectNativeFunction getter;
    ObjectNativeFunction setter;
};

// The constructor walks this table, so a new property needs only its accessors and a row here.
constexpr NineSliceProperty kProperties[] = {
    {"left", GetInset<0>, SetInset<0>},     {"top", GetInset<1>, SetInset<1>},
    {"right", GetInset<2>, SetInset<2>},    {"bottom", GetInset<3>, SetInset<3>},
    {"enabled", GetEnabled, SetEnabled},    {"tilemode", GetTileMode, SetTileMode},
};

}  // namespace

CNineSliceData::CNineSliceData() : QvObjectBase(0, VALUE_UNSET)
{
    kindTag = kNineSliceKindTag;
    Register();
    GC_AddShutdownReset(ForgetNineSlicePrototype);
    // The prototype is made only while the root container exists to keep it.
    QvObjectBase::SetupNativeClass(this, RootObjectContainer || s_nineSlicePrototype ? &s_nineSlicePrototype : nullptr,
                                   "NineSlice", "NineSlicePrototype", nullptr, 0);
    const ObjectModelServices& s = g_ObjectModelServices;
    // Without the property service the object still works for native code but has no script
    // properties.
    if (s.newPropertyObject == nullptr) return;
    for (const NineSliceProperty& p : kProperties) AddObjectMember(p.name, s.newPropertyObject(this, p.getter, p.setter), 0);
}

CNineSliceData::~CNineSliceData() = default;

// The base class cleans up first, while the object still exists. The object is deleted whatever
// keep says, so the caller must not touch it afterwards.
void CNineSliceData::Free(bool keep)
{
    QvObjectBase::Free(keep);
    delete this;
}

void CNineSliceData::FreeDeferred(bool keep, GCFreeContext* context)
{
    QvObjectBase::FreeDeferred(keep, context);
    // Only the base class's part uses the context; the object itself is deleted before this
    // returns.
    delete this;
}

CNineSliceData* CNineSliceData::Clone() const
{
    // The constructor registers the copy and gives it its own property objects. The cached
    // geometry is not copied, so the clone builds its own when it is first drawn tiled.
    auto* copy = new CNineSliceData();
    copy->left = left;
    copy->top = top;
    copy->right = right;
    copy->bottom = bottom;
    copy->enabled = enabled;
    for (int32_t i = 0; i < kNineSliceModeCount; ++i) copy->tileModes[i] = tileModes[i];
    copy->dirty = true;
    return copy;
}
