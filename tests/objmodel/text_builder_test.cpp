#include <gtest/gtest.h>

#include <set>
#include <string>

#include "objmodel/objmodel_test_support.h"
#include "objmodel/text_builder.h"
#include "objmodel/utf16_string.h"

using namespace omtest;

namespace {

std::string Bytes(const RValue& v) { return Text(v); }

std::u16string Units(const C_UTF16String& s) { return std::u16string(s.units, s.units + s.count); }

// The UTF-8 text of units, through a C_UTF16String-shaped range conversion.
std::string FromUnits(const std::u16string& units)
{
    TextBuilder b;
    AppendUtf16AsUtf8(b, units.data(), static_cast<int32_t>(units.size()));
    return b.Text();
}

TEST(TextBuilderTest, EmptyBuilderHoldsNothing)
{
    TextBuilder b;
    EXPECT_EQ(b.buffer, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
    EXPECT_STREQ(b.Text(), "");
    b.Append(nullptr);
    EXPECT_EQ(b.buffer, nullptr);
}

TEST(TextBuilderTest, FirstAppendGrowsByHalfAgain)
{
    TextBuilder b;
    b.Append("0123456789");
    EXPECT_EQ(b.capacity, 16);  // 11 x 3 / 2
    EXPECT_EQ(b.length, 10);
    EXPECT_STREQ(b.buffer, "0123456789");
    b.Free();
    EXPECT_EQ(b.buffer, nullptr);
    EXPECT_EQ(b.capacity, 0);
    EXPECT_EQ(b.length, 0);
}

// Guards the 1.5 rule leaving no room for the terminator on a one-byte
// reservation of an empty builder.
TEST(TextBuilderTest, SmallReservationsKeepRoomForTheTerminator)
{
    TextBuilder b;
    char* at = b.Reserve(1);
    ASSERT_NE(at, nullptr);
    EXPECT_GE(b.capacity - b.length - 1, 1);
    at[0] = 'x';
    b.length = 1;
    b.buffer[1] = '\0';
    EXPECT_STREQ(b.Text(), "x");
}

TEST(TextBuilderTest, LongJoinsStayIntact)
{
    TextBuilder b;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        b.Append("ab");
        b.Append("c", 1);
        expected += "abc";
    }
    EXPECT_EQ(b.Text(), expected);
    EXPECT_EQ(b.length, static_cast<int32_t>(expected.size()));
    EXPECT_LT(b.length, b.capacity);
}

TEST(TextBuilderTest, AppendValueWritesTextAndRefusesUndefined)
{
    TextBuilder b;
    b.AppendValue(Real(2));
    RValue s{};
    s.kind = VALUE_UNDEFINED;
    CreateStringValue(&s, "-x");
    b.AppendValue(s);
    ReleaseValue(&s);
    EXPECT_STREQ(b.Text(), "2-x");
    try {
        b.AppendValue(Undefined());
        ADD_FAILURE() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "unable to add undefined to a string");
    }
    EXPECT_STREQ(b.Text(), "2-x");
}

TEST(Utf16StringTest, AstralCharacterBecomesASurrogatePairAndBack)
{
    const char* grin = "\xF0\x9F\x98\x80";
    C_UTF16String s(grin);
    EXPECT_EQ(Units(s), std::u16string({0xD83D, 0xDE00}));
    RValue back = Undefined();
    Utf16RangeToString(s, &back, 0, 2);
    EXPECT_EQ(Bytes(back), grin);
    ReleaseValue(&back);
}

TEST(Utf16StringTest, UnitsEncodeWithTheirStandardLength)
{
    struct Case {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {{0x7F}, "\x7F"},
        {{0x80}, "\xC2\x80"},
        {{0x7FF}, "\xDF\xBF"},
        {{0xE000}, "\xEE\x80\x80"},
        {{0xFFFF}, "\xEF\xBF\xBF"},
        {{0xDC00}, "\xED\xB0\x80"},          // a low surrogate on its own is kept
        {{'a', 0xD83D}, "a\xED\xA0\xBD"},    // a high surrogate at the end is kept
        {{0xD83D, 'A'}, "A"},                // a high surrogate before a non-low unit is dropped
        {{0xD83D, 0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{'A', 0, 'B'}, "A"},                // the text ends at unit 0
    };
    for (const Case& c : cases) EXPECT_EQ(FromUnits(c.units), c.utf8) << static_cast<int>(c.units[0]);
}

TEST(Utf16StringTest, UnitAtCountsSurrogatePositions)
{
    RValue s = Undefined();
    CreateStringValue(&s, "a\xF0\x9F\x98\x80" "b");
    EXPECT_EQ(Utf16UnitAt(s, 0), u'a');
    EXPECT_EQ(Utf16UnitAt(s, 1), 0xD83D);
    EXPECT_EQ(Utf16UnitAt(s, 2), 0xDE00);
    EXPECT_EQ(Utf16UnitAt(s, 3), u'b');
    EXPECT_EQ(Utf16UnitAt(s, 4), 0);
    EXPECT_EQ(Utf16UnitAt(s, -1), 0);
    EXPECT_EQ(Utf16UnitAt(Real(3), 0), 0);
    ReleaseValue(&s);
}

// Guards reading past the terminator when a sequence is cut short.
TEST(Utf16StringTest, TruncatedSequenceStopsAtTheTerminator)
{
    C_UTF16String s("a\xE2\x82");
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.units[0], u'a');
    C_UTF16String empty("");
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.units, nullptr);
}

// Guards a stack buffer sized by the text: a range of a long text converts.
TEST(Utf16StringTest, LongRangesAndClippedRangesConvert)
{
    const std::string big(300000, 'x');
    C_UTF16String s(big.c_str());
    RValue out = Undefined();
    Utf16RangeToString(s, &out, 0, s.count);
    EXPECT_EQ(out.str->length, 300000);
    Utf16RangeToString(s, &out, 299998, 50);  // clipped to the end
    EXPECT_EQ(Bytes(out), "xx");
    Utf16RangeToString(s, &out, 400000, 5);
    EXPECT_EQ(Bytes(out), "");
    ReleaseValue(&out);
}

class OwnMembersTest : public ObjectModelTest {};

TEST_F(OwnMembersTest, ListsMembersInMapOrderAndMarksRecursion)
{
    QvObjectBase* o = NewPlainObject();
    o->AddRealMember("first", 1);
    o->AddStringMember("second", "two");
    RValue u = Undefined();
    o->AddValueMember("third", &u);
    o->AddObjectMember("self", o);
    RValue result = Undefined();
    OwnMembersToString(o, o, &result, 0, nullptr);
    // Map order follows member ids: compare the entries as a set.
    std::string text = Text(result);
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(0, 2), "{ ");
    EXPECT_EQ(text.substr(text.size() - 2), " }");
    std::set<std::string> entries;
    std::string body = text.substr(2, text.size() - 4);
    for (size_t at = 0;;) {
        const size_t comma = body.find(", ", at);
        entries.insert(body.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    EXPECT_EQ(entries, (std::set<std::string>{"first : 1", "second : two", "third : undefined",
                                              "self : \"Warning: recursive struct found\""}));

    QvObjectBase* empty = NewPlainObject();
    OwnMembersToString(empty, empty, &result, 0, nullptr);
    EXPECT_EQ(Text(result), "{  }");
    ReleaseValue(&result);
}

}  // namespace
