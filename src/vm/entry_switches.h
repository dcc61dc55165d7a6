// The switches that send a run of code off the event entry's lean path (the
// trace, the listing, the profiler, suppressed errors, a loop other than the
// threaded one). They share one 8-byte word, so that the event entry tests
// them all with a single compare; each keeps its own name (a reference to its
// byte) for the code that sets or reads it.
#pragma once

#include <cstdint>
#include <cstring>

enum class VMLoopKind : uint8_t { Threaded, Switch, Decode };

struct alignas(8) VMEntrySwitches {
    bool trace = false;
    bool listing = false;
    bool profiler = false;
    bool errorsSuppressed = false;
    VMLoopKind loop = VMLoopKind::Threaded;
    uint8_t unused[3] = {0, 0, 0};  // never set: the word's other bytes stay zero
};
static_assert(sizeof(VMEntrySwitches) == 8);
static_assert(static_cast<int>(VMLoopKind::Threaded) == 0);
extern VMEntrySwitches g_VMEntrySwitches;

// Loop selection: the pre-decoded loop dispatches with computed goto (threaded)
// or with a portable switch; the decoding loop (VMRun) runs whenever a
// debugger link exists, or when forced.
inline VMLoopKind& VMLoop = g_VMEntrySwitches.loop;
inline bool& VMTraceSwitch = g_VMEntrySwitches.trace;      // "-trace": names every code run and script call
inline bool& VMListingSwitch = g_VMEntrySwitches.listing;  // prints each code's listing before running it
// The profiler is measuring: script entries, code runs and built-in calls
// open a measurement (Script_ProfileBegin) and their ends close it.
inline bool& ProfilerOn = g_VMEntrySwitches.profiler;
// While set, raising only records SuppressedErrorRaised and returns.
inline bool& ErrorsSuppressed = g_VMEntrySwitches.errorsSuppressed;

// The switches as one word: zero when none is set.
inline uint64_t VM_EntrySwitchWord()
{
    uint64_t word;
    std::memcpy(&word, &g_VMEntrySwitches, sizeof word);
    return word;
}
