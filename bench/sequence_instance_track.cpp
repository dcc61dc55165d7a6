// The instance-track pass of sequence playback: 100 sequence instances, each
// with an instance track of 10 keyframes whose placed instances (1,000 in
// all) the pass moves, shows or hides every frame while the head moves. One
// frame (every instance track once) per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_wiring.h"
#include "core/matrix.h"
#include "game/instance.h"
#include "sequence/eval_node.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/sequence_update.h"
#include "sequence/track_playback.h"

namespace {

// Builds one sequence with one instance track, then gives every player its own map from sequence
// path to placed instance, so the timed pass finds instances already there. Each frame moves the
// head and runs Sequence_UpdateInstanceTrack for each player with that player's node. The path is
// shared state: scopes opened around the pass must match those open when the map entries were
// made.
constexpr int32_t kInstances = 100;
constexpr int32_t kKeys = 10;

void BM_SequenceInstanceTrackPass(benchmark::State& state)
{
    CSequence* sequence = Sequence_Create();
    sequence->length = 100.0f;
    auto* track = new CSequenceInstanceTrack();
    for (int32_t k = 0; k < kKeys; ++k) {
        auto* map = new ChannelMap<CInstanceTrackKey>();
        auto* key = new CInstanceTrackKey();
        key->channel = 0;
        key->objectIndex = 0;
        map->Insert(0, key);
        // Keyframes start at 0, 10 and so on to 90 and last 10 each, covering the sequence without
        // gaps; a head at 37.5 is in keyframe 3.
        track->Keys()->AddKeyframe(float(k) * 10.0f, 10.0f, false, false, map);
    }
    sequence->AddTrack(track);

    std::vector<CSequenceInstance*> players;
    std::vector<TrackEvalNode*> nodes;
    std::vector<CInstance*> placed;
    // Ids run on across all players, so the 1,000 instances stay distinct in the id hash.
    int32_t nextId = 100001;
    for (int32_t p = 0; p < kInstances; ++p) {
        CSequenceInstance* playing = Sequence_CreateInstance();
        playing->sequence = sequence->id;
        // Each scope adds its identity to the current path until its block ends. The path copied
        // below is therefore sequence, track, keyframe, key, in that order.
        SeqPathScope seq(sequence->identity);
        SeqPathScope t(track->identity);
        for (int32_t k = 0; k < kKeys; ++k) {
            auto* keyframe = track->Keys()->At(k);
            SeqPathScope kf(keyframe->identity);
            SeqPathScope key(keyframe->FirstChannelKey()->identity);
            auto* instance = new CInstance(0.0f, 0.0f, nextId++, -1, false);
            InstanceIdHash_Insert(instance);
            placed.push_back(instance);
            SpawnedInstanceEntry entry;
            entry.key = keyframe->FirstChannelKey();
            entry.instanceId = instance->i_id;
            entry.createdBySequence = 1;
            // The map keeps this copy as its key; the teardown releases the copies with
            // SeqPathMap_FreeKeys.
            SeqPathKey path = SeqPath_Copy();
            SeqPathMap_Insert(playing->spawnedInstances, &path, entry);
        }
        auto* node = new TrackEvalNode();
        node->writtenParams = (1u << 14) | (1u << 8) | (1u << 15);
        node->posx = float(p);
        players.push_back(playing);
        nodes.push_back(node);
    }
    Matrix world;
    Matrix_Identity(world);
    float head = 0.0f;
    for (auto _ : state) {
        const float previous = head;
        // The head goes back to 0 after 99.5, so a loop takes 200 iterations. Half steps are exact
        // in a float, so it does not drift.
        head = head + 0.5f >= 100.0f ? 0.0f : head + 0.5f;
        for (int32_t p = 0; p < kInstances; ++p) {
            // The translation changes with the head, so the placed instances have a new position
            // to take each frame.
            world.SetTranslation(float(p), head, 0.0f);
            const SequenceTrackPass pass{nullptr, sequence, players[size_t(p)], head, previous, 1.0f};
            // Only sequence and track are opened here, the first two parts of the stored paths.
            SeqPathScope seq(sequence->identity);
            SeqPathScope t(track->identity);
            Sequence_UpdateInstanceTrack(pass, nodes[size_t(p)], &world, track);
        }
    }
    state.SetItemsProcessed(state.iterations() * kInstances * kKeys);
    for (TrackEvalNode* node : nodes) delete node;
    // Done before Sequences_FreeAll, because it still reads each player's map.
    for (CSequenceInstance* playing : players) SeqPathMap_FreeKeys(playing->spawnedInstances);
    Sequences_FreeAll();
    for (CInstance* instance : placed) {
        // The id is read from the instance, and the hash must not keep a pointer to a deleted one,
        // so removal comes before delete.
        InstanceIdHash_Remove(instance->i_id);
        delete instance;
    }
    SeqPath_Reset();
}
BENCHMARK(BM_SequenceInstanceTrackPass)->Unit(benchmark::kMicrosecond);

}  // namespace
