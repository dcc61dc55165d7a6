/*
 * Checks the String natives, whose positions and lengths count UTF-16 units although the text is
 * held as UTF-8 bytes. Most tests are tables of arguments and expected results, run against a
 * subject text or a String object. Non-ASCII subjects are used where byte, character and unit
 * counts differ, so a mix-up of the three shows as a wrong number. The last tests cover calling,
 * constructing, conversion to and from objects, and what set-up installs.
 */
#include <gtest/gtest.h>

#include <string>

#include "objmodel/char_tables.h"
#include "objmodel/string_test_support.h"

using namespace strtest;

namespace {

class StdStringTest : public StringObjectsTest {};

TEST_F(StdStringTest, ObjectHasUnitLengthIndexMembersAndCharacters)
{
    // The é takes two bytes, so this text has 6 bytes but 5 units.
    QvObjectBase* o = StringObject("h\xC3\xA9llo");
    EXPECT_EQ(Number(o, "length"), 5);
    for (const char* name : {"0", "1", "2", "3", "4"}) {
        RValue* member = Hold(Undefined());
        // The standard lookup sees just a placeholder for each index, undefined with flags 7. The
        // character itself, with flags 1, comes from GetOwnProperty below.
        StandardGetOwnProperty(o, member, name);
        EXPECT_EQ(member->Kind(), VALUE_UNDEFINED) << name;
        EXPECT_EQ(member->flags, 7u) << name;
    }
    RValue own = Undefined();
    GetOwnProperty(o, &own, "1");
    EXPECT_EQ(Text(own), "\xC3\xA9");
    EXPECT_EQ(own.flags, 1u);
    EXPECT_EQ(Text(*Get(o, "1")), "\xC3\xA9");
    EXPECT_EQ(o->prototype, g_StringPrototype);
    EXPECT_STREQ(o->className, "String");
}

TEST_F(StdStringTest, IndexReadsNeedCanonicalNames)
{
    QvObjectBase* o = StringObject("hello");
    struct Case {
        const char* name;
        // Names that are not the exact decimal form of a non-negative integer give unset. "7" is a
        // proper index past the end and gives undefined; "4" is the last character.
        uint32_t kind;
    } cases[] = {{"01", VALUE_UNSET}, {"-1", VALUE_UNSET}, {"1.5", VALUE_UNSET},
                 {"7", VALUE_UNDEFINED}, {"4", VALUE_STRING}};
    for (const Case& c : cases) {
        // Starting from undefined means an unset kind can only have been written by the call.
        RValue out = Undefined();
        StringGetOwnProperty(o, &out, c.name);
        EXPECT_EQ(out.Kind(), c.kind) << c.name;
    }
}

TEST_F(StdStringTest, AstralCharacterCountsTwoUnits)
{
    const char* grin = "\xF0\x9F\x98\x80";
    // One character of four UTF-8 bytes forms the surrogate pair D83D DE00, hence length 2. Unit 1
    // alone is the low half, returned as its own three-byte sequence, and unit 2 is past the end
    // and gives an empty text.
    QvObjectBase* o = StringObject(grin);
    EXPECT_EQ(Number(o, "length"), 2);
    EXPECT_EQ(Call(StringCharCodeAt, o, {Real(0)})->real, 0xD83D);
    EXPECT_EQ(Text(*Call(StringCharAt, o, {Real(1)})), "\xED\xB8\x80");
    EXPECT_EQ(Text(*Call(StringCharAt, o, {Real(2)})), "");
    EXPECT_EQ(Call(StringCharCodeAt, o, {Real(-1)})->real, 0);  // 0, not NaN
}

TEST_F(StdStringTest, FromCharCodeJoinsPairsAndStopsAtZero)
{
    // Codes are cut to whole numbers and reduced modulo 2^16: 65.9 gives 65, 65536 + 66 gives 66,
    // and -65536 + 67 gives 67. A zero code ends the text, so the 66 after it is dropped.
    struct Case {
        std::vector<double> codes;
        std::string text;
    } cases[] = {
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{65, 0, 66}, "A"},
        {{0x7F}, "\x7F"},
        {{65.9, 65536 + 66, -65536 + 67}, "ABC"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args;
        for (double d : c.codes) args.push_back(Real(d));
        EXPECT_EQ(Text(*Call(StringFromCharCode, nullptr, args)), c.text);
    }
}

TEST_F(StdStringTest, IndexOfAndLastIndexOfCountUnits)
{
    // The literal is split because the hex escape would otherwise swallow the letters after it.
    // The first character fills units 0 and 1, which puts "ab" at 2 and 5.
    const char* text = "\xF0\x9F\x98\x80" "abcab";
    // With no argument the search is for the text "undefined", which is not found. An empty search
    // text from 99 is held to the length, 3. A negative start for lastIndexOf gives -1 even though
    // the a is at 0.
    struct Case {
        ObjectNativeFunction f;
        const char* subject;
        std::vector<RValue> args;
        double expected;
    } cases[] = {
        {StringIndexOf, text, {}, -1},
        {StringIndexOf, text, {*Str("ab")}, 2},
        {StringIndexOf, text, {*Str("ab"), Real(3)}, 5},
        {StringIndexOf, "abc", {*Str(""), Real(99)}, 3},
        {StringIndexOf, "abc", {*Str("x")}, -1},
        {StringLastIndexOf, text, {*Str("ab")}, 5},
        {StringLastIndexOf, text, {*Str("ab"), Real(4)}, 2},
        {StringLastIndexOf, "abc", {*Str("a"), Real(-1)}, -1},
        {StringLastIndexOf, "abc", {*Str("")}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(On(c.subject, c.f, c.args)->real, c.expected) << c.subject;
}

TEST_F(StdStringTest, SliceAndSubstringClampUnitPositions)
{
    const RValue u = Undefined();
    // Slice counts negative positions from the end: -9 falls before the start and becomes 0, and
    // -3 becomes 2, giving "ab". Substring turns negatives into 0 and swaps reversed bounds, so
    // (3, 1) gives "bc" where slice gives nothing.
    struct Case {
        ObjectNativeFunction f;
        std::vector<RValue> args;
        std::string expected;
    } cases[] = {
        {StringSlice, {Real(1), Real(3)}, "bc"},
        {StringSlice, {Real(-2)}, "de"},
        {StringSlice, {Real(-9), Real(-3)}, "ab"},
        {StringSlice, {Real(3), Real(1)}, ""},
        {StringSlice, {Real(2), u}, "cde"},
        {StringSubstring, {Real(3), Real(1)}, "bc"},
        {StringSubstring, {Real(-5), Real(2)}, "ab"},
        {StringSubstring, {Real(2), Real(1e12)}, "cde"},  // saturates, not wraps
        {StringSubstring, {Real(1)}, "bcde"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(*On("abcde", c.f, c.args)), c.expected);
    // Units 1 and 2 are the two halves of one character, so the slice returns its four bytes
    // whole.
    EXPECT_EQ(Text(*On("a\xF0\x9F\x98\x80z", StringSlice, {Real(1), Real(3)})), "\xF0\x9F\x98\x80");
}

TEST_F(StdStringTest, ConcatLocaleCompareAndTrim)
{
    EXPECT_EQ(Text(*On("ab", StringConcat, {*Str("c"), Real(1), Undefined()})), "abc1undefined");
    EXPECT_EQ(On("a", StringLocaleCompare, {*Str("B")})->real, 1);  // byte order
    EXPECT_EQ(On("a", StringLocaleCompare, {*Str("a")})->real, 0);
    // The first byte of é, C3, is above the 61 of a, so a sorts first.
    EXPECT_EQ(On("a", StringLocaleCompare, {*Str("\xC3\xA9")})->real, -1);
    // The line separator and the no-break space are trimmed along with ASCII blanks; the space
    // between x and y stays.
    EXPECT_EQ(Text(*On(" \t\xE2\x80\xA8x y\xC2\xA0\r\n", StringTrim)), "x y");
    EXPECT_EQ(Text(*On("\x0Bx", StringTrim)), "\x0Bx");                   // vertical tab kept
    EXPECT_EQ(Text(*On("\xEF\xBB\xBFx ", StringTrim)), "\xEF\xBB\xBFx");  // U+FEFF kept
    EXPECT_EQ(Text(*On(" \t ", StringTrim)), "");
}

TEST_F(StdStringTest, CaseConversionMapsCodePoints)
{
    EXPECT_EQ(Text(*On("h\xC3\xA9llo W", StringToUpperCase)), "H\xC3\x89LLO W");
    EXPECT_EQ(Text(*On("H\xC3\x89LLO w", StringToLowerCase)), "h\xC3\xA9llo w");
}

TEST_F(StdStringTest, ToStringNeedsAStringObject)
{
    EXPECT_EQ(Text(*Call(StringToString, StringObject("abc"))), "abc");
    // The prototype carries toString but is not itself accepted as its this value.
    EXPECT_EQ(Raised([&] { Call(StringToString, g_StringPrototype); }), "TypeError: NoMessage");
    EXPECT_EQ(Raised([&] { Call(StringCharAt, nullptr, {Real(0)}); }), "TypeError: NoMessage");
}

TEST_F(StdStringTest, ConstructorCallsConvertAndConstructsWrap)
{
    // A missing argument gives the empty text, not "undefined".
    EXPECT_EQ(Text(*Call(StringCall, nullptr)), "");
    EXPECT_EQ(Text(*Call(StringCall, nullptr, {Real(2.5)})), "2.5");

    RValue* made = Hold(Undefined());
    RValue arg = *Str("xy");
    // The construct entry takes an array of values, whereas the natives take an array of pointers
    // to values.
    StringConstruct(*made, nullptr, nullptr, 1, &arg);
    ASSERT_EQ(made->Kind(), VALUE_OBJECT);
    EXPECT_EQ(Number(made->obj, "length"), 2);
    StringConstruct(*made, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Number(made->obj, "length"), 0);

    RValue* wrapped = Hold(Undefined());
    ASSERT_EQ(F_JS_ToObject(wrapped, *Str("abc")), 0);
    EXPECT_STREQ(wrapped->obj->className, "String");
    RValue* text = Hold(Undefined());
    // Wrapping and converting back must return the same text, which exercises the wrapper's
    // prototype link too.
    ASSERT_EQ(ToStringValue(text, *wrapped), kConvertOk);  // through the prototype's toString
    EXPECT_EQ(Text(*text), "abc");
}

TEST_F(StdStringTest, SetUpMakesThePrototypeAndConstructor)
{
    ASSERT_TRUE(GlobalObject->HasMember("String"));
    const RValue ctor = *GlobalObject->FindMember("String");
    ASSERT_EQ(ctor.Kind(), VALUE_OBJECT);
    // The constructor keeps its prototype in slot 0, and the value there carries no attribute
    // flags.
    const RValue* slot = FindSlotValue(ctor.obj, 0);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->obj, g_StringPrototype);
    EXPECT_EQ(slot->flags, 0u);
    EXPECT_EQ(Get(ctor.obj, "fromCharCode")->Kind(), VALUE_OBJECT);
    EXPECT_STREQ(g_StringPrototype->className, "[[String]]");
    for (const char* name : {"charAt", "split", "replace", "trim", "toLocaleUpperCase"})
        EXPECT_EQ(Get(g_StringPrototype, name)->Kind(), VALUE_OBJECT) << name;
    // The member exists as a function object, so the lookup succeeds and the error appears only
    // when it is called.
    RValue* locale = Get(g_StringPrototype, "toLocaleLowerCase");
    EXPECT_EQ(Raised([&] {
                  RValue r = Undefined();
                  CallFunctionObject(g_StringPrototype, g_StringPrototype, &r, locale->obj, 0, nullptr);
              }),
              "ReferenceError: unimplemented function");
}

}  // namespace
