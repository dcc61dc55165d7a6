// The stack-depth pass of bytecode validation.
//
// Over the control-flow graph of a code block it computes, per instruction,
// the least depth of the interpreter stack above the running frame (in bytes)
// that every path into it leaves, merging at branch targets and following
// with records (pushenv/popenv pairs) and calls. Code that pops more than it
// pushed, or pops a with record no pushenv opened, on a path a run from the
// start is certain to take (no call on the way, which may throw, exit or
// never return, and no side of a branch its constant condition never takes)
// is refused: it can never run safely. Such pops on other paths are checked
// when they happen. Instructions whose reads the pass proves covered run
// unchecked in the hot loop; the rest are marked kFastChecked with the check
// to do (StackCheck), so that code the pass cannot fully prove still runs and
// stops with a runtime error instead of reading below its frame.
//
// A value read (a 16-byte value: a kind and a payload that may be a
// pointer) must lie on whole values the pass knows; one over typed items
// is refused. Where what is read as values follows the stack contents (a
// scope item or a with code of -9 or -10 asking for target values, a ret
// handing its top to a calling script), the entry's valueLimit says how
// many such bytes are proven values, and the loop stops with a runtime
// error where the run asks for more.
//
// Code that no path from offset 0 reaches (nested functions of a shared
// block, catch blocks entered by an exception) is analysed from depth 0
// without refusing anything, since how it is entered is not known here; the
// loops check every entry into code against the proven depth of the
// instruction entered (floor) and stop with a runtime error below it.
#pragma once

#include <cstdint>

struct DispatchEntry;

// What the loop checks around a kFastChecked entry.
enum StackCheck : uint8_t {
    kCheckNone = 0,
    kCheckNeed,     // at least aux bytes on the stack
    kCheckScope,    // as kCheckNeed; a scope item asking for target values is read from the stack
    kCheckFull,     // the bytes read follow the stack contents; the depth after is checked
    kCheckCall,     // as kCheckNeed; the depth after (a callee's entry) is checked
};

struct StackPassResult {
    bool ok = true;
    const char* what = nullptr;  // the refusal, for "Invalid bytecode at offset 0x...: <what>"
    int32_t offset = 0;
};

// Runs the pass over the count decoded entries (the end entry at [count]) of
// a code block; index is the offset-to-instruction table. On success fills
// floor (count + 1 entries) and marks the checked entries.
StackPassResult ValidateStackDepth(DispatchEntry* entries, int32_t count, const int32_t* index, const uint8_t* code,
                                   int32_t* floor);
