// Particle systems: containers of living particles and of the emitters that
// feed them, kept in a global table.
//
// The table works like the type table: the first empty slot is reused, else
// one is appended, and it never shrinks while the game runs. Each system keeps
// its living particles in creation order, oldest first; storage grows by 100
// slots at a time (a burst reserves its whole count first) so a stream does
// not reallocate every step. The update moves the living particles down over
// the dead ones, keeping their order.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// How a particle's motion is held (CParticle::motion): bit 0, the unit
// vector (ux, uy) = (cos, -sin) of `vectorDirection` is made; bit 1, the
// vector is the direction, `direction` being left behind (a gravity step
// turns the vector and takes no arc tangent; Particle_Direction reads it).
inline constexpr uint8_t kParticleVectorMade = 1;
inline constexpr uint8_t kParticleDirectionInVector = 2;

struct CParticle {
    uint8_t alive;
    uint8_t motion;  // kParticle* bits; 0 from creation
    int32_t type;
    int32_t age;   // steps lived
    int32_t life;  // lifetime in steps
    float x, y;    // in the system's space
    float xPrevious, yPrevious;  // before the last move
    float speed;      // pixels per step
    float direction;  // degrees
    float angle;      // drawing angle, degrees
    int32_t colour;   // 0xBBGGRR
    float alpha;
    float size;
    int32_t frameOffset;
    int32_t wigglePhase;  // 0..99999, the phase of every wiggle
    float ux, uy, vectorDirection;  // see `motion`
};

// The particle's direction in degrees, also while its vector holds it.
float Particle_Direction(const CParticle& p);

struct CParticleEmitter {
    uint8_t inUse;
    int32_t streamNumber;  // per update; 0 none; -k one with a chance of one in k
    float xMin, xMax, yMin, yMax;
    int32_t distribution;  // ps_distr_linear 0, ps_distr_gaussian 1, ps_distr_invgaussian 2
    int32_t shape;         // rectangle 0, ellipse 1, diamond 2, line 3; others act as a rectangle
    int32_t streamType;
};

struct CParticleSystem {
    // particles.size() is the capacity; the first `count` are the living ones.
    std::vector<CParticle> particles;
    int32_t count = 0;
    // Slots in use or free; a destroyed emitter keeps its record until reused.
    std::vector<std::unique_ptr<CParticleEmitter>> emitters;
    uint8_t drawOldToNew = 0;
    float depth = 0.0f;
    float x = 0.0f, y = 0.0f;  // added when drawn, not when created or moved
    uint8_t automaticUpdate = 0;
    uint8_t automaticDraw = 0;
    int32_t layerElementId = 0;  // -1 while a version-2 game's system has no element
    uint8_t destroyAtRoomEnd = 0;
    uint32_t serial = 0;  // unique per creation: tells a reused index from the system it held

    int32_t Capacity() const { return static_cast<int32_t>(particles.size()); }
    int32_t EmitterCount() const { return static_cast<int32_t>(emitters.size()); }
};

// The index of the new system, or -1 when a version-2 game could not give it
// a layer element (layerId -1: an automatic layer of depth 0).
int32_t ParticleSystem_Create(int32_t layerId, bool persistent);
// Frees every particle and emitter, then the defaults: old to new, depth 0,
// offset (0, 0), automatic update and draw on. With reattach the system's
// layer element goes back to depth 0 too.
void ParticleSystem_Clear(int32_t index, bool reattach);
void ParticleSystem_Destroy(int32_t index);
void ParticleSystems_DestroyAll();
bool ParticleSystem_Exists(int32_t index);
int32_t ParticleSystems_CountUsed();
// The record of a valid index, else null.
CParticleSystem* ParticleSystem_Get(int32_t index);
// Slots of the table, used or empty.
int32_t ParticleSystems_Length();

void ParticleSystem_ClearParticles(int32_t index);
int32_t ParticleSystem_CountParticles(int32_t index);  // 0 for a bad index

void ParticleSystem_SetDrawOrder(int32_t index, bool oldToNew);
void ParticleSystem_SetPosition(int32_t index, float x, float y);
void ParticleSystem_SetAutomaticUpdate(int32_t index, bool on);
void ParticleSystem_SetAutomaticDraw(int32_t index, bool on);

// The most particles one system holds. A script may ask for any number (a
// burst of 2^31 would want some hundred gigabytes); creation past this many
// creates nothing more.
inline constexpr int32_t kMaxParticlesPerSystem = 1 << 22;

// How many of `wanted` new particles the system still has room for.
int32_t ParticleSystem_Room(const CParticleSystem& system, int32_t wanted);

// A new zero-filled particle at the end, growing the storage by 100 slots
// when it is full. The pointer lasts until the next append.
CParticle& ParticleSystem_Append(CParticleSystem& system);
// Before a burst of `number`: when count + number reaches the capacity, the
// capacity becomes exactly count + number.
void ParticleSystem_ReserveBurst(CParticleSystem& system, int32_t number);

// Start-up: no types, no systems.
void Particles_Init();
// Shutdown: every system with its particles and emitters, and every type.
void Particles_FreeAll();
