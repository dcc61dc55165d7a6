// Instance sprite, image and collision-box variables on a real instance.
#include <gtest/gtest.h>

#include "builtin_vars_support.h"

using namespace bvartest;

namespace {

// Drives the sprite, image and collision-box variables by name on one real instance, which the
// base fixture builds anew for each test and deletes afterwards. Values go in through Write and
// come back through Read, while effects that no variable shows, such as a box due for recomputing,
// are checked in self->flags.
class SpriteVarsTest : public InstanceVarsTest {};

TEST_F(SpriteVarsTest, ImageIndexIsNeverWrapped)
{
    Write("image_index", 7.5);
    EXPECT_EQ(Read("image_index"), 7.5);
}

TEST_F(SpriteVarsTest, ImageSingleSetsSpeedOrFrame)
{
    Write("image_index", 1.5);
    Write("image_single", -1);
    EXPECT_EQ(Read("image_speed"), 1);
    EXPECT_EQ(Read("image_index"), 1.5);
    EXPECT_EQ(Read("image_single"), -1);
    Write("image_single", 2);
    EXPECT_EQ(Read("image_index"), 2);
    EXPECT_EQ(Read("image_speed"), 0);
    EXPECT_EQ(Read("image_single"), 2);
}

TEST_F(SpriteVarsTest, ScaleWriteOfTheSameValueLeavesTheBox)
{
    // Cleared by hand, so that the next check can tell whether the write itself sets the bit.
    self->flags &= ~kInstBoxDirty;
    Write("image_xscale", 1);
    EXPECT_EQ(self->flags & kInstBoxDirty, 0u);
    Write("image_xscale", -2);
    EXPECT_NE(self->flags & kInstBoxDirty, 0u);
    EXPECT_EQ(Read("sprite_width"), 0);  // no valid sprite
}

TEST_F(SpriteVarsTest, SimpleDrawFlagFollowsAlphaAndBlend)
{
    Write("image_alpha", 0.5);
    EXPECT_EQ(self->flags & kInstPlainDrawing, 0u);
    // The flag needs alpha 1 and a white blend together: each change away from them clears it, and
    // going back sets it again.
    Write("image_alpha", 1);
    EXPECT_NE(self->flags & kInstPlainDrawing, 0u);
    Write("image_blend", 0xFF0000);
    EXPECT_EQ(self->flags & kInstPlainDrawing, 0u);
    EXPECT_EQ(Read("image_blend"), 0xFF0000);
    Write("image_blend", 0xFFFFFF);
    EXPECT_NE(self->flags & kInstPlainDrawing, 0u);
}

TEST_F(SpriteVarsTest, BlendReadsUnsigned)
{
    // This is 2^32 - 1, which a signed 32-bit read would give back as -1.
    Write("image_blend", 4294967295.0);
    EXPECT_EQ(Read("image_blend"), 4294967295.0);
}

TEST_F(SpriteVarsTest, MaskIndexRoundsAfterNarrowing)
{
    // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; -0.6 gives -1 where
    // truncation would give 0.
    const struct {
        double written, read;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-0.6, -1}};
    for (const auto& c : cases) {
        Write("mask_index", c.written);
        EXPECT_EQ(Read("mask_index"), c.read) << c.written;
    }
}

TEST_F(SpriteVarsTest, SpriteIndexWithoutAValidSpriteResetsTheFrame)
{
    // A frame other than 0, so that the reset below shows.
    Write("image_index", 2.9);
    Write("sprite_index", 3);  // no such sprite: frame count 0
    EXPECT_EQ(Read("sprite_index"), 3);
    EXPECT_EQ(Read("image_index"), 0);
    EXPECT_EQ(Read("image_number"), 0);
}

TEST_F(SpriteVarsTest, BoxIsRecomputedAfterAMove)
{
    Write("x", 30);
    Write("y", 40);
    const struct {
        const char* name;
        double read;
    } cases[] = {{"bbox_left", 30}, {"bbox_top", 40}, {"bbox_right", 30}, {"bbox_bottom", 40}};
    for (const auto& c : cases) EXPECT_EQ(Read(c.name), c.read) << c.name;
    // Reading an edge recomputes the box and clears the bit that the moves set.
    EXPECT_EQ(self->flags & kInstBoxDirty, 0u);
}

TEST_F(SpriteVarsTest, SpriteMeasuresWithoutASpriteAreZero)
{
    for (const char* name : {"sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset"}) {
        EXPECT_EQ(Read(name), 0) << name;
    }
}

}  // namespace
