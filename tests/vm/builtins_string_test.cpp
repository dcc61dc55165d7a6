// The string built-ins, called as the interpreter calls them (registered
// handlers, argument arrays, a preset undefined result), and the UTF-8 text
// helpers they share with other subsystems.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "core/value.h"
#include "vm/builtin_registry.h"
#include "vm/builtins_string.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"
#include "vm/utf8_text.h"
#include "vm/value_conversions.h"
#include "support/raised_message.h"
#include "support/builtin_call_support.h"

namespace {

using Arg = std::variant<std::string, double>;

struct StringCallOutcome {
    std::string text;  // a string result
    // No expected value in the tables equals this, so a call that gave no real cannot match by
    // accident.
    double real = -12345;
    uint32_t kind = VALUE_UNDEFINED;
    std::string error;
};

// Follows one call from start to finish: builds the argument values, calls the built-in with
// errors caught, copies the outcome into plain C++ types, then releases everything. The caller
// gets nothing to release.
StringCallOutcome CallStringBuiltin(const char* name, const std::vector<Arg>& given) {
    std::vector<RValue> args(given.size());
    for (size_t i = 0; i < given.size(); ++i) {
        args[i] = RValue{};
        args[i].kind = VALUE_UNDEFINED;
        if (const auto* s = std::get_if<std::string>(&given[i]))
            CreateStringValue(&args[i], s->c_str());
        else
            args[i].real = std::get<double>(given[i]), args[i].kind = VALUE_REAL;
    }
    StringCallOutcome out;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    // The error is caught here as text, so the releases below run for failing calls too.
    out.error = testsupport::RaisedMessage([&] { testsupport::CallBuiltin(name, result, args); });
    out.kind = result.Kind();
    // The text has to be copied before the release and the scratch reset below, which may end the
    // storage it sits in. A string result with no record or no text counts as empty.
    if (out.kind == VALUE_STRING) out.text = result.str && result.str->text ? result.str->text : "";
    if (out.kind == VALUE_REAL) out.real = result.real;
    ReleaseValue(&result);
    for (RValue& a : args) ReleaseValue(&a);
    ResetScratchStrings();
    return out;
}

class StringBuiltinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting from an empty registry makes the total checked further down that of
        // InitStringFunctions alone.
        ClearBuiltinFunctions();
        InitStringFunctions();
    }
    void TearDown() override { ClearBuiltinFunctions(); }
};

struct TextCase {
    const char* name;
    std::vector<Arg> args;
    std::string expected;
};

// "héllo": the second letter takes two bytes.
const std::string kHello = "h\xC3\xA9llo";

// Literals such as "\xC3\xA9" "3" are split because a hex escape takes in every hex digit that
// follows; joined, the 3 would become part of the escape.
TEST_F(StringBuiltinsTest, TextResults) {
    // string_format's width counts only what stands before the decimals: 4 and 2 give 4 + 1 for
    // the point + 2 = 7 characters, and with no decimals the point goes too, leaving 4.
    // string_replace_all goes on after each match, so "aaaaa" gives two matches of "aa" and a
    // left-over "a", and it does not search its own replacements, or "-" to "--" would never end.
    // In string_set_byte_at 324 is 256 + 68, and 68 is "D".
    const TextCase cases[] = {
        {"string_char_at", {kHello, 2.0}, "\xC3\xA9"},  // both bytes of the letter
        {"string_char_at", {"abc", 0.0}, "a"},
        {"string_char_at", {"abc", 4.0}, ""},
        {"string_copy", {"hello", 0.0, 2.0}, "he"},     // index 0 acts as 1
        {"string_copy", {"hello", 2.0, -3.0}, ""},
        {"string_copy", {kHello, 2.0, 3.0}, "\xC3\xA9ll"},
        {"string_copy", {"hello", 9.0, 3.0}, ""},
        {"string_copy", {"hello", 4.0, 99.0}, "lo"},
        {"string_delete", {"hello", 2.0, 2.0}, "hlo"},
        {"string_delete", {"hello", 5.0, 10.0}, "hell"},
        {"string_delete", {"hello", 6.0, 1.0}, "hello"},
        {"string_delete", {"hello", 0.0, 1.0}, "hello"},
        {"string_delete", {"hello", 2.0, 0.0}, "hello"},
        {"string_insert", {"XY", "hello", 3.0}, "heXYllo"},
        {"string_insert", {"XY", "hello", -4.0}, "XYhello"},
        {"string_insert", {"XY", "hello", 99.0}, "helloXY"},
        {"string_insert", {"-", kHello, 3.0}, "h\xC3\xA9-llo"},
        {"string_replace", {"a-b-c", "-", "+"}, "a+b-c"},
        {"string_replace", {"abc", "", "x"}, "abc"},
        {"string_replace_all", {"aaaaa", "aa", "b"}, "bba"},
        {"string_replace_all", {"a-b-c", "-", "--"}, "a--b--c"},
        {"string_repeat", {"ab", 3.0}, "ababab"},
        {"string_repeat", {"ab", 0.0}, ""},
        {"string_repeat", {"ab", -2.0}, ""},
        {"string_digits", {"a1b2\xC3\xA9" "3", }, "123"},
        {"string_letters", {"a1b2\xC3\xA9" "3Z"}, "abZ"},
        {"string_lettersdigits", {"a1b2\xC3\xA9" "3_"}, "a1b23"},
        {"string_upper", {"h\xC3\xA9llo w\xC3\xB6rld"}, "H\xC3\x89LLO W\xC3\x96RLD"},
        {"string_lower", {"\xC3\x80" "B1"}, "\xC3\xA0" "b1"},
        // A supplementary-plane letter is mapped as a whole code point, not by
        // its low 16 bits (U+10400 DESERET CAPITAL LONG I -> U+10428).
        {"string_lower", {"\xF0\x90\x90\x80"}, "\xF0\x90\x90\xA8"},
        {"string_upper", {"\xF0\x9F\x98\x80"}, "\xF0\x9F\x98\x80"},
        // U+10041 (a Linear B syllable) has the low 16 bits of "A": mapping
        // those bits would turn it into U+10061, another character.
        {"string_lower", {"\xF0\x90\x81\x81"}, "\xF0\x90\x81\x81"},
        {"string_format", {3.14159, 4.0, 2.0}, "   3.14"},  // width 7
        {"string_format", {3.14159, 4.0, 0.0}, "   3"},     // width 4
        {"string_format", {-2.5, 0.0, 1.0}, "-2.5"},
        {"string_format", {"kept", 9.0, 9.0}, "kept"},
        {"string_hash_to_newline", {"x#y\\#z"}, "x\r\ny\\#z"},
        {"string_hash_to_newline", {"##"}, "\r\n\r\n"},
        {"string_hash_to_newline", {5.0}, "5"},
        {"string_set_byte_at", {"abc", 2.0, 324.0}, "aDc"},  // the low 8 bits
        {"chr", {65.0}, "A"},
        {"chr", {0.0}, ""},
        {"chr", {-1.0}, "\x7F"},
        {"chr", {233.0}, "\xC3\xA9"},
        {"chr", {8364.0}, "\xE2\x82\xAC"},
        {"chr", {128512.0}, "\xF0\x9F\x98\x80"},  // four bytes above 0xFFFF
        {"chr", {1114112.0}, "\xEF\xBF\xBD"},     // no code point: U+FFFD
        {"ansi_char", {489.0}, "\xE9"},
        {"ansi_char", {256.0}, ""},
    };
    for (const TextCase& c : cases) {
        const StringCallOutcome out = CallStringBuiltin(c.name, c.args);
        // All three are checked because an unexpected error leaves the text empty, which is just
        // what some cases expect.
        EXPECT_EQ(out.error, "") << c.name;
        EXPECT_EQ(out.kind, VALUE_STRING) << c.name;
        EXPECT_EQ(out.text, c.expected) << c.name << " expected \"" << c.expected << "\"";
    }
}

struct RealCase {
    const char* name;
    std::vector<Arg> args;
    double expected;
};

TEST_F(StringBuiltinsTest, NumberResults) {
    // Positions start at 1 and 0 means not found. string_pos_ext searches after the given
    // position, so from 1 the second "a" of "aXa" is found at 3. string_last_pos_ext wants a match
    // to start at or before the position: from 4, "bc" at 5 is too late and the one at 2 is found.
    // string_count lets matches overlap, so "aa" is in "aaaa" at 1, 2 and 3. string_byte_at moves
    // an index outside the text to the nearest byte, while string_ord_at gives -1 past the end.
    const RealCase cases[] = {
        {"string_length", {kHello}, 5},
        {"string_byte_length", {kHello}, 6},
        {"string_length", {123.0}, 3},  // non-strings read as their text
        {"string_length", {""}, 0},
        {"ord", {"\xC3\xA9"}, 233},
        {"ord", {""}, 0},
        {"ord", {"\xE9x"}, 0xE9},  // a stray byte counts as itself
        {"string_byte_at", {"abc", 0.0}, 97},
        {"string_byte_at", {"abc", 10.0}, 99},
        {"string_byte_at", {kHello, 2.0}, 0xC3},
        {"string_byte_at", {"", 1.0}, 0},
        {"string_ord_at", {kHello, 2.0}, 233},
        {"string_ord_at", {kHello, 0.0}, 'h'},
        {"string_ord_at", {kHello, 6.0}, -1},
        {"string_pos", {"lo", "hello"}, 4},
        {"string_pos", {"\xC3\xA9", kHello}, 2},
        {"string_pos", {"l", kHello}, 3},  // counted in code points
        {"string_pos", {"", "hello"}, 0},
        {"string_pos", {"a", ""}, 0},
        {"string_pos", {"z", "hello"}, 0},
        {"string_pos_ext", {"a", "aXa", 1.0}, 3},
        {"string_pos_ext", {"a", "aXa", 0.0}, 1},
        {"string_pos_ext", {"a", "aXa", -1.0}, 0},
        {"string_pos_ext", {"a", "aXa", 3.0}, 0},
        {"string_pos_ext", {"a", "", 0.0}, 0},
        {"string_last_pos", {"a", "abca"}, 4},
        {"string_last_pos", {"bc", "abcabc"}, 5},
        {"string_last_pos", {"", "abc"}, 3},
        {"string_last_pos", {"a", ""}, 0},
        {"string_last_pos", {"x", "abc"}, 0},
        {"string_last_pos_ext", {"a", "abca", 3.0}, 1},
        {"string_last_pos_ext", {"a", "abca", 4.0}, 4},
        {"string_last_pos_ext", {"bc", "abcabc", 4.0}, 2},
        {"string_last_pos_ext", {"bc", "abcabc", 99.0}, 5},
        {"string_last_pos_ext", {"a", "abca", -1.0}, 0},
        {"string_last_pos_ext", {"a", "abca", 0.0}, 0},
        {"string_last_pos_ext", {"abcde", "abc", 5.0}, 0},
        {"string_count", {"aa", "aaaa"}, 3},
        {"string_count", {"", "abc"}, 3},
        {"string_count", {"\xC3\xA9", "\xC3\xA9x\xC3\xA9"}, 2},
        {"string_count", {"a", ""}, 0},
    };
    for (const RealCase& c : cases) {
        const StringCallOutcome out = CallStringBuiltin(c.name, c.args);
        EXPECT_EQ(out.error, "") << c.name;
        EXPECT_EQ(out.kind, VALUE_REAL) << c.name;
        // An exact comparison works because the expected values are all whole numbers.
        EXPECT_EQ(out.real, c.expected) << c.name;
    }
}

TEST_F(StringBuiltinsTest, LastPosWithoutBothArgumentsIsZero) {
    // Only the text to find is given. This call answers 0 where string_copy, short of an argument,
    // raises an error.
    const StringCallOutcome out = CallStringBuiltin("string_last_pos", {"a"});
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.real, 0);
}

struct ErrorCase {
    const char* name;
    std::vector<Arg> args;
    const char* error;
};

TEST_F(StringBuiltinsTest, Errors) {
    // Index 0 is refused by string_set_byte_at, although string_byte_at reads it as 1: writing
    // does not clamp. The string_repeat case would need 4 * 1,000,000,000 bytes.
    const ErrorCase cases[] = {
        {"string_set_byte_at", {"abc", 4.0, 65.0}, "string_set_byte_at : index beyond end of string"},
        {"string_set_byte_at", {"abc", 0.0, 65.0}, "string_set_byte_at : index beyond end of string"},
        {"string_set_byte_at", {"", 1.0, 65.0}, "string_set_byte_at : index beyond end of string"},
        // Guards reading arguments the call did not pass.
        {"string_copy", {"abc", 1.0}, "string_copy :: takes 3 arguments"},
        {"chr", {}, "chr :: takes 1 arguments"},
        // Guards a result too long for a string record.
        {"string_repeat", {"abcd", 1e9}, "string_repeat :: resulting string is too long"},
    };
    for (const ErrorCase& c : cases) {
        EXPECT_EQ(CallStringBuiltin(c.name, c.args).error, c.error) << c.name;
    }
}

// The getter's own message names the running built-in.
TEST_F(StringBuiltinsTest, NonTextArgumentRaisesTheGetterError) {
    RValue arg{};
    arg.kind = VALUE_UNDEFINED;
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    int32_t index = -1;
    ASSERT_TRUE(FindFunctionByName("string_upper", &index));
    // The handler is called directly below, without testsupport::CallBuiltin, so the test itself
    // sets the running name that opens the message.
    RunningBuiltinName = "string_upper";
    const std::string error =
        testsupport::RaisedMessage([&] { BuiltinFunctionAt(index)->handler(result, nullptr, nullptr, 1, &arg); });
    // The error was caught above, so this line is still reached; left set, the name could turn up
    // in the messages of later tests.
    RunningBuiltinName = nullptr;
    EXPECT_EQ(error, "string_upper argument 1 incorrect type (undefined) expecting a String (QvGS)");
}

TEST_F(StringBuiltinsTest, SetByteAtZeroEndsTheText) {
    const StringCallOutcome out = CallStringBuiltin("string_set_byte_at", {"abc", 2.0, 0.0});
    // The zero byte lands on the "b" and ends the text after "a"; the "c" behind it no longer
    // counts.
    EXPECT_EQ(out.text, "a");
    EXPECT_EQ(CallStringBuiltin("string_byte_length", {out.text}).real, 1);
}

TEST_F(StringBuiltinsTest, RegistersEveryBuiltinWithItsCount) {
    const std::pair<const char*, int32_t> expected[] = {
        {"chr", 1}, {"ansi_char", 1}, {"ord", 1}, {"string_set_byte_at", 3}, {"string_pos_ext", 3},
        {"string_last_pos", 2}, {"string_format", 3}, {"string_hash_to_newline", 1}, {"string_lettersdigits", 1},
    };
    for (const auto& [name, count] : expected) {
        int32_t index = -1;
        // Stops the test at a missing name, since index would then not be fit to look up a count
        // with.
        ASSERT_TRUE(FindFunctionByName(name, &index)) << name;
        EXPECT_EQ(GetFunctionArgCount(index), count) << name;
    }
    // This number has to change when InitStringFunctions registers another built-in; the table
    // above only samples the counts.
    EXPECT_EQ(BuiltinFunctionCount(), 27);
}

// ---- UTF-8 helpers -------------------------------------------------------------

TEST(Utf8Text, CompareN) {
    EXPECT_EQ(Utf8_CompareN("abc", "abd", 2), 0);
    EXPECT_EQ(Utf8_CompareN("abc", "abd", 3), 'c' - 'd');
    EXPECT_EQ(Utf8_CompareN("ab", "ab", 10), 0);      // both end together
    EXPECT_EQ(Utf8_CompareN("ab", "abc", 10), -'c');  // an ended text contributes 0
    // Decoded code points are compared, not bytes: the two-byte letter counts as one and gives
    // 0xE9 = 233, so the difference is 233 - 101 = 132.
    EXPECT_EQ(Utf8_CompareN("\xC3\xA9", "e", 1), 0xE9 - 'e');
    EXPECT_NE(Utf8_CompareN("\xE8", "\xE9", 1), 0);   // distinct stray bytes stay distinct
}

TEST(Utf8Text, CompareNoCaseFoldsOnlyAsciiLetters) {
    EXPECT_EQ(Utf8_CompareNoCase("HeLLo", "hello"), 0);
    // This is 65 - 98 = -33. Subtracting the lowered letters would give 97 - 98 = -1, so the sign
    // is the same but the value is not.
    EXPECT_EQ(Utf8_CompareNoCase("A", "b"), 'A' - 'b');  // the unlowered difference
    EXPECT_NE(Utf8_CompareNoCase("\xC3\x89", "\xC3\xA9"), 0);
    EXPECT_EQ(Utf8_CompareNoCase("", ""), 0);
    EXPECT_GT(Utf8_CompareNoCase("ab", "a"), 0);
}

TEST(Utf8Text, FindAndFindLast) {
    const char* text = "a/b\\c/d";
    EXPECT_EQ(Utf8_Find(text, "b\\"), text + 2);
    EXPECT_EQ(Utf8_Find(text, "x"), nullptr);
    // An empty search text finds nothing, not even in an empty text, unlike strstr.
    EXPECT_EQ(Utf8_Find("", ""), nullptr);
    // The later of the two separators wins: the backslash is at 3 and the slash at 5.
    EXPECT_EQ(Utf8_FindLast(text, '/', '\\'), text + 5);
    EXPECT_EQ(Utf8_FindLast(text, '\\', '\\'), text + 3);
    EXPECT_EQ(Utf8_FindLast("abc", '/', '\\'), nullptr);
}

// Guards reading past the terminator: a lead byte whose sequence is cut short
// by the end of the text.
TEST(Utf8Text, TruncatedSequencesNeverPassTheTerminator) {
    const char* cases[] = {"\xF0", "\xE2\x82", "x\xC3"};
    for (const char* text : cases) {
        // Each byte of a cut sequence counts as one character, so "\xE2\x82" has length 2, the
        // same as its byte count.
        EXPECT_EQ(Utf8_Length(text), static_cast<int64_t>(std::strlen(text)));
        EXPECT_EQ(*Utf8_Skip(text, 99), '\0');
        // Asking for more characters than there are stops on the terminator itself, so the pointer
        // can still be read.
        EXPECT_EQ(Utf8_Skip(text, 99), text + std::strlen(text));
        EXPECT_EQ(Utf8_Find(text, "zz"), nullptr);
    }
}

}  // namespace
