/*
 * Checks the String natives that work with patterns: match, replace, search and split, plus the
 * expansion of $ sequences in replacement text. Search values are given both as plain text and as
 * regexps, because the two follow different rules. Replacement functions are observed through
 * Recorder, which logs its arguments in g_calls and answers with g_answer; SetUp resets both
 * before each test. Several cases use empty or odd matches that a global loop must step past in
 * order to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objmodel/string_patterns.h"
#include "objmodel/text_builder.h"
#include "objmodel/string_test_support.h"

using namespace strtest;

namespace {

// What the replacement function saw, call by call.
std::vector<std::vector<std::string>> g_calls;
// The text Recorder returns. Null makes it return undefined instead, which tests the error path.
const char* g_answer = "<>";

void Recorder(QvObjectBase*, QvObjectBase*, RValue* result, int32_t argc, RValue** args)
{
    std::vector<std::string> seen;
    for (int32_t i = 0; i < argc; ++i) {
        const RValue& a = *args[i];
        // Numbers are logged through std::to_string, so 3 becomes "3.000000"; expected values must
        // be built the same way to compare equal.
        seen.push_back(a.Kind() == VALUE_STRING ? Text(a) : a.Kind() == VALUE_REAL ? std::to_string(a.real) : "?");
    }
    g_calls.push_back(seen);
    if (g_answer == nullptr) {
        result->kind = VALUE_UNDEFINED;
    } else {
        CreateStringValue(result, g_answer);
    }
}

class StringPatternsTest : public StringObjectsTest {
protected:
    void SetUp() override
    {
        StringObjectsTest::SetUp();
        // These variables outlive a test, so without the reset one test would see the calls and
        // the answer left by another.
        g_calls.clear();
        g_answer = "<>";
    }
    RValue Fn() { return Obj(NewNativeFunction(Recorder, 0, false)); }
    std::string Replace(const char* s, RValue search, RValue replacement)
    {
        return Text(*On(s, StringReplace, {search, replacement}));
    }
};

// Guards an endless loop on an empty global match.
TEST_F(StringPatternsTest, GlobalMatchOfTheEmptyTextGivesOneMatchPerPosition)
{
    // The pattern matches nothing at 0, 1, 2 and at the end, 3, giving four empty matches. The
    // search has to move on by one after each, or it would find the same one again.
    EXPECT_EQ(Elements(*On("abc", StringMatch, {Obj(Re("x*", "g"))})), "'','','',''");
    EXPECT_EQ(Elements(*On("aXbXX", StringMatch, {Obj(Re("X+", "g"))})), "'X','XX'");
    // An empty match found past the start is reported once, not twice.
    EXPECT_EQ(Elements(*On("ab", StringMatch, {Obj(Re("(?=b)", "g"))})), "''");
    // A global match that finds nothing gives null, not an empty array.
    EXPECT_EQ(Elements(*On("abc", StringMatch, {Obj(Re("z", "g"))})), "null");
}

TEST_F(StringPatternsTest, MatchBuildsARegExpFromText)
{
    RValue* r = On("xabc", StringMatch, {*Str("a.c")});
    EXPECT_EQ(Elements(*r), "'abc'");
    EXPECT_EQ(Number(r->obj, "index"), 1);
    EXPECT_EQ(Elements(*On("abc", StringMatch, {})), "''");  // undefined: the empty pattern
}

TEST_F(StringPatternsTest, PlainReplaceExpandsDollarsOnce)
{
    // Plain text search replaces just the first "-". There are no groups, so $1 stays as written,
    // and so does a lone $ at the end. The $` sequence inserts "a", the text before the match, and
    // $' inserts "b-c", the text after it.
    const RValue dash = *Str("-");
    struct Case {
        const char* replacement;
        std::string expected;
    } cases[] = {
        {"$1", "a$1b-c"},  {"[$&]", "a[-]b-c"}, {"$$", "a$b-c"},
        {"$`", "aab-c"},   {"$'", "ab-cb-c"},   {"x$", "ax$b-c"},
    };
    for (const Case& c : cases) EXPECT_EQ(Replace("a-b-c", dash, *Str(c.replacement)), c.expected) << c.replacement;
    EXPECT_EQ(Replace("abc", *Str("z"), *Str("y")), "abc");
}

// Guards the fixed 32 KB output block of plain replacement.
TEST_F(StringPatternsTest, PlainReplaceGrowsPastAnyFixedBlock)
{
    // The replacement alone is longer than 32 KB, so the output must grow while it is being added.
    const std::string big(40000, 'r');
    const std::string out = Replace("a-b", *Str("-"), *Str(big.c_str()));
    EXPECT_EQ(out, "a" + big + "b");
}

TEST_F(StringPatternsTest, ReplacementFunctionsGetByteOffsets)
{
    EXPECT_EQ(Replace("\xC3\xA9" "ab", *Str("a"), Fn()), "\xC3\xA9<>b");
    ASSERT_EQ(g_calls.size(), 1u);
    // For a text search the function gets the match, its offset and the whole subject. The offset
    // is 2 because é takes two bytes.
    EXPECT_EQ(g_calls[0], (std::vector<std::string>{"a", std::to_string(2.0), "\xC3\xA9" "ab"}));

    g_calls.clear();
    EXPECT_EQ(Replace("\xC3\xA9xaya", Obj(Re("(a)(z)?", "g")), Fn()), "\xC3\xA9x<>y<>");
    ASSERT_EQ(g_calls.size(), 2u);
    // Group 1 is passed between the match and the offset. Group 2 never takes part and gets no
    // argument, so the offset comes third, where the next check reads it.
    EXPECT_EQ(g_calls[0], (std::vector<std::string>{"a", "a", std::to_string(3.0), "\xC3\xA9xaya"}));
    EXPECT_EQ(g_calls[1][2], std::to_string(5.0));

    g_answer = nullptr;
    // A function that returns undefined is an error here; its result is not turned into the text
    // "undefined".
    EXPECT_EQ(Raised([&] { Replace("a", Obj(Re("a")), Fn()); }), "unable to add undefined to a string");
}

TEST_F(StringPatternsTest, PatternReplaceExpandsGroups)
{
    // Two digits after $ are read as one group number when that group exists, so $11$10$1 gives k,
    // j, a. An unknown sequence such as $q is copied as is. In "aab", a* matches 0..2, then
    // nothing at 2 and at 3, giving "--b-".
    struct Case {
        const char* subject;
        const char* pattern;
        const char* flags;
        const char* replacement;
        std::string expected;
    } cases[] = {
        {"xaby", "(a)b", "", "[$1|$2]", "x[a|]y"},  // group 2 absent: nothing
        {"xaby", "(a)b", "", "$0$&$$", "xabab$y"},
        {"xaby", "(a)b", "", "$`|$'", "xx|yy"},
        {"xaby", "(a)b", "", "$q$", "x$q$y"},
        {"abcabc", "b", "g", "-", "a-ca-c"},
        {"abcabc", "b", "", "-", "a-cabc"},
        {"abc", "x*", "g", "-", "-a-b-c-"},
        {"aab", "a*", "g", "-", "--b-"},
        {"abcdefghijk", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", "", "$11$10$1", "kja"},
        {"abc", "z", "g", "-", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replace(c.subject, Obj(Re(c.pattern, c.flags)), *Str(c.replacement)), c.expected) << c.pattern;
}

TEST_F(StringPatternsTest, GlobalReplaceKeepsTheFirstHundredMatches)
{
    const std::string subject(150, 'a');
    const std::string out = Replace(subject.c_str(), Obj(Re("a", "g")), *Str("b"));
    // The matches after the hundredth are left alone, and their text is still copied to the
    // output.
    EXPECT_EQ(out, std::string(100, 'b') + std::string(50, 'a'));
}

TEST_F(StringPatternsTest, NonGlobalReplaceStartsAtZeroWhateverLastIndexHolds)
{
    QvObjectBase* re = Re("a");
    // A search from 3 would replace the last a; the result shows that the one at 0 was taken.
    PutProperty(re, Real(3), "lastIndex", false);
    EXPECT_EQ(Replace("abca", Obj(re), *Str("-")), "-bca");
}

TEST_F(StringPatternsTest, SearchIgnoresLastIndexAndGlobal)
{
    QvObjectBase* re = Re("b", "g");
    PutProperty(re, Real(3), "lastIndex", false);
    // The two-byte é puts the first b at byte 3, where counting characters would give 2. lastIndex
    // must also stay at 3, not move to the match's end at 4.
    EXPECT_EQ(On("\xC3\xA9" "abcb", StringSearch, {Obj(re)})->real, 3);
    EXPECT_EQ(Number(re, "lastIndex"), 3);
    EXPECT_EQ(On("abc", StringSearch, {*Str("z")})->real, -1);
    // Text is compiled as a pattern here, so the $ means the end of the subject.
    EXPECT_EQ(On("abc", StringSearch, {*Str("c$")})->real, 2);
    // Guards retrying a PCRE error forever.
    EXPECT_EQ(On("abc", StringSearch, {Obj(g_RegExpPrototype)})->real, -1);
}

TEST_F(StringPatternsTest, SplitByText)
{
    const RValue comma = *Str(",");
    // An empty subject gives one empty piece for a separator it does not contain, but no pieces
    // for an empty separator. Without a separator the whole text is the only piece, and a limit of
    // 0 gives no pieces.
    struct Case {
        const char* subject;
        std::vector<RValue> args;
        std::string expected;
    } cases[] = {
        {"a,b,,c", {comma}, "'a','b','','c'"},
        {"a,b,,c", {comma, Real(2)}, "'a','b'"},
        {"a,b,,c", {comma, Real(0)}, ""},
        {"a,b,,c", {comma, Real(-1)}, "'a','b','','c'"},       // 2^32 - 1: unlimited
        {"a,b,,c", {comma, Real(4294967297.0)}, "'a'"},       // reduced modulo 2^32
        {"a,b", {comma, Undefined()}, "'a','b'"},
        {",a,", {comma}, "'','a',''"},
        {"", {comma}, "''"},
        {"", {*Str("")}, ""},
        {"ab", {*Str("")}, "'a','b'"},
        {"a<>b<>", {*Str("<>")}, "'a','b',''"},
        {"abc", {}, "'abc'"},
        {"abc", {Undefined()}, "'abc'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Elements(*On(c.subject, StringSplit, c.args)), c.expected) << c.subject;
}

TEST_F(StringPatternsTest, SplitByPattern)
{
    // Captured groups are placed between the pieces and count towards the limit, so a limit of 2
    // stops at 'a','1'. An empty subject gives nothing when the pattern can match it, as x* does,
    // and one empty piece when it cannot.
    struct Case {
        const char* subject;
        const char* pattern;
        std::vector<RValue> extra;
        std::string expected;
    } cases[] = {
        {"a1b2c", "(\\d)", {}, "'a','1','b','2','c'"},
        {"a1b2c", "(\\d)", {Real(2)}, "'a','1'"},
        {"a1b", "(x)|(\\d)", {}, "'a','','1','b'"},  // a group PCRE does not give: empty
        {"a1b", "\\d|(x)", {}, "'a','b'"},           // groups past the highest set: none
        {"ab", "", {}, "'a','b'"},
        {"a, b ,c", "\\s*,\\s*", {}, "'a','b','c'"},
        {"", "x*", {}, ""},
        {"", "x", {}, "''"},
    };
    for (const Case& c : cases) {
        std::vector<RValue> args{Obj(Re(c.pattern))};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Elements(*On(c.subject, StringSplit, args)), c.expected) << c.pattern;
    }
}

TEST_F(StringPatternsTest, ExpandWithoutMatchesCopiesNothingExtra)
{
    TextBuilder out;
    PatternMatch m;
    // A count of 1 means the whole match alone, with offsets 0 and 1 as its start and end. Here
    // that is the b of "abc", so the output is the text before it, the expanded "[b]", and the
    // rest.
    m.groupCount = 1;
    m.offsets[0] = 1;
    m.offsets[1] = 2;
    EXPECT_EQ(ReplaceExpand(out, false, *Str("[$&]"), *Str("abc"), 0, &m, 1), kConvertOk);
    EXPECT_STREQ(out.Text(), "a[b]c");
}

}  // namespace

namespace {

// Guards the global loops against a match reported with its start after its
// end (a \K inside a lookahead): they still step forward and end.
TEST_F(StringPatternsTest, ReversedMatchesCannotHoldTheLoopsInPlace)
{
    // At position 0 the lookahead reads "ab" and \K moves the reported start to 2, while the end
    // stays at 0. A loop that resumed from the end alone would not advance.
    QvObjectBase* re = Re("(?=ab\\K)", "g");
    ASSERT_NE(re, nullptr);
    RValue* matched = On("abab", StringMatch, {Obj(re)});
    // Only the kinds of the results are checked; getting past each call shows that its loop ended.
    EXPECT_EQ(matched->Kind(), VALUE_OBJECT);
    EXPECT_EQ(On("abab", StringReplace, {Obj(re), *Str("-")})->Kind(), VALUE_STRING);
    EXPECT_EQ(On("abab", StringSplit, {Obj(re)})->Kind(), VALUE_OBJECT);
}

}  // namespace
