#include "physics/particle_update.h"

#include <cmath>
#include <cstdint>

#include "core/angles.h"
#include "core/random.h"
#include "debug/profiler.h"
#include "physics/particle_creation.h"
#include "physics/particle_emitters.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "vm/runtime_error.h"

namespace {

constexpr float kRadiansToDegrees = 180.0f / kPiF;

float Cos(float degrees) { return static_cast<float>(std::cos(static_cast<double>(degrees * kDegreesToRadiansF))); }
float Sin(float degrees) { return static_cast<float>(std::sin(static_cast<double>(degrees * kDegreesToRadiansF))); }

// The unit vector of the particle's direction, (cos, -sin) as the motion
// takes them, made for the direction it now has.
void MakeVector(CParticle& p)
{
    p.ux = Cos(p.direction);
    p.uy = -Sin(p.direction);
    p.vectorDirection = p.direction;
    p.motion = kParticleVectorMade;
}

// (ux, uy) turned anticlockwise on the screen by the angle of (c, s).
void Turn(float& ux, float& uy, float c, float s)
{
    const float x = ux * c + uy * s;
    uy = uy * c - ux * s;
    ux = x;
}

// The type's sines, made again for whatever changed since they were made.
const ParticleMotionSines& MotionSinesOf(CParticleType& t)
{
    constexpr uint8_t kIncrement = 1, kWiggle = 2, kGravity = 4, kSpeedWiggle = 8;
    ParticleMotionSines& m = t.motionSines;
    if (!(m.ready & kIncrement) || m.increment != t.direction.increment) {
        m.increment = t.direction.increment;
        m.incrementCos = Cos(m.increment);
        m.incrementSin = Sin(m.increment);
        m.ready |= kIncrement;
    }
    if (!(m.ready & kWiggle) || m.wiggle != t.direction.wiggle) {
        m.wiggle = t.direction.wiggle;
        // The wave's 24 steps: ((age + 3 phase) mod 24) / 6, folded at 2.
        for (uint32_t step = 0; step < 24; ++step) {
            float a = static_cast<float>(step) / 6.0f;
            if (a > 2.0f) a = 4.0f - a;
            const float turn = (a - 1.0f) * m.wiggle;
            m.wiggleCos[step] = Cos(turn);
            m.wiggleSin[step] = Sin(turn);
        }
        m.ready |= kWiggle;
    }
    if (!(m.ready & kSpeedWiggle) || m.speedWiggle != t.speed.wiggle) {
        m.speedWiggle = t.speed.wiggle;
        // ((age + 4 phase) mod 20) / 5, folded at 2.
        for (uint32_t step = 0; step < 20; ++step) {
            float b = static_cast<float>(step) / 5.0f;
            if (b > 2.0f) b = 4.0f - b;
            m.speedWiggleSteps[step] = (b - 1.0f) * m.speedWiggle;
        }
        m.ready |= kSpeedWiggle;
    }
    if (!(m.ready & kGravity) || m.gravityAmount != t.gravityAmount || m.gravityDirection != t.gravityDirection) {
        m.gravityAmount = t.gravityAmount;
        m.gravityDirection = t.gravityDirection;
        m.gravityX = Cos(t.gravityDirection) * t.gravityAmount;
        m.gravityY = Sin(t.gravityDirection) * t.gravityAmount;
        m.ready |= kGravity;
    }
    return m;
}

// How many a spawn number creates: n for n > 0; for -k, one with a chance of
// one in k.
int32_t SpawnCount(int32_t number)
{
    if (number > 0) return number;
    if (number == 0) return 0;
    const auto draw = static_cast<int64_t>(Random_Real(1.0) * -static_cast<double>(number));
    return draw == 0 ? 1 : 0;
}

// The type of the particle before, looked up again only when the index
// changes (the table does not change during a pass that spawns nothing).
struct TypeCache {
    int32_t index = INT32_MIN;
    CParticleType* type = nullptr;
    bool Changes(int32_t next)
    {
        if (next == index && index != INT32_MIN) return false;
        index = next;
        type = ParticleType_Get(next);
        return true;
    }
};

// Moves the living particles down over the dead ones, keeping their order;
// also when the pass ends in a runtime error, so that particles that died
// before it do not die (and spawn) again in the next pass. The living before
// the first death stay where they are.
class Compaction {
public:
    explicit Compaction(CParticleSystem& s) : s_(s) {}
    ~Compaction()
    {
        if (firstDead_ >= s_.count) return;
        int32_t kept = firstDead_;
        for (int32_t k = firstDead_ + 1; k < s_.count; ++k) {
            if (!s_.particles[static_cast<size_t>(k)].alive) continue;
            s_.particles[static_cast<size_t>(kept)] = s_.particles[static_cast<size_t>(k)];
            ++kept;
        }
        s_.count = kept;
    }
    void Died(int32_t k)
    {
        if (k < firstDead_) firstDead_ = k;
    }
    Compaction(const Compaction&) = delete;
    Compaction& operator=(const Compaction&) = delete;

private:
    CParticleSystem& s_;
    int32_t firstDead_ = INT32_MAX;
};

// Creates up to `count` particles within what is left of the pass's budget.
void Spawn(int32_t system, CParticleSystem& s, float x, float y, int32_t type, int32_t count, int64_t& budget)
{
    if (count <= 0 || budget <= 0) return;
    if (count > budget) count = static_cast<int32_t>(budget);
    const int32_t before = s.count;
    Particles_Create(system, x, y, type, count);
    budget -= s.count - before;
}

}  // namespace

void Particles_AgeAndSpawn(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    Compaction compaction(*s);
    int64_t budget = kParticleSpawnBudget;
    // The bound is read again for every particle: particles spawned in this
    // pass are visited in it too. Spawning may move the storage, so the
    // particle is looked up by index after each spawn.
    for (int32_t k = 0; k < s->count; ++k) {
        CParticle& p = s->particles[static_cast<size_t>(k)];
        ++p.age;
        const CParticleType* t = ParticleType_Get(p.type);
        const float x = p.x, y = p.y;
        if (p.age >= p.life) {
            p.alive = 0;
            compaction.Died(k);
            if (t != nullptr && budget > 0) Spawn(system, *s, x, y, t->deathType, SpawnCount(t->deathNumber), budget);
            continue;
        }
        if (t == nullptr || t->stepNumber == 0) continue;
        if (t->stepType == p.type) {
            RaiseRuntimeError("Error: a particle cannot spawn another of the same type");
            continue;  // errors are suppressed: nothing is spawned
        }
        if (budget > 0) Spawn(system, *s, x, y, t->stepType, SpawnCount(t->stepNumber), budget);
    }
}

namespace {

// One particle's motion step (t its existing type).
void MoveOne(CParticle& p, const CParticleType* t, const ParticleMotionSines* sines)
{
    p.xPrevious = p.x;
    p.yPrevious = p.y;
    p.speed += t->speed.increment;
    if (p.speed < 0.0f) p.speed = 0.0f;
    p.angle += t->orientation.increment;
    float ux, uy;
    if (t->gravityAmount != 0.0f) {
        // The direction plus its increment as the vector turned by it; the
        // sum with the gravity gives the new direction as a vector, which
        // the particle keeps instead of an arc tangent's angle.
        const bool inVector = (p.motion & kParticleDirectionInVector) != 0;
        if (!inVector) {
            p.direction += t->direction.increment;
            if (!(p.motion & kParticleVectorMade) || p.vectorDirection != p.direction) MakeVector(p);
            ux = p.ux, uy = p.uy;
        } else {
            ux = p.ux, uy = p.uy;
            if (t->direction.increment != 0.0f) Turn(ux, uy, sines->incrementCos, sines->incrementSin);
        }
        const float vx = ux * p.speed + sines->gravityX;
        const float vy = uy * p.speed - sines->gravityY;
        const float speed = std::sqrt(vx * vx + vy * vy);
        p.speed = speed;
        if (speed > 0.0f) {
            const float unit = 1.0f / speed;
            ux = vx * unit, uy = vy * unit;
            p.ux = ux, p.uy = uy;
            p.motion = kParticleDirectionInVector;
        } else if (inVector) {
            // A velocity of exactly (0, 0) keeps the direction it had.
            p.ux = ux, p.uy = uy;
        }
    } else {
        if (p.motion & kParticleDirectionInVector) {
            p.direction = Particle_Direction(p);
            p.motion = 0;
        }
        p.direction += t->direction.increment;
        if (!(p.motion & kParticleVectorMade) || p.vectorDirection != p.direction) MakeVector(p);
        ux = p.ux, uy = p.uy;
    }
    // The wiggles follow triangle waves between 0 and 2 of periods 24 and 20
    // steps, kept with the type for each step of the wave. Age (0 .. 2^31 -
    // 1) and phase (0 .. 99,999) keep these sums inside 32 unsigned bits,
    // where the remainders are cheap.
    const auto age = static_cast<uint32_t>(p.age), phase = static_cast<uint32_t>(p.wigglePhase);
    if (t->direction.wiggle != 0.0f) {
        const uint32_t turn = (age + 3u * phase) % 24u;
        Turn(ux, uy, sines->wiggleCos[turn], sines->wiggleSin[turn]);
    }
    const float speed = p.speed + sines->speedWiggleSteps[(age + 4u * phase) % 20u];
    p.x += ux * speed;
    p.y += uy * speed;
}

// One particle's size, colour and alpha step.
void LookOne(CParticle& p, const CParticleType* t)
{
    p.size += t->size.increment;
    if (p.size < 0.0f) p.size = 0.0f;
    // Living particles have age and life above 0 here, where only the two-
    // and three-colour modes change the colour.
    if (t->colourMode == 1 || t->colourMode == 2) p.colour = Particle_ComputeColour(p);
    const float m = p.life < 1 ? 1.0f : 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
    p.alpha = m < 1.0f ? (1.0f - m) * t->alpha1 + m * t->alpha2 : (m - 1.0f) * t->alpha3 + (2.0f - m) * t->alpha2;
}

// Moves each particle and updates its looks: `move` and `look` choose the
// passes. Each particle's steps read nothing of the others, so the two passes
// run as one walk over the particles when both are asked for.
void MoveAndLook(int32_t system, bool move, bool look)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    // Neighbouring particles mostly share a type: its lookup is kept from one
    // particle to the next, and its sines live with the type.
    TypeCache cache;
    const ParticleMotionSines* sines = nullptr;
    for (int32_t k = 0; k < s->count; ++k) {
        CParticle& p = s->particles[static_cast<size_t>(k)];
        if (cache.Changes(p.type)) sines = cache.type ? &MotionSinesOf(*cache.type) : nullptr;
        const CParticleType* t = cache.type;
        if (t == nullptr) continue;
        if (move) MoveOne(p, t, sines);
        if (look) LookOne(p, t);
    }
}

}  // namespace

void Particles_Move(int32_t system) { MoveAndLook(system, true, false); }

float Particle_Direction(const CParticle& p)
{
    if (!(p.motion & kParticleDirectionInVector)) return p.direction;
    float direction = p.direction;
    if (p.ux != 0.0f) {
        const float a = static_cast<float>(std::atan2(p.uy, p.ux)) * kRadiansToDegrees;
        direction = a <= 0.0f ? -a : 360.0f - a;
    } else if (p.uy > 0.0f) {
        direction = 270.0f;
    } else if (p.uy < 0.0f) {
        direction = 90.0f;
    }
    // The wrap changes nothing inside [0, 360) (d / 360 stays below 1 in float
    // there), which is where the arc tangent leaves the direction.
    if (!(direction >= 0.0f && direction < 360.0f)) {
        const float turns = std::floor(direction / 360.0f);
        if (turns >= -2147483648.0f && turns < 2147483648.0f)
            direction -= static_cast<float>(static_cast<int64_t>(turns) * 360);
    }
    return direction;
}

void Particles_UpdateLooks(int32_t system) { MoveAndLook(system, false, true); }

void ParticleSystem_Update(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    Particles_AgeAndSpawn(system);
    MoveAndLook(system, true, true);
    for (int32_t k = 0; k < s->EmitterCount(); ++k) {
        const CParticleEmitter& e = *s->emitters[static_cast<size_t>(k)];
        if (e.inUse && e.streamNumber != 0) Emitter_Burst(system, k, e.streamType, e.streamNumber);
    }
}

void Particles_UpdateAll()
{
    ProfileMarkerScope marker(kProfileMarkerParticles);
    for (int32_t k = 0; k < ParticleSystems_Length(); ++k) {
        const CParticleSystem* s = ParticleSystem_Get(k);
        if (s != nullptr && s->automaticUpdate) ParticleSystem_Update(k);
    }
}
