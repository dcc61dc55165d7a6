// The type table: defaults, slot reuse, clearing, and the setters.
#include <cstring>
#include <functional>
#include <vector>

#include "physics/particle_fixture.h"

namespace {

using particletest::ParticleTest;

using ParticleTypesTest = ParticleTest;

// Checks the particle type table, where a type is known by its slot index and the setters write
// straight into its fields. Many tests take a reference from ParticleType_Get once and read it
// after each setter, which relies on the type staying in place while no other is made. Several
// setters share fields, so the order of calls matters: a shape replaces a sprite, and each colour
// setter overwrites only part of what the one before it stored. A setter given an index that is
// not in use must leave the table as it was.
TEST_F(ParticleTypesTest, NewTypeHoldsTheDefaults)
{
    const int32_t t = ParticleType_Create();
    const CParticleType& p = *ParticleType_Get(t);
    EXPECT_EQ(p.sprite, -1);
    EXPECT_EQ(p.spriteAnimate, 1);
    EXPECT_EQ(p.spriteStretch, 0);
    EXPECT_EQ(p.spriteRandom, 0);
    EXPECT_EQ(p.shape, 0);
    EXPECT_EQ(p.size.min, 1.0f);
    EXPECT_EQ(p.size.max, 1.0f);
    EXPECT_EQ(p.xScale, 1.0f);
    EXPECT_EQ(p.yScale, 1.0f);
    EXPECT_EQ(p.lifeMin, 100);
    EXPECT_EQ(p.lifeMax, 100);
    EXPECT_EQ(p.deathNumber, 0);
    EXPECT_EQ(p.stepNumber, 0);
    EXPECT_EQ(p.gravityAmount, 0.0f);
    EXPECT_EQ(p.gravityDirection, 270.0f);
    EXPECT_EQ(p.colourMode, 0);
    EXPECT_EQ(p.colours[0], 0xFFFFFF);
    EXPECT_EQ(p.colours[1], 0xFFFFFF);
    EXPECT_EQ(p.colours[2], 0xFFFFFF);
    EXPECT_EQ(p.colours[3], 0);
    EXPECT_EQ(p.colours[5], 0);
    EXPECT_EQ(p.alpha1, 1.0f);
    EXPECT_EQ(p.alpha2, 1.0f);
    EXPECT_EQ(p.alpha3, 1.0f);
    EXPECT_EQ(p.additive, 0);
}

TEST_F(ParticleTypesTest, DestroyedSlotIsTakenAgainWhileLowerOnesAreInUse)
{
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(ParticleType_Create(), k);
    ParticleType_Destroy(3);
    EXPECT_FALSE(ParticleType_Exists(3));
    EXPECT_EQ(ParticleTypes_CountUsed(), 4);
    // The search finds the hole between the used slots 2 and 4. With no hole left, the next type
    // goes to the end, in slot 5.
    EXPECT_EQ(ParticleType_Create(), 3);
    EXPECT_EQ(ParticleType_Create(), 5);
    EXPECT_EQ(ParticleTypes_CountUsed(), 6);
}

TEST_F(ParticleTypesTest, ShapeAfterSpriteDrawsTheShapeAgain)
{
    const int32_t t = ParticleType_Create();
    ParticleType_SetSprite(t, 4, false, true, true);
    EXPECT_EQ(ParticleType_Get(t)->sprite, 4);
    ParticleType_SetShape(t, 7);
    // -1 means no sprite, the same value a new type has.
    EXPECT_EQ(ParticleType_Get(t)->sprite, -1);
    EXPECT_EQ(ParticleType_Get(t)->shape, 7);
    // Only the sprite index is reset; the stretch flag keeps the value that SetSprite gave it.
    EXPECT_EQ(ParticleType_Get(t)->spriteStretch, 1);
}

TEST_F(ParticleTypesTest, ClearKeepsAdditiveAndTheLastThreeColourValues)
{
    const int32_t t = ParticleType_Create();
    ParticleType_SetBlend(t, true);
    // The six values fill the colour array in order. Clearing sets the first three to white and
    // leaves 40, 50 and 60 behind.
    ParticleType_SetColourRGB(t, 10, 20, 30, 40, 50, 60);
    ParticleType_SetSpeed(t, 1, 2, 3, 4);
    ParticleType_Clear(t);
    const CParticleType& p = *ParticleType_Get(t);
    // A cleared type therefore differs from a new one, which has additive 0 and zeros in the last
    // three colour values.
    EXPECT_EQ(p.additive, 1);
    EXPECT_EQ(p.colourMode, 0);
    EXPECT_EQ(p.colours[0], 0xFFFFFF);
    EXPECT_EQ(p.colours[1], 0xFFFFFF);
    EXPECT_EQ(p.colours[2], 0xFFFFFF);
    EXPECT_EQ(p.colours[3], 40);
    EXPECT_EQ(p.colours[4], 50);
    EXPECT_EQ(p.colours[5], 60);
    EXPECT_EQ(p.speed.max, 0.0f);
}

TEST_F(ParticleTypesTest, AlphaSettersFillTheThreeAlphas)
{
    const int32_t t = ParticleType_Create();
    const CParticleType& p = *ParticleType_Get(t);
    ParticleType_SetAlpha2(t, 1.0f, 0.0f);
    EXPECT_EQ(p.alpha1, 1.0f);
    // With two alphas given, the middle one is their mean: (1 + 0) / 2 = 0.5.
    EXPECT_EQ(p.alpha2, 0.5f);
    EXPECT_EQ(p.alpha3, 0.0f);
    ParticleType_SetAlpha1(t, 0.25f);
    // A single alpha goes into all three, so nothing of the earlier fade remains.
    EXPECT_EQ(p.alpha1, 0.25f);
    EXPECT_EQ(p.alpha2, 0.25f);
    EXPECT_EQ(p.alpha3, 0.25f);
    ParticleType_SetAlpha3(t, 0.1f, 0.9f, 0.3f);
    // With three alphas the middle one is stored as given; the mean of the outer two would be 0.2.
    EXPECT_EQ(p.alpha2, 0.9f);
}

// Setters store what they are given, out-of-range values included.
TEST_F(ParticleTypesTest, SettersStoreTheirValuesUnchecked)
{
    const int32_t t = ParticleType_Create();
    const CParticleType& p = *ParticleType_Get(t);
    ParticleType_SetSize(t, -1.0f, 0.3f, -0.5f, 2.0f);
    ParticleType_SetScale(t, -2.0f, 3.0f);
    ParticleType_SetLife(t, -5, 7);
    ParticleType_SetStep(t, -3, 9);
    ParticleType_SetDeath(t, 4, -1);
    // The minimum lies above the maximum and both lie outside 0 to 360. Neither is swapped or
    // wrapped, so the minimum reads back as 400.
    ParticleType_SetDirection(t, 400.0f, -10.0f, 1.5f, 7.0f);
    ParticleType_SetOrientation(t, 1.0f, 2.0f, 3.0f, 4.0f, true);
    ParticleType_SetGravity(t, -0.5f, 1000.0f);
    // The colour array holds plain integers, so -1 and 300 are kept although neither would fit a
    // byte.
    ParticleType_SetColourHSV(t, -1, 300, 2, 3, 4, 5);
    EXPECT_EQ(p.size.min, -1.0f);
    EXPECT_EQ(p.size.increment, -0.5f);
    EXPECT_EQ(p.xScale, -2.0f);
    EXPECT_EQ(p.lifeMin, -5);
    EXPECT_EQ(p.stepNumber, -3);
    EXPECT_EQ(p.stepType, 9);
    EXPECT_EQ(p.deathNumber, 4);
    EXPECT_EQ(p.deathType, -1);
    EXPECT_EQ(p.direction.min, 400.0f);
    EXPECT_EQ(p.direction.wiggle, 7.0f);
    EXPECT_EQ(p.orientationRelative, 1);
    EXPECT_EQ(p.gravityDirection, 1000.0f);
    EXPECT_EQ(p.colourMode, 4);
    EXPECT_EQ(p.colours[1], 300);
    ParticleType_SetColour3(t, 1, 2, 3);
    EXPECT_EQ(p.colourMode, 2);
    EXPECT_EQ(p.colours[3], 3);  // the hsv values after the third stay
    ParticleType_SetColourMix(t, 8, 9);
    EXPECT_EQ(p.colourMode, 5);
    // All colour modes share one array, and the mix writes only its first two values, so the third
    // is still the 3 from SetColour3. Values beyond those a mode uses are leftovers.
    EXPECT_EQ(p.colours[2], 3);
}

TEST_F(ParticleTypesTest, SettersOnABadIndexDoNothing)
{
    const int32_t kept = ParticleType_Create();
    const int32_t gone = ParticleType_Create();
    ParticleType_Destroy(gone);
    CParticleType before;
    // Copied as raw bytes because the check below compares raw bytes: a plain assignment need not
    // copy the padding between fields, and memcmp would then see a difference that means nothing.
    std::memcpy(&before, ParticleType_Get(kept), sizeof before);
    const std::vector<std::function<void(int32_t)>> setters = {
        [](int32_t i) { ParticleType_Clear(i); },
        [](int32_t i) { ParticleType_SetShape(i, 3); },
        [](int32_t i) { ParticleType_SetSprite(i, 1, true, true, true); },
        [](int32_t i) { ParticleType_SetSize(i, 1, 2, 3, 4); },
        [](int32_t i) { ParticleType_SetScale(i, 1, 2); },
        [](int32_t i) { ParticleType_SetLife(i, 1, 2); },
        [](int32_t i) { ParticleType_SetStep(i, 1, 2); },
        [](int32_t i) { ParticleType_SetDeath(i, 1, 2); },
        [](int32_t i) { ParticleType_SetSpeed(i, 1, 2, 3, 4); },
        [](int32_t i) { ParticleType_SetDirection(i, 1, 2, 3, 4); },
        [](int32_t i) { ParticleType_SetOrientation(i, 1, 2, 3, 4, true); },
        [](int32_t i) { ParticleType_SetGravity(i, 1, 2); },
        [](int32_t i) { ParticleType_SetColour1(i, 1); },
        [](int32_t i) { ParticleType_SetColour2(i, 1, 2); },
        [](int32_t i) { ParticleType_SetColour3(i, 1, 2, 3); },
        [](int32_t i) { ParticleType_SetColourMix(i, 1, 2); },
        [](int32_t i) { ParticleType_SetColourRGB(i, 1, 2, 3, 4, 5, 6); },
        [](int32_t i) { ParticleType_SetColourHSV(i, 1, 2, 3, 4, 5, 6); },
        [](int32_t i) { ParticleType_SetAlpha1(i, 0); },
        [](int32_t i) { ParticleType_SetAlpha2(i, 0, 0); },
        [](int32_t i) { ParticleType_SetAlpha3(i, 0, 0, 0); },
        [](int32_t i) { ParticleType_SetBlend(i, true); },
        [](int32_t i) { ParticleType_Destroy(i); },
    };
    // In turn: below the table, a slot inside it that was destroyed (1), the first index past its
    // end, one far past it, and the lowest 32-bit value.
    for (const int32_t bad : {-1, gone, 2, 1000, INT32_MIN})
        for (const auto& set : setters) set(bad);
    EXPECT_EQ(std::memcmp(&before, ParticleType_Get(kept), sizeof before), 0);
    // Destroying the free slot a second time must not lower the count, which stays at 1 for the
    // kept type.
    EXPECT_EQ(ParticleTypes_CountUsed(), 1);
    EXPECT_FALSE(ParticleType_Exists(gone));
    // Bad type indices pass silently, unlike Emitter_Stream, which warns about a missing system or
    // emitter.
    EXPECT_TRUE(warnings.text.empty());
}

TEST_F(ParticleTypesTest, DestroyAllEmptiesTheTable)
{
    ParticleType_Create();
    ParticleType_Create();
    ParticleTypes_DestroyAll();
    EXPECT_EQ(ParticleTypes_CountUsed(), 0);
    EXPECT_FALSE(ParticleType_Exists(0));
    // Numbering starts again at 0, so an index held from before now names a different type.
    EXPECT_EQ(ParticleType_Create(), 0);
}

}  // namespace
