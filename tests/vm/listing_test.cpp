/*
 * Checks the text that PrintListingLine appends for one instruction, without running any code.
 * Most programs are assembled from text through the harness, and one is given as raw bytes to fix
 * the branch encoding. Each call returns the offset of the next instruction, and the tests use
 * that to step through the code.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "vm/listing.h"
#include "support/vm_harness.h"

namespace {

// The line starts with the low 32 bits of the instruction's address in memory. That address
// changes from run to run, so the expected prefix has to be built from the same vector that is
// printed.
std::string Prefix(const std::vector<uint8_t>& code, int32_t offset)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "[%08x] %08x : ",
                  static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code.data() + offset)),
                  static_cast<uint32_t>(offset));
    return buffer;
}

std::string Spaces(size_t n)
{
    return std::string(n, ' ');
}

// The body is empty because only the registered name matters: the listing shows it as the operand
// of the call.
void Sum(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

TEST(Listing, LinesFollowTheFixedColumnsByteForByte)
{
    vmtest::Harness h;
    RegisterBuiltinFunction("sum", Sum, -1, 0);
    asmtool::Assembly a = asmtool::Assemble(R"(
        push.i 5
        push.d 1.5
        add.i.v
        call.i sum, 2
        push.s "hi"
        ret.v
    back:
        b back
        push.b true
        bf back
        call.i 100003, 1
        push.l -7
    )", h.resolvers, &h.strings);
    ASSERT_TRUE(a.ok) << a.error;
    // The push.s instruction holds just the number 0, so the strings must be installed before the
    // listing can show "hi".
    h.InstallStrings();
    const std::vector<uint8_t>& c = a.code;
    // The code bytes appear in memory order and are padded to 25 characters, the mnemonic to 10.
    // The label back lies at offset 40 (0x28). The bf at offset 52 holds -3 words in its low 23
    // bits, and 52 - 12 gives 40 again.
    const std::string expected[] = {
        "05000f84" + Spaces(17) + "push.i.e" + Spaces(2) + "5\n",
        "000000c0000000000000f83f" + Spaces(1) + "push.d" + Spaces(4) + "1.500000\n",
        "0000520c" + Spaces(17) + "add.i.v" + Spaces(3) + "\n",
        "020002d900000000" + Spaces(9) + "call.i" + Spaces(4) + "sum\n",
        "000006c000000000" + Spaces(9) + "push.s" + Spaces(4) + "\"hi\"\n",
        "0000059c" + Spaces(17) + "ret.v" + Spaces(5) + "\n",
        "000000b6" + Spaces(17) + "b" + Spaces(9) + "0x00000028\n",
        "000004c001000000" + Spaces(9) + "push.b" + Spaces(4) + "true\n",
        "fdff7fb8" + Spaces(17) + "bf" + Spaces(8) + "0x00000028\n",
        "010002d9a3860100" + Spaces(9) + "call.i" + Spaces(4) + "100003\n",
        "000003c0f9ffffffffffffff" + Spaces(1) + "push.l" + Spaces(4) + "-7\n",
    };
    int32_t offset = 0;
    for (const std::string& rest : expected) {
        std::string text;
        const int32_t start = offset;
        offset = PrintListingLine(text, c.data(), offset, nullptr);
        EXPECT_EQ(text, Prefix(c, start) + rest);
    }
    // Ending exactly at the code's size shows that each instruction's length was counted correctly
    // and none was left unprinted.
    EXPECT_EQ(offset, static_cast<int32_t>(c.size()));
}

TEST(Listing, BranchBackByTwoWordsShowsTheTargetEightBytesBefore)
{
    // Read as a little-endian word, the last four bytes are 0xB67FFFFE. The low 23 bits, 0x7FFFFE,
    // are -2 as a signed number, so the target is 8 - 2 * 4 = 0.
    const std::vector<uint8_t> code = {0, 0, 0, 0x9E, 0, 0, 0, 0x9E, 0xFE, 0xFF, 0x7F, 0xB6};
    std::string text;
    PrintListingLine(text, code.data(), 8, nullptr);
    EXPECT_NE(text.find("0x00000000\n"), std::string::npos) << text;
}

TEST(Listing, VariableOperandsNameTheSlotOnlyWithAnImmediateScope)
{
    vmtest::Harness h;
    asmtool::Assembly a = asmtool::Assemble("push.v self.#100000\npush.v stack.#100000\n", h.resolvers);
    ASSERT_TRUE(a.ok) << a.error;
    std::string text;
    int32_t next = PrintListingLine(text, a.code.data(), 0, nullptr);
    EXPECT_EQ(text.substr(text.size() - 2), "$\n");
    // The ending checked above would also fit "$unknown$", so this rules that text out for the
    // self scope.
    EXPECT_EQ(text.find("$unknown$"), std::string::npos);
    text.clear();
    PrintListingLine(text, a.code.data(), next, nullptr);
    EXPECT_NE(text.find("$unknown$\n"), std::string::npos) << text;
}

}  // namespace
