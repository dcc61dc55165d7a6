/*
 * Keeps the emitter records of each particle system and turns them into particles. InUse resolves
 * a system index and an emitter index to a record, and the operations built on it do nothing when
 * it gives null. Emitter_SetRegion fills the region that PickPoint samples, Emitter_Burst creates
 * particles there at once, and Emitter_Stream only stores a type and number. One counter, shared
 * by all systems, follows each change of inUse, so records must be dropped through Emitters_Free.
 */
#include "physics/particle_emitters.h"

#include <cmath>

#include "core/console.h"
#include "core/random.h"
#include "physics/particle_creation.h"
#include "physics/particle_systems.h"

namespace {

int32_t s_liveEmitters = 0;

// Null for a bad system, an index outside the array, or a slot whose emitter was destroyed. The
// last case means a second Emitter_Destroy cannot lower the counter twice.
CParticleEmitter* InUse(int32_t system, int32_t emitter)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr || emitter < 0 || emitter >= s->EmitterCount()) return nullptr;
    CParticleEmitter* e = s->emitters[static_cast<size_t>(emitter)].get();
    return e != nullptr && e->inUse ? e : nullptr;
}

// Leaves inUse alone, so Emitter_Clear resets a live emitter without freeing its slot or changing
// the counter.
void ClearRecord(CParticleEmitter& e)
{
    e.streamNumber = 0;
    e.streamType = 0;
    e.xMin = e.xMax = e.yMin = e.yMax = 0.0f;
    e.distribution = 0;
    e.shape = 0;
}

// A point of the region for one particle: (d, e) are drawn until the shape
// accepts them.
void PickPoint(const CParticleEmitter& em, float* x, float* y)
{
    // Points are drawn in the unit square and scaled only once accepted, so the tests do not
    // depend on the region's size. With d = e = 0.8 both offsets are 0.3: the ellipse takes the
    // point (0.18 against 0.25), the diamond draws again (0.6 against 0.5).
    for (;;) {
        float d = Particle_RandomInRange(0.0f, 1.0f, em.distribution);
        float e = Particle_RandomInRange(0.0f, 1.0f, em.distribution);
        // The inverse gaussian pushes points to the edges one coordinate at a
        // time: the other coordinate is uniform.
        if (em.distribution == kDistributionInverseGaussian && em.shape != kEmitterShapeLine) {
            if (Random_Real(1.0) < 0.5)
                d = static_cast<float>(Random_Real(1.0));
            else
                e = static_cast<float>(Random_Real(1.0));
        }
        const float dc = d - 0.5f, ec = e - 0.5f;
        // Rectangles, lines and unknown shapes pass both tests with the first draw. A line then
        // uses d on both axes and stays on the segment from (xMin, yMin) to (xMax, yMax).
        if (em.shape == kEmitterShapeEllipse && dc * dc + ec * ec > 0.25f) continue;
        if (em.shape == kEmitterShapeDiamond && std::fabs(dc) + std::fabs(ec) > 0.5f) continue;
        *x = em.xMin + (em.xMax - em.xMin) * d;
        *y = em.yMin + (em.yMax - em.yMin) * (em.shape == kEmitterShapeLine ? d : e);
        return;
    }
}

}  // namespace

int32_t Emitter_Create(int32_t system)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) return -1;
    size_t slot = 0;
    while (slot < s->emitters.size() && s->emitters[slot] && s->emitters[slot]->inUse) ++slot;
    if (slot == s->emitters.size()) s->emitters.emplace_back();
    // A fresh record replaces the destroyed one, so a stream set on the idle slot does not carry
    // over.
    s->emitters[slot] = std::make_unique<CParticleEmitter>();
    s->emitters[slot]->inUse = 1;
    ClearRecord(*s->emitters[slot]);
    ++s_liveEmitters;
    return static_cast<int32_t>(slot);
}

void Emitter_Destroy(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = InUse(system, emitter)) {
        e->inUse = 0;
        --s_liveEmitters;
    }
}

void Emitters_Free(CParticleSystem& system)
{
    for (const auto& e : system.emitters)
        if (e && e->inUse) --s_liveEmitters;
    system.emitters.clear();
    system.emitters.shrink_to_fit();
}

void Emitter_DestroyAll(int32_t system)
{
    if (CParticleSystem* s = ParticleSystem_Get(system)) Emitters_Free(*s);
}

bool Emitter_Exists(int32_t system, int32_t emitter) { return InUse(system, emitter) != nullptr; }

void Emitter_Clear(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = InUse(system, emitter)) ClearRecord(*e);
}

void Emitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                       int32_t shape, int32_t distribution)
{
    CParticleEmitter* e = InUse(system, emitter);
    if (e == nullptr) return;
    e->xMin = xMin;
    e->xMax = xMax;
    e->yMin = yMin;
    e->yMax = yMax;
    e->shape = shape;
    e->distribution = distribution;
}

void Emitter_Stream(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSystem* s = ParticleSystem_Get(system);
    if (s == nullptr) {
        DebugConsole->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    if (emitter < 0 || emitter >= s->EmitterCount()) {
        DebugConsole->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    // The index check is enough here, since Emitter_Create gives a record to each slot it appends.
    CParticleEmitter& e = *s->emitters[static_cast<size_t>(emitter)];
    e.streamType = type;
    e.streamNumber = number;
}

void Emitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    const CParticleEmitter* e = InUse(system, emitter);
    if (e == nullptr) return;
    if (number < 0) {
        // Random_Int takes the magnitude itself, so -2^31 needs no negation.
        if (Random_Int(number) != 0) return;
        number = 1;
    }
    // InUse has already shown that the system exists. A full system has room for 0, and the loop
    // below then does nothing.
    CParticleSystem& s = *ParticleSystem_Get(system);
    number = ParticleSystem_Room(s, number);
    ParticleSystem_ReserveBurst(s, number);
    // The record stays put while particles are appended: emitters are held by
    // pointer, and creating particles never touches the emitter array.
    for (int32_t k = 0; k < number; ++k) {
        float x = 0.0f, y = 0.0f;
        PickPoint(*e, &x, &y);
        Particles_Create(system, x, y, type, 1);
    }
}

int32_t Emitters_CountLive() { return s_liveEmitters; }
