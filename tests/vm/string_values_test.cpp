// String makers, text parsers and the runtime error they raise.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "support/raised_message.h"

namespace {

// The message of the runtime error raised by `raise`, or "" when none.
template <class F>
std::string ConversionMessage(F raise) {
    // The fallback text is "", so a test expecting a message also fails when the conversion raises
    // nothing at all.
    return testsupport::RaisedMessage(raise, "", [](const QvZSLException& e) {
        EXPECT_EQ(e.GetValue().Kind(), VALUE_OBJECT);  // the exception struct
    });
}

}  // namespace

TEST(TextToBool, Cases) {
    struct Case { const char* text; bool ok; bool value; };
    // The first two rows bracket the threshold: 0.6 is true and 0.5 still false. Words match in
    // any letter case, and a leading number is enough, so "2abc" reads as 2. Other words, empty
    // text and null are refused.
    const Case cases[] = {
        {"0.6", true, true}, {"0.5", true, false}, {"TRUE", true, true}, {"fAlSe", true, false},
        {" 1", true, true},  {"2abc", true, true}, {"yes", false, false}, {"", false, false},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        // Starting from the opposite of the expected value exposes a parser that reports success
        // without writing: for "0.6" out begins false and must end true.
        bool out = !c.value;  // untouched on failure
        const bool before = out;
        EXPECT_EQ(TextToBool(c.text, &out), c.ok) << (c.text ? c.text : "(null)");
        EXPECT_EQ(out, c.ok ? c.value : before) << (c.text ? c.text : "(null)");
    }
}

TEST(TextToInt, Int32AndInt64) {
    struct Case { const char* text; bool ok; int32_t value; };
    const Case cases[] = {
        {"12abc", true, 12}, {"  -7", true, -7}, {"abc", false, -1}, {"", false, -1},
        {"99999999999", true, INT32_MAX},  // a 32-bit parser clamps
        {"-99999999999", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        // The failing rows list -1 as their value, so this seed checks that a refused text leaves
        // the output alone.
        int32_t out = -1;
        EXPECT_EQ(TextToInt32(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    int64_t wide = 0;
    EXPECT_TRUE(TextToInt64("9223372036854775807", &wide));
    EXPECT_EQ(wide, INT64_MAX);
    // The value does not fit 32 bits, so it shows the full width is parsed, and the trailing x
    // merely ends the number.
    EXPECT_TRUE(TextToInt64("-5000000000x", &wide));
    EXPECT_EQ(wide, -5000000000);
    EXPECT_FALSE(TextToInt64("x1", &wide));
}

TEST(TextToReal, Cases) {
    double out = 9.0;
    EXPECT_TRUE(TextToReal("1.5e3", &out));
    EXPECT_EQ(out, 1500.0);
    EXPECT_TRUE(TextToReal(" -0.25px", &out));
    EXPECT_EQ(out, -0.25);
    // Unlike the bool and int32 parsers above, a failed real parse does write its output: out
    // still holds -0.25 here and must become 0.0.
    EXPECT_FALSE(TextToReal("", &out));
    EXPECT_EQ(out, 0.0);
}

TEST(StringToValue, FailuresRaiseTheirMessages) {
    // With reporting on, the failure leaves as an exception, so these calls pass no flag to set.
    EXPECT_EQ(ConversionMessage([] { StringToReal("", true, nullptr); }), "unable to convert string \"\" to float");
    EXPECT_EQ(ConversionMessage([] { StringToBool("maybe", true, nullptr); }),
              "unable to convert string \"maybe\" to bool");
    EXPECT_EQ(ConversionMessage([] { StringToInt64("z", true, nullptr); }), "unable to convert string \"z\" to int64");
}

TEST(StringToValue, WithoutReportOnlyFlagsTheFailure) {
    // The caller owns the flag and must clear it first, because the conversions only ever set it.
    // Several conversions can therefore share one flag that is checked once at the end.
    bool failed = false;
    EXPECT_EQ(StringToReal("2.5", false, &failed), 2.5);
    EXPECT_FALSE(failed);
    EXPECT_EQ(StringToReal("x", false, &failed), 0.0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(StringToInt64("42", false, &failed), 42);
    EXPECT_TRUE(failed);  // a later success does not clear it
    // The flag is still true from "x"; without this reset the last check would pass even if
    // StringToBool never touched it.
    failed = false;
    EXPECT_FALSE(StringToBool("nope", false, &failed));
    EXPECT_TRUE(failed);
}

TEST(StringToValue, SuppressedErrorsReturnAndRecord) {
    // Under suppression even a call with reporting on must return normally, leaving its trace in
    // the caller's flag and in SuppressedErrorRaised.
    ErrorsSuppressed = true;
    SuppressedErrorRaised = false;
    bool failed = false;
    EXPECT_NO_THROW(StringToReal("bad", true, &failed));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(SuppressedErrorRaised);
    // Both globals outlive this test. Left on, suppression would keep later tests from seeing the
    // exceptions they expect.
    ErrorsSuppressed = false;
    SuppressedErrorRaised = false;
}

// Guards script text being used as a printf format.
TEST(RaiseRuntimeError, ScriptTextIsNeverAFormat) {
    // Used as a format, this text would make %s and %d read arguments that were not passed and %n
    // write through one. It has to come out character for character.
    EXPECT_EQ(ConversionMessage([] { StringToReal("%s%n%d", true, nullptr); }),
              "unable to convert string \"%s%n%d\" to float");
}

TEST(RaiseRuntimeError, MessageIsCutAt1023Characters) {
    // The whole message would be 26 + 3000 + 10 = 3036 characters, so the cut falls inside the run
    // of a's and the closing words are lost.
    const std::string longText(3000, 'a');
    const std::string message = ConversionMessage([&] { StringToReal(longText.c_str(), true, nullptr); });
    EXPECT_EQ(message.size(), 1023u);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(message.rfind("unable to convert string \"aaa", 0), 0u);
}

TEST(RaiseRuntimeError, ExceptionCopiesShareTheValue) {
    try {
        RaiseRuntimeError("code %d", 7);
        FAIL() << "no exception";
    } catch (QvZSLException e) {  // by value: one more holder of the record
        QvZSLException copy(e);
        // Comparing pointers rather than contents shows that the copy refers to the same record
        // and not to a clone.
        EXPECT_EQ(copy.GetValue().obj, e.GetValue().obj);
        EXPECT_STREQ(copy.Message(), "code 7");
    }
}

TEST(StringMakers, CreateStringValueCopiesAndReleasesThePrevious) {
    char text[] = "abc";
    // The maker releases whatever the value held before, so the value must be initialised;
    // undefined holds nothing to release.
    RValue v = UndefinedValue();
    CreateStringValue(&v, text);
    text[0] = 'x';
    ASSERT_EQ(v.Kind(), VALUE_STRING);
    EXPECT_STREQ(v.str->text, "abc");
    EXPECT_EQ(v.str->length, 3);
    EXPECT_EQ(v.str->refCount, 1);

    RValue other = UndefinedValue();
    // Copying shares the record, so "abc" now has two holders. Replacing v's string takes the
    // count from 2 back to 1 and must not disturb other.
    CopyValue(&other, &v);
    CreateStringValue(&v, "next");  // drops its count of "abc"
    EXPECT_EQ(other.str->refCount, 1);
    EXPECT_STREQ(v.str->text, "next");
    // Guards freeing the old text before copying it: the value's own text.
    CreateStringValue(&v, v.str->text);
    EXPECT_STREQ(v.str->text, "next");
    ReleaseValue(&v);
    ReleaseValue(&other);
}

TEST(StringMakers, NullTextGivesEmptyRecord) {
    RValue v = UndefinedValue();
    CreateStringValue(&v, nullptr);
    ASSERT_EQ(v.Kind(), VALUE_STRING);
    // Null text still yields a record, but one whose text pointer is null, so readers have to
    // check text as well as str.
    ASSERT_NE(v.str, nullptr);
    EXPECT_EQ(v.str->text, nullptr);
    EXPECT_EQ(v.str->length, 0);
    ReleaseValue(&v);
}

TEST(StringMakers, FromRecordLeavesTheKeptRecordIntact) {
    StringRecord* kept = NewStringRecordFromText("kept");
    RValue v = UndefinedValue();
    CreateStringValueFromRecord(&v, kept);
    EXPECT_NE(v.str, kept);
    EXPECT_STREQ(v.str->text, "kept");
    ReleaseValue(&v);
    // Releasing v gave up only the copy; the kept record still has the one count it was created
    // with.
    EXPECT_EQ(kept->refCount, 1);
    EXPECT_STREQ(kept->text, "kept");

    // The value may already hold the record it copies.
    RValue holder = UndefinedValue();
    // Filling the fields by hand hands kept's single count to holder without raising it, which is
    // why kept is not released separately afterwards.
    holder.kind = VALUE_STRING;
    holder.str = kept;
    CreateStringValueFromRecord(&holder, holder.str);  // releases kept, the copy survives
    EXPECT_STREQ(holder.str->text, "kept");
    ReleaseValue(&holder);
}

TEST(StringMakers, RecordOfLengthAndDuplicates) {
    StringRecord* r = NewStringRecordOfLength(5);
    EXPECT_EQ(r->length, 5);
    EXPECT_EQ(r->refCount, 1);
    EXPECT_EQ(r->text[5], '\0');
    // Only the five characters are copied; the comparison below relies on the terminator the maker
    // already placed at text[5].
    std::memcpy(r->text, "hello", 5);
    EXPECT_STREQ(r->text, "hello");
    ReleaseStringRecord(r);

    EXPECT_EQ(DuplicateString(nullptr), nullptr);
    const char* source = "dup";
    char* copy = DuplicateString(source);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy, "dup");
    FreeBlockVM(copy);
}

TEST(TextHelpers, BoundedStringLength) {
    EXPECT_EQ(BoundedStringLength("abc", 10), 3u);
    EXPECT_EQ(BoundedStringLength("abcdef", 4), 4u);
    EXPECT_EQ(BoundedStringLength("", 4), 0u);
}

TEST(TextHelpers, IntToText) {
    struct Case { int32_t value; int radix; const char* text; };
    // Only radix 10 prints a minus sign: -1 in radix 16 shows its 32 bits as ffffffff. An unusable
    // radix such as 1 gives empty text.
    const Case cases[] = {
        {255, 16, "ff"},       {-5, 10, "-5"}, {-1, 16, "ffffffff"}, {0, 2, "0"},
        {INT32_MIN, 10, "-2147483648"}, {5, 2, "101"}, {35, 36, "z"}, {7, 1, ""},
    };
    for (const Case& c : cases) {
        // Radix 2 can need 32 digits plus the terminator, so 34 bytes hold the longest result.
        char buffer[34];
        EXPECT_STREQ(IntToText(c.value, buffer, c.radix), c.text) << c.value << " radix " << c.radix;
    }
}

// A record made from a text keeps the text in its own block; growing it in
// place must move the text out once it outgrows that block and keep every
// byte, whatever the starting length (ASan sees a write past the block or a
// free of the inline text).
TEST(StringMakers, RecordsGrownInPlaceKeepTheirText) {
    for (const int32_t start : {0, 1, 7, 15, 16, 40, 300}) {
        std::string expected(static_cast<size_t>(start), 'a');
        StringRecord* record = NewStringRecordFromText(expected.c_str());
        ASSERT_EQ(record->length, start);
        for (int32_t step = 0; step < 40; ++step) {
            // Pieces run from 1 to 9 characters and neighbouring steps use different letters, so a
            // lost or misplaced piece shows. The 40 steps add 190 characters in all, taking an
            // empty record to length 190.
            const std::string piece(static_cast<size_t>(step % 9 + 1), static_cast<char>('b' + step % 20));
            StringRecord_AppendInPlace(record, piece.data(), static_cast<int32_t>(piece.size()));
            expected += piece;
            ASSERT_EQ(record->length, static_cast<int32_t>(expected.size())) << start << " " << step;
            ASSERT_STREQ(record->text, expected.c_str()) << start << " " << step;
        }
        ReleaseStringRecord(record);
    }
    StringRecord* sized = NewStringRecordOfLength(5);
    std::memcpy(sized->text, "hello", 5);
    StringRecord_AppendInPlace(sized, ", world", 7);
    EXPECT_STREQ(sized->text, "hello, world");
    EXPECT_EQ(sized->length, 12);
    ReleaseStringRecord(sized);
}
