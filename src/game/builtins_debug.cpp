// Debug output and the debug_event commands. Script text is only ever an
// argument of "%s": it is never a format.
//
// debug_event compares the text with each command by the command's first n
// characters, in table order, and the first match acts; so a text that
// merely begins with those characters matches too ("DumpMe" dumps memory).
#include "game/builtins_debug.h"

#include <cstring>
#include <string>

#include "audio/audio_emitters.h"
#include "core/console.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/trace_log.h"
#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "debug/debug_event_log.h"
#include "game/builtins_misc.h"
#include "game/data_file.h"
#include "game/header_flags.h"
#include "game/run_state.h"
#include "game/timelines.h"
#include "gfx/surface.h"
#include "room/room.h"
#include "room/room_table.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"
#include "objmodel/property_access.h"
#include "physics/motion_grid.h"
#include "physics/particle_emitters.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "physics/path_table.h"
#include "vm/arg_getters.h"
#include "vm/calls.h"
#include "vm/interpreter.h"
#include "vm/value_conversions.h"

bool BreakOnErrorFlag = false;

namespace {

constexpr size_t kWholeLineLimit = 1024;
constexpr size_t kPieceLength = 1023;

bool DebuggerTakesEvents() { return GameVersion2Flag && !g_GameData.debuggerDisabled; }

// ---- the resource report -------------------------------------------------------------

int32_t TimeLines_CountUsed()
{
    int32_t used = 0;
    for (int32_t i = 0; i < TimeLine_Count(); ++i) used += TimeLine_Exists(i) ? 1 : 0;
    return used;
}

struct CountedPool {
    const char* line;      // "%d\n" line on DebugConsole
    const char* countName;  // result members, null for none
    const char* maxName;
    int32_t (*count)(int32_t* slotCount);
};

int32_t MpGridsCountUsed(int32_t* slotCount)
{
    *slotCount = MotionGrid_SlotCount();
    return MotionGrid_CountUsed();
}

constexpr CountedPool kDataStructurePools[] = {
    {"DS Lists: %d\n", "listCount", "listMaxIndex", DsLists_CountUsed},
    {"DS Maps: %d\n", "mapCount", "mapMaxIndex", DsMaps_CountUsed},
    {"DS Queues: %d\n", "queueCount", "queueMaxIndex", DsQueues_CountUsed},
    {"DS Grids: %d\n", "gridCount", "gridMaxIndex", DsGrids_CountUsed},
    {"DS Priority: %d\n", "priorityCount", "priorityMaxIndex", DsPriorities_CountUsed},
    {"DS Stacks: %d\n", "stackCount", "stackMaxIndex", DsStacks_CountUsed},
    {"MP Grids: %d\n", "mpGridCount", "mpGridMaxIndex", MpGridsCountUsed},
};

struct PlainCount {
    const char* line;
    int32_t (*count)();
};

// After "Instances" (and "Buffers", which reports into the struct too).
constexpr PlainCount kAssetCountsBeforeBuffers[] = {
    {"Sprites: %d\n", Sprite_CountUsed},
    {"Surfaces: %d\n", Surface_Count},
    {"Paths: %d\n", Path_CountUsed},
};
constexpr PlainCount kAssetCountsAfterBuffers[] = {
    {"Fonts: %d\n", Font_CountUsed},
    {"Rooms: %d\n", Room_CountUsed},
    {"Timelines: %d\n", TimeLines_CountUsed},
    {"Audio Emitters: %d\n", Audio_CountEmitters},
    {"Particle Systems: %d\n", ParticleSystems_CountUsed},
    {"Particle Types: %d\n", ParticleTypes_CountUsed},
    {"Particle Emitters: %d\n", Emitters_CountLive},
};

int32_t RoomActiveInstanceCount()
{
    return g_RunState.currentRoom != nullptr ? g_RunState.currentRoom->active.count : 0;
}

void ReportPool(const CountedPool& pool, QvObjectBase* report)
{
    int32_t slots = 0;
    const int32_t used = pool.count(&slots);
    DebugConsole->Output(pool.line, used);
    report->AddRealMember(pool.countName, used);
    report->AddRealMember(pool.maxName, slots);
}

void ResourceReport(QvObjectBase* report)
{
    DebugConsole->Output("Resource Counts\n");
    for (const CountedPool& pool : kDataStructurePools) ReportPool(pool, report);
    if (g_RunState.currentRoom != nullptr) DebugConsole->Output("Instances: %d\n", RoomActiveInstanceCount());
    for (const PlainCount& c : kAssetCountsBeforeBuffers) DebugConsole->Output(c.line, c.count());
    ReportPool({"Buffers: %d\n", "bufferCount", "bufferMaxIndex", Buffers_CountUsed}, report);
    for (const PlainCount& c : kAssetCountsAfterBuffers) DebugConsole->Output(c.line, c.count());
}

// ---- commands ------------------------------------------------------------------------------

void AddUsageMember(void* user, const char* name, int64_t value)
{
    static_cast<QvObjectBase*>(user)->AddInt64Member(name, value);
}

struct DebugTextCommand {
    const char* command;
    size_t compared;
    void (*run)(QvObjectBase* report);
};

constexpr DebugTextCommand kDebugCommands[] = {
    {"DumpMemory", 6, [](QvObjectBase* r) { MemoryManager::DumpUsage(AddUsageMember, r); }},
    {"VMTraceOn", 9, [](QvObjectBase*) { VMTraceSwitch = true; }},
    {"VMTraceOff", 10, [](QvObjectBase*) { VMTraceSwitch = false; }},
    {"VMBadRefsIgnore", 15, [](QvObjectBase*) { VMBadRefsIgnore = true; }},
    {"VMBadRefsCrash", 14, [](QvObjectBase*) { VMBadRefsIgnore = false; }},
    {"MultithreadGCOn", 15, [](QvObjectBase*) { CollectorThreadWanted = true; }},
    {"MultithreadGCOff", 15, [](QvObjectBase*) { CollectorThreadWanted = false; }},
    {"OutputDebugOn", 13, [](QvObjectBase*) { g_ConsoleSettings.debugOutputFlag = true; }},
    {"OutputDebugOff", 14, [](QvObjectBase*) { g_ConsoleSettings.debugOutputFlag = false; }},
    {"BreakOnError", 12, [](QvObjectBase*) { BreakOnErrorFlag = true; }},
    {"ResourceCounts", 14, ResourceReport},
};

}  // namespace

void DebugMessage_Write(const char* text, size_t length)
{
    if (length <= kWholeLineLimit) {
        OutputConsole->Output("%.*s\n", static_cast<int>(length), text);
        return;
    }
    const size_t pieces = (length - 1) / kPieceLength;
    size_t at = 0;
    for (size_t i = 0; i < pieces; ++i, at += kPieceLength)
        OutputConsole->Output("%.*s", static_cast<int>(kPieceLength), text + at);
    OutputConsole->Output("%.*s\n", static_cast<int>(length - at), text + at);
}

void F_ShowDebugMessage(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const RValue& value = args[0];
    TextBuffer converted;
    const char* text = nullptr;
    size_t length = 0;
    if (value.Kind() == VALUE_STRING) {
        text = value.str != nullptr ? value.str->text : nullptr;
        length = text != nullptr ? std::strlen(text) : 0;
    } else {
        AppendValueText(converted, value);
        text = converted.base;
        length = converted.used;
    }
    if (text == nullptr) {
        text = "";
        length = 0;
    }
    // The text lives in the argument or in `converted` while it is written.
    DebugMessage_Write(text, length);
    if (DebuggerTakesEvents()) Debug_LogEvent(1, "%s", text);
    TextBuffer_Free(converted);
}

void F_ShowDebugOverlay(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    if (GetArgBool(args, 0)) DebugOverlayFlags |= kDebugOverlayShown;
    else DebugOverlayFlags &= ~kDebugOverlayShown;
}

void F_DebugEvent(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    // Copied: the getter's scratch text may not outlive the commands below.
    const std::string text = GetArgString(args, 0);
    g_TraceLog.WriteEvent("%s", text.c_str());
    QvObjectBase* report = NewPlainObject();
    SetObject(result, report);
    for (const DebugTextCommand& c : kDebugCommands) {
        if (std::strncmp(text.c_str(), c.command, c.compared) == 0) {
            c.run(report);
            break;
        }
    }
    if (DebuggerTakesEvents()) Debug_LogEvent(1, "%s", text.c_str());
}
