// Skeleton drawing on the recording device: the slots' blend modes reach the
// device per slot (and the draw state comes back afterwards), the dark tint
// of a shader that declares it flushes the batch only when its values change,
// and the sprite draws of a skeleton sprite pose and render it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/header_flags.h"
#include "game/instance.h"
#include "gfx/draw_state.h"
#include "gfx/draw_vertices.h"
#include "gfx/game_shaders.h"
#include "gfx/gpu_state.h"
#include "gfx/vertex_batch.h"
#include "room/room_draw_view.h"
#include "skeleton_pair_test.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_draw.h"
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
        CurrentDrawingInstance = nullptr;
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
    // The vertices of the batch, flushed as one draw (none: empty).
    std::vector<uint8_t> Flushed()
    {
        Graphics::Flush();
        std::vector<uint8_t> all;
        for (const gpu::DrawRecord& d : device_->draws) all.insert(all.end(), d.vertices.begin(), d.vertices.end());
        device_->ClearRecords();
        return all;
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

// The sprite draws of a skeleton sprite pose and render it like a skeleton
// posed at the frame by hand: draw_sprite at scale 1, unturned, white and
// opaque; draw_sprite_ext with its transform and colour, the frame wrapped
// by the first animation's length (the 2 s walk at 30 fps: 60 frames).
TEST_F(SkeletonDrawTest, TheSpriteDrawsPoseAndRenderTheSkeletonAtTheFrame)
{
    const auto byHand = [&](float frame, float xscale, float angle, uint32_t colour, float alpha) {
        CSkeletonInstance fresh(sprite_);
        spBone_setYDown(true);
        fresh.Pose(frame, 50, 40, xscale, xscale, angle, nullptr, sprite_);
        sprite_->skeleton->Render(fresh, colour, alpha);
        return Flushed();
    };
    const struct {
        const char* what;
        bool ext;
        double frame;
        float handFrame, xscale, angle;
        uint32_t colour;
        float alpha;
    } cases[] = {
        {"draw_sprite", false, 15, 15, 1, 0, 0xFFFFFF, 1},
        {"draw_sprite_ext", true, 15, 15, 2, 30, 0x8040FF, 0.5f},
        {"draw_sprite_ext a loop on", true, 75, 15, 2, 30, 0x8040FF, 0.5f},
        {"draw_sprite_ext a loop back", true, -45, 15, 2, 30, 0x8040FF, 0.5f},
        {"draw_sprite_ext between frames", true, 7.5, 7.5, 1, 0, 0xFFFFFF, 1},
    };
    ASSERT_EQ(a_->GetTrackFrameCount(sprite_, 0), 60.0f);
    const std::vector<uint8_t> atZero = byHand(0, 1, 0, 0xFFFFFF, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device_->ClearRecords();
        if (c.ext) {
            Sprite_DrawExt(*sprite_, c.frame, 50, 40, c.xscale, c.xscale, c.angle, c.colour, c.alpha);
        } else {
            Sprite_Draw(*sprite_, int32_t(c.frame), 50, 40);
        }
        const std::vector<uint8_t> drawn = Flushed();
        ASSERT_EQ(drawn.size(), 9 * sizeof(Vertex24));
        EXPECT_NE(drawn, atZero) << "the frame moves the hip";
        EXPECT_EQ(drawn, byHand(c.handFrame, c.xscale, c.angle, c.colour, c.alpha));
    }
}

// In a draw event the sprite draws pose the drawing instance's own skeleton
// (its animation advances) at the frame wrapped by its track 0; an instance
// that shows no skeleton gets none, and a temporary one is drawn.
TEST_F(SkeletonDrawTest, ASpriteDrawInADrawEventPosesTheDrawingInstancesSkeleton)
{
    ASSERT_EQ(a_->GetTrackFrameCount(sprite_, 0), 60.0f);
    auto showsOwned = std::make_unique<CInstance>(0.0f, 0.0f, 100001, -1, false);
    auto plainOwned = std::make_unique<CInstance>(0.0f, 0.0f, 100002, -1, false);
    CInstance* shows = showsOwned.get();
    CInstance* plain = plainOwned.get();
    shows->Instance_SetSpriteIndex(0);
    const struct {
        const char* what;
        bool ext;
        double frame;
        float posed;
    } cases[] = {
        {"draw_sprite_ext", true, 63, 3},
        {"draw_sprite_ext backwards", true, -0.5, 59.5f},
        {"draw_sprite", false, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (CInstance* drawing : {shows, plain}) {
            device_->ClearRecords();
            CurrentDrawingInstance = drawing;
            if (c.ext) {
                Sprite_DrawExt(*sprite_, c.frame, 50, 40, 1, 1, 0, 0xFFFFFF, 1);
            } else {
                Sprite_Draw(*sprite_, int32_t(c.frame), 50, 40);
            }
            CurrentDrawingInstance = nullptr;
            EXPECT_EQ(Flushed().size(), 9 * sizeof(Vertex24));
            EXPECT_EQ(Skeleton_CurrentInstance, nullptr);
        }
        auto* own = static_cast<CSkeletonInstance*>(shows->skeleton);
        ASSERT_NE(own, nullptr);
        EXPECT_FLOAT_EQ(own->lastFrame, c.posed);
        EXPECT_NEAR(own->GetTrackFrame(0), c.posed, 1e-3f);
        EXPECT_EQ(plain->skeleton, nullptr);
    }
}

// A frame that is no number poses frame 0 and leaves the instance's
// animation usable for the next draw.
TEST_F(SkeletonDrawTest, AFrameThatIsNoNumberPosesFrameZero)
{
    auto shows = std::make_unique<CInstance>(0.0f, 0.0f, 100001, -1, false);
    shows->Instance_SetSpriteIndex(0);
    CurrentDrawingInstance = shows.get();
    for (double frame : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300}) {
        Sprite_DrawExt(*sprite_, frame, 50, 40, 1, 1, 0, 0xFFFFFF, 1);
        auto* own = static_cast<CSkeletonInstance*>(shows->skeleton);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetTrackFrame(0), 0.0f) << frame;
    }
    Sprite_DrawExt(*sprite_, 5, 50, 40, 1, 1, 0, 0xFFFFFF, 1);
    CurrentDrawingInstance = nullptr;
    EXPECT_NEAR(static_cast<CSkeletonInstance*>(shows->skeleton)->GetTrackFrame(0), 5.0f, 1e-3f);
    Flushed();
}

// A shader made after the table was emptied (a restarted game) may be given
// the address of a freed one; the tint reaches it all the same. The test
// puts the new shader where the first one was by hand.
TEST_F(SkeletonDrawTest, AShaderMadeWhereAFreedOneWasGetsTheTint)
{
    DeviceShader* first = TintShader();
    ASSERT_NE(first, nullptr);
    g_CurrentGameShader = first;
    SetDark(*a_, 0.5f, 0, 0);
    Render(*a_, 30);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    ASSERT_EQ(TintOf(device_->draws[0]), (std::vector<float>{0.5f, 0, 0, 1}));
    // The table frees the first shader's content; its storage stays ours.
    g_CurrentGameShader = nullptr;
    auto storage = std::make_unique<GameShader>(std::move(*g_GameShaders[0]));
    g_GameShaders[0].swap(storage);
    Graphics::FreeAllShaders();
    ASSERT_NE(TintShader(), nullptr);
    *storage = std::move(*g_GameShaders[0]);
    g_GameShaders[0].swap(storage);
    ASSERT_EQ(Graphics::ShaderOf(&record_), first);
    device_->ClearRecords();
    g_CurrentGameShader = first;
    Render(*a_, 30);
    Graphics::Flush();
    ASSERT_EQ(device_->draws.size(), 1u);
    EXPECT_EQ(TintOf(device_->draws[0]), (std::vector<float>{0.5f, 0, 0, 1}));
}

}  // namespace
