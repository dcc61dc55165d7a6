// The RegExp search: one PCRE pass per search with the same answers as a
// search retried from every start position, and the matching limits that keep
// a pattern from exhausting the native stack or running without end.
#include <gtest/gtest.h>
#include <pcre.h>
#include <pthread.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"
#include "support/recording_console.h"
#include "objmodel/string_patterns.h"
#include "objmodel/string_test_support.h"

using namespace strtest;

namespace {

// The debug console's lines while it lives.
// The debug console's lines, kept for the scope.
struct DebugLines {
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
};

// The search as a run from each start position in turn, stopping at the
// first answer other than "no match".
int SearchEachStart(QvObjectBase* re, const std::string& s, int32_t start, int32_t lastStart, int* ovector, int size)
{
    const auto length = static_cast<int32_t>(s.size());
    for (int32_t i = start; i >= 0 && i <= lastStart && i <= length; ++i) {
        const int rc = RegExpRun(re, s.data(), length, i, ovector, size);
        if (rc != PCRE_ERROR_NOMATCH) return rc;
    }
    return PCRE_ERROR_NOMATCH;
}

// rc and the offset pairs it covers, as text.
std::string Answer(int rc, const int* ovector)
{
    std::string text = std::to_string(rc);
    for (int i = 0; i < rc; ++i) text += " " + std::to_string(ovector[2 * i]) + "," + std::to_string(ovector[2 * i + 1]);
    return text;
}

std::string Alternating(size_t length)
{
    std::string s(length, 'a');
    for (size_t i = 1; i < length; i += 2) s[i] = 'b';
    return s;
}

class RegExpSearchTest : public StringObjectsTest {
protected:
    bool Test(QvObjectBase* re, const std::string& text) { return Call(RegExpTest, re, {*Str(text.c_str())})->real != 0; }
    RValue* Exec(QvObjectBase* re, const std::string& text) { return Call(RegExpExec, re, {*Str(text.c_str())}); }
};

struct PatternCase {
    const char* pattern;
    const char* flags;
};

const PatternCase kPatterns[] = {
    {"x", ""},           {"a", ""},         {"a*", ""},          {"", ""},           {"(a)|(b)", ""},
    {"(a)(b)?", ""},     {"\\bb", ""},      {"(?<=a)b", ""},     {"(?<=(a))b", ""},  {"^a", ""},
    {"a$", ""},          {"^b", "m"},       {"(?=b)", ""},       {"A", "i"},         {"(a|b)*c", ""},
    {"[ab]+?c", ""},     {"a|ab", ""},      {"(x)?y", ""},       {"b*?", ""},        {"\xC3\xA9", ""},
    {"\\Ga", ""},        {"\\G", ""},       {"a(*COMMIT)b", ""}, {"a(*SKIP)b|c", ""}, {"(*PRUNE)b", ""},
    {"\\\\G", ""},       {"(?:)", ""},      {"$", "m"},
};

const char* const kSubjects[] = {
    "", "a", "ab", "ba", "aXbX", "acab", "abcabc", "bbb\nbab", "\xC3\xA9 ab \xC3\xA9", "aaaa", "xyxy", "c\\Gb",
};

// Every pattern, subject, start and last start: the one-pass search gives
// the answer of the search retried from each start position.
TEST_F(RegExpSearchTest, OnePassSearchAnswersAsTheSearchFromEachStart)
{
    for (const PatternCase& p : kPatterns) {
        QvObjectBase* re = Re(p.pattern, p.flags);
        ASSERT_NE(re, nullptr) << p.pattern;
        for (const char* subject : kSubjects) {
            const std::string s = subject;
            const auto length = static_cast<int32_t>(s.size());
            for (int32_t start = -1; start <= length + 1; ++start) {
                for (int32_t lastStart : {length, length - 1}) {
                    int expected[kExecVectorSize];
                    int actual[kExecVectorSize];
                    const int want = SearchEachStart(re, s, start, lastStart, expected, kExecVectorSize);
                    const int got = RegExpSearch(re, s.data(), length, start, lastStart, actual, kExecVectorSize);
                    EXPECT_EQ(Answer(got, actual), Answer(want, expected))
                        << "/" << p.pattern << "/" << p.flags << " on '" << s << "' from " << start << " to "
                        << lastStart;
                }
            }
        }
    }
}

// The PCRE extensions for which one unanchored run is not the whole answer:
// the search keeps trying later start positions for them.
TEST_F(RegExpSearchTest, StartAssertionsAndVerbsStillSearchFromLaterStarts)
{
    struct Case {
        const char* pattern;
        const char* subject;
        int index;  // where the search from 0 finds the match
    } cases[] = {
        {"\\Ga", "ba", 1},
        {"a(*COMMIT)b", "acab", 2},
        {"aa(*SKIP)x|ab", "aab", 1},
    };
    for (const Case& c : cases) {
        QvObjectBase* re = Re(c.pattern);
        ASSERT_NE(re, nullptr) << c.pattern;
        RValue* r = Exec(re, c.subject);
        ASSERT_EQ(r->Kind(), VALUE_OBJECT) << c.pattern;
        EXPECT_EQ(Number(r->obj, "index"), c.index) << c.pattern;
    }
    // One run from 0 alone misses each: the search from later starts matters.
    for (const Case& c : cases) {
        int ovector[kTestVectorSize];
        const auto length = static_cast<int32_t>(std::string(c.subject).size());
        EXPECT_EQ(RegExpRun(Re(c.pattern), c.subject, length, 0, ovector, kTestVectorSize), PCRE_ERROR_NOMATCH)
            << c.pattern;
    }
}

// The global loops over the one-pass search: lastIndex steps, captures,
// empty matches, and the methods built on them.
TEST_F(RegExpSearchTest, GlobalLoopsWalkEveryMatchOnce)
{
    QvObjectBase* re = Re("(a)|(b)", "g");
    struct Step {
        const char* elements;
        double index;
        double lastIndex;
    } steps[] = {{"'a','a',undefined", 1, 2}, {"'b','','b'", 3, 4}, {"'a','a',undefined", 5, 6}};
    for (const Step& s : steps) {
        RValue* r = Exec(re, "xaxbxa");
        ASSERT_EQ(r->Kind(), VALUE_OBJECT);
        EXPECT_EQ(Elements(*r), s.elements);
        EXPECT_EQ(Number(r->obj, "index"), s.index);
        EXPECT_EQ(Number(re, "lastIndex"), s.lastIndex);
    }
    EXPECT_EQ(Exec(re, "xaxbxa")->Kind(), VALUE_NULL);
    EXPECT_EQ(Number(re, "lastIndex"), 0);

    struct MethodCase {
        const char* subject;
        const char* pattern;
        const char* flags;
        const char* match;
        const char* replaced;  // each match by "<$&>"
        double search;
        const char* split;
    } cases[] = {
        {"abc", "x*", "g", "'','','',''", "<>a<>b<>c<>", 0, "'a','b','c'"},
        {"aXbXX", "X+", "g", "'X','XX'", "a<X>b<XX>", 1, "'a','b',''"},
        {"abcabc", "c", "g", "'c','c'", "ab<c>ab<c>", 2, "'ab','ab',''"},
        {"xyz", "q", "g", "null", "xyz", -1, "'xyz'"},
        {"a1b22", "(\\d)", "g", "'1','2','2'", "a<1>b<2><2>", 1, "'a','1','b','2','','2',''"},
        {"ba", "\\Ga", "g", "'a'", "b<a>", 1, "'b',''"},
        {"acab", "a(*COMMIT)b", "g", "'ab'", "ac<ab>", 2, "'ac',''"},
    };
    for (const MethodCase& c : cases) {
        const std::string label = std::string("/") + c.pattern + "/ on " + c.subject;
        EXPECT_EQ(Elements(*On(c.subject, StringMatch, {Obj(Re(c.pattern, c.flags))})), c.match) << label;
        EXPECT_EQ(Text(*On(c.subject, StringReplace, {Obj(Re(c.pattern, c.flags)), *Str("<$&>")})), c.replaced)
            << label;
        EXPECT_EQ(On(c.subject, StringSearch, {Obj(Re(c.pattern, c.flags))})->real, c.search) << label;
        EXPECT_EQ(Elements(*On(c.subject, StringSplit, {Obj(Re(c.pattern, c.flags))})), c.split) << label;
    }
}

// Guards a native stack overflow inside PCRE: each repetition of the group
// is a level of PCRE's recursion, so a long subject went deeper than the
// stack. The search now ends as a failed match and says why.
TEST_F(RegExpSearchTest, DeepRecursionEndsAsAFailedMatchWithALine)
{
    const char* const kLine = "PCRE_ERROR_RECURSIONLIMIT error\n";
    for (size_t length : {size_t{10000}, size_t{1000000}}) {
        const std::string subject = Alternating(length);
        DebugLines debug;
        QvObjectBase* re = Re("(a|b)*c", "g");
        EXPECT_FALSE(Test(re, subject)) << length;
        EXPECT_EQ(Exec(re, subject)->Kind(), VALUE_NULL) << length;
        EXPECT_EQ(Number(re, "lastIndex"), 0);
        EXPECT_EQ(debug.console.text, std::string(kLine) + kLine) << length;
    }
    // The String methods (a String object of the subject has a member per
    // character, so the subject stays at 10,000 bytes here).
    const std::string subject = Alternating(10000);
    QvObjectBase* re = Re("(a|b)*c", "g");
    DebugLines debug;
    EXPECT_EQ(Elements(*On(subject.c_str(), StringMatch, {Obj(re)})), "null");
    EXPECT_EQ(Text(*On(subject.c_str(), StringReplace, {Obj(re), *Str("-")})), subject);
    EXPECT_EQ(On(subject.c_str(), StringSearch, {Obj(re)})->real, -1);
    RValue* pieces = On(subject.c_str(), StringSplit, {Obj(re)});
    ASSERT_EQ(pieces->Kind(), VALUE_OBJECT);
    EXPECT_EQ(Number(pieces->obj, "length"), 1);
    EXPECT_EQ(debug.console.text, std::string(kLine) + kLine + kLine + kLine);
}

// The same subjects within the limits are answered: a short walk matches, a
// literal is found or not in one pass.
TEST_F(RegExpSearchTest, LongSubjectsWithinTheLimitsAreAnswered)
{
    for (size_t length : {size_t{10000}, size_t{1000000}}) {
        DebugLines debug;
        std::string subject = Alternating(length);
        EXPECT_FALSE(Test(Re("x"), subject)) << length;
        subject.back() = 'c';
        EXPECT_TRUE(Test(Re("x|c"), subject)) << length;
        RValue* r = Exec(Re("(a|b)c"), subject);
        ASSERT_EQ(r->Kind(), VALUE_OBJECT) << length;
        EXPECT_EQ(Number(r->obj, "index"), static_cast<double>(length - 2));
        EXPECT_EQ(debug.console.text, "") << length;
    }
}

// A pattern whose backtracking explodes stops at the call limit.
TEST_F(RegExpSearchTest, RunawayBacktrackingStopsAtTheCallLimit)
{
    DebugLines debug;
    const std::string subject = std::string(40, 'a') + "b";
    EXPECT_FALSE(Test(Re("^(a|aa)+$"), subject));
    EXPECT_EQ(debug.console.text, "PCRE_ERROR_MATCHLIMIT error\n");
}

// The recursion limit comes from the stack the calling thread has left, so
// a thread with a small stack is as safe as the main thread.
TEST_F(RegExpSearchTest, ThreadsWithSmallStacksReachTheLimitNotTheGuardPage)
{
    struct Run {
        QvObjectBase* re;
        std::string subject;
        int rc = 0;
        static void* Body(void* self)
        {
            auto* run = static_cast<Run*>(self);
            int ovector[kTestVectorSize];
            run->rc = RegExpSearch(run->re, run->subject.data(), static_cast<int32_t>(run->subject.size()), 0,
                                   static_cast<int32_t>(run->subject.size()), ovector, kTestVectorSize);
            return nullptr;
        }
    } run{Re("(a|b)*c"), Alternating(100000)};
    for (size_t stack : {size_t{512} << 10, size_t{2} << 20}) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, stack);
        pthread_t thread;
        ASSERT_EQ(pthread_create(&thread, &attr, Run::Body, &run), 0);
        pthread_join(thread, nullptr);
        pthread_attr_destroy(&attr);
        EXPECT_EQ(run.rc, PCRE_ERROR_RECURSIONLIMIT) << stack;
    }
}

}  // namespace
