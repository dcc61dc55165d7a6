// Array elements, copy-on-write, property objects, and the array as a
// collected object.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/value_builders.h"
#include "support/raised_message.h"

namespace {

using testvals::Real;

using testvals::Undefined;

using testsupport::RaisedMessage;

// -999 marks a missing element or one that is not a real, so a comparison fails instead of reading
// a null pointer. No test stores that number.
double ElementReal(RValue* member, int32_t i) {
    RValue* e = ArrayElementPtr(member, i);
    return e != nullptr && e->Kind() == VALUE_REAL ? e->real : -999.0;
}

// Each test starts with an empty object table and a reset write barrier. Values made through Hold
// or NewArrayMember are released by TearDown, so a test cleans up by hand only what it keeps
// outside them.
class ArrayAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // Written arrays are stamped with this owner, and copy-on-write compares the stamp with
        // the current owner. Tests change it to play the part of other code.
        CurrentArrayOwner = 0x100;
        CurrentArrayReference = nullptr;
        ArrayLayerOwner = nullptr;
        ArrayIndexErrorState_Clear();
    }
    void TearDown() override {
        // Releasing reaches into the arrays, so it has to happen while they still exist, before
        // ResetCollectedObjects.
        for (RValue* v : held_) ReleaseValue(v);
        ResetCollectedObjects();
        CurrentArrayOwner = 0;
        CurrentArrayReference = nullptr;
        ErrorsSuppressed = false;
        SuppressedErrorRaised = false;
    }
    // A value released at the end of the test (before objects are destroyed).
    RValue* Hold(RValue v) {
        // A test can hold at most 16 values, the size of values_. The storage is a fixed block, so
        // pointers handed out earlier stay good when more values are held.
        values_[count_] = v;
        held_.push_back(&values_[count_]);
        return &values_[count_++];
    }
    RValue* NewArrayMember(std::initializer_list<double> items) {
        RValue* m = Hold(Undefined());
        int32_t i = 0;
        // Going through ArraySetElement gives the array the current owner's stamp and lets it grow
        // as a script's array would, possibly with spare room.
        for (double d : items) {
            RValue v = Real(d);
            ArraySetElement(m, &v, nullptr, i++);
        }
        // With no items the loop writes nothing and m would stay undefined, so the empty array is
        // made by hand. It has no owner stamp then, since a new array's owner is 0.
        if (items.size() == 0) {
            m->arr = NewArrayObject();
            m->kind = VALUE_ARRAY;
        }
        return m;
    }

    RValue values_[16]{};
    int count_ = 0;
    std::vector<RValue*> held_;
};

// ---- the collected array object ------------------------------------------------------

TEST_F(ArrayAccessTest, ArrayIsRegisteredWithKindFiveAndTheAllocGeneration) {
    // The generation is a global that NewArrayObject reads, so it is put back to 0 at once to keep
    // later allocations out of generation 4.
    GC_SetCurrentAllocGeneration(4);
    RefDynamicArrayOfRValue* a = NewArrayObject();
    GC_SetCurrentAllocGeneration(0);
    EXPECT_EQ(a->kindTag, OBJECT_KIND_ARRAY);
    EXPECT_EQ(a->generation, 4);
    ASSERT_GE(a->tableIndex, 0);
    EXPECT_EQ(ObjectTable_Get(a->tableIndex), a);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(a->owner, 0);
    EXPECT_EQ(a->length, 0);
    EXPECT_EQ(a->items, nullptr);
}

// Guards arrays held only by another array being freed while reachable.
TEST_F(ArrayAccessTest, MarkingAnArrayQueuesTheArraysItHolds) {
    RValue* outer = NewArrayMember({1});
    RValue inner = Undefined();
    inner.arr = NewArrayObject();
    inner.kind = VALUE_ARRAY;
    ArraySetElement(outer, &inner, nullptr, 1);
    // This drops the test's own reference, leaving the element of outer as the only holder of the
    // inner array.
    ReleaseValue(&inner);

    MarkFrame = 1;
    MarkLimit = 4;
    // Four words of 32 bits make the 128 bits passed to Mark.
    uint32_t bitmap[4] = {};
    ASSERT_TRUE(outer->arr->Mark(bitmap, 128));
    // Element 0 is a real and refers to no object, so only the array at index 1 is queued.
    ASSERT_EQ(GrayList.count, 1);
    EXPECT_EQ(GrayList.items[0].pointer, static_cast<QvObjectBase*>(inner.arr));
    // The gray list is global, and an entry left in it would point to an array that TearDown
    // destroys.
    GC_ClearGrayList();
}

TEST_F(ArrayAccessTest, StoringAYoungArrayIntoAnOldObjectPassesTheBarrier) {
    // The struct is put in generation 3 and the array in generation 0. A collection of generation
    // 0 alone does not walk the older struct, so the store must enter the array in generation 0's
    // remembered set or it would look unreachable.
    GC_SetCurrentAllocGeneration(3);
    QvObjectBase* old = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    GC_SetCurrentAllocGeneration(0);
    RValue young = Undefined();
    young.arr = NewArrayObject();
    young.kind = VALUE_ARRAY;
    old->AddValueMember("list", &young);
    EXPECT_TRUE(GC_Generation(0).rememberedSet->Contains(young.arr));
    ReleaseValue(&young);
}

TEST_F(ArrayAccessTest, FreeDeferredQueuesStringsAndHandsTheArrayOver) {
    RValue* m = NewArrayMember({1, 2});
    RValue text = Undefined();
    CreateStringValue(&text, "kept");
    ArraySetElement(m, &text, nullptr, 0);
    RefDynamicArrayOfRValue* array = m->arr;
    // The test deletes the array itself further down, so m must not release it a second time in
    // TearDown.
    m->kind = VALUE_UNDEFINED;  // the member no longer holds it
    // The array leaves the object table before it is freed, so the table keeps no entry for an
    // object that is gone.
    array->Unregister();

    GCFreeContext context;
    array->FreeDeferred(false, &context);
    // Index 0 now holds the string and index 1 still the real 2. Only the string needs a release,
    // so one value is queued.
    ASSERT_EQ(context.deferredCount, 1);
    EXPECT_EQ(context.deferredValues[0]->str, text.str);
    // One reference is the local text and the other is the queued element; FreeDeferred has moved
    // the element's reference without dropping it.
    EXPECT_EQ(text.str->refCount, 2);  // still alive for the main thread
    ASSERT_EQ(context.arrayCount, 1);
    EXPECT_EQ(array->length, 0);
    // The main thread's part: the queued releases, then the array.
    ReleaseValue(context.deferredValues[0]);
    EXPECT_EQ(text.str->refCount, 1);
    delete context.deferredArrays[0];
    ReleaseValue(&text);
}

// ---- copy-on-write ------------------------------------------------------------------------

TEST_F(ArrayAccessTest, WriteFromAnotherOwnerCopiesAndLeavesTheSharerUnchanged) {
    // A write copies only when the array is shared and its stamp differs from the current owner.
    // Here the count is 2 and 0x200 meets a stamp of 0x100, so b gets a copy stamped 0x200 and the
    // count of a falls to 1.
    RValue* a = NewArrayMember({5, 6});
    RValue* b = Hold(Undefined());
    CopyValue(b, a);
    ASSERT_EQ(a->arr, b->arr);
    ASSERT_EQ(a->arr->refCount, 2);

    CurrentArrayOwner = 0x200;  // other code
    RValue one = Real(1);
    ArraySetElement(b, &one, nullptr, 0);
    EXPECT_NE(a->arr, b->arr);
    EXPECT_EQ(ElementReal(a, 0), 5);
    EXPECT_EQ(ElementReal(b, 0), 1);
    EXPECT_EQ(ElementReal(b, 1), 6);
    EXPECT_EQ(b->arr->owner, 0x200);
    EXPECT_EQ(a->arr->refCount, 1);
}

TEST_F(ArrayAccessTest, WriteFromTheOwnerGoesIntoTheSharedArray) {
    RValue* a = NewArrayMember({5, 6});
    RValue* b = Hold(Undefined());
    CopyValue(b, a);
    // The count is 2 here as well, but the owner matches the stamp, so there is no copy and the
    // write through b shows in a.
    RValue one = Real(1);
    ArraySetElement(b, &one, nullptr, 0);  // same CurrentArrayOwner as the stamp
    EXPECT_EQ(a->arr, b->arr);
    EXPECT_EQ(ElementReal(a, 0), 1);
}

TEST_F(ArrayAccessTest, SoleHolderWritesInPlaceWhateverTheStamp) {
    RValue* a = NewArrayMember({5});
    RefDynamicArrayOfRValue* before = a->arr;
    // The owner differs from the stamp, but the count is 1. No one else can see the write, so no
    // copy is made.
    CurrentArrayOwner = 0x300;
    RValue one = Real(1);
    ArraySetElement(a, &one, nullptr, 0);
    EXPECT_EQ(a->arr, before);
    EXPECT_EQ(ElementReal(a, 0), 1);
}

// ---- growth and reads ------------------------------------------------------------------

TEST_F(ArrayAccessTest, WritingPastTheEndGrowsWithRealZeros) {
    RValue* a = NewArrayMember({1, 2});
    RValue v = Real(7);
    // Writing index 10 sets the length to 11. Slots 2 to 9 were never written and must read as the
    // real 0, not as undefined.
    ArraySetElement(a, &v, nullptr, 10);
    ASSERT_EQ(a->arr->length, 11);
    for (int32_t i = 2; i < 10; ++i) {
        RValue* e = ArrayElementPtr(a, i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Kind(), VALUE_REAL);
        EXPECT_EQ(e->real, 0.0);
    }
    EXPECT_EQ(ElementReal(a, 10), 7);
}

// Appending one item at a time reserves room geometrically: the block is
// resized a logarithmic number of times, never once per item, while the
// length stays the number of items.
TEST_F(ArrayAccessTest, AppendingByIndexGrowsTheRoomGeometrically) {
    RValue* a = Hold(Undefined());
    int32_t resizes = 0;
    int32_t capacity = 0;
    for (int32_t i = 0; i < 100000; ++i) {
        RValue v = Real(i);
        ArraySetElement(a, &v, nullptr, i);
        ASSERT_EQ(a->arr->length, i + 1);
        // A change of capacity stands for one resize of the block. Doubling would reach 100000
        // items in about 17 steps and growing by half in about 29, so the limit of 40 allows
        // either but not growth by a fixed amount.
        if (a->arr->capacity != capacity) ++resizes;
        capacity = a->arr->capacity;
        ASSERT_GE(capacity, a->arr->length);
    }
    EXPECT_LE(resizes, 40);
    EXPECT_EQ(ElementReal(a, 99999), 99999);
}

// Room left past the length holds nothing a script can see: a shrunk array
// grown again reads the real 0 there, not the items it released; a mostly
// empty block is given back, and an empty array holds none.
TEST_F(ArrayAccessTest, RoomPastTheLengthNeverShowsAndShrinksWhenMostlyUnused) {
    RValue* a = NewArrayMember({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    RefDynamicArrayOfRValue* array = a->arr;
    const int32_t room = array->capacity;
    ArrayOps_Resize(array, 6);
    EXPECT_EQ(array->capacity, room) << "more than a quarter used: the room stays";
    // Index 8 fits in the room that was kept, so the old block is used again. Slots 6 and 7 once
    // held 6 and 7 and have to read 0 now.
    RValue v = Real(99);
    ArraySetElement(a, &v, nullptr, 8);
    ASSERT_EQ(array->length, 9);
    EXPECT_EQ(ElementReal(a, 6), 0);
    EXPECT_EQ(ElementReal(a, 7), 0);
    EXPECT_EQ(ElementReal(a, 8), 99);
    // The room is at least 10, so two items use less than a quarter of it and the block shrinks to
    // fit exactly.
    ArrayOps_Resize(array, 2);
    EXPECT_EQ(array->capacity, 2);
    ArrayOps_RemoveLast(array);
    ArrayOps_RemoveLast(array);
    EXPECT_EQ(array->length, 0);
    EXPECT_EQ(array->capacity, 0);
    EXPECT_EQ(array->items, nullptr);
}

// A copy-on-write copy of an array with room to spare takes only its items.
TEST_F(ArrayAccessTest, CopyOfAnArrayWithRoomHoldsExactlyItsItems) {
    RValue* a = NewArrayMember({5, 6, 7, 8, 9});
    // Without spare room in the source, the capacity check on the copy below would prove nothing.
    ASSERT_GT(a->arr->capacity, a->arr->length);
    RValue* b = Hold(Undefined());
    CopyValue(b, a);
    CurrentArrayOwner = 0x200;
    RValue one = Real(1);
    ArraySetElement(b, &one, nullptr, 0);
    ASSERT_NE(a->arr, b->arr);
    EXPECT_EQ(b->arr->length, 5);
    EXPECT_EQ(b->arr->capacity, 5);
    EXPECT_EQ(ElementReal(b, 4), 9);
    EXPECT_EQ(ElementReal(a, 0), 5);
}

TEST_F(ArrayAccessTest, ReadingPastTheEndGivesZeroAndTheIndexError) {
    RValue* a = NewArrayMember({1, 2});
    RValue out = Undefined();
    // A failed read returns false but still writes a real 0 to out. It raises nothing; the index
    // and the length are left in ArrayIndexErrorState, which SetUp clears.
    EXPECT_FALSE(ArrayGetElement(&out, a, nullptr, 5, false, false));
    EXPECT_EQ(out.Kind(), VALUE_REAL);
    EXPECT_EQ(out.real, 0.0);
    EXPECT_EQ(ArrayIndexErrorState.flag, 1);
    EXPECT_EQ(ArrayIndexErrorState.index, 5);
    EXPECT_EQ(ArrayIndexErrorState.length, 2);
    EXPECT_EQ(ArrayIndexErrorState.minusOne, -1);
}

TEST_F(ArrayAccessTest, NegativeIndexWriteStoresNothing) {
    RValue* a = NewArrayMember({1, 2});
    RValue v = Real(9);
    // A negative index is noted in the error state like a bad read, but the write is dropped
    // without raising and the array does not grow.
    ArraySetElement(a, &v, nullptr, -1);
    EXPECT_EQ(ArrayIndexErrorState.flag, 1);
    EXPECT_EQ(ArrayIndexErrorState.index, -1);
    EXPECT_EQ(a->arr->length, 2);
}

TEST_F(ArrayAccessTest, WritingAnElementOfANumberMakesANewArray) {
    RValue* m = Hold(Real(3));
    RValue v = Real(4);
    // The old number is thrown away and does not become element 0: the new array has length 1 and
    // holds only the 4.
    ArraySetElement(m, &v, nullptr, 0);
    ASSERT_EQ(m->Kind(), VALUE_ARRAY);
    EXPECT_EQ(m->arr->length, 1);
    EXPECT_EQ(ElementReal(m, 0), 4);
}

TEST_F(ArrayAccessTest, NestedWriteOnAnUndefinedMemberMakesNestedArrays) {
    RValue* a = Hold(Undefined());
    RValue ref = Undefined();
    // Reading for a nested write makes the missing outer array, grows it to hold index 1 and
    // returns a reference to that element instead of its value.
    ASSERT_TRUE(ArrayGetElement(&ref, a, nullptr, 1, true, true));
    ASSERT_EQ(ref.Kind(), VALUE_PTR);
    EXPECT_EQ(CurrentArrayReference, a->arr);
    RValue v = Real(8);
    // The element is still no array, so this write makes one inside it. Index 2 gives the inner
    // array length 3, while index 1 leaves the outer one at 2.
    ArraySetElement(ElementRef_Resolve(ref), &v, nullptr, 2);

    ASSERT_EQ(a->Kind(), VALUE_ARRAY);
    ASSERT_EQ(a->arr->length, 2);
    RValue* inner = ArrayElementPtr(a, 1);
    ASSERT_EQ(inner->Kind(), VALUE_ARRAY);
    EXPECT_EQ(inner->arr->length, 3);
    EXPECT_EQ(ElementReal(inner, 2), 8);
}

TEST_F(ArrayAccessTest, IndexingANonArrayRaisesOrStandsInWhenSuppressed) {
    RValue* m = Hold(Real(3));
    RValue out = Undefined();
    EXPECT_EQ(RaisedMessage([&] { ArrayGetElement(&out, m, nullptr, 0, false, false); }),
              "trying to index a variable which is not an array");
    ErrorsSuppressed = true;
    // With errors suppressed the same call succeeds, and the variable's own value, 3, stands in
    // for the element.
    EXPECT_TRUE(ArrayGetElement(&out, m, nullptr, 0, false, false));
    EXPECT_EQ(out.real, 3);
}

TEST_F(ArrayAccessTest, ImmutableArrayRefusesWrites) {
    RValue* a = NewArrayMember({1});
    // The flag is set only after the item is in place. The array has one holder and a matching
    // owner, so the flag alone is what stops the write.
    a->arr->arrayFlags |= kArrayImmutableFlag;
    RValue v = Real(2);
    EXPECT_EQ(RaisedMessage([&] { ArraySetElement(a, &v, nullptr, 0); }), "Unable to write to immutable array");
    EXPECT_EQ(ElementReal(a, 0), 1);
}

// Guards a value read from the item block after the block moved.
TEST_F(ArrayAccessTest, GrowingWriteOfAnElementOfTheSameArrayReadsItFromItsNewPlace) {
    RValue* a = NewArrayMember({42});
    // The source pointer aims into the block that this write has to enlarge. Growing to 1001 items
    // can move the block, and reading through the old address would then touch freed memory.
    ArrayStoreValue(a, &a->arr->items[0], nullptr, 1000);
    EXPECT_EQ(ElementReal(a, 1000), 42);
}

// A script index can be any int32: growing to it once asked for up to 32 GiB.
TEST_F(ArrayAccessTest, GrowingPastTheLargestLengthRaisesAndLeavesTheArray) {
    RValue* a = NewArrayMember({1});
    RValue v = Real(2);
    // Writing at an index needs a length one greater, so kMaxArrayLength is the first index
    // refused. INT32_MAX - 1 is the largest index whose length still fits in an int32.
    for (int32_t index : {kMaxArrayLength, INT32_MAX - 1}) {
        EXPECT_EQ(RaisedMessage([&] { ArraySetElement(a, &v, nullptr, index); }),
                  "Array length " + std::to_string(int64_t{index} + 1) +
                      " is past the largest an array can have (67108864)");
        EXPECT_EQ(a->arr->length, 1);
    }
}

TEST_F(ArrayAccessTest, ElementPtrChecksKindAndRange) {
    RValue* a = NewArrayMember({1});
    EXPECT_NE(ArrayElementPtr(a, 0), nullptr);
    EXPECT_EQ(ArrayElementPtr(a, 1), nullptr);
    EXPECT_EQ(ArrayElementPtr(a, -1), nullptr);
    // A value of another kind gives null, just like an index out of range, so callers need one
    // check for both. An unset value is the exception and raises.
    RValue n = Real(1);
    EXPECT_EQ(ArrayElementPtr(&n, 0), nullptr);
    RValue unset{};
    unset.kind = VALUE_UNSET;
    EXPECT_EQ(RaisedMessage([&] { ArrayElementPtr(&unset, 0); }), "ARRAY argument is unset");
}

// ---- property objects --------------------------------------------------------------------

int64_t g_lastIndex = 0;
// The accessors are plain functions and cannot capture, so they report through these globals.
// Nothing resets them between tests; a test has to trigger a call before it reads them.
double g_lastSet = 0;
QvObjectBase* g_lastSelf = nullptr;

void TestGetter(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args) {
    g_lastSelf = self;
    // A getter receives the index as its first argument. The -7 would show that it was called
    // without one.
    g_lastIndex = argc >= 1 ? args[0]->i64 : -7;
    result->real = 77;
    result->kind = VALUE_REAL;
}

void TestSetter(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue** args) {
    g_lastSelf = self;
    // A setter receives the value first and the index second, so the index is not where a getter
    // finds it.
    g_lastSet = args[0]->real;
    g_lastIndex = args[1]->i64;
}

TEST_F(ArrayAccessTest, PropertyObjectStandsInForReadsAndWrites) {
    QvObjectBase* bound = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    QvObjectBase* p = NewPropertyObject(bound, TestGetter, TestSetter);
    EXPECT_EQ(p->kindTag, OBJECT_KIND_PROPERTY);
    EXPECT_STREQ(p->className, "Property");
    RValue* slot = Hold(Undefined());
    slot->obj = p;
    slot->kind = VALUE_OBJECT;

    RValue out = Undefined();
    ASSERT_TRUE(ArrayGetElement(&out, slot, nullptr, kNoArrayIndex, false, false));
    EXPECT_EQ(out.real, 77);
    // A read without an index still passes one to the getter: INT32_MIN widened to 64 bits.
    EXPECT_EQ(g_lastIndex, int64_t(INT32_MIN));
    EXPECT_EQ(g_lastSelf, bound);

    RValue v = Real(5);
    // A number in the slot would be replaced by a new array here. A property object takes the
    // write through its setter instead and stays where it is.
    ArraySetElement(slot, &v, nullptr, 3);
    EXPECT_EQ(g_lastSet, 5);
    EXPECT_EQ(g_lastIndex, 3);
    EXPECT_EQ(slot->obj, p);  // the slot itself is unchanged
}

TEST_F(ArrayAccessTest, PropertyObjectErrors) {
    RValue* slot = Hold(Undefined());
    // Having no getter or setter is an error at the time of use, not when the object is made.
    slot->obj = NewPropertyObject(nullptr, nullptr, nullptr);
    slot->kind = VALUE_OBJECT;
    RValue out = Undefined();
    RValue v = Real(1);
    EXPECT_EQ(RaisedMessage([&] { ArrayGetElement(&out, slot, nullptr, 0, false, false); }), "Unable to get property");
    EXPECT_EQ(RaisedMessage([&] { Property_Set(slot, &v, nullptr, 0); }), "Unable to set property");

    slot->obj = NewPropertyObject(nullptr, TestGetter, TestSetter);
    EXPECT_EQ(RaisedMessage([&] { ArrayGetElement(&out, slot, nullptr, 0, false, false); }),
              "Dynamically bound property called with NULL self");
    // With no object bound at creation, the third argument of ArrayGetElement is used as self. The
    // call just above passed null there too and raised.
    QvObjectBase* owner = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    ASSERT_TRUE(ArrayGetElement(&out, slot, owner, 0, false, false));
    EXPECT_EQ(g_lastSelf, owner);
}

// Empties the array its value came from, then reads the value.
RValue* g_emptyOnSet = nullptr;
std::string g_setterText;
void EmptyingSetter(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue** args) {
    ArrayOps_Resize(g_emptyOnSet->arr, 0);  // releases the items
    // args[0] is read only after the array has been emptied, which is the point of the test. The
    // kind check makes a lost string show up as "?".
    g_setterText = args[0]->Kind() == VALUE_STRING ? args[0]->str->text : "?";
}

// The value handed to a property setter is the setter's own: it survives the
// setter freeing the array element it was read from.
TEST_F(ArrayAccessTest, PropertySetterValueSurvivesTheSetterFreeingItsSource) {
    RValue* source = Hold(Undefined());
    RValue text = Undefined();
    CreateStringValue(&text, "kept");
    ArraySetElement(source, &text, nullptr, 0);
    // From here on the array element holds the only reference to the string, so emptying the array
    // frees it unless Property_Set has taken a reference of its own.
    ReleaseValue(&text);
    g_emptyOnSet = source;
    QvObjectBase* bound = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    RValue* slot = Hold(Undefined());
    slot->obj = NewPropertyObject(bound, TestGetter, EmptyingSetter);
    slot->kind = VALUE_OBJECT;
    Property_Set(slot, &source->arr->items[0], nullptr, 0);
    EXPECT_EQ(g_setterText, "kept");
    // source points into the fixture, so the global must not keep it after the test.
    g_emptyOnSet = nullptr;
}

}  // namespace
