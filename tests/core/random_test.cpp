#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/random.h"

// Input recordings replay a game only if every draw is bit-exact; these are
// WELL512a's outputs computed independently of this code.
TEST(Random, SequenceIsBitExactForKnownSeeds)
{
    struct Case {
        uint32_t seed;
        uint32_t draws[6];
        int count;
    };
    const Case cases[] = {
        {0, {0xCF0C5FECu, 0xE6E40FCEu, 0x4D8D590Eu, 0xEE447205u, 0x8CA676E8u, 0x53EA9F82u}, 6},
        {12345, {0x9F2E1BC8u, 0xEA6D9B00u, 0x3610B680u, 0x57740F7Fu}, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Random_SetSeed(c.seed), c.seed);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(Random_Next(), c.draws[i]) << "seed " << c.seed << " draw " << i;
    }
}

// The index wraps from 0 down through 15; draws 16..18 cross that wrap.
TEST(Random, SequenceStaysExactPastOneTurnOfTheState)
{
    Random_SetSeed(0);
    for (int i = 0; i < 15; ++i) Random_Next();
    EXPECT_EQ(Random_Next(), 0x39CCECA9u);
    EXPECT_EQ(Random_Next(), 0xF732AD3Au);
    EXPECT_EQ(Random_Next(), 0xB53AE9F4u);
}

TEST(Random, SeedingFillsSixteenBitWordsFromThePreviousWord)
{
    Random_SetSeed(0);
    RandomState s = Random_GetState();
    EXPECT_EQ(s.seed, 0u);
    EXPECT_EQ(s.index, 0u);
    EXPECT_EQ(s.words[0], 38u);
    EXPECT_EQ(s.words[1], 162u);
    EXPECT_EQ(s.words[2], 567u);
    for (uint32_t w : s.words) EXPECT_LT(w, 65536u);

    Random_SetSeed(0xFFFFFFFFu);
    EXPECT_EQ(Random_GetSeed(), 0xFFFFFFFFu);
}

TEST(Random, SameSeedGivesSameSequence)
{
    uint32_t first[20], second[20];
    Random_SetSeed(777);
    for (auto& v : first) v = Random_Next();
    Random_SetSeed(777);
    for (auto& v : second) v = Random_Next();
    for (int i = 0; i < 20; ++i) EXPECT_EQ(first[i], second[i]);
}

TEST(Random, RestoredStateContinuesTheSequence)
{
    Random_SetSeed(42);
    Random_Next();
    Random_Next();
    RandomState saved = Random_GetState();
    uint32_t expected[5];
    for (auto& v : expected) v = Random_Next();

    Random_SetSeed(9);
    Random_SetState(saved);
    EXPECT_EQ(Random_GetSeed(), 42u);
    for (uint32_t v : expected) EXPECT_EQ(Random_Next(), v);
}

// A damaged recording must not send the index outside the state words.
TEST(Random, RestoredIndexOutOfRangeIsTakenModulo16)
{
    Random_SetSeed(5);
    RandomState s = Random_GetState();
    s.index = 0xFFFFFFF3u;
    Random_SetState(s);
    EXPECT_EQ(Random_GetState().index, 3u);
    Random_Next();
    EXPECT_LT(Random_GetState().index, 16u);
}

TEST(Random, IntOfNegativeAndPositiveNDrawTheSameRange)
{
    Random_SetSeed(1);
    std::set<int32_t> seenNeg, seenPos;
    for (int i = 0; i < 600; ++i) seenNeg.insert(Random_Int(-6));
    Random_SetSeed(1);
    for (int i = 0; i < 600; ++i) seenPos.insert(Random_Int(6));
    EXPECT_EQ(seenNeg, seenPos);
    EXPECT_EQ(seenPos, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));

    Random_SetSeed(3);
    uint32_t raw = Random_Next();
    Random_SetSeed(3);
    EXPECT_EQ(Random_Int(-6), int32_t(raw % 6));
}

TEST(Random, IntOfExtremeAndZeroRanges)
{
    Random_SetSeed(3);
    uint32_t raw = Random_Next();
    Random_SetSeed(3);
    EXPECT_EQ(Random_Int(INT32_MIN), int32_t(raw % 0x80000000u));  // |n| as unsigned

    // n = 0 would divide by zero: an empty range gives 0 and draws nothing.
    Random_SetSeed(3);
    EXPECT_EQ(Random_Int(0), 0);
    EXPECT_EQ(Random_Next(), raw);
}

TEST(Random, RealOfOneIsTheDrawTimesTwoToMinus32)
{
    Random_SetSeed(11);
    uint32_t raw = Random_Next();
    Random_SetSeed(11);
    double r = Random_Real(1.0);
    EXPECT_EQ(r, std::ldexp(double(raw), -32));
    EXPECT_LT(r, 1.0);
    EXPECT_LT(std::ldexp(double(0xFFFFFFFFu), -32), 1.0);  // the largest draw stays below 1

    Random_SetSeed(11);
    double n = Random_Real(-10.0);
    EXPECT_LE(n, 0.0);
    EXPECT_GT(n, -10.0);
}
