// Instance boxes and the collision shape tests on instances that show
// sprites read from written data files: the box from the collision sprite,
// the box, rotated-box and precise stages of the point, rectangle, ellipse,
// segment and instance tests, and the skeleton branch through a test skeleton.
#include <gtest/gtest.h>

#include <memory>

#include "game/collision_boxes.h"
#include "game/instance.h"
#include "game/instance_bbox.h"
#include "game/instance_collision.h"
#include "game/instance_tree.h"
#include "sprite/skeleton_instance.h"
#include "sprite/sprite_support.h"

namespace {

using kvtool::SpriteSpec;

// Sprite indices, which must match the order of the list that SetUp passes to LoadSprites.
enum : int32_t { kSquare = 0, kDot = 1, kCorner = 2, kTurned = 3 };

// The box edges name the last pixel inside, so a sprite of size 32 gets right and bottom 31.
SpriteSpec Square(const char* name, int32_t size, uint32_t kind)
{
    SpriteSpec s = NamedSprite(name, size, size);
    s.bboxRight = s.bboxBottom = size - 1;
    s.collisionKind = kind;
    s.frames = {0};
    return s;
}

// Keeps the instances a test makes alive until TearDown, next to four sprites that between them
// cover the box, precise and rotated-rectangle collision kinds.
class InstanceCollisionTest : public SpriteFileTest {
protected:
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        // 32 x 32 box kind; 1 x 1 box kind; 4 x 4 precise with only (0, 0)
        // solid; 32 x 32 rotated-rectangle kind.
        SpriteSpec corner = Square("spr_corner", 4, 1);
        // One byte per pixel for the 4 x 4 sprite; entry 0 is the top left pixel, the only solid
        // one.
        std::vector<uint8_t> mask(16, 0);
        mask[0] = 1;
        corner.masks = {mask};
        std::string error;
        ASSERT_TRUE(LoadSprites({Square("spr_square", 32, 0), Square("spr_dot", 1, 0), corner,
                                 Square("spr_turned", 32, 2)},
                                true, &error))
            << error;
    }
    void TearDown() override
    {
        // The instances go first, while the base fixture they were built on is still standing.
        instances_.clear();
        SpriteFileTest::TearDown();
    }
    // The fixture owns the instance and the caller only borrows it. The list holds pointers, so
    // instances made later do not move earlier ones.
    CInstance* Make(float x, float y, int32_t sprite)
    {
        // The id grows with the list, so ids are distinct within a test; -1 means no object.
        instances_.push_back(std::make_unique<CInstance>(x, y, 100001 + int32_t(instances_.size()), -1, false));
        CInstance* i = instances_.back().get();
        i->Instance_SetPosition(x, y);
        i->Instance_SetSpriteIndex(sprite);
        return i;
    }
    // Returns left, top, right and bottom, right and bottom being the last pixels inside. The box
    // is recomputed only when it is marked dirty, so a setter that forgot the mark would show up
    // here as a stale box.
    static std::vector<int32_t> Box(CInstance* i)
    {
        if (i->flags & kInstBoxDirty) Instance_ComputeBBox(i, false);
        return {i->i_bbox[0], i->i_bbox[1], i->i_bbox[2], i->i_bbox[3]};
    }
    std::vector<std::unique_ptr<CInstance>> instances_;
};

TEST_F(InstanceCollisionTest, BoxesFollowScaleOriginAndAngle)
{
    // The plain box runs from 10 to 10 + 32 - 1 = 41. Mirroring lays the 32 pixels to the left of
    // x = 10, giving -22 to 9. Double height ends at 20 + 64 - 1 = 83, and an origin of 16 shifts
    // the left edge to 10 - 16 = -6. A quarter turn swings the square upwards about its origin,
    // from 20 - 32 = -12 to 19.
    const struct {
        const char* label;
        float xscale, yscale, angle;
        int32_t xOrigin;
        std::vector<int32_t> box;
    } cases[] = {
        {"plain", 1, 1, 0, 0, {10, 20, 41, 51}},
        {"mirrored", -1, 1, 0, 0, {-22, 20, 9, 51}},
        {"doubled height", 1, 2, 0, 0, {10, 20, 41, 83}},
        {"origin in the middle", 1, 1, 0, 16, {-6, 20, 25, 51}},
        {"quarter turn", 1, 1, 90, 0, {10, -12, 41, 19}},
        {"half turn", 1, 1, 180, 0, {-22, -12, 9, 19}},
    };
    for (const auto& c : cases) {
        // The origin belongs to the sprite that all cases share, so each case writes it, zero
        // included; otherwise the 16 would carry over into the turned cases.
        Sprite_Lookup(kSquare)->xOrigin = c.xOrigin;
        CInstance* i = Make(10, 20, kSquare);
        i->Instance_SetImageXScale(c.xscale);
        i->Instance_SetImageYScale(c.yscale);
        i->Instance_SetImageAngle(c.angle);
        EXPECT_EQ(Box(i), c.box) << c.label;
        // Computing the box must also clear the dirty mark.
        EXPECT_EQ(i->flags & kInstBoxDirty, 0u);
    }
}

TEST_F(InstanceCollisionTest, BoxUpdateSetsThePreciseFlag)
{
    CInstance* i = Make(10, 20, kCorner);
    Instance_ComputeBBox(i, true);
    EXPECT_EQ(i->flags & kInstInTree, 0u);  // no object: never in the tree
    EXPECT_NE(i->flags & kInstPreciseCollision, 0u);
    i->Instance_SetMaskIndex(kSquare);  // the mask's kind decides
    Instance_ComputeBBox(i, false);
    EXPECT_EQ(i->flags & kInstPreciseCollision, 0u);
    // The mask sprite decides the size too: 32 pixels from 10 end at 41, where the instance's own
    // 4 x 4 sprite would end at 13.
    EXPECT_EQ(Box(i), (std::vector<int32_t>{10, 20, 41, 51}));
}

TEST_F(InstanceCollisionTest, InstanceWithoutSpriteIsAPointThatNeverCollides)
{
    CInstance* i = Make(10.7f, 20.2f, -1);
    // The precise flag is set by hand to show that the box update clears it, and the dirty flag
    // makes Box run that update.
    i->flags |= kInstPreciseCollision | kInstBoxDirty;
    EXPECT_EQ(Box(i), (std::vector<int32_t>{10, 20, 10, 20}));
    EXPECT_EQ(i->flags & kInstPreciseCollision, 0u);
    EXPECT_FALSE(Instance_CollisionPoint(i, 10.7f, 20.2f, false));
    EXPECT_FALSE(Instance_CollisionRectangle(i, 0, 0, 100, 100, false));
    // The square covers 0 to 31 both ways and so contains (10, 20); only the absent sprite
    // prevents the hit.
    EXPECT_FALSE(Instance_CollisionInstance(i, Make(0, 0, kSquare), false, true));
}

TEST_F(InstanceCollisionTest, PointTestsTakeRightAndBottomEdgesHalfOpen)
{
    CInstance* i = Make(10, 20, kSquare);
    // The stored box ends at 41 and 51, but those pixels count in full, so the limits are 42 and
    // 52: 41.5 is inside and 42 is not.
    const struct {
        float x, y;
        bool inside;
    } cases[] = {{41.5f, 30, true}, {42, 30, false}, {10, 20, true}, {9.99f, 20, false}, {20, 51.9f, true},
                 {20, 52, false}};
    for (const auto& c : cases) EXPECT_EQ(Instance_CollisionPoint(i, c.x, c.y, true), c.inside) << c.x << "," << c.y;
    // The point (20, 30) is well inside the box, so the miss comes from the destroyed flag alone.
    i->flags |= kInstDestroyed;
    EXPECT_FALSE(Instance_CollisionPoint(i, 20, 30, false));
}

TEST_F(InstanceCollisionTest, RectanglesEllipsesAndSegmentsAgainstTheBox)
{
    CInstance* i = Make(10, 20, kSquare);  // box (10, 20, 41, 51)
    // The two diagonal ellipses are told apart by the box corner (10, 20). The one ending at (12,
    // 22) has centre (6, 11) and radii 6 and 11, and (4/6)² + (9/11)² is about 1.11, so the corner
    // is outside. The one ending at (14, 24) has centre (7, 12) and radii 7 and 12, which gives
    // about 0.63, inside. The vertical segment at 42 lies exactly on the right limit and misses.
    const struct {
        const char* label;
        char shape;  // r rectangle, e ellipse, l line
        float x1, y1, x2, y2;
        bool hit;
    } cases[] = {
        {"rectangle corners in any order", 'r', 50, 60, 40, 50, true},
        {"rectangle ending left of the box", 'r', 0, 0, 9.9f, 100, false},
        {"zero-height ellipse is its rectangle", 'e', 0, 30, 100, 30, true},
        {"diagonal ellipse with no corner inside", 'e', 0, 0, 12, 22, false},
        {"its bounding rectangle still meets", 'r', 0, 0, 12, 22, true},
        {"diagonal ellipse holding the corner", 'e', 0, 0, 14, 24, true},
        {"ellipse around the box", 'e', 0, 0, 60, 80, true},
        {"segment across", 'l', 0, 30, 100, 40, true},
        {"segment clipped above the box", 'l', 0, 0, 100, 19, false},
        {"segment clipped into the box", 'l', 0, 0, 100, 100, true},
        {"reversed segment", 'l', 100, 40, 0, 30, true},
        {"vertical segment beside", 'l', 42, 0, 42, 100, false},
    };
    for (const auto& c : cases) {
        bool hit = false;
        if (c.shape == 'r') hit = Instance_CollisionRectangle(i, c.x1, c.y1, c.x2, c.y2, false);
        if (c.shape == 'e') hit = Instance_CollisionEllipse(i, c.x1, c.y1, c.x2, c.y2, false);
        if (c.shape == 'l') hit = Instance_CollisionLine(i, c.x1, c.y1, c.x2, c.y2, false);
        EXPECT_EQ(hit, c.hit) << c.label;
    }
}

TEST_F(InstanceCollisionTest, EdgeTouchingBoxesDoNotCollide)
{
    CInstance* a = Make(10, 20, kSquare);
    // The first box covers 10 to 41, so a neighbour at 42 only touches it while one at 41 shares a
    // column of pixels. Downwards the same limit is 52. An instance never collides with itself.
    EXPECT_FALSE(Instance_CollisionInstance(a, Make(42, 20, kSquare), false, true));
    EXPECT_TRUE(Instance_CollisionInstance(a, Make(41, 20, kSquare), false, true));
    EXPECT_FALSE(Instance_CollisionInstance(a, Make(10, 52, kSquare), false, true));
    EXPECT_FALSE(Instance_CollisionInstance(a, a, false, true));
}

TEST_F(InstanceCollisionTest, PreciseSpritesCollideOnlyWithSolidPixels)
{
    CInstance* corner = Make(10, 20, kCorner);  // box (10, 20, 13, 23), solid at (10, 20)
    const struct {
        const char* label;
        float x, y;
        bool precise, hit;
    } points[] = {
        {"solid pixel", 10, 20, true, true},
        {"transparent pixel", 12, 22, true, false},
        {"transparent pixel by the box alone", 12, 22, false, true},
    };
    for (const auto& c : points) EXPECT_EQ(Instance_CollisionPoint(corner, c.x, c.y, c.precise), c.hit) << c.label;
    // This rectangle lies inside the box but covers only transparent pixels; the next one reaches
    // the solid pixel with its far corner.
    EXPECT_FALSE(Instance_CollisionRectangle(corner, 11, 21, 13, 23, true));
    EXPECT_TRUE(Instance_CollisionRectangle(corner, 9, 19, 10, 20, true));
    // The first segment crosses transparent pixels only, the second starts on the solid one.
    EXPECT_FALSE(Instance_CollisionLine(corner, 11, 23, 13, 21, true));
    EXPECT_TRUE(Instance_CollisionLine(corner, 10, 20, 13, 23, true));

    // The dot's single pixel falls on a transparent pixel of the corner sprite, so the boxes
    // overlap while the precise test finds nothing.
    CInstance* dot = Make(12, 22, kDot);
    EXPECT_FALSE(Instance_CollisionInstance(corner, dot, true, true));
    EXPECT_TRUE(Instance_CollisionInstance(corner, dot, false, true));
    dot->Instance_SetPosition(10, 20);
    // The dot is of box kind and comes first here: one precise sprite on either side is enough for
    // the pixel test.
    EXPECT_TRUE(Instance_CollisionInstance(dot, corner, true, true));
    // Two box-kind sprites collide by their boxes even when precise is asked.
    EXPECT_TRUE(Instance_CollisionInstance(Make(0, 0, kSquare), Make(31, 31, kDot), true, true));
}

TEST_F(InstanceCollisionTest, RotatedRectanglesUseTheTurnedBox)
{
    CInstance* i = Make(100, 100, kTurned);
    i->Instance_SetImageAngle(45);
    // The axis-aligned box holds the turned square's corners; its own corner
    // region lies outside the turned square.
    const std::vector<int32_t> box = Box(i);
    // Turned by 45 degrees, the square is a diamond around (122.6, 100) that reaches about 22.6
    // each way. The point (115, 90) is 7.6 + 10 = 17.6 away along the axes, so inside. The box
    // corner near (100, 77) is about 45 away, so outside, although precise testing is not asked
    // for.
    EXPECT_TRUE(Instance_CollisionPoint(i, 115, 90, false));
    EXPECT_FALSE(Instance_CollisionPoint(i, float(box[0]) + 0.5f, float(box[1]) + 0.5f, false));
    EXPECT_FALSE(Instance_CollisionRectangle(i, float(box[0]), float(box[1]), float(box[0]) + 3, float(box[1]) + 3, false));
    EXPECT_TRUE(Instance_CollisionRectangle(i, 110, 80, 120, 100, false));
    EXPECT_FALSE(Instance_CollisionLine(i, float(box[0]), float(box[1]) + 5, float(box[0]) + 5, float(box[1]), false));
    EXPECT_FALSE(Instance_CollisionEllipse(i, float(box[0]) - 1, float(box[1]) - 1, float(box[0]) + 4,
                                           float(box[1]) + 4, false));
    // The dot sits on the corner of the axis-aligned box, so comparing boxes alone would report a
    // hit.
    CInstance* near = Make(float(box[0]), float(box[1]), kDot);
    EXPECT_FALSE(Instance_CollisionInstance(i, near, false, true));
}

TEST_F(InstanceCollisionTest, SeparatingAxisOperations)
{
    // Lists the corners in order around the box from the top left, so neighbouring entries share
    // an edge.
    auto square = [](double l, double t, double r, double b) {
        BoxCorners c;
        const double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
        for (int k = 0; k < 4; ++k) c.x[k] = xs[k], c.y[k] = ys[k];
        return c;
    };
    const BoxCorners a = square(0, 0, 10, 10);
    EXPECT_TRUE(BoxesOverlap(a, square(9, 9, 20, 20)));
    EXPECT_FALSE(BoxesOverlap(a, square(10, 0, 20, 10)));  // touching
    EXPECT_TRUE(BoxContainsPoint(a, 5, 5));
    EXPECT_FALSE(BoxContainsPoint(a, 10, 5));
    EXPECT_TRUE(BoxOverlapsSegment(a, -5, 5, 15, 5));
    // The segment runs along the bottom edge; touching does not count as overlap.
    EXPECT_FALSE(BoxOverlapsSegment(a, -5, 10, 15, 10));
    // The ellipse is given by centre and radii: around x = 15 a radius of 6 reaches 9, inside the
    // box, while a radius of 5 only touches the edge at 10.
    EXPECT_TRUE(BoxOverlapsEllipse(a, 15, 5, 6, 2));
    EXPECT_FALSE(BoxOverlapsEllipse(a, 15, 5, 5, 2));
    // A box squashed flat has no axis of its own and holds no point.
    EXPECT_FALSE(BoxContainsPoint(square(0, 0, 0, 0), 0, 0));
}

// A skeleton whose answers the test sets.
class TestSkeleton : public CSkeletonInstance {
public:
    bool ComputeBounds(const SkeletonPose&, int32_t box[4]) override
    {
        // Records which instance the global names while the bounds are computed, separately from
        // the one named during a collision test.
        seenInstance = Skeleton_CurrentInstance;
        std::copy(bounds, bounds + 4, box);
        return true;
    }
    bool ContainsPoint(const SkeletonPose&, float, float) override { return Answer(); }
    bool IntersectsRect(const SkeletonPose&, float, float, float, float) override { return Answer(); }
    bool CollidesWithEllipse(const SkeletonPose&, float, float, float, float) override { return Answer(); }
    bool IntersectsSegment(const SkeletonPose&, float, float, float, float) override { return Answer(); }
    bool CollidesWith(const SkeletonPose&, CSkeletonInstance*, const SkeletonPose&) override { return Answer(); }
    bool CollidesWithMask(const SkeletonPose&, CSprite*, const SkeletonPose&, const int32_t*) override
    {
        // Counted so that a test can tell the skeleton-against-sprite route from the other
        // queries, which give the same answer.
        ++spriteTests;
        return Answer();
    }
    // Every test runs with the tested instance named.
    bool Answer()
    {
        testedInstance = Skeleton_CurrentInstance;
        return answer;
    }
    // Much larger than the 4 x 4 sprite's box, so a result shows whether the box came from the
    // skeleton.
    int32_t bounds[4] = {0, 0, 99, 99};
    bool answer = false;
    CInstance* seenInstance = nullptr;
    CInstance* testedInstance = nullptr;
    int spriteTests = 0;
};

TEST_F(InstanceCollisionTest, SkeletonsGiveTheBoxAndThePreciseAnswer)
{
    CInstance* i = Make(10, 20, kCorner);
    TestSkeleton skeleton;
    i->skeleton = &skeleton;
    // The point is outside the sprite's own box but inside the skeleton's bounds, so the skeleton
    // is asked, and its answer is still false.
    EXPECT_FALSE(Instance_CollisionPoint(i, 50, 50, true));
    EXPECT_EQ(Box(i), (std::vector<int32_t>{0, 0, 99, 99}));
    EXPECT_NE(i->flags & kInstPreciseCollision, 0u);
    EXPECT_EQ(skeleton.seenInstance, i);
    EXPECT_EQ(skeleton.testedInstance, i);
    // The current instance is named only for the length of a call and must be null again
    // afterwards.
    EXPECT_EQ(Skeleton_CurrentInstance, nullptr);
    // Without precise testing the bounds decide alone, even though the skeleton would answer
    // false.
    EXPECT_TRUE(Instance_CollisionPoint(i, 50, 50, false));
    skeleton.answer = true;
    EXPECT_TRUE(Instance_CollisionPoint(i, 50, 50, true));
    CInstance* other = Make(60, 60, kCorner);
    // Cleared so that the check below sees the instance named by this collision and not one left
    // from the point tests.
    skeleton.testedInstance = nullptr;
    // The skeleton belongs to the second argument and the first has only a sprite, yet the
    // skeleton is still the one asked, with its own instance named.
    EXPECT_TRUE(Instance_CollisionInstance(other, i, true, true));
    EXPECT_EQ(skeleton.spriteTests, 1);
    EXPECT_EQ(skeleton.testedInstance, i);
    EXPECT_EQ(Skeleton_CurrentInstance, nullptr);
    // The skeleton is a local that is gone before TearDown destroys the instances, so the instance
    // must not keep pointing at it.
    i->skeleton = nullptr;
}

}  // namespace
