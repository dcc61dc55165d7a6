/*
 * Samples random values from a particle type's ranges and writes them into particles appended to a
 * system. Both creation functions check the system and type once, let ParticleSystem_Room settle
 * the count, then append and initialise one particle at a time. Initialisation asks the colour
 * function for a starting colour, which depends on type, life and an age of 0 being set already.
 * The samples share one generator, so reordering, adding or skipping a draw changes later random
 * results.
 */
#include "physics/particle_creation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/colour.h"
#include "core/console.h"
#include "core/random.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"

namespace {

constexpr float kSixth = 0.16666667f;

// x in [0, 6): a normal variate on [-3, 3) by rejection, shifted up by 3.
float GaussianSix()
{
    // Candidates are uniform and kept with probability exp(-x * x / 2): x = 0 is practically
    // always kept, x = 2 about 13.5% of the time. The number of draws per call therefore varies.
    for (;;) {
        const auto x = static_cast<float>((Random_Real(1.0) - 0.5) * 6.0);
        const auto g = static_cast<float>(std::exp(-static_cast<double>(x) * x * 0.5));
        if (g > Random_Real(1.0)) return x + 3.0f;
    }
}

// Red goes in the lowest byte. Masking keeps a component from spilling into its neighbour, so 256
// wraps to 0 rather than clamping to 255.
int32_t PackRGB(int32_t red, int32_t green, int32_t blue)
{
    return static_cast<int32_t>((static_cast<uint32_t>(red) & 0xFFu) | (static_cast<uint32_t>(green) & 0xFFu) << 8 |
                                (static_cast<uint32_t>(blue) & 0xFFu) << 16);
}

// A linear sample truncated toward zero. A sample at or past the int32 range
// (a maximum near 2^31 rounds up to it as a float) saturates rather than
// converting undefinedly.
int32_t TruncatedSample(int32_t minimum, int32_t maximum)
{
    const float v = Particle_RandomInRange(static_cast<float>(minimum), static_cast<float>(maximum), 0);
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t Merge(int32_t a, int32_t b, float fraction)
{
    return static_cast<int32_t>(Colour_Merge(static_cast<uint32_t>(a), static_cast<uint32_t>(b), fraction));
}

}  // namespace

float Particle_RandomInRange(float minimum, float maximum, int32_t distribution)
{
    const float range = maximum - minimum;
    // Also catches NaN, and returns before any draw, so an empty range leaves the generator
    // untouched.
    if (!(range > 0.0f)) return minimum;
    if (distribution == kDistributionGaussian) return minimum + GaussianSix() * kSixth * range;
    if (distribution == kDistributionInverseGaussian) {
        // Swaps the halves of the bell so that samples crowd at both ends: -1 becomes 5 and lands
        // at 5/6 of the range, while 1 stays and lands at 1/6.
        float x = GaussianSix() - 3.0f;
        if (x < 0.0f) x += 6.0f;
        return minimum + x * kSixth * range;
    }
    return static_cast<float>(minimum + Random_Real(1.0) * range);
}

int32_t Particle_ComputeColour(const CParticle& p)
{
    const CParticleType* t = ParticleType_Get(p.type);
    if (t == nullptr) return p.colour;
    const int32_t* c = t->colours;
    // Once the particle has aged, modes 1 and 2 depend on age and life alone; the other modes keep
    // the colour set at creation, without drawing again.
    if (p.age > 0 && p.life > 0) {
        const float ratio = static_cast<float>(p.age) / static_cast<float>(p.life);
        if (t->colourMode == 1) return Merge(c[0], c[1], std::min(1.0f, ratio));
        if (t->colourMode == 2) {
            // f runs from 0 to 2 over the life, one unit per colour pair: age 15 of life 20 gives
            // 1.5, halfway between c[1] and c[2].
            const float f = std::min(2.0f, 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life));
            return f < 1.0f ? Merge(c[0], c[1], f) : Merge(c[1], c[2], f - 1.0f);
        }
        return p.colour;
    }
    switch (t->colourMode) {
    case 0:
    case 1:
    case 2:
        return c[0];
    case 3: {
        const int32_t red = TruncatedSample(c[0], c[1]);
        const int32_t green = TruncatedSample(c[2], c[3]);
        const int32_t blue = TruncatedSample(c[4], c[5]);
        return PackRGB(red, green, blue);
    }
    case 4: {
        const int32_t hue = TruncatedSample(c[0], c[1]);
        const int32_t saturation = TruncatedSample(c[2], c[3]);
        const int32_t value = TruncatedSample(c[4], c[5]);
        const ColourHSV hsv = Colour_MakeHSV(static_cast<float>(hue), static_cast<float>(saturation),
                                             static_cast<float>(value));
        return static_cast<int32_t>(Colour_FromHSV(hsv));
    }
    case 5:
        return Merge(c[0], c[1], static_cast<float>(Random_Real(1.0)));
    default:
        return p.colour;
    }
}

void Particle_Init(float x, float y, int32_t type, CParticle& p)
{
    // Dereferenced directly, so callers must have established that the type exists, as
    // CheckedSystem does.
    const CParticleType& t = *ParticleType_Get(type);
    p.alive = 1;
    p.motion = 0;
    p.type = type;
    p.x = p.xPrevious = x;
    p.y = p.yPrevious = y;
    p.speed = Particle_RandomInRange(t.speed.min, t.speed.max, 0);
    p.direction = Particle_RandomInRange(t.direction.min, t.direction.max, 0);
    p.angle = Particle_RandomInRange(t.orientation.min, t.orientation.max, 0);
    p.life = TruncatedSample(t.lifeMin, t.lifeMax);
    p.age = 0;
    p.colour = Particle_ComputeColour(p);
    p.alpha = t.alpha1;
    p.size = Particle_RandomInRange(t.size.min, t.size.max, 0);
    p.frameOffset = t.spriteRandom ? Random_Int(10000) : 0;
    p.wigglePhase = Random_Int(100000);
}

namespace {

CParticleSystem* CheckedSystem(int32_t system, int32_t type)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        DebugConsole->Output("part_particles_create :: particle system does not exist!\n");
        return nullptr;
    }
    if (!ParticleType_Exists(type)) {
        DebugConsole->Output("part_particles_create :: particle type does not exist!\n");
        return nullptr;
    }
    return s;
}

}  // namespace

void Particles_Create(int32_t system, float x, float y, int32_t type, int32_t number)
{
    CParticleSystem* s = CheckedSystem(system, type);
    if (s == nullptr) return;
    number = ParticleSystem_Room(*s, number);
    for (int32_t k = 0; k < number; ++k) Particle_Init(x, y, type, ParticleSystem_Append(*s));
}

void Particles_CreateColour(int32_t system, float x, float y, int32_t type, int32_t colour, int32_t number)
{
    CParticleSystem* s = CheckedSystem(system, type);
    if (s == nullptr) return;
    number = ParticleSystem_Room(*s, number);
    for (int32_t k = 0; k < number; ++k) {
        CParticle& p = ParticleSystem_Append(*s);
        Particle_Init(x, y, type, p);
        // Overwrites the colour only after full initialisation, so the type's own colour draws
        // still happen and the random sequence matches Particles_Create.
        p.colour = colour;
    }
}
