// The switches that send a run of code off the event entry's lean path, each
// with its setter, for the tests that set one between runs or during one.
#pragma once

#include <functional>
#include <vector>

#include "vm/entry_switches.h"
#include "vm/script_debug_hooks.h"

namespace vmtest {

struct EntrySwitch {
    const char* name;
    std::function<void(bool)> set;
};

// The "debugger link" case links *fakeLink (which must outlive the cases)
// and puts back the link found now.
inline std::vector<EntrySwitch> EntrySwitchCases(DbgServer* const* fakeLink)
{
    DbgServer* const* const savedLink = g_ScriptDebugServices.link;
    return {
        {"trace", [](bool on) { VMTraceSwitch = on; }},
        {"listing", [](bool on) { VMListingSwitch = on; }},
        {"profiler", [](bool on) { ProfilerOn = on; }},
        {"suppressed errors", [](bool on) { ErrorsSuppressed = on; }},
        {"switch loop", [](bool on) { VMLoop = on ? VMLoopKind::Switch : VMLoopKind::Threaded; }},
        {"decoding loop", [](bool on) { VMLoop = on ? VMLoopKind::Decode : VMLoopKind::Threaded; }},
        {"debugger link", [fakeLink, savedLink](bool on) { g_ScriptDebugServices.link = on ? fakeLink : savedLink; }},
    };
}

}  // namespace vmtest
