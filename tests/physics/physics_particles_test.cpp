// The world's particle operations in room units, in a running room: groups
// and their slots, region deletions, flags, queries, settings, the frame
// step, buffers read back and quads on the recording device.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "data/buffer.h"
#include "gfx/draw_vertices.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "physics/physics_fluid.h"
#include "physics_fixture.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "support/gpu_harness.h"

namespace {

using physicstest::PhysicsTest;

// Scale 0.1: ten pixels a metre. The particle radius is set to 1 pixel, so
// groups are laid on a lattice of 2 pixels.
class ParticleWorldTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the radius is set on the world of the running room.
        PhysicsTest::SetUp();
        World().SetParticleRadius(1.0f);
    }
    int32_t BoxGroup(float x, float y, float hw, float hh, uint32_t flags = 0, int32_t category = 0,
                     float angle = 0.0f)
    {
        // A group is built in three steps: begin with its properties, give it a shape, then end.
        // Nothing is created before the end call, which returns the slot, or -1 if no group was
        // made.
        World().BeginParticleGroup(flags, 0, x, y, angle, 0, 0, 0, 0x0000FF, 1.0f, 1.0f, category);
        World().SetParticleGroupBox(hw, hh);
        return World().EndParticleGroup();
    }
    double Query(int32_t slot, ParticleGroupQuery q) { return World().GetParticleGroupValue(slot, q); }
    // The fluid stores metres, so a position is divided by the scale to compare it with room
    // pixels.
    b2Vec2 PixelPosition(int32_t index) { return (1.0f / Scale()) * World().Fluid().Positions()[index]; }
};

TEST_F(ParticleWorldTest, EndReturnsTheSlotAndADeletedSlotIsReused)
{
    EXPECT_EQ(BoxGroup(0, 0, 4, 4), 0);
    EXPECT_EQ(BoxGroup(50, 0, 4, 4), 1);
    // Deleting the group frees its slot at once; no step is needed before the number is given out
    // again.
    World().DeleteParticleGroup(0);
    EXPECT_EQ(Query(0, ParticleGroupQuery::Count), 0.0);
    EXPECT_EQ(BoxGroup(100, 0, 4, 4), 0);
    // The table grows to (capacity * 3 + 3) / 2: 1, 3, 6 slots.
    EXPECT_EQ(BoxGroup(150, 0, 4, 4), 2);
    // Three groups fill the table: from 0 slots (0 + 3) / 2 gives 1, and from 1 slot (3 + 3) / 2
    // gives 3.
    EXPECT_EQ(World().ParticleGroupSlots(), 3);
    EXPECT_EQ(BoxGroup(200, 0, 4, 4), 3);
    // The fourth group finds no free slot, and (9 + 3) / 2 gives 6.
    EXPECT_EQ(World().ParticleGroupSlots(), 6);
}

TEST_F(ParticleWorldTest, JoiningLeavesTheFirstWithAllParticlesAndFreesTheSecond)
{
    const int32_t a = BoxGroup(0, 0, 4, 4);
    // The second group is taller than the first, so their counts differ and a mix-up of the two
    // would show.
    const int32_t b = BoxGroup(50, 0, 4, 6);
    const double total = Query(a, ParticleGroupQuery::Count) + Query(b, ParticleGroupQuery::Count);
    World().JoinParticleGroups(a, b);
    EXPECT_EQ(Query(a, ParticleGroupQuery::Count), total);
    EXPECT_EQ(Query(b, ParticleGroupQuery::Count), 0.0);
    // The slot freed by the join is the next one handed out.
    EXPECT_EQ(BoxGroup(0, 100, 2, 2), b);
    World().JoinParticleGroups(a, a);  // a group with itself: nothing
    // Slot 40 lies beyond the table and is ignored.
    World().JoinParticleGroups(a, 40);
    EXPECT_EQ(Query(a, ParticleGroupQuery::Count), total);
}

TEST_F(ParticleWorldTest, ABoxOfZeroHalfWidthTakesOnePixel)
{
    const int32_t slot = BoxGroup(0, 0, 0, 10);
    ASSERT_EQ(slot, 0);
    float high = 0.0f, wide = 0.0f;
    for (int32_t i = 0; i < World().GetParticleCount(); ++i) {
        wide = std::max(wide, std::fabs(PixelPosition(i).x));
        high = std::max(high, std::fabs(PixelPosition(i).y));
    }
    // The zero half width was raised to 1 pixel, so the particles stay within 1 pixel of the
    // centre line.
    EXPECT_LE(wide, 1.0001f);
    EXPECT_LE(high, 10.0001f);
    // The height is left alone: with a spacing of 2 pixels the outermost row must come close to
    // the edge at 10.
    EXPECT_GE(high, 8.0f);
}

TEST_F(ParticleWorldTest, ANinthPolygonPointIsIgnored)
{
    World().BeginParticleGroup(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0);
    World().StartParticleGroupPolygon();
    // The first eight points form an octagon that reaches 12 pixels from the centre. The ninth
    // would stretch the shape out to x = 100.
    const float points[9][2] = {{-10, -10}, {0, -12}, {10, -10}, {12, 0}, {10, 10}, {0, 12}, {-10, 10}, {-12, 0},
                                {100, 0}};
    for (const auto& p : points) World().AddParticleGroupPoint(p[0], p[1]);
    ASSERT_EQ(World().EndParticleGroup(), 0);
    // The octagon covers 480 square pixels and a particle takes 2 x 2, so about 120 are expected.
    // The bound is loose on purpose of the lattice's edges.
    EXPECT_GT(World().GetParticleCount(), 50);
    for (int32_t i = 0; i < World().GetParticleCount(); ++i) EXPECT_LE(PixelPosition(i).x, 12.0f);
}

TEST_F(ParticleWorldTest, PolygonsOfFewerThanThreeUsablePointsMakeAndDeleteNothing)
{
    World().BeginParticleGroup(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0);
    World().StartParticleGroupPolygon();
    World().AddParticleGroupPoint(0, 0);
    World().AddParticleGroupPoint(10, 0);
    EXPECT_EQ(World().EndParticleGroup(), -1);
    World().AddParticleGroupPoint(20, 0);  // on the same line
    EXPECT_EQ(World().EndParticleGroup(), -1);
    EXPECT_EQ(World().GetParticleCount(), 0);
    World().AddParticleGroupPoint(NAN, 5);
    EXPECT_EQ(World().EndParticleGroup(), -1);
    // No shape set yet in a fresh world: nothing either.
    CPhysicsWorld fresh(0.1f, 60);
    EXPECT_EQ(fresh.EndParticleGroup(), -1);

    BoxGroup(0, 0, 10, 10);
    const int32_t n = World().GetParticleCount();
    // All three points lie on the line y = x, so the polygon encloses no area.
    const float line[] = {-50, -50, 50, 50, 0, 0};
    World().DeleteParticlesInPolygon(line, 3);
    const float triangle[] = {-50, -50, 50, -50, 0, 50};
    // Deletions take effect in a step, so one has to run before the count can show whether
    // anything was marked.
    StepPhysicsWorld(room.get(), 60, false);
    EXPECT_EQ(World().GetParticleCount(), n);
    // At y = 10, the lower edge of the group, this triangle still reaches 20 pixels to either
    // side, so it covers the whole group.
    World().DeleteParticlesInPolygon(triangle, 3);
    StepPhysicsWorld(room.get(), 60, false);
    EXPECT_LT(World().GetParticleCount(), n);
}

TEST_F(ParticleWorldTest, RegionDeletionsTakeTheParticlesInsideAtTheNextStep)
{
    // Without gravity the particles stay on their places in the row.
    World().SetGravity(0, 0);
    // Particle k stands at x = 10 * k and carries k as its category, which identifies the
    // survivors after the deletion.
    for (int32_t k = 0; k < 10; ++k) World().CreateParticle(0, 10.0f * k, 0, 0, 0, 0, 1, k);
    // The last two values are half sizes, so the box ends at x = 5 and misses the particle at 10.
    World().DeleteParticlesInBox(0, 0, 5, 5);       // 0
    // The circle spans x = 19 to 41.
    World().DeleteParticlesInCircle(30, 0, 11);      // 2, 3, 4
    const float square[] = {65, -5, 85, -5, 85, 5, 65, 5};
    World().DeleteParticlesInPolygon(square, 4);     // 7, 8
    World().DeleteParticle(9);
    // The particles are only marked so far, so the count has not changed.
    EXPECT_EQ(World().GetParticleCount(), 10);
    StepPhysicsWorld(room.get(), 60, false);
    ASSERT_EQ(World().GetParticleCount(), 3);
    // The survivors close the gaps and keep their order, so an index held from before the step may
    // now name another particle.
    EXPECT_EQ(World().Fluid().UserData()[0], 1);
    EXPECT_EQ(World().Fluid().UserData()[1], 5);
    EXPECT_EQ(World().Fluid().UserData()[2], 6);
}

TEST_F(ParticleWorldTest, AGroupEmptiedByADeletionFreesItsSlot)
{
    const int32_t slot = BoxGroup(0, 0, 4, 4);
    // The group is not deleted here, only its particles. The step that removes the last of them
    // also has to give up the slot.
    World().DeleteParticlesInCircle(0, 0, 100);
    StepPhysicsWorld(room.get(), 60, false);
    EXPECT_EQ(Query(slot, ParticleGroupQuery::Count), 0.0);
    EXPECT_EQ(BoxGroup(0, 0, 4, 4), slot);
}

TEST_F(ParticleWorldTest, GroupQueriesComeBackInRoomUnits)
{
    World().SetGravity(0, 0);
    // In order: no particle flags, group flags 3, position (100, 50), angle 30 and speed (20,
    // -10).
    World().BeginParticleGroup(0, 3, 100, 50, 30, 20, -10, 0, 0, 1, 1, 0);
    World().SetParticleGroupBox(5, 5);
    const int32_t slot = World().EndParticleGroup();
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::X), 100.0, 1e-3);
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::Y), 50.0, 1e-3);
    // The centre is the mean of the particles, which can lie a little off the position because of
    // the lattice, hence the wide tolerance.
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::CentreX), 100.0, 1.0);
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::XSpeed), 20.0, 1e-3);
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::YSpeed), -10.0, 1e-3);
    // The angle reads back as the negated creation angle.
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::Angle), -30.0, 1e-3);
    const double count = Query(slot, ParticleGroupQuery::Count);
    // The box is 10 x 10 pixels with a particle every 2 pixels, so 5 x 5 = 25.
    EXPECT_EQ(count, 25.0);
    // Mass: count x density x diameter squared, in the library's units.
    EXPECT_NEAR(Query(slot, ParticleGroupQuery::Mass), count * 1.0 * 0.2 * 0.2, 1e-5);
    EXPECT_GT(Query(slot, ParticleGroupQuery::Inertia), 0.0);
    EXPECT_EQ(World().GetParticleGroupFlags(slot), 3u);
    // The new flags replace the old ones and are not added to them.
    World().SetParticleGroupFlags(slot, 1);
    EXPECT_EQ(World().GetParticleGroupFlags(slot), 1u);
    // A slot outside the table reads as 0 and raises no error.
    for (auto q : {ParticleGroupQuery::Count, ParticleGroupQuery::X, ParticleGroupQuery::Mass})
        EXPECT_EQ(Query(-1, q), 0.0);
    EXPECT_EQ(World().GetParticleGroupFlags(7), 0u);
}

TEST_F(ParticleWorldTest, SettingsReadBackWithTheirUnits)
{
    EXPECT_FLOAT_EQ(World().GetParticleRadius(), 1.0f);
    World().SetParticleRadius(5.0f);
    EXPECT_FLOAT_EQ(World().GetParticleRadius(), 5.0f);
    // The fluid gets the radius in metres: 5 pixels are 0.5.
    EXPECT_FLOAT_EQ(World().Fluid().Radius(), 0.5f);
    World().SetParticleDensity(2.0f);
    World().SetParticleDamping(0.5f);
    World().SetParticleGravityScale(-1.0f);
    World().SetParticleMaxCount(3);
    // Density, damping and gravity scale are passed through without a conversion.
    EXPECT_EQ(World().GetParticleDensity(), 2.0f);
    EXPECT_EQ(World().GetParticleDamping(), 0.5f);
    EXPECT_EQ(World().GetParticleGravityScale(), -1.0f);
    EXPECT_EQ(World().GetParticleMaxCount(), 3);
    // Creation returns the new particle's index, so three particles get 0, 1 and 2.
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(World().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), k);
    // At the maximum count a new particle is refused with -1 and no older one makes room for it.
    EXPECT_EQ(World().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), -1);
    EXPECT_EQ(World().GetParticleCount(), 3);
}

TEST_F(ParticleWorldTest, CategoryZeroChangesEveryParticleAndOthersOnlyTheirOwn)
{
    // The categories alternate 1, 2, 1, 2, so category 2 holds the particles 1 and 3.
    for (int32_t k = 0; k < 4; ++k) World().CreateParticle(0, 0, 0, 0, 0, 0, 1, k % 2 + 1);
    World().SetCategoryParticleFlags(2, kFluidWall);
    EXPECT_EQ(World().Fluid().Flags()[0], 0u);
    EXPECT_EQ(World().Fluid().Flags()[1], kFluidWall);
    World().SetCategoryParticleFlags(0, kFluidViscous);
    // The flags are replaced, so particle 1 has lost the wall flag it got above.
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(World().Fluid().Flags()[k], kFluidViscous);
    World().SetParticleFlags(2, kFluidPowder);
    // An index past the last particle is ignored.
    World().SetParticleFlags(99, kFluidPowder);
    EXPECT_EQ(World().Fluid().Flags()[2], kFluidPowder);
}

TEST_F(ParticleWorldTest, ParticlesFallWithTheFrameStepAndRestOnAStaticBody)
{
    Def(0, "ground");
    // The box has a half height of 10 around y = 100, so its top is at y = 90.
    Box(0, b2_staticBody, 0, 100, 200, 10);
    World().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0);
    Frames(150);
    const b2Vec2 p = PixelPosition(0);
    EXPECT_GT(p.y, 80.0f);
    // The particle's centre may come down to the surface itself but not through it; the small
    // excess allows for rounding.
    EXPECT_LE(p.y, 90.001f);
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
}

TEST_F(ParticleWorldTest, DataIsReadIntoTheBufferAndItsPositionPutBack)
{
    World().CreateParticle(kFluidWall, 10, 20, 30, 40, 0x332211, 0.5f, 7);
    World().CreateParticle(0, -1, -2, 0, 0, 0xFF, 1.0f, 8);
    IBuffer buffer(64, BUFFER_FIXED, 1);
    // Writing starts at the buffer's current position, so the first 4 bytes stay untouched.
    buffer.position = 4;
    // The end of the range is exclusive: 0 to 2 covers the particles 0 and 1.
    World().GetParticleData(&buffer, kParticleDataPosition, 0, 2);
    EXPECT_EQ(buffer.position, 4);
    float f[4];
    std::memcpy(f, buffer.data + 4, sizeof f);
    EXPECT_FLOAT_EQ(f[0], 10.0f);
    EXPECT_FLOAT_EQ(f[1], 20.0f);
    EXPECT_FLOAT_EQ(f[2], -1.0f);
    EXPECT_FLOAT_EQ(f[3], -2.0f);
    EXPECT_EQ(buffer.data[4 + 16], 0u) << "8 bytes a particle, nothing after";

    // 31 has the five lowest bits set and so asks for five fields at once. They follow one another
    // for a particle: flags in word 0, position in 1 and 2, velocity in 3 and 4, colour in 5 and
    // category in 6.
    World().GetParticleData(&buffer, 31, 0, 1);
    uint32_t words[8];
    std::memcpy(words, buffer.data + 4, sizeof words);
    EXPECT_EQ(words[0], kFluidWall);
    float v[2];
    std::memcpy(v, &words[3], sizeof v);
    EXPECT_FLOAT_EQ(v[0], 30.0f);
    EXPECT_FLOAT_EQ(v[1], 40.0f);
    // Alpha 0.5 is the byte 127; red 0x11, green 0x22, blue 0x33.
    EXPECT_EQ(words[5], 0x7F112233u);
    EXPECT_EQ(static_cast<int32_t>(words[6]), 7);
}

TEST_F(ParticleWorldTest, BadRangesAndGroupsReadNothing)
{
    World().CreateParticle(0, 10, 20, 0, 0, 0, 1, 0);
    IBuffer buffer(16, BUFFER_FIXED, 1);
    // In turn: a negative start, an empty range, an end past the only particle, and an end before
    // the start.
    for (auto [start, end] : {std::pair{-1, 1}, {1, 1}, {0, 2}, {0, -1}}) {
        World().GetParticleData(&buffer, 2, start, end);
        EXPECT_EQ(buffer.data[0], 0u);
    }
    // No group was made, so slot 0 is not in use.
    World().GetParticleGroupData(&buffer, 2, 0);
    EXPECT_EQ(buffer.data[0], 0u);
    // A buffer too small for the range takes what fits and stays sound.
    IBuffer small(6, BUFFER_FIXED, 1);
    // Two fields of 8 bytes each need 16 bytes, and the buffer has 6.
    World().GetParticleData(&small, 2 | 4, 0, 1);
    EXPECT_EQ(small.position, 0);
}

TEST_F(ParticleWorldTest, AGroupsDataIsItsRange)
{
    // This loose particle takes index 0, so the group's range starts at 1 and a read from the
    // beginning would return the wrong category.
    World().CreateParticle(0, 500, 500, 0, 0, 0, 1, 0);
    const int32_t slot = BoxGroup(0, 0, 2, 2, 0, 9);
    IBuffer buffer(256, BUFFER_GROW, 1);
    // Only the category is asked for, so the values lie 4 bytes apart.
    World().GetParticleGroupData(&buffer, kParticleDataCategory, slot);
    const double count = Query(slot, ParticleGroupQuery::Count);
    for (int32_t k = 0; k < static_cast<int32_t>(count); ++k) {
        int32_t category = 0;
        std::memcpy(&category, buffer.data + 4 * k, 4);
        EXPECT_EQ(category, 9);
    }
}

class ParticleWorldDrawTest : public ParticleWorldTest {
protected:
    void SetUp() override
    {
        ParticleWorldTest::SetUp();
        device_ = &testsupport::UseRecordingDevice();
        // The vertex batch is global, so it is emptied before the test's first draw.
        g_VertexBatch.count = 0;
        std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFF);
        const int32_t page = Texture_CreateFromData(64, 32, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page, 0);
        // Frame 1: a 10 x 6 image trimmed at (2, 3) on the page at (32, 0).
        const int16_t fields[2][11] = {{0, 0, 16, 16, 0, 0, 16, 16, 16, 16, int16_t(page)},
                                       {32, 0, 10, 6, 2, 3, 10, 6, 16, 16, int16_t(page)}};
        auto sprite = std::make_unique<CSprite>();
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < 11; ++k) TPageEntry_Set(&entries_[i], TPageField(k), fields[i][k]);
            // The sprite's frames point into an array of this fixture and are not allocated on
            // their own.
            sprite->frames.push_back(&entries_[i]);
        }
        sprite->frameCount = 2;
        sprite->width = sprite->height = 16;
        sprite->xOrigin = 8;
        sprite->yOrigin = 8;
        sprite_ = Sprite_Lookup(Sprite_AppendSlot(std::move(sprite)));
    }
    void TearDown() override
    {
        g_VertexBatch.count = 0;
        // The frame lists are emptied before the sprites are freed, because the entries they point
        // to belong to this fixture.
        for (int32_t i = 0; i < Sprite_Count(); ++i)
            if (CSprite* s = Sprite_Lookup(i)) s->frames.clear();
        Sprite_Free();
        ParticleWorldTest::TearDown();
        Texture_FreeAll();
    }
    std::vector<Vertex24> Drawn()
    {
        // Quads still waiting in the batch reach the device only with a flush.
        Graphics::Flush();
        std::vector<Vertex24> out;
        // Only draws made since the last call are collected, so a test can draw and check several
        // times in a row.
        for (size_t d = seen_; d < device_->draws.size(); ++d) {
            const auto& bytes = device_->draws[d].vertices;
            const size_t at = out.size();
            out.resize(at + bytes.size() / sizeof(Vertex24));
            if (!bytes.empty()) std::memcpy(out.data() + at, bytes.data(), bytes.size());
        }
        seen_ = device_->draws.size();
        return out;
    }

    gpu::RecordingDevice* device_ = nullptr;
    size_t seen_ = 0;
    TPageEntry entries_[2] = {};
    CSprite* sprite_ = nullptr;
};

TEST_F(ParticleWorldDrawTest, EachDrawnParticleIsTheTrimmedFrameAtItsPositionInItsColour)
{
    World().CreateParticle(0, 100, 50, 0, 0, 0x332211, 0.5f, 1);
    // This one fails the mask, and the next one fails the category.
    World().CreateParticle(kFluidWall, 0, 0, 0, 0, 0, 1, 1);
    World().CreateParticle(0, 0, 0, 0, 0, 0, 1, 2);
    // Mask 0: only particles whose flags are 0; category 1: only the first.
    World().DrawParticles(0, 1, sprite_, 3);  // frame 3 of 2 is frame 1
    const auto v = Drawn();
    // One quad is two triangles, six vertices. Vertex 0 is the top-left corner and vertex 4 the
    // bottom-right.
    ASSERT_EQ(v.size(), 6u);
    // Left = 100 + 2 - 8, top = 50 + 3 - 8; 10 x 6.
    EXPECT_FLOAT_EQ(v[0].x, 94.0f);
    EXPECT_FLOAT_EQ(v[0].y, 45.0f);
    EXPECT_FLOAT_EQ(v[4].x, 104.0f);
    EXPECT_FLOAT_EQ(v[4].y, 51.0f);
    // The image starts at 32 on a page 64 wide, and its right edge is at 32 + 10 = 42.
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[4].u, 42.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[4].v, 6.0f / 32.0f);
    // The vertex keeps the colour's byte order and gets the alpha byte 127 on top, whereas the
    // buffer data swaps red and blue.
    EXPECT_EQ(v[0].colour, 0x7F332211u);
    // The mask lists the flags a particle may have, so those without flags still pass, and
    // category 0 takes all of them: 3 x 6 vertices.
    World().DrawParticles(kFluidWall, 0, sprite_, -1);  // all three; frame -1 is 1
    EXPECT_EQ(Drawn().size(), 18u);
}

TEST_F(ParticleWorldDrawTest, TheExtendedDrawScalesTurnsAndColoursEveryQuadAlike)
{
    World().CreateParticle(0, 100, 50, 0, 0, 0x332211, 0.5f, 0);
    World().DrawParticlesExt(0, 0, sprite_, 1, 2.0f, 1.0f, 0.0f, 0x0000FF, 2.0f);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The offset from the origin is scaled as well: (2 - 8) * 2 = -12.
    EXPECT_FLOAT_EQ(v[0].x, 100.0f - 12.0f);
    EXPECT_FLOAT_EQ(v[4].x, 100.0f - 12.0f + 20.0f);
    // The colour and alpha of the call replace the particle's own, and an alpha of 2 is held at
    // the full 255.
    EXPECT_EQ(v[0].colour, 0xFF0000FFu);
    // The angle is in radians.
    const float quarter = 3.1415927f / 2.0f;
    World().DrawParticlesExt(0, 0, sprite_, 1, 1.0f, 1.0f, quarter, 0, 1.0f);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The top-left corner (-6, -5) turned becomes (-5, 6).
    EXPECT_NEAR(v[0].x, 95.0f, 1e-4f);
    EXPECT_NEAR(v[0].y, 56.0f, 1e-4f);
}

TEST_F(ParticleWorldDrawTest, ManyParticlesAreDrawnInBlocksTheBatchHolds)
{
    // Half the usual radius halves the spacing to 1 pixel, so the 80 x 80 box gives about 6400
    // particles.
    World().SetParticleRadius(0.5f);
    BoxGroup(0, 0, 40, 40);
    const int32_t n = World().GetParticleCount();
    // The test means something only if the particles do not fit in one batch.
    ASSERT_GT(n * 6, static_cast<int32_t>(Graphics::GetMaxBatchVertices()));
    World().DrawParticles(0, 0, sprite_, 0);
    Graphics::Flush();
    size_t total = 0;
    for (size_t d = seen_; d < device_->draws.size(); ++d) {
        const size_t count = device_->draws[d].vertices.size() / sizeof(Vertex24);
        // A block ends on a whole quad, since a quad split over two draws would lose its
        // triangles.
        EXPECT_EQ(count % 6, 0u);
        EXPECT_LE(count, Graphics::GetMaxBatchVertices());
        total += count;
    }
    // Across the blocks no particle is dropped or drawn twice.
    EXPECT_EQ(total, static_cast<size_t>(n) * 6);
}

}  // namespace
