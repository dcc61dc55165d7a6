// The decoding loop (decoding_loop.cpp) and the stack checks it shares with
// the pre-decoded loop (predecoded_loop.cpp).
#pragma once

#include <cstdint>

#include "vm/interpreter.h"

// Bytes on the interpreter stack above the running frame.
inline int32_t VM_FrameDepth(const VMExecContext* c, const uint8_t* sp)
{
    return static_cast<int32_t>(reinterpret_cast<const uint8_t*>(c->frame) - sp);
}

// Before a kFastChecked instruction: whether what it reads lies above the
// frame (aux: the bytes it reads at least, 0 when proven). Raises (or, with
// errors suppressed, ends the run) when not. *post: the depth after it must
// be checked too.
[[gnu::noinline]] bool VM_StackPrecheck(const DispatchEntry* ip, const uint8_t* sp, VMExecContext* c, bool* post);

// The depth the code about to run (pc, ordinal) was proven to start from:
// checked after instructions whose effect follows the stack contents, after
// calls (a callee's entry) and where an exception handler resumes.
[[gnu::noinline]] bool VM_StackFloorHolds(VMExecContext* c, const uint8_t* sp);

// Decodes and runs instructions until the code ends, the run is asked to
// end or an exception unwinds (VMRun's loop).
uint8_t* VM_RunDecoding(VMExecContext* c, uint8_t* sp);
