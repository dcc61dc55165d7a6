// The particle motion against the update written out step by step the plain
// way: speed and direction as numbers, every sine and arc tangent taken anew
// each step. The update keeps a vector between steps instead, so the two
// agree within float rounding (the tolerances below), and exactly where no
// vector needs turning.
#include <cmath>
#include <vector>

#include "physics/particle_fixture.h"

namespace {

using particletest::ParticleTest;

constexpr double kDegreesToRadians = 3.1415927 / 180.0;
float Cos(float degrees) { return float(std::cos(double(degrees * float(kDegreesToRadians)))); }
float Sin(float degrees) { return float(std::sin(double(degrees * float(kDegreesToRadians)))); }

struct Plain {
    float x, y, speed, direction;
    int32_t age, phase;
};

// One step of the motion as written: increments, the gravity added as a
// vector and turned back into speed and direction, the wiggles, the move.
void PlainStep(Plain& p, const CParticleType& t)
{
    ++p.age;
    p.speed = std::max(0.0f, p.speed + t.speed.increment);
    p.direction += t.direction.increment;
    if (t.gravityAmount != 0.0f) {
        const float vx = Cos(p.direction) * p.speed + Cos(t.gravityDirection) * t.gravityAmount;
        const float vy = -Sin(p.direction) * p.speed - Sin(t.gravityDirection) * t.gravityAmount;
        if (vx != 0.0f) {
            const float a = float(std::atan2(double(vy), double(vx)) * 180.0 / 3.1415927);
            p.direction = a <= 0.0f ? -a : 360.0f - a;
        } else if (vy != 0.0f) {
            p.direction = vy > 0.0f ? 270.0f : 90.0f;
        }
        p.direction -= std::floor(p.direction / 360.0f) * 360.0f;
        p.speed = std::sqrt(vx * vx + vy * vy);
    }
    float a = float((p.age + 3 * p.phase) % 24) / 6.0f;
    if (a > 2.0f) a = 4.0f - a;
    float b = float((p.age + 4 * p.phase) % 20) / 5.0f;
    if (b > 2.0f) b = 4.0f - b;
    const float direction = p.direction + (a - 1.0f) * t.direction.wiggle;
    const float speed = p.speed + (b - 1.0f) * t.speed.wiggle;
    p.x += Cos(direction) * speed;
    p.y -= Sin(direction) * speed;
}

// The smallest angle between two directions in degrees.
float AngleApart(float a, float b)
{
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

class ParticleMotionTest : public ParticleTest {};

TEST_F(ParticleMotionTest, TheKeptVectorFollowsThePlainStepsWithinFloatRounding)
{
    struct Motion {
        const char* name;
        float speed, speedIncrement, speedWiggle;
        float direction, directionIncrement, directionWiggle;
        float gravity, gravityDirection;
        bool exact;  // no vector is turned: the same numbers
    };
    const Motion motions[] = {
        {"straight", 2.5f, 0, 0, 33, 0, 0, 0, 0, true},
        {"speed changes and wiggles", 1, 0.02f, 0.5f, 200, 0, 0, 0, 0, true},
        {"turning", 2, 0, 0, 10, 1.5f, 0, 0, 0, true},
        {"turning and wiggling", 2, -0.01f, 0.3f, 10, 0.7f, 12, 0, 0, false},
        {"falling", 1, 0, 0, 45, 0, 0, 0.2f, 270, false},
        {"falling, turning, wiggling", 3, -0.001f, 0.5f, 120, 0.1f, 10, 0.1f, 270, false},
        {"slowed, stopped and turned back", 4, 0, 0, 0, 0, 0, 0.03f, 180, false},
    };
    constexpr int kSteps = 200;
    for (const Motion& m : motions) {
        const int32_t ps = NewSystem(), type = ParticleType_Create();
        ParticleType_SetLife(type, 100000, 100000);
        ParticleType_SetSpeed(type, m.speed, m.speed, m.speedIncrement, m.speedWiggle);
        ParticleType_SetDirection(type, m.direction, m.direction, m.directionIncrement, m.directionWiggle);
        ParticleType_SetGravity(type, m.gravity, m.gravityDirection);
        Particles_Create(ps, 100, 100, type, 1);
        CParticle& p = At(ps, 0);
        p.speed = m.speed;
        p.direction = m.direction;
        Plain plain{p.x, p.y, p.speed, p.direction, 0, p.wigglePhase};
        for (int step = 1; step <= kSteps; ++step) {
            ParticleSystem_Update(ps);
            PlainStep(plain, *ParticleType_Get(type));
            const CParticle& q = At(ps, 0);
            if (m.exact) {
                ASSERT_EQ(q.x, plain.x) << m.name << " step " << step;
                ASSERT_EQ(q.y, plain.y) << m.name << " step " << step;
                ASSERT_EQ(q.speed, plain.speed) << m.name << " step " << step;
                ASSERT_EQ(Particle_Direction(q), plain.direction) << m.name << " step " << step;
                continue;
            }
            // Each step may round its move a little differently: the
            // differences add up with the steps. A slow particle's direction
            // is the angle of a short vector, so its rounding weighs more.
            const float distance = std::hypot(plain.x - 100.0f, plain.y - 100.0f) + 1.0f;
            ASSERT_NEAR(q.x, plain.x, 1e-6f * distance * float(step)) << m.name << " step " << step;
            ASSERT_NEAR(q.y, plain.y, 1e-6f * distance * float(step)) << m.name << " step " << step;
            ASSERT_NEAR(q.speed, plain.speed, 1e-5f * (plain.speed + 1.0f)) << m.name << " step " << step;
            ASSERT_LE(AngleApart(Particle_Direction(q), plain.direction), 1e-3f + 2e-5f / plain.speed)
                << m.name << " step " << step;
        }
    }
}

// A script may change the type between steps: the kept sines follow it.
TEST_F(ParticleMotionTest, ChangingTheTypeBetweenStepsChangesTheMotionAtOnce)
{
    const int32_t ps = NewSystem(), type = ParticleType_Create();
    ParticleType_SetLife(type, 1000, 1000);
    ParticleType_SetSpeed(type, 1, 1, 0, 0);
    ParticleType_SetGravity(type, 0.5f, 270);
    Particles_Create(ps, 0, 0, type, 1);
    At(ps, 0).direction = 0;
    ParticleSystem_Update(ps);
    ParticleType_SetGravity(type, 0.5f, 90);  // now upwards
    ParticleSystem_Update(ps);
    const CParticle& p = At(ps, 0);
    // (1, 0) plus half down is (1, 0.5) on the screen; plus half up is (1, 0).
    EXPECT_NEAR(p.x, 2.0f, 1e-5);
    EXPECT_NEAR(p.y, 0.5f, 1e-5);
    EXPECT_NEAR(Particle_Direction(p), 0.0f, 1e-3);
    ParticleType_SetGravity(type, 0, 0);  // no gravity: the direction is kept as a number again
    ParticleType_SetDirection(type, 0, 0, 90, 0);
    ParticleSystem_Update(ps);
    EXPECT_NEAR(At(ps, 0).direction, 90.0f, 1e-3);
    EXPECT_NEAR(At(ps, 0).y, 0.5f - 1.0f, 1e-5);
}

}  // namespace
