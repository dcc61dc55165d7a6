// The joined entry of a string constant made a value (push.s then conv.s.v):
// each case runs under a pre-decoded loop and under the decoding loop, which
// never joins entries, and must give the same result, error text, texts and
// record counts. Every push makes a record of its own with count 1, never
// one shared with another push, and leaves no string handle behind.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "core/string_record.h"
#include "vm/dispatch.h"
#include "vm/opcode_handlers.h"
#include "vm/string_handles.h"
#include "vm/vm_buffer.h"
#include "support/raised_message.h"
#include "support/vm_harness.h"

// A named namespace: the unity build joins this file with others.
namespace string_pair_test {

// What capture calls saw of each string argument: its text, its record's
// count, whether its record is one an earlier argument of the call has, and
// where the code stood.
// Kept in room made before a run (the allocator counts every block, the
// test's own too).
using SeenText = std::array<char, 96>;
std::vector<SeenText> g_seen;

std::string Shown(const RValue& v)
{
    if (v.Kind() != VALUE_STRING) return "kind " + std::to_string(v.Kind());
    if (!v.str) return "<no record>";
    if (!v.str->text) return "<no text>";
    return "\"" + std::string(v.str->text, static_cast<size_t>(v.str->length)) + "\" length " +
           std::to_string(v.str->length) + " count " + std::to_string(StringRecord_Count(v.str));
}

void CaptureBuiltin(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    for (int32_t i = 0; i < argc; ++i) {
        std::string seen = Shown(args[i]);
        for (int32_t j = 0; j < i; ++j)
            if (args[i].Kind() == VALUE_STRING && args[i].str && args[j].str == args[i].str)
                seen += " (an earlier argument's record)";
        SeenText& t = g_seen.emplace_back();
        std::snprintf(t.data(), t.size(), "%s at %d", seen.c_str(), VMCurrentContext->currentOffset);
    }
    result.real = argc;
    result.flags = 0;
    result.kind = VALUE_REAL;
}

struct Outcome {
    std::string error;
    std::string result;
    std::vector<std::string> seen;
    int64_t blocksLeft = 0;  // blocks the run left allocated, its result released
    int32_t handlesLeft = 0;
};

// n = n op 1, then back to `label` while n compares as `kind` with `bound`:
// the counting of the loops below.
std::string StepAndLoop(const char* op, const char* kind, int bound, const char* label)
{
    return std::string("push.l.v local.n\npush.i 1\n") + op + ".i.v\npop.v.v local.n\npush.l.v local.n\npush.i " +
           std::to_string(bound) + "\nset.i.v " + kind + "\nbt " + label + "\n";
}
const char* const kCountFromZero = "push.i 0\nconv.i.v\npop.v.v local.n\n";

class StringPairTest : public vmtest::LoopTest {
protected:
    void SetUp() override
    {
        vmtest::LoopTest::SetUp();
        RegisterBuiltinFunction("capture", CaptureBuiltin, -1, 0);
    }

    // The second of two runs: the first makes what a first run keeps (the
    // tables, the stack block), so the blocks the second leaves are its own.
    Outcome RunUnder(VMLoopKind loop, CCode* code)
    {
        VMLoop = loop;
        Outcome o;
        for (int run = 0; run < 2; ++run) {
            g_seen.clear();
            g_seen.reserve(4096);
            o = Outcome{};
            const int64_t blocks = MemoryManager::GetLiveBlockCount();
            o.error = testsupport::RaisedMessage(
                [&] {
                    RValue r = h.Run(code);
                    o.result = Shown(r);
                    ReleaseValue(&r);
                },
                "");
            o.blocksLeft = MemoryManager::GetLiveBlockCount() - blocks;
            for (const SeenText& t : g_seen) o.seen.emplace_back(t.data());
            o.handlesLeft = StringHandle_LiveCount();
        }
        VMLoop = GetParam();
        return o;
    }

    // The harness's table with the entry of the constant replaced: as given
    // (length word, text bytes, NUL), or no entry when bytes is null.
    void InstallEntry(const std::string& constant, const char* bytes, uint32_t length)
    {
        entry_.assign(4 + length + 1, 0);
        std::memcpy(entry_.data(), &length, 4);
        if (bytes) std::memcpy(entry_.data() + 4, bytes, length);
        table_ = h.entryPointers;
        for (size_t i = 0; i < h.strings.size(); ++i)
            if (h.strings[i] == constant) table_[i] = bytes ? entry_.data() : nullptr;
        VM_SetStringTable(table_.data(), static_cast<int32_t>(table_.size()));
    }

    std::vector<uint8_t> entry_;
    std::vector<const uint8_t*> table_;
};

TEST_P(StringPairTest, JoinedPairGivesWhatTheTwoInstructionsGive)
{
    // A constant reached by a branch into its conv (the pair joined after
    // it, entered from the top on the second pass).
    const std::string intoTheConv = std::string(kCountFromZero) +
                                    "push.s \"x\"\nb mid\ntop:\npush.s \"y\"\nmid:\nconv.s.v\n"
                                    "call.i capture, 1\npopz.v\n" +
                                    StepAndLoop("add", "lt", 2, "top") + "push.s \"z\"\nconv.s.v\nret.v\n";
    // 3,000 constants (48,000 bytes) pushed by a loop: the pair grows the
    // stack past its first block; then each is captured.
    const std::string beyondTheBlock = std::string(kCountFromZero) + "push_more:\npush.s \"ab\"\nconv.s.v\n" +
                                       StepAndLoop("add", "lt", 3000, "push_more") +
                                       "pop_more:\ncall.i capture, 1\npopz.v\n" +
                                       StepAndLoop("sub", "gt", 0, "pop_more") + "push.s \"done\"\nconv.s.v\nret.v\n";
    const char* const withNul = "ab\0cd";
    const struct {
        const char* name;
        std::string source;
        int32_t joinedAt;  // the entry that must be joined, -1: none checked
        const char* entry;  // the text "gone" or "abcde" stands for (entryLength bytes; "": no entry)
        uint32_t entryLength;
    } cases[] = {
        {"a constant", "push.s \"abc\"\nconv.s.v\nret.v\n", 0, nullptr, 0},
        {"the empty text", "push.s \"\"\nconv.s.v\nret.v\n", 0, nullptr, 0},
        {"one constant twice, as arguments", "push.s \"k\"\nconv.s.v\npush.s \"k\"\nconv.s.v\ncall.i capture, 2\n"
                                             "popz.v\npush.s \"k\"\nconv.s.v\nret.v\n",
         0, nullptr, 0},
        {"two constants", "push.s \"p\"\nconv.s.v\npush.s \"qr\"\nconv.s.v\ncall.i capture, 2\nret.v\n", 2, nullptr,
         0},
        {"texts of each length", []{
             std::string source;
             for (const char* text : {"sevenxx", "eight888", "fifteen15151515", "sixteen161616161",
                                      "seventeen17171717", "forty forty forty forty forty forty 40!!"})
                 source += std::string("push.s \"") + text + "\"\nconv.s.v\n";
             return source + "call.i capture, 6\nret.v\n";
         }(), 0, nullptr, 0},
        {"a branch into the conv", intoTheConv, 5, nullptr, 0},
        {"pushes beyond the stack block", beyondTheBlock, 3, nullptr, 0},
        {"an entry without text", "push.s \"gone\"\nconv.s.v\ncall.i capture, 1\npopz.v\npush.s \"gone\"\n"
                                  "conv.s.v\nret.v\n",
         0, "", 0},
        {"a text with a NUL inside", "push.s \"abcde\"\nconv.s.v\ncall.i capture, 1\nret.v\n", 0, withNul, 5},
        {"an error after the pair", "push.i 1\nconv.i.v\npush.s \"a\"\nconv.s.v\nsub.v.v\nret.v\n", 2, nullptr, 0},
        {"a pair that is not one (conv.s.i)", "push.s \"12\"\nconv.s.i\nconv.i.v\nret.v\n", -1, nullptr, 0},
    };
    for (const auto& k : cases) {
        CCode* code = h.Code(k.source);
        if (k.entry) InstallEntry(k.entryLength ? "abcde" : "gone", k.entryLength ? k.entry : nullptr, k.entryLength);
        code->codeBuffer->PrepareDispatch();
        const auto* table = static_cast<const DispatchEntry*>(code->codeBuffer->handlerTable);
        if (k.joinedAt >= 0) {
            EXPECT_EQ(table[k.joinedAt].handler, &DoPushStringValue) << k.name;
            EXPECT_EQ(table[k.joinedAt + 1].handler, &DoConv) << k.name;  // the conv keeps its entry
        } else {
            EXPECT_NE(table[0].handler, &DoPushStringValue) << k.name;
        }
        const Outcome decoded = RunUnder(VMLoopKind::Decode, code);
        const Outcome joined = RunUnder(GetParam(), code);
        EXPECT_EQ(joined.error, decoded.error) << k.name;
        EXPECT_EQ(joined.result, decoded.result) << k.name;
        EXPECT_EQ(joined.seen, decoded.seen) << k.name;
        // Each record freed with its last value. An error keeps its report,
        // a struct the collector has yet to free, and the tables it names
        // grow when earlier tests left them full, so there the count depends
        // on the test order; the pair's record is then released by the
        // unwinding both loops share.
        if (decoded.error.empty()) {
            EXPECT_EQ(joined.blocksLeft, decoded.blocksLeft) << k.name;
            EXPECT_EQ(joined.blocksLeft, 0) << k.name;
        }
        EXPECT_EQ(joined.handlesLeft, 0) << k.name;
        EXPECT_EQ(decoded.handlesLeft, 0) << k.name;
    }
}

// The cases above see what they claim to: each push's own record, count 1,
// the text to its first NUL, nothing for an entry without text, the
// error of the instruction after the pair.
TEST_P(StringPairTest, EachPushMakesARecordOfItsOwn)
{
    CCode* twice = h.Code("push.s \"k\"\nconv.s.v\npush.s \"k\"\nconv.s.v\ncall.i capture, 2\nret.v\n");
    Outcome o = RunUnder(GetParam(), twice);
    EXPECT_EQ(o.seen, (std::vector<std::string>{"\"k\" length 1 count 1 at 24", "\"k\" length 1 count 1 at 24"}));
    EXPECT_EQ(o.blocksLeft, 0);

    CCode* loop = h.Code(std::string(kCountFromZero) + "again:\npush.s \"r\"\nconv.s.v\ncall.i capture, 1\npopz.v\n" +
                         StepAndLoop("add", "lt", 3, "again") + "push.s \"r\"\nconv.s.v\nret.v\n");
    o = RunUnder(GetParam(), loop);
    // Records of earlier arguments may be freed and their blocks made again;
    // each capture still saw count 1.
    for (const std::string& s : o.seen) EXPECT_EQ(s.rfind("\"r\" length 1 count 1", 0), 0u) << s;
    EXPECT_EQ(o.seen.size(), 3u);
    EXPECT_EQ(o.result, "\"r\" length 1 count 1");

    CCode* nul = h.Code("push.s \"abcde\"\nconv.s.v\nret.v\n");
    InstallEntry("abcde", "ab\0cd", 5);
    EXPECT_EQ(RunUnder(GetParam(), nul).result, "\"ab\" length 2 count 1");
    InstallEntry("abcde", nullptr, 0);
    EXPECT_EQ(RunUnder(GetParam(), nul).result, "<no record>");

    CCode* error = h.Code("push.i 1\nconv.i.v\npush.s \"a\"\nconv.s.v\nsub.v.v\nret.v\n");
    EXPECT_EQ(RunUnder(GetParam(), error).error, "unable to convert string \"a\" to float");
}

INSTANTIATE_TEST_SUITE_P(Loops, StringPairTest, ::testing::Values(VMLoopKind::Threaded, VMLoopKind::Switch),
                         vmtest::LoopName);

}  // namespace string_pair_test
