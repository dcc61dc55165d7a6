// The room draw on the null device: one Room_Draw per iteration for rooms of
// 10, 50 and 200 layers holding 10 or 200 sprite elements each (the sprites
// do not exist, so this is the frame's fixed cost plus the layer and element
// walk); and one tilemap of 100 x 100 and of 4,000 x 4,000 16 x 16 tiles under
// a 1920 x 1080 view, whose cost must not depend on the map size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_wiring.h"
#include "game/run_state.h"
#include "gfx/bitmap32.h"
#include "gfx/display.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/mouse_mapping.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "room/room_draw_view.h"
#include "sprite/background.h"

namespace {

void EndFrame()
{
    Graphics::Flush();
    Graphics::ResetBatchForFrame();
}

void BM_RoomDrawLayers(benchmark::State& state)
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    g_Display.clientWidth = 640;
    g_Display.clientHeight = 480;
    ViewPorts.appSurfaceEnabled = false;
    auto room = std::make_unique<CRoom>();
    SetCurrentRoom(room.get());
    const int layers = static_cast<int>(state.range(0)), elements = static_cast<int>(state.range(1));
    std::vector<std::string> names;
    for (int l = 0; l < layers; ++l) names.push_back("layer" + std::to_string(l));
    for (int l = 0; l < layers; ++l) {
        RoomLayer* layer = CreateNamedLayer(room.get(), l, names[static_cast<size_t>(l)].c_str());
        for (int e = 0; e < elements; ++e) AddElementToLayer(room.get(), layer, ElementPool_Take<SpriteElement>(), true);
    }
    for (auto _ : state) {
        Room_Draw(room.get());
        EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * layers * elements);
    FreeRoomLayers(room.get());
    SetCurrentRoom(nullptr);
    ViewPorts = ViewPortsState{};
    g_Display = DisplayState{};
    Graphics::SetDevice(nullptr);
}
BENCHMARK(BM_RoomDrawLayers)->ArgsProduct({{10, 50, 200}, {10, 200}})->Unit(benchmark::kMicrosecond);

void BM_TilemapUnderAView(benchmark::State& state)
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    std::vector<uint32_t> pixels(256 * 256, 0xFFFFFFFF);
    CBackground tileset;
    tileset.textureSlot = Texture_CreateFromData(256, 256, pixels.data(), pixels.size() * 4);
    tileset.tileWidth = tileset.tileHeight = 16;
    tileset.columns = 16;
    tileset.framesPerTile = 1;
    tileset.tileCount = 256;
    std::vector<uint32_t> ids(256);
    for (uint32_t k = 0; k < 256; ++k) ids[k] = k;
    tileset.tileIds = reinterpret_cast<const uint8_t*>(ids.data());
    const int32_t side = static_cast<int32_t>(state.range(0));
    std::vector<TileData> cells(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (size_t k = 0; k < cells.size(); ++k) cells[k] = static_cast<TileData>(1 + k % 255);
    TilemapElement map;
    map.width = map.height = side;
    map.cells = cells.data();
    for (auto _ : state) {
        Tilemap_DrawCells({0, 0, 1920, 1080}, tileset, map, 0, 0, 0);
        EndFrame();
    }
    map.cells = nullptr;
    tileset.tileIds = nullptr;
    Texture_FreeAll();
    Graphics::SetDevice(nullptr);
}
BENCHMARK(BM_TilemapUnderAView)->Arg(100)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
