// Script values and maps through json_stringify / json_parse and
// json_encode / json_decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/json_builtin_fixture.h"
#include "data/json_convert.h"
#include "data/ds_test_values.h"
#include "support/value_builders.h"

namespace {

using testvals::Int64;

RValue NullPointer() { return testvals::OfKind(VALUE_PTR); }

// Finds an entry by its text key in the map with this index, and gives null when there is no such
// map or key. The pointer leads into the map's own entry, so it must not be used after that entry
// is deleted or the map destroyed.
const RValue* MapValue(int32_t map, const char* key)
{
    DsText k(key);
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) return nullptr;
    DsMapEntry* e = m->Find(k);
    return e != nullptr ? &e->value : nullptr;
}

}  // namespace

// ---- json_stringify -----------------------------------------------------------

struct StringifyCase {
    // One value with its exact expected text; what names the case when a check fails.
    const char* what;
    RValue value;
    const char* text;
};

TEST_F(JsonBuiltinTest, StringifyScalarsAndJsonCReadsEveryText)
{
    // Int64 values print in three ways. Below INT32_MAX they are plain digits; at INT32_MAX the
    // value goes through a double, hence the ".0". Past 2^53 a double cannot hold each whole
    // number, so the bits are written in hex inside a marked string: 2^53 + 1 is 20000000000001,
    // and its negative is the two's complement ffdfffffffffffff.
    const StringifyCase cases[] = {
        {"real", DsReal(1.5), "1.5"},
        {"int32", DsInt32(-7), "-7"},
        {"bool true", DsBool(true), "true"},
        {"bool false", DsBool(false), "false"},
        {"undefined", DsUndefined(), "null"},
        {"null pointer", NullPointer(), "null"},
        {"int64 in int range", Int64(2147483646), "2147483646"},
        {"int64 at int32 max takes the double", Int64(2147483647), "2147483647.0"},
        {"int64 2^53 + 1", Int64((int64_t{1} << 53) + 1), "\"@i64@20000000000001$i64$\""},
        {"negative int64 past double", Int64(-((int64_t{1} << 53) + 1)), "\"@i64@ffdfffffffffffff$i64$\""},
    };
    for (const StringifyCase& c : cases) {
        const std::string text = Text("json_stringify", {c.value});
        EXPECT_EQ(text, c.text) << c.what;
        // Comparing with the expected text shows the format; parsing it with json-c shows that
        // another reader accepts it, the marked int64 strings included.
        EXPECT_TRUE(JsonCParses(text)) << c.what;
    }
    // The C++ literal is a, a quote, b, a backslash, c and a line feed. The three special
    // characters must come out as two-character escapes.
    const std::string quoted = Text("json_stringify", {Str("a\"b\\c\n")});
    EXPECT_EQ(quoted, "\"a\\\"b\\\\c\\n\"");
    EXPECT_TRUE(JsonCParses(quoted));
}

TEST_F(JsonBuiltinTest, StringifyPrintsAPointerAsItsFullAddress)
{
    RValue p{};
    // The address needs more than 32 bits, so a print cut to the lower half would show 56789abc.
    // It is printed as a number and not followed.
    p.ptr = reinterpret_cast<void*>(uintptr_t{0x123456789abc});
    p.kind = VALUE_PTR;
    EXPECT_EQ(Text("json_stringify", {p}), "\"0x123456789abc\"");
}

TEST_F(JsonBuiltinTest, Int64BeyondADoubleRoundTrips)
{
    // The smallest positive whole number that a double cannot hold. A trip through a double would
    // bring back 2^53 and fail the last check.
    const int64_t v = (int64_t{1} << 53) + 1;
    const RValue text = Call("json_stringify", {Int64(v)});
    const std::string printed = DsTextOf(text);
    // The printed text carries its own quotes, so it is a whole JSON document and can go to
    // json_parse as it is. There the marks turn the string back into an int64.
    ASSERT_EQ(printed.front(), '"');
    const RValue inside = Call("json_parse", {Str(printed.c_str())});
    ASSERT_EQ(inside.Kind(), VALUE_INT64);
    EXPECT_EQ(inside.i64, v);
}

TEST_F(JsonBuiltinTest, StringifyWithoutAnArgumentRaises)
{
    EXPECT_EQ(Raised("json_stringify", {}), "json_stringify expects a parameter");
}

// ---- json_parse -----------------------------------------------------------------

TEST_F(JsonBuiltinTest, ParseScalars)
{
    const RValue t = Call("json_parse", {Str("true")});
    // JSON true arrives as a plain real 1, not as a bool. The whole kind is compared, so a stray
    // mark would fail too.
    EXPECT_EQ(t.kind, static_cast<uint32_t>(VALUE_REAL));
    EXPECT_EQ(t.real, 1.0);
    const RValue n = Call("json_parse", {Str("null")});
    // Null becomes a pointer value holding null, not undefined.
    EXPECT_EQ(n.Kind(), VALUE_PTR);
    EXPECT_EQ(n.ptr, nullptr);
    EXPECT_EQ(Call("json_parse", {Str(" 12 ")}).real, 12.0);
    // Nesting well past json-c's usual 32 levels still reads.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    EXPECT_EQ(Call("json_parse", {Str(deep.c_str())}).Kind(), VALUE_ARRAY);
    EXPECT_EQ(DsTextOf(Call("json_parse", {Str("\"hi\"")})), "hi");
}

TEST_F(JsonBuiltinTest, ParseObjectGivesAStructOfTheJsonClass)
{
    const RValue v = Call("json_parse", {Str("{\"a\": [1, {\"b\": true}], \"c\": null}")});
    ASSERT_EQ(v.Kind(), VALUE_OBJECT);
    EXPECT_STREQ(v.obj->className, "___struct___");
    RValue* a = v.obj->FindMember("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Kind(), VALUE_ARRAY);
    // Stops the test on a wrong length, since the lines below read items 0 and 1 without a check.
    ASSERT_EQ(Array_GetLength(a->arr), 2);
    EXPECT_EQ(Array_GetItemPtr(a->arr, 0)->real, 1.0);
    const RValue* inner = Array_GetItemPtr(a->arr, 1);
    ASSERT_EQ(inner->Kind(), VALUE_OBJECT);
    RValue* b = inner->obj->FindMember("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->real, 1.0);
    RValue* c = v.obj->FindMember("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), VALUE_PTR);
    // And back out as the same document.
    EXPECT_EQ(Text("json_stringify", {v}), "{ \"a\": [ 1.0, { \"b\": 1.0 } ], \"c\": null }");
}

TEST_F(JsonBuiltinTest, ParseRefusesBadInput)
{
    // An argument of another kind has its own message, while text that does not parse gives the
    // same message whatever is wrong with it.
    EXPECT_EQ(Raised("json_parse", {DsReal(3)}), "json_parse : expects a string argument");
    // Covers empty text, unclosed brackets and quotes, a missing colon, a cut-off word, and a
    // second value after a complete one.
    const char* bad[] = {"", "{", "[1,", "{\"a\" 1}", "tru", "1 2", "\"open"};
    for (const char* text : bad) EXPECT_EQ(Raised("json_parse", {Str(text)}), "JSON parse error") << text;
    // Deeper than the reader takes: an error, not a deep recursion.
    EXPECT_EQ(Raised("json_parse", {Str(std::string(100000, '[').c_str())}), "JSON parse error");
}

// ---- json_decode ----------------------------------------------------------------

TEST_F(JsonBuiltinTest, DecodeWrapsWhatIsNotAnObject)
{
    // The result is a map index held in a real, with -1 for failure, so it is checked before use.
    // Text that is no object is placed in a new map under the key "default".
    const int32_t hello = static_cast<int32_t>(Call("json_decode", {Str("hello")}).real);
    ASSERT_GE(hello, 0);
    EXPECT_EQ(DsTextOf(*MapValue(hello, "default")), "hello");

    const int32_t list = static_cast<int32_t>(Call("json_decode", {Str(" [1,2] ")}).real);
    ASSERT_GE(list, 0);
    const RValue* d = MapValue(list, "default");
    ASSERT_NE(d, nullptr);
    // The kind must match whole: the mark tells that this real is the index of a nested list and
    // not the number itself.
    ASSERT_EQ(d->kind, VALUE_REAL | kDsNestedListMark);
    CDS_List* l = GetDsList(static_cast<int32_t>(d->real));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Size(), 2);
    EXPECT_EQ(l->GetEntry(0)->real, 1.0);
    EXPECT_EQ(l->GetEntry(1)->real, 2.0);

    // A number is accepted here, where json_parse raises for one.
    const int32_t five = static_cast<int32_t>(Call("json_decode", {DsReal(5)}).real);
    EXPECT_EQ(DsTextOf(*MapValue(five, "default")), "5.00");

    // The three bytes of a UTF-8 byte order mark are skipped, so the object behind them is read as
    // one and not wrapped under "default".
    const int32_t bom = static_cast<int32_t>(Call("json_decode", {Str("\xEF\xBB\xBF{\"k\": \"v\"}")}).real);
    EXPECT_EQ(DsTextOf(*MapValue(bom, "k")), "v");

    // Not JSON though it looks like an object: the second wrap keeps it whole.
    const int32_t broken = static_cast<int32_t>(Call("json_decode", {Str("{bad}")}).real);
    ASSERT_GE(broken, 0);
    const RValue* inner = MapValue(broken, "default");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(DsTextOf(*inner), "{bad}");
}

TEST_F(JsonBuiltinTest, DecodeFillsNestedMapsListsAndScalars)
{
    const int32_t m = static_cast<int32_t>(
        Call("json_decode", {Str("{\"o\": {\"x\": 1}, \"a\": [null, [2], {\"y\": false}], \"n\": null, \"t\": true}")})
            .real);
    ASSERT_GE(m, 0);
    const RValue* o = MapValue(m, "o");
    ASSERT_EQ(o->kind, VALUE_REAL | kDsNestedMapMark);
    EXPECT_EQ(MapValue(static_cast<int32_t>(o->real), "x")->real, 1.0);
    const RValue* a = MapValue(m, "a");
    ASSERT_EQ(a->kind, VALUE_REAL | kDsNestedListMark);
    CDS_List* l = GetDsList(static_cast<int32_t>(a->real));
    ASSERT_EQ(l->Size(), 3);
    // A null inside a list becomes undefined, while a null under a map key, checked below, becomes
    // a null pointer value.
    EXPECT_EQ(l->GetEntry(0)->Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(l->GetEntry(1)->kind, VALUE_REAL | kDsNestedListMark);
    EXPECT_EQ(l->GetEntry(2)->kind, VALUE_REAL | kDsNestedMapMark);
    EXPECT_EQ(MapValue(m, "n")->Kind(), VALUE_PTR);
    EXPECT_EQ(MapValue(m, "t")->real, 1.0);
    // Destroying the top map takes every nested container with it.
    DsMap_Destroy(m);
    // The text made three maps (the top one, o and the one holding y) and two lists, so a count
    // other than zero means that a nested one was left behind.
    EXPECT_EQ(DsMaps_CountUsed(nullptr), 0);
    EXPECT_EQ(DsLists_CountUsed(nullptr), 0);
}

TEST_F(JsonBuiltinTest, DecodeOfUnusableTextGivesMinusOne)
{
    // A quote breaks both wraps.
    EXPECT_EQ(Call("json_decode", {Str("a\"b")}).real, -1.0);
    EXPECT_EQ(Call("json_decode", {Str(std::string(100000, '[').append(100000, ']').c_str())}).real, -1.0);
    // Failed decodes must also give back what they had begun to build.
    EXPECT_EQ(DsMaps_CountUsed(nullptr), 0);
}

// ---- json_encode ----------------------------------------------------------------

TEST_F(JsonBuiltinTest, EncodeNestedMarksAndPlainNumbers)
{
    const int32_t outer = DsMap_Create();
    const int32_t inner = DsMap_Create();
    DsMap_Get(inner)->Add(DsText("x"), DsReal(2));
    // The mark makes the writer go into the inner map; the plain entry further down shows the same
    // index without it.
    DsMap_Get(outer)->Add(DsText("m"), Marked(inner, kDsNestedMapMark));
    const std::string nested = Text("json_encode", {DsReal(outer)});
    EXPECT_EQ(nested, "{ \"m\": { \"x\": 2.0 } }");
    EXPECT_TRUE(JsonCParses(nested));

    const int32_t plain = DsMap_Create();
    DsMap_Get(plain)->Add(DsText("m"), DsReal(inner));
    // The inner map was the second one made in an emptied pool, so its index is 1 and prints as
    // the number 1.0. Creating another map before it would change this text.
    EXPECT_EQ(Text("json_encode", {DsReal(plain)}), "{ \"m\": 1.0 }");

    // An index with no map behind it gives an empty text and raises nothing.
    EXPECT_EQ(Text("json_encode", {DsReal(99)}), "");
    EXPECT_EQ(Text("json_encode", {DsReal(-1)}), "");
}

TEST_F(JsonBuiltinTest, EncodeUsesTheTextOfAnyOtherKey)
{
    const int32_t m = DsMap_Create();
    // The key is a number, and JSON keys must be strings, so its text form "1" is used, without
    // the decimals that a number value gets.
    DsMap_Get(m)->Add(DsReal(1), DsText("one"));
    EXPECT_EQ(Text("json_encode", {DsReal(m)}), "{ \"1\": \"one\" }");
}

TEST_F(JsonBuiltinTest, EncodeEndsSelfNestingAndCycles)
{
    // A map whose first nested value is itself: null there.
    const int32_t self = DsMap_Create();
    // The entry holds its own map's index with the map mark, so following it without a check would
    // not end.
    DsMap_Get(self)->Add(DsText("me"), Marked(self, kDsNestedMapMark));
    EXPECT_EQ(Text("json_encode", {DsReal(self)}), "{ \"me\": null }");

    // map -> list -> map: the map met again on its own path is null.
    const int32_t map = DsMap_Create();
    const int32_t list = DsList_Create();
    GetDsList(list)->Add(DsReal(5));
    GetDsList(list)->Add(Marked(map, kDsNestedMapMark));
    DsMap_Get(map)->Add(DsText("l"), Marked(list, kDsNestedListMark));
    const std::string text = Text("json_encode", {DsReal(map)});
    EXPECT_EQ(text, "{ \"l\": [ 5.0, null ] }");
    EXPECT_TRUE(JsonCParses(text));
    // Unhook the cycle before the pools are freed.
    GetDsList(list)->Replace(1, DsReal(0));
    DsMap_Get(self)->Delete(DsText("me"));
}

TEST_F(JsonBuiltinTest, SharedContainersAreWrittenEachTime)
{
    // One list under two keys is sharing, not a cycle. The writer may refuse a container that is
    // open on the current path, but not one that it has already finished.
    const int32_t shared = DsList_Create();
    GetDsList(shared)->Add(DsReal(1));
    const int32_t m = DsMap_Create();
    DsMap_Get(m)->Add(DsText("a"), Marked(shared, kDsNestedListMark));
    DsMap_Get(m)->Add(DsText("b"), Marked(shared, kDsNestedListMark));
    const std::string text = Text("json_encode", {DsReal(m)});
    // Searches for the parts, so the test does not depend on which key is written first.
    EXPECT_NE(text.find("\"a\": [ 1.0 ]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"b\": [ 1.0 ]"), std::string::npos) << text;
    // Leaves a single entry naming the list before the pools are freed.
    DsMap_Get(m)->Delete(DsText("b"));
}

TEST_F(JsonBuiltinTest, DeepChainsStopAtTheDepthLimitAndStampsMayWrap)
{
    // A chain of lists deeper than the writer goes.
    const int32_t top = DsList_Create();
    int32_t at = top;
    // Puts each new list inside the one before it and steps down, which gives 2001 nested lists
    // counting the top one.
    for (int i = 0; i < 2000; ++i) {
        const int32_t next = DsList_Create();
        GetDsList(at)->Add(Marked(next, kDsNestedListMark));
        at = next;
    }
    const int32_t m = DsMap_Create();
    DsMap_Get(m)->Add(DsText("deep"), Marked(top, kDsNestedListMark));
    const std::string text = Text("json_encode", {DsReal(m)});
    EXPECT_TRUE(JsonCParses(text));
    // The map around the chain uses one level of the limit, which leaves one fewer for opening
    // brackets. The parse above shows that the lists cut off there are still closed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), kJsonMaxWriteDepth - 1);
    DsMap_Destroy(m);

    // Stamps near the end of the counter's range: every map is still written.
    DsStampCounter = 0xFFFFFFF0u;
    DsCurrentMapStamp = DsStampCounter;
    const int32_t outer = DsMap_Create();
    const int32_t inner = DsMap_Create();
    DsMap_Get(inner)->Add(DsText("x"), DsReal(1));
    DsMap_Get(outer)->Add(DsText("m"), Marked(inner, kDsNestedMapMark));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Text("json_encode", {DsReal(outer)}), "{ \"m\": { \"x\": 1.0 } }") << i;
    // The stamps are globals, so they are put back for the tests that run after this one.
    DsStampCounter = 0;
    DsCurrentMapStamp = 1;
    DsCurrentListStamp = 1;
}

// ---- map texts --------------------------------------------------------------------

TEST_F(JsonBuiltinTest, MapTextsBothWays)
{
    const int32_t m = DsMap_Create();
    DsMap_Get(m)->Add(DsText("k"), DsText("v"));
    // Starts as null because an index without a map, here 77, leaves the pointer as it was.
    char* text = nullptr;
    DsMap_ToJsonText(77, &text);
    EXPECT_EQ(text, nullptr);
    DsMap_ToJsonText(m, &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "{ \"k\": \"v\" }");
    // With -1 a new map is made and its index returned. The text belongs to the caller, who frees
    // it with KV_FREE once it has been read.
    const int32_t copy = DsMap_FromJsonText(text, -1);
    KV_FREE(text);
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, m);
    EXPECT_EQ(DsTextOf(*MapValue(copy, "k")), "v");
    // Given an existing map, the call adds to it and still returns -1, so here -1 does not mean
    // failure: z was added.
    EXPECT_EQ(DsMap_FromJsonText("{\"k\": 1, \"z\": 2}", copy), -1);
    EXPECT_EQ(DsTextOf(*MapValue(copy, "k")), "v");  // an existing key keeps its value
    EXPECT_EQ(MapValue(copy, "z")->real, 2.0);
    EXPECT_EQ(DsMap_FromJsonText("{nope", -1), -1);
    // A list at the top is refused, where json_decode would wrap it.
    EXPECT_EQ(DsMap_FromJsonText("[1]", -1), -1);
}

TEST(JsonSkipSpace, WalksEitherWay)
{
    const char text[] = " \t\n x y \r\n";
    EXPECT_EQ(*Json_SkipSpace(text, 1, 10), 'x');
    // Starts on the last of the ten characters and walks back over LF, CR and a space to reach y.
    EXPECT_EQ(*Json_SkipSpace(text + 9, -1, 10), 'y');
    // The limit of 3 ends the walk after three spacing characters, although the fourth is a space
    // too. The result then points just past the range.
    EXPECT_EQ(Json_SkipSpace(text, 1, 3), text + 3);
}
