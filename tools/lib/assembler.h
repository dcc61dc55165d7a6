// Bytecode assembler: the listing's syntax in, bytecode out. tools/README.md
// ("Listings") describes the syntax for authors; this is the full form.
//
// One instruction per line: `[label:] mnemonic[.type[.type]] [operands] [; comment]`.
// Mnemonics and type suffixes are the listing's (push.d 1.5, add.i.i,
// call.i name, b label). Where the listing drops information the assembler
// takes it explicitly:
//   push.i 5            push.i.e (16-bit immediate); a value outside 16 bits
//                       gives push with an int32 operand, written push.i.w N
//   push.i.w offset(l)  the byte offset of label l (a try hook's catch or
//                       finally position)
//   call.i name, 2      the argument count; call.v 2 for the value form
//   set.i.i lt          comparison kind by name (lt le eq ne ge gt) or number;
//                       other two-type opcodes take an optional form number
//   dup.i 1             the immediate
//   push.v self.x       variable operands: [&]scope.name[[]] where scope is a
//   pop.v.i local.i     scope name (self other all noone global builtin local
//   push.v 100003.x     localorself stacktop keyed globalscope enclosing
//                       enclosingarg none argument static), an object index,
//                       an instance id (>= 100000) or `stack` (scope item on
//                       the stack); name is resolved by the variable resolver,
//                       or #N is the raw slot; [] means an index item is on the
//                       stack; & marks the array-reference form (bit 28)
//   push.l.v local.x    push.l / push.g / push.b take a variable name or #N
//   break -10           the break immediate (named forms: chkindex, pushaf ...);
//                       without a suffix the type is .e (no operand)
//   .word 0x...         a raw word (the disassembler's escape for words the
//                       syntax above does not express)
// Branch operands are labels or @N (a signed word offset).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace asmtool {

struct FunctionRef {
    std::string name;
    int32_t operandOffset;  // byte offset of the operand word that holds the index
};

struct VariableRef {
    std::string name;
    int32_t scope;          // the scope code (instance ids include 100,000)
    int32_t operandOffset;  // byte offset of the operand word
};

struct Resolvers {
    // Name -> function index (built-in, 100,000 + script, 500,000 + extension).
    std::function<bool(const std::string& name, int32_t* index)> function;
    // Name in a scope -> slot id.
    std::function<bool(const std::string& name, int32_t scope, int32_t* slot)> variable;
};

// An instruction's code offset and the source position (in code points) of
// the line it came from: the pairs of a debug line table.
struct LinePosition {
    int32_t codeOffset;
    int32_t sourcePosition;
};

struct Assembly {
    bool ok = false;
    std::string error;  // "line N: ..." when not ok
    std::vector<uint8_t> code;
    std::vector<std::string> strings;  // the string table, unless the caller gave one
    std::vector<FunctionRef> functions;
    std::vector<VariableRef> variables;
    std::vector<LinePosition> lines;  // one per instruction, in code order
};

// Strings go into *stringTable (found or appended) when it is given, else
// into the result's own table.
Assembly Assemble(std::string_view source, const Resolvers& resolvers = {},
                  std::vector<std::string>* stringTable = nullptr);

// Scope names of variable operands, by scope code (-1 .. -16); null otherwise.
const char* ScopeName(int32_t scope);
// Comparison kind names of set (1 .. 6); null otherwise.
const char* CompareName(int32_t kind);

// The word the assembler makes from the fields its syntax carries for this
// opcode byte; the disassembler prints `.word` when a word differs from it.
uint32_t CanonicalWord(uint32_t word);

// The encoder itself: an instruction word from its fields (types, form,
// 16-bit immediate), and a branch word from its signed word offset.
uint32_t EncodeWord(uint8_t byte, int t1, int t2, int form, int32_t imm);
uint32_t EncodeBranch(uint8_t byte, int32_t offset);

}  // namespace asmtool
