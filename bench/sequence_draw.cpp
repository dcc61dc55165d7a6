// Drawing sequence elements on the null device: 100 elements of a sequence of
// 10 graphic tracks (each placed by a position sub-track, a 32 x 32 sprite
// on one texture page), one frame's element draws and the batch flush per
// iteration. The evaluation trees are built once beforehand; only the draw
// (track walk, evaluation path, frame choice, world matrices, sprite quads)
// is measured. Target: under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench_wiring.h"
#include "core/timing.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "room/sequence_draw.h"
#include "sequence/eval_parameters.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_tracks.h"
#include "sequence/sequence_update.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"

namespace {

// Builds one sequence whose graphic tracks share a single sprite, places elements of it in a
// layer, and draws them through DrawSequenceElement. Position makes the sub-track that offsets
// each graphic track. SequenceManager_UpdateAll has to run once between building and drawing,
// since the draw relies on the trees it makes. It is not called again, so each iteration draws the
// same frame. The room and the page entry are locals, while sprites, sequences and textures sit in
// global tables that are emptied at the end.
CSequenceBaseTrack* Position(float x, float y)
{
    auto* t = new CSequenceRealTrack();
    t->subType = kParamPosition;
    auto* map = new ChannelMap<CRealTrackKey>();
    // Channel 0 carries x and channel 1 carries y.
    for (int32_t c = 0; c < 2; ++c) {
        auto* key = new CRealTrackKey();
        key->channel = c;
        key->value = c == 0 ? x : y;
        map->Insert(c, key);
    }
    // One keyframe from 0 with length 100 spans the whole sequence, so the position holds at any
    // head.
    t->Keys()->AddKeyframe(0.0f, 100.0f, false, false, map);
    return t;
}

void BM_SequenceElementsDraw(benchmark::State& state)
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFF);
    const int32_t page = Texture_CreateFromData(32, 32, pixels.data(), pixels.size() * 4);
    TPageEntry entry{};
    const int16_t fields[11] = {0, 0, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(page)};
    // Fields are set by position, so the array has to keep the order of TPageField, with the page
    // last.
    for (int k = 0; k < 11; ++k) TPageEntry_Set(&entry, TPageField(k), fields[k]);
    auto owned = std::make_unique<CSprite>();
    // Ownership moves to the sprite table below; this plain pointer stays usable until
    // Sprite_Free.
    CSprite* sprite = owned.get();
    // The frame list holds the address of a local, so it must not outlive this function.
    sprite->frames.push_back(&entry);
    sprite->frameCount = 1;
    sprite->width = sprite->height = 32;
    // Half the diagonal of a 32 x 32 square is about 22.6, so 23 covers the whole sprite.
    sprite->cullRadius = 23;
    const int32_t spriteIndex = Sprite_AppendSlot(std::move(owned));
    GameFrameTimer.SetFps(60.0);
    g_ViewState.left = g_ViewState.top = 0;
    g_ViewState.right = 1920;
    g_ViewState.bottom = 1080;
    CSequence* sequence = Sequence_Create();
    sequence->length = 100.0f;
    sequence->playbackSpeed = 30.0f;
    for (int32_t i = 0; i < 10; ++i) {
        auto* g = new CSequenceGraphicTrack();
        auto* map = new ChannelMap<CGraphicTrackKey>();
        auto* key = new CGraphicTrackKey();
        key->channel = 0;
        key->spriteIndex = spriteIndex;
        map->Insert(0, key);
        g->Keys()->AddKeyframe(0.0f, 100.0f, false, false, map);
        // Track i is offset by (20i, 10i), so the last one lies at (180, 90).
        g->AddSubTrack(Position(float(i) * 20.0f, float(i) * 10.0f));
        sequence->AddTrack(g);
    }
    CRoom room;
    RoomLayer* layer = CreateNamedLayer(&room, 0, "bench");
    for (int32_t e = 0; e < 100; ++e) {
        auto* element = ElementPool_Take<SequenceElement>();
        element->sequenceIndex = sequence->id;
        // A grid of 10 by 10: element 57 is at (1050, 500). The farthest element, at (1350, 900),
        // plus the last track's offset gives (1530, 990), still inside the view.
        element->x = float(e % 10) * 150.0f;
        element->y = float(e / 10) * 100.0f;
        AddElementToLayer(&room, layer, element, true);
    }
    SequenceManager_UpdateAll(&room);  // builds the trees
    const DrawRect rect{0, 0, 1920, 1080};
    for (auto _ : state) {
        for (LayerElement* e = layer->elements.head; e; e = e->next) DrawSequenceElement(rect, layer, e);
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    state.SetItemsProcessed(state.iterations() * 100 * 10);
    // The layers go first, while the room and the sequence their elements refer to still exist.
    FreeRoomLayers(&room);
    Sequences_FreeAll();
    g_ViewState = ViewState{};
    // The entry is on the stack and not the sprite's to free, so the list is emptied before
    // Sprite_Free.
    sprite->frames.clear();
    Sprite_Free();
    Texture_FreeAll();
    Graphics::SetDevice(nullptr);
}
BENCHMARK(BM_SequenceElementsDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
