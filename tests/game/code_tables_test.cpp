#include "data_file_support.h"
#include "game/code_tables.h"
#include "vm/opcodes.h"
#include "vm/string_handles.h"

namespace {

uint32_t Word(const uint8_t* image, size_t at)
{
    uint32_t v;
    std::memcpy(&v, image + at, 4);
    return v;
}

// The CODE entry's bytecode position in the loaded image.
size_t BytecodeOf(int index, bool format15)
{
    const uint8_t* image = g_GameData.image;
    ChunkWalker walker(image, g_GameData.size);
    ChunkRef c;
    std::string error;
    while (walker.Next(&c, &error)) {
        if (std::memcmp(c.tag, "CODE", 4) != 0) continue;
        const uint32_t entry = Word(image, c.data + 4 + 4 * size_t(index));
        if (!format15) return entry + 8;
        int32_t rel;
        std::memcpy(&rel, image + entry + 12, 4);
        return size_t(int64_t(entry) + 12 + rel);
    }
    return 0;
}

TEST(OldOpcodes, ComparisonOpcodesCarryTheirKind)
{
    // Old opcode 19 becomes the comparison opcode with kind 3.
    EXPECT_EQ(ConvertOldInstruction(0x13550000u), 0x15550300u);
    EXPECT_EQ(ConvertOldOpcode(0), 0x00);
    EXPECT_EQ(ConvertOldOpcode(8), 0x0C);
    EXPECT_EQ(ConvertOldOpcode(23), 0x16);
    EXPECT_EQ(ConvertOldOpcode(31), 0x1F);
    // Flag bits above the opcode survive.
    EXPECT_EQ(ConvertOldInstruction(0xC1000000u) >> 24, 0xC5u);
}

// Writer and reader agree on both formats: references receive the resolved
// indices and old opcodes come back to the current set.
TEST_F(DataFileTest, FunctionAndVariableReferencesArePatchedInBothFormats)
{
    for (uint8_t version : {uint8_t(14), uint8_t(17)}) {
        kvtool::DataFileWriter w;
        w.header.version = version;
        // Only opcodes the old set has: no 16-bit push, no popz.
        const char* listing = "push.i.w 2\ncall.i sqrt, 1\npop.v.i self.score\npush.v self.score\n"
                              "call.i sqrt, 1\npush.s \"hi\"\npush.v global.lives\npush.v self.hp\n";
        // (A VARI chunk under 32 bytes is read as empty: three names make the
        // old format's chunk long enough.)
        ASSERT_GE(w.AddCode({"main", listing, 0, 0, {}}), 0);
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
        int32_t sqrtIndex = -1;
        ASSERT_TRUE(FindFunctionByName("sqrt", &sqrtIndex));
        // Older formats name variables through the legacy global list.
        const int32_t score = version >= 15 ? VariableIdForDataRef("score") : FindGlobalName("score");
        const size_t code = BytecodeOf(0, version >= 15);
        const uint8_t* image = g_GameData.image;
        // push.i.w, call (word + index), pop.v (word + ref), push.v (word + ref), call ...
        EXPECT_EQ(vm::HandlerIndex(Word(image, code + 8)), vm::HandlerIndex(0xD9000000u)) << int(version);
        EXPECT_EQ(int32_t(Word(image, code + 12)), sqrtIndex) << int(version);
        EXPECT_EQ(Word(image, code + 20) & 0x07FFFFFF, uint32_t(score)) << int(version);
        EXPECT_EQ(Word(image, code + 28) & 0x07FFFFFF, uint32_t(score)) << int(version);
        EXPECT_EQ(int32_t(Word(image, code + 36)), sqrtIndex) << int(version);
        EXPECT_STREQ(VM_StringTableText(Word(image, code + 44)), "hi");
        FreeGameData();
        ClearBuiltinFunctions();
    }
}

TEST_F(DataFileTest, UnresolvedFunctionNameEndsTheLoad)
{
    kvtool::DataFileWriter w;
    ASSERT_GE(w.AddCode({"main", "call.i no_such_function, 0\npopz.v\n", 0, 0, {}}), 0);
    Load(Build(w));
    ASSERT_TRUE(ScanGameHeader(g_GameData.image, g_GameData.size));
    try {
        // The load raises; a result means it went on.
        (void)ProcessChunks(g_GameData.image, g_GameData.size);
        ADD_FAILURE() << "no error";
    } catch (const QvZSLException& e) {
        EXPECT_EQ(ExceptionText(e), "Error on load\nUnable to find function no_such_function\n");
    }
}

TEST_F(DataFileTest, SmallVariChunkResetsTablesAndPatchesNothing)
{
    kvtool::DataFileWriter w;
    w.AddRawChunk("VARI", std::vector<uint8_t>(20, 0xFF));
    Load(Build(w));
    VariableIdForDataRef("left_over_from_before");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ScanGameHeader(g_GameData.image, g_GameData.size));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(InstanceSlotNames.count, 0);
    EXPECT_EQ(LookupVariableSlotByName("left_over_from_before"), -1);
    EXPECT_EQ(VARI_GlobalCount(), 0);
}

// Mended: chains are untrusted. A step outside CODE, or a chain longer than
// CODE has words (a loop), stops the load with an error instead of writing.
TEST_F(DataFileTest, ReferenceChainsThatLeaveCodeOrLoopAreRefused)
{
    struct Case {
        const char* what;
        uint32_t count;
        int32_t firstDelta;  // added to the first reference
        const char* expected;
    };
    const Case cases[] = {{"outside", 1, 100000, "reference outside the bytecode"},
                          {"looping", 1000000, 0, "reference count exceeds the words"}};
    for (const Case& c : cases) {
        kvtool::DataFileWriter w;
        ASSERT_GE(w.AddCode({"main", "push.v self.score\npopz.v\n", 0, 0, {}}), 0);
        auto bytes = Build(w);
        Load(bytes);
        // The VARI record sits 12 bytes into the VARI chunk's data.
        ChunkWalker walker(g_GameData.image, g_GameData.size);
        ChunkRef chunk;
        std::string error;
        while (walker.Next(&chunk, &error))
            if (std::memcmp(chunk.tag, "VARI", 4) == 0) break;
        uint8_t* record = g_GameData.image + chunk.data + 12;
        uint32_t first;
        std::memcpy(&first, record + 16, 4);
        first += uint32_t(c.firstDelta);
        std::memcpy(record + 12, &c.count, 4);
        std::memcpy(record + 16, &first, 4);
        std::string out, err;
        EXPECT_FALSE(ScanAndWalk(&out, &err)) << c.what;
        EXPECT_NE((out + err).find(c.expected), std::string::npos) << c.what << out << err;
        EXPECT_NE((out + err).find("VARI chunk at offset"), std::string::npos) << c.what;
        FreeGameData();
        ClearBuiltinFunctions();
    }
}

TEST_F(DataFileTest, CodeLocalsTableFollowsTheFunctions)
{
    kvtool::DataFileWriter w;
    ASSERT_GE(w.AddCode({"main", "push.i 1\npopz.v\n", 2, 0, {"a", "b"}}), 0);
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    ASSERT_EQ(CodeLocalNameTables.count, 1);
    EXPECT_STREQ(CodeLocalNameTables.records[0].codeName, "main");
    ASSERT_EQ(CodeLocalNameTables.records[0].localCount, 2);
    EXPECT_STREQ(CodeLocalNameTables.records[0].localNames[1], "b");
}

}  // namespace
