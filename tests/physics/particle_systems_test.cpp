// The system table: slots, defaults, clearing, and games of the second
// format, where a system needs a layer element.
#include "physics/particle_fixture.h"

namespace {

using particletest::ParticleTest;

using ParticleSystemsTest = ParticleTest;

TEST_F(ParticleSystemsTest, NewSystemHoldsTheDefaults)
{
    const CParticleSystem& s = *ParticleSystem_Get(NewSystem());
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.Capacity(), 0);
    EXPECT_EQ(s.EmitterCount(), 0);
    EXPECT_EQ(s.drawOldToNew, 1);
    EXPECT_EQ(s.depth, 0.0f);
    EXPECT_EQ(s.automaticUpdate, 1);
    EXPECT_EQ(s.automaticDraw, 1);
}

TEST_F(ParticleSystemsTest, DestroyedSlotIsTakenAgain)
{
    EXPECT_EQ(NewSystem(), 0);
    EXPECT_EQ(NewSystem(), 1);
    EXPECT_EQ(NewSystem(), 2);
    ParticleSystem_Destroy(1);
    EXPECT_FALSE(ParticleSystem_Exists(1));
    EXPECT_EQ(ParticleSystems_CountUsed(), 2);
    EXPECT_EQ(NewSystem(), 1);
    ParticleSystem_Destroy(-1);
    ParticleSystem_Destroy(9);
    EXPECT_EQ(ParticleSystems_CountUsed(), 3);
}

TEST_F(ParticleSystemsTest, ClearFreesEverythingAndRestoresTheDefaults)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    Particles_Create(ps, 0, 0, t, 5);
    Emitter_Create(ps);
    ParticleSystem_SetDrawOrder(ps, false);
    ParticleSystem_SetPosition(ps, 3, 4);
    ParticleSystem_SetAutomaticUpdate(ps, false);
    ParticleSystem_SetAutomaticDraw(ps, false);
    ParticleSystem_Clear(ps, true);
    const CParticleSystem& s = *ParticleSystem_Get(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
    EXPECT_EQ(s.EmitterCount(), 0);
    EXPECT_EQ(Emitters_CountLive(), 0);
    EXPECT_EQ(s.drawOldToNew, 1);
    EXPECT_EQ(s.x, 0.0f);
    EXPECT_EQ(s.automaticUpdate, 1);
    EXPECT_EQ(s.automaticDraw, 1);
}

TEST_F(ParticleSystemsTest, ClearParticlesKeepsTheEmitters)
{
    const int32_t ps = NewSystem();
    Particles_Create(ps, 0, 0, ParticleType_Create(), 5);
    Emitter_Create(ps);
    ParticleSystem_ClearParticles(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
    EXPECT_EQ(ParticleSystem_Get(ps)->Capacity(), 0);
    EXPECT_TRUE(Emitter_Exists(ps, 0));
    EXPECT_EQ(ParticleSystem_CountParticles(ps + 1), 0);
}

TEST_F(ParticleSystemsTest, FreeAllEmptiesBothTables)
{
    const int32_t ps = NewSystem();
    Particles_Create(ps, 0, 0, ParticleType_Create(), 5);
    Emitter_Create(ps);
    Particles_FreeAll();
    EXPECT_EQ(ParticleSystems_CountUsed(), 0);
    EXPECT_EQ(ParticleTypes_CountUsed(), 0);
    EXPECT_EQ(Emitters_CountLive(), 0);
    EXPECT_EQ(NewSystem(), 0);
}

// Until systems are placed on room layers, a game of the second format gets
// no element and therefore no system.
TEST_F(ParticleSystemsTest, VersionTwoGameGetsNoSystemWithoutALayerElement)
{
    GameVersion2Flag = true;
    EXPECT_EQ(ParticleSystem_Create(-1, true), -1);
    EXPECT_EQ(ParticleSystems_CountUsed(), 0);
    GameVersion2Flag = false;
}

}  // namespace

namespace {

TEST_F(ParticleSystemsTest, CreationStopsAtTheSystemLimit)
{
    // A script can ask for any number; a burst of 2^31 once tried to reserve
    // some hundred gigabytes.
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    // Filled directly: creating four million particles one by one is slow.
    CParticleSystem& filled = *ParticleSystem_Get(ps);
    filled.particles.resize(kMaxParticlesPerSystem - 2);
    filled.count = kMaxParticlesPerSystem - 2;
    for (CParticle& p : filled.particles) p.type = t;
    Particles_CreateColour(ps, 0, 0, t, 0xFF, 5);
    EXPECT_EQ(ParticleSystem_Get(ps)->count, kMaxParticlesPerSystem);
    Particles_Create(ps, 0, 0, t, INT32_MAX);
    const int32_t e = Emitter_Create(ps);
    Emitter_Burst(ps, e, t, INT32_MAX);
    EXPECT_EQ(ParticleSystem_Get(ps)->count, kMaxParticlesPerSystem);
    EXPECT_LT(ParticleSystem_Get(ps)->Capacity(), kMaxParticlesPerSystem + 100);
}

}  // namespace
