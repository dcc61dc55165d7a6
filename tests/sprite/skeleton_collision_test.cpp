// The bounds and collision answers of a posed skeleton, worked out by hand
// from the fixture's bounding box (a 10 x 10 square about the root), and the
// clipper cutting triangles by a polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/header_flags.h"
#include "data/ds_list.h"
#include "data/ds_pools.h"
#include "game/instance.h"
#include "skeleton_pair_test.h"
#include "sprite/skeleton.h"
#include "sprite/skeleton_instance.h"
#include "sprite/skeleton_sprite.h"
#include "sprite/sprite_support.h"
#include "vm/string_values.h"

namespace {

class SkeletonCollisionTest : public SkeletonPairTest {
protected:
    void SetUp() override
    {
        SpriteFileTest::SetUp();
        LoadSkeletonPair();
    }
    // The box polygon is [45, 55] x [35, 45] at this pose.
    static SkeletonPose At(float x, float y) { return SkeletonPose{0, x, y, 1, 1, 0}; }
};

TEST_F(SkeletonCollisionTest, TheBoxIsThePolygonsBoxRounded)
{
    int32_t box[4] = {};
    // No polygon before the first update: the sprite's box stands.
    EXPECT_FALSE(a_->ComputeBounds(At(50, 40), box));
    ASSERT_TRUE(a_->ContainsPoint(At(0, 0), 0, 0));
    ASSERT_TRUE(a_->ComputeBounds(At(50, 40), box));
    EXPECT_EQ(box[0], 45);
    EXPECT_EQ(box[1], 35);
    EXPECT_EQ(box[2], 55);
    EXPECT_EQ(box[3], 45);
    ASSERT_TRUE(a_->ComputeBounds(At(50.3f, 40.6f), box));
    EXPECT_EQ(box[0], 45);
    EXPECT_EQ(box[1], 36);
}

TEST_F(SkeletonCollisionTest, PointsSegmentsRectanglesAndEllipses)
{
    const SkeletonPose p = At(50, 40);
    const struct {
        const char* what;
        bool got, want;
    } cases[] = {
        {"centre inside", a_->ContainsPoint(p, 50, 40), true},
        {"corner region inside", a_->ContainsPoint(p, 54, 36), true},
        {"right of it", a_->ContainsPoint(p, 56, 40), false},
        {"segment across", a_->IntersectsSegment(p, 40, 40, 60, 40), true},
        {"segment wholly inside", a_->IntersectsSegment(p, 48, 40, 52, 40), false},
        {"segment beside", a_->IntersectsSegment(p, 40, 30, 60, 30), false},
        {"rectangle over an edge", a_->IntersectsRect(p, 50, 20, 70, 60), true},
        {"rectangle crossing by its diagonal", a_->IntersectsRect(p, 40, 30, 60, 50), true},
        // The polygon lies inside this one, away from its diagonal.
        {"rectangle around, off the diagonal", a_->IntersectsRect(p, 20, 30, 60, 200), false},
        {"ellipse over the centre", a_->CollidesWithEllipse(p, 40, 30, 60, 50), true},
        {"ellipse right of the box", a_->CollidesWithEllipse(p, 56, 30, 70, 50), false},
        // The ellipse's box meets the polygon only at a corner the ellipse misses.
        {"ellipse missing at the corner", a_->CollidesWithEllipse(p, 54, 44, 70, 60), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(SkeletonCollisionTest, SkeletonsCollideWhenEdgesCross)
{
    EXPECT_TRUE(a_->CollidesWith(At(50, 40), b_.get(), At(58, 43)));
    EXPECT_FALSE(a_->CollidesWith(At(50, 40), b_.get(), At(80, 40)));
    // Same place: the edges lie on each other and count as crossing.
    EXPECT_TRUE(a_->CollidesWith(At(50, 40), b_.get(), At(50, 40)));
    EXPECT_FALSE(a_->CollidesWith(At(50, 40), nullptr, At(50, 40)));
}

// At (50, 40) the hitbox square and the body region (32 x 16 about the hip
// at (60, 40), the hip pointing down) both hold the point; the arm mesh
// does not. The last drawn comes first.
TEST_F(SkeletonCollisionTest, TheSlotSearchListsTheSlotsUnderThePointLastDrawnFirst)
{
    CInstance instance(50.0f, 40.0f, 100001, -1, false);
    instance.Instance_SetSpriteIndex(0);
    const int32_t index = DsList_Create();
    CDS_List* list = GetDsList(index);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(sprite_->skeleton->FindSlotsAt(&instance, nullptr, nullptr, At(50, 40), 50, 40, list));
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Size(); ++i) {
        const RValue* v = list->GetEntry(i);
        names.push_back(v && v->kind == VALUE_STRING && v->str ? v->str->text : "?");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"hitbox", "body"}));
    list->Clear();
    ASSERT_TRUE(sprite_->skeleton->FindSlotsAt(&instance, nullptr, nullptr, At(50, 40), 10, 10, list));
    EXPECT_EQ(list->Size(), 0);
    EXPECT_FALSE(sprite_->skeleton->FindSlotsAt(&instance, nullptr, nullptr, At(50, 40), 50, 40, nullptr));
    // Without an instance a temporary skeleton in the same pose answers alike.
    ASSERT_TRUE(sprite_->skeleton->FindSlotsAt(nullptr, nullptr, nullptr, At(50, 40), 50, 40, list));
    EXPECT_EQ(list->Size(), 2);
}

TEST(SkeletonClipping, TrianglesAreCutByTheClipPolygonWithTheirCoordinates)
{
    spSkeletonClipping clipper;
    // Clip by the square [0, 10] x [0, 10] (counter-clockwise, as clipStart
    // leaves a world polygon).
    spClippingAttachment clip;
    const float square[] = {0, 0, 10, 0, 10, 10, 0, 10};
    spSkeletonClipping_clipStartPolygon(&clipper, &clip, square, 8);
    ASSERT_TRUE(spSkeletonClipping_isClipping(&clipper));
    const float vertices[] = {-10, 5, 20, 5, 5, 20};
    const float uvs[] = {0, 0, 1, 0, 0, 1};
    const unsigned short triangles[] = {0, 1, 2};
    spSkeletonClipping_clipTriangles(&clipper, vertices, 6, triangles, 3, uvs);
    const auto& out = clipper.clippedVertices;
    ASSERT_GE(out.size(), 6u);
    for (size_t i = 0; i < out.size(); i += 2) {
        EXPECT_GE(out[i], -1e-4f);
        EXPECT_LE(out[i], 10 + 1e-4f);
        EXPECT_GE(out[i + 1], 5 - 1e-4f);
        EXPECT_LE(out[i + 1], 10 + 1e-4f);
    }
    // (0, 5) is a third of the way from the first to the second vertex.
    bool found = false;
    for (size_t i = 0; i < out.size(); i += 2)
        if (std::abs(out[i]) < 1e-4f && std::abs(out[i + 1] - 5) < 1e-4f) {
            found = true;
            EXPECT_NEAR(clipper.clippedUVs[i], 1.0f / 3, 1e-4f);
            EXPECT_NEAR(clipper.clippedUVs[i + 1], 0, 1e-4f);
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(clipper.clippedTriangles.size() % 3, 0u);
    // A triangle wholly outside leaves nothing; an index past the vertices is skipped.
    const float away[] = {20, 20, 30, 20, 20, 30};
    spSkeletonClipping_clipTriangles(&clipper, away, 6, triangles, 3, uvs);
    EXPECT_TRUE(clipper.clippedTriangles.empty());
    const unsigned short bad[] = {0, 1, 7};
    spSkeletonClipping_clipTriangles(&clipper, vertices, 6, bad, 3, uvs);
    EXPECT_TRUE(clipper.clippedTriangles.empty());
    spSkeletonClipping_clipEnd2(&clipper);
    EXPECT_FALSE(spSkeletonClipping_isClipping(&clipper));
}

}  // namespace
