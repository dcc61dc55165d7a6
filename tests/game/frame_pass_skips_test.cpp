// The frame step passes over instances that have nothing to do: an instance
// that gets a speed, gravity, friction or a path while the game runs moves
// from the next frame on; a sprite-less instance advances its image index
// and ends its animation exactly as the full image step does; an instance
// given a sprite wraps at its frames.
#include <functional>
#include <string>

#include "frame_test_support.h"
#include "game/event_types.h"
#include "game/instance_motion.h"
#include "sprite/sprite_playback_services.h"
#include "test_paths.h"
#include "vm/builtin_vars_support.h"

namespace {

using frametest::FrameTest;

// A write as the game's code makes it: through the variable's setter.
void SetVar(CInstance* i, const char* name, double value) { EXPECT_TRUE(bvartest::SetReal(name, value, kBuiltinNoIndex, i)); }

struct MotionCase {
    const char* label;
    std::function<void(CInstance*)> start;  // what the game sets after the first frame
    float x, y;                             // after the second frame
};

class MotionSkipTest : public FrameTest, public testing::WithParamInterface<MotionCase> {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        BuiltinVar_Init();
    }
    void TearDown() override
    {
        BuiltinVar_Free();
        FrameTest::TearDown();
    }
    // 10 pixels to the right.
    ScopedTestPath line_{0, {{0, 0, 100}, {10, 0, 100}}};
};

TEST_P(MotionSkipTest, MotionGivenMidRunMovesFromTheNextFrame)
{
    Def(0, "obj");
    CInstance* i = Make(0, 10.0f, 10.0f);
    MainLoop_Step();
    EXPECT_EQ(i->i_x, 10.0f);
    EXPECT_EQ(i->i_y, 10.0f);
    GetParam().start(i);
    MainLoop_Step();
    EXPECT_FLOAT_EQ(i->i_x, GetParam().x);
    EXPECT_FLOAT_EQ(i->i_y, GetParam().y);
    EXPECT_EQ(i->i_xprevious, 10.0f);
    EXPECT_EQ(i->i_yprevious, 10.0f);
}
INSTANTIATE_TEST_SUITE_P(
    Starts, MotionSkipTest,
    testing::Values(MotionCase{"HSpeed", [](CInstance* i) { Instance_SetHSpeed(i, 2.0f); }, 12.0f, 10.0f},
                    MotionCase{"SpeedUpwards",
                               [](CInstance* i) {
                                   Instance_SetDirection(i, 90.0f);
                                   Instance_SetSpeed(i, 3.0f);
                               },
                               10.0f, 7.0f},
                    MotionCase{"GravityAlone", [](CInstance* i) { SetVar(i, "gravity", 0.5); }, 10.0f, 10.5f},
                    MotionCase{"FrictionAloneMovesNothing", [](CInstance* i) { SetVar(i, "friction", 1.0); }, 10.0f,
                               10.0f},
                    MotionCase{"FrictionSlowsASpeed",
                               [](CInstance* i) {
                                   Instance_SetHSpeed(i, 3.0f);
                                   SetVar(i, "friction", 1.0);
                               },
                               12.0f, 10.0f},
                    MotionCase{"Path", [](CInstance* i) { Instance_StartPath(i, 0, 4, 1, 0, true, 0); }, 14.0f, 10.0f}),
    [](const testing::TestParamInfo<MotionCase>& info) { return std::string(info.param.label); });

TEST_F(MotionSkipTest, PathStartedMidRunEndsWithItsEvent)
{
    CObjectDef* d = Def(0, "obj");
    On(d, kEventOther, kOtherEndOfPath);
    CInstance* i = Make(0, 10.0f, 10.0f);
    MainLoop_Step();
    Instance_StartPath(i, 0, 20, 1, 0, true, 0);
    MainLoop_Step();
    EXPECT_EQ(Count(kEventOther, kOtherEndOfPath), 1u);
    EXPECT_FLOAT_EQ(i->i_x, 20.0f);
    EXPECT_EQ(i->pathTimeline->pathIndex, -1);
    MainLoop_Step();
    EXPECT_EQ(Count(kEventOther, kOtherEndOfPath), 1u);
    EXPECT_FLOAT_EQ(i->i_x, 20.0f);
}

class ImageSkipTest : public FrameTest {
protected:
    void TearDown() override
    {
        g_SpritePlaybackServices = SpritePlaybackServices{};
        FrameTest::TearDown();
    }
    static void InstallFourFrameSprite()
    {
        g_InstanceSpriteServices.exists = [](int32_t sprite) { return sprite == 0; };
        g_InstanceSpriteServices.frameCount = [](int32_t) { return 4; };
    }
};

// Frames without a sprite: the index moves by the image speed; the
// animation-end event runs every frame for an object that has it, and never
// for one that has not, whether or not another object has it.
class SpriteLessTest : public ImageSkipTest, public testing::WithParamInterface<bool> {};

TEST_P(SpriteLessTest, IndexStepsAndTheAnimationEndsEveryFrame)
{
    const bool anyHasTheEvent = GetParam();
    CObjectDef* with = Def(0, "obj_with");
    Def(1, "obj_without");
    if (anyHasTheEvent) On(with, kEventOther, kOtherAnimationEnd);
    CInstance* a = Make(0);
    CInstance* b = Make(1);
    b->i_imagespeed = 0.5f;
    MainLoop_Step();
    MainLoop_Step();
    EXPECT_FLOAT_EQ(a->i_imageindex, 2.0f);
    EXPECT_FLOAT_EQ(b->i_imageindex, 1.0f);
    size_t ofA = 0, ofB = 0;
    for (const frametest::Fired& f : frametest::g_fired) {
        ofA += f.self == a && f.type == kEventOther && f.subtype == kOtherAnimationEnd;
        ofB += f.self == b && f.type == kEventOther && f.subtype == kOtherAnimationEnd;
    }
    EXPECT_EQ(ofA, anyHasTheEvent ? 2u : 0u);
    EXPECT_EQ(ofB, 0u);
}
INSTANTIATE_TEST_SUITE_P(EventListed, SpriteLessTest, testing::Bool());

TEST_F(ImageSkipTest, InstanceGivenASpriteMidRunWrapsAtItsFrames)
{
    InstallFourFrameSprite();
    CObjectDef* d = Def(0, "obj");
    Def(1, "obj_other");
    CInstance* i = Make(1);  // no object has an animation-end event yet
    MainLoop_Step();
    EXPECT_FLOAT_EQ(i->i_imageindex, 1.0f);
    i->Instance_SetSpriteIndex(0);
    i->i_imageindex = 3.5f;
    MainLoop_Step();
    EXPECT_FLOAT_EQ(i->i_imageindex, 0.5f);
    On(d, kEventOther, kOtherAnimationEnd);
    CInstance* j = Make(0);
    j->Instance_SetSpriteIndex(0);
    j->i_imageindex = 3.25f;
    MainLoop_Step();
    EXPECT_FLOAT_EQ(j->i_imageindex, 0.25f);
    EXPECT_FLOAT_EQ(i->i_imageindex, 1.5f);
    EXPECT_EQ(Count(kEventOther, kOtherAnimationEnd), 1u);
}

}  // namespace
