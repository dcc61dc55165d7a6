// korvelt-pack's debug-information file: the runtime's reader takes it, and
// every instruction maps to the listing line it was written on, counted in
// code points as the line tables count source positions.
#include <gtest/gtest.h>

#include <cstring>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "game/debug_info.h"
#include "vm/line_tables.h"
#include "vm/vm_buffer.h"

namespace {

uint32_t ReadWord(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

TEST(DebugInfoWriter, EveryInstructionMapsToItsListingLine)
{
    // Line 2 carries two-byte characters before it, line 4 is a label alone
    // and line 5 a comment: neither makes code.
    const std::string listing =
        "push.i 1\n"
        "; é è ü: not ASCII\n"
        "pop.v.i self.x\n"
        "again:\n"
        "; nothing\n"
        "push.s \"text\"\n"
        "conv.s.v\n"
        "popz.v";
    kvtool::DataFileWriter w;
    ASSERT_EQ(w.AddCode({"zsl_Object_a_Step_0", listing, 0, 0, {}}), 0);
    ASSERT_EQ(w.AddCode({"zsl_Script_b", "exit.i\n", 0, 0, {}}), 1);
    std::vector<uint8_t> bytes;
    w.BuildDebugInfo(&bytes);

    auto* image = static_cast<uint8_t*>(KV_ALLOC(bytes.size(), false));
    std::memcpy(image, bytes.data(), bytes.size());
    std::string error;
    ASSERT_TRUE(DebugInfo_LoadImage(image, bytes.size(), &error)) << error;
    const DebugInfoEntry* entry = DebugInfo_ForCode(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->lineTable, nullptr);
    EXPECT_EQ(std::string(entry->source), listing);
    VMBuffer table;
    table.code = entry->lineTable + 4;
    table.size = static_cast<int32_t>(4 * ReadWord(entry->lineTable));

    struct Case {
        int32_t offset;  // push.i 1 is one word; push.s carries its operand word
        int32_t line;
        const char* text;
    } const cases[] = {{0, 1, "push.i 1"},           {4, 3, "pop.v.i self.x"}, {12, 6, "push.s \"text\""},
                       {16, 6, "push.s \"text\""}, {20, 7, "conv.s.v"},     {24, 8, "popz.v"}};
    for (const Case& c : cases) {
        const LineTableEntry* e = FindLineEntry(&table, c.offset);
        ASSERT_NE(e, nullptr) << c.offset;
        EXPECT_EQ(LineNumberForEntry(e, entry->source), c.line) << c.offset;
        EXPECT_STREQ(SourceLineText(e, entry->source), c.text) << c.offset;
    }
    ASSERT_NE(DebugInfo_ForCode(1), nullptr);
    EXPECT_STREQ(DebugInfo_ForCode(1)->source, "exit.i\n");
    EXPECT_EQ(DebugInfo_ForCode(2), nullptr);
    DebugInfo_Free();
}

// INST: n, n offsets of name slots, each slot the offset of a name; a code
// index the writer does not have leaves its slot 0 (no name).
TEST(DebugInfoWriter, InstanceCreationCodesAreNamedInTheInstTable)
{
    kvtool::DataFileWriter w;
    ASSERT_EQ(w.AddCode({"zsl_RoomCC_rm_a_0_Create", "exit.i\n", 0, 0, {}}), 0);
    w.instanceCreationCodes = {0, 9};
    std::vector<uint8_t> bytes;
    w.BuildDebugInfo(&bytes);
    ASSERT_EQ(ReadWord(bytes.data() + 4), bytes.size() - 8);
    // The chunks in order: DBGI, SCPT, INST last.
    size_t at = 8;
    uint32_t tag = 0;
    while (at + 8 <= bytes.size()) {
        tag = ReadWord(bytes.data() + at);
        if (tag == 0x54534E49u) break;
        at += 8 + ReadWord(bytes.data() + at + 4);
    }
    ASSERT_EQ(tag, 0x54534E49u);
    EXPECT_EQ(at + 8 + ReadWord(bytes.data() + at + 4), bytes.size());
    const uint8_t* inst = bytes.data() + at + 8;
    ASSERT_EQ(ReadWord(inst), 2u);
    const uint32_t slot0 = ReadWord(inst + 4), slot1 = ReadWord(inst + 8);
    ASSERT_LT(slot1 + 4, bytes.size());
    const uint32_t name = ReadWord(bytes.data() + slot0);
    ASSERT_LT(name, bytes.size());
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + name), "zsl_RoomCC_rm_a_0_Create");
    EXPECT_EQ(ReadWord(bytes.data() + slot1), 0u);

    auto* image = static_cast<uint8_t*>(KV_ALLOC(bytes.size(), false));
    std::memcpy(image, bytes.data(), bytes.size());
    std::string error;
    EXPECT_TRUE(DebugInfo_LoadImage(image, bytes.size(), &error)) << error;
    DebugInfo_Free();
}

}  // namespace
