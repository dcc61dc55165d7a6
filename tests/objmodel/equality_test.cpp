// LooseEquals, StrictEquals and CompareLessThan: the kind rules, the
// conversions of mixed pairs, string order by code point, NaN, and the
// TypeErrors of failed conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "objmodel/equality.h"
#include "objmodel/objmodel_test_support.h"
#include "support/value_builders.h"

using namespace omtest;

namespace {

using testvals::kNaN;
using testvals::kInf;

// Values of a table that own their strings.
class Values {
public:
    // Runs at the end of the test, after the comparisons that use the strings.
    ~Values()
    {
        for (RValue& v : held_) ReleaseValue(&v);
    }
    // The value is returned by copy, so later growth of held_ does not disturb a table already
    // built from it. held_ does the releasing: a caller must not release the result, nor use it
    // after this object is gone.
    RValue Str(const char* text)
    {
        RValue v = Undefined();
        CreateStringValue(&v, text);
        held_.push_back(v);
        return v;
    }

private:
    std::vector<RValue> held_;
};

RValue Kind(uint32_t kind) { return testvals::OfKind(kind); }

// A native function has no room for captured state, so the answer travels through this global. It
// is read at call time, which means a test must set it before comparing and that all NumberLike
// objects answer the same number.
double g_valueOf = 0;
void ValueOfNative(QvObjectBase*, QvObjectBase*, RValue* result, int32_t, RValue**) { *result = Real(g_valueOf); }

// A struct whose "valueOf" answers g_valueOf.
QvObjectBase* NumberLike()
{
    QvObjectBase* o = NewPlainObject();
    o->AddObjectMember("valueOf", g_ObjectModelServices.newNativeFunction(ValueOfNative, 0), 6);
    return o;
}

// The helpers call the comparison, check its return code and the kind of its result, and hand back
// a plain number or text, so that the tables below need only state values.
class EqualityTest : public ObjectModelTest {
protected:
    // The "message" of the exception left by a throw nobody caught.
    static std::string ThrownMessage()
    {
        // The script exception stays in g_ScriptException after the C++ exception has been caught,
        // so the message can still be read here. The kind and pointer are checked first because a
        // script may throw values that are not objects.
        const RValue& e = g_ScriptException.exception;
        if (e.Kind() != VALUE_OBJECT || e.obj == nullptr) return "<no error object>";
        RValue message;
        GetOwnProperty(e.obj, &message, "message");
        return Text(message);
    }
    std::string LooseError(const RValue& x, const RValue& y)
    {
        RValue r = Undefined();
        try {
            LooseEquals(&r, x, y);
        } catch (const QvZSLException&) {
            return ThrownMessage();
        }
        return "<no error>";
    }
    // LooseEquals reports success by returning 0 and puts its answer in r as the real 1.0 or 0.0,
    // not as a bool.
    double Loose(const RValue& x, const RValue& y)
    {
        RValue r = Undefined();
        EXPECT_EQ(LooseEquals(&r, x, y), 0);
        EXPECT_EQ(r.Kind(), VALUE_REAL);
        return r.real;
    }
    // 1, 0, or -1 for undefined.
    int Less(const RValue& x, const RValue& y, bool leftFirst = true)
    {
        RValue r = Undefined();
        EXPECT_EQ(CompareLessThan(&r, x, y, leftFirst), 0);
        // Undefined is a proper answer of the comparison, given when NaN is involved, so it is
        // sorted out before the check for a real.
        if (r.Kind() == VALUE_UNDEFINED) return -1;
        EXPECT_EQ(r.Kind(), VALUE_REAL);
        return r.real != 0 ? 1 : 0;
    }
};

// One row of a comparison table. For the equality tests expected means "equal", for the number
// ordering test it means "x is less than y"; what is printed when the row fails.
struct Pair {
    RValue x, y;
    bool expected;
    const char* what;
};

TEST_F(EqualityTest, LooseEqualsFollowsTheKindRules)
{
    Values v;
    QvObjectBase* object = NewPlainObject();
    RValue array = Kind(VALUE_ARRAY);
    // Mixed pairs are brought to numbers first: in "1" == true, true becomes 1 and the text reads
    // as 1, so they are equal. The int64 pair 2^60 and 2^60 + 1 would round to the same double, so
    // a comparison through doubles would wrongly call them equal.
    const Pair pairs[] = {
        {Kind(VALUE_NULL), Kind(VALUE_UNDEFINED), true, "null == undefined"},
        {Kind(VALUE_UNDEFINED), Kind(VALUE_NULL), true, "undefined == null"},
        {Kind(VALUE_UNDEFINED), testvals::Bool(false), false, "undefined != false (false becomes 0)"},
        {Kind(VALUE_NULL), Real(0), false, "null != 0"},
        {v.Str("1"), Real(1), true, "\"1\" == 1"},
        {Real(1), v.Str("1"), true, "1 == \"1\""},
        {v.Str("NaN"), Real(kNaN), false, "a string never equals NaN"},
        {Real(kNaN), Real(kNaN), false, "NaN != NaN"},
        {Real(0.0), Real(-0.0), true, "+0 == -0"},
        {v.Str("ab"), v.Str("ab"), true, "identical texts"},
        {v.Str("ab"), v.Str("abc"), false, "different texts"},
        {testvals::Bool(true), Real(1), true, "true == 1"},
        {v.Str("1"), testvals::Bool(true), true, "\"1\" == true"},
        {testvals::Bool(true), testvals::Bool(true), true, "bool payloads"},
        {Obj(object), Obj(object), true, "the same object"},
        {Obj(object), Obj(NewPlainObject()), false, "two objects"},
        {array, array, false, "arrays equal nothing, not even themselves"},
        {Kind(VALUE_PTR), Kind(VALUE_PTR), false, "pointers equal nothing"},
        {Obj(object), Kind(VALUE_NULL), false, "an object is not null"},
        // Mended: numbers of the integer kinds compare by value.
        {testvals::Int32(3), testvals::Int32(3), true, "int32 3 == int32 3"},
        {testvals::Int32(3), Real(3), true, "int32 3 == 3.0"},
        {testvals::Int64(int64_t{1} << 60), testvals::Int64((int64_t{1} << 60) + 1), false, "int64 exactly"},
        {testvals::Int32(5), v.Str("5"), true, "int32 5 == \"5\""},
    };
    for (const Pair& p : pairs) EXPECT_EQ(Loose(p.x, p.y), p.expected ? 1.0 : 0.0) << p.what;
}

TEST_F(EqualityTest, LooseEqualsConvertsObjectsThroughValueOf)
{
    Values v;
    g_valueOf = 5;
    QvObjectBase* five = NumberLike();
    EXPECT_EQ(Loose(Obj(five), Real(5)), 1.0);
    // Both sides need converting here: the object gives 5 through valueOf, and the text "5" then
    // reads as the number 5.
    EXPECT_EQ(Loose(v.Str("5"), Obj(five)), 1.0);
    EXPECT_EQ(Loose(Obj(five), Real(6)), 0.0);
    EXPECT_EQ(Loose(Obj(five), Kind(VALUE_UNDEFINED)), 0.0);  // no conversion against undefined
}

TEST_F(EqualityTest, FailedConversionsRaiseTypeErrors)
{
    Values v;
    QvObjectBase* bare = NewPlainObject();
    bare->prototype = nullptr;  // no "valueOf", no "toString"
    EXPECT_EQ(LooseError(Real(1), Obj(bare)), "Failed to convert right-hand-side of == to a primitive.");
    // The exception outlives the catch in LooseError. Clearing it makes sure the next message
    // comes from the next comparison.
    ScriptException_Reset();
    EXPECT_EQ(LooseError(Obj(bare), v.Str("x")), "Failed to convert left-hand-side of == to a primitive.");
    ScriptException_Reset();
    RValue r = Undefined();
    try {
        CompareLessThan(&r, Real(1), Obj(bare), true);
        ADD_FAILURE() << "no error";
    } catch (const QvZSLException&) {
        EXPECT_EQ(ThrownMessage(), "Comparison failed to convert left argument to primitive value.");
    }
}

TEST_F(EqualityTest, StrictEqualsComparesNumbersAcrossKindsAndNothingElse)
{
    Values v;
    QvObjectBase* object = NewPlainObject();
    RValue array = Kind(VALUE_ARRAY);
    // No text is converted to a number here, so 1 and "1" differ. Bool does count as a number,
    // unlike in JavaScript, so true === 1.0 holds. As with loose equality, two int64 values must
    // be compared as integers to keep 2^60 and 2^60 + 1 apart.
    const Pair pairs[] = {
        {testvals::Int32(3), testvals::Int32(3), true, "int32 3 === int32 3"},
        {testvals::Int32(3), Real(3), true, "int32 3 === 3.0"},
        {Real(3), testvals::Int32(3), true, "3.0 === int32 3"},
        {testvals::Bool(true), Real(1), true, "true === 1.0"},
        {Real(1), testvals::Bool(true), true, "1.0 === true"},
        {testvals::Int64(7), Real(7), true, "int64 7 === 7.0"},
        {testvals::Int64((int64_t{1} << 60) + 1), testvals::Int64(int64_t{1} << 60), false, "int64 exactly"},
        {Real(kNaN), Real(kNaN), false, "NaN"},
        {Real(0.0), Real(-0.0), true, "+0 === -0"},
        {Real(1), v.Str("1"), false, "1 !== \"1\""},
        {v.Str("a"), v.Str("a"), true, "texts"},
        {Kind(VALUE_UNDEFINED), Kind(VALUE_UNDEFINED), true, "undefined"},
        {Kind(VALUE_NULL), Kind(VALUE_NULL), true, "null"},
        {Kind(VALUE_NULL), Kind(VALUE_UNDEFINED), false, "null !== undefined"},
        {Obj(object), Obj(object), true, "an object with itself"},
        {array, array, false, "an array with itself"},
    };
    for (const Pair& p : pairs) EXPECT_EQ(StrictEquals(p.x, p.y), p.expected) << p.what;
}

TEST_F(EqualityTest, CompareLessThanOrdersStringsByCodePoint)
{
    Values v;
    struct Case {
        const char* x;
        const char* y;
        int expected;
    };
    // A text that is a prefix of the other is the smaller one, and equal texts are not less. In
    // UTF-16 U+10000 starts with the surrogate D800, which is below FFFF, so ordering by code
    // units would swap the last two answers; UTF-8 bytes and code points agree.
    const Case cases[] = {
        {"abc", "abd", 1}, {"ab", "abc", 1},  {"abc", "ab", 0}, {"", "", 0},
        {"", "a", 1},      {"abc", "abc", 0}, {"b", "abc", 0},
        // U+10000 (4 bytes) is above U+FFFF (3 bytes), whatever UTF-16 would say.
        {"\xEF\xBF\xBF", "\xF0\x90\x80\x80", 1},
        {"\xF0\x90\x80\x80", "\xEF\xBF\xBF", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Less(v.Str(c.x), v.Str(c.y)), c.expected) << c.x << " < " << c.y;
}

TEST_F(EqualityTest, CompareLessThanOfNumbersAndNaN)
{
    Values v;
    // Zeros of either sign are equal, so neither is less. Null and false both convert to 0 and are
    // therefore below 1.
    const Pair numbers[] = {
        {Real(1), Real(2), true, "1 < 2"},
        {Real(2), Real(1), false, "2 < 1"},
        {Real(0.0), Real(-0.0), false, "+0 < -0"},
        {Real(-kInf), Real(-kInf), false, "-inf < -inf"},
        {Real(-kInf), Real(0), true, "-inf < 0"},
        {Real(0), Real(kInf), true, "0 < inf"},
        {Real(kInf), Real(kInf), false, "inf < inf"},
        {Real(1), v.Str("2"), true, "1 < \"2\""},
        {testvals::Bool(false), testvals::Int32(1), true, "false < int32 1"},
        {Kind(VALUE_NULL), Real(1), true, "null < 1"},
    };
    for (const Pair& p : numbers) EXPECT_EQ(Less(p.x, p.y), p.expected ? 1 : 0) << p.what;
    // NaN on either side makes the answer undefined, which Less reports as -1 to keep it apart
    // from a plain "not less". An undefined operand converts to NaN and ends the same way.
    EXPECT_EQ(Less(Real(kNaN), Real(1)), -1);
    EXPECT_EQ(Less(Real(1), Real(kNaN)), -1);
    EXPECT_EQ(Less(Kind(VALUE_UNDEFINED), Real(1)), -1);
    EXPECT_EQ(Less(v.Str("x"), Real(1)), -1);  // "x" reads as NaN
}

TEST_F(EqualityTest, CompareLessThanConvertsObjectsInTheAskedOrder)
{
    g_valueOf = 3;
    QvObjectBase* three = NumberLike();
    EXPECT_EQ(Less(Obj(three), Real(4), true), 1);
    // The flag changes only which operand is converted first, not their roles: this still asks
    // whether 4 < 3, so the answer is 0.
    EXPECT_EQ(Less(Real(4), Obj(three), false), 0);
}

}  // namespace
