// The particle update: single-particle steps against hand-computed values,
// spawn and death chains, compaction, streams and the automatic update.
#include <cmath>

#include "physics/particle_fixture.h"
#include "support/raised_message.h"
#include "vm/runtime_error.h"
#include "objmodel/exceptions.h"

namespace {

using particletest::ParticleTest;

// Checks what a pass of the particle update does to motion, age, spawning and removal, mostly
// against values worked out by hand. SetUp makes a fresh system and a fresh type for each test and
// keeps their indices in ps and type. A test sets up the type, puts particles into the system,
// runs ParticleSystem_Update and reads the particles back by index through At. Particles are
// looked up again after an update, because spawning and removal change what an index refers to.
class ParticleUpdateTest : public ParticleTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the system and the type are created on top of it.
        ParticleTest::SetUp();
        ps = NewSystem();
        type = ParticleType_Create();
    }
    // One particle of the type at (x, y) with the given motion.
    CParticle& One(float x, float y, float speed, float direction)
    {
        Particles_Create(ps, x, y, type, 1);
        // New particles go to the end of the list, so the one just made sits at count - 1: with
        // three particles in the system it is index 2.
        CParticle& p = At(ps, ParticleSystem_CountParticles(ps) - 1);
        p.speed = speed;
        p.direction = direction;
        // A fixed phase puts the wiggle waves at a known point, which the hand-computed wiggle
        // values below depend on.
        p.wigglePhase = 0;
        return p;
    }
    // Scans the whole system and compares type indices, so a test with mixed types need not know
    // where the spawned particles landed.
    int32_t CountOfType(int32_t t)
    {
        int32_t n = 0;
        for (int32_t k = 0; k < ParticleSystem_CountParticles(ps); ++k) n += At(ps, k).type == t ? 1 : 0;
        return n;
    }
    int32_t ps = -1, type = -1;
};

// The one particle reaches its life in the first pass and is replaced by three debris particles.
// They join the list while the pass is still running and are visited by it too, which is why they
// already have age 1.
TEST_F(ParticleUpdateTest, LifeOneWithDeathThreeLeavesThreeDeathParticlesAgedOneStep)
{
    const int32_t debris = ParticleType_Create();
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 3, debris);
    Particles_Create(ps, 4, 5, type, 1);
    ParticleSystem_Update(ps);
    ASSERT_EQ(ParticleSystem_CountParticles(ps), 3);
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(At(ps, k).type, debris);
        EXPECT_EQ(At(ps, k).age, 1);
        // The debris start where the parent died, at x = 4, and their own step records that as the
        // previous position.
        EXPECT_EQ(At(ps, k).xPrevious, 4.0f);
    }
}

// A life of 3 lasts three updates: the ages after the first two are 1 and 2, and the third reaches
// 3 and removes the particle.
TEST_F(ParticleUpdateTest, LifeCountsItsSteps)
{
    ParticleType_SetLife(type, 3, 3);
    Particles_Create(ps, 0, 0, type, 1);
    ParticleSystem_Update(ps);
    ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 1);
    EXPECT_EQ(At(ps, 0).age, 2);
    ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
}

TEST_F(ParticleUpdateTest, StepTypeEqualToItsOwnRaises)
{
    ParticleType_SetStep(type, 1, type);
    Particles_Create(ps, 0, 0, type, 1);
    // The handler passed last resets the script exception state, so the error raised here is not
    // left behind for later code.
    const std::string message = testsupport::RaisedMessage([&] { ParticleSystem_Update(ps); }, "(nothing raised)",
                                                           [](const QvZSLException&) { ScriptException_Reset(); });
    EXPECT_EQ(message, "Error: a particle cannot spawn another of the same type");
    // The raise comes before any spawn, and the particle that caused it stays in the system.
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 1);
}

// A pass that ends in the error still removes the particles that died before
// it, so they do not die and spawn again in the next pass.
TEST_F(ParticleUpdateTest, PassEndedByTheErrorStillRemovesTheDead)
{
    const int32_t looping = ParticleType_Create();
    const int32_t debris = ParticleType_Create();
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 1, debris);
    ParticleType_SetStep(looping, 1, looping);
    // The dying particle is created first so that the pass reaches it, and spawns its debris,
    // before the looping particle raises.
    Particles_Create(ps, 0, 0, type, 1);
    Particles_Create(ps, 0, 0, looping, 1);
    const auto update = [&] {
        testsupport::RaisedMessage([&] { ParticleSystem_Update(ps); }, "",
                                   [](const QvZSLException&) { ScriptException_Reset(); });
    };
    update();
    EXPECT_EQ(CountOfType(type), 0);
    EXPECT_EQ(CountOfType(debris), 1);
    // The looping particle is still there, so this pass ends in the error as well. Had the dead
    // particle stayed in the list, it would die again here and the debris count would be 2.
    update();
    EXPECT_EQ(CountOfType(debris), 1);
}

// With errors suppressed the pass does not throw but sets SuppressedErrorRaised. The offending
// particle spawns nothing, and the one after it still gets its turn and spawns its two sparks.
TEST_F(ParticleUpdateTest, SuppressedSameTypeErrorSpawnsNothingAndGoesOn)
{
    const int32_t other = ParticleType_Create();
    const int32_t spark = ParticleType_Create();
    ParticleType_SetStep(type, 2, type);
    ParticleType_SetStep(other, 2, spark);
    Particles_Create(ps, 0, 0, type, 1);
    Particles_Create(ps, 0, 0, other, 1);
    ErrorsSuppressed = true;
    ParticleSystem_Update(ps);
    // The flag is global, so it is switched off before the checks.
    ErrorsSuppressed = false;
    EXPECT_TRUE(SuppressedErrorRaised);
    EXPECT_EQ(CountOfType(type), 1);
    EXPECT_EQ(CountOfType(spark), 2);
}

TEST_F(ParticleUpdateTest, NegativeStepNumberSpawnsWithItsChance)
{
    const int32_t spark = ParticleType_Create();
    // Both lives are far longer than the 100 updates, so no particle dies: the 100 parents get a
    // chance in each update, and each spark is still there to be counted at the end.
    ParticleType_SetLife(type, 1000, 1000);
    ParticleType_SetStep(type, -10, spark);
    ParticleType_SetLife(spark, 1000, 1000);
    Particles_Create(ps, 0, 0, type, 100);
    for (int k = 0; k < 100; ++k) ParticleSystem_Update(ps);
    // 10,000 chances of one in ten: mean 1000, sd 30.
    EXPECT_NEAR(CountOfType(spark), 1000, 150);
}

TEST_F(ParticleUpdateTest, NegativeDeathNumberSpawnsWithItsChance)
{
    const int32_t debris = ParticleType_Create();
    // Each parent dies in the first pass, so one update gives exactly 4000 chances, one for each
    // death.
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, -4, debris);
    Particles_Create(ps, 0, 0, type, 4000);
    ParticleSystem_Update(ps);
    // A number of -4 means one chance in four: 4000 deaths give a mean of 1000 with a standard
    // deviation of about 27, so the tolerance of 120 is more than four deviations wide.
    EXPECT_NEAR(CountOfType(debris), 1000, 120);
}

TEST_F(ParticleUpdateTest, EndlessChainsStopAtTheSpawnBudget)
{
    // Dying at life 1 into itself: every new particle dies in the same pass.
    ParticleType_SetLife(type, 1, 1);
    // Unlike a step type, a death type may be the particle's own type without raising an error.
    // Only the spawn budget ends this chain.
    ParticleType_SetDeath(type, 1, type);
    Particles_Create(ps, 0, 0, type, 1);
    ParticleSystem_Update(ps);
    // The last particle spawned within the budget dies as well, with no successor, so the system
    // ends up empty.
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
    // Two types stepping each other: the pass stops spawning at the budget.
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_SetStep(a, 1, b);
    ParticleType_SetStep(b, 1, a);
    // Each visited particle adds one of the other type at the end of the list, where the same pass
    // finds it. Nothing dies here, so the total is the first particle plus the whole budget.
    Particles_Create(ps, 0, 0, a, 1);
    ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 1 + kParticleSpawnBudget);
}

// One particle dies into 2 of mid, and each of those dies into 2 of last, giving 4 in a single
// pass. The dead of the first two generations are gone, so 4 is also the total.
TEST_F(ParticleUpdateTest, FiniteChainsAreVisitedInTheSamePass)
{
    const int32_t mid = ParticleType_Create(), last = ParticleType_Create();
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 2, mid);
    ParticleType_SetLife(mid, 1, 1);
    ParticleType_SetDeath(mid, 2, last);
    Particles_Create(ps, 0, 0, type, 1);
    ParticleSystem_Update(ps);
    EXPECT_EQ(CountOfType(last), 4);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 4);
}

TEST_F(ParticleUpdateTest, CompactionKeepsTheOrderOfTheLiving)
{
    for (int k = 0; k < 6; ++k) {
        CParticle& p = One(static_cast<float>(k), 0, 0, 0);
        // Life is set on the particle itself, not on the type, so neighbours can differ: those at
        // even x die in the first update and those at odd x live on. The survivors must come out
        // as 1, 3, 5.
        p.life = k % 2 == 0 ? 1 : 50;
    }
    ParticleSystem_Update(ps);
    ASSERT_EQ(ParticleSystem_CountParticles(ps), 3);
    EXPECT_EQ(At(ps, 0).x, 1.0f);
    EXPECT_EQ(At(ps, 1).x, 3.0f);
    EXPECT_EQ(At(ps, 2).x, 5.0f);
}

// The increment is applied before the move: speed 2 becomes 1 and x goes from 10 to 11, not 12. In
// the second update the speed becomes 0 and the particle stands still.
TEST_F(ParticleUpdateTest, SpeedIncrementMovesThenStands)
{
    ParticleType_SetSpeed(type, 2, 2, -1, 0);
    One(10, 10, 2, 0);
    ParticleSystem_Update(ps);
    EXPECT_FLOAT_EQ(At(ps, 0).x, 11.0f);
    EXPECT_EQ(At(ps, 0).xPrevious, 10.0f);
    ParticleSystem_Update(ps);
    EXPECT_FLOAT_EQ(At(ps, 0).x, 11.0f);
    EXPECT_EQ(At(ps, 0).speed, 0.0f);
}

// Direction 270 points down the screen, where y grows. Gravity of 0.5 is added before each move,
// so the four steps are 0.5, 1, 1.5 and 2, and y ends at 5.
TEST_F(ParticleUpdateTest, GravityAddsAsAVector)
{
    ParticleType_SetGravity(type, 0.5f, 270.0f);
    One(0, 0, 0, 0);
    float y = 0;
    for (const float speed : {0.5f, 1.0f, 1.5f, 2.0f}) {
        ParticleSystem_Update(ps);
        y += speed;
        EXPECT_NEAR(Particle_Direction(At(ps, 0)), 270.0f, 1e-4);
        EXPECT_NEAR(At(ps, 0).speed, speed, 1e-6);
        EXPECT_NEAR(At(ps, 0).y, y, 1e-5);
        EXPECT_NEAR(At(ps, 0).x, 0.0f, 1e-5);
    }
}

TEST_F(ParticleUpdateTest, GravityWrapsTheDirection)
{
    struct Case {
        float direction, speed, gravity, gravityDirection, expected;
    };
    // In the first two cases gravity pulls along the motion, so only the wrapping shows: 765 - 720
    // = 45, and -90 becomes 270. In the last two a unit pull upwards meets a unit motion to the
    // right or left, giving 45 and 135.
    for (const Case c : {Case{720.0f + 45.0f, 1.0f, 0.001f, 45.0f, 45.0f}, Case{-90.0f, 2.0f, 0.5f, 270.0f, 270.0f},
                         Case{0.0f, 1.0f, 1.0f, 90.0f, 45.0f}, Case{180.0f, 1.0f, 1.0f, 90.0f, 135.0f}}) {
        ParticleType_SetGravity(type, c.gravity, c.gravityDirection);
        // Clearing the system makes index 0 the particle of the current case.
        ParticleSystem_ClearParticles(ps);
        One(0, 0, c.speed, c.direction);
        ParticleSystem_Update(ps);
        EXPECT_NEAR(Particle_Direction(At(ps, 0)), c.expected, 1e-3) << c.direction;
    }
}

TEST_F(ParticleUpdateTest, StraightUpOrDownUnderGravityTakesNinetyOrTwoSeventy)
{
    // Exactly zero horizontal velocity: no atan2, the direction is set.
    ParticleType_SetGravity(type, 1.0f, 0.0f);
    One(0, 0, 1.0f, 180.0f);  // cos 180 = -1 exactly in float: vx = 0
    At(ps, 0).direction = 180.0f;
    ParticleSystem_Update(ps);
    // The float pi is a little above pi, so sin(180 degrees) is a tiny
    // negative and vy = -sin a tiny positive: straight down the screen.
    EXPECT_EQ(Particle_Direction(At(ps, 0)), 270.0f);
}

TEST_F(ParticleUpdateTest, ZeroVelocityUnderGravityKeepsThePreviousDirection)
{
    // Gravity of -1 along 90 degrees is the exact opposite of a speed of 1 along 90, so the two
    // cancel to a zero vector. That vector has no angle of its own, so the old direction is kept.
    ParticleType_SetGravity(type, -1.0f, 90.0f);
    One(0, 0, 1.0f, 90.0f);
    ParticleSystem_Update(ps);
    EXPECT_EQ(Particle_Direction(At(ps, 0)), 90.0f);
    EXPECT_EQ(At(ps, 0).speed, 0.0f);
}

TEST_F(ParticleUpdateTest, WithoutGravityTheDirectionIsNotWrapped)
{
    ParticleType_SetDirection(type, 0, 0, 100, 0);
    One(0, 0, 0, 350);
    ParticleSystem_Update(ps);
    // 350 + 100 stays 450. Wrapping happens where gravity makes the update work the direction out
    // again from the velocity, and this type has none.
    EXPECT_EQ(At(ps, 0).direction, 450.0f);
}

TEST_F(ParticleUpdateTest, DirectionWiggleSwingsTheMotionOnly)
{
    ParticleType_SetDirection(type, 0, 0, 0, 10);
    ParticleType_SetLife(type, 1000, 1000);
    One(0, 0, 1, 0);
    // The bounds start outside the range of possible angles, so the first measurement replaces
    // both.
    float lowest = 1e9f, highest = -1e9f;
    // 24 updates are enough for the wave to reach both of its extremes, -10 and 10 degrees.
    for (int k = 0; k < 24; ++k) {
        ParticleSystem_Update(ps);
        const CParticle& p = At(ps, 0);
        // The angle is measured from the distance actually moved. Screen y grows downwards, so it
        // is negated to make upward motion a positive angle.
        const float moved = static_cast<float>(std::atan2(-(p.y - p.yPrevious), p.x - p.xPrevious) * 180.0 / M_PI);
        lowest = std::min(lowest, moved);
        highest = std::max(highest, moved);
        EXPECT_EQ(p.direction, 0.0f);
    }
    EXPECT_NEAR(lowest, -10.0f, 1e-3);
    EXPECT_NEAR(highest, 10.0f, 1e-3);
}

TEST_F(ParticleUpdateTest, SpeedWiggleFollowsItsTriangleWave)
{
    ParticleType_SetSpeed(type, 2, 2, 0, 1);
    One(0, 0, 2, 0);
    // Phase 0: B = (age mod 20) / 5 folded at 2; age 1 gives 0.2, so the step
    // moves 2 + (0.2 - 1) * 1 = 1.2.
    ParticleSystem_Update(ps);
    EXPECT_NEAR(At(ps, 0).x, 1.2f, 1e-6);
    // The wiggle changes the distance of the step but is not written back to the speed; otherwise
    // it would build up from one update to the next.
    EXPECT_EQ(At(ps, 0).speed, 2.0f);
}

// With a life of 100 the middle value falls at age 50. At age 99 the second half is 49/50 done, so
// alpha is 0.5 * (1 - 0.98) = 0.01.
TEST_F(ParticleUpdateTest, AlphaRunsThroughItsThreeValues)
{
    ParticleType_SetAlpha3(type, 1.0f, 0.5f, 0.0f);
    ParticleType_SetLife(type, 100, 100);
    Particles_Create(ps, 0, 0, type, 1);
    EXPECT_EQ(At(ps, 0).alpha, 1.0f);
    for (int k = 0; k < 50; ++k) ParticleSystem_Update(ps);
    EXPECT_FLOAT_EQ(At(ps, 0).alpha, 0.5f);
    // Stops one update short of the life, since the next one would remove the particle.
    for (int k = 0; k < 49; ++k) ParticleSystem_Update(ps);
    EXPECT_EQ(At(ps, 0).age, 99);
    EXPECT_NEAR(At(ps, 0).alpha, 0.01f, 1e-6);
}

// 1 - 0.75 leaves 0.25, and the next step would give -0.5, which is held at 0.
TEST_F(ParticleUpdateTest, SizeGrowsAndStopsAtZero)
{
    ParticleType_SetSize(type, 1, 1, -0.75f, 0);
    Particles_Create(ps, 0, 0, type, 1);
    ParticleSystem_Update(ps);
    EXPECT_EQ(At(ps, 0).size, 0.25f);
    ParticleSystem_Update(ps);
    EXPECT_EQ(At(ps, 0).size, 0.0f);
}

// Life is stored in the particle when it is created, so ageing and death work on without the type.
// The move needs the type, so x stays 0 in spite of the speed of 3.
TEST_F(ParticleUpdateTest, ParticlesOfADestroyedTypeAgeButDoNotMove)
{
    ParticleType_SetLife(type, 2, 2);
    ParticleType_SetSpeed(type, 3, 3, 0, 0);
    Particles_Create(ps, 0, 0, type, 1);
    ParticleType_Destroy(type);
    ParticleSystem_Update(ps);
    EXPECT_EQ(At(ps, 0).x, 0.0f);
    EXPECT_EQ(At(ps, 0).age, 1);
    ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
}

TEST_F(ParticleUpdateTest, StreamsEmitAfterTheMoveWithCreationValues)
{
    ParticleType_SetSpeed(type, 5, 5, 0, 0);
    const int32_t em = Emitter_Create(ps);
    // The region has no width or height, so the emitted position is exactly (100, 100).
    Emitter_SetRegion(ps, em, 100, 100, 50, 50, 0, 0);
    Emitter_Stream(ps, em, type, 2);
    ParticleSystem_Update(ps);
    ASSERT_EQ(ParticleSystem_CountParticles(ps), 2);
    EXPECT_EQ(At(ps, 1).x, 100.0f);
    // Age 0 shows that a streamed particle is not stepped in the update that emits it. The next
    // update moves it by its speed of 5 to 105 and then emits two more.
    EXPECT_EQ(At(ps, 1).age, 0);
    ParticleSystem_Update(ps);
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 4);
    EXPECT_FLOAT_EQ(At(ps, 0).x, 105.0f);
}

TEST_F(ParticleUpdateTest, AutomaticUpdateOffStopsOnlyTheFrameUpdate)
{
    const int32_t other = NewSystem();
    Particles_Create(ps, 0, 0, type, 1);
    Particles_Create(other, 0, 0, type, 1);
    // The switch affects the frame-wide pass only: Particles_UpdateAll skips this system, while a
    // direct ParticleSystem_Update still ages its particle.
    ParticleSystem_SetAutomaticUpdate(ps, false);
    Particles_UpdateAll();
    EXPECT_EQ(At(ps, 0).age, 0);
    EXPECT_EQ(At(other, 0).age, 1);
    ParticleSystem_Update(ps);
    EXPECT_EQ(At(ps, 0).age, 1);
    ParticleSystem_Update(ps + 5);  // a bad index does nothing
}

}  // namespace
