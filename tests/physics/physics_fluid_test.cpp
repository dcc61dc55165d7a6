// The particle fluid on its own over a Box2D world: pools settle level,
// bodies float, and each flag behaves as its name says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "physics/physics_fluid.h"

namespace {

// Runs the particle fluid in Box2D worlds and checks mostly outcomes within tolerances, not exact
// paths. The fixture holds a world whose gravity pulls towards larger y and a fluid of radius 0.1,
// so particles are 0.2 m across. Helpers build containers, lattices and groups, and Run then
// advances both at 60 steps a second, the world before the fluid. Results are read by particle
// index or by a group's range of indices. Those indices move when a step removes particles or when
// groups are joined, so a saved index is good only until then.
class FluidTest : public ::testing::Test {
protected:
    void SetUp() override { fluid.SetRadius(0.1f); }

    b2Body* StaticBox(float cx, float cy, float hw, float hh)
    {
        b2BodyDef def;
        def.position.Set(cx, cy);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(hw, hh);
        body->CreateFixture(&shape, 0.0f);
        return body;
    }
    // A container open at the top: floor surface at y = 10, walls at x = 0
    // and x = width (y grows downwards, as in rooms).
    void Container(float width)
    {
        // The floor's centre at 10.5 less its half height puts its top at 10. It reaches 1 m past
        // the inside on both sides, under the walls, so the corners have no gap.
        StaticBox(width * 0.5f, 10.5f, width * 0.5f + 1.0f, 0.5f);
        StaticBox(-0.5f, 5.0f, 0.5f, 6.0f);
        StaticBox(width + 0.5f, 5.0f, 0.5f, 6.0f);
    }
    // Particles on a lattice of one diameter over [x0, x1] x [y0, y1].
    void Block(float x0, float y0, float x1, float y1, uint32_t flags = 0)
    {
        // The coordinates are sums of rounded floats, so the last row or column may fall just past
        // its bound. Tests read the count from the fluid instead of working it out.
        for (float y = y0; y <= y1; y += 0.2f)
            for (float x = x0; x <= x1; x += 0.2f) {
                FluidParticleDef p;
                p.flags = flags;
                p.position.Set(x, y);
                fluid.CreateParticle(p);
            }
    }
    // `flags` go to the particles and `groupFlags` to the group as a whole. The shape is a local
    // that ends with this call, while the returned group lives on in the fluid.
    PhysicsFluidGroup* BoxGroup(float x, float y, float hw, float hh, uint32_t flags, uint32_t groupFlags,
                                float angularVelocity = 0.0f)
    {
        b2PolygonShape shape;
        shape.SetAsBox(hw, hh);
        FluidGroupDef def;
        def.flags = flags;
        def.groupFlags = groupFlags;
        def.position.Set(x, y);
        def.angularVelocity = angularVelocity;
        def.shape = &shape;
        return fluid.CreateParticleGroup(def);
    }
    void Run(float seconds)
    {
        // The added half rounds to the nearest step, so a product that lands just under a whole
        // number does not lose one: 0.5 s gives 30.5, cut to 30.
        const int32_t steps = static_cast<int32_t>(seconds * 60.0f + 0.5f);
        for (int32_t k = 0; k < steps; ++k) {
            // The bodies move first, so the fluid meets them where they stand at the end of the
            // same step.
            world.Step(1.0f / 60.0f, 10, 10);
            fluid.Step(world, 1.0f / 60.0f);
        }
    }
    // The top of the fluid in columns of 0.5 m: the highest particle of each.
    std::map<int, float> SurfaceByColumn() const
    {
        std::map<int, float> top;
        for (int32_t i = 0; i < fluid.ParticleCount(); ++i) {
            const b2Vec2 p = fluid.Positions()[i];
            // Rounding down keeps a particle that got through the left wall apart: x = -0.1 gives
            // column -1, where a plain cast would give 0.
            const int column = static_cast<int>(std::floor(p.x / 0.5f));
            // A new column starts with this particle's y; an existing one keeps the smaller y,
            // which is the higher point.
            auto [it, fresh] = top.emplace(column, p.y);
            if (!fresh) it->second = std::min(it->second, p.y);
        }
        return top;
    }
    // The greatest distance between two particles of [first, last), or 0 for fewer than two.
    // Moving or turning the whole set does not change it, so it can be compared before and after a
    // fall.
    float Spread(int32_t first, int32_t last) const
    {
        float spread = 0.0f;
        for (int32_t i = first; i < last; ++i)
            for (int32_t j = i + 1; j < last; ++j)
                spread = std::max(spread, b2Distance(fluid.Positions()[i], fluid.Positions()[j]));
        return spread;
    }

    b2World world{b2Vec2(0.0f, 10.0f)};
    PhysicsFluid fluid;
};

TEST_F(FluidTest, SettingsStartAtTheirDefaults)
{
    // A separate fluid is needed, as SetUp has already changed the radius of the shared one.
    PhysicsFluid fresh;
    EXPECT_EQ(fresh.Radius(), 1.0f);
    EXPECT_EQ(fresh.Density(), 1.0f);
    EXPECT_EQ(fresh.Damping(), 1.0f);
    EXPECT_EQ(fresh.GravityScale(), 1.0f);
    // Zero means no limit: the other tests create particles without setting a maximum.
    EXPECT_EQ(fresh.MaxCount(), 0);
    EXPECT_EQ(fresh.ParticleCount(), 0);
}

TEST_F(FluidTest, ParticlesPouredIntoAStaticBoxSettleIntoALevelPool)
{
    Container(6.0f);
    // About 10 columns by 25 rows fill only the left third, so the fluid has to flow to cover the
    // floor. Some 250 particles at 0.04 square metres each make a pool about 1.7 m deep over 6 m,
    // hence the bound of 8.0 on y below.
    Block(0.2f, 5.0f, 2.0f, 9.8f);
    const int32_t count = fluid.ParticleCount();
    Run(5.0f);
    ASSERT_EQ(fluid.ParticleCount(), count);
    const auto top = SurfaceByColumn();
    // The names go by height, not by number: `high` is the smallest y and `low` the largest.
    float high = 1e9f, low = -1e9f;
    for (const auto& [column, y] : top) {
        if (column < 1 || column > 10) continue;  // the corners
        high = std::min(high, y);
        low = std::max(low, y);
    }
    // The pool covers the whole floor and its surface is level to about two
    // diameters.
    EXPECT_EQ(top.size(), 12u);
    EXPECT_LT(low - high, 0.4f);
    float speed = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        EXPECT_GT(fluid.Positions()[i].y, 8.0f);
        EXPECT_LE(fluid.Positions()[i].y, 10.0f);
        speed += fluid.Velocities()[i].Length();
    }
    // What motion is left is a ripple.
    EXPECT_LT(speed / static_cast<float>(count), 0.2f);
}

TEST_F(FluidTest, ADeepPoolComesToRestUnderItsOwnWeight)
{
    // 20 columns by 100 rows of particles 0.1 m apart: a pool 10 m deep.
    fluid.SetRadius(0.05f);
    Container(2.0f);
    for (int32_t row = 0; row < 100; ++row)
        for (int32_t column = 0; column < 20; ++column) {
            FluidParticleDef p;
            p.position.Set(0.05f + 0.1f * static_cast<float>(column), 9.95f - 0.1f * static_cast<float>(row));
            fluid.CreateParticle(p);
        }
    Run(4.0f);
    float fastest = 0.0f;
    for (int32_t i = 0; i < fluid.ParticleCount(); ++i) {
        // The fastest particle is taken, not the mean, so a single one shooting out is enough to
        // fail.
        fastest = std::max(fastest, fluid.Velocities()[i].Length());
        EXPECT_GE(fluid.Positions()[i].x, 0.0f);
        EXPECT_LE(fluid.Positions()[i].x, 2.0f);
        EXPECT_LE(fluid.Positions()[i].y, 10.0f);
    }
    EXPECT_LT(fastest, 1.0f);
    // This bounds the work as well as the motion: the last step must report two iterations or
    // fewer.
    EXPECT_LE(fluid.LastIterations(), 2);
}

TEST_F(FluidTest, ADynamicBoxDroppedIntoThePoolIsSlowedAndFloats)
{
    Container(6.0f);
    Block(0.2f, 8.2f, 5.8f, 9.8f);
    // The pool settles before the box exists, so the box falls into still water.
    Run(2.0f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(3.0f, 6.0f);
    b2Body* box = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.4f, 0.4f);
    // Half the fluid's default density of 1, so the box should float. Lying on the floor its
    // centre would be at 9.6, which the 9.3 below rules out.
    box->CreateFixture(&shape, 0.5f);
    Run(4.0f);
    // The box rests in the water, well above the floor, and has stopped.
    EXPECT_LT(box->GetPosition().y, 9.3f);
    EXPECT_GT(box->GetPosition().y, 7.5f);
    EXPECT_LT(box->GetLinearVelocity().Length(), 0.3f);
}

TEST_F(FluidTest, AWallParticleNeverMovesAndOthersRestOnIt)
{
    for (float x = 0.0f; x <= 2.0f; x += 0.2f) {
        FluidParticleDef wall;
        wall.flags = kFluidWall;
        wall.position.Set(x, 5.0f);
        fluid.CreateParticle(wall);
    }
    FluidParticleDef drop;
    drop.position.Set(1.0f, 4.0f);
    // Indices are given in order of creation, so this one also equals the number of wall
    // particles, and the loop below covers exactly those.
    const int32_t dropped = fluid.CreateParticle(drop);
    Run(2.0f);
    for (int32_t i = 0; i < dropped; ++i) {
        EXPECT_FLOAT_EQ(fluid.Positions()[i].y, 5.0f);
        EXPECT_EQ(fluid.Velocities()[i].LengthSquared(), 0.0f);
    }
    EXPECT_LT(fluid.Positions()[dropped].y, 5.0f);
    // Resting one diameter above the wall would be y = 4.8; the range allows for some overlap or
    // lift.
    EXPECT_GT(fluid.Positions()[dropped].y, 4.6f);
}

TEST_F(FluidTest, AZombieLeavesAtTheNextStepAndTheIndicesCloseUp)
{
    // Without gravity, and with particles 1 m apart, nothing moves, so positions can be compared
    // after the step.
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    for (int32_t k = 0; k < 5; ++k) {
        FluidParticleDef p;
        p.position.Set(static_cast<float>(k), 0.0f);
        p.userData = k;
        // One particle is born a zombie and another is marked later by DestroyParticle; both must
        // leave by the same route.
        p.flags = k == 3 ? kFluidZombie : 0u;
        fluid.CreateParticle(p);
    }
    fluid.DestroyParticle(1);
    // Marking removes nothing yet. Indices and count stay valid until the step, which then keeps
    // the survivors in order: 0, 2, 4.
    EXPECT_EQ(fluid.ParticleCount(), 5);
    EXPECT_TRUE(fluid.Flags()[1] & kFluidZombie);
    fluid.Step(world, 1.0f / 60.0f);
    ASSERT_EQ(fluid.ParticleCount(), 3);
    EXPECT_EQ(fluid.UserData()[0], 0);
    EXPECT_EQ(fluid.UserData()[1], 2);
    EXPECT_EQ(fluid.UserData()[2], 4);
    EXPECT_FLOAT_EQ(fluid.Positions()[2].x, 4.0f);
}

TEST_F(FluidTest, ARigidGroupKeepsItsShapeWhileFallingAndTurning)
{
    PhysicsFluidGroup* group = BoxGroup(0.0f, 0.0f, 0.5f, 0.3f, 0, kFluidGroupRigid, 2.0f);
    ASSERT_NE(group, nullptr);
    const int32_t n = group->ParticleCount();
    ASSERT_GT(n, 10);
    std::vector<float> before;
    for (int32_t j = 1; j < n; ++j) before.push_back(b2Distance(fluid.Positions()[0], fluid.Positions()[j]));
    Run(1.0f);
    // A free fall of 1 s at 10 m/s² covers about 5 m. A turn of 2 radians a second for the same
    // time gives the angle of 2 below.
    EXPECT_GT(group->Centre().y, 4.0f);
    EXPECT_NEAR(group->Angle(), 2.0f, 0.1f);
    EXPECT_NEAR(group->AngularVelocity(), 2.0f, 0.05f);
    // Distances start at particle 1, so the one for particle j is stored at j - 1.
    for (int32_t j = 1; j < n; ++j)
        EXPECT_NEAR(b2Distance(fluid.Positions()[0], fluid.Positions()[j]), before[static_cast<size_t>(j - 1)], 1e-3f);
}

TEST_F(FluidTest, ARigidGroupLandsOnTheFloorInOnePiece)
{
    Container(6.0f);
    PhysicsFluidGroup* group = BoxGroup(3.0f, 8.0f, 0.5f, 0.3f, 0, kFluidGroupRigid, 1.0f);
    const float spread = Spread(group->FirstIndex(), group->LastIndex());
    Run(3.0f);
    EXPECT_NEAR(Spread(group->FirstIndex(), group->LastIndex()), spread, 1e-2f);
    // LastIndex is one past the group's last particle.
    for (int32_t i = group->FirstIndex(); i < group->LastIndex(); ++i) EXPECT_LE(fluid.Positions()[i].y, 10.001f);
    EXPECT_LT(group->LinearVelocity().Length(), 0.2f);
}

TEST_F(FluidTest, AnElasticGroupSpringsBackAfterHittingTheFloor)
{
    Container(6.0f);
    PhysicsFluidGroup* group = BoxGroup(3.0f, 6.0f, 0.6f, 0.6f, kFluidElastic, 0);
    const float spread = Spread(group->FirstIndex(), group->LastIndex());
    Run(4.0f);
    // Lying flat on the floor, a box of half height 0.6 has its centre at 9.4; the looser bound
    // leaves room for a tilt.
    EXPECT_GT(group->Centre().y, 8.8f);
    EXPECT_NEAR(Spread(group->FirstIndex(), group->LastIndex()), spread, spread * 0.1f);
}

TEST_F(FluidTest, SpringParticlesKeepTheirDistancesWhereWaterSpreads)
{
    Container(6.0f);
    PhysicsFluidGroup* springs = BoxGroup(1.5f, 8.0f, 0.6f, 0.6f, kFluidSpring, 0);
    PhysicsFluidGroup* water = BoxGroup(4.5f, 8.0f, 0.6f, 0.6f, 0, 0);
    // Both groups start as the same box, so one starting spread serves as the measure for both.
    const float spread = Spread(springs->FirstIndex(), springs->LastIndex());
    Run(3.0f);
    EXPECT_NEAR(Spread(springs->FirstIndex(), springs->LastIndex()), spread, spread * 0.15f);
    EXPECT_GT(Spread(water->FirstIndex(), water->LastIndex()), spread * 1.3f);
}

TEST_F(FluidTest, TensileParticlesAtTheSurfacePullTogetherWhereWaterDoesNot)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    // The flag value doubles as the pair's y, which keeps the two pairs on separate lines.
    // Particles 0 and 1 are the tensile pair, 2 and 3 the water.
    for (uint32_t flags : {kFluidTensile, kFluidWater}) {
        FluidParticleDef p;
        p.flags = flags;
        p.position.Set(0.0f, static_cast<float>(flags));
        fluid.CreateParticle(p);
        // 0.15 m is less than one diameter, so the two particles of a pair are in contact from the
        // start.
        p.position.x = 0.15f;
        fluid.CreateParticle(p);
    }
    Run(0.5f);
    EXPECT_LT(b2Distance(fluid.Positions()[0], fluid.Positions()[1]), 0.14f);
    EXPECT_FLOAT_EQ(b2Distance(fluid.Positions()[2], fluid.Positions()[3]), 0.15f);
}

TEST_F(FluidTest, AGroupThrownAtASolidGroupDoesNotPassIntoIt)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    // Each call builds its own fluid, so the runs differ only in the target's flags. The shared
    // world has no bodies in this test.
    auto thrown = [this](uint32_t targetFlags) {
        PhysicsFluid f;
        f.SetRadius(0.1f);
        f.SetDamping(0.0f);  // only pressure, which gives way to a fast throw
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        FluidGroupDef def;
        def.shape = &shape;
        def.groupFlags = targetFlags;
        PhysicsFluidGroup* target = f.CreateParticleGroup(def);
        def.groupFlags = 0;
        // The thrown box spans -1.7 to -0.7 and the target begins at -0.5. At 8 m/s, 20 steps
        // cover about 2.7 m, enough to cross the gap and go well in if nothing stops it.
        def.position.Set(-1.2f, 0.0f);
        def.linearVelocity.Set(8.0f, 0.0f);
        f.CreateParticleGroup(def);
        for (int32_t k = 0; k < 20; ++k) f.Step(world, 1.0f / 60.0f);
        // Thrown particles that got past the target's front.
        float front = 1e9f;
        // The front is measured after the steps, as the hit may have moved the target.
        for (int32_t i = target->FirstIndex(); i < target->LastIndex(); ++i)
            front = std::min(front, f.Positions()[i].x);
        int32_t inside = 0;
        for (int32_t i = 0; i < f.ParticleCount(); ++i)
            if (f.GroupOf(i) != target && f.Positions()[i].x > front + 0.1f) ++inside;
        return inside;
    };
    EXPECT_EQ(thrown(kFluidGroupSolid), 0);
    // The plain target is the control: it shows that the throw is fast enough to get in when the
    // group is not solid.
    EXPECT_GT(thrown(0), 5);
}

TEST_F(FluidTest, TwoTouchingColourMixingGroupsBlend)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    FluidGroupDef def;
    def.flags = kFluidColourMixing;
    def.shape = &shape;
    def.colour = {255, 0, 0, 255};
    def.position.Set(0.0f, 0.0f);
    fluid.CreateParticleGroup(def);
    def.colour = {0, 0, 255, 255};
    // Two boxes of half width 0.5 with centres 0.95 apart overlap by 0.05, so their edge particles
    // touch.
    def.position.Set(0.95f, 0.0f);
    fluid.CreateParticleGroup(def);
    Run(0.5f);
    int32_t blended = 0;
    for (int32_t i = 0; i < fluid.ParticleCount(); ++i) {
        const FluidColour c = fluid.Colours()[i];
        // Each group starts with 0 in the other's channel, so a particle can have both red and
        // blue only by mixing.
        if (c.r > 40 && c.b > 40) ++blended;
    }
    EXPECT_GT(blended, 4);
}

TEST_F(FluidTest, ViscousParticlesSpreadMoreSlowlyThanWater)
{
    // Each run has its own world and fluid. The floor is wide and has no walls, so the spread is
    // limited by the fluid alone.
    auto spreadAfter = [](uint32_t flags) {
        b2World w(b2Vec2(0.0f, 10.0f));
        PhysicsFluid f;
        f.SetRadius(0.1f);
        b2BodyDef def;
        def.position.Set(0.0f, 10.5f);
        b2Body* floor = w.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(20.0f, 0.5f);
        floor->CreateFixture(&shape, 0.0f);
        for (float y = 8.0f; y <= 9.8f; y += 0.2f)
            for (float x = -0.6f; x <= 0.6f; x += 0.2f) {
                FluidParticleDef p;
                p.flags = flags;
                p.position.Set(x, y);
                f.CreateParticle(p);
            }
        for (int32_t k = 0; k < 60; ++k) {
            w.Step(1.0f / 60.0f, 10, 10);
            f.Step(w, 1.0f / 60.0f);
        }
        float width = 0.0f;
        for (int32_t i = 0; i < f.ParticleCount(); ++i) width = std::max(width, std::fabs(f.Positions()[i].x));
        return width;
    };
    // Water must get more than a fifth further: if the viscous fluid reaches 2.0 m from the
    // middle, water has to pass 2.4 m.
    EXPECT_LT(spreadAfter(kFluidViscous) * 1.2f, spreadAfter(kFluidWater));
}

TEST_F(FluidTest, TheMaximumCountStopsCreationAndAGroupTakesWhatFits)
{
    fluid.SetMaxCount(10);
    FluidParticleDef p;
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(fluid.CreateParticle(p), k);
    PhysicsFluidGroup* group = BoxGroup(0.0f, 0.0f, 1.0f, 1.0f, 0, 0);
    ASSERT_NE(group, nullptr);
    // Four of the ten places are taken, so a box with room for far more gets the six that are
    // left. A full fluid then answers -1.
    EXPECT_EQ(group->ParticleCount(), 6);
    EXPECT_EQ(fluid.CreateParticle(p), -1);
}

TEST_F(FluidTest, AGroupIsLaidOnALatticeOfOneDiameterWithItsTransform)
{
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.3f);
    FluidGroupDef def;
    def.shape = &shape;
    def.position.Set(10.0f, 20.0f);
    def.angle = 0.5f;
    def.linearVelocity.Set(1.0f, 2.0f);
    def.userData = 7;
    def.colour = {1, 2, 3, 4};
    PhysicsFluidGroup* g = fluid.CreateParticleGroup(def);
    ASSERT_NE(g, nullptr);
    // A box of 1.0 by 0.6 m at 0.2 m spacing holds 5 by 3 points. Each weighs density 1 times the
    // diameter squared, 0.04, which gives the mass of 0.6 checked below.
    EXPECT_EQ(g->ParticleCount(), 5 * 3);
    EXPECT_NEAR(g->Centre().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(g->Angle(), 0.5f);
    EXPECT_FLOAT_EQ(g->Position().x, 10.0f);
    EXPECT_FLOAT_EQ(g->Mass(), 15.0f * 0.04f);
    for (int32_t i = g->FirstIndex(); i < g->LastIndex(); ++i) {
        EXPECT_EQ(fluid.UserData()[i], 7);
        EXPECT_EQ(fluid.Colours()[i].g, 2);
        EXPECT_FLOAT_EQ(fluid.Velocities()[i].y, 2.0f);
    }
}

TEST_F(FluidTest, JoiningGathersTheSecondGroupAfterTheFirstAndKeepsRangesContiguous)
{
    world.SetGravity(b2Vec2(0.0f, 0.0f));
    PhysicsFluidGroup* a = BoxGroup(0.0f, 0.0f, 0.2f, 0.2f, 0, 0);
    // This particle lies between the two groups by index, so joining them has to move it out of
    // the way.
    FluidParticleDef loose;
    loose.userData = 99;
    fluid.CreateParticle(loose);
    PhysicsFluidGroup* b = BoxGroup(5.0f, 0.0f, 0.2f, 0.2f, 0, 0);
    // Both counts are taken before the join, which leaves only the first group.
    const int32_t na = a->ParticleCount(), nb = b->ParticleCount();
    std::vector<PhysicsFluidGroup*> told;
    fluid.SetGroupDestroyedHook([&](PhysicsFluidGroup* g) { told.push_back(g); });
    fluid.JoinParticleGroups(a, b);
    EXPECT_EQ(fluid.GroupCount(), 1);
    EXPECT_EQ(a->ParticleCount(), na + nb);
    EXPECT_EQ(a->FirstIndex(), 0);
    EXPECT_EQ(fluid.UserData()[na + nb], 99);
    EXPECT_GT(fluid.Positions()[na].x, 4.0f);
    // Destroying the group's particles takes the group at the next step.
    fluid.DestroyParticlesInGroup(a);
    fluid.Step(world, 1.0f / 60.0f);
    EXPECT_EQ(fluid.ParticleCount(), 1);
    EXPECT_EQ(fluid.GroupCount(), 0);
    // The hook is told neither of a group taken in by a join nor of one emptied through
    // DestroyParticlesInGroup; the next test has the case that is reported.
    EXPECT_TRUE(told.empty());
}

TEST_F(FluidTest, AGroupEmptiedByARegionDeletionIsDestroyedAndReported)
{
    PhysicsFluidGroup* g = BoxGroup(0.0f, 0.0f, 0.3f, 0.3f, 0, 0);
    std::vector<PhysicsFluidGroup*> told;
    fluid.SetGroupDestroyedHook([&](PhysicsFluidGroup* gone) { told.push_back(gone); });
    b2CircleShape circle;
    circle.m_radius = 2.0f;
    // The call returns how many particles it marked. They stay in the group until the step, so its
    // own count can still be read here.
    EXPECT_EQ(fluid.DestroyParticlesInShape(circle, b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f))), g->ParticleCount());
    fluid.Step(world, 1.0f / 60.0f);
    ASSERT_EQ(told.size(), 1u);
    // Only the address is compared, as the group itself has been destroyed by now.
    EXPECT_EQ(told[0], g);
    EXPECT_EQ(fluid.GroupCount(), 0);
}

TEST_F(FluidTest, NeighboursAreFoundOnceWithinOneDiameter)
{
    // A 3 x 3 lattice at 0.15 m: 12 straight and 8 diagonal pairs (0.212 m is
    // beyond one diameter of 0.2 m, so only the 12).
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            FluidParticleDef p;
            p.position.Set(static_cast<float>(x) * 0.15f, static_cast<float>(y) * 0.15f);
            fluid.CreateParticle(p);
        }
    EXPECT_EQ(fluid.FindContacts(), 12);
    fluid.SetRadius(0.11f);
    // The diameter is now 0.22 m, just over the diagonal of 0.212 m, so the 8 diagonal pairs join
    // the 12. Lattice points two apart, at 0.3 m, stay out.
    EXPECT_EQ(fluid.FindContacts(), 20);
}

TEST_F(FluidTest, NumbersThatAreNotFiniteMakeNothing)
{
    FluidParticleDef p;
    p.position.Set(NAN, 0.0f);
    EXPECT_EQ(fluid.CreateParticle(p), -1);
    b2PolygonShape huge;
    // These extents are finite, but the lattice would have about 10,000,000,000 points a side,
    // more than a 32-bit count can hold.
    huge.SetAsBox(1e9f, 1e9f);
    FluidGroupDef def;
    def.shape = &huge;
    EXPECT_EQ(fluid.CreateParticleGroup(def), nullptr);
    huge.SetAsBox(300.0f, 300.0f);  // 3,000 x 3,000 lattice points
    // A lattice of nine million points is refused whole, even with no maximum set, and the count
    // below shows that no particles are left behind.
    EXPECT_EQ(fluid.CreateParticleGroup(def), nullptr);
    EXPECT_EQ(fluid.ParticleCount(), 0);
}

}  // namespace
