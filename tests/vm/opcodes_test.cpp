/*
 * Checks the helpers that take a 32-bit instruction word apart: sizes and suffixes by type code,
 * instruction length, opcode names and the packed fields. Nothing is executed; hand-written words
 * go in and the results are compared. The table loops print the type or word, so a failure shows
 * which row broke.
 */
#include <gtest/gtest.h>

#include <string>

#include "vm/opcodes.h"

using namespace vm;

TEST(Opcodes, TypeSizesAndSuffixes)
{
    // Operand and stack sizes can differ: type 5 has a 4-byte operand but a 16-byte stack item,
    // and type 7 has an operand but no stack item.
    struct Case { uint32_t type; int operand, stack; const char* suffix; } cases[] = {
        {0, 8, 8, ".d"},  {1, 4, 4, ".f"},  {2, 4, 4, ".i"}, {3, 8, 8, ".l"}, {4, 4, 4, ".b"},
        {5, 4, 16, ".v"}, {6, 4, 4, ".s"},  {7, 4, 0, ".ds"}, {8, 0, 0, ".~"}, {9, 0, 0, ".u"},
        {10, 0, 0, ""},   {14, 0, 0, ""},   {15, 0, 0, ".e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OperandSize(c.type), c.operand) << c.type;
        EXPECT_EQ(StackItemSize(c.type), c.stack) << c.type;
        EXPECT_STREQ(TypeSuffix(c.type), c.suffix) << c.type;
    }
}

TEST(Opcodes, OperandFlagWithOperandlessTypeIsOneWord)
{
    for (uint32_t t = 8; t <= 15; ++t) EXPECT_EQ(InstructionSize(0xC0000000u | (t << 16)), 4) << t;
    EXPECT_EQ(InstructionSize(0xC0000000u | (kTypeDouble << 16)), 12);
    EXPECT_EQ(InstructionSize(0xC0000000u | (kTypeVariable << 16)), 8);
    EXPECT_EQ(InstructionSize(0x80000000u | (kTypeDouble << 16)), 4);  // no bit 30, no operand
}

TEST(Opcodes, NamesByByteAndBreakImmediate)
{
    struct Case { uint32_t word; const char* name; } cases[] = {
        {0xC0000000u, "push"}, {0x80000000u, "pushv"}, {0x84000000u, "push.i"}, {0x45000000u, "pop"},
        {0xD9000000u, "call"}, {0x99000000u, "call"},  {0xB6000000u, "b"},      {0x9E000000u, "popz"},
        {0xFF00FFFFu, "chkindex"}, {0xFF00FFF7u, "restorearef"}, {0xFF000000u, "break"},
        {0xFF00FFF6u, "break"},    {0x3F000000u, "unknown"},     {kBreakpointWord, "break"},
    };
    for (const auto& c : cases) EXPECT_STREQ(OpcodeName(c.word), c.name) << std::hex << c.word;
}

TEST(Opcodes, FieldDecoding)
{
    uint32_t w = 0x45250000u | 0x0300u;
    EXPECT_EQ(HandlerIndex(w), kOpPop);
    EXPECT_TRUE(HasOperand(w));
    EXPECT_EQ(FirstType(w), 5);
    EXPECT_EQ(SecondType(w), 2);
    EXPECT_EQ(Form(w), 3);
    EXPECT_EQ(Immediate(0x8400FFFEu), -2);  // the form bits lie inside the immediate
    EXPECT_EQ(BranchOffset(0xB6000000u), 0);
    // The offset is a signed 23-bit field: 0x7FFFFF is all ones, so -1, and 0x400000 is the sign
    // bit alone, the lowest value.
    EXPECT_EQ(BranchOffset(0xB67FFFFFu), -1);  // one word back
    EXPECT_EQ(BranchOffset(0xB6000002u), 2);
    EXPECT_EQ(BranchOffset(0xB6400000u), -(1 << 22));
}
