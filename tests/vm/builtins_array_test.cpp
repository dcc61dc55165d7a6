// The array built-ins, called as the interpreter calls them (registered
// handlers, argument arrays holding their own references, a preset undefined
// result), and the quicksort behind array_sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/script_ref.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_array.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/value_conversions.h"
#include "support/value_builders.h"
#include "support/raised_message.h"
#include "support/builtin_call_support.h"

namespace {

using testvals::Real;

using testvals::Undefined;

using testvals::Ptr;

// What one Call leaves behind. The error is empty when nothing was raised, and the result stays
// readable until TearDown because it lives in held_.
struct Outcome {
    RValue* result;  // held by the fixture
    std::string error;
};

// The comparator stand-in a native method value calls: descending by number.
int g_comparatorCalls = 0;
// Number of comparator calls that may finish before one raises: with 20 the 21st call fails. A
// negative value turns this off.
int g_throwAfter = -1;
// Value whose array each comparator call cuts to one item; null turns this off.
RValue* g_resizeDuringSort = nullptr;
// A positive result places the first argument after the second. For 3 and 9 it returns 9 - 3 = 6,
// so 9 comes first.
void DescendingComparator(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args) {
    ASSERT_EQ(argc, 2);
    ++g_comparatorCalls;
    if (g_throwAfter >= 0 && g_comparatorCalls > g_throwAfter) RaiseRuntimeError("comparator failed");
    if (g_resizeDuringSort != nullptr) ArrayOps_Resize(g_resizeDuringSort->arr, 1);
    result = Real(args[1].real - args[0].real);
}

class ArrayBuiltinsTest : public ::testing::Test {
protected:
    // The array built-ins are registered afresh in an emptied table. The owner is set to a nonzero
    // mark before any array is made, because Array stamps it on its arrays and the copy-on-write
    // tests depend on it matching.
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        ClearBuiltinFunctions();
        InitArrayFunctions();
        CurrentArrayOwner = 0x100;
        ArrayIndexErrorState_Clear();
        g_comparatorCalls = 0;
        g_throwAfter = -1;
        g_resizeDuringSort = nullptr;
    }
    // Held values are released before the collected objects are reset, since many of them still
    // refer to arrays and strings. The owner and the error switch are global, so they are put back
    // even when a test changed them or ended early.
    void TearDown() override {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        ResetCollectedObjects();
        CurrentArrayOwner = 0;
        ErrorsSuppressed = false;
    }

    // A value released at the end of the test (stable address).
    RValue* Hold(RValue v) {
        // The list takes over the reference the value carries; no count is added. A deque keeps
        // its elements in place on push_back, so pointers handed out earlier stay valid while more
        // values are held.
        held_.push_back(v);
        return &held_.back();
    }
    RValue* Text(const char* s) {
        RValue* v = Hold(Undefined());
        CreateStringValue(v, s);
        return v;
    }
    // An array of reals stamped with the current owner, held once.
    RValue* Array(std::initializer_list<double> items) {
        RValue* m = Hold(Undefined());
        m->arr = NewArrayObject();
        m->kind = VALUE_ARRAY;
        // The stamp comes before the stores, so the array already belongs to the running owner
        // when the items go in.
        m->arr->owner = CurrentArrayOwner;
        int32_t i = 0;
        for (double d : items) {
            RValue v = Real(d);
            ArrayStoreValue(m, &v, nullptr, i++);
        }
        return m;
    }

    // A variable the runtime can hand out a reference to (element 0 of a
    // holder array) holding `initial`; *ref receives the reference to it.
    RValue* Referenced(const RValue& initial, RValue* ref) {
        // The box must stay the last value held here: a test below picks it up again through
        // held_.back().
        RValue* box = Hold(Undefined());
        ArraySetElement(box, &initial, nullptr, 0);
        *ref = Undefined();
        EXPECT_TRUE(ElementRef_Make(ref, box->arr, 0));
        // The pointer goes straight into the box's item block, so it holds only while that block
        // is neither moved nor released.
        return &box->arr->items[0];
    }

    // Calls like the interpreter: each argument holds its own reference.
    Outcome Call(const char* name, std::vector<RValue> given) {
        // CopyValue gives each argument a count of its own, so an array passed by a test has at
        // least two holders during the call. A built-in that replaces its argument changes this
        // copy, not the test's value.
        std::vector<RValue> args(given.size(), Undefined());
        for (size_t i = 0; i < given.size(); ++i) CopyValue(&args[i], &given[i]);
        // The result starts as undefined, so a built-in that sets nothing is seen as returning
        // undefined.
        Outcome out{Hold(Undefined()), ""};
        out.error = testsupport::RaisedMessage([&] { testsupport::CallBuiltin(name, *out.result, args); });
        // The arguments are released whether or not the call raised. A copy made by copy-on-write
        // into an argument disappears here.
        for (RValue& a : args) ReleaseValue(&a);
        return out;
    }

    // An item that is not a real reads as -999, so it shows up as a mismatch. A value that is not
    // an array gives an empty list, just as an empty array does; where the difference matters, the
    // tests check the kind as well.
    static std::vector<double> Reals(const RValue* array) {
        std::vector<double> out;
        if (array->Kind() != VALUE_ARRAY || array->arr == nullptr) return out;
        for (int32_t i = 0; i < array->arr->length; ++i)
            out.push_back(array->arr->items[i].Kind() == VALUE_REAL ? array->arr->items[i].real : -999);
        return out;
    }

    std::deque<RValue> held_;
};

using V = std::vector<double>;

// ---- creation and lengths ------------------------------------------------------

TEST_F(ArrayBuiltinsTest, CreateFillsFromTheEnd) {
    EXPECT_EQ(Reals(Call("array_create", {Real(3)}).result), V({0, 0, 0}));
    EXPECT_EQ(Reals(Call("array_create", {Real(0), Real(5)}).result), V{});
    EXPECT_EQ(Reals(Call("array_create", {Real(2), Real(7)}).result), V({7, 7}));
    Outcome none = Call("array_create", {});
    ASSERT_EQ(none.result->Kind(), VALUE_ARRAY);
    EXPECT_EQ(none.result->arr->length, 0);
    // The new array carries the current owner and is held by the result alone.
    EXPECT_EQ(none.result->arr->owner, 0x100);
    EXPECT_EQ(none.result->arr->refCount, 1);
}

TEST_F(ArrayBuiltinsTest, LengthQueries) {
    RValue* a = Array({1, 2, 3});
    RValue* inner = Array({4, 5});
    // The array becomes {1, {4, 5}, 3}, so row 1 has length 2 while rows 0 and 2 are plain
    // numbers.
    ArraySetElement(a, inner, nullptr, 1);
    EXPECT_EQ(Call("array_length", {*a}).result->real, 3);
    EXPECT_EQ(Call("array_length_1d", {*a}).result->real, 3);
    EXPECT_EQ(Call("array_length", {Real(3)}).result->Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("array_height_2d", {*a}).result->real, 3);
    // A second argument, whatever it is, turns the height into 0 here.
    EXPECT_EQ(Call("array_height_2d", {*a, *a}).result->real, 0);
    EXPECT_EQ(Call("array_length_2d", {*a, Real(1)}).result->real, 2);
    // A row that is a number and rows outside the array, below and above, read as length 0.
    EXPECT_EQ(Call("array_length_2d", {*a, Real(0)}).result->real, 0);
    EXPECT_EQ(Call("array_length_2d", {*a, Real(-1)}).result->real, 0);
    EXPECT_EQ(Call("array_length_2d", {*a, Real(9)}).result->real, 0);
}

// ---- reads ---------------------------------------------------------------------

TEST_F(ArrayBuiltinsTest, GetReadsAndReportsTheRange) {
    RValue* a = Array({10, 20});
    EXPECT_EQ(Call("array_get", {*a, Real(1)}).result->real, 20);
    EXPECT_EQ(Call("array_get", {*a, Real(5)}).error, "array_get :: Index [5] out of range [2]");
    // The number in the message is the argument's kind, in decimal and in hex: 0 for a real here,
    // and 3 for each pointer in the next test, although their addresses differ.
    EXPECT_EQ(Call("array_get", {Real(3), Real(0)}).error, "array_get :: argument 0 is not an array 0(00000000)");
    EXPECT_EQ(Call("array_get", {*a}).error, "array_get :: takes 2 arguments");
    // A reference argument: a reference to a variable holding the array.
    RValue ref;
    Referenced(*a, &ref);
    EXPECT_EQ(Call("array_get", {ref, Real(0)}).result->real, 10);
    EXPECT_EQ(ArrayIndexErrorState.flag, 0);  // no stale report left behind
}

// The reference argument is followed only when the runtime made it: ptr(1),
// pointer_invalid, the address of a real variable and a reference whose
// array the collector freed are all "not an array", never dereferenced.
TEST_F(ArrayBuiltinsTest, PtrArgumentsThatAreNotReferencesAreNotArrays) {
    RValue* a = Array({1, 2});
    RValue stale;
    RValue* staleTarget = Referenced(*Array({3}), &stale);
    (void)staleTarget;
    // Referenced held its box last, so this is the array the reference leads into. Clearing its
    // weak references makes the reference stale in the way a collected array would, while the
    // memory itself is still there.
    RValue box = held_.back();  // the holder array of the stale reference
    box.arr->ClearWeakRefs();
    // The third entry is the address of a variable that really holds an array. Following it would
    // work, so only a check of where the pointer came from can refuse it.
    const RValue forged[] = {Ptr(reinterpret_cast<void*>(1)), Ptr(reinterpret_cast<void*>(~uintptr_t(0))), Ptr(a),
                             stale};
    const std::pair<const char*, const char*> calls[] = {
        {"array_get", "array_get :: argument 0 is not an array 3(00000003)"},
        {"array_get_2D", "array_get_2D :: argument 0 is not an array"},
        {"array_set", "array_set :: argument 0 is not an array"},
        {"array_set_pre", "array_set_pre :: argument 0 is not an array"},
        {"array_set_post", "trying to index a variable which is not an array"},
        {"array_set_2D", "array_set_2d :: argument 0 is not an array"},
        {"array_set_2D_pre", "array_set_2d_pre :: argument 0 is not an array"},
        {"array_set_2D_post", "array_set_2d_post :: argument 0 is not an array"},
    };
    for (const RValue& p : forged) {
        for (const auto& [name, error] : calls) {
            // The list starts with three arguments. The "2D" names get a fourth, which
            // array_get_2D loses again because it takes three. The counts must be right, or the
            // calls would stop at the "takes N arguments" error and never test argument 0.
            std::vector<RValue> args = {p, Real(0), Real(0)};
            if (std::string(name).find("2D") != std::string::npos) args.push_back(Real(0));
            if (std::string(name) == "array_get_2D") args.pop_back();
            EXPECT_EQ(Call(name, args).error, error) << name << " " << p.ptr;
        }
    }
    EXPECT_EQ(Reals(a), V({1, 2}));
}

// A property element whose getter grows the array held in g_growOnGet.
RValue* g_growOnGet = nullptr;
double g_propertySet = 0;
// Growing the array to 1001 items is meant to move its item block, so that a row pointer kept from
// before the read would point at the old block. The 3 returned stands for the old element value.
void GrowingGetter(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**) {
    if (g_growOnGet != nullptr) ArrayOps_Resize(g_growOnGet->arr, 1001);
    *result = Real(3);
}
// Keeps the value stored through the property, so the test can see that the write arrived.
void RecordingSetter(QvObjectBase*, QvObjectBase*, RValue*, int32_t, RValue** args) { g_propertySet = args[0]->real; }

// The post forms read the old element before storing; a property getter run
// by that read may move the outer array's items, so the row (or the referenced
// slot) is found again before the store.
TEST_F(ArrayBuiltinsTest, PostFormsFindTheRowAgainAfterAGetterGrewTheOuterArray) {
    for (const bool twoD : {true, false}) {
        RValue* outer = Array({0});  // outer = [[property]]
        QvObjectBase* bound = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
        RValue property = Undefined();
        property.obj = NewPropertyObject(bound, GrowingGetter, RecordingSetter);
        property.kind = VALUE_OBJECT;
        // Storing into an undefined value makes it an array, so row becomes {property}. Once it is
        // in outer the local reference is dropped, which leaves outer as the row's holder.
        RValue row = Undefined();
        ArraySetElement(&row, &property, nullptr, 0);
        ArraySetElement(outer, &row, nullptr, 0);
        ReleaseValue(&row);
        // The growth is switched on only after the nested array is built, and switched off again
        // before the checks.
        g_growOnGet = outer;
        g_propertySet = 0;
        Outcome out;
        if (twoD) {
            out = Call("array_set_2D_post", {*outer, Real(0), Real(0), Real(5)});
        } else {
            RValue ref = Undefined();
            // This form names the row by a reference to outer's element 0, the slot that moves
            // when outer grows.
            ASSERT_TRUE(ElementRef_Make(&ref, outer->arr, 0));
            out = Call("array_set_post", {ref, Real(0), Real(5)});
        }
        g_growOnGet = nullptr;
        EXPECT_EQ(out.error, "") << twoD;
        // The old value 3 from the getter, the 5 seen by the setter and the new length of 1001
        // together show that the read, the growth and the store all took place.
        EXPECT_EQ(out.result->real, 3) << twoD;
        EXPECT_EQ(g_propertySet, 5) << twoD;
        EXPECT_EQ(outer->arr->length, 1001) << twoD;
    }
}

// A true third argument asks for a reference to the element in place of its value. The 20 at index
// 1 is replaced by an array, so that a later step can index into it.
TEST_F(ArrayBuiltinsTest, GetByReferenceMakesTheElementAnArray) {
    RValue* a = Array({10, 20});
    RValue yes = Undefined();
    yes.real = 1;
    yes.kind = VALUE_BOOL;
    Outcome out = Call("array_get", {*a, Real(1), yes});
    ASSERT_EQ(out.result->Kind(), VALUE_PTR);
    EXPECT_EQ(ElementRef_Resolve(*out.result), &a->arr->items[1]);
    EXPECT_EQ(a->arr->items[1].Kind(), VALUE_ARRAY);
    EXPECT_EQ(a->arr->length, 2);  // no growth
}

TEST_F(ArrayBuiltinsTest, Get2D) {
    RValue* a = Array({1});
    // The array becomes {1, {7, 8, 9}}. An index error names the length of the level that failed:
    // 3 for the row, 2 for the outer array.
    ArraySetElement(a, Array({7, 8, 9}), nullptr, 1);
    EXPECT_EQ(Call("array_get_2D", {*a, Real(1), Real(2)}).result->real, 9);
    EXPECT_EQ(Call("array_get_2D", {*a, Real(0), Real(0)}).error,
              "array_get_2D :: first referenced entry is not an array");
    EXPECT_EQ(Call("array_get_2D", {*a, Real(1), Real(3)}).error, "array_get_2d :: variable Index [3] out of range [3]");
    EXPECT_EQ(Call("array_get_2D", {*a, Real(4), Real(0)}).error, "array_get_2d :: variable Index [4] out of range [2]");
    EXPECT_EQ(Call("array_get_2D", {*a, Real(1)}).error, "array_get_2D :: takes 3 arguments");
    EXPECT_EQ(Call("array_get_2D", {Real(0), Real(1), Real(1)}).error, "array_get_2D :: argument 0 is not an array");
    EXPECT_EQ(CurrentArrayOwner, 0x100);  // the override ends with the call, also on errors
}

// ---- writes and copy-on-write ----------------------------------------------------

TEST_F(ArrayBuiltinsTest, SetWritesInPlaceForTheOwner) {
    RValue* a = Array({1, 2});
    // Index 3 is past the end of two items, so the array grows to four and the gap at index 2 is
    // filled with 0. The owner matches, so the write happens in place even though the argument is
    // a second holder.
    EXPECT_EQ(Call("array_set", {*a, Real(3), Real(9)}).error, "");
    EXPECT_EQ(Reals(a), V({1, 2, 0, 9}));
    Outcome pre = Call("array_set_pre", {*a, Real(0), Real(5)});
    // The pre form returns the value just stored, the post form the one it replaced.
    EXPECT_EQ(pre.result->real, 5);
    Outcome post = Call("array_set_post", {*a, Real(0), Real(6)});
    EXPECT_EQ(post.result->real, 5);  // the old value
    EXPECT_EQ(Reals(a), V({6, 2, 0, 9}));
}

// The edge the owner override exists for: array_push on a shared array owned
// by other code changes it in place, array_set follows copy-on-write.
TEST_F(ArrayBuiltinsTest, PushOverridesTheOwnerWhileSetCopiesOnWrite) {
    RValue aRef;
    RValue* a = Referenced(*Array({1, 2}), &aRef);
    RValue* b = Hold(Undefined());
    CopyValue(b, a);  // b = a: one array, two holders
    CurrentArrayOwner = 0x200;  // code that does not own the array
    EXPECT_EQ(Call("array_set", {*a, Real(0), Real(42)}).error, "");
    // Call released the argument together with its copy, so the 42 is gone and both holders still
    // see the old items.
    EXPECT_EQ(Reals(a), V({1, 2}));  // the copy went to the argument, not the shared array
    EXPECT_EQ(Call("array_push", {*a, Real(3), Real(4)}).error, "");
    EXPECT_EQ(Reals(b), V({1, 2, 3, 4}));
    // Both variables still share one array, which is why the pushed items are visible through b.
    EXPECT_EQ(a->arr, b->arr);
    EXPECT_EQ(CurrentArrayOwner, 0x200);
    // Through a reference, the copy lands in the referenced variable.
    EXPECT_EQ(Call("array_set", {aRef, Real(0), Real(42)}).error, "");
    // The two variables part here: a now has its own copy with 42 in front, and b keeps the shared
    // items with the two pushed ones.
    EXPECT_NE(a->arr, b->arr);
    EXPECT_EQ(Reals(a), V({42, 2, 3, 4}));
    EXPECT_EQ(Reals(b), V({1, 2, 3, 4}));
}

// One call that must fail on an array of two items. An argc of 0 still passes three arguments but
// puts a number first; other values give the number of arguments passed.
struct SetErrorCase {
    const char* name;
    int argc;  // 0: argument 0 is not an array
    int index;
    const char* error;
};

TEST_F(ArrayBuiltinsTest, SetErrors) {
    const SetErrorCase cases[] = {
        {"array_set", 2, 0, "array_set :: takes 3 arguments"},
        {"array_set", 0, 0, "array_set :: argument 0 is not an array"},
        {"array_set", 3, -1, "array_set :: variable Index [-1] out of range [2]"},
        {"array_set_pre", 2, 0, "array_set_pre :: takes 3 arguments"},
        {"array_set_pre", 0, 0, "array_set_pre :: argument 0 is not an array"},
        {"array_set_pre", 3, -2, "array_set_pre :: variable Index [-2] out of range [2]"},
        {"array_set_post", 3, 2, "array_set_post :: variable Index [2] out of range [2]"},
        // Guards growth to index + 1 overflowing.
        {"array_set", 3, INT32_MAX, "array_set :: variable Index [2147483647] out of range [2]"},
    };
    for (const SetErrorCase& c : cases) {
        RValue* a = Array({1, 2});
        // All three arguments are built first and the list is then cut to the wanted count, so a
        // case with argc 2 loses the value to store.
        std::vector<RValue> args = {c.argc == 0 ? Real(1) : *a, Real(c.index), Real(7)};
        if (c.argc != 0) args.resize(size_t(c.argc));
        Outcome out = Call(c.name, args);
        EXPECT_EQ(out.error, c.error) << c.name;
        EXPECT_EQ(Reals(a), V({1, 2})) << c.name;  // nothing stored
        // An out-of-range array_set_post still leaves a real as its result, while the other
        // failures leave the preset undefined. Index 2 fails for this form because it must read an
        // old element, whereas array_set would grow the array.
        EXPECT_EQ(out.result->Kind(), c.argc == 3 && std::string(c.name) == "array_set_post" ? VALUE_REAL
                                                                                                : VALUE_UNDEFINED);
    }
}

TEST_F(ArrayBuiltinsTest, Set2DTurnsANumberItemIntoAnArray) {
    RValue* a = Array({5});
    // The number 5 is replaced by a new row, which grows to reach column 2 and has zeros in
    // columns 0 and 1.
    EXPECT_EQ(Call("array_set_2D", {*a, Real(0), Real(2), Real(8)}).error, "");
    ASSERT_EQ(a->arr->items[0].Kind(), VALUE_ARRAY);
    EXPECT_EQ(Reals(&a->arr->items[0]), V({0, 0, 8}));
    // Past the end the outer array grows to reach the row.
    Outcome pre = Call("array_set_2D_pre", {*a, Real(2), Real(0), Real(4)});
    EXPECT_EQ(pre.result->real, 4);
    EXPECT_EQ(a->arr->length, 3);
    EXPECT_EQ(Reals(&a->arr->items[2]), V({4}));
    // The row is now {0, 0, 8}, so the old value 8 is returned before 1 takes its place.
    Outcome post = Call("array_set_2D_post", {*a, Real(0), Real(2), Real(1)});
    EXPECT_EQ(post.result->real, 8);
    EXPECT_EQ(Reals(&a->arr->items[0]), V({0, 0, 1}));
}

TEST_F(ArrayBuiltinsTest, Set2DErrors) {
    RValue* a = Array({5});
    // The last case reports a range of 0 and not 1: the column is measured against row 0, which is
    // the number 5 and has no items.
    const std::pair<std::vector<RValue>, const char*> plain[] = {
        {{*a, Real(0), Real(1)}, "array_set_2d :: takes 4 arguments"},
        {{Real(0), Real(0), Real(1), Real(2)}, "array_set_2d :: argument 0 is not an array"},
        {{*a, Real(-1), Real(1), Real(2)}, "array_set_2d :: variable Index [-1] out of range [1]"},
        {{*a, Real(0), Real(-3), Real(2)}, "array_set_2d :: variable Index [-3] out of range [0]"},
    };
    for (const auto& [args, error] : plain) EXPECT_EQ(Call("array_set_2D", args).error, error);
    EXPECT_EQ(Call("array_set_2D_pre", {*a, Real(0)}).error, "array_set_2d_pre :: takes 4 arguments");
    EXPECT_EQ(Call("array_set_2D_post", {*a, Real(0)}).error, "array_set_2d_post :: takes 4 arguments");
    RValue ref;
    Referenced(*a, &ref);
    // Unlike array_set_post, this form refuses even a live reference to a variable holding an
    // array.
    EXPECT_EQ(Call("array_set_2D_post", {ref, Real(0), Real(0), Real(0)}).error,
              "array_set_2d_post :: argument 0 is not an array");
    // The current owner must be unchanged after the failed calls too, or later writes would be
    // judged against the wrong owner.
    EXPECT_EQ(CurrentArrayOwner, 0x100);
}

TEST_F(ArrayBuiltinsTest, SetOwnerKeepsAll64Bits) {
    RValue owner{};
    // The value needs more than 32 bits; cut to 32 it would become 0x3456789A and the check would
    // fail.
    owner.i64 = int64_t(0x123456789A);
    owner.kind = VALUE_INT64;
    EXPECT_EQ(Call("@@array_set_owner@@", {owner}).error, "");
    EXPECT_EQ(CurrentArrayOwner, int64_t(0x123456789A));
}

// ---- in-place changes ------------------------------------------------------------

TEST_F(ArrayBuiltinsTest, PushAndPop) {
    RValue* a = Array({1});
    Call("array_push", {*a, Real(2), Real(3)});
    EXPECT_EQ(Reals(a), V({1, 2, 3}));
    EXPECT_EQ(Call("array_pop", {*a}).result->real, 3);
    EXPECT_EQ(Reals(a), V({1, 2}));
    // Two items are left, so two more pops empty the array. The item block is then gone as well,
    // and a further pop returns undefined without an error.
    Call("array_pop", {*a});
    Call("array_pop", {*a});
    EXPECT_EQ(a->arr->length, 0);
    EXPECT_EQ(a->arr->items, nullptr);
    EXPECT_EQ(Call("array_pop", {*a}).result->Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("array_push", {Real(1), Real(2)}).error, "array_push :: argument 0 is not an array");
    EXPECT_EQ(Call("array_pop", {Real(1)}).error, "array_pop :: argument 0 is not an array");
}

TEST_F(ArrayBuiltinsTest, PopReleasesAStringItem) {
    RValue* a = Array({});
    // The string has two holders from here on: the value held by the test and the array's item.
    ArraySetElement(a, Text("last"), nullptr, 0);
    Outcome out = Call("array_pop", {*a});
    ASSERT_EQ(out.result->Kind(), VALUE_STRING);
    EXPECT_STREQ(out.result->str->text, "last");
    // The array's count passes to the result. A leaked count would give 3, and a release too many
    // would give 1.
    EXPECT_EQ(out.result->str->refCount, 2);  // the result and the test's own value
}

TEST_F(ArrayBuiltinsTest, Insert) {
    RValue* a = Array({1, 2, 3});
    // Inserting past the end first fills up with zeros: index 5 in three items adds zeros at 3 and
    // 4, then the 9.
    Call("array_insert", {*a, Real(5), Real(9)});
    EXPECT_EQ(Reals(a), V({1, 2, 3, 0, 0, 9}));
    RValue* b = Array({1, 2, 3});
    Call("array_insert", {*b, Real(1), Real(7), Real(8)});
    EXPECT_EQ(Reals(b), V({1, 7, 8, 2, 3}));
    // An index equal to the length, 5 here, appends.
    Call("array_insert", {*b, Real(5), Real(4)});
    EXPECT_EQ(Reals(b), V({1, 7, 8, 2, 3, 4}));
    EXPECT_EQ(Call("array_insert", {*b, Real(-1), Real(0)}).error, "array_insert :: base index cannot be negative");
    EXPECT_EQ(Call("array_insert", {Real(0), Real(0), Real(0)}).error, "array_insert :: argument 0 is not an array");
}

// One deletion from {1, 2, 3, 4}. The expected items are compared after failing calls too, where
// they must be unchanged.
struct DeleteCase {
    int index;
    int count;
    V expected;
    const char* error;
};

TEST_F(ArrayBuiltinsTest, Delete) {
    const DeleteCase cases[] = {
        {1, 2, {1, 4}, ""},
        {3, 5, {1, 2, 3}, ""},       // count cut to the items there are
        {4, 1, {1, 2, 3, 4}, ""},    // index = length: nothing, no error
        {0, 0, {1, 2, 3, 4}, ""},
        {0, 4, {}, ""},
        {5, 1, {1, 2, 3, 4}, "array_delete :: index is not within the array bounds"},
        {-1, 1, {1, 2, 3, 4}, "array_delete :: base index cannot be negative"},
        {0, -1, {1, 2, 3, 4}, "array_delete :: count delete cannot be negative"},
    };
    for (const DeleteCase& c : cases) {
        RValue* a = Array({1, 2, 3, 4});
        EXPECT_EQ(Call("array_delete", {*a, Real(c.index), Real(c.count)}).error, c.error) << c.index;
        EXPECT_EQ(Reals(a), c.expected) << c.index << "," << c.count;
    }
}

TEST_F(ArrayBuiltinsTest, ResizeReleasesAndZeroFills) {
    RValue* a = Array({1});
    ArraySetElement(a, Text("gone"), nullptr, 1);
    // The record can still be read after the array lets go of it, because the value made by Text
    // keeps one count. The fall from 2 to 1 shows that the shrink released the item.
    StringRecord* record = a->arr->items[1].str;
    EXPECT_EQ(record->refCount, 2);
    Call("array_resize", {*a, Real(1)});
    EXPECT_EQ(record->refCount, 1);
    Call("array_resize", {*a, Real(3)});
    EXPECT_EQ(Reals(a), V({1, 0, 0}));
    // Guards the negative size the element layer cannot represent.
    EXPECT_EQ(Call("array_resize", {*a, Real(-1)}).error, "array_resize :: size cannot be negative");
    EXPECT_EQ(Reals(a), V({1, 0, 0}));
}

TEST_F(ArrayBuiltinsTest, ImmutableArraysRefuseResizing) {
    RValue* a = Array({3, 1, 2});
    // The flag is set after the array is filled, since a marked array refuses writes.
    a->arr->arrayFlags |= kArrayImmutableFlag;
    const std::pair<const char*, std::vector<RValue>> calls[] = {
        {"array_insert", {*a, Real(0), Real(1)}}, {"array_delete", {*a, Real(0), Real(1)}},
        {"array_resize", {*a, Real(1)}},          {"array_sort", {*a, Real(1)}},
        {"array_pop", {*a}},
    };
    for (const auto& [name, args] : calls)
        EXPECT_EQ(Call(name, args).error, "Unable to resize an immutable array") << name;
    EXPECT_EQ(Call("array_push", {*a, Real(1)}).error, "Unable to write to immutable array");
    EXPECT_EQ(Reals(a), V({3, 1, 2}));
}

// ---- copy and compare ------------------------------------------------------------

TEST_F(ArrayBuiltinsTest, CopyWithinOneArrayMovesTheItemsAsTheyWere) {
    RValue* a = Array({1, 2, 3, 4, 5});
    // The arguments are target, target index, source, source index and count. Items 1, 2, 3 move
    // one place up; a plain forward loop would read its own output and give {1, 1, 1, 1, 5}.
    Call("array_copy", {*a, Real(1), *a, Real(0), Real(3)});
    EXPECT_EQ(Reals(a), V({1, 1, 2, 3, 5}));  // to a higher index: the expected result
    RValue* b = Array({1, 2, 3, 4, 5});
    // The other direction: a loop running backwards would give {4, 4, 4, 4, 5}.
    Call("array_copy", {*b, Real(0), *b, Real(1), Real(3)});
    EXPECT_EQ(Reals(b), V({2, 3, 4, 4, 5}));  // guards reading items already overwritten
    RValue* c = Array({1, 2, 3, 4, 5});
    Call("array_copy", {*c, Real(0), *c, Real(2), Real(3)});
    EXPECT_EQ(Reals(c), V({3, 4, 5, 4, 5}));
    RValue* g = Array({1, 2, 3});
    Call("array_copy", {*g, Real(4), *g, Real(0), Real(3)});  // grows the block it reads from
    EXPECT_EQ(Reals(g), V({1, 2, 3, 0, 1, 2, 3}));
    RValue* d = Array({});
    RValue* s = Array({7, 8});
    // Source index -1 would land on target index 2, so source items 0 and 1 land on 3 and 4 and
    // the skipped place reads 0. The count of 99 does not lengthen the target beyond the last real
    // source item.
    Call("array_copy", {*d, Real(2), *s, Real(-1), Real(99)});  // missing source items are skipped
    EXPECT_EQ(Reals(d), V({0, 0, 0, 7, 8}));
    EXPECT_EQ(Call("array_copy", {*d, Real(0), *s, Real(0)}).error, "array_copy :: takes 5 arguments");
    EXPECT_EQ(Call("array_copy", {Real(0), Real(0), *s, Real(0), Real(1)}).error,
              "array_copy :: argument 0 is not an array");
    EXPECT_EQ(Call("array_copy", {*d, Real(0), Real(0), Real(0), Real(1)}).error,
              "array_copy :: argument 2 is not an array");
}

TEST_F(ArrayBuiltinsTest, EqualsUsesTheMathEpsilonAndRecurses) {
    auto equals = [&](RValue* x, RValue* y) {
        Outcome out = Call("array_equals", {*x, *y});
        EXPECT_EQ(out.result->Kind(), VALUE_BOOL);
        return out.result->real != 0;
    };
    // A difference of 0.000001 counts as equal and one of 0.001 does not.
    EXPECT_TRUE(equals(Array({1}), Array({1.000001})));
    EXPECT_FALSE(equals(Array({1}), Array({1.001})));
    EXPECT_FALSE(equals(Array({1}), Array({1, 2})));
    RValue* x = Array({1});
    RValue* y = Array({1});
    ArraySetElement(x, Array({2, 3}), nullptr, 1);
    ArraySetElement(y, Array({2, 3}), nullptr, 1);
    EXPECT_TRUE(equals(x, y));
    RValue four = Real(4);
    // Only the inner array of y changes, from {2, 3} to {2, 4}. The outer lengths and first items
    // still match, so the difference is found only by descending.
    ArraySetElement(&y->arr->items[1], &four, nullptr, 1);
    EXPECT_FALSE(equals(x, y));
    EXPECT_EQ(Call("array_equals", {*x}).error, "array_equals :: takes 2 arguments");
    EXPECT_EQ(Call("array_equals", {Real(1), *x}).error, "array_equals :: argument 0 is not an array");
    EXPECT_EQ(Call("array_equals", {*x, Real(1)}).error, "array_equals :: argument 1 is not an array");
}

// Guards endless recursion on arrays that hold themselves.
TEST_F(ArrayBuiltinsTest, EqualsEndsOnCycles) {
    RValue* x = Array({1});
    RValue* y = Array({1});
    // Each array holds itself as item 1, so comparing item 1 leads back to the pair already being
    // compared.
    ArraySetElement(x, x, nullptr, 1);
    ArraySetElement(y, y, nullptr, 1);
    EXPECT_TRUE(Call("array_equals", {*x, *y}).result->real != 0);
    // Break the cycles so the test's release leaves no live self-reference.
    RValue zero = Real(0);
    ArraySetElement(x, &zero, nullptr, 1);
    ArraySetElement(y, &zero, nullptr, 1);
}

// ---- sorting ---------------------------------------------------------------------

TEST_F(ArrayBuiltinsTest, SortByTheDefaultOrders) {
    RValue* a = Array({3, 1, 2, 1.000001, -5});
    RValue yes{};
    yes.real = 1;
    yes.kind = VALUE_BOOL;
    EXPECT_EQ(Call("array_sort", {*a, yes}).error, "");
    const V up = Reals(a);
    // Positions 1 and 2 hold 1 and 1.000001 and are left unchecked, so the test does not fix an
    // order between values that close.
    EXPECT_EQ(up[0], -5);
    EXPECT_EQ(up[3], 2);
    EXPECT_EQ(up[4], 3);
    // A zero second argument sorts downwards, a true one upwards.
    Call("array_sort", {*a, Real(0)});
    EXPECT_EQ(Reals(a)[0], 3);
    EXPECT_EQ(Reals(a)[4], -5);
    EXPECT_EQ(Call("array_sort", {Real(1), yes}).error, "array_sort :: argument 0 is not an array");
}

// Wraps a native function as a method value that array_sort can call. Value hands out the same
// object each time and adds no count of its own.
struct MethodValue {
    CScriptRef* method;
    explicit MethodValue(BuiltinFunctionHandler f) {
        method = new CScriptRef(0, VALUE_UNSET);
        method->nativeFunction = f;
    }
    RValue Value() const {
        RValue v{};
        v.obj = method;
        v.kind = VALUE_OBJECT;
        return v;
    }
};

TEST_F(ArrayBuiltinsTest, SortWithAComparatorMethod) {
    RValue* a = Array({3, 1, 4, 1, 5, 9, 2, 6});
    MethodValue comparator(DescendingComparator);
    EXPECT_EQ(Call("array_sort", {*a, comparator.Value()}).error, "");
    EXPECT_EQ(Reals(a), V({9, 6, 5, 4, 3, 2, 1, 1}));
    // Guards against a result that came out right without the comparator being asked.
    EXPECT_GT(g_comparatorCalls, 0);
}

// Guards a comparator error leaving the array half-moved or its items lost.
TEST_F(ArrayBuiltinsTest, AComparatorErrorLeavesTheArrayWhole) {
    RValue* a = Array({});
    for (int i = 0; i < 50; ++i) ArraySetElement(a, Text(std::to_string(i).c_str()), nullptr, i);
    MethodValue comparator(DescendingComparator);
    // Ordering 50 items takes at least 49 comparisons, so the error at the 21st call always
    // strikes in the middle of the sort.
    g_throwAfter = 20;
    EXPECT_EQ(Call("array_sort", {*a, comparator.Value()}).error, "comparator failed");
    ASSERT_EQ(a->arr->length, 50);
    for (int i = 0; i < 50; ++i) {
        // The items must be in their original order, not just all present: nothing of an
        // unfinished sort may reach the array.
        EXPECT_STREQ(a->arr->items[i].str->text, std::to_string(i).c_str());
        EXPECT_EQ(a->arr->items[i].str->refCount, 2);  // the array's and the test's
    }
}

// Guards a comparator that shrinks the array under the sort.
TEST_F(ArrayBuiltinsTest, AComparatorResizingTheArrayIsSafe) {
    RValue* a = Array({5, 3, 8, 1, 9, 2});
    MethodValue comparator(DescendingComparator);
    // From the first comparison on, the array has one item left, while the sort still has six
    // values to order.
    g_resizeDuringSort = a;
    EXPECT_EQ(Call("array_sort", {*a, comparator.Value()}).error, "");
    EXPECT_EQ(a->arr->length, 1);
    // The 9 began at index 4, past the end of the shortened array. It can end up at index 0 only
    // if the sort kept all six values apart from the array and then stored as many as still fit.
    EXPECT_EQ(Reals(a), V({9}));
}

// Guards the sort walking out of its range or never ending when the
// comparison is inconsistent.
TEST(ArrayQuickSort, AnyComparatorKeepsAPermutationAndEnds) {
    // The fixed seed makes every run use the same data and the same random comparison answers.
    std::mt19937 rng(7);
    for (int n : {0, 1, 2, 3, 8, 9, 40, 41, 200, 1000}) {
        std::vector<RValue> items(static_cast<size_t>(n));
        // Values from 0 to 16 give many duplicates in the longer lists.
        for (int i = 0; i < n; ++i) items[size_t(i)] = Real(double(rng() % 17));
        std::vector<double> before;
        for (const RValue& v : items) before.push_back(v.real);
        std::sort(before.begin(), before.end());

        // A proper order comes first, then "always less", "always greater" and a random answer
        // from -1 to 1. The last three contradict themselves, as a script's comparator may.
        std::vector<std::function<int32_t(const RValue&, const RValue&)>> comparators = {
            [](const RValue& x, const RValue& y) { return x.real < y.real ? -1 : (x.real > y.real ? 1 : 0); },
            [](const RValue&, const RValue&) { return -1; },
            [](const RValue&, const RValue&) { return 1; },
            [&](const RValue&, const RValue&) { return int32_t(rng() % 3) - 1; },
        };
        for (size_t k = 0; k < comparators.size(); ++k) {
            // The items are not put back between comparators, so each sort starts from what the
            // last one left.
            ArrayOps_QuickSort(items.data(), n, comparators[k]);
            std::vector<double> after;
            for (const RValue& v : items) after.push_back(v.real);
            // Only the proper order can promise a sorted result. For the others it is enough that
            // sorting both lists shows the same values, none lost or doubled.
            if (k == 0) {
                EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << n;
            }
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before) << "n=" << n << " comparator " << k;
        }
    }
}

// The argument count must be checked before an argument is read, as the list is empty here.
// array_length answers undefined where the other two raise an error.
TEST_F(ArrayBuiltinsTest, MissingArgumentsAreRefused) {
    EXPECT_EQ(Call("array_delete", {}).error, "array_delete :: takes 3 arguments");
    EXPECT_EQ(Call("array_resize", {}).error, "array_resize :: takes 2 arguments");
    EXPECT_EQ(Call("array_length", {}).result->Kind(), VALUE_UNDEFINED);
}

}  // namespace
