/*
 * Exercises the script-visible behaviour of Array through the helpers of the standard-object
 * fixture. Arrays come from the constructor or ArrayOf, are changed through PutProperty or a
 * prototype method, and are read back as one text by Elements. Elements quotes strings and leaves
 * numbers bare, so a comparison checks element types as well as values. Refusals surface as script
 * errors, which ErrorText turns into text for Mentions to search. Compare and callback functions
 * are native lambdas that read args and answer through r.
 */
#include "objmodel/std_test_support.h"

#include <cmath>

using namespace stdtest;

namespace {

class ArrayTest : public StandardObjectsTest {
protected:
    QvObjectBase* ArrayCtor() { return Global("Array"); }
    // NaN equals nothing, itself included, so a value of another kind fails an EXPECT_EQ instead
    // of passing as some stray number.
    double Number(const RValue* v) { return v->Kind() == VALUE_REAL || v->Kind() == VALUE_BOOL ? v->real : NAN; }
};

TEST_F(ArrayTest, NewArrayWithCapacityHasLengthZeroAndAWritePastTheEndFillsTheGap)
{
    // A lone number is a capacity, not an element: the array starts with length 0.
    RValue* a = Construct(ArrayCtor(), {Real(5)});
    ASSERT_EQ(a->Kind(), VALUE_OBJECT);
    EXPECT_EQ(Number(Get(a->obj, "length")), 0);
    // The length becomes the written index plus one, 7 + 1 = 8, and the skipped indexes 0 to 6
    // read as undefined.
    PutProperty(a->obj, Real(9), "7", false);
    EXPECT_EQ(Number(Get(a->obj, "length")), 8);
    EXPECT_EQ(Elements(a->obj), "undefined,undefined,undefined,undefined,undefined,undefined,undefined,9");
    EXPECT_EQ(ArrayElementStore(a->obj)->slots[7].flags, 6u);
}

TEST_F(ArrayTest, ConstructorRefusesBadCapacitiesWithRangeError)
{
    // Guards: a negative, fractional or too large length must not size a store.
    for (RValue bad : {Real(-1), Real(1.5), Real(4294967296.0), Real(NAN), omtest::WithFlags(Real(0), 0)}) {
        if (bad.real == 0) continue;
        // 4294967296 is 2^32, one more than an unsigned 32-bit length can hold. NaN gets this far
        // because it compares unequal to 0.
        EXPECT_TRUE(Mentions(ErrorText([&] { Construct(ArrayCtor(), {bad}); }), "RangeError: NoMessage")) << bad.real;
    }
    // An integer value carries its number in i32 and not in real, so the refusal has to cover this
    // kind as well as doubles.
    RValue i32{};
    i32.i32 = -1;
    i32.kind = VALUE_INT32;
    EXPECT_TRUE(Mentions(ErrorText([&] { Construct(ArrayCtor(), {i32}); }), "RangeError"));
}

TEST_F(ArrayTest, ConstructorWithItemsOrANonNumberHoldsThem)
{
    // A lone argument that is not a number becomes the first element instead of a capacity.
    RValue* one = Construct(ArrayCtor(), {*values.Hold(Str("x"))});
    EXPECT_EQ(Elements(one->obj), "'x'");
    // Several numbers are elements, and a plain call builds an array just as construction does.
    RValue* three = Call(ArrayCtor(), nullptr, {Real(1), Real(2), Real(3)});
    EXPECT_EQ(Elements(three->obj), "1,2,3");
    RValue isArray = *Get(ArrayCtor(), "isArray");
    EXPECT_EQ(Call(isArray.obj, nullptr, {*three})->real, 1.0);
    EXPECT_EQ(Call(isArray.obj, nullptr, {Obj(NewPlainObject())})->real, 0.0);
}

TEST_F(ArrayTest, SettingLengthShrinksButNeverLengthens)
{
    QvObjectBase* a = ArrayOf({Real(1), Real(2), Real(3), Real(4), Real(5)});
    PutProperty(a, Real(2), "length", false);
    EXPECT_EQ(Elements(a), "1,2");
    // Standard JavaScript would report 10 after this write; here a length above the current one
    // leaves the array at 2.
    PutProperty(a, Real(10), "length", false);
    EXPECT_EQ(Number(Get(a, "length")), 2);
}

TEST_F(ArrayTest, ElementReadsPastTheLengthAreUndefinedAndNamesAreOrdinary)
{
    QvObjectBase* a = ArrayOf({Real(1)});
    EXPECT_EQ(Get(a, "3")->Kind(), VALUE_UNDEFINED);
    PutProperty(a, *values.Hold(Str("v")), "name", false);
    EXPECT_EQ(Text(*Get(a, "name")), "v");
    // A named member lives beside the elements and does not count towards the length.
    EXPECT_EQ(Number(Get(a, "length")), 1);
}

TEST_F(ArrayTest, GetAndPutElementValueTakeNumberAndTextKeys)
{
    QvObjectBase* a = ArrayOf({Real(1), Real(2)});
    ArrayPutElementValue(Obj(a), Real(1), Real(7));
    RValue* out = values.Fresh();
    // The text "1" must reach the same element that the number 1 wrote above.
    ArrayGetElementValue(Obj(a), *values.Hold(Str("1")), out);
    EXPECT_EQ(out->real, 7);
    // out still holds 7 from the previous read, so the check below also proves that a read past
    // the end overwrites its result.
    ArrayGetElementValue(Obj(a), Real(5), out);
    EXPECT_EQ(out->Kind(), VALUE_UNDEFINED);
}

TEST_F(ArrayTest, SortDefaultPutsUndefinedLastAndCompareFunctionOfHalfRaisesNothing)
{
    QvObjectBase* a = ArrayOf({Real(3), Undefined(), Real(1)});
    Method(a, "sort");
    EXPECT_EQ(Elements(a), "1,3,undefined");

    QvObjectBase* words = ArrayOf({*values.Hold(Str("b")), *values.Hold(Str("c")), *values.Hold(Str("a"))});
    Method(words, "sort");
    EXPECT_EQ(Elements(words), "'a','b','c'");

    // A result of 0.5 is neither a whole number nor a boolean. The test asks for no error and
    // leaves the resulting order open.
    CFunctionObject* half = omtest::NewNative([](RValue& r, CInstance*, CInstance*, int32_t, RValue*) { r = Real(0.5); });
    QvObjectBase* b = ArrayOf({Real(2), Real(1)});
    EXPECT_EQ(ErrorText([&] { Method(b, "sort", {Obj(half)}); }), "");
    EXPECT_TRUE(Mentions(ErrorText([&] { Method(b, "sort", {Real(1)}); }),
                         "Could not call comparison function from Array.prototype.sort"));
}

TEST_F(ArrayTest, SortWithCompareFunctionOrdersDescending)
{
    CFunctionObject* desc = omtest::NewNative([](RValue& r, CInstance*, CInstance*, int32_t, RValue* args) {
        // A positive result moves the second argument forward: for 2 and 9 it is 9 - 2 = 7, so 9
        // comes first.
        r = Real(args[1].real - args[0].real);
    });
    QvObjectBase* a = ArrayOf({Real(2), Real(9), Real(4), Real(7)});
    Method(a, "sort", {Obj(desc)});
    EXPECT_EQ(Elements(a), "9,7,4,2");
}

TEST_F(ArrayTest, ConcatJoinAndSearch)
{
    QvObjectBase* a = ArrayOf({Real(1), Real(2)});
    // The array argument is spread into its elements, while the plain number 4 arrives as the
    // string '4', which is why Elements quotes it.
    RValue* c = Method(a, "concat", {Obj(ArrayOf({Real(3)})), Real(4)});
    EXPECT_EQ(Elements(c->obj), "1,2,3,'4'");
    EXPECT_EQ(Text(*Method(c->obj, "join", {*values.Hold(Str("-"))})), "1-2-3-4");
    EXPECT_EQ(Text(*Method(c->obj, "toString")), "1,2,3,4");
    EXPECT_EQ(Method(a, "indexOf", {Real(2)})->real, 1);
    EXPECT_EQ(Method(a, "indexOf", {Real(1), Real(-1)})->real, -1);  // negative from searches nothing
    EXPECT_EQ(Method(a, "lastIndexOf", {Real(1)})->real, 0);
    // The 1 sits at index 0, yet the result is -1: a negative start is not counted back from the
    // end.
    EXPECT_EQ(Method(a, "lastIndexOf", {Real(1), Real(-1)})->real, -1);
}

TEST_F(ArrayTest, StackAndQueueMethods)
{
    QvObjectBase* a = ArrayOf({Real(1), Real(2), Real(3)});
    // push and unshift answer with the new length, pop and shift with the element they removed.
    EXPECT_EQ(Method(a, "push", {Real(4)})->real, 4);
    EXPECT_EQ(Method(a, "pop")->real, 4);
    EXPECT_EQ(Method(a, "shift")->real, 1);
    EXPECT_EQ(Elements(a), "2,3");
    EXPECT_EQ(Method(a, "unshift", {Real(0), Real(1)})->real, 4);
    EXPECT_EQ(Elements(a), "0,1,2,3");
    Method(a, "reverse");
    EXPECT_EQ(Elements(a), "3,2,1,0");
    // From index 1 of 3,2,1,0 two elements are removed and 8 takes their place, so 2,1 is returned
    // and 3,8,0 remains.
    RValue* removed = Method(a, "splice", {Real(1), Real(2), Real(8)});
    EXPECT_EQ(Elements(removed->obj), "2,1");
    EXPECT_EQ(Elements(a), "3,8,0");
    // Unlike the start index of the searches, a negative slice start counts from the end: 3 - 2 =
    // 1.
    EXPECT_EQ(Elements(Method(a, "slice", {Real(-2)})->obj), "8,0");
}

TEST_F(ArrayTest, PopOnAnEmptyNonArrayCreatesNoLength)
{
    QvObjectBase* o = NewPlainObject();
    EXPECT_EQ(Call(Get(g_ArrayPrototype, "pop")->obj, o)->Kind(), VALUE_UNDEFINED);
    RValue own;
    GetOwnProperty(o, &own, "length");
    // GetOwnProperty reports a missing property as VALUE_UNSET, which tells it apart from a length
    // that exists but is undefined.
    EXPECT_EQ(own.Kind(), VALUE_UNSET);
}

TEST_F(ArrayTest, CallbackMethods)
{
    CFunctionObject* even = omtest::NewNative([](RValue& r, CInstance*, CInstance*, int32_t, RValue* args) {
        r = Bool(std::fmod(args[0].real, 2) == 0);
    });
    CFunctionObject* add = omtest::NewNative([](RValue& r, CInstance*, CInstance*, int32_t, RValue* args) {
        r = Real(args[0].real + args[1].real);
    });
    QvObjectBase* a = ArrayOf({Real(1), Real(2), Real(4)});
    EXPECT_EQ(Method(a, "every", {Obj(even)})->real, 0);
    EXPECT_EQ(Method(a, "some", {Obj(even)})->real, 1);
    EXPECT_EQ(Elements(Method(a, "filter", {Obj(even)})->obj), "2,4");
    EXPECT_EQ(Elements(Method(a, "map", {Obj(even)})->obj), "false,true,true");
    // Without a start value the sum is 1 + 2 + 4 = 7; the start value 10 below makes it 17.
    EXPECT_EQ(Method(a, "reduce", {Obj(add)})->real, 7);
    EXPECT_EQ(Method(a, "reduceRight", {Obj(add), Real(10)})->real, 17);
    EXPECT_TRUE(Mentions(ErrorText([&] { Method(a, "forEach", {Real(3)}); }),
                         "Could not call comparison function from Array.prototype.forEach"));
    // A missing callback is refused with the same message as one that is not callable.
    EXPECT_TRUE(Mentions(ErrorText([&] { Method(a, "reduce"); }),
                         "Could not call comparison function from Array.prototype.reduce"));
}

TEST_F(ArrayTest, HugeIndexIsARangeErrorNotAnAllocation)
{
    // Guards the unbounded growth: index and length writes from script code.
    QvObjectBase* a = ArrayOf({});
    // 2000000000 still fits a signed 32-bit integer and 4000000000 fits just an unsigned one, so
    // the two writes cover both ranges.
    EXPECT_TRUE(Mentions(ErrorText([&] { PutProperty(a, Real(1), "2000000000", false); }), "RangeError"));
    EXPECT_TRUE(Mentions(ErrorText([&] { PutProperty(a, Real(4000000000.0), "length", false); }), "RangeError"));
    // A refused write must leave the array as it was, not with a length it has no elements for.
    EXPECT_EQ(Number(Get(a, "length")), 0);
}

}  // namespace
