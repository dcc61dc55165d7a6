/*
 * Runs tables of inputs and expected answers through the character predicates and case mappings,
 * then checks how script values turn into json-c values and back. The character tests need no
 * object model, while the JSON tests run in a fixture because they create objects, functions and
 * strings. On the writing side each json_object goes through JsonText, which also gives up the
 * reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <json-c/json.h>

#include "objmodel/char_tables.h"
#include "objmodel/json_write.h"
#include "objmodel/objmodel_test_support.h"
#include "objmodel/primitive_conversions.h"
#include "objmodel/standard_setup.h"
#include "support/value_builders.h"

using namespace omtest;

namespace {

TEST(CharTables, WhiteSpace)
{
    // Values outside the code point range, -1 and 0x110000, must answer false. The set is not
    // Unicode's White_Space property: 0x0903 counts as white here and 0x0085 does not.
    struct Case {
        int32_t cp;
        bool white;
    } cases[] = {
        {0x20, true},    {0x09, true},   {0x0A, true},    {0x0B, true},     {0x0C, true},  {0x0D, true},
        {0xA0, true},    {0x2028, true}, {0x2029, true},  {0xFEFF, true},   {0x3000, true}, {0x0903, true},
        {0x0085, false}, {'a', false},   {0x1C, false},   {0x00, false},    {0x41, false}, {0x110000, false},
        {-1, false},     {0x4E00, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWhiteSpace(c.cp), c.white) << std::hex << c.cp;
}

TEST(CharTables, CaseMapping)
{
    // Characters without case and values out of range come back unchanged, as '1', 0x110000 and -5
    // do.
    struct Case {
        int32_t cp, upper, lower;
    } cases[] = {
        {'a', 'A', 'a'},       {'Z', 'Z', 'z'},         {'1', '1', '1'},           {0xE9, 0xC9, 0xE9},
        {0x3A3, 0x3A3, 0x3C3}, {0x3C3, 0x3A3, 0x3C3},   {0x110000, 0x110000, 0x110000}, {-5, -5, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUpperCodePoint(c.cp), c.upper) << std::hex << c.cp;
        EXPECT_EQ(ToLowerCodePoint(c.cp), c.lower) << std::hex << c.cp;
    }
}

TEST(CharTables, RadixDigits)
{
    // A digit must be below the radix: 'f' is 15 and fits radix 16, 'g' is 16 and does not. Radix
    // 0 accepts nothing, not even '0'.
    struct Case {
        char byte;
        int32_t radix;
        bool digit;
    } cases[] = {
        {'0', 2, true},  {'1', 2, true},  {'2', 2, false}, {'9', 10, true}, {'a', 10, false},
        {'f', 16, true}, {'F', 16, true}, {'g', 16, false}, {'z', 36, true}, {'Z', 36, true},
        {'.', 36, false}, {'0', 0, false}, {' ', 10, false},
    };
    // Plain char may be signed; the cast keeps the argument within 0 to 255.
    for (const Case& c : cases) EXPECT_EQ(IsRadixDigit(static_cast<uint8_t>(c.byte), c.radix), c.digit)
                                    << c.byte << " " << c.radix;
}

TEST(CharTables, GlobalBuiltinVariableNamesAreCaseSensitive)
{
    for (const char* name : {"room", "argument12", "argument0", "argument9", "view_camera", "view_yview",
                             "application_surface", "korvelt_version", "undefined"})
        EXPECT_TRUE(IsGlobalBuiltinVariableName(name)) << name;
    for (const char* name : {"Room", "x", "argument16", "view_", "", "image_index"})
        EXPECT_FALSE(IsGlobalBuiltinVariableName(name)) << name;
    EXPECT_FALSE(IsGlobalBuiltinVariableName(nullptr));
}

class JsonConversionTest : public ObjectModelTest {};

// Takes over the caller's reference. The text is copied before the put, because json-c keeps the
// buffer inside the object.
std::string JsonText(json_object* j)
{
    std::string text = json_object_to_json_string(j);
    json_object_put(j);
    return text;
}

TEST_F(JsonConversionTest, ObjectToJsonSkipsMethodsAndUnsetMembers)
{
    QvObjectBase* o = NewPlainObject();
    o->AddRealMember("a", 1);
    o->AddObjectMember("method", NewNativeFunction(nullptr, 0, false));
    o->GetOrAddMember("hole");  // created unset
    EXPECT_EQ(JsonText(ObjectToJson(o)), "{ \"a\": 1.0 }");
    EXPECT_EQ(JsonText(ObjectToJson(NewPlainObject())), "{ }");
}

TEST_F(JsonConversionTest, ScalarForms)
{
    // A double holds 53 significant bits, so 2^62 + 1 would lose its last bit as a number; it is
    // written as 16 hex digits between markers instead. Negative values use two's complement,
    // hence the leading b.
    struct Case {
        RValue value;
        const char* text;
    } cases[] = {
        {testvals::Int32(5), "5"},
        {testvals::Int64(2147483646), "2147483646"},
        {testvals::Int64(2147483647), "2147483647.0"},  // the edge takes the double step
        {testvals::Int64(-2147483647), "-2147483647"},
        {testvals::Int64(int64_t{1} << 40), "1099511627776.0"},
        {testvals::Int64((int64_t{1} << 62) + 1), "\"@i64@4000000000000001$i64$\""},
        {testvals::Int64(-1 - (int64_t{1} << 62)), "\"@i64@bfffffffffffffff$i64$\""},
        {testvals::Bool(true), "true"},
        {Real(0.5), "0.5"},
        {Undefined(), "null"},
        {testvals::OfKind(VALUE_NULL), "null"},
        {testvals::OfKind(VALUE_PTR), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonText(JsonFromValue(c.value)), c.text) << c.text;
}

TEST_F(JsonConversionTest, Int64TextsReadBack)
{
    json_object* j = json_object_new_string("@i64@4000000000000001$i64$");
    RValue v{};
    JsonScalarToValue(j, &v);
    json_object_put(j);
    ASSERT_EQ(v.Kind(), VALUE_INT64);
    EXPECT_EQ(v.i64, (int64_t{1} << 62) + 1);
    // Too short to carry digits: an ordinary string.
    j = json_object_new_string("@i64@$i64$");
    JsonScalarToValue(j, &v);
    // The text is compared after this release, so v must not depend on the json_object.
    json_object_put(j);
    EXPECT_EQ(Text(v), "@i64@$i64$");
    ReleaseValue(&v);
}

}  // namespace
