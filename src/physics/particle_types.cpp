/*
 * Holds the particle types in a table of owned records, where an index stays fixed while its type
 * exists. ParticleType_Create fills a record with defaults, and the setters then overwrite one
 * group of fields each, ignoring an index without a record. The colour setters go through
 * SetColours and the alpha setters through ParticleType_SetAlpha3, so a mode changes with its
 * values and the three alphas change together.
 */
#include "physics/particle_types.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<CParticleType>> s_particleTypes;
// Steps with each ParticleTypes_DestroyAll, even on an empty table. A single ParticleType_Destroy
// leaves it alone, so a caller comparing generations must still handle one missing type.
uint32_t s_destroyAllCount = 0;

constexpr int32_t kParticleWhite = 0xFFFFFF;

// Everything but the additive flag and colour values 4 to 6, which clearing
// keeps (a new record has them zero).
void ApplyDefaults(CParticleType& t)
{
    t.sprite = -1;
    t.spriteAnimate = 1;
    t.spriteStretch = 0;
    t.spriteRandom = 0;
    t.shape = 0;
    // Minimum, maximum, increment and wiggle, the same order in which ParticleType_SetSize writes
    // them.
    t.size = {1.0f, 1.0f, 0.0f, 0.0f};
    t.xScale = t.yScale = 1.0f;
    t.lifeMin = t.lifeMax = 100;
    t.deathType = t.deathNumber = 0;
    t.stepType = t.stepNumber = 0;
    t.speed = {};
    t.direction = {};
    t.gravityAmount = 0.0f;
    // By the (cos, -sin) rule in particle_systems.h, 270 degrees is the vector (0, 1), toward
    // larger y.
    t.gravityDirection = 270.0f;
    t.orientation = {};
    t.orientationRelative = 0;
    t.colourMode = 0;
    t.colours[0] = t.colours[1] = t.colours[2] = kParticleWhite;
    t.alpha1 = t.alpha2 = t.alpha3 = 1.0f;
}

}  // namespace

CParticleType* ParticleType_Get(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= s_particleTypes.size()) return nullptr;
    return s_particleTypes[static_cast<size_t>(index)].get();
}

int32_t ParticleType_Create()
{
    // The first empty slot is taken: with types 0 and 2 present and 1 destroyed, the new type is
    // 1. A particle that still holds type 1 then names the new type.
    size_t slot = 0;
    while (slot < s_particleTypes.size() && s_particleTypes[slot]) ++slot;
    if (slot == s_particleTypes.size()) s_particleTypes.emplace_back();
    auto type = std::make_unique<CParticleType>();
    // Zeroes what ApplyDefaults does not write. Filling raw bytes fits only a record of plain
    // values; a member with its own constructor would be overwritten.
    std::memset(type.get(), 0, sizeof(CParticleType));
    ApplyDefaults(*type);
    s_particleTypes[slot] = std::move(type);
    return static_cast<int32_t>(slot);
}

// After ParticleType_SetColourRGB with 10, 20, 30, 40, 50, 60, a clear sets the mode to 0 and the
// first three values to white, while 40, 50 and 60 stay in colours[3] to colours[5].
void ParticleType_Clear(int32_t index)
{
    if (CParticleType* t = ParticleType_Get(index)) ApplyDefaults(*t);
}

void ParticleType_Destroy(int32_t index)
{
    if (ParticleType_Get(index) == nullptr) return;
    s_particleTypes[static_cast<size_t>(index)].reset();
}

bool ParticleType_Exists(int32_t index) { return ParticleType_Get(index) != nullptr; }

void ParticleTypes_DestroyAll()
{
    s_particleTypes.clear();
    s_particleTypes.shrink_to_fit();
    ++s_destroyAllCount;
}

uint32_t ParticleTypes_Generation() { return s_destroyAllCount; }

int32_t ParticleTypes_CountUsed()
{
    int32_t used = 0;
    for (const auto& t : s_particleTypes) used += t ? 1 : 0;
    return used;
}

void ParticleType_SetShape(int32_t index, int32_t shape)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->shape = shape;
        // Back to the default of -1, so a sprite set earlier is dropped. ParticleType_SetSprite,
        // in turn, leaves the shape number in place.
        t->sprite = -1;
    }
}

void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool random)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->sprite = sprite;
        t->spriteAnimate = animate ? 1 : 0;
        t->spriteStretch = stretch ? 1 : 0;
        t->spriteRandom = random ? 1 : 0;
    }
}

void ParticleType_SetSize(int32_t index, float min, float max, float increment, float wiggle)
{
    if (CParticleType* t = ParticleType_Get(index)) t->size = {min, max, increment, wiggle};
}

void ParticleType_SetScale(int32_t index, float xScale, float yScale)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->xScale = xScale;
        t->yScale = yScale;
    }
}

void ParticleType_SetLife(int32_t index, int32_t min, int32_t max)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->lifeMin = min;
        t->lifeMax = max;
    }
}

// The number comes before the type here and in ParticleType_SetDeath, the reverse of
// Emitter_Stream and Emitter_Burst. Both are int32_t, so swapped arguments still compile.
void ParticleType_SetStep(int32_t index, int32_t number, int32_t type)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->stepNumber = number;
        t->stepType = type;
    }
}

void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->deathNumber = number;
        t->deathType = type;
    }
}

void ParticleType_SetSpeed(int32_t index, float min, float max, float increment, float wiggle)
{
    if (CParticleType* t = ParticleType_Get(index)) t->speed = {min, max, increment, wiggle};
}

void ParticleType_SetDirection(int32_t index, float min, float max, float increment, float wiggle)
{
    if (CParticleType* t = ParticleType_Get(index)) t->direction = {min, max, increment, wiggle};
}

void ParticleType_SetOrientation(int32_t index, float min, float max, float increment, float wiggle,
                                 bool relative)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->orientation = {min, max, increment, wiggle};
        t->orientationRelative = relative ? 1 : 0;
    }
}

void ParticleType_SetGravity(int32_t index, float amount, float direction)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->gravityAmount = amount;
        t->gravityDirection = direction;
    }
}

namespace {

// Sets the mode and the first `count` colour values; the rest keep theirs.
void SetColours(int32_t index, int32_t mode, std::initializer_list<int32_t> values)
{
    CParticleType* t = ParticleType_Get(index);
    if (t == nullptr) return;
    t->colourMode = mode;
    size_t k = 0;
    // The index k is not checked against the array, so a caller may pass no more values than
    // colours holds; the longest lists here have six.
    for (int32_t v : values) t->colours[k++] = v;
}

}  // namespace

// Writes colours[0] alone and leaves older values behind it, so a reader must go by colourMode to
// know which values count.
void ParticleType_SetColour1(int32_t index, int32_t colour) { SetColours(index, 0, {colour}); }

void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2)
{
    SetColours(index, 1, {colour1, colour2});
}

void ParticleType_SetColour3(int32_t index, int32_t colour1, int32_t colour2, int32_t colour3)
{
    SetColours(index, 2, {colour1, colour2, colour3});
}

void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2)
{
    // Fills the same two values as ParticleType_SetColour2; only the mode, 5 instead of 1, tells
    // them apart.
    SetColours(index, 5, {colour1, colour2});
}

void ParticleType_SetColourRGB(int32_t index, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                               int32_t blueMin, int32_t blueMax)
{
    // The values are stored as minimum and maximum pairs, and mode 4 uses the same six places for
    // hue, saturation and value.
    SetColours(index, 3, {redMin, redMax, greenMin, greenMax, blueMin, blueMax});
}

void ParticleType_SetColourHSV(int32_t index, int32_t hueMin, int32_t hueMax, int32_t saturationMin,
                               int32_t saturationMax, int32_t valueMin, int32_t valueMax)
{
    SetColours(index, 4, {hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax});
}

void ParticleType_SetAlpha1(int32_t index, float alpha) { ParticleType_SetAlpha3(index, alpha, alpha, alpha); }

void ParticleType_SetAlpha2(int32_t index, float start, float end)
{
    // The record holds three alphas, so the middle one is the mean: from 1.0 to 0.5 it stores 1.0,
    // 0.75 and 0.5.
    ParticleType_SetAlpha3(index, start, (start + end) / 2.0f, end);
}

void ParticleType_SetAlpha3(int32_t index, float start, float middle, float end)
{
    if (CParticleType* t = ParticleType_Get(index)) {
        t->alpha1 = start;
        t->alpha2 = middle;
        t->alpha3 = end;
    }
}

// ParticleType_Clear keeps this flag, so a cleared type stays additive until it is turned off
// here.
void ParticleType_SetBlend(int32_t index, bool additive)
{
    if (CParticleType* t = ParticleType_Get(index)) t->additive = additive ? 1 : 0;
}
