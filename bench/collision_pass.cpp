// The collision event pass over rooms of 1,000 and 10,000 instances of 16 x 16
// boxes whose object has a collision event with itself (event code empty, so
// the figures are the pass: list walk, tree searches, pair filter, exact tests,
// solid settling). Instances are spread so that each overlaps about one other.
//   BM_CollisionPass/<instances>/<percent moving>/<solid>: before each pass
//   (untimed) that share of the instances moves by one pixel; the pass is timed.
//   Reported: time per pass and pairs collected per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "game/collision_pass.h"
#include "game/event_types.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"

#include "bench_box_sprite.h"
#include "bench_wiring.h"

namespace {

CInstance* s_first = nullptr;
alignas(16) char s_roomStorage[16];


// Object 0 with a collision event (no code) against itself.
void DefineObject()
{
    if (Object_Data(0)) return;
    auto* d = new CObjectDef(0);
    d->SetName("obj_collider");
    d->flags |= kObjectFlagCollides;
    d->events.Insert(MakeObjectEventKey(kEventCollision, 0), ObjectTable_NewEvent(nullptr, 0));
    ObjectTable_Insert(d);
    ObjectTable_SetCount(1);
}

struct Room {
    std::vector<std::unique_ptr<CInstance>> instances;
    Room(int32_t n, bool solid)
    {
        LoadBoxSprite();
        DefineObject();
        g_RunState.currentRoom = reinterpret_cast<CRoom*>(&s_roomStorage);
        g_InstanceAccessServices.roomFirstActive = [](CRoom*) { return s_first; };
        InstanceTree_Reset();
        const float span = std::sqrt(static_cast<float>(n) * 1024.0f);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(0, span);
        CInstance* tail = nullptr;
        for (int32_t k = 0; k < n; ++k) {
            instances.push_back(std::make_unique<CInstance>(pos(rng), pos(rng), 100000 + k, 0, true));
            CInstance* i = instances.back().get();
            i->Instance_SetSpriteIndex(0);
            if (solid) i->flags |= kInstSolid;
            i->roomPrev = tail;
            (tail ? tail->roomNext : s_first) = i;
            tail = i;
            InstanceTree_Add(i);
        }
        HandleCollisionEvents();
    }
    ~Room()
    {
        instances.clear();
        s_first = nullptr;
        InstanceTree_Reset();
        CollisionPass_Free();
    }
};

void BM_CollisionPass(benchmark::State& state)
{
    const int32_t n = static_cast<int32_t>(state.range(0));
    const int32_t moving = n * static_cast<int32_t>(state.range(1)) / 100;
    Room room(n, state.range(2) != 0);
    int64_t pairs = 0;
    float step = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t k = 0; k < moving; ++k) {
            CInstance* i = room.instances[static_cast<size_t>(k)].get();
            i->i_xprevious = i->i_x;
            i->i_yprevious = i->i_y;
            i->Instance_SetPosition(i->i_x + step, i->i_y);
        }
        step = -step;
        state.ResumeTiming();
        HandleCollisionEvents();
        pairs += g_CollisionPairs.count;
    }
    state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
    state.counters["pairs/pass"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollisionPass)
    ->ArgsProduct({{1000, 10000}, {10, 50, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
