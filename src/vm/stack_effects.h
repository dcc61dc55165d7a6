// What each instruction does to the depth of the interpreter stack, in the
// bytes the interpreter uses (16-byte values, 4-byte strings, typed items of
// 4 or 8 bytes, with records of 12 to 20 bytes), read from the opcode table's
// effect kinds and the value opcodes' slot tables.
//
// `StackEffectOf` gives the nominal effect from the instruction alone: the
// bytes it reads above the stack pointer and the depth change of the outcome
// compiled code relies on, with the bounds any other outcome can reach. A few
// effects depend on what lies on the stack (a scope item that asks for a
// target value below it, a with target code, a with record): those are marked
// and `StackNeedAt` gives, from the stack contents, the bytes one run of the
// instruction reads.
#pragma once

#include <cstdint>

namespace vm {

// Where control goes after an instruction.
enum StackFlow : uint8_t {
    kFlowNext,       // the next instruction
    kFlowJump,       // the branch target only
    kFlowBranch,     // the next instruction or the branch target
    kFlowEnd,        // nowhere in this code (ret, exit, an instruction that always raises)
    kFlowPushEnv,    // opens a with record: the body (next) or the block's popenv (target)
    kFlowPopEnv,     // the body again (target, the record stays) or past the block (next, record dropped)
    kFlowLeaveEnv,   // drops the record: the next instruction
};

// How much the run-time check of an instruction the validation cannot prove
// has to do.
enum StackDynamic : uint8_t {
    kDynamicNone,   // the nominal effect is the only one
    kDynamicScope,  // a scope item on the stack may ask for target values below it
    kDynamicFull,   // reads and depth change follow the stack contents
};

// What is on top of the stack afterwards, as far as the validation follows
// it: whether the run's result (the top 16 bytes when code ends) is a value.
enum StackTop : uint8_t {
    kTopKeep,   // as before the instruction
    kTopValue,  // one 16-byte value
    kTopOther,  // a typed item, a with record, or what lay below a popped item
};

struct StackEffect {
    int32_t need = 0;       // bytes read above the stack pointer (nominal)
    int32_t needMin = 0;    // fewest bytes any outcome reads
    int32_t delta = 0;      // depth change (nominal; a with record counts 12 bytes)
    int32_t deltaMax = 0;   // largest change any outcome gives
    StackFlow flow = kFlowNext;
    StackDynamic dynamic = kDynamicNone;
    uint8_t scopeAt = 0;    // kDynamicScope: offset of the scope item from the stack pointer
    StackTop top = kTopOther;
};

// The effect of the instruction `word` with its inline operand (the bytes
// after the word; read only when the word has one). popLocalFast: the
// pre-decoded store to a local, which skips a scope item without reading it.
StackEffect StackEffectOf(uint32_t word, const uint8_t* operand, bool popLocalFast);

// Bytes one run of the instruction reads above sp, where `avail` bytes are;
// -1 when finding out would read past them. inCall: the code runs in a
// script call (ret then reads its return item). *values: of those, the
// bytes it reads as values because of what lies on the stack or where the
// code runs (the target values a scope item or a with code of -9 asks for,
// the value a ret hands to its caller); the validation did not see them.
int32_t StackNeedAt(uint32_t word, const uint8_t* operand, const uint8_t* sp, int32_t avail, bool popLocalFast,
                    bool inCall, int32_t* values);

// A stretch of the stack read as values: `bytes` bytes from `from` bytes
// below the top.
struct ValueStretch {
    int32_t from = 0;
    int32_t bytes = 0;
};

// The target values a scope of -9 or -10 takes.
inline constexpr int32_t kAnyTargets = -1;

// The stretches a variable word (push.v, pop) reads as values, at most two:
// its target values and the value a pop stores. targets: the bytes of target
// values its scope takes, or kAnyTargets for those a scope in the word
// names (none for a scope item on the stack). Returns how many.
int VariableValueReads(uint32_t word, const uint8_t* operand, bool popLocalFast, int32_t targets, ValueStretch* out);

// Bytes of a with record: the least (a single record) and the most (a list).
inline constexpr int32_t kWithRecordMin = 12;
inline constexpr int32_t kWithRecordMax = 20;

}  // namespace vm
