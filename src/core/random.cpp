/*
 * Keeps one file-local state that every draw advances. Random_Int and Random_Real each use up one
 * Random_Next word, so an added or dropped draw shifts all later results.
 */
#include "core/random.h"

namespace {

constexpr uint32_t kTemperMask = 0xDA442D24u;

constexpr RandomState SeededState(uint32_t seed)
{
    RandomState s{};
    s.seed = seed;
    s.index = 0;
    uint32_t x = seed;
    // Seed 0 gives 2531011 >> 16 = 38 as the first word, then 162 from 38.
    for (uint32_t& word : s.words) {
        // Each word feeds the next: only its 16 bits survive the shift.
        x = (x * 214013u + 2531011u) >> 16;
        word = x;
    }
    return s;
}

// Constant-initialised, so draws made during static construction already find a seeded state.
constinit RandomState generator = SeededState(0);

}  // namespace

uint32_t Random_SetSeed(uint32_t seed)
{
    generator = SeededState(seed);
    return seed;
}

uint32_t Random_GetSeed()
{
    return generator.seed;
}

uint32_t Random_Next()
{
    uint32_t* s = generator.words;
    uint32_t i = generator.index;
    uint32_t a = s[i];
    uint32_t c = s[(i + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(i + 9) & 15];
    c ^= c >> 11;
    a = s[i] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & kTemperMask);
    // Steps back one word, wrapping 0 to 15.
    i = (i + 15) & 15;
    a = s[i];
    s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    generator.index = i;
    return s[i];
}

int32_t Random_Int(int32_t n)
{
    if (n == 0) return 0;
    // Negating as unsigned also handles INT32_MIN, whose range becomes 2^31.
    const uint32_t range = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    return static_cast<int32_t>(Random_Next() % range);
}

double Random_Real(double x)
{
    constexpr double kTwoToMinus32 = 1.0 / 4294967296.0;
    return static_cast<double>(Random_Next()) * kTwoToMinus32 * x;
}

RandomState Random_GetState()
{
    return generator;
}

void Random_SetState(const RandomState& state)
{
    generator = state;
    generator.index &= 15;
}
