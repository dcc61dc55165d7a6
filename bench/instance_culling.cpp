// The culling pattern many games run every step: deactivate every instance
// but the controller, reactivate those inside a region around the view, and
// let the frame step apply the queued changes. One iteration is one such
// step over a room of 1,000, 10,000 or 100,000 instances spread over a
// square that the region covers a tenth of; "reactivated" is the number of
// instances the region brings back each step.
//   BM_CullingStep/N/0: the steady state, each step starting where the last
//     left off (a tenth of the room active).
//   BM_CullingStep/N/1: each step starting with the whole room active, as
//     the first step of the pattern does (the untimed part of an iteration
//     reactivates everything).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "core/gc_settings.h"
#include "core/object_table.h"
#include "game/frame_step.h"
#include "game/instance.h"
#include "game/instance_lifecycle.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"

#include "bench_wiring.h"

namespace {

void BM_CullingStep(benchmark::State& state)
{
    const auto n = static_cast<int32_t>(state.range(0));
    const bool savedAutoCollect = AutoCollect;
    AutoCollect = false;  // no root container: the collector must not take the room's instances
    ObjectTable_Reset();
    RoomInstances_Install();
    SetLastInstanceId(100000);
    for (int32_t k = 0; k < 2; ++k) {
        auto* object = new CObjectDef(k);
        object->SetName(k == 0 ? "obj_ctrl" : "obj_thing");
        ObjectTable_Insert(object);
    }
    ObjectTable_SetCount(2);
    auto room = std::make_unique<CRoom>();
    SetCurrentRoom(room.get());
    const float side = 32.0f * std::sqrt(static_cast<float>(n));
    CInstance* ctrl = room->CreateInstance(0.0f, 0.0f, 0);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(0.0f, side);
    for (int32_t k = 0; k < n; ++k) room->CreateInstance(pos(rng), pos(rng), 1);
    ProcessPendingChanges();

    const float view = side / std::sqrt(10.0f);
    const float left = (side - view) / 2;
    const bool fromAllActive = state.range(1) != 0;
    if (!fromAllActive) {  // the first step, untimed
        DeactivateAll(ctrl, true);
        ActivateRegion(left, left, view, view, true);
        ProcessPendingChanges();
    }
    for (auto _ : state) {
        if (fromAllActive) {
            state.PauseTiming();
            ActivateAll();
            ProcessPendingChanges();
            state.ResumeTiming();
        }
        DeactivateAll(ctrl, true);
        ActivateRegion(left, left, view, view, true);
        ProcessPendingChanges();
    }
    state.counters["reactivated"] = static_cast<double>(room->active.count - 1);

    SetCurrentRoom(nullptr);
    room.reset();
    InstanceCaches_Free();
    Objects_Free();
    ObjectTable_Reset();
    AutoCollect = savedAutoCollect;
}
BENCHMARK(BM_CullingStep)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
