// Skeleton drawing on the recording device: the slots' blend modes reach the
// device per slot (and the draw state comes back afterwards), and the dark
// tint of a shader that declares it flushes the batch only when its values
// change.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/header_flags.h"
#include "gfx/draw_state.h"
#include "gfx/game_shaders.h"
#include "gfx/gpu_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/vertex_batch.h"
#include "platform/skeleton.h"
#include "skeleton_pair_test.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_support.h"
#include "support/gpu_harness.h"

namespace {

constexpr int kTintBinding = 14;  // the pixel stage's constant slot 0

class SkeletonDrawTest : public SkeletonPairTest {
protected:
    SkeletonDrawTest() : SkeletonPairTest(0xFF) {}
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        // The fresh device gets every state, as at start-up, and the batch
        // the room of a running game (a batch that outgrows its room
        // flushes, which would look like a flush of the tint).
        GPUState_Flush();
        Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatTextured, 4096);
        Graphics::UnallocVerts(4096);
        Graphics::Flush();
        device_->ClearRecords();
        savedBlendModes_ = g_SkeletonBlendModes;
        LoadSkeletonPair();
    }
    void TearDown() override
    {
        g_SkeletonBlendModes = savedBlendModes_;
        g_CurrentGameShader = nullptr;
        Graphics::FreeAllShaders();
        SkeletonPairTest::TearDown();
    }
    // Poses and renders one skeleton in white at full alpha.
    void Render(CSkeletonInstance& skeleton, float x)
    {
        spBone_setYDown(true);
        skeleton.Pose(0, x, 40, 1, 1, 0, nullptr, sprite_);
        sprite_->skeleton->Render(skeleton, 0xFFFFFF, 1.0f);
    }
    // Every slot of the skeleton gets the dark colour.
    static void SetDark(CSkeletonInstance& skeleton, float r, float g, float b)
    {
        for (spSlot* slot : skeleton.skeleton->slots) {
            slot->hasDarkColor = true;
            slot->darkColor = spColor{r, g, b, 1};
        }
    }
    // A game shader with the dark-tint uniform at the start of the pixel
    // stage's first block.
    DeviceShader* TintShader()
    {
        device_->reflection.blocks = {{"Tint", gpu::ShaderStage::Pixel, 0, 16}};
        device_->reflection.uniforms = {{"kv_SpineTintBlackColour", 0, 0, 16, 1, 4, 1, 0}};
        // Position, colour and texture coordinate, as the textured batch has them.
        device_->reflection.attributes = {{1, 0}, {2, 0}, {4, 0}};
        record_.name = "shd_tint";
        record_.vertexProgram = "vertex text";
        record_.pixelProgram = "pixel text";
        if (!Graphics::PrepareShaderRecord(record_)) return nullptr;
        return Graphics::ShaderOf(&record_);
    }
    static std::vector<float> TintOf(const gpu::DrawRecord& draw)
    {
        std::vector<float> v(4, -1.0f);
        if (draw.constants[kTintBinding].size() >= 16) std::memcpy(v.data(), draw.constants[kTintBinding].data(), 16);
        return v;
    }

    gpu::RecordingDevice* device_ = nullptr;
    ShaderRecord record_;
    bool savedBlendModes_ = false;
};

// The fixture draws the body region (normal blend) and then the arm mesh
// (additive); the hitbox slot shows a bounding box and draws nothing.
TEST_F(SkeletonDrawTest, WithBlendModesOnEachSlotDrawsWithItsModeAndTheStateComesBack)
{
    GPUState_SetRenderState(kRS_SrcBlend, 2);
    GPUState_SetRenderState(kRS_DestBlend, 1);
    g_SkeletonBlendModes = true;
    Render(*a_, 50);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 2u);
    EXPECT_EQ(device_->draws[0].count, 6u);  // the body's quad
    EXPECT_EQ(device_->draws[0].blend.srcColour, 5u);
    EXPECT_EQ(device_->draws[0].blend.destColour, 6u);
    EXPECT_EQ(device_->draws[0].blend.srcAlpha, 5u);
    EXPECT_EQ(device_->draws[0].blend.destAlpha, 6u);
    EXPECT_EQ(device_->draws[1].count, 3u);  // the arm's triangle
    EXPECT_EQ(device_->draws[1].blend.srcColour, 5u);
    EXPECT_EQ(device_->draws[1].blend.destColour, 2u);
    EXPECT_EQ(device_->draws[1].blend.destAlpha, 2u);
    EXPECT_EQ(GPUState_GetRenderState(kRS_SrcBlend), 2u);
    EXPECT_EQ(GPUState_GetRenderState(kRS_DestBlend), 1u);
}

TEST_F(SkeletonDrawTest, WithBlendModesOffTheAdditiveSlotDrawsWithTheCurrentState)
{
    GPUState_SetRenderState(kRS_SrcBlend, 2);
    GPUState_SetRenderState(kRS_DestBlend, 1);
    g_SkeletonBlendModes = false;
    Render(*a_, 50);
    Graphics::Flush();
    // One batch for both slots, in the state set before the draw.
    ASSERT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(device_->draws[0].count, 9u);
    EXPECT_EQ(device_->draws[0].blend.srcColour, 2u);
    EXPECT_EQ(device_->draws[0].blend.destColour, 1u);
}

TEST_F(SkeletonDrawTest, TheDarkTintFlushesOnlyWhenItChangesUnderAShaderThatHasIt)
{
    DeviceShader* shader = TintShader();
    ASSERT_NE(shader, nullptr);
    const struct {
        const char* what;
        bool shader;
        float darkB[3];
        size_t draws;
    } cases[] = {
        {"different dark colours without a shader", false, {0, 0.5f, 0}, 1},
        {"the same dark colour under the shader", true, {0.5f, 0, 0}, 1},
        {"different dark colours under the shader", true, {0, 0.5f, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device_->ClearRecords();
        g_CurrentGameShader = c.shader ? shader : nullptr;
        SetDark(*a_, 0.5f, 0, 0);
        SetDark(*b_, c.darkB[0], c.darkB[1], c.darkB[2]);
        Render(*a_, 30);
        Render(*b_, 60);
        Graphics::Flush();
        ASSERT_EQ(device_->draws.size(), c.draws);
        EXPECT_EQ(device_->draws[0].count, c.draws == 2 ? 9u : 18u);
        if (!c.shader) continue;
        EXPECT_EQ(TintOf(device_->draws[0]), (std::vector<float>{0.5f, 0, 0, 1}));
        if (c.draws == 2) {
            EXPECT_EQ(TintOf(device_->draws[1]), (std::vector<float>{0, 0.5f, 0, 1}));
        }
    }
}

TEST_F(SkeletonDrawTest, TheTintIsTheDarkColourTimesTheDrawColourWithTheDrawAlpha)
{
    DeviceShader* shader = TintShader();
    ASSERT_NE(shader, nullptr);
    g_CurrentGameShader = shader;
    SetDark(*a_, 1, 1, 1);
    spBone_setYDown(true);
    a_->Pose(0, 50, 40, 1, 1, 0, nullptr, sprite_);
    // Red 0x33 (0.2), green 0x66 (0.4), blue 0xFF; alpha a half.
    sprite_->skeleton->Render(*a_, 0xFF6633, 0.5f);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    const std::vector<float> tint = TintOf(device_->draws[0]);
    EXPECT_FLOAT_EQ(tint[0], 0.2f);
    EXPECT_FLOAT_EQ(tint[1], 0.4f);
    EXPECT_FLOAT_EQ(tint[2], 1.0f);
    EXPECT_FLOAT_EQ(tint[3], 0.5f);
}

// The hitbox slot, moved first in draw order, shows the clipping triangle
// (0, 0), (8, 0), (0, 8) about the root, ending at the arm: it draws nothing
// itself and every vertex of the body and the arm lands inside it.
TEST_F(SkeletonDrawTest, AClippingAttachmentClipsTheSlotsUpToItsEndAndDrawsNothing)
{
    spSkeleton* skeleton = a_->skeleton;
    spSlot* hitbox = skeleton->slots[2];
    spAttachment* clip = spSkeleton_getAttachmentForSlotIndex(skeleton, 2, "clip");
    ASSERT_NE(clip, nullptr);
    Render(*a_, 50);  // unclipped, for comparison
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    const uint32_t unclipped = device_->draws[0].count;
    device_->ClearRecords();
    spSlot_setAttachment(hitbox, clip);
    skeleton->drawOrder.erase(skeleton->drawOrder.end() - 1);
    skeleton->drawOrder.insert(skeleton->drawOrder.begin(), hitbox);
    Render(*a_, 50);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    const gpu::DrawRecord& d = device_->draws[0];
    EXPECT_GT(d.count, 0u);
    EXPECT_NE(d.count, unclipped);
    ASSERT_EQ(d.stride, sizeof(Vertex24));
    // The root is at (50, 40) with y down: the triangle is x >= 50, y <= 40, (x - 50) + (40 - y) <= 8.
    for (uint32_t i = 0; i < d.count; ++i) {
        Vertex24 v;
        std::memcpy(&v, d.vertices.data() + i * sizeof v, sizeof v);
        EXPECT_GE(v.x, 50 - 1e-3f);
        EXPECT_LE(v.y, 40 + 1e-3f);
        EXPECT_LE((v.x - 50) + (40 - v.y), 8 + 1e-3f);
    }
}

// The same clip ending at the body: the body is clipped, the arm after it
// draws as it does unclipped.
TEST_F(SkeletonDrawTest, ClippingStopsAfterItsEndSlot)
{
    spSkeleton* skeleton = a_->skeleton;
    spSlot* hitbox = skeleton->slots[2];
    auto* clip = static_cast<spClippingAttachment*>(spSkeleton_getAttachmentForSlotIndex(skeleton, 2, "clip"));
    ASSERT_NE(clip, nullptr);
    Render(*a_, 50);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    const std::vector<uint8_t> unclipped = device_->draws[0].vertices;
    const uint32_t unclippedCount = device_->draws[0].count;
    ASSERT_EQ(unclippedCount, 9u);  // the body's quad, then the arm's triangle
    device_->ClearRecords();
    spSlotData* const end = clip->endSlot;
    clip->endSlot = skeleton->slots[0]->data;
    spSlot_setAttachment(hitbox, clip);
    skeleton->drawOrder.erase(skeleton->drawOrder.end() - 1);
    skeleton->drawOrder.insert(skeleton->drawOrder.begin(), hitbox);
    Render(*a_, 50);
    Graphics::Flush();
    clip->endSlot = end;  // the attachment belongs to the shared data
    ASSERT_EQ(device_->draws.size(), 1u);
    const gpu::DrawRecord& d = device_->draws[0];
    ASSERT_GE(d.count, 3u);
    EXPECT_NE(d.count, unclippedCount);
    const size_t arm = 3 * sizeof(Vertex24);
    EXPECT_EQ(std::memcmp(d.vertices.data() + (d.count - 3) * sizeof(Vertex24),
                          unclipped.data() + 6 * sizeof(Vertex24), arm),
              0);
    for (uint32_t i = 0; i + 3 < d.count; ++i) {
        Vertex24 v;
        std::memcpy(&v, d.vertices.data() + i * sizeof v, sizeof v);
        EXPECT_GE(v.x, 50 - 1e-3f);
        EXPECT_LE(v.y, 40 + 1e-3f);
        EXPECT_LE((v.x - 50) + (40 - v.y), 8 + 1e-3f);
    }
}

// The body slot is red and opaque (0xAABBGGRR 0xFF0000FF). Channels past
// the byte's range stop at its ends instead of running into the next one.
TEST_F(SkeletonDrawTest, VertexColoursAreTheProductsPackedAsBytes)
{
    const struct {
        uint32_t colour;
        float alpha;
        uint32_t packed;
    } cases[] = {
        {0xFFFFFF, 1.0f, 0xFF0000FFu},
        {0xFFFFFF, 0.5f, 0x7F0000FFu},
        {0xFFFFFF, 2.0f, 0xFF0000FFu},
        {0xFFFFFF, -1.0f, 0x000000FFu},
        {0x000080, 1.0f, 0xFF000080u},
    };
    spBone_setYDown(true);
    a_->Pose(0, 50, 40, 1, 1, 0, nullptr, sprite_);
    for (const auto& c : cases) {
        device_->ClearRecords();
        sprite_->skeleton->Render(*a_, c.colour, c.alpha);
        Graphics::Flush();
        ASSERT_FALSE(device_->draws.empty());
        Vertex24 v;
        std::memcpy(&v, device_->draws[0].vertices.data(), sizeof v);
        EXPECT_EQ(v.colour, c.packed) << std::hex << c.colour << " alpha " << c.alpha;
    }
}

}  // namespace
