// Creating particles: the warnings, the order of the random draws, colours,
// and the samplers checked over a seeded generator.
#include <cmath>
#include <set>
#include <vector>

#include "core/colour.h"
#include "physics/particle_fixture.h"

namespace {

using particletest::ParticleTest;

using ParticleCreationTest = ParticleTest;

TEST_F(ParticleCreationTest, BadSystemOrTypeWarnsAndCreatesNothing)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    // Each of the four calls has one bad argument, so each must give exactly one warning.
    Particles_Create(ps + 1, 0, 0, t, 3);
    Particles_Create(ps, 0, 0, t + 1, 3);
    Particles_CreateColour(-1, 0, 0, t, 0xFF, 3);
    Particles_CreateColour(ps, 0, 0, -1, 0xFF, 3);
    // Both functions report under the same name, so the text does not tell which of them was
    // called.
    EXPECT_EQ(warnings.All(),
              "part_particles_create :: particle system does not exist!\n"
              "part_particles_create :: particle type does not exist!\n"
              "part_particles_create :: particle system does not exist!\n"
              "part_particles_create :: particle type does not exist!\n");
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
}

TEST_F(ParticleCreationTest, ZeroOrNegativeNumberCreatesNothingQuietly)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    // INT32_MIN is included because it has no positive counterpart: code that negated the number
    // would overflow.
    for (const int32_t n : {0, -1, -100, INT32_MIN}) {
        Particles_Create(ps, 1, 2, t, n);
        Particles_CreateColour(ps, 1, 2, t, 5, n);
    }
    EXPECT_EQ(ParticleSystem_CountParticles(ps), 0);
    EXPECT_TRUE(warnings.text.empty());
}

// Each field takes its draw in the documented order: speed, direction,
// angle, life, (colour), size, frame offset, wiggle phase.
TEST_F(ParticleCreationTest, InitDrawsInItsOrder)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    ParticleType_SetSpeed(t, 1, 3, 0, 0);
    ParticleType_SetDirection(t, 10, 20, 0, 0);
    ParticleType_SetOrientation(t, 0, 90, 0, 0, false);
    ParticleType_SetLife(t, 10, 30);
    ParticleType_SetSize(t, 1, 2, 0, 0);
    ParticleType_SetSprite(t, 0, true, false, true);
    ParticleType_SetAlpha3(t, 0.75f, 0.5f, 0.25f);
    // The seven raw words are drawn first and the generator is then seeded again, so that creation
    // consumes the very same words. An added, dropped or moved draw shifts every later field and
    // fails the test.
    Random_SetSeed(99);
    std::vector<uint32_t> w;
    for (int k = 0; k < 7; ++k) w.push_back(Random_Next());
    // Dividing by 2 to the power 32 in double gives a fraction from 0 up to but not including 1.
    const auto r = [&](int k) { return w[static_cast<size_t>(k)] / 4294967296.0; };
    Random_SetSeed(99);
    Particles_Create(ps, 5, 6, t, 1);
    const CParticle& p = At(ps, 0);
    EXPECT_EQ(p.alive, 1);
    EXPECT_EQ(p.type, t);
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.yPrevious, 6.0f);
    // The sum is formed in double and narrowed to float once. The exact comparison depends on that
    // order of rounding.
    EXPECT_EQ(p.speed, static_cast<float>(1.0f + r(0) * 2.0f));
    EXPECT_EQ(p.direction, static_cast<float>(10.0f + r(1) * 10.0f));
    EXPECT_EQ(p.angle, static_cast<float>(0.0f + r(2) * 90.0f));
    // Life is narrowed to float before it is cut to an integer, so 19.9 becomes 19.
    EXPECT_EQ(p.life, static_cast<int32_t>(static_cast<float>(10.0f + r(3) * 20.0f)));
    EXPECT_EQ(p.age, 0);
    // The type sets no colour, so no word is spent on it and size follows life directly, as word
    // 4.
    EXPECT_EQ(p.colour, 0xFFFFFF);
    EXPECT_EQ(p.alpha, 0.75f);
    EXPECT_EQ(p.size, static_cast<float>(1.0f + r(4)));
    // The two integer fields take the raw word modulo their range and not the fraction.
    EXPECT_EQ(p.frameOffset, static_cast<int32_t>(w[5] % 10000));
    EXPECT_EQ(p.wigglePhase, static_cast<int32_t>(w[6] % 100000));
}

TEST_F(ParticleCreationTest, SeededRunsRepeat)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    ParticleType_SetSpeed(t, 0, 5, 0, 0);
    ParticleType_SetColourHSV(t, 0, 255, 100, 200, 50, 250);
    Random_SetSeed(5);
    Particles_Create(ps, 0, 0, t, 20);
    // The particles are copied, since clearing the system and filling it again would leave nothing
    // to compare with.
    std::vector<CParticle> first(ParticleSystem_Get(ps)->particles.begin(),
                                 ParticleSystem_Get(ps)->particles.begin() + 20);
    ParticleSystem_ClearParticles(ps);
    Random_SetSeed(5);
    Particles_Create(ps, 0, 0, t, 20);
    for (int32_t k = 0; k < 20; ++k) {
        EXPECT_EQ(At(ps, k).speed, first[static_cast<size_t>(k)].speed);
        EXPECT_EQ(At(ps, k).colour, first[static_cast<size_t>(k)].colour);
        // The wiggle phase is drawn last for a particle, so equal phases show that the draws
        // before it stayed in step too.
        EXPECT_EQ(At(ps, k).wigglePhase, first[static_cast<size_t>(k)].wigglePhase);
    }
}

TEST_F(ParticleCreationTest, EmptyRangesGiveTheMinimum)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    // The maximum lies below the minimum, so every particle must get exactly 0.4.
    ParticleType_SetSize(t, 0.4f, 0.3f, 0, 0);
    ParticleType_SetLife(t, 10, 12);
    Particles_Create(ps, 0, 0, t, 2000);
    std::set<int32_t> lives;
    for (int32_t k = 0; k < 2000; ++k) {
        EXPECT_EQ(At(ps, k).size, 0.4f);
        lives.insert(At(ps, k).life);
    }
    // Values from 10 up to 12 are cut to integers, which leaves 10 and 11; the upper bound itself
    // does not occur. With 2000 particles, missing one of the two is practically impossible.
    EXPECT_EQ(lives, (std::set<int32_t>{10, 11}));
}

TEST_F(ParticleCreationTest, HugeLifeSaturatesInsteadOfWrapping)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    // As a float INT32_MAX rounds up to 2147483648, one more than an int32_t can hold, so the
    // conversion back has to clamp.
    ParticleType_SetLife(t, INT32_MAX, INT32_MAX);
    Particles_Create(ps, 0, 0, t, 1);
    EXPECT_EQ(At(ps, 0).life, INT32_MAX);
}

TEST_F(ParticleCreationTest, ColourAtCreationByMode)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    // One, two and three colours start at the first.
    for (const int32_t mode : {0, 1, 2}) {
        ParticleType_SetColour3(t, 0x123456, 0xABCDEF, 0x00FF00);
        // The mode is written directly so that all three modes run with the same three stored
        // colours.
        ParticleType_Get(t)->colourMode = mode;
        Particles_Create(ps, 0, 0, t, 1);
        // The system is not cleared between the modes, so the particle just made is the last one.
        EXPECT_EQ(At(ps, ParticleSystem_CountParticles(ps) - 1).colour, 0x123456) << mode;
    }
    ParticleSystem_ClearParticles(ps);
    // Red, green and blue ranges: each channel inside its own range.
    ParticleType_SetColourRGB(t, 10, 20, 100, 110, 200, 210);
    Particles_Create(ps, 0, 0, t, 500);
    for (int32_t k = 0; k < 500; ++k) {
        const int32_t c = At(ps, k).colour;
        // Red is the low byte, green the next and blue the third. The upper bounds are exclusive.
        EXPECT_GE(c & 0xFF, 10);
        EXPECT_LT(c & 0xFF, 20);
        EXPECT_GE((c >> 8) & 0xFF, 100);
        EXPECT_LT((c >> 8) & 0xFF, 110);
        EXPECT_GE((c >> 16) & 0xFF, 200);
        EXPECT_LT((c >> 16) & 0xFF, 210);
    }
    ParticleSystem_ClearParticles(ps);
    // A fixed hue, saturation and value gives one colour.
    ParticleType_SetColourHSV(t, 85, 85, 255, 255, 300, 300);  // value clamps to 255
    Particles_Create(ps, 0, 0, t, 3);
    EXPECT_EQ(At(ps, 2).colour, static_cast<int32_t>(Colour_FromHSV(Colour_MakeHSV(85, 255, 255))));
    ParticleSystem_ClearParticles(ps);
    // A mix lies between its two colours channel by channel.
    ParticleType_SetColourMix(t, 0x000000, 0x0000FF);
    Particles_Create(ps, 0, 0, t, 300);
    std::set<int32_t> reds;
    for (int32_t k = 0; k < 300; ++k) {
        // Both colours have only red, so green and blue must stay 0 in every mix.
        EXPECT_EQ(At(ps, k).colour & 0xFFFF00, 0);
        reds.insert(At(ps, k).colour);
    }
    // There are 256 possible reds, and 300 even draws hit about 177 of them, so 100 leaves a wide
    // margin.
    EXPECT_GT(reds.size(), 100u);
}

TEST_F(ParticleCreationTest, ComputeColourFollowsAgeInTwoAndThreeColourModes)
{
    const int32_t t = ParticleType_Create();
    // The colour is computed from the particle and its type alone, so no system is needed.
    CParticle p{};
    p.type = t;
    p.life = 10;
    p.age = 4;
    // An arbitrary value that no blend below yields, so that seeing it again means the colour was
    // left alone.
    p.colour = 77;
    ParticleType_SetColour2(t, 0x0000FF, 0xFF0000);
    // Age 4 of a life of 10 gives the fraction 0.4.
    EXPECT_EQ(Particle_ComputeColour(p), static_cast<int32_t>(Colour_Merge(0x0000FF, 0xFF0000, 0.4f)));
    p.age = 30;  // past its life: the fraction stops at 1
    EXPECT_EQ(Particle_ComputeColour(p), 0xFF0000);
    ParticleType_SetColour3(t, 0x0000FF, 0x00FF00, 0xFF0000);
    p.age = 2;
    // Three colours split the life in two halves. Age 2 of 10 is 0.2, which is 0.4 of the way
    // through the first half.
    EXPECT_EQ(Particle_ComputeColour(p), static_cast<int32_t>(Colour_Merge(0x0000FF, 0x00FF00, 0.4f)));
    p.age = 8;
    // Age 8 of 10 is 0.8, so (0.8 - 0.5) x 2 = 0.6 of the way from the second colour to the third.
    EXPECT_EQ(Particle_ComputeColour(p), static_cast<int32_t>(Colour_Merge(0x00FF00, 0xFF0000, 0.6f)));
    // The chosen-once modes keep the particle's colour.
    ParticleType_SetColourMix(t, 1, 2);
    EXPECT_EQ(Particle_ComputeColour(p), 77);
    ParticleType_Destroy(t);
    // Without a type there are no colours to blend, and the particle's own colour is returned.
    EXPECT_EQ(Particle_ComputeColour(p), 77);
}

TEST_F(ParticleCreationTest, GivenColourHoldsUntilTheNextUpdate)
{
    const int32_t ps = NewSystem();
    const int32_t t = ParticleType_Create();
    ParticleType_SetColour2(t, 0x0000FF, 0x00FF00);
    Particles_CreateColour(ps, 0, 0, t, 0x123456, 2);
    EXPECT_EQ(At(ps, 0).colour, 0x123456);
    EXPECT_EQ(At(ps, 1).colour, 0x123456);
    ParticleSystem_Update(ps);
    // One update makes the age 1 of a life of 100, hence 0.01. The two-colour mode overwrites the
    // given colour.
    EXPECT_EQ(At(ps, 0).colour, static_cast<int32_t>(Colour_Merge(0x0000FF, 0x00FF00, 0.01f)));
}

struct Moments {
    // The extremes start far outside the sampled ranges, so the first value replaces both.
    double mean = 0, sd = 0, minimum = 1e9, maximum = -1e9;
};

// Draws n values and gathers the mean, spread and extremes in one pass. The spread is the root of
// the mean square less the squared mean, so n must be above 0.
Moments Sample(float a, float b, int32_t distribution, int n)
{
    Moments m;
    double sum = 0, sum2 = 0;
    for (int k = 0; k < n; ++k) {
        const double v = Particle_RandomInRange(a, b, distribution);
        sum += v;
        sum2 += v * v;
        m.minimum = std::min(m.minimum, v);
        m.maximum = std::max(m.maximum, v);
    }
    m.mean = sum / n;
    m.sd = std::sqrt(sum2 / n - m.mean * m.mean);
    return m;
}

// Over [2, 8): the linear sampler is uniform (sd 6 / sqrt 12), the gaussian
// a normal of sd 1 truncated at 3 sd (sd about 0.986), the inverse gaussian
// its halves swapped, which piles the points at both ends (sd about 2.29).
TEST_F(ParticleCreationTest, SamplersHaveTheirMeansAndSpreads)
{
    struct Case {
        int32_t distribution;
        double sd;
    };
    // Distribution 7 is none of the known ones and must behave like the linear sampler, hence the
    // same spread as 0.
    for (const Case c : {Case{0, 6.0 / std::sqrt(12.0)}, Case{1, 0.9865}, Case{2, 2.286}, Case{7, 6.0 / std::sqrt(12.0)}}) {
        const Moments m = Sample(2.0f, 8.0f, c.distribution, 40000);
        // The widest spread, 2.29, gives the mean of 40000 values an error of about 0.011, so 0.05
        // is more than four times that.
        EXPECT_NEAR(m.mean, 5.0, 0.05) << c.distribution;
        EXPECT_NEAR(m.sd, c.sd, 0.05) << c.distribution;
        EXPECT_GE(m.minimum, 2.0) << c.distribution;
        // The bound is inclusive because a value just under 8 can round up to 8 as a float.
        EXPECT_LE(m.maximum, 8.0) << c.distribution;
    }
}

TEST_F(ParticleCreationTest, EmptyOrReversedRangeGivesTheMinimumForEveryDistribution)
{
    for (const int32_t d : {0, 1, 2})
        for (int k = 0; k < 10; ++k) {
            // An empty range is checked next to a reversed one; both return the first argument
            // unchanged.
            EXPECT_EQ(Particle_RandomInRange(3.0f, 3.0f, d), 3.0f);
            EXPECT_EQ(Particle_RandomInRange(0.4f, 0.3f, d), 0.4f);
        }
}

}  // namespace
