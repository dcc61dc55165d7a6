// One frame of input with nothing happening: IO_Update, then the keyboard
// and mouse steps, in a headless room of 1,000 instances whose object has
// mouse enter and leave events and 1,000 whose object has keyboard events
// (vk_nokey, vk_anykey and key 65 of each kind). No key is held and the
// mouse rests away from the instances, so the steps run only the no-key
// passes and the enter and leave tests. Target: well under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "assembler.h"
#include "core/gc_settings.h"
#include "core/memory_manager.h"
#include "core/object_table.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "input/input_event_passes.h"
#include "input/io_state.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "vm/builtin_registry.h"
#include "vm/code.h"
#include "vm/vm_buffer.h"

#include "bench_code.h"
#include "bench_wiring.h"

namespace {

constexpr int kInstancesPerObject = 1000;

std::unique_ptr<CCode> EmptyCode()
{
    asmtool::Resolvers resolvers;
    resolvers.function = [](const std::string& name, int32_t* index) { return FindFunctionByName(name.c_str(), index); };
    asmtool::Assembly a = asmtool::Assemble("exit.i\n", resolvers);
    if (!a.ok) std::abort();
    return Bench_MakeCode(a, 0, "empty", 0);
}

void BM_InputFrameIdle(benchmark::State& state)
{
    const bool savedAutoCollect = AutoCollect;
    AutoCollect = false;  // no root container: the collector must not take the room's instances
    ObjectTable_Reset();
    RoomInstances_Install();
    SetLastInstanceId(100000);
    std::unique_ptr<CCode> code = EmptyCode();
    auto* hover = new CObjectDef(0);
    hover->SetName("obj_hover");
    auto* keys = new CObjectDef(1);
    keys->SetName("obj_keys");
    ObjectTable_Insert(hover);
    ObjectTable_Insert(keys);
    ObjectTable_SetCount(2);
    std::vector<CObjectEvent*> events;
    auto add = [&](CObjectDef* object, int32_t type, int32_t subtype) {
        CObjectEvent* e = ObjectTable_NewEvent(code.get(), object->index);
        object->events.Insert(MakeObjectEventKey(type, subtype), e);
        events.push_back(e);
    };
    add(hover, kEventMouse, kMouseEnter);
    add(hover, kEventMouse, kMouseLeave);
    for (int32_t type : {kEventKeyboard, kEventKeyPress, kEventKeyRelease})
        for (int32_t subtype : {kSubtypeNoKey, kSubtypeAnyKey, 65}) add(keys, type, subtype);
    Object_BuildEventLists();
    auto room = std::make_unique<CRoom>();
    SetCurrentRoom(room.get());
    for (int k = 0; k < kInstancesPerObject; ++k) {
        room->CreateInstance(static_cast<float>(k % 640), static_cast<float>(k % 480), 0);
        room->CreateInstance(static_cast<float>(k % 640), static_cast<float>(k % 480), 1);
    }
    IO_Init();
    g_WinMouseX = g_WinMouseY = 5000;

    for (auto _ : state) {
        IO_Update();
        HandleKeyboardEvents();
        HandleMouseEvents();
    }

    IO_Shutdown();
    SetCurrentRoom(nullptr);
    room.reset();
    for (CObjectEvent* e : events) e->code = nullptr;  // the benchmark owns the code object
    Objects_Free();
    EventObjectLists_Free();
    ObjectTable_Reset();
    ClearBuiltinFunctions();
    AutoCollect = savedAutoCollect;
}
BENCHMARK(BM_InputFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
