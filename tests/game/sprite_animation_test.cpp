// The sprite animation step: the image index wraps at the frame count and
// the wrap raises the animation-end event; version-2 sprites scale the step
// by their playback speed.
#include "frame_test_support.h"
#include "core/timing.h"
#include "game/sprite_animation.h"
#include "sprite/sprite_playback_services.h"

namespace {

using frametest::FrameTest;

constexpr int32_t kOther = 7, kAnimationEnd = 7;

SpritePlayback g_playback;

void InstallFourFrameSprite()
{
    g_InstanceSpriteServices.exists = [](int32_t sprite) { return sprite == 0; };
    g_InstanceSpriteServices.frameCount = [](int32_t) { return 4; };
    g_SpritePlaybackServices.playback = [](int32_t sprite, SpritePlayback* out) {
        if (sprite != 0) return false;
        *out = g_playback;
        return true;
    };
}

struct AnimationCase {
    float index, speed;
    float expected;
    bool ended;
};
class SpriteAnimationTest : public FrameTest, public testing::WithParamInterface<AnimationCase> {
protected:
    void TearDown() override
    {
        g_SpritePlaybackServices = SpritePlaybackServices{};
        FrameTest::TearDown();
    }
};

TEST_P(SpriteAnimationTest, IndexAdvancesAndWrapsAtTheFrameCount)
{
    InstallFourFrameSprite();
    CObjectDef* d = Def(0, "obj");
    On(d, kOther, kAnimationEnd);
    CInstance* i = Make(0);
    i->Instance_SetSpriteIndex(0);
    i->i_imageindex = GetParam().index;
    i->i_imagespeed = GetParam().speed;
    UpdateSpriteAnimation(i);
    EXPECT_FLOAT_EQ(i->i_imageindex, GetParam().expected);
    EXPECT_EQ(Count(kOther, kAnimationEnd), GetParam().ended ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(Steps, SpriteAnimationTest,
                         testing::Values(AnimationCase{3.5f, 1.0f, 0.5f, true}, AnimationCase{0.2f, -1.0f, 3.2f, true},
                                         AnimationCase{1.0f, 1.0f, 2.0f, false},
                                         AnimationCase{2.0f, 0.0f, 2.0f, false}));

TEST_F(SpriteAnimationTest, VersionTwoSpriteAtThirtyFpsInASixtyFpsGameStepsHalfAFrame)
{
    InstallFourFrameSprite();
    GameVersion2Flag = true;
    GameFrameTimer.SetFps(60.0);
    g_playback = SpritePlayback{30.0f, 0};
    Def(0, "obj");
    CInstance* i = Make(0);
    i->Instance_SetSpriteIndex(0);
    i->i_imageindex = 0.0f;
    UpdateSpriteAnimation(i);
    EXPECT_FLOAT_EQ(i->i_imageindex, 0.5f);
    g_playback = SpritePlayback{2.0f, 1};
    UpdateSpriteAnimation(i);
    EXPECT_FLOAT_EQ(i->i_imageindex, 2.5f);
    GameFrameTimer.SetFps(0.0);
}

// An image of no frames wraps by nothing: every frame reaches the end of its
// (empty) animation, so the animation-end event runs in every frame while the
// index keeps moving by the image speed.
TEST_F(SpriteAnimationTest, InstanceWithoutFramesEndsItsAnimationEveryFrame)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kOther, kAnimationEnd);
    CInstance* i = Make(0);
    UpdateSpriteAnimation(i);
    UpdateSpriteAnimation(i);
    EXPECT_FLOAT_EQ(i->i_imageindex, 2.0f);
    EXPECT_EQ(Count(kOther, kAnimationEnd), 2u);
    i->i_imagespeed = -1.0f;
    i->i_imageindex = 0.5f;
    UpdateSpriteAnimation(i);
    EXPECT_FLOAT_EQ(i->i_imageindex, -0.5f);
    EXPECT_EQ(Count(kOther, kAnimationEnd), 3u);
}

}  // namespace
