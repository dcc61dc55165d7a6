/*
 * Turns a range of bytecode into assembler text in two walks over the same words. The first
 * collects instruction starts and branch targets, so the second can print a label line ahead of a
 * target and knows whether a branch lands on an instruction. The second chooses a spelling from
 * the operand form and the types. A line left empty is the one signal that no exact spelling
 * exists, and the words then come out raw. Names come from the optional lookups, with numbers as
 * the fallback.
 */
#include "disassembler.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>

#include "assembler.h"
#include "vm/opcodes.h"

namespace asmtool {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // vsnprintf cuts the text at 511 characters; the callers here format one number each, which
    // stays far below that.
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string Suffix(int type)
{
    // Types 10 to 14 are spelled by number, so 12 gives ".t12".
    if (type >= 10 && type <= 14) return Format(".t%d", type);
    return vm::TypeSuffix(static_cast<uint32_t>(type));
}

std::string Label(int32_t offset)
{
    // %x takes an unsigned value, so a target before the code still prints: -4 becomes L_fffffffc,
    // while 36 becomes L_24.
    return Format("L_%x", static_cast<uint32_t>(offset));
}

std::string Quote(const std::string& s)
{
    // Escapes the quote, the backslash and four control characters; other bytes are copied as they
    // are.
    std::string out = "\"";
    for (char ch : s) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += ch;
        }
    }
    return out + "\"";
}

// The operand form of a canonical byte (CanonicalWord has already refused
// every other byte wherever this is asked).
vm::OperandForm OperandsOf(uint8_t byte)
{
    const vm::OpcodeForm* f = vm::FormOfByte(byte);
    return f ? f->operands : vm::kOperandType;
}

std::string ScopeText(int32_t scope)
{
    const char* name = ScopeName(scope);
    return name ? name : std::to_string(scope);
}

// The variable operand, or empty when the syntax cannot express it.
std::string VariableText(uint32_t ref, int32_t imm, const DisassemblyNames& names)
{
    // This bit lies just above the 27-bit slot and has no spelling, so the reference is given up
    // rather than printed without it.
    if (ref & 0x08000000u) return {};
    std::string scope;
    int32_t code = imm;
    // Without bit 0x20000000 the scope prints as "stack", which leaves no place for an immediate
    // or for bit 0x40000000. Either one being set would be lost in the text, so both must be zero.
    if (!(ref & 0x20000000u)) {
        if (imm != 0 || (ref & 0x40000000u)) return {};
        scope = "stack";
    } else {
        // Bit 0x40000000 is carried in the text by adding 100000 to the scope: an immediate of 5
        // prints as 100005. A negative immediate would fall below that range and is refused.
        if (ref & 0x40000000u) {
            if (imm < 0) return {};
            code = imm + 100000;
        }
        scope = ScopeText(code);
        // An unnamed scope of 100000 or more without the bit would print the same text as one that
        // has it, so it is refused too.
        if (code >= 0 && ScopeName(code) == nullptr && (ref & 0x40000000u) == 0 && code >= 100000) return {};
    }
    const int32_t slot = static_cast<int32_t>(ref & 0x7FFFFFF);
    std::string name;
    // With no name found, 0x80000003 and immediate 0 give "stack.#3", 0x00000003 gives
    // "stack.#3[]" and 0x10000003 gives "&stack.#3[]".
    std::string text = (ref & 0x10000000u) ? "&" : "";
    text += scope + ".";
    if (names.variable && names.variable(code, slot, &name)) text += name;
    else text += "#" + std::to_string(slot);
    if (!(ref & 0x80000000u)) text += "[]";
    return text;
}

}  // namespace

std::string Disassemble(const uint8_t* code, int32_t size, const DisassemblyNames& names)
{
    // Instruction starts and branch targets first.
    std::set<int32_t> starts, targets;
    // A pass needs a whole word, so one to three bytes left at the end are not read or printed.
    // The words are read with memcpy because the code pointer may be unaligned.
    for (int32_t pc = 0; pc + 4 <= size;) {
        uint32_t w;
        std::memcpy(&w, code + pc, 4);
        starts.insert(pc);
        const int32_t length = vm::InstructionSize(w);
        if (pc + length > size) break;
        // The canonical test must come first, since OperandsOf falls back to a plain type form for
        // unknown bytes. Offsets count words from the branch itself: at 8 with offset 3 the target
        // is 8 + 12 = 20, label L_14.
        if (CanonicalWord(w) == w && OperandsOf(vm::OpcodeByte(w)) == vm::kOperandBranch)
            targets.insert(pc + 4 * vm::BranchOffset(w));
        pc += length;
    }

    std::string out;
    for (int32_t pc = 0; pc + 4 <= size;) {
        uint32_t w;
        std::memcpy(&w, code + pc, 4);
        if (targets.count(pc)) out += Label(pc) + ":\n";
        int32_t length = vm::InstructionSize(w);
        const uint8_t* operand = code + pc + 4;
        const uint8_t b = vm::OpcodeByte(w);
        const int t1 = vm::FirstType(w), t2 = vm::SecondType(w);
        const int32_t imm = vm::Immediate(w);
        int32_t value = 0;
        // Stays 0 when the instruction has no operand word or the code ends before the operand
        // does.
        if (pc + length <= size && length >= 8) std::memcpy(&value, operand, 4);
        std::string line;

        // A word that CanonicalWord would change carries bits the text cannot show, so it skips
        // all the spellings and is printed raw.
        if (pc + length <= size && CanonicalWord(w) == w) {
            const std::string m = vm::OpcodeName(w);
            const vm::OperandForm operands = OperandsOf(b);
            const uint8_t op = vm::HandlerIndex(w);
            if (op == vm::kOpPush && (operands == vm::kOperandTyped || operands == vm::kOperandScope)) {
                if (t1 == vm::kTypeVariable) {
                    // An inexpressible variable makes the lambda return an empty string, which
                    // leaves the line empty and so selects the raw form.
                    line = operands == vm::kOperandTyped ? [&] {
                        std::string v = VariableText(static_cast<uint32_t>(value), imm, names);
                        return v.empty() ? std::string() : "push.v " + v;
                    }()
                                     : "pushv.v " + ScopeText(imm);
                } else if (t1 == 15) {
                    // Type 15 takes its number from the instruction's immediate, not from an
                    // operand word.
                    line = m + ".e " + std::to_string(imm);
                } else if (operands == vm::kOperandScope || vm::OperandSize(static_cast<uint32_t>(t1)) == 0) {
                    line = m + Suffix(t1);
                } else {
                    switch (t1) {
                    case vm::kTypeDouble: {
                        double d;
                        std::memcpy(&d, operand, 8);
                        // 17 significant digits bring a finite double back exactly, and 9 do the
                        // same for a float below.
                        line = "push.d " + Format("%.17g", d);
                        break;
                    }
                    case vm::kTypeFloat: {
                        float f;
                        std::memcpy(&f, operand, 4);
                        line = "push.f " + Format("%.9g", static_cast<double>(f));
                        break;
                    }
                    case vm::kTypeInt32: line = "push.i.w " + std::to_string(value); break;
                    case vm::kTypeInt64: {
                        int64_t l;
                        std::memcpy(&l, operand, 8);
                        line = "push.l " + std::to_string(l);
                        break;
                    }
                    case vm::kTypeBool: line = "push.b " + std::to_string(value); break;
                    case vm::kTypeString:
                        // With no string table, or an index outside it, the line stays empty and
                        // the index survives in the raw words.
                        if (names.strings && value >= 0 && static_cast<size_t>(value) < names.strings->size())
                            line = "push.s " + Quote((*names.strings)[static_cast<size_t>(value)]);
                        break;
                    default: line = m + Suffix(t1) + " " + std::to_string(value); break;
                    }
                }
            } else if (operands == vm::kOperandSlot) {
                // The operand is a bare slot, so the scope for the name lookup has to come from
                // the opcode.
                const int32_t scope = op == vm::kOpPushLocal ? -7 : op == vm::kOpPushGlobal ? -5 : -6;
                std::string name;
                line = m + Suffix(t1) + " ";
                if (value >= 0 && names.variable && names.variable(scope, value, &name)) line += name;
                else line += "#" + std::to_string(value);
            } else if (operands == vm::kOperandImmediate) {
                line = m + Suffix(t1) + " " + std::to_string(imm);
            } else if (op == vm::kOpPop) {
                if (operands == vm::kOperandVariable && (t1 == vm::kTypeVariable || t1 == vm::kTypeInt32)) {
                    std::string v = VariableText(static_cast<uint32_t>(value), imm, names);
                    if (!v.empty()) line = "pop" + Suffix(t1) + Suffix(t2) + " " + v;
                } else {
                    line = m + Suffix(t1) + Suffix(t2) + " " + std::to_string(imm);
                }
            } else if (operands == vm::kOperandTypes) {
                line = m + Suffix(t1) + Suffix(t2);
                const int form = vm::Form(w);
                if (form != 0) {
                    const char* name = op == vm::kOpSet ? CompareName(form) : nullptr;
                    line += " " + (name ? std::string(name) : std::to_string(form));
                }
            } else if (operands == vm::kOperandBranch) {
                // A label works only where the second walk will print one. A target inside an
                // instruction or outside the code has no such line, and neither has the end,
                // because the loop stops before it. Those use the word offset: at 8 with offset 3
                // in 20 bytes of code, the target is 20 and the text is "@3".
                line = m + " " + Label(pc + 4 * vm::BranchOffset(w));
                if (!starts.count(pc + 4 * vm::BranchOffset(w)) && pc + 4 * vm::BranchOffset(w) != size)
                    line = m + " @" + std::to_string(vm::BranchOffset(w));
                else if (pc + 4 * vm::BranchOffset(w) == size)
                    line = m + " @" + std::to_string(vm::BranchOffset(w));
            } else if (operands == vm::kOperandCall && t1 != vm::kTypeVariable) {
                std::string name;
                line = "call" + Suffix(t1) + " ";
                line += (names.function && names.function(value, &name)) ? name : std::to_string(value);
                // The count is shown unsigned, so an immediate of -1 prints as 65535.
                line += ", " + std::to_string(static_cast<uint16_t>(imm));
            } else if (operands == vm::kOperandArgCount && t1 == vm::kTypeVariable) {
                line = "call.v " + std::to_string(static_cast<uint16_t>(imm));
            } else if (operands == vm::kOperandType) {
                line = m + Suffix(t1);
            } else if (operands == vm::kOperandBreak) {
                // Immediates -1 to -9 are written as the opcode name alone; others, such as -10,
                // follow "break" as a number.
                if (imm < 0 && imm >= -9) line = m + Suffix(t1);
                else line = "break" + Suffix(t1) + " " + std::to_string(imm);
            }
        }
        if (line.empty()) {
            // Not expressible: raw words for the instruction and its operand.
            if (pc + length > size) length = 4;
            for (int32_t i = 0; i < length; i += 4) {
                uint32_t raw;
                std::memcpy(&raw, code + pc + i, 4);
                out += Format("    .word 0x%08x\n", raw);
            }
        } else {
            out += "    " + line + "\n";
        }
        pc += length;
    }
    return out;
}

}  // namespace asmtool
