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
    const CParticleType* type = nullptr;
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
// before it do not die (and spawn) again in the next pass.
class Compaction {
public:
    explicit Compaction(CParticleSystem& s) : s_(s) {}
    ~Compaction()
    {
        int32_t kept = 0;
        for (int32_t k = 0; k < s_.count; ++k) {
            if (!s_.particles[static_cast<size_t>(k)].alive) continue;
            if (kept != k) s_.particles[static_cast<size_t>(kept)] = s_.particles[static_cast<size_t>(k)];
            ++kept;
        }
        s_.count = kept;
    }
    Compaction(const Compaction&) = delete;
    Compaction& operator=(const Compaction&) = delete;

private:
    CParticleSystem& s_;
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

void Particles_Move(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    // Neighbouring particles mostly share a type: its lookup and its gravity
    // vector are kept from one particle to the next.
    TypeCache cache;
    float gravityX = 0.0f, gravityY = 0.0f;
    for (int32_t k = 0; k < s->count; ++k) {
        CParticle& p = s->particles[static_cast<size_t>(k)];
        const bool changed = cache.Changes(p.type);
        const CParticleType* t = cache.type;
        if (t == nullptr) continue;
        if (changed) {
            gravityX = Cos(t->gravityDirection) * t->gravityAmount;
            gravityY = Sin(t->gravityDirection) * t->gravityAmount;
        }
        p.xPrevious = p.x;
        p.yPrevious = p.y;
        p.speed += t->speed.increment;
        if (p.speed < 0.0f) p.speed = 0.0f;
        p.direction += t->direction.increment;
        p.angle += t->orientation.increment;
        if (t->gravityAmount != 0.0f) {
            const float vx = Cos(p.direction) * p.speed + gravityX;
            const float vy = -Sin(p.direction) * p.speed - gravityY;
            if (vx != 0.0f) {
                const float a = static_cast<float>(std::atan2(vy, vx)) * kRadiansToDegrees;
                p.direction = a <= 0.0f ? -a : 360.0f - a;
            } else if (vy > 0.0f) {
                p.direction = 270.0f;
            } else if (vy < 0.0f) {
                p.direction = 90.0f;
            }
            // A velocity of exactly (0, 0) keeps the previous direction. The
            // wrap changes nothing inside [0, 360) (d / 360 stays below 1 in
            // float there), which is where atan2 leaves the direction.
            if (!(p.direction >= 0.0f && p.direction < 360.0f)) {
                const float turns = std::floor(p.direction / 360.0f);
                if (turns >= -2147483648.0f && turns < 2147483648.0f)
                    p.direction -= static_cast<float>(static_cast<int64_t>(turns) * 360);
            }
            p.speed = std::sqrt(vx * vx + vy * vy);
        }
        // Triangle waves between 0 and 2, periods 24 and 20 steps.
        // Age (0 .. 2^31 - 1) and phase (0 .. 99,999) keep these sums inside
        // 32 unsigned bits, where the remainders are cheap.
        const auto age = static_cast<uint32_t>(p.age), phase = static_cast<uint32_t>(p.wigglePhase);
        float a = static_cast<float>((age + 3u * phase) % 24u) / 6.0f;
        if (a > 2.0f) a = 4.0f - a;
        float b = static_cast<float>((age + 4u * phase) % 20u) / 5.0f;
        if (b > 2.0f) b = 4.0f - b;
        const float direction = p.direction + (a - 1.0f) * t->direction.wiggle;
        const float speed = p.speed + (b - 1.0f) * t->speed.wiggle;
        p.x += Cos(direction) * speed;
        p.y -= Sin(direction) * speed;
    }
}

void Particles_UpdateLooks(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    TypeCache cache;
    for (int32_t k = 0; k < s->count; ++k) {
        CParticle& p = s->particles[static_cast<size_t>(k)];
        cache.Changes(p.type);
        const CParticleType* t = cache.type;
        if (t == nullptr) continue;
        p.size += t->size.increment;
        if (p.size < 0.0f) p.size = 0.0f;
        // Living particles have age and life above 0 here, where only the two-
        // and three-colour modes change the colour.
        if (t->colourMode == 1 || t->colourMode == 2) p.colour = Particle_ComputeColour(p);
        const float m = p.life < 1 ? 1.0f : 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
        p.alpha = m < 1.0f ? (1.0f - m) * t->alpha1 + m * t->alpha2 : (m - 1.0f) * t->alpha3 + (2.0f - m) * t->alpha2;
    }
}

void ParticleSystem_Update(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return;
    Particles_AgeAndSpawn(system);
    Particles_Move(system);
    Particles_UpdateLooks(system);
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
