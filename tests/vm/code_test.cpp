#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/object_base.h"
#include "core/value.h"
#include "vm/code.h"
#include "vm/runtime_error.h"

namespace {

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    if (bytes.size() < at + 4) bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &v, 4);
}

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t v)
{
    if (bytes.size() < at + 2) bytes.resize(at + 2);
    std::memcpy(bytes.data() + at, &v, 2);
}

// A data file image with a name text at 16, entries from 64 and bytecode at 160.
class CodeTest : public ::testing::Test {
protected:
    static constexpr uint32_t kName = 16;
    static constexpr uint32_t kEntries = 64;
    static constexpr uint32_t kCode = 160;

    void SetUp() override
    {
        file.assign(200, 0xCC);
        std::memcpy(file.data() + kName, "zsl_Script_move", 16);
    }
    void TearDown() override
    {
        CodeMain_Shutdown();
        Code_SetChunk(CodeChunk{});
        CodeExecutionEnabled = true;
        SuppressedErrorRaised = false;
    }

    void AddFormat15Entry(uint32_t at, uint32_t length, uint16_t locals, uint16_t argWord, int64_t codeAt,
                          uint32_t shared)
    {
        PutU32(file, at, kName);
        PutU32(file, at + 4, length);
        PutU16(file, at + 8, locals);
        PutU16(file, at + 10, argWord);
        PutU32(file, at + 12, static_cast<uint32_t>(static_cast<int32_t>(codeAt - (at + 12))));
        PutU32(file, at + 16, shared);
        offsets.push_back(at);
    }

    void Install(bool format15)
    {
        offsetBytes.clear();
        for (uint32_t o : offsets) PutU32(offsetBytes, offsetBytes.size(), o);
        CodeChunk chunk;
        chunk.file = file.data();
        chunk.fileSize = file.size();
        chunk.offsetTable = offsetBytes.data();
        chunk.entryCount = static_cast<uint32_t>(offsets.size());
        chunk.present = true;
        chunk.format15 = format15;
        Code_SetChunk(chunk);
    }

    std::vector<uint8_t> file;
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> offsetBytes;
};

TEST_F(CodeTest, Format15EntryGivesLocalsArgumentCountFlagsAndStaticsBit)
{
    const uint16_t argWord = 0x1ABC | (5u << 13);  // count 0x1ABC, flags 0b101
    AddFormat15Entry(kEntries, 8, 3, argWord, kCode, 0);
    Install(true);

    CCode code(static_cast<int32_t>(0x80000000u), 0);
    EXPECT_EQ(code.index, 0);
    EXPECT_EQ(code.locals, 3);
    EXPECT_EQ(code.argumentCount, 0x1ABC);
    EXPECT_EQ(code.flags, 5u | kCodeFlagHasStatics);
    EXPECT_STREQ(code.name, "zsl_Script_move");
    EXPECT_EQ(code.kind, 1);
    EXPECT_EQ(code.state, 1);
    EXPECT_EQ(code.source, nullptr);  // the game carries no debug information
    ASSERT_TRUE(code.codeBuffer);
    EXPECT_EQ(code.codeBuffer->code, file.data() + kCode);
    EXPECT_EQ(code.codeBuffer->size, 8);
    EXPECT_EQ(code.codeBuffer->locals, 3);
    EXPECT_EQ(code.codeBuffer->argumentWord, argWord);
    EXPECT_FALSE(code.lineTable);
}

TEST_F(CodeTest, OlderFormatHasNoFlagsButBit31AndCodeAtPlus8)
{
    PutU32(file, kEntries, kName);
    PutU32(file, kEntries + 4, 4);
    PutU32(file, kEntries + 8, 0xFFFFFFFFu);  // first bytecode word, not a locals/argument pair
    offsets.push_back(kEntries);
    Install(false);

    CCode plain(0, 0);
    CCode withStatics(static_cast<int32_t>(0x80000000u), 0);
    EXPECT_EQ(plain.flags, 0u);
    EXPECT_EQ(withStatics.flags, kCodeFlagHasStatics);
    EXPECT_EQ(plain.locals, 0);
    EXPECT_EQ(plain.argumentCount, 0);
    EXPECT_EQ(plain.entryOffset, 0);
    ASSERT_TRUE(plain.codeBuffer);
    EXPECT_EQ(plain.codeBuffer->code, file.data() + kEntries + 8);
    EXPECT_EQ(plain.codeBuffer->size, 4);
}

TEST_F(CodeTest, EntriesSharingABlockShareCodeBytes)
{
    AddFormat15Entry(kEntries, 8, 0, 0, kCode, 0);
    AddFormat15Entry(kEntries + 20, 8, 0, 0, kCode, 4);
    Install(true);
    CCode a(0, 0);
    CCode b(1, 0);
    CCode again(0, 0);
    EXPECT_EQ(a.codeBuffer->code, b.codeBuffer->code);
    EXPECT_EQ(a.codeBuffer->code, again.codeBuffer->code);
    EXPECT_EQ(b.entryOffset, 4);
}

// Guards reads past the data file through untrusted entry fields.
TEST_F(CodeTest, EntriesOutsideTheFileGiveEmptyCodeObjects)
{
    AddFormat15Entry(kEntries, 100, 0, 0, kCode, 0);       // bytecode runs past the end
    AddFormat15Entry(kEntries + 20, 4, 0, 0, -1000, 0);    // bytecode before the start
    offsets.push_back(static_cast<uint32_t>(file.size() - 4));  // entry itself cut short
    Install(true);
    for (int32_t i = 0; i < 3; ++i) {
        CCode code(i, 0);
        EXPECT_FALSE(code.codeBuffer) << i;
        EXPECT_STREQ(code.source, "") << i;
    }
    CCode beyond(7, 0);
    EXPECT_FALSE(beyond.codeBuffer);
    EXPECT_EQ(beyond.name, nullptr);
    EXPECT_STREQ(beyond.source, "");
}

TEST_F(CodeTest, CodeObjectListTracksLiveObjects)
{
    Install(true);
    const int32_t before = g_CodeObjectList.count;
    {
        CCode a(0, 0);
        auto* b = new CCode(1, 0);
        EXPECT_EQ(g_CodeObjectList.count, before + 2);
        EXPECT_EQ(g_CodeObjectList.head, b);
        EXPECT_EQ(b->next, &a);
        delete b;
        EXPECT_EQ(g_CodeObjectList.head, &a);
        EXPECT_EQ(g_CodeObjectList.count, before + 1);
    }
    EXPECT_EQ(g_CodeObjectList.count, before);
}

// Guards a list left pointing at a freed code, or a broken back link, when a
// code in the middle or at the tail goes first.
TEST_F(CodeTest, FreedCodesLeaveTheListWhereverTheyStand)
{
    Install(true);
    const int32_t before = g_CodeObjectList.count;
    CCode* const oldHead = g_CodeObjectList.head;
    std::vector<CCode*> codes;  // newest last, so the list runs backwards through it
    for (int32_t i = 0; i < 5; ++i) codes.push_back(new CCode(0, 0));
    // Positions in codes freed in turn: the middle, the tail (oldest), the head (newest).
    for (size_t gone : {2u, 0u, 4u}) {
        delete codes[gone];
        codes[gone] = nullptr;
        std::vector<CCode*> expected;
        for (size_t k = codes.size(); k-- > 0;)
            if (codes[k]) expected.push_back(codes[k]);
        const CCode* back = nullptr;
        CCode* c = g_CodeObjectList.head;
        for (CCode* want : expected) {
            ASSERT_EQ(c, want) << "after freeing " << gone;
            EXPECT_EQ(c->prev, back) << "after freeing " << gone;
            back = c;
            c = c->next;
        }
        EXPECT_EQ(c, oldHead) << "the codes made before the test follow";
        if (c) {
            EXPECT_EQ(c->prev, back);
        }
        EXPECT_EQ(g_CodeObjectList.count, before + static_cast<int32_t>(expected.size()));
    }
    for (CCode* c : codes) delete c;
    EXPECT_EQ(g_CodeObjectList.head, oldHead);
    if (oldHead) {
        EXPECT_EQ(oldHead->prev, nullptr);
    }
    EXPECT_EQ(g_CodeObjectList.count, before);
}

TEST_F(CodeTest, CodeEntryTable)
{
    AddFormat15Entry(kEntries, 8, 0, 0, kCode, 0);
    Install(true);
    EXPECT_EQ(AddCodeEntry(0), 0);
    EXPECT_EQ(AddCodeEntry(-1), 1);
    EXPECT_EQ(AddCodeEntry(0), 2);
    ASSERT_NE(GetCodeEntry(0), nullptr);
    EXPECT_EQ(GetCodeEntry(0)->index, 0);
    EXPECT_EQ(GetCodeEntry(1), nullptr);
    EXPECT_EQ(GetCodeEntry(CodeEntryCount()), nullptr);
    EXPECT_EQ(GetCodeEntry(-1), nullptr);

    CodeMain_Shutdown();
    Code_SetChunk(CodeChunk{});  // a game without bytecode
    EXPECT_EQ(AddCodeEntry(0), 0);
    EXPECT_EQ(GetCodeEntry(0), nullptr);
}

TEST_F(CodeTest, ExecuteCodeRunsNothingForEmptyCodeAndHonoursOldExec)
{
    AddFormat15Entry(kEntries, 0, 0, 0, kCode, 0);  // length 0
    Install(true);
    CCode empty(0, 0);
    RValue result{};
    result.real = 42;
    result.kind = VALUE_REAL;

    SuppressedErrorRaised = true;
    EXPECT_TRUE(ExecuteCode(nullptr, nullptr, &empty, &result, true));
    EXPECT_FALSE(SuppressedErrorRaised);  // the error flag is cleared per run
    EXPECT_EQ(result.Kind(), VALUE_REAL);
    EXPECT_EQ(result.real, 42);

    CodeExecutionEnabled = false;  // "-oldexec"
    SuppressedErrorRaised = true;
    EXPECT_TRUE(ExecuteCodeReportingErrors(nullptr, nullptr, &empty, &result, true));
    EXPECT_TRUE(ExecuteCodeOrError(nullptr, nullptr, &empty, &result, true, 0, nullptr));
    EXPECT_TRUE(SuppressedErrorRaised);  // returned before doing anything
}

TEST_F(CodeTest, StaticsAreMadeOnceAsMethodObjects)
{
    Install(true);
    CCode code(static_cast<int32_t>(0x80000000u), 0);
    EXPECT_EQ(code.statics, nullptr);
    QvObjectBase* statics = code.GetStatics();
    ASSERT_NE(statics, nullptr);
    EXPECT_EQ(code.GetStatics(), statics);
    EXPECT_STREQ(statics->className, "[[Method]]");
    EXPECT_EQ(statics->prototype, nullptr);
    EXPECT_TRUE(statics->IsExtensible());
    EXPECT_EQ(statics->kindTag, OBJECT_KIND_STRUCT);

    QvObjectBase* prototype = NewMethodPrototype();
    EXPECT_NE(prototype, statics);
    EXPECT_STREQ(prototype->className, "[[Method]]");
}

}  // namespace
