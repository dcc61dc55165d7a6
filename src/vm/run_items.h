// What a run's typed stack items own outside the stack, let go when the run
// (or the try block an exception leaves) no longer reaches them.
//
// String items hold handles to string records and with records of many
// targets hold handles to target lists. The stack does not say where its
// typed items lie, so the items a run leaves behind (a run that ends mid-way
// by an error, an end request or a deadline; the part of the stack an
// exception drops on its way to a handler) are found through the two handle
// tables instead: each handle carries the serial of its making, and every
// handle made since the run or the try block began and still in use when it
// ends is one of those items. Items never outlive their stack part: results
// leave a run as values, and compiled code never reaches below the depth a
// try block began at. Bytecode that does (only a hostile one) at worst finds
// a handle let go, which reads as no record: the tables never hand out a
// freed block.
#pragma once

#include <cstdint>

#include "vm/string_handles.h"

struct WithTargetsMark {
    uint64_t serial;  // of the next target list registered
    int32_t live;     // lists registered then
};
// The serial of the next target list registered and the lists registered
// now (opcodes_with.cpp), read inline by the marks every run makes.
extern uint64_t WithTargetsNextSerial;
extern int32_t WithTargetsLive;
inline WithTargetsMark VM_WithTargetsMark()
{
    return {WithTargetsNextSerial, WithTargetsLive};
}
void VM_ReleaseWithTargetsMadeSince(WithTargetsMark mark);
// Frees every target list registered since the mark.
inline void VM_ReleaseWithTargetsSince(WithTargetsMark mark)
{
    if (WithTargetsLive > mark.live) [[unlikely]]
        VM_ReleaseWithTargetsMadeSince(mark);
}
inline int32_t VM_WithTargetsLiveCount()
{
    return WithTargetsLive;
}

struct RunItemsMark {
    StringHandleMark strings;
    WithTargetsMark targets;
};
// A mark past every handle: releasing since it lets go of nothing.
inline constexpr RunItemsMark kNoRunItemsMark = {{UINT64_MAX, INT32_MAX}, {UINT64_MAX, INT32_MAX}};
inline RunItemsMark VM_MarkRunItems()
{
    return {StringHandle_Mark(), VM_WithTargetsMark()};
}
// One compare per table unless it holds more than at the mark.
inline void VM_ReleaseRunItemsSince(const RunItemsMark& mark)
{
    StringHandle_ReleaseSince(mark.strings);
    VM_ReleaseWithTargetsSince(mark.targets);
}
