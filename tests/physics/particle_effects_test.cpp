// Effects: the speed factor, the 35 types made once, the recipes' rounding,
// rain and snow needing a room, and the two systems coming back when gone.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frame_stats.h"
#include "game/run_state.h"
#include "particle_fixture.h"
#include "physics/particle_effects.h"
#include "room/room.h"

namespace {

// Checks the built-in effects by calling Effect_Create and reading the results back from the
// particle type and system tables. The fixture puts its own room into the global run state. Tests
// then change that room's speed and size and the measured frame count before a call, because the
// recipes depend on these values at that moment. The effects' types and their two systems, one
// above and one below, are made on demand and outlive a single call, so several tests make a
// second call to see what is reused, rewritten or made again.
class ParticleEffectsTest : public particletest::ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        room_.speed = 30;
        room_.width = 640;
        room_.height = 480;
        FpsFrameCount = 30;
        g_RunState.currentRoom = &room_;
    }
    void TearDown() override
    {
        // The room is a member of the fixture and dies with it, so the global pointer must be
        // reset here or it would dangle into the next test.
        g_RunState.currentRoom = nullptr;
        FpsFrameCount = 0;
        ParticleTest::TearDown();
    }
    // Every living particle of every system.
    int32_t AllParticles()
    {
        int32_t n = 0;
        for (int32_t s = 0; s < ParticleSystems_Length(); ++s) n += ParticleSystem_CountParticles(s);
        return n;
    }

    CRoom room_;
};

TEST_F(ParticleEffectsTest, SpeedFactorFollowsTheGameSpeedAboveThirty)
{
    struct Case {
        int32_t speed, fps;
        float factor;
    };
    // The expected factors are 30 over the room speed while the measured rate stays near it (120
    // at 110 gives 30/120 = 0.25), and 30 over the measured rate once it falls well behind (120 at
    // 100 gives 30/100 = 0.3). 60 at 20 would come to 1.5 and is held at 1.
    const Case cases[] = {
        {30, 30, 1.0f}, {60, 60, 0.5f}, {60, 20, 1.0f}, {120, 110, 0.25f}, {120, 100, 0.3f}, {120, 60, 0.5f}, {20, 60, 1.0f},
    };
    for (const Case& c : cases) {
        room_.speed = c.speed;
        FpsFrameCount = c.fps;
        EXPECT_FLOAT_EQ(EffectSpeedFactor(), c.factor) << c.speed << " at " << c.fps;
    }
    g_RunState.currentRoom = nullptr;
    EXPECT_FLOAT_EQ(EffectSpeedFactor(), 1.0f) << "no room: speed 1";
}

TEST_F(ParticleEffectsTest, TypesComeAfterTheGamesOwnAndExplosionScalesWithTheFactor)
{
    // Taking slots 0 to 2 first shows that the effects use whatever slots are free instead of
    // fixed numbers: their 35 types land in 3 to 37.
    for (int i = 0; i < 3; ++i) ParticleType_Create();
    room_.speed = 60;
    FpsFrameCount = 60;
    Effect_Create(true, 0, 100, 100, 0, 0x00FF00);
    EXPECT_EQ(ParticleType_Create(), 38) << "the effects made types 3 to 37";
    const CParticleType* first = ParticleType_Get(3);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->speed.min, 1.0f);
    EXPECT_FLOAT_EQ(first->speed.increment, -0.05f);
    // Lives of 10 and 15 steps divided by the factor 0.5.
    EXPECT_EQ(first->lifeMin, 20);
    EXPECT_EQ(first->lifeMax, 30);
    EXPECT_EQ(first->shape, 10);
    EXPECT_EQ(AllParticles(), 21) << "20 of the first type and one black one";

    // A second effect reuses the same types.
    Effect_Create(false, 1, 0, 0, 2, 0xFFFFFF);
    // The call above took slot 38, so 39 means the second effect added no types.
    EXPECT_EQ(ParticleType_Create(), 39);
}

TEST_F(ParticleEffectsTest, LivesAreDividedByTheFactorAndRoundHalvesToEven)
{
    room_.speed = 80;
    FpsFrameCount = 80;  // factor 0.375: 15 steps become 40
    Effect_Create(true, 0, 0, 0, 0, 0);
    const CParticleType* second = ParticleType_Get(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->lifeMin, 40);
    EXPECT_EQ(second->lifeMax, 40);

    // Snow lives half the room height: 240.5 steps round to 240, 241.5 to 242.
    room_.speed = 30;
    FpsFrameCount = 30;
    const struct {
        int32_t height, life;
    } cases[] = {{481, 240}, {483, 242}};
    for (const auto& c : cases) {
        room_.height = c.height;
        // The types exist already, so each call must write the life again: slot 34, the last of
        // the 35, goes from 240 to 242 as the room height changes.
        Effect_Create(true, 11, 0, 0, 0, 0);
        const CParticleType* snow = ParticleType_Get(34);
        ASSERT_NE(snow, nullptr);
        EXPECT_EQ(snow->lifeMin, c.life) << c.height;
    }
}

TEST_F(ParticleEffectsTest, RainNeedsARoomAndFallsFromAboveIt)
{
    g_RunState.currentRoom = nullptr;
    Effect_Create(true, 10, 100, 100, 2, 0xFFFFFF);
    EXPECT_EQ(AllParticles(), 0);
    g_RunState.currentRoom = &room_;
    Effect_Create(true, 10, 100, 100, 2, 0xFFFFFF);
    ASSERT_EQ(AllParticles(), 9);
    for (int32_t s = 0; s < ParticleSystems_Length(); ++s) {
        for (int32_t i = 0; i < ParticleSystem_CountParticles(s); ++i) {
            const CParticle& p = At(s, i);
            EXPECT_GE(p.x, 0.0f);
            // The range is 1.2 times the room width of 640 and starts at the left edge, wherever
            // the effect was asked for.
            EXPECT_LE(p.x, 768.0f);
            EXPECT_GE(p.y, -30.0f);
            EXPECT_LE(p.y, -10.0f);
            // A fifth of the room height: 480 / 5 = 96, with the factor at 1.
            EXPECT_EQ(p.life, 96);
        }
    }
}

TEST_F(ParticleEffectsTest, UnknownKindMakesSystemsAndTypesButNoParticles)
{
    // Kind 12 is one past snow. The system and the types are made even when the kind then matches
    // no recipe.
    Effect_Create(true, 12, 0, 0, 1, 0);
    EXPECT_EQ(AllParticles(), 0);
    EXPECT_EQ(ParticleSystems_CountUsed(), 1);
    EXPECT_EQ(ParticleTypes_CountUsed(), 35);
    Effect_Create(false, -1, 0, 0, 1, 0);
    EXPECT_EQ(ParticleSystems_CountUsed(), 2);
    EXPECT_EQ(ParticleSystem_Get(0)->depth, -100000.0f) << "above";
    EXPECT_EQ(ParticleSystem_Get(1)->depth, 100000.0f) << "below";
}

TEST_F(ParticleEffectsTest, GoneSystemsAndTypesAreMadeAgainAndClearEmptiesBoth)
{
    Effect_Create(true, 6, 10, 10, 1, 0);
    Effect_Create(false, 6, 10, 10, 1, 0);
    EXPECT_EQ(AllParticles(), 2);
    Effects_Clear();
    EXPECT_EQ(AllParticles(), 0);

    // The game destroys the above system and takes its slot for its own: the
    // next effect makes a new system instead of writing into the game's.
    ParticleSystem_Destroy(0);
    const int32_t games = NewSystem();
    ASSERT_EQ(games, 0);
    // Slot 0 exists again but now belongs to the game, so checking only that the remembered index
    // exists would put this particle into the wrong system.
    Effect_Create(true, 6, 10, 10, 1, 0);
    EXPECT_EQ(ParticleSystem_CountParticles(games), 0);
    EXPECT_EQ(AllParticles(), 1);
    Effects_Clear();
    EXPECT_TRUE(ParticleSystem_Exists(games));

    ParticleTypes_DestroyAll();
    Effect_Create(true, 6, 10, 10, 1, 0);
    EXPECT_EQ(ParticleTypes_CountUsed(), 35) << "made again after every type went";
}

}  // namespace
