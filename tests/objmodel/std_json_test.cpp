/*
 * Checks JSON.parse and JSON.stringify by calling their native functions with built values, and
 * the shape of the JSON global through its members. Text goes in through Parse and comes out as
 * script values whose kinds, flags and class names are inspected; Stringify takes values the other
 * way. A raised error is caught and compared as one "name: message" string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_object.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/standard_setup.h"
#include "objmodel/std_array.h"
#include "objmodel/std_json.h"
#include "objmodel/std_test_support.h"

using namespace omtest;

namespace {

class JsonObjectTest : public stdtest::SomeStandardObjectsTest {
protected:
    // The array set-up is needed as well, since parsed lists are checked as objects of class
    // Array.
    JsonObjectTest() : SomeStandardObjectsTest({InitArrayObject, InitJSONObject}) {}

    RValue Call(ObjectNativeFunction f, std::vector<RValue> args) { return CallNative(f, nullptr, std::move(args)); }
    RValue Parse(const char* text) { return Call(JsonParse, {Str(text)}); }
    std::string Stringify(const RValue& v) { return Text(Call(JsonStringify, {v})); }

    // The error a parse raised ("name: message"), or "" when none.
    std::string ParseError(std::vector<RValue> args)
    {
        return stdtest::CatchThrown([&] { Call(JsonParse, std::move(args)); }).Text();
    }

    // Reads the element store directly instead of by property lookup, so the flags of the stored
    // slot can be checked. A missing store or an index past the end gives an unset value; i must
    // not be negative.
    static RValue Element(QvObjectBase* array, int32_t i)
    {
        QvObjectBase* store = ArrayElementStore(array);
        return store != nullptr && i < store->slotCount ? store->slots[i] : RValue{{0.0}, 0, VALUE_UNSET};
    }
};

TEST_F(JsonObjectTest, ParseErrors)
{
    // Positions count from 0: in "[1,2] x" the x is the seventh character, hence pos 6, and in
    // "[1,}" the brace is at 3. Text that merely ends too early, the empty text included, gets the
    // message without a position.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"[1,2] x", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 6 of input"},
        {"[1,}", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
        {"[1,2", "SyntaxError: JSON.parse - error parsing input data"},
        {"{\"a\":", "SyntaxError: JSON.parse - error parsing input data"},
        {"", "SyntaxError: JSON.parse - error parsing input data"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseError({Str(c.text)}), c.error) << c.text;
    // No argument parses the text "undefined".
    EXPECT_EQ(ParseError({}), "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 0 of input");
}

// A top-level number or literal is complete at the end of the text (json-c
// is given the terminator, without which it waits for more digits).
TEST_F(JsonObjectTest, ParseScalars)
{
    RValue n = Parse("123");
    ASSERT_EQ(n.Kind(), VALUE_REAL);
    EXPECT_EQ(n.real, 123);
    EXPECT_EQ(Parse(" 1.5 ").real, 1.5);
    // Parsing leaves no separate boolean kind: true becomes the real 1, so it cannot be told from
    // the number afterwards.
    RValue t = Parse("true");
    EXPECT_EQ(t.Kind(), VALUE_REAL);
    EXPECT_EQ(t.real, 1);
    RValue null = Parse("null");
    // null is a pointer value that holds nullptr, not undefined and not an object.
    EXPECT_EQ(null.Kind(), VALUE_PTR);
    EXPECT_EQ(null.ptr, nullptr);
    EXPECT_EQ(Text(Parse("\"abc\"")), "abc");
    // A string wrapped in these two marks becomes a 64-bit integer instead of text. Sixteen f
    // digits set all 64 bits, which reads as -1 when signed.
    RValue big = Parse("\"@i64@ffffffffffffffff$i64$\"");
    ASSERT_EQ(big.Kind(), VALUE_INT64);
    EXPECT_EQ(big.i64, -1);
    EXPECT_EQ(Parse("4294967296").real, 4294967296.0);  // not cut to 32 bits
}

TEST_F(JsonObjectTest, ParseNestedDocument)
{
    RValue doc = Parse("{\"a\": [1, {\"b\": true}], \"c\": \"x\"}");
    ASSERT_EQ(doc.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(doc.obj->className, "Object");
    const RValue* a = doc.obj->FindMember("a");
    // ASSERT ends the test here, before the lines below would follow a null pointer.
    ASSERT_TRUE(a != nullptr && a->Kind() == VALUE_OBJECT);
    // Members of a parsed object carry flags 7, while elements of a parsed array carry 6, as
    // checked further down.
    EXPECT_EQ(a->flags, 7u);
    EXPECT_STREQ(a->obj->className, "Array");
    RValue length;
    GetPropertyValue(a->obj, &length, "length");
    EXPECT_EQ(length.real, 2);
    RValue first = Element(a->obj, 0);
    EXPECT_EQ(first.Kind(), VALUE_REAL);
    EXPECT_EQ(first.real, 1);
    EXPECT_EQ(first.flags, 6u);
    RValue second = Element(a->obj, 1);
    ASSERT_EQ(second.Kind(), VALUE_OBJECT);
    const RValue* b = second.obj->FindMember("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Kind(), VALUE_REAL);
    EXPECT_EQ(b->real, 1);
    EXPECT_EQ(Text(*doc.obj->FindMember("c")), "x");
}

TEST_F(JsonObjectTest, StringifyValues)
{
    EXPECT_EQ(Stringify(Undefined()), "null");
    EXPECT_EQ(Stringify(Real(1.5)), "1.5");
    // The quote inside the text comes out with a backslash before it, and the whole is wrapped in
    // quotes of its own.
    EXPECT_EQ(Stringify(Str("a\"b")), "\"a\\\"b\"");
    QvObjectBase* o = NewPlainObject();
    o->AddRealMember("k", 2);
    o->AddObjectMember("m", NewNativeFunction(JsonParse, 0, false));  // a method is left out
    EXPECT_EQ(Stringify(Obj(o)), "{ \"k\": 2.0 }");
    // Only the first argument counts.
    EXPECT_EQ(Text(Call(JsonStringify, {Real(3), Str("replacer"), Real(4)})), "3.0");
    EXPECT_EQ(Text(Call(JsonStringify, {})), "null");
}

// Arrays parsed from a document write back as JSON arrays, not as their
// length accessor and element store.
TEST_F(JsonObjectTest, ArrayObjectsRoundTrip)
{
    RValue doc = Parse("{\"list\": [1, \"two\", null]}");
    // The 1 returns as 1.0 because numbers are held as reals and whole ones are written with a
    // decimal. The null in the list survives both ways.
    EXPECT_EQ(Stringify(doc), "{ \"list\": [ 1.0, \"two\", null ] }");
}

// A struct that holds itself is written with null where the cycle closes
// instead of recursing without end.
TEST_F(JsonObjectTest, CyclesBecomeNull)
{
    QvObjectBase* a = NewPlainObject();
    QvObjectBase* b = NewPlainObject();
    a->AddObjectMember("b", b);
    b->AddObjectMember("a", a);
    a->AddRealMember("n", 1);
    const std::string text = Stringify(Obj(a));
    // Writing starts at a, goes to b and meets a again, so the null belongs inside b. Searching
    // for this fragment leaves open whether "b" or "n" is written first.
    EXPECT_NE(text.find("\"b\": { \"a\": null }"), std::string::npos) << text;
    // A shared, non-cyclic struct is written each time it appears.
    QvObjectBase* shared = NewPlainObject();
    shared->AddRealMember("v", 3);
    QvObjectBase* holder = NewPlainObject();
    holder->AddObjectMember("x", shared);
    holder->AddObjectMember("y", shared);
    const std::string twice = Stringify(Obj(holder));
    // x and y refer to one object, but it does not contain itself. Having been written before is
    // no reason for null; only an object that is still being written closes a cycle.
    EXPECT_EQ(twice.find("null"), std::string::npos) << twice;
}

TEST_F(JsonObjectTest, SetUpShape)
{
    const RValue* global = GlobalObject->FindMember("JSON");
    ASSERT_TRUE(global != nullptr && global->Kind() == VALUE_OBJECT);
    // Flag bit 1 marks a member as enumerable. Neither the 0 of the global nor the 6 of its
    // methods has it, so enumeration passes over both.
    EXPECT_EQ(global->flags, 0u);
    EXPECT_STREQ(global->obj->className, "JSON");
    EXPECT_EQ(global->obj->prototype, g_ObjectPrototype);
    for (const char* name : {"parse", "stringify"}) {
        const RValue* m = global->obj->FindMember(name);
        ASSERT_TRUE(m != nullptr && m->Kind() == VALUE_OBJECT) << name;
        EXPECT_EQ(m->flags, 6u);
        // length is 0 for both, even though each reads its first argument.
        EXPECT_EQ(m->obj->FindMember("length")->real, 0);
    }
}

}  // namespace
