// One frame of sequence playback: a room with 10 elements playing a sequence
// of 100 graphic tracks, each with position, rotation, scale and colour
// sub-tracks (1,000 tracks evaluated per frame while the head moves), and
// the same room with the head standing still. One frame per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_wiring.h"
#include "core/timing.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "sequence/eval_parameters.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/sequence_update.h"

namespace {

// Times SequenceManager_UpdateAll on a room whose ten elements all name one sequence. Param makes
// each sub-track with two keys, RunFrames assembles tracks, sequence, layer and elements in that
// order, and the two benchmarks differ only in the playback speed. Elements refer to the sequence
// by its id, so the sequence has to exist before they are added.
CSequenceBaseTrack* Param(int32_t subType, bool colour, float a, float b)
{
    if (colour) {
        auto* t = new CSequenceColorTrack();
        t->subType = subType;
        t->interpolation = 1;
        for (int32_t k = 0; k < 2; ++k) {
            auto* map = new ChannelMap<CColorTrackKey>();
            auto* key = new CColorTrackKey();
            key->channel = 0;
            // Key 0 is 0xFF204080 and key 1 is -1, the same bits as 0xFFFFFFFF, so the ends differ
            // in the three low bytes and agree in the top one. This branch never reads a or b.
            key->colour = k == 0 ? int32_t(0xFF204080u) : -1;
            map->Insert(0, key);
            t->Keys()->AddKeyframe(float(k) * 50.0f, 50.0f, false, false, map);
        }
        return t;
    }
    auto* t = new CSequenceRealTrack();
    t->subType = subType;
    t->interpolation = 1;
    for (int32_t k = 0; k < 2; ++k) {
        auto* map = new ChannelMap<CRealTrackKey>();
        for (int32_t c = 0; c < 2; ++c) {
            auto* key = new CRealTrackKey();
            key->channel = c;
            // Both channels get the same number: the position sub-track of graphic track 7 holds 7
            // in key 0 and 17 in key 1.
            key->value = k == 0 ? a : b;
            map->Insert(c, key);
        }
        // Keys go in at 0 and 50, each with 50, so the pair spans the length of 100 set in
        // RunFrames; change these numbers together.
        t->Keys()->AddKeyframe(float(k) * 50.0f, 50.0f, false, false, map);
    }
    return t;
}

void RunFrames(benchmark::State& state, bool moving)
{
    GameFrameTimer.SetFps(60.0);
    CSequence* sequence = Sequence_Create();
    sequence->length = 100.0f;
    sequence->loopmode = 1;
    // A speed of zero keeps the head still; the rest of the scene is identical in both runs.
    sequence->playbackSpeed = moving ? 30.0f : 0.0f;
    for (int32_t i = 0; i < 100; ++i) {
        auto* g = new CSequenceGraphicTrack();
        g->AddSubTrack(Param(kParamPosition, false, float(i), float(i) + 10.0f));
        g->AddSubTrack(Param(kParamRotation, false, 0.0f, 90.0f));
        g->AddSubTrack(Param(kParamScale, false, 1.0f, 2.0f));
        g->AddSubTrack(Param(kParamBlendMultiply, true, 0.0f, 0.0f));
        sequence->AddTrack(g);
    }
    CRoom room;
    RoomLayer* layer = CreateNamedLayer(&room, 0, "bench");
    layer->x = 5.0f;
    for (int32_t e = 0; e < 10; ++e) {
        auto* element = ElementPool_Take<SequenceElement>();
        element->sequenceIndex = sequence->id;
        element->x = float(e) * 20.0f;
        AddElementToLayer(&room, layer, element, true);
    }
    // Done once ahead of the loop, so this one-time work stays out of the measured iterations.
    SequenceManager_UpdateAll(&room);  // builds the trees
    for (auto _ : state) SequenceManager_UpdateAll(&room);
    state.SetItemsProcessed(state.iterations());
    // The layer goes first, while the sequence its elements name still exists. Sequences live
    // outside this function, so they are freed here before another run creates its own.
    FreeRoomLayers(&room);
    Sequences_FreeAll();
}

void BM_SequenceUpdateMoving(benchmark::State& state) { RunFrames(state, true); }
void BM_SequenceUpdateStill(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_SequenceUpdateMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequenceUpdateStill)->Unit(benchmark::kMicrosecond);

}  // namespace
