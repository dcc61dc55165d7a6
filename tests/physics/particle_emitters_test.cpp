// Emitters: slots, streams, bursts and the shapes of their regions.
#include <cmath>
#include <tuple>

#include "physics/particle_fixture.h"

namespace {

using particletest::ParticleTest;

// Bursts and streams particles from an emitter and checks slots, counts and positions. Every test
// starts with one system, one type and one emitter, each in slot 0 because the base set-up empties
// the tables. It also seeds the generator, so the statistical checks start from the same state on
// each run. The region tests go through BurstAndCheck, and MeanOffset uses it to reduce a large
// burst to one number.
class ParticleEmittersTest : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        ps = NewSystem();
        type = ParticleType_Create();
        em = Emitter_Create(ps);
    }
    // Bursts n particles from the region and hands each point to check.
    template <typename Check>
    void BurstAndCheck(float x0, float x1, float y0, float y1, int32_t shape, int32_t distribution, int32_t n,
                       Check check)
    {
        // Starting from an empty system makes the count equal n and lets index k run over this
        // burst alone. The emitter survives the clearing, so em stays valid.
        ParticleSystem_ClearParticles(ps);
        Emitter_SetRegion(ps, em, x0, x1, y0, y1, shape, distribution);
        Emitter_Burst(ps, em, type, n);
        // A failed ASSERT leaves only this helper, not the calling test, but it does keep the loop
        // below from reading past the particles.
        ASSERT_EQ(ParticleSystem_CountParticles(ps), n);
        for (int32_t k = 0; k < n; ++k) check(At(ps, k).x, At(ps, k).y);
    }
    // Mean distance from the centre of the unit region, per coordinate.
    double MeanOffset(int32_t shape, int32_t distribution)
    {
        double sum = 0;
        BurstAndCheck(0, 1, 0, 1, shape, distribution, 20000, [&](float x, float y) {
            sum += std::fabs(x - 0.5) + std::fabs(y - 0.5);
        });
        // 20000 points with two coordinates each give 40000 offsets.
        return sum / 40000;
    }
    int32_t ps = -1, type = -1, em = -1;
};

TEST_F(ParticleEmittersTest, FreedSlotIsTakenFirst)
{
    EXPECT_EQ(Emitter_Create(ps), 1);
    EXPECT_EQ(Emitters_CountLive(), 2);
    Emitter_Destroy(ps, 0);
    EXPECT_FALSE(Emitter_Exists(ps, 0));
    EXPECT_EQ(Emitters_CountLive(), 1);
    EXPECT_EQ(Emitter_Create(ps), 0);
    EXPECT_TRUE(Emitter_Exists(ps, 0));
    // Slot 0 was the only hole and is filled again, so the array grows to slot 2.
    EXPECT_EQ(Emitter_Create(ps), 2);
    EXPECT_EQ(Emitter_Create(ps + 1), -1);
    EXPECT_EQ(Emitters_CountLive(), 3);
    ParticleSystem_Destroy(ps);
    EXPECT_EQ(Emitters_CountLive(), 0);
}

TEST_F(ParticleEmittersTest, BadEmitterOrSystemIsIgnored)
{
    // In turn: an emitter index below the array, one past it, a system that does not exist, and a
    // negative system.
    for (const auto& [s, e] : {std::tuple{ps, -1}, std::tuple{ps, 5}, std::tuple{ps + 1, 0}, std::tuple{-1, 0}}) {
        Emitter_Burst(s, e, type, 10);
        Emitter_SetRegion(s, e, 1, 2, 3, 4, 1, 1);
        Emitter_Clear(s, e);
        Emitter_Destroy(s, e);
        EXPECT_FALSE(Emitter_Exists(s, e));
    }
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
    EXPECT_TRUE(Emitter_Exists(ps, em));
    // A region written to the real emitter by mistake would have left xMax at 2.
    EXPECT_EQ(ParticleSystem_Get(ps)->emitters[0]->xMax, 0.0f);
}

TEST_F(ParticleEmittersTest, StreamWarnsOutsideTheArrayAndSetsDestroyedSlots)
{
    Emitter_Stream(ps + 1, 0, type, 1);
    Emitter_Stream(ps, 1, type, 1);
    EXPECT_EQ(warnings.All(),
              "part_emitter_stream :: particle system does not exist!\n"
              "part_emitter_stream :: specified emitter does not exist\n");
    Emitter_Destroy(ps, em);
    Emitter_Stream(ps, em, type, 5);
    // A destroyed emitter keeps its place in the array, so the stream stored in it can still be
    // read.
    const CParticleEmitter& e = *ParticleSystem_Get(ps)->emitters[0];
    EXPECT_EQ(e.streamNumber, 5);
    EXPECT_EQ(e.streamType, type);
    ParticleSystem_Update(ps);  // a slot not in use does not stream
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
}

TEST_F(ParticleEmittersTest, ClearResetsTheRegionAndStream)
{
    Emitter_SetRegion(ps, em, 1, 2, 3, 4, 2, 1);
    Emitter_Stream(ps, em, type, 3);
    Emitter_Clear(ps, em);
    const CParticleEmitter& e = *ParticleSystem_Get(ps)->emitters[0];
    EXPECT_EQ(e.streamNumber, 0);
    EXPECT_EQ(e.xMax, 0.0f);
    EXPECT_EQ(e.yMax, 0.0f);
    EXPECT_EQ(e.shape, 0);
    EXPECT_EQ(e.distribution, 0);
}

TEST_F(ParticleEmittersTest, NegativeBurstEmitsOneWithItsChance)
{
    for (int k = 0; k < 4000; ++k) Emitter_Burst(ps, em, type, -4);
    // Binomial(4000, 1/4): mean 1000, sd about 27.
    EXPECT_NEAR(ParticleSystem_CountParticles(ps), 1000, 120);
}

TEST_F(ParticleEmittersTest, BurstReservesExactlyAndAppendsGrowBy100)
{
    Emitter_Burst(ps, em, type, 250);
    EXPECT_EQ(ParticleSystem_Get(ps)->Capacity(), 250);
    // The array is exactly full at 250, so one more particle grows it by 100 to 350. The burst of
    // 10 then brings the count to 261, which still fits.
    Particles_Create(ps, 0, 0, type, 1);
    EXPECT_EQ(ParticleSystem_Get(ps)->Capacity(), 350);
    Emitter_Burst(ps, em, type, 10);
    EXPECT_EQ(ParticleSystem_Get(ps)->Capacity(), 350);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 261);
}

TEST_F(ParticleEmittersTest, RegionsKeepTheirPointsInside)
{
    for (const int32_t d : {0, 1, 2}) {
        BurstAndCheck(10, 30, 100, 140, kEmitterShapeRectangle, d, 2000, [](float x, float y) {
            EXPECT_TRUE(x >= 10 && x <= 30 && y >= 100 && y <= 140) << x << "," << y;
        });
        BurstAndCheck(10, 30, 100, 140, 9, d, 500, [](float x, float y) {  // unknown: a rectangle
            EXPECT_TRUE(x >= 10 && x <= 30 && y >= 100 && y <= 140) << x << "," << y;
        });
        BurstAndCheck(10, 30, 100, 140, kEmitterShapeEllipse, d, 2000, [](float x, float y) {
            // Offsets from the centre (20, 120) in units of the half axes 10 and 20, so the rim of
            // the ellipse is at 1.
            const double u = (x - 20) / 10.0, v = (y - 120) / 20.0;
            EXPECT_LE(u * u + v * v, 1.0 + 1e-5) << x << "," << y;
        });
        BurstAndCheck(10, 30, 100, 140, kEmitterShapeDiamond, d, 2000, [](float x, float y) {
            // Here the offsets are divided by the full width and height, so the rim is at 0.5: the
            // corner (30, 120) gives 10/20 + 0.
            EXPECT_LE(std::fabs(x - 20) / 20.0 + std::fabs(y - 120) / 40.0, 0.5 + 1e-5) << x << "," << y;
        });
        BurstAndCheck(10, 30, 100, 140, kEmitterShapeLine, d, 2000, [](float x, float y) {
            // The line runs from corner (10, 100) to corner (30, 140), so both coordinates are the
            // same fraction of the way: (20, 120) gives 0.5 twice.
            EXPECT_NEAR((x - 10) / 20.0, (y - 100) / 40.0, 1e-5) << x << "," << y;
        });
        // A region without width: dividing by the width would give NaN, which fails the comparison
        // with 7.
        BurstAndCheck(7, 7, 0, 50, kEmitterShapeEllipse, d, 200, [](float x, float) { EXPECT_EQ(x, 7.0f); });
    }
}

// The gaussian draws points towards the middle of the region, the inverse
// gaussian towards its edges (one coordinate at a time, the other uniform).
TEST_F(ParticleEmittersTest, DistributionsMoveThePointsAsTheySay)
{
    const double linear = MeanOffset(kEmitterShapeRectangle, 0);
    // A uniform value between 0 and 1 lies 0.25 from the middle on average.
    EXPECT_NEAR(linear, 0.25, 0.01);
    // Only one coordinate of a point is moved, so the mean over both shifts half as far as that
    // coordinate's own mean.
    EXPECT_LT(MeanOffset(kEmitterShapeRectangle, 1), linear - 0.08);
    EXPECT_GT(MeanOffset(kEmitterShapeRectangle, 2), linear + 0.04);
}

}  // namespace
