// The table's lookups, the sprite's box operations and the frame wrap.
#include "core/murmur_hash.h"
#include "game/instance.h"
#include "sprite/sprite_info.h"
#include "sprite/sprite_playback_services.h"
#include "sprite/sprite_support.h"
#include "vm/asset_lookup.h"

namespace {

using kvtool::SpriteSpec;

// Loads a small sprite table from a written data file, so lookups run against slots filled by the
// real loader. SpriteFileTest frees the table afterwards.
class SpriteTableTest : public SpriteFileTest {
protected:
    // Fills slot 0 with spr_a, leaves slot 1 empty and puts spr_b in slot 2. The tests rely on
    // these indexes.
    void LoadThree()
    {
        SpriteSpec gap;
        // An absent sprite still takes up its index, which is what puts spr_b at 2 rather than 1.
        gap.present = false;
        SpriteSpec b = NamedSprite("spr_b", 8, 6);
        b.extended = true;
        // These are indexes into the eight pages that LoadSprites adds; a frame must stay within 0
        // to 7.
        b.frames = {0, 1, 2};
        b.speed = 15.0f;
        b.speedType = 1;
        b.xOrigin = 3;
        b.yOrigin = 2;
        std::string error;
        ASSERT_TRUE(LoadSprites({NamedSprite("spr_a"), gap, b}, true, &error)) << error;
    }
};

TEST_F(SpriteTableTest, LookupsOutsideTheTableOrOnAnEmptySlotGiveNothing)
{
    LoadThree();
    struct Case {
        int32_t index;
        bool valid;
        const char* name;
    } cases[] = {{-1, false, "<undefined>"}, {0, true, "spr_a"}, {1, false, "<undefined>"},
                 {2, true, "spr_b"},        {3, false, "<undefined>"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Sprite_Lookup(c.index) != nullptr, c.valid) << c.index;
        EXPECT_EQ(Sprite_IsValid(c.index), c.valid) << c.index;
        EXPECT_STREQ(Sprite_GetName(c.index), c.name) << c.index;
    }
    EXPECT_EQ(Sprite_Find("spr_b"), 2);
    EXPECT_EQ(Sprite_Find(""), -1);
    // The count includes the empty slot; only the used count leaves it out.
    EXPECT_EQ(Sprite_Count(), 3);
    EXPECT_EQ(Sprite_CountUsed(), 2);
}

TEST_F(SpriteTableTest, AssetLookupByNameFindsSpritesAsKindOne)
{
    LoadThree();
    int32_t kind = -1;
    EXPECT_EQ(FindAssetByName("spr_b", &kind), 2);
    EXPECT_EQ(kind, 1);
    // Reset so that the last check can show that a failed lookup leaves the caller's kind alone.
    // Names differ by case.
    kind = -1;
    EXPECT_EQ(FindAssetByName("SPR_B", &kind), -1);
    EXPECT_EQ(kind, -1);
}

TEST_F(SpriteTableTest, InstancesAndTheAnimationStepAreAnsweredFromTheTable)
{
    LoadThree();
    EXPECT_TRUE(Sprite_Exists(2));
    EXPECT_FALSE(Sprite_Exists(1));
    EXPECT_EQ(Sprite_FrameCount(2), 3);
    SpritePlayback playback;
    ASSERT_TRUE(Sprite_GetPlayback(2, &playback));
    EXPECT_FLOAT_EQ(playback.speed, 15.0f);
    EXPECT_EQ(playback.speedType, 1);
    SpriteInfo info;
    ASSERT_TRUE(Sprite_Info(2, &info));
    EXPECT_EQ(info.frameCount, 3);
    EXPECT_EQ(info.width, 8);
    EXPECT_EQ(info.xOrigin, 3);
    EXPECT_EQ(info.yOrigin, 2);
    EXPECT_FALSE(Sprite_Info(1, &info));
}

TEST_F(SpriteTableTest, FreeEmptiesTheTableAndTheNameMap)
{
    LoadThree();
    // TearDown frees once more, so freeing an empty table has to work too.
    Sprite_Free();
    EXPECT_EQ(Sprite_Count(), 0);
    EXPECT_EQ(Sprite_Find("spr_a"), -1);
    EXPECT_STREQ(Sprite_GetName(0), "<undefined>");
}

TEST(SpriteBoxTest, SetBBoxIsStoredOnlyInManualMode)
{
    CSprite s;
    // The default mode is not manual, so the call is ignored and the box stays at zero.
    s.SetBBox(1, 2, 3, 4);
    EXPECT_EQ(s.bboxLeft, 0);
    EXPECT_EQ(s.bboxBottom, 0);
    s.bboxMode = SPRITE_BBOX_MANUAL;
    s.SetBBox(1, 2, 3, 4);
    EXPECT_EQ(s.bboxLeft, 1);
    EXPECT_EQ(s.bboxTop, 2);
    EXPECT_EQ(s.bboxRight, 3);
    EXPECT_EQ(s.bboxBottom, 4);
}

TEST(SpriteBoxTest, SetBBoxModeTakesOnlyNewModesUpToManual)
{
    CSprite s;
    s.width = 10;
    s.height = 10;
    // One past manual, the highest mode: refused, and the cull radius is not computed either.
    s.SetBBoxMode(3);
    EXPECT_EQ(s.bboxMode, 0u);
    EXPECT_EQ(s.cullRadius, 0);
    s.SetBBoxMode(SPRITE_BBOX_FULL);
    EXPECT_EQ(s.bboxMode, 1u);
    // Box edges are inclusive, so a width of 10 ends at column 9.
    EXPECT_EQ(s.bboxRight, 9);
    EXPECT_EQ(s.bboxBottom, 9);
    EXPECT_EQ(s.cullRadius, 15);  // ceil(sqrt(200))
}

TEST(SpriteBoxTest, ClearLeavesTheEmptySpriteAndKeepsSpeed)
{
    CSprite s;
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);
    EXPECT_TRUE(s.transparent);
    EXPECT_TRUE(s.preload);
    EXPECT_TRUE(s.precise);
    EXPECT_TRUE(s.oneMaskPerFrame);
    EXPECT_FLOAT_EQ(s.speed, 30.0f);
    s.speed = 5.0f;
    s.speedType = 1;
    s.rotatedBox = true;
    s.width = 40;
    // The width falls back to 1, while speed, speed type and the rotated flag keep the values set
    // above.
    s.Clear();
    EXPECT_EQ(s.width, 1);
    EXPECT_FLOAT_EQ(s.speed, 5.0f);
    EXPECT_EQ(s.speedType, 1u);
    EXPECT_TRUE(s.rotatedBox);
}

TEST(SpriteBoxTest, CullRadiusIsTheFarthestCornerRoundedUp)
{
    // The distance runs from the origin to the farthest corner. Origin (5, 5) in 10 x 10 gives
    // sqrt(50) = 7.07, so 8. Origin -3 in 4 x 4 puts that corner 7 across and 4 down: sqrt(65) =
    // 8.06, so 9.
    struct Case {
        int32_t w, h, ox, oy, radius;
    } cases[] = {{10, 20, 0, 0, 23}, {10, 10, 0, 0, 15}, {10, 10, 5, 5, 8}, {4, 4, -3, 0, 9}, {1, 1, 0, 0, 2}};
    for (const Case& c : cases) {
        CSprite s;
        s.width = c.w;
        s.height = c.h;
        s.xOrigin = c.ox;
        s.yOrigin = c.oy;
        s.ComputeCullRadius();
        EXPECT_EQ(s.cullRadius, c.radius) << c.w << "x" << c.h << " origin " << c.ox << "," << c.oy;
    }
}

TEST(FrameWrapTest, WrapsIntoZeroToCount)
{
    // A negative frame counts back from the end: -0.5 + 4 = 3.5. Several turns are removed at
    // once: 9.25 - 8 = 1.25. The count itself wraps to 0, and a count of zero or less returns the
    // frame unchanged.
    struct Case {
        float a, b, expected;
    } cases[] = {{-0.5f, 4.0f, 3.5f}, {5.0f, 0.0f, 5.0f}, {5.0f, -2.0f, 5.0f}, {9.25f, 4.0f, 1.25f}, {4.0f, 4.0f, 0.0f},
                 {-8.0f, 4.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Frame_Wrap(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(HashStringTest, EmptyTextHashesToZeroAndTextsCompareByBytes)
{
    EXPECT_EQ(HashString(""), 0u);
    EXPECT_TRUE(String_Equal("spr", "spr"));
    EXPECT_FALSE(String_Equal("spr", "Spr"));
}

}  // namespace
