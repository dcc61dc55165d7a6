// Frame selection, a frame's texture and the bounding box at a scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/header_flags.h"
#include "gfx/camera.h"
#include "gfx/draw_primitives.h"
#include "gfx/transform.h"
#include "sprite/sprite.h"
#include "sprite/sprite_frame_select.h"

namespace {

// A double frame number is floored while an instance's image index is truncated toward zero, so
// the two differ on negative fractions. With 4 frames, -0.5 floors to -1 and wraps to frame 3, but
// truncates to frame 0; -4.2 gives -5 and frame 3 against -4 and frame 0. Whole numbers such as
// -1.0 agree.
TEST(SpriteFrameSelect, FramesWrapByTheirKindOfNumber)
{
    struct Case {
        double value;
        int32_t real, instance;
    };
    const Case cases[] = {
        {2.7, 2, 2}, {-0.5, 3, 0}, {-1.0, 3, 3}, {4.0, 0, 0}, {-4.2, 3, 0}, {9.99, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sprite_FrameFromReal(c.value, 4), c.real) << c.value;
        EXPECT_EQ(Sprite_FrameFromImageIndex(static_cast<float>(c.value), 4), c.instance) << c.value;
    }
    EXPECT_EQ(Sprite_WrapFrame(-1, 4), 3);
    // The lowest int32 is a multiple of 4, so it wraps to 0; the wrap must get there without
    // negating the value, which would overflow.
    EXPECT_EQ(Sprite_WrapFrame(INT32_MIN, 4), 0);
    EXPECT_EQ(Sprite_WrapFrame(5, 0), 0);  // no frames: nothing to index
    EXPECT_EQ(Sprite_FrameFromReal(std::nan(""), 4), 0);
    // Values beyond int32 saturate before they wrap: 1e30 acts as 2147483647, which is frame 3 of
    // 4.
    EXPECT_EQ(Sprite_FrameFromReal(1e30, 4), Sprite_WrapFrame(INT32_MAX, 4));
}

TEST(SpriteFrameSelect, FrameTextureIsTheEntryOrTheSlot)
{
    CSprite sprite;
    sprite.frameCount = 2;
    sprite.textureSlots = {7, 9};
    // Indices wrap here too: with two frames, -1 reads slot 1 and 2 reads slot 0.
    EXPECT_EQ(sprite.GetFrameTPage(-1).slot, 9);
    EXPECT_EQ(sprite.GetFrameTPage(2).slot, 7);
    // Made-up addresses serve as entries because the lookup only hands the pointer back; reading
    // through one would crash the test.
    const TPageEntry* entries[2] = {reinterpret_cast<const TPageEntry*>(0x10), reinterpret_cast<const TPageEntry*>(0x20)};
    sprite.frames = {entries[0], entries[1]};
    // Once the sprite has entries they win over its slots, and slot reads -1 even though
    // textureSlots is still filled.
    EXPECT_EQ(sprite.GetFrameTPage(3).entry, entries[1]);
    EXPECT_EQ(sprite.GetFrameTPage(3).slot, -1);
    sprite.kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(sprite.GetFrameTPage(0).entry, nullptr);
    sprite.kind = SPRITE_KIND_BITMAP;
    sprite.frameCount = 0;
    EXPECT_EQ(sprite.GetFrameTPage(0).entry, nullptr);
    sprite.frames.clear();  // neither is the sprite's to free
    sprite.textureSlots.clear();
    sprite.textureSlotCount = 0;
}

TEST(SpriteFrameSelect, ScaledBoxes)
{
    struct Case {
        int32_t originX, originY;
        float xscale, yscale;
        SpriteBox box;
    };
    // The right and bottom sides are scaled as the exclusive edge, one past the box, and then
    // reduced by 1. With origin 8 and scale 0.5, left is (0 - 8) * 0.5 = -4 and right is (32 - 8)
    // * 0.5 - 1 = 11. A negative scale swaps the sides: origin 16 at -1 gives edges 16 and -16,
    // hence -16 to 15.
    const Case cases[] = {
        {16, 16, -1, 1, {-16, -16, 15, 15}},
        {0, 0, 2, 2, {0, 0, 63, 63}},
        {0, 0, -1, -1, {-32, -32, -1, -1}},
        {8, 4, 0.5f, 1, {-4, -4, 11, 27}},
    };
    CSprite sprite;
    sprite.width = sprite.height = 32;
    sprite.bboxLeft = sprite.bboxTop = 0;
    sprite.bboxRight = sprite.bboxBottom = 31;
    for (const Case& c : cases) {
        sprite.xOrigin = c.originX;
        sprite.yOrigin = c.originY;
        const SpriteBox b = sprite.ComputeScaledBBox(c.xscale, c.yscale);
        EXPECT_EQ(b.left, c.box.left) << c.xscale;
        EXPECT_EQ(b.top, c.box.top) << c.xscale;
        EXPECT_EQ(b.right, c.box.right) << c.xscale;
        EXPECT_EQ(b.bottom, c.box.bottom) << c.xscale;
    }
    // Scales from scripts may be anything: no undefined conversion.
    const SpriteBox huge = sprite.ComputeScaledBBox(-1e30f, std::numeric_limits<float>::quiet_NaN());
    // The large negative product is held at -INT32_MAX, and a NaN scale gives 0.
    EXPECT_EQ(huge.left, -INT32_MAX);
    EXPECT_EQ(huge.top, 0);
}

}  // namespace

namespace {

class SpriteCullTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_WorldBounds = WorldBounds{0, 0, 320, 240};
        // The bounds above are written directly, so they are marked as up to date; a dirty flag
        // would ask for them to be worked out from the view again.
        g_ViewState.boundsDirty = false;
        sprite_.cullRadius = 50;
    }
    void TearDown() override
    {
        // These are globals that outlive the test, so they are put back here even when an
        // expectation has failed.
        SpriteCullingOff = false;
        GameVersion2Flag = false;
        CameraManager_Shutdown();
        g_WorldBounds = WorldBounds{};
    }
    CSprite sprite_;
};

TEST_F(SpriteCullTest, MarginGrowsWithScale)
{
    const float x = 420.0f, y = 120.0f;  // 100 pixels right of the view
    // At scale 1 the margin is the cull radius, 50, which falls short of the 100 pixels to the
    // view. A scale of -3 counts by its size and stretches the margin far enough, although the
    // other axis stays at 1.
    EXPECT_FALSE(Sprite_InView(sprite_, x, y, Sprite_CullMargin(sprite_, 1, 1)));
    EXPECT_TRUE(Sprite_InView(sprite_, x, y, Sprite_CullMargin(sprite_, 1, -3)));
    EXPECT_TRUE(Sprite_InView(sprite_, 370.0f, y, Sprite_CullMargin(sprite_, 1, 1)));  // on the margin
    EXPECT_FALSE(Sprite_InView(sprite_, std::nanf(""), y, 50));
}

TEST_F(SpriteCullTest, CullingOffSkeletonsAndPerspectiveCamerasDraw)
{
    const float x = 420.0f, y = 120.0f;
    SpriteCullingOff = true;
    EXPECT_TRUE(Sprite_InView(sprite_, x, y, 50));
    SpriteCullingOff = false;

    CCamera* camera = CameraManager_CreateCamera();
    Matrix p;
    Matrix::BuildPerspective(p, 1, -0.75f, 1, 32000);
    camera->SetProjMat(p);
    CameraManager_SetActiveCamera(camera->id);
    // The camera alone changes nothing: the same point is still culled until the version flag is
    // set as well. The flag is cleared again below so that the skeleton case passes by its kind
    // alone.
    EXPECT_FALSE(Sprite_InView(sprite_, x, y, 50));  // not a version-2 game
    GameVersion2Flag = true;
    EXPECT_TRUE(Sprite_InView(sprite_, x, y, 50));
    GameVersion2Flag = false;

    sprite_.kind = SPRITE_KIND_SKELETON;
    EXPECT_TRUE(Sprite_InView(sprite_, x, y, 50));
}

}  // namespace
