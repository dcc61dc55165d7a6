// The frame of a script call, written on the interpreter stack directly below
// the callee's arguments.
//
// Positions (caller's frame, caller's arguments, end of the call's argument
// area) are pointers into the context's stack block: stack growth, which
// moves the whole stack into a larger block, shifts them by the distance
// moved (VM_GrowStack walks the frames), so a call and a return read them
// as they are. Native-sized on 64-bit: nothing in bytecode depends on its
// size.
// A frame whose saved code object is null is the base frame of a run.
//
// The frame holds only what the code does not say: the caller's code buffer,
// line table, source and name are its code object's (a context's are always
// set from its code), so a return reads them back from the saved code.
#pragma once

#include <cstdint>

class CInstance;
class CCode;
class QvObjectBase;

inline constexpr uint32_t kCallFrameMagic = 0xAABBCCDDu;

struct VMCallFrame {
    uint32_t magic;          // kCallFrameMagic
    int32_t pc;              // caller's pc
    int32_t ordinal;         // caller's instruction ordinal (the one of pc)
    int32_t argCount;        // caller's argument count
    int32_t localsGiven;     // caller's Locals-given flag
    // Nonzero when the callee's code has statics: the return puts self's
    // prototype back (tested with tryRecords in one go).
    int32_t hasStatics;
    VMCallFrame* callerFrame;  // caller's frame (its arguments lie above it); null when none
    uint8_t* resultEnd;        // where the call's arguments ended (the result slot ends there)
    CInstance* self;
    CInstance* other;
    CCode* code;             // null: the base frame of a run
    void* tryRecords;        // this frame's try records (head), null at entry
    QvObjectBase* locals;    // caller's Locals object
    // Self's prototype before the call; written (and read back) only when the
    // callee's code has statics.
    QvObjectBase* selfPrototype;
    void* reserved;  // keeps the size a multiple of 16
};

static_assert(sizeof(VMCallFrame) % 16 == 0, "frames keep the arguments above them 16-byte aligned");
inline constexpr int32_t kCallFrameSize = static_cast<int32_t>(sizeof(VMCallFrame));

// A frame's arguments lie right above it (a run's base frame too), so the
// caller's are found from the caller's frame.
inline uint8_t* VM_FrameArgs(const VMCallFrame* f)
{
    return reinterpret_cast<uint8_t*>(const_cast<VMCallFrame*>(f)) + kCallFrameSize;
}
