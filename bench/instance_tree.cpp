// The instance tree and the query back ends.
//   BM_RTreeInsert / Remove / Move / Search: the bare R-tree with 10,000 boxes
//     spread over a 4,000 x 4,000 room (one operation per iteration; Search
//     asks a 64 x 64 window).
//   BM_QueryRectangle / Line / PlaceMeeting / Nearest: rooms of 1,000 and
//     10,000 instances of 16 x 16 boxes; the second argument picks the path:
//     1 the tree (an object with collision events), 0 the linear scan (the
//     same exact test run over the room's list until the first hit, which is
//     what a scan of the object costs).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "game/collision_queries.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/run_state.h"

#include "bench_box_sprite.h"
#include "bench_wiring.h"

namespace {

using Rect = InstanceRTree::Rect;

CInstance* Entry(int32_t k) { return reinterpret_cast<CInstance*>(static_cast<uintptr_t>(k + 1) * 16); }

// The fixed seed gives each benchmark the same boxes on every run, so their timings compare. Both
// ranges are inclusive, so a box may reach past the room's edge, to 4048 at most.
std::vector<Rect> Boxes(int32_t n)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<int32_t> pos(0, 4000), size(4, 48);
    std::vector<Rect> out;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t x = pos(rng), y = pos(rng);
        // Braces evaluate left to right, so the width is drawn before the height on any compiler.
        out.push_back(Rect{x, y, x + size(rng), y + size(rng)});
    }
    return out;
}

constexpr int32_t kTreeBoxes = 10000;

void BM_RTreeInsert(benchmark::State& state)
{
    const std::vector<Rect> boxes = Boxes(kTreeBoxes);
    for (auto _ : state) {
        // One iteration builds and destroys a whole tree, both timed; the item count set after the
        // loop turns that into a rate per insertion.
        InstanceRTree tree(kInstanceTreeNodesPerBlock);
        for (int32_t k = 0; k < kTreeBoxes; ++k) tree.Insert(boxes[k], Entry(k));
        benchmark::DoNotOptimize(tree.Root());
    }
    state.SetItemsProcessed(state.iterations() * kTreeBoxes);
}
BENCHMARK(BM_RTreeInsert);

void BM_RTreeRemove(benchmark::State& state)
{
    const std::vector<Rect> boxes = Boxes(kTreeBoxes);
    InstanceRTree tree(kInstanceTreeNodesPerBlock);
    for (int32_t k = 0; k < kTreeBoxes; ++k) tree.Insert(boxes[k], Entry(k));
    int32_t k = 0;
    for (auto _ : state) {
        // Both the box and the entry repeat what was inserted.
        tree.Remove(boxes[k], Entry(k));
        // Putting the entry back untimed keeps the tree at 10,000 boxes, so each removal meets a
        // full tree and k can wrap around.
        state.PauseTiming();
        tree.Insert(boxes[k], Entry(k));
        state.ResumeTiming();
        k = (k + 1) % kTreeBoxes;
    }
}
BENCHMARK(BM_RTreeRemove);

// Times a removal and an insertion together, which is what moving an instance one unit costs.
void BM_RTreeMove(benchmark::State& state)
{
    std::vector<Rect> boxes = Boxes(kTreeBoxes);
    InstanceRTree tree(kInstanceTreeNodesPerBlock);
    for (int32_t k = 0; k < kTreeBoxes; ++k) tree.Insert(boxes[k], Entry(k));
    int32_t k = 0, step = 1;
    for (auto _ : state) {
        tree.Remove(boxes[k], Entry(k));
        // The stored box is updated between the two calls, so the next visit to k removes the
        // rectangle the tree really holds.
        Rect& r = boxes[k];
        r = Rect{r.minX + step, r.minY, r.maxX + step, r.maxY};
        tree.Insert(r, Entry(k));
        // The direction flips after each full pass: a box at minX 100 goes to 101, then back to
        // 100. Boxes therefore never drift more than one unit, however many iterations run.
        if (++k == kTreeBoxes) k = 0, step = -step;
    }
}
BENCHMARK(BM_RTreeMove);

void BM_RTreeSearch(benchmark::State& state)
{
    const std::vector<Rect> boxes = Boxes(kTreeBoxes);
    InstanceRTree tree(kInstanceTreeNodesPerBlock);
    for (int32_t k = 0; k < kTreeBoxes; ++k) tree.Insert(boxes[k], Entry(k));
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> pos(0, 4000);
    int64_t found = 0;
    for (auto _ : state) {
        // lo is complete before hi is computed from it. The two random draws are part of the timed
        // work.
        const int32_t lo[2] = {pos(rng), pos(rng)}, hi[2] = {lo[0] + 64, lo[1] + 64};
        found += tree.Search(lo, hi, nullptr, nullptr);
    }
    state.counters["found/search"] = benchmark::Counter(double(found) / double(state.iterations()));
}
BENCHMARK(BM_RTreeSearch);

// ---- rooms of instances ----------------------------------------------------------------

CInstance* s_first = nullptr;
CInstance* s_last = nullptr;
// Supplies a non-null address to act as the current room; the hook installed in Room ignores its
// argument and returns s_first.
alignas(16) char s_roomStorage[16];


// Owns the instances and publishes them twice, as a linked list for ScanFirst and in the instance
// tree for the queries. The list head and the tree are global, so only one Room may live at a
// time.
struct Room {
    std::vector<std::unique_ptr<CInstance>> instances;
    explicit Room(int32_t n)
    {
        LoadBoxSprite();
        // The object table outlives a Room, so later rooms reuse the definition. The flag is set
        // before any instance is added to the tree.
        if (!Object_Data(0)) {
            auto* d = new CObjectDef(0);
            d->SetName("obj_collider");
            d->flags |= kObjectFlagCollides;
            ObjectTable_Insert(d);
            ObjectTable_SetCount(1);
        }
        g_RunState.currentRoom = reinterpret_cast<CRoom*>(&s_roomStorage);
        g_InstanceAccessServices.roomFirstActive = [](CRoom*) { return s_first; };
        InstanceTree_Reset();
        // Keeps the density nearly equal: 1300 x 1300 over 1,000 instances is 1,690 square units
        // each, 4000 x 4000 over 10,000 is 1,600.
        const float span = n >= 10000 ? 4000.0f : 1300.0f;
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> pos(0, span);
        CInstance* tail = nullptr;
        for (int32_t k = 0; k < n; ++k) {
            instances.push_back(std::make_unique<CInstance>(pos(rng), pos(rng), 100000 + k, 0, true));
            // The raw pointer stays valid as the vector grows, because only the unique_ptr moves.
            CInstance* i = instances.back().get();
            i->Instance_SetSpriteIndex(0);
            i->roomPrev = tail;
            (tail ? tail->roomNext : s_first) = i;
            tail = i;
            InstanceTree_Add(i);
        }
        s_last = tail;
        // Flushing here keeps this work out of the timed loops.
        InstanceTree_FlushPending();
    }
    ~Room()
    {
        instances.clear();
        // The hook stays installed after the room is gone; clearing the head makes it return null
        // instead of a freed instance.
        s_first = s_last = nullptr;
        InstanceTree_Reset();
    }
};

// The first instance of the room passing the test, walking the list.
template <class Test>
CInstance* ScanFirst(Test test)
{
    // List order is creation order. A hit ends the walk early, while a miss tests every instance,
    // so the cost depends on where the first match sits.
    for (CInstance* i = s_first; i; i = i->roomNext)
        if (test(i)) return i;
    return nullptr;
}

void BM_QueryRectangle(benchmark::State& state)
{
    Room room(static_cast<int32_t>(state.range(0)));
    const bool tree = state.range(1) != 0;
    float x = 0;
    for (auto _ : state) {
        if (tree)
            benchmark::DoNotOptimize(CollisionQuery_Rectangle(nullptr, x, 100, x + 32, 132, 0, false, false, nullptr));
        else
            benchmark::DoNotOptimize(
                ScanFirst([&](CInstance* i) { return Instance_CollisionRectangle(i, x, 100, x + 32, 132, false); }));
        // x runs 0, 7, ... 1204 and then restarts, so the window's right edge stops at 1236,
        // inside even the smaller room.
        x = x > 1200 ? 0 : x + 7;
    }
}
BENCHMARK(BM_QueryRectangle)->ArgsProduct({{1000, 10000}, {1, 0}});

void BM_QueryLine(benchmark::State& state)
{
    Room room(static_cast<int32_t>(state.range(0)));
    const bool tree = state.range(1) != 0;
    float y = 0;
    for (auto _ : state) {
        if (tree)
            benchmark::DoNotOptimize(CollisionQuery_Line(nullptr, 0, y, 200, y + 50, 0, false, false, nullptr));
        else
            benchmark::DoNotOptimize(
                ScanFirst([&](CInstance* i) { return Instance_CollisionLine(i, 0, y, 200, y + 50, false); }));
        y = y > 1200 ? 0 : y + 7;
    }
}
BENCHMARK(BM_QueryLine)->ArgsProduct({{1000, 10000}, {1, 0}});

void BM_PlaceMeeting(benchmark::State& state)
{
    Room room(static_cast<int32_t>(state.range(0)));
    const bool tree = state.range(1) != 0;
    // This is also the head of the list, the first instance a scan visits.
    CInstance* self = room.instances.front().get();
    float x = 0;
    for (auto _ : state) {
        if (tree) {
            benchmark::DoNotOptimize(PlaceMeeting(self, 0, x, 300));
        } else {
            // The scan has to place self at the trial position and recompute its box before
            // testing, then put it back; all of that is timed.
            const float sx = self->i_x, sy = self->i_y;
            self->Instance_SetPosition(x, 300);
            Instance_ComputeBBox(self, false);
            // Without the i != self check, self would be tested against itself first and could end
            // the scan there.
            benchmark::DoNotOptimize(
                ScanFirst([&](CInstance* i) { return i != self && Instance_CollisionInstance(i, self, true, true); }));
            self->Instance_SetPosition(sx, sy);
        }
        x = x > 1200 ? 0 : x + 7;
    }
}
BENCHMARK(BM_PlaceMeeting)->ArgsProduct({{1000, 10000}, {1, 0}});

// Has no scan counterpart, so the room size is its only argument.
void BM_InstanceNearest(benchmark::State& state)
{
    Room room(static_cast<int32_t>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(InstanceNearest(x, 500, 0));
        x = x > 1200 ? 0 : x + 7;
    }
}
BENCHMARK(BM_InstanceNearest)->Arg(1000)->Arg(10000);

}  // namespace
