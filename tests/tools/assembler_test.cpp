/*
 * Checks that assembler and disassembler are inverses, and pins down the exact words, reference
 * lists and error texts the assembler gives. Two tests go round the loop: source or raw words
 * become code, the disassembler turns that into text, and assembling the text again must give the
 * same bytes. The other tests run one pass and compare it with fixed values. Names supplies the
 * lookups in both directions; tests that pass default Resolvers have no names to look up, so their
 * operands must be numbers, labels or strings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "assembler.h"
#include "disassembler.h"
#include "vm/opcodes.h"

using asmtool::Assemble;
using asmtool::Disassemble;

namespace {

// Names both ways, so that named operands survive a round trip.
struct Names {
    // The same number may stand in both maps: 100002 is the function move and the variable i. That
    // is no clash, since functions and variables are looked up separately.
    std::map<std::string, int32_t> functions = {{"sum", 3}, {"move", 100002}, {"ext", 500001}};
    std::map<std::string, int32_t> variables = {{"x", 100000}, {"score", 100001}, {"i", 100002}};

    // The lambdas capture this, so the Names object must outlive the resolvers it hands out.
    asmtool::Resolvers Resolvers()
    {
        asmtool::Resolvers r;
        r.function = [this](const std::string& n, int32_t* i) {
            auto it = functions.find(n);
            if (it == functions.end()) return false;
            *i = it->second;
            return true;
        };
        // The scope argument is ignored: local.i and push.l.v i both resolve to 100002.
        r.variable = [this](const std::string& n, int32_t, int32_t* s) {
            auto it = variables.find(n);
            if (it == variables.end()) return false;
            *s = it->second;
            return true;
        };
        return r;
    }
    // Linear search by value over the same maps, so each value must be unique within its map or
    // the first name in key order would win. An id with no entry, such as function 499999 or
    // variable 5, returns false. The strings pointer is stored as it is, so the vector must
    // outlive the result.
    asmtool::DisassemblyNames Reverse(const std::vector<std::string>* strings)
    {
        asmtool::DisassemblyNames d;
        d.function = [this](int32_t i, std::string* n) {
            for (auto& [k, v] : functions)
                if (v == i) return *n = k, true;
            return false;
        };
        d.variable = [this](int32_t, int32_t s, std::string* n) {
            for (auto& [k, v] : variables)
                if (v == s) return *n = k, true;
            return false;
        };
        d.strings = strings;
        return d;
    }
};

// The source mixes operands that have a name in Names with bare numbers such as other.#5 and
// call.i 499999, so both ways of writing an operand pass through the disassembler. The labels at
// the first and last line give branches a target in both directions, the last one just past the
// final word.
const char* const kEveryForm = R"(
start:
    push.d 1.5
    push.f -0.25
    push.i 5            ; shorthand of push.i.e
    push.i.e -3
    push.i 100000       ; too wide for 16 bits: push with an int32 operand
    push.i.w 7
    push.l -9000000000
    push.b true
    push.s "a \"quoted\" text"
    push.ds 2
    push.e 12
    push.~
    push.t12
    push.v self.x
    push.v other.#5
    push.v global.score
    push.v 100003.x
    push.v 7.x
    push.v stack.x
    push.v local.i[]
    push.v &local.i[]
    push.v argument.#3
    pushv.v self
    push.l.v i
    push.g.v score
    push.b.v #12
    pop.v.v local.i
    pop.v.i self.x
    pop.i.v global.score[]
    pop.e.v 260
    popv.v.v -7
    dup.i 1
    dup.v 0
    conv.i.v
    conv.v.d 2
    mul.d.d
    div.i.i
    rem.l.l
    mod.v.v
    add.i.i
    add.v.v 1
    sub.d.v
    and.b.b
    or.i.l
    xor.v.i
    neg.d
    not.b 1
    shl.i.i
    shr.l.i
    set.i.i lt
    set.v.v eq
    set.d.d 9
    b start
    bt start
    bf end
    pushenv end
    popenv start
    call.i sum, 3
    call.i move, 0
    call.i ext, 1
    call.i 499999, 2
    call.v 2
    ret.v
    exit.i
    popz.v
    break
    break -10
    chkindex.e
    pushaf.i
    restorearef.e
    b @3
    .word 0x12345678
end:
)";

// The second pass starts from a copy of the first pass's strings. It must find the quoted text
// there and reuse its index; adding it again would make strings2 longer and change the operand of
// push.s.
TEST(Assembler, EveryFormRoundTripsThroughTheDisassembler)
{
    Names names;
    std::vector<std::string> strings;
    asmtool::Assembly first = Assemble(kEveryForm, names.Resolvers(), &strings);
    ASSERT_TRUE(first.ok) << first.error;
    const std::string text = Disassemble(first.code.data(), static_cast<int32_t>(first.code.size()),
                                         names.Reverse(&strings));
    std::vector<std::string> strings2 = strings;
    asmtool::Assembly second = Assemble(text, names.Resolvers(), &strings2);
    ASSERT_TRUE(second.ok) << second.error << "\n" << text;
    EXPECT_EQ(second.code, first.code) << text;
    EXPECT_EQ(strings2, strings);
}

TEST(Assembler, ArbitraryWordsRoundTrip)
{
    // Every opcode byte of the set with every pair of types, with an operand
    // when the word asks for one; words the syntax cannot express come back
    // as .word lines, so the bytes are always kept.
    const uint8_t bytes[] = {0xC0, 0x80, 0xC1, 0xC2, 0xC3, 0x84, 0x45, 0x05, 0x86, 0x07, 0x08, 0x0C, 0x15,
                             0xB6, 0xB7, 0xBA, 0xBB, 0xD9, 0x99, 0x9C, 0x9D, 0x9E, 0xFF, 0x00, 0x3F};
    std::vector<std::string> strings = {"s"};
    // The first type takes all 16 values, the second 0, 5, 10 and 15. The low half is zero, 0xFFFD
    // (-3 as a signed 16-bit value) or 0x0302, which puts 3 in the byte where set keeps its
    // comparison kind. That makes 25 * 16 * 4 * 3 = 4800 words.
    for (uint8_t b : bytes) {
        for (uint32_t t1 = 0; t1 < 16; ++t1) {
            for (uint32_t t2 = 0; t2 < 16; t2 += 5) {
                for (uint32_t low : {0u, 0x0000FFFDu, 0x00000302u}) {
                    const uint32_t word = (uint32_t{b} << 24) | (t2 << 20) | (t1 << 16) | low;
                    std::vector<uint8_t> code(4);
                    std::memcpy(code.data(), &word, 4);
                    // InstructionSize is in bytes and includes the word itself, so a size of 12
                    // appends two operand words and a size of 4 none.
                    for (int32_t i = 4; i < vm::InstructionSize(word); i += 4) {
                        const uint32_t operand = t1 == 5 ? 0xA00186A0u : 0u;  // a self-scoped ref, or 0
                        code.resize(code.size() + 4);
                        std::memcpy(code.data() + i, &operand, 4);
                    }
                    // Branch targets land inside: pad with words to branch over.
                    for (int k = 0; k < 4; ++k) code.insert(code.end(), {0, 0, 0, 0x9E});
                    asmtool::DisassemblyNames names;
                    names.strings = &strings;
                    const std::string text = Disassemble(code.data(), static_cast<int32_t>(code.size()), names);
                    std::vector<std::string> again = strings;
                    // With no resolvers, a name in the text would fail to assemble, so variables
                    // and functions have to come back as numbers. The string list holds one entry
                    // because a zero string operand refers to index 0.
                    asmtool::Resolvers none;
                    asmtool::Assembly a = Assemble(text, none, &again);
                    ASSERT_TRUE(a.ok) << a.error << "\n" << text;
                    EXPECT_EQ(a.code, code) << std::hex << word << "\n" << text;
                }
            }
        }
    }
}

// Offsets are in bytes and point at the operand, not at the instruction. Here push.v takes bytes 0
// to 7, so call.i starts at 8 and its operand is at 12. The scopes are -1 for self, -5 for global
// and -7 for local, the last one implied by push.l.
TEST(Assembler, ReportsFunctionAndVariableReferences)
{
    Names names;
    asmtool::Assembly a = Assemble("push.v self.x\ncall.i sum, 2\npop.v.v global.score\npush.l.v i\n",
                                   names.Resolvers());
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_EQ(a.functions.size(), 1u);
    EXPECT_EQ(a.functions[0].name, "sum");
    EXPECT_EQ(a.functions[0].operandOffset, 12);
    ASSERT_EQ(a.variables.size(), 3u);
    EXPECT_EQ(a.variables[0].name, "x");
    EXPECT_EQ(a.variables[0].scope, -1);
    EXPECT_EQ(a.variables[0].operandOffset, 4);
    EXPECT_EQ(a.variables[1].scope, -5);
    EXPECT_EQ(a.variables[2].scope, -7);
}

// A word holds the opcode in its top byte, then the second type, the first type and 16 low bits:
// add.i.v is 0C, 5 for v, 2 for i. Branches count words from the branch itself in 23 bits, so -1
// gives 7FFFFF. Instance 100003 is stored as 3 in the low half. offset(l) is in bytes: 8 for
// push.i.w and 4 for push.i give 12.
TEST(Assembler, EncodesTheListingFields)
{
    asmtool::Resolvers none;
    struct Case {
        const char* source;
        std::vector<uint32_t> words;
    } cases[] = {
        {"push.i 5", {0x840F0005u}},
        {"push.i -1", {0x840FFFFFu}},
        {"add.i.v", {0x0C520000u}},
        {"set.i.i ge", {0x15220500u}},
        {"call.i 100003, 2", {0xD9020002u, 100003u}},
        {"call.v 1", {0x99050001u}},
        {"l: b l", {0xB6000000u}},
        {"push.i 1\nl: b @-1", {0x840F0001u, 0xB67FFFFFu}},
        {"popz.v", {0x9E050000u}},
        {"break -10", {0xFF0FFFF6u}},
        {"push.v 100003.#7", {0xC0050003u, 0xE0000007u}},
        {"push.v stack.#7[]", {0xC0050000u, 0x00000007u}},
        {"push.i.w offset(l)\npush.i 1\nl: popz.v", {0xC0020000u, 12u, 0x840F0001u, 0x9E050000u}},
    };
    for (const Case& c : cases) {
        asmtool::Assembly a = Assemble(c.source, none);
        ASSERT_TRUE(a.ok) << c.source << ": " << a.error;
        std::vector<uint8_t> expected(c.words.size() * 4);
        std::memcpy(expected.data(), c.words.data(), expected.size());
        EXPECT_EQ(a.code, expected) << c.source;
    }
}

// The whole message is compared, so its wording is part of the contract. Lines count from 1, and a
// label defined twice is reported at its second definition.
TEST(Assembler, ErrorsNameTheLine)
{
    asmtool::Resolvers none;
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"push.i 1\nfrob.i", "line 2: unknown mnemonic 'frob'"},
        {"b nowhere", "line 1: unknown label 'nowhere'"},
        {"call.i missing, 0", "line 1: unknown function 'missing'"},
        {"push.v self.y", "line 1: unknown variable 'y'"},
        {"push.q 1", "line 1: unknown type suffix '.q'"},
        {"x:\nx:", "line 2: label 'x' defined twice"},
        {"push.i.w offset(nowhere)", "line 1: unknown label 'nowhere'"},
    };
    for (const Case& c : cases) {
        asmtool::Assembly a = Assemble(c.source, none);
        EXPECT_FALSE(a.ok) << c.source;
        EXPECT_EQ(a.error, c.error);
    }
}

}  // namespace
