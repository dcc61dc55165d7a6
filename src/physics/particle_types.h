// Particle types: the shared description of how a kind of particle looks,
// moves, lives and dies.
//
// The table is a growable array of owned records; an index is valid while it
// lies inside the array and its slot holds a record. Creation reuses the
// first empty slot, else appends one; the array never shrinks while the game
// runs, so indices held by scripts and particles stay meaningful. Setters
// ignore a bad index and store their values unchecked: out-of-range values
// behave as the sampling and the update make them behave.
//
// Main thread only.
#pragma once

#include <cstdint>

// A value sampled once per particle from [min, max), changed by `increment`
// every step and oscillated by `wiggle` (motion or drawing only).
struct ParticleRange {
    float min, max, increment, wiggle;
};

// What the update keeps of a type's motion so that it turns vectors instead
// of taking sines for every particle: the turn of the direction increment,
// the 24 turns of the direction wiggle, the 20 steps of the speed wiggle and
// the gravity as a vector, each with the value it was made from (a bit of
// `ready` per part; zero: none made).
struct ParticleMotionSines {
    uint8_t ready;
    float increment, incrementCos, incrementSin;
    float wiggle, wiggleCos[24], wiggleSin[24];
    float speedWiggle, speedWiggleSteps[20];
    float gravityAmount, gravityDirection, gravityX, gravityY;
};

struct CParticleType {
    int32_t sprite;  // -1 or an invalid sprite: the shape is drawn
    uint8_t spriteAnimate;
    uint8_t spriteStretch;
    uint8_t spriteRandom;
    int32_t shape;  // pt_shape_pixel 0 .. pt_shape_snow 13
    ParticleRange size;  // scale factor
    float xScale, yScale;
    int32_t lifeMin, lifeMax;  // steps
    int32_t deathType;
    int32_t deathNumber;  // negative -k: one particle with a chance of one in k
    int32_t stepType;
    int32_t stepNumber;  // per step; negative as for deathNumber
    ParticleRange speed;  // pixels per step
    ParticleRange direction;  // degrees, counter-clockwise, 0 pointing right
    float gravityAmount;
    float gravityDirection;  // degrees, 270 points down the screen
    ParticleRange orientation;  // drawing angle, degrees
    uint8_t orientationRelative;
    // 0 one colour, 1 two over life, 2 three over life, 3 red/green/blue
    // ranges, 4 hue/saturation/value ranges, 5 random mix of two colours.
    int32_t colourMode;
    int32_t colours[6];  // 0xBBGGRR, or the channel ranges of modes 3 and 4
    float alpha1, alpha2, alpha3;  // start, middle, end of life
    uint8_t additive;
    ParticleMotionSines motionSines;  // the update's, made when first needed
};

int32_t ParticleType_Create();
// The defaults again, except the additive flag and colour values 4 to 6.
void ParticleType_Clear(int32_t index);
void ParticleType_Destroy(int32_t index);
bool ParticleType_Exists(int32_t index);
void ParticleTypes_DestroyAll();
// Changes with every ParticleTypes_DestroyAll, so a holder of type indices
// knows when they no longer name its types.
uint32_t ParticleTypes_Generation();
int32_t ParticleTypes_CountUsed();
// The record of a valid index, else null.
CParticleType* ParticleType_Get(int32_t index);

// ---- setters: one per part_type_* built-in -------------------------------------------
void ParticleType_SetShape(int32_t index, int32_t shape);  // also drops the sprite
void ParticleType_SetSprite(int32_t index, int32_t sprite, bool animate, bool stretch, bool random);
void ParticleType_SetSize(int32_t index, float min, float max, float increment, float wiggle);
void ParticleType_SetScale(int32_t index, float xScale, float yScale);
void ParticleType_SetLife(int32_t index, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t index, int32_t number, int32_t type);
void ParticleType_SetDeath(int32_t index, int32_t number, int32_t type);
void ParticleType_SetSpeed(int32_t index, float min, float max, float increment, float wiggle);
void ParticleType_SetDirection(int32_t index, float min, float max, float increment, float wiggle);
void ParticleType_SetOrientation(int32_t index, float min, float max, float increment, float wiggle,
                                 bool relative);
void ParticleType_SetGravity(int32_t index, float amount, float direction);
void ParticleType_SetColour1(int32_t index, int32_t colour);
void ParticleType_SetColour2(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetColour3(int32_t index, int32_t colour1, int32_t colour2, int32_t colour3);
void ParticleType_SetColourMix(int32_t index, int32_t colour1, int32_t colour2);
void ParticleType_SetColourRGB(int32_t index, int32_t redMin, int32_t redMax, int32_t greenMin, int32_t greenMax,
                               int32_t blueMin, int32_t blueMax);
void ParticleType_SetColourHSV(int32_t index, int32_t hueMin, int32_t hueMax, int32_t saturationMin,
                               int32_t saturationMax, int32_t valueMin, int32_t valueMax);
void ParticleType_SetAlpha1(int32_t index, float alpha);
void ParticleType_SetAlpha2(int32_t index, float start, float end);
void ParticleType_SetAlpha3(int32_t index, float start, float middle, float end);
void ParticleType_SetBlend(int32_t index, bool additive);
