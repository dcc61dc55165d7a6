// Drawing posed skeletons as a room full of animated characters does each
// frame, on the null device:
//   BM_SkeletonDraw100: 100 skeleton instances of one skeleton sprite, 22
//                       bones and 22 slots (20 regions and 2 meshes of a
//                       5 x 5 grid, 32 triangles each), an animation keying
//                       every bone; each instance is posed at the next frame
//                       and rendered through the vertex batch, and the batch
//                       is flushed at the end of the frame. Target: under
//                       2 ms a frame.
//   BM_SkeletonRender100: the same without posing: rendering alone.
//   BM_SkeletonDrawClipped100: BM_SkeletonDraw100 with a concave (U-shaped)
//                       clipping attachment in front of every slot: the
//                       outline is cut into convex pieces at each draw and
//                       every triangle is clipped by each piece.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data_file_writer.h"
#include "game/chunk_dispatch.h"
#include "game/data_file.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "skeleton_block_writer.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprites_chunk_writer.h"

namespace {

constexpr int kBones = 22;
constexpr int kRegions = 20;
constexpr int kGrid = 5;  // mesh points a side
constexpr int kTriangles = kRegions * 2 + 2 * 2 * (kGrid - 1) * (kGrid - 1);  // one skeleton's

std::string MeshJson()
{
    std::string uvs, vertices, triangles;
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            const std::string sep = (x || y) ? ", " : "";
            uvs += sep + std::to_string(x / double(kGrid - 1)) + ", " + std::to_string(y / double(kGrid - 1));
            vertices += sep + std::to_string(x * 4) + ", " + std::to_string(y * 4);
        }
    for (int y = 0; y + 1 < kGrid; ++y)
        for (int x = 0; x + 1 < kGrid; ++x) {
            const int a = y * kGrid + x, b = a + 1, c = a + kGrid, d = c + 1;
            triangles += std::string(triangles.empty() ? "" : ", ") + std::to_string(a) + ", " + std::to_string(b) +
                         ", " + std::to_string(d) + ", " + std::to_string(d) + ", " + std::to_string(c) + ", " +
                         std::to_string(a);
        }
    return R"({"type": "mesh", "uvs": [)" + uvs + R"(], "triangles": [)" + triangles + R"(], "vertices": [)" +
           vertices + R"(], "hull": 4})";
}

std::string BenchSkeletonJson(bool clipped)
{
    std::string j = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "b0"})";
    for (int i = 1; i < kBones; ++i)
        j += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string((i - 1) / 2) +
             R"(", "x": 6, "rotation": 15, "length": 6})";
    j += R"(], "slots": [)";
    if (clipped) j += R"({"name": "clip", "bone": "b0", "attachment": "u"}, )";
    for (int i = 0; i < kBones; ++i)
        j += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "bone": "b)" +
             std::to_string(i) + R"(", "attachment": ")" + (i < kRegions ? "r" : "m") + R"("})";
    j += R"(], "skins": [{"name": "default", "attachments": {)";
    if (clipped)
        j += R"("clip": {"u": {"type": "clipping", "end": "s)" + std::to_string(kBones - 1) +
             R"(", "vertexCount": 8, "vertices": [-60, -60, 60, -60, 60, 60, 20, 60, 20, -10, -20, -10, -20, 60, -60, 60]}}, )";
    for (int i = 0; i < kBones; ++i)
        j += std::string(i ? ", " : "") + R"("s)" + std::to_string(i) + R"(": )" +
             (i < kRegions ? R"({"r": {"width": 16, "height": 16}})" : R"({"m": )" + MeshJson() + "}");
    j += R"(}}], "animations": {"walk": {"bones": {)";
    for (int i = 0; i < kBones; ++i)
        j += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) +
             R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 20}, {"time": 1, "angle": 0}]})";
    j += "}}}}";
    return j;
}

const char* kBenchAtlas = R"(
page.png
size: 32, 16
format: RGBA8888
filter: Linear, Linear
repeat: none
r
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
m
  bounds: 16, 0, 16, 16
)";

// The skeleton sprites (index 0 plain, 1 clipped) read from a written data
// file, once.
CSprite* LoadSkeletonSprite(bool clipped)
{
    static bool written = false;
    if (!written) {
        written = true;
        kvtool::DataFileWriter w;
        w.header.majorVersion = 2;
        w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
        kvtool::SkeletonPageSpec page;
        page.width = 32;
        page.height = 16;
        page.image.assign(size_t(32) * 16 * 4, 0xFF);
        std::vector<kvtool::SpriteSpec> sprites(2);
        for (int k = 0; k < 2; ++k) {
            sprites[k].name = k ? "spr_clipped" : "spr_walker";
            sprites[k].width = sprites[k].height = 32;
            kvtool::SetSkeletonBlock(sprites[k], BenchSkeletonJson(k == 1), kBenchAtlas, {page}, 2);
        }
        kvtool::SetSpritesChunk(w, sprites);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!w.Build(&bytes, &error)) return nullptr;
        g_GameData.image = static_cast<uint8_t*>(KV_ALLOC(bytes.size() + 1, false));
        std::memcpy(g_GameData.image, bytes.data(), bytes.size());
        g_GameData.size = bytes.size();
        if (!ScanGameHeader(g_GameData.image, g_GameData.size) || !LoadGameData()) return nullptr;
    }
    CSprite* sprite = Sprite_Lookup(clipped ? 1 : 0);
    if (sprite == nullptr || sprite->skeleton == nullptr || !sprite->skeleton->IsValid()) return nullptr;
    return sprite;
}

void RunSkeletons(benchmark::State& state, bool pose, bool clipped = false)
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    CSprite* sprite = LoadSkeletonSprite(clipped);
    if (sprite == nullptr) {
        state.SkipWithError("the skeleton sprite did not load");
        Graphics::SetDevice(nullptr);
        return;
    }
    spBone_setYDown(true);
    std::vector<std::unique_ptr<CSkeletonInstance>> instances;
    for (int i = 0; i < 100; ++i) {
        auto inst = std::make_unique<CSkeletonInstance>(sprite);
        inst->SetAnimation("walk");
        inst->Pose(float(i % 30), float(20 + 6 * i), 200, 1, 1, 0, nullptr, sprite);
        instances.push_back(std::move(inst));
    }
    // A frame that emits nothing would measure nothing. The batch gets the
    // room of a running game first (outgrowing it flushes).
    Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatTextured, 65536);
    Graphics::UnallocVerts(65536);
    Graphics::Flush();
    const uint32_t before = g_VertexBatch.count;
    sprite->skeleton->Render(*instances[0], 0xFFFFFF, 1.0f);
    const uint32_t emitted = g_VertexBatch.count - before;
    Graphics::Flush();
    if (clipped ? emitted == 0 : emitted != uint32_t(3 * kTriangles)) {
        state.SkipWithError("a skeleton did not emit all its triangles");
        instances.clear();
        Graphics::SetDevice(nullptr);
        return;
    }
    float frame = 1;
    for (auto _ : state) {
        for (auto& inst : instances) {
            if (pose) inst->Pose(frame, inst->skeleton->x, inst->skeleton->y, 1, 1, 0, nullptr, sprite);
            sprite->skeleton->Render(*inst, 0xFFFFFF, 1.0f);
        }
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
        frame += 1;
    }
    state.counters["triangles"] = double(emitted / 3) * 100;
    instances.clear();
    Graphics::SetDevice(nullptr);
}

void BM_SkeletonDraw100(benchmark::State& state) { RunSkeletons(state, true); }
void BM_SkeletonRender100(benchmark::State& state) { RunSkeletons(state, false); }
void BM_SkeletonDrawClipped100(benchmark::State& state) { RunSkeletons(state, true, true); }
BENCHMARK(BM_SkeletonDraw100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkeletonDrawClipped100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkeletonRender100)->Unit(benchmark::kMillisecond);

}  // namespace
