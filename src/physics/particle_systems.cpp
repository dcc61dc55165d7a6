/*
 * Owns the table of particle systems and the particle storage of each. Indices go through
 * ParticleSystem_Get, so the setters do nothing on an empty slot or a bad index. Creation resets a
 * new record with ParticleSystem_Clear and, in version-2 games, links a layer element made
 * beforehand; destruction runs the same clear before freeing the record, which keeps the live
 * emitter count right. A burst calls ParticleSystem_Room, ParticleSystem_ReserveBurst and then
 * ParticleSystem_Append for its particles.
 */
#include "physics/particle_systems.h"

#include "core/header_flags.h"
#include "physics/particle_draw.h"
#include "physics/particle_emitters.h"
#include "physics/particle_layers.h"
#include "physics/particle_types.h"

namespace {

std::vector<std::unique_ptr<CParticleSystem>> s_systems;
uint32_t s_lastSerial = 0;

constexpr int32_t kParticleGrowth = 100;

void FreeParticles(CParticleSystem& s)
{
    s.particles.clear();
    // Clearing alone keeps the vector's memory. The count goes to 0 with it, since it may not pass
    // particles.size().
    s.particles.shrink_to_fit();
    s.count = 0;
}

}  // namespace

CParticleSystem* ParticleSystem_Get(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= s_systems.size()) return nullptr;
    return s_systems[static_cast<size_t>(index)].get();
}

int32_t ParticleSystems_Length() { return static_cast<int32_t>(s_systems.size()); }

int32_t ParticleSystem_Create(int32_t layerId, bool persistent)
{
    int32_t element = -1;
    if (GameVersion2Flag) {
        // The element is made first, so a failure returns before the table changes.
        element = ParticleSystem_MakeLayerElement(layerId);
        if (element == -1) return -1;
    }
    size_t slot = 0;
    while (slot < s_systems.size() && s_systems[slot]) ++slot;
    if (slot == s_systems.size()) s_systems.emplace_back();
    s_systems[slot] = std::make_unique<CParticleSystem>();
    const auto index = static_cast<int32_t>(slot);
    CParticleSystem& s = *s_systems[slot];
    s.serial = ++s_lastSerial;
    if (GameVersion2Flag) s.layerElementId = -1;
    ParticleSystem_Clear(index, false);
    if (GameVersion2Flag) {
        // Stored after the clear, and linked last: the link sets the depth from the layer, which
        // the clear would put back to 0.
        s.layerElementId = element;
        s.destroyAtRoomEnd = persistent ? 0 : 1;
        ParticleSystem_LinkLayerElement(index, element);
    }
    return index;
}

void ParticleSystem_Clear(int32_t index, bool reattach)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    FreeParticles(*s);
    Emitters_Free(*s);
    s->drawOldToNew = 1;
    s->depth = 0.0f;
    s->x = s->y = 0.0f;
    s->automaticUpdate = 1;
    s->automaticDraw = 1;
    if (reattach) ParticleSystem_ReattachAtDepthZero(index);
}

void ParticleSystem_Destroy(int32_t index)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    ParticleSystem_Clear(index, false);
    if (GameVersion2Flag) {
        ParticleSystem_RemoveLayerElement(*s);
        s->layerElementId = -1;
        s->destroyAtRoomEnd = 0;
    }
    s_systems[static_cast<size_t>(index)].reset();
}

void ParticleSystems_DestroyAll()
{
    for (size_t k = 0; k < s_systems.size(); ++k) ParticleSystem_Destroy(static_cast<int32_t>(k));
    // Only here does the table shrink, so the next system starts again at index 0.
    s_systems.clear();
    s_systems.shrink_to_fit();
}

bool ParticleSystem_Exists(int32_t index) { return ParticleSystem_Get(index) != nullptr; }

int32_t ParticleSystems_CountUsed()
{
    int32_t used = 0;
    for (const auto& s : s_systems) used += s ? 1 : 0;
    return used;
}

void ParticleSystem_ClearParticles(int32_t index)
{
    if (CParticleSystem* s = ParticleSystem_Get(index)) FreeParticles(*s);
}

int32_t ParticleSystem_CountParticles(int32_t index)
{
    const CParticleSystem* s = ParticleSystem_Get(index);
    return s != nullptr ? s->count : 0;
}

void ParticleSystem_SetDrawOrder(int32_t index, bool oldToNew)
{
    if (CParticleSystem* s = ParticleSystem_Get(index)) s->drawOldToNew = oldToNew ? 1 : 0;
}

void ParticleSystem_SetPosition(int32_t index, float x, float y)
{
    if (CParticleSystem* s = ParticleSystem_Get(index)) {
        s->x = x;
        s->y = y;
    }
}

void ParticleSystem_SetAutomaticUpdate(int32_t index, bool on)
{
    if (CParticleSystem* s = ParticleSystem_Get(index)) s->automaticUpdate = on ? 1 : 0;
}

void ParticleSystem_SetAutomaticDraw(int32_t index, bool on)
{
    if (CParticleSystem* s = ParticleSystem_Get(index)) s->automaticDraw = on ? 1 : 0;
}

int32_t ParticleSystem_Room(const CParticleSystem& system, int32_t wanted)
{
    // With a limit of 4194304 and 4194300 particles held, a request for 10 gives 4. A negative
    // request comes back unchanged, and ParticleSystem_ReserveBurst ignores it.
    const int32_t room = kMaxParticlesPerSystem - system.count;
    return wanted < room ? wanted : room;
}

// Does not test the particle limit itself: the caller asks ParticleSystem_Room first, as
// Emitter_Burst does. Growth can move the storage, which ends earlier references into it.
CParticle& ParticleSystem_Append(CParticleSystem& system)
{
    // The vector's own allocation grows geometrically underneath, so steady
    // streams and long spawn chains stay linear in the number of particles.
    if (system.count >= system.Capacity()) system.particles.resize(system.particles.size() + kParticleGrowth);
    CParticle& p = system.particles[static_cast<size_t>(system.count++)];
    // The slot may still hold an old particle, since the vector keeps its slots beyond count.
    p = CParticle{};
    return p;
}

void ParticleSystem_ReserveBurst(CParticleSystem& system, int32_t number)
{
    number = ParticleSystem_Room(system, number);
    if (number <= 0) return;
    const int64_t wanted = static_cast<int64_t>(system.count) + number;
    // With 250 particles and a capacity of 300, a burst of 100 resizes to 350, and its last append
    // fills the last slot without growing. A burst of 40 wants 290 and leaves the storage alone.
    if (wanted >= system.Capacity()) system.particles.resize(static_cast<size_t>(wanted));
}

void Particles_Init()
{
    ParticleTypes_DestroyAll();
    ParticleSystems_DestroyAll();
    ParticleTextures_Free();
}

void Particles_FreeAll()
{
    for (size_t k = 0; k < s_systems.size(); ++k) {
        if (CParticleSystem* s = s_systems[k].get()) {
            FreeParticles(*s);
            Emitters_Free(*s);
        }
    }
    // The loop above emptied the particle and emitter arrays, so the clear inside
    // ParticleSystems_DestroyAll finds none and lowers no count twice.
    ParticleTypes_DestroyAll();
    ParticleSystems_DestroyAll();
    ParticleTextures_Free();
}
