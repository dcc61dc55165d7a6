// Breakpoints: the table of break words written into code, and the break trap.
//
// The debugger stops running code by overwriting an instruction word in place
// with 0xFFFF0000 (break, immediate 0). The table remembers the word each
// break word covers, with an optional condition (bytecode the debugger sent).
// When the trap fires it rewinds pc to the break word, writes every covered
// word back, pauses (unless a condition says no; a pause ends any step under
// way), runs the covered instruction exactly as the loop would, and writes
// the break words again unless the debugger is single-stepping.
//
// The debugging loop substitutes 0xFF0F0000 for one fetched word when it
// stops for stepping; that word has no entry and reaches the same trap. Both
// trap words carry bit 30 with first data type 15 (no operand bytes), so the
// loop has moved pc exactly 4 past them.
//
// Invariants: an entry's address is always the start of an instruction of a
// code block whose offset-to-instruction table was built before the word was
// overwritten, so decoding and validation never see a break word in place of
// an instruction with operands. Main thread; the debugger thread may change
// entries only while a modal dialog blocks the main thread.
#pragma once

#include <cstdint>

class VMBuffer;
struct VMExecContext;

inline constexpr int32_t kBreakpointCount = 256;

struct BreakpointEntry {
    uint32_t savedWord;       // the instruction word the break word covers
    uintptr_t address;        // of the code word; kBreakpointFree marks a free entry
    int32_t conditionSize;    // bytes; 0 for none
    uint8_t* condition;       // a tracked copy owned by the table, or null
};
inline constexpr uintptr_t kBreakpointFree = ~uintptr_t{0};

// The debugging loop's instruction count (reset by Breakpoint_ClearAll).
extern int32_t DebugInstructionCount;

// Diagnostics: when set, called each time the trap pauses, before the
// debugger's pause loop (pc is then at the break word, the words restored).
extern void (*BreakTrapPausedHook)(VMExecContext* context);

// Every entry free (address free, saved word 0, condition dropped) and the
// instruction count 0; the interpreter's start-up step.
void Breakpoint_ClearAll();
// Frees the entry of that code address; nothing when none has it. A break
// word still in place there is replaced by the saved word, so no trap is
// left behind without its entry.
void Breakpoint_Remove(const uint8_t* address);
// Writes each used entry's saved word back (last entry first).
void Breakpoint_RestoreWords();
// Writes the break word at each used entry's address.
void Breakpoint_ApplyWords();

// Sets a breakpoint at an instruction of a code block: builds the block's
// tables when needed, saves the word there, writes the break word and keeps
// a copy of the condition bytes (none when size is 0). Refused (-1) unless
// the offset is the start of an instruction of the block, the code is valid
// and an entry is free; otherwise gives the entry's index. Setting an
// address again replaces its condition.
int32_t Breakpoint_Set(VMBuffer* buffer, int32_t offset, const uint8_t* condition, int32_t conditionSize);
// The debugger's add: like Breakpoint_Set, but an address already in the
// table keeps its first entry and condition, and only the first 255 entries
// are searched, so with 255 in use further breakpoints are ignored. Gives
// the entry's index, or -1 when nothing was added.
inline constexpr int32_t kBreakpointAddLimit = kBreakpointCount - 1;
int32_t Breakpoint_Add(VMBuffer* buffer, int32_t offset, int32_t conditionSize, const uint8_t* condition);
// The entry of a code address, or null.
const BreakpointEntry* Breakpoint_Find(const uint8_t* address);
const BreakpointEntry& Breakpoint_At(int32_t index);

// The break trap (break, immediate 0): pc is 4 past the trap word. Returns
// the stack pointer the covered instruction leaves.
uint8_t* Breakpoint_Trap(uint32_t word, uint8_t* sp, VMExecContext* context);
