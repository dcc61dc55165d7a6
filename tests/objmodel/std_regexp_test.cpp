/*
 * Exercises the RegExp natives by calling them directly: creation, exec, test and toString. A test
 * builds a regexp, runs natives on it through the fixture's Call, then reads back the result array
 * and the regexp's own properties. Successive exec calls communicate through lastIndex, so the
 * order of calls inside a test is part of what it checks. Failing cases are compared by the text
 * of the error they raise.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/console.h"

#include "objmodel/string_test_support.h"
#include "support/recording_console.h"

using namespace strtest;

namespace {

class StdRegExpTest : public StringObjectsTest {
protected:
    RValue* Exec(QvObjectBase* re, const char* text) { return Call(RegExpExec, re, {*Str(text)}); }
    // A boolean result carries its truth in the real field as 0 or 1, so comparing that field with
    // 0 is enough.
    bool Test(QvObjectBase* re, const char* text) { return Call(RegExpTest, re, {*Str(text)})->real != 0; }
};

TEST_F(StdRegExpTest, FlagsAreParsedAndWrittenBackInOrder)
{
    // These are malformed in different ways: a doubled flag, an unknown letter, and a repeat with
    // another flag between.
    for (const char* bad : {"gg", "x", "gig"})
        EXPECT_EQ(Raised([&] { Re("a", bad); }), "SyntaxError: malformed flags in RegExp") << bad;
    // The flags go in as "mig" and come back as "gim", so toString writes them in a fixed order
    // and not as given.
    QvObjectBase* re = Re("a/b", "mig");
    ASSERT_NE(re, nullptr);
    EXPECT_EQ(Text(*Call(RegExpToString, re)), "/a/b/gim");
    EXPECT_EQ(Get(re, "global")->Kind(), VALUE_BOOL);
    EXPECT_EQ(Number(re, "lastIndex"), 0);
    EXPECT_TRUE(Test(re, "xA/B"));  // caseless
}

TEST_F(StdRegExpTest, ConstructingFromARegExpCopiesItUnlessFlagsAreGiven)
{
    QvObjectBase* original = Re("a.c", "gm");
    RValue* copy = Hold(Undefined());
    RValue pattern = Obj(original);
    ASSERT_TRUE(RegExpCreate(copy, &pattern, nullptr));
    ASSERT_NE(copy->obj, original);
    EXPECT_EQ(Text(*Call(RegExpToString, copy->obj)), "/a.c/gm");
    // The original already has the g flag, yet giving flags beside a RegExp pattern still raises;
    // the two sets are not merged.
    RValue flags = *Str("g");
    EXPECT_EQ(Raised([&] { RegExpCreate(copy, &pattern, &flags); }),
              "TypeError: flags is not undefined at RegExp construction");
    RValue* called = Call(RegExpCall, nullptr, {Obj(original)});  // calling constructs too
    ASSERT_EQ(called->Kind(), VALUE_OBJECT);
    EXPECT_NE(called->obj, original);
}

TEST_F(StdRegExpTest, CompileFailureRaisesPcresMessage)
{
    const std::string error = Raised([&] { Re("(a"); });
    // Limiting rfind to position 0 makes it a prefix test. The wording after the prefix is PCRE's,
    // so just a fragment of it is matched.
    EXPECT_EQ(error.rfind("SyntaxError: ", 0), 0u) << error;
    EXPECT_NE(error.find("missing )"), std::string::npos) << error;
    RValue* empty = Hold(Undefined());
    ASSERT_TRUE(RegExpCreate(empty, nullptr, nullptr));  // no pattern: the empty one
    EXPECT_EQ(Text(*Call(RegExpToString, empty->obj)), "//");
}

TEST_F(StdRegExpTest, GlobalExecWalksByteOffsetsAndResets)
{
    QvObjectBase* re = Re("X", "g");
    // The X's of "aXbX" sit at bytes 1 and 3. The first exec starts at 0 and leaves lastIndex at
    // 2; the second starts there and leaves 4.
    struct Step {
        double index;
        double lastIndex;
    } steps[] = {{1, 2}, {3, 4}};
    for (const Step& s : steps) {
        RValue* r = Exec(re, "aXbX");
        ASSERT_EQ(r->Kind(), VALUE_OBJECT);
        EXPECT_EQ(Number(r->obj, "index"), s.index);
        EXPECT_EQ(Number(re, "lastIndex"), s.lastIndex);
        EXPECT_EQ(Text(*Get(r->obj, "input")), "aXbX");
    }
    // This search starts at 4, the end of the text, so it finds nothing, returns null and puts
    // lastIndex back to 0 for the next walk.
    EXPECT_EQ(Exec(re, "aXbX")->Kind(), VALUE_NULL);
    EXPECT_EQ(Number(re, "lastIndex"), 0);
}

// lastIndex is the end of the whole match, not of the highest group: with
// the group rule (a)a would re-match overlapping text, and a group ending at
// the match start would make a global exec loop report one match forever.
TEST_F(StdRegExpTest, LastIndexIsTheEndOfTheWholeMatch)
{
    // Exec writes lastIndex even without the g flag. The whole match ends at 2, while group 1 ends
    // at 1.
    QvObjectBase* re = Re("(a)b");
    Exec(re, "ab");
    EXPECT_EQ(Number(re, "lastIndex"), 2);

    // The first match is the b at 1..2 and its group is the a at 0..1, so resuming from the
    // group's end would find the same b again. The cap of 10 turns such a loop into a wrong count
    // instead of a hang.
    QvObjectBase* behind = Re("(?<=(a))b", "g");
    int found = 0;
    for (int i = 0; i < 10 && Exec(behind, "ababab")->Kind() == VALUE_OBJECT; ++i) ++found;
    EXPECT_EQ(found, 3);

    // Whole matches are 0..2 and 2..4. Resuming from the group's end would start at 0, 1 and 2 and
    // count 3.
    QvObjectBase* overlap = Re("(a)a", "g");
    found = 0;
    for (int i = 0; i < 10 && Exec(overlap, "aaaa")->Kind() == VALUE_OBJECT; ++i) ++found;
    EXPECT_EQ(found, 2);
}

TEST_F(StdRegExpTest, GroupsAbsentBelowTheHighestAreEmptyAboveUndefined)
{
    // Group 2 is the highest one set here, so the unset group 1 below it becomes an empty string.
    // In the "(a)(b)?" case the unset group lies above the highest and becomes undefined, but
    // still has its element.
    RValue* r = Exec(Re("(a)|(b)"), "b");
    EXPECT_EQ(Elements(*r), "'b','','b'");
    EXPECT_EQ(Number(r->obj, "length"), 3);
    EXPECT_EQ(Elements(*Exec(Re("(a)(b)?"), "a")), "'a','a',undefined");
    EXPECT_EQ(Number(Exec(Re("X"), "\xC3\xA9X")->obj, "index"), 2);  // bytes, not units
}

// Guards a full offset vector (rc 0) being taken as no match.
TEST_F(StdRegExpTest, MoreGroupsThanTheVectorHoldsStillMatch)
{
    std::string pattern;
    for (int i = 0; i < 40; ++i) pattern += "(a)";
    // The leading x moves the match to 1, so it ends at 1 + 40 = 41. The result also has 41
    // elements: the whole match and 40 groups.
    const std::string subject = "x" + std::string(40, 'a');
    QvObjectBase* re = Re(pattern.c_str());
    RValue* r = Exec(re, subject.c_str());
    ASSERT_EQ(r->Kind(), VALUE_OBJECT);
    EXPECT_EQ(Number(r->obj, "index"), 1);
    EXPECT_EQ(Number(re, "lastIndex"), 41);
    EXPECT_EQ(Number(r->obj, "length"), 41);
    // Exec left lastIndex at 41, the subject's length, and the match still succeeds, so that value
    // does not limit this non-global regexp.
    EXPECT_TRUE(Test(re, subject.c_str()));
}

TEST_F(StdRegExpTest, TestNeverMovesLastIndex)
{
    QvObjectBase* re = Re("b", "g");
    EXPECT_TRUE(Test(re, "abc"));
    // Had the first call moved lastIndex to 2, this search would start after the only b and fail.
    EXPECT_TRUE(Test(re, "abc"));
    EXPECT_EQ(Number(re, "lastIndex"), 0);
    EXPECT_FALSE(Test(re, "xyz"));
}

// Guards the search retrying the same PCRE error forever: the prototype has
// the class name but no compiled pattern.
TEST_F(StdRegExpTest, PcreErrorsEndTheSearchAsAFailedMatch)
{
    testsupport::RecordingConsole capture;
    {
        testsupport::ConsoleCapture swap(DebugConsole, capture);
        EXPECT_FALSE(Test(g_RegExpPrototype, "abc"));
        EXPECT_EQ(Exec(g_RegExpPrototype, "abc")->Kind(), VALUE_NULL);
    }
    EXPECT_EQ(capture.text, "PCRE_ERROR_NULL error\nPCRE_ERROR_NULL error\n");  // once per call
    EXPECT_EQ(Number(g_RegExpPrototype, "lastIndex"), 0);
}

TEST_F(StdRegExpTest, MethodsNeedARegExpThis)
{
    QvObjectBase* plain = NewPlainObject();
    EXPECT_EQ(Raised([&] { Call(RegExpExec, plain, {*Str("a")}); }), "TypeError: NoMessage");
    EXPECT_EQ(Raised([&] { Call(RegExpToString, plain); }), "TypeError: NoMessage");
    ASSERT_TRUE(GlobalObject->HasMember("RegExp"));
    const RValue ctor = *GlobalObject->FindMember("RegExp");
    ASSERT_EQ(ctor.Kind(), VALUE_OBJECT);
    EXPECT_EQ(Number(ctor.obj, "length"), 2);
    EXPECT_EQ(Get(g_RegExpPrototype, "exec")->Kind(), VALUE_OBJECT);
}

}  // namespace
