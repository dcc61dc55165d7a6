/*
 * Turns an effect request into ordinary particles by configuring a shared particle type and then
 * creating particles of it. Effect_Create makes sure the chosen system and the types exist, limits
 * the size to three columns, and hands over to one recipe function. A recipe sets its type anew on
 * every call, as the speed factor may have changed, and does so before creating, since creation
 * reads the type's ranges. Types outlive a call, so drawing reads the latest settings even for
 * particles of an earlier effect.
 */
#include "physics/particle_effects.h"

#include <cmath>

#include "core/header_flags.h"
#include "core/random.h"
#include "core/timing.h"
#include "game/frame_stats.h"
#include "game/run_state.h"
#include "physics/particle_creation.h"
#include "physics/particle_layers.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "room/room.h"

namespace {

// Values are shape numbers and must match the order of the shape names in particle_draw.cpp.
enum Shape : int32_t { kLine = 3, kStar = 4, kRing = 6, kFlare = 8, kSpark = 9, kExplosion = 10, kSnow = 13 };

// The order is part of the interface: it gives the kind numbers, and ring to cloud (1 to 9) also
// locate their types by arithmetic.
enum Kind : int32_t {
    kEfExplosion, kEfRing, kEfEllipse, kEfFirework, kEfSmoke, kEfSmokeUp,
    kEfStar, kEfSpark, kEfFlare, kEfCloud, kEfRain, kEfSnow,
};

// The effect types, made in this order: six for the explosion (first and
// second type per size), three (one per size) for each kind from the ring to
// the cloud, then rain and snow.
constexpr int kExplosionTypes = 0;
// Ring to cloud fill 6 to 32: a large cloud is 6 + 3 * (9 - 1) + 2 = 32, just before rain.
constexpr int kFirstSizedKindType = 6;
constexpr int kRainType = 33;
constexpr int kSnowType = 34;
constexpr int kEffectTypeCount = 35;

struct EffectSystem {
    int32_t index = -1;
    uint32_t serial = 0;
};

EffectSystem s_above;
EffectSystem s_below;
int32_t s_types[kEffectTypeCount];
bool s_typesMade = false;
uint32_t s_typesGeneration = 0;

// The system, made again when it is gone (never made, destroyed by the game,
// or its index now holding another system).
int32_t EnsureSystem(EffectSystem& system, float depth)
{
    const CParticleSystem* s = ParticleSystem_Get(system.index);
    if (s != nullptr && s->serial == system.serial) return system.index;
    system.index = ParticleSystem_Create(-1, true);
    const CParticleSystem* made = ParticleSystem_Get(system.index);
    // If creation fails, the serial becomes 0 and the returned index makes Particles_CreateColour
    // write its warning and create nothing.
    system.serial = made != nullptr ? made->serial : 0;
    if (made != nullptr) ParticleSystem_SetDepth(system.index, depth);
    return system.index;
}

void EnsureTypes()
{
    // The stored numbers are trusted only within the generation they were made in; when it
    // changes, all 35 types are made again together.
    if (s_typesMade && s_typesGeneration == ParticleTypes_Generation()) return;
    for (int32_t& t : s_types) t = ParticleType_Create();
    s_typesMade = true;
    s_typesGeneration = ParticleTypes_Generation();
}

// Lives are divided by the factor and rounded to the nearest integer, halves
// to even.
int32_t Steps(float steps, float e) { return static_cast<int32_t>(std::nearbyint(steps / e)); }

// One recipe's type, with the short forms of the recipes.
struct Recipe {
    int32_t type;
    // The speed factor, above 0 and at most 1, so Steps never divides by zero. A life of 15 at 0.5
    // becomes 30 steps.
    float e;

    void Shape(int32_t shape) const { ParticleType_SetShape(type, shape); }
    void Size(float a, float b, float increment) const { ParticleType_SetSize(type, a, b, increment, 0.0f); }
    void Speed(float a, float b, float increment) const { ParticleType_SetSpeed(type, a, b, increment, 0.0f); }
    void Direction(float a, float b) const { ParticleType_SetDirection(type, a, b, 0.0f, 0.0f); }
    void AnyOrientation() const { ParticleType_SetOrientation(type, 0.0f, 360.0f, 0.0f, 0.0f, false); }
    void Life(float a, float b) const { ParticleType_SetLife(type, Steps(a, e), Steps(b, e)); }
    void Life(float a) const { Life(a, a); }
};

void CreateAt(int32_t system, float x, float y, int32_t type, int32_t colour, int32_t number)
{
    Particles_CreateColour(system, x, y, type, colour, number);
}

void Explosion(int32_t system, int size, float x, float y, int32_t colour, float e)
{
    struct Sizes {
        float first, firstGrowth, speed, speedChange, lifeMin, lifeMax, second, secondGrowth, secondLife;
    };
    static constexpr Sizes kSizes[3] = {
        {0.1f, 0.05f, 2.0f, -0.1f, 10, 15, 0.1f, 0.1f, 15},
        {0.3f, 0.1f, 4.0f, -0.18f, 12, 17, 0.3f, 0.2f, 17},
        {0.4f, 0.2f, 7.0f, -0.2f, 15, 20, 0.4f, 0.4f, 20},
    };
    const Sizes& z = kSizes[size];
    const Recipe first{s_types[kExplosionTypes + 2 * size], e};
    first.Shape(kExplosion);
    first.Size(z.first, z.first, z.firstGrowth * e);
    first.AnyOrientation();
    first.Direction(0.0f, 360.0f);
    first.Speed(z.speed * e, z.speed * e, z.speedChange * e);
    ParticleType_SetAlpha2(first.type, 0.6f, 0.0f);
    first.Life(z.lifeMin, z.lifeMax);
    CreateAt(system, x, y, first.type, colour, 20);
    const Recipe second{s_types[kExplosionTypes + 2 * size + 1], e};
    second.Shape(kExplosion);
    second.Size(z.second, z.second, z.secondGrowth * e);
    second.AnyOrientation();
    ParticleType_SetAlpha2(second.type, 0.8f, 0.0f);
    second.Life(z.secondLife);
    // Colour 0 is black: the single second particle ignores the requested colour.
    CreateAt(system, x, y, second.type, 0, 1);
}

void RingOrEllipse(int32_t system, int32_t type, bool ellipse, int size, float x, float y, int32_t colour, float e)
{
    // Growth is multiplied by e and life divided by it, so their product holds at any speed: a
    // medium ring has 0.25 * 15 = 3.75 at factor 1 and 0.125 * 30 = 3.75 at 0.5.
    static constexpr float kGrowth[2][3] = {{0.15f, 0.25f, 0.4f}, {0.2f, 0.35f, 0.6f}};
    static constexpr float kLife[3][2] = {{10, 12}, {13, 15}, {18, 20}};
    const Recipe r{type, e};
    r.Shape(kRing);
    ParticleType_SetAlpha2(type, 1.0f, 0.0f);
    r.Size(0.0f, 0.0f, kGrowth[ellipse ? 1 : 0][size] * e);
    if (ellipse) ParticleType_SetScale(type, 1.0f, 0.5f);
    r.Life(kLife[size][0], kLife[size][1]);
    CreateAt(system, x, y, type, colour, 1);
}

void Firework(int32_t system, int size, float x, float y, int32_t colour, float e)
{
    static constexpr float kSpeedMax[3] = {3.0f, 6.0f, 8.0f};
    static constexpr float kLife[3][2] = {{15, 25}, {20, 30}, {30, 40}};
    static constexpr float kGravity[3] = {0.1f, 0.15f, 0.17f};
    static constexpr int32_t kCount[3] = {75, 150, 250};
    // Every size uses the middle type.
    const Recipe r{s_types[kFirstSizedKindType + 3 * (kEfFirework - kEfRing) + 1], e};
    r.Shape(kFlare);
    r.Size(0.1f, 0.2f, 0.0f);
    r.Speed(0.5f * e, kSpeedMax[size] * e, 0.0f);
    r.Direction(0.0f, 360.0f);
    ParticleType_SetAlpha2(r.type, 1.0f, 0.4f);
    r.Life(kLife[size][0], kLife[size][1]);
    ParticleType_SetGravity(r.type, kGravity[size] * e, 270.0f);
    CreateAt(system, x, y, r.type, colour, kCount[size]);
}

void Smoke(int32_t system, int32_t type, bool rising, int size, float x, float y, int32_t colour, float e)
{
    static constexpr float kSizeMax[3] = {0.4f, 0.7f, 1.0f};
    static constexpr float kSizeMin[3] = {0.2f, 0.4f, 0.4f};
    static constexpr float kLife[3] = {25, 30, 50};
    static constexpr int32_t kCount[3] = {6, 11, 16};
    static constexpr int32_t kSpread[3] = {10, 30, 60};
    static constexpr float kRiseMin[3] = {3.0f, 5.0f, 6.0f};
    const Recipe r{type, e};
    r.Shape(kExplosion);
    r.Size(kSizeMin[size], kSizeMax[size], -0.01f * e);
    ParticleType_SetAlpha2(type, 0.4f, 0.0f);
    r.Life(kLife[size]);
    if (rising) {
        r.Speed(kRiseMin[size] * e, (kRiseMin[size] + 1.0f) * e, 0.0f);
        // Straight up. Plain smoke sets no speed, and it has types of its own that the rising kind
        // never touches.
        r.Direction(90.0f, 90.0f);
    }
    const int32_t spread = kSpread[size];
    for (int32_t i = 0; i < kCount[size]; ++i) {
        // The vertical offset is drawn first.
        const float dy = static_cast<float>(Random_Int(spread) - spread / 2);
        // Separate statements fix the draw order, which C++ would leave unspecified between
        // arguments of one call. Subtracting half the spread centres the puffs: a spread of 30
        // moves the draw back by 15.
        const float dx = static_cast<float>(Random_Int(spread) - spread / 2);
        CreateAt(system, x + dx, y + dy, type, colour, 1);
    }
}

// The turning flag affects only the small size's upper limit; orientation is random for every
// shape.
void Shine(int32_t system, int32_t type, int32_t shape, bool turning, int size, float x, float y, int32_t colour,
           float e)
{
    static constexpr float kSizeMin[3] = {0.4f, 0.75f, 1.2f};
    // Shrink times life equals the start size in each column (0.02 * 20 = 0.4, 0.03 * 25 = 0.75,
    // 0.04 * 30 = 1.2), so the three tables must change together.
    static constexpr float kShrink[3] = {-0.02f, -0.03f, -0.04f};
    static constexpr float kLife[3] = {20, 25, 30};
    const Recipe r{type, e};
    r.Shape(shape);
    // The small star's range is 0.4..0.3, which always gives 0.4.
    r.Size(kSizeMin[size], turning && size == 0 ? 0.3f : kSizeMin[size], kShrink[size] * e);
    r.AnyOrientation();
    r.Life(kLife[size]);
    CreateAt(system, x, y, type, colour, 1);
}

void Cloud(int32_t system, int32_t type, int size, float x, float y, int32_t colour, float e)
{
    static constexpr float kSize[3] = {2.0f, 4.0f, 8.0f};
    const Recipe r{type, e};
    r.Shape(kExplosion);
    r.Size(kSize[size], kSize[size], 0.0f);
    ParticleType_SetScale(type, 1.0f, 0.5f);
    ParticleType_SetAlpha3(type, 0.0f, 0.3f, 0.0f);
    r.Life(100);
    CreateAt(system, x, y, type, colour, 1);
}

void Rain(int32_t system, int size, int32_t colour, float e, const CRoom& room)
{
    static constexpr int32_t kCount[3] = {2, 5, 9};
    const Recipe r{s_types[kRainType], e};
    r.Shape(kLine);
    r.Size(0.2f, 0.3f, 0.0f);
    // The final true ties the angle to the direction of movement, so the line shape lies along its
    // path.
    ParticleType_SetOrientation(r.type, 0.0f, 0.0f, 0.0f, 0.0f, true);
    r.Speed(7.0f * e, 7.0f * e, 0.0f);
    r.Direction(260.0f, 260.0f);
    ParticleType_SetAlpha1(r.type, 0.4f);
    // Life follows the room height so drops get through: at height 500 and factor 1, 100 steps at
    // speed 7 cover 700 pixels. The factor cancels out of that distance.
    r.Life(static_cast<float>(room.height) * 0.2f);
    // Drops start above the room, between y -30 and -10, and up to 20% beyond its right edge,
    // because direction 260 carries them left as they fall.
    for (int32_t i = 0; i < kCount[size]; ++i) {
        // The horizontal position is drawn first.
        const float px = static_cast<float>(room.width * Random_Real(1.0) * 1.2);
        const float py = static_cast<float>(Random_Real(20.0) - 30.0);
        CreateAt(system, px, py, r.type, colour, 1);
    }
}

void Snow(int32_t system, int size, int32_t colour, float e, const CRoom& room)
{
    static constexpr int32_t kCount[3] = {1, 3, 7};
    const Recipe r{s_types[kSnowType], e};
    r.Shape(kSnow);
    r.Size(0.1f, 0.25f, 0.0f);
    ParticleType_SetAlpha1(r.type, 0.6f);
    r.AnyOrientation();
    r.Speed(2.5f * e, 3.0f * e, 0.0f);
    ParticleType_SetDirection(r.type, 240.0f, 300.0f, 0.0f, 20.0f);
    r.Life(static_cast<float>(room.height) * 0.5f);
    for (int32_t i = 0; i < kCount[size]; ++i) {
        // The range reaches past both sides, as flakes drift either way: a room 1000 wide gives
        // -60 to 1140.
        const float px = static_cast<float>(room.width * Random_Real(1.0) * 1.2 - 60.0);
        const float py = static_cast<float>(Random_Real(20.0) - 30.0);
        CreateAt(system, px, py, r.type, colour, 1);
    }
}

}  // namespace

float EffectSpeedFactor()
{
    const CRoom* room = g_RunState.currentRoom;
    int64_t speed = 1;
    if (GameVersion2Flag) speed = static_cast<int64_t>(GameFrameTimer.GetFps());
    else if (room != nullptr) speed = room->speed;
    const double measured = FpsFrameCount;
    // Also covers the case without a room, where speed stays 1, and keeps a zero measured rate out
    // of the division below.
    if (speed <= 30 || measured <= 30) return 1.0f;
    const double s = static_cast<double>(speed);
    // The set speed is used while the measured rate is close to it: 60 against 58 gives 30 / 60 =
    // 0.5. Once their ratio reaches 1.2, the measured rate takes over: 60 against 40 gives 30 / 40
    // = 0.75.
    return static_cast<float>(s / measured < 1.2 ? 30.0 / s : 30.0 / measured);
}

void Effect_Create(bool above, int32_t kind, float x, float y, int32_t size, int32_t colour)
{
    const bool v2 = GameVersion2Flag;
    // Greater depths are drawn first, so the negative depth puts a system on top.
    const int32_t system = above ? EnsureSystem(s_above, v2 ? -15000.0f : -100000.0f)
                                 : EnsureSystem(s_below, v2 ? 50.0f : 100000.0f);
    EnsureTypes();
    if (kind < kEfExplosion || kind > kEfSnow) return;
    const int z = size == 0 ? 0 : size == 2 ? 2 : 1;
    const float e = EffectSpeedFactor();
    const auto sized = [&](int32_t k) { return s_types[kFirstSizedKindType + 3 * (k - kEfRing) + z]; };
    const CRoom* room = g_RunState.currentRoom;
    switch (kind) {
    case kEfExplosion: Explosion(system, z, x, y, colour, e); break;
    case kEfRing: RingOrEllipse(system, sized(kEfRing), false, z, x, y, colour, e); break;
    case kEfEllipse: RingOrEllipse(system, sized(kEfEllipse), true, z, x, y, colour, e); break;
    case kEfFirework: Firework(system, z, x, y, colour, e); break;
    case kEfSmoke: Smoke(system, sized(kEfSmoke), false, z, x, y, colour, e); break;
    case kEfSmokeUp: Smoke(system, sized(kEfSmokeUp), true, z, x, y, colour, e); break;
    case kEfStar: Shine(system, sized(kEfStar), kStar, true, z, x, y, colour, e); break;
    case kEfSpark: Shine(system, sized(kEfSpark), kSpark, false, z, x, y, colour, e); break;
    case kEfFlare: Shine(system, sized(kEfFlare), kFlare, false, z, x, y, colour, e); break;
    case kEfCloud: Cloud(system, sized(kEfCloud), z, x, y, colour, e); break;
    case kEfRain:
        if (room != nullptr) Rain(system, z, colour, e, *room);
        break;
    case kEfSnow:
        if (room != nullptr) Snow(system, z, colour, e, *room);
        break;
    default: break;
    }
}

void Effects_Clear()
{
    for (const EffectSystem* s : {&s_above, &s_below}) {
        const CParticleSystem* record = ParticleSystem_Get(s->index);
        // The serial test keeps a game system that has taken over the index from being emptied. A
        // system that is gone is not made again here.
        if (record != nullptr && record->serial == s->serial) ParticleSystem_ClearParticles(s->index);
    }
}
