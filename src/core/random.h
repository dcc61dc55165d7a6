// The process-wide pseudo-random generator: WELL512a.
//
// Every random draw of a game comes from this one generator, so a game seeded
// with one value replays the same sequence, and input recordings save and
// restore its whole state. The sequence must therefore stay bit-exact:
// seeding fills the 16 words with the 16-bit linear-congruential rule below,
// and each step is WELL512a in Lomont's published form (tempering mask
// 0xDA442D24). At start the state is what Random_SetSeed(0) leaves.
//
// Main thread only; no lock.
#pragma once

#include <cstdint>

// Everything a recording saves and a playback restores.
struct RandomState {
    uint32_t seed;  // the last seed given to Random_SetSeed
    uint32_t index;  // 0..15
    uint32_t words[16];
};

// Refills the state from the seed (x := ((x * 214013 + 2531011) mod 2^32)
// >> 16 per word), index 0. Gives the seed back.
uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_GetSeed();

// One WELL512a step; the new word.
uint32_t Random_Next();

// Random_Next() modulo |n| as unsigned arithmetic: 0..|n|-1. n = 0 is an
// empty range: 0, and nothing is drawn.
int32_t Random_Int(int32_t n);

// Random_Next() * 2^-32 * x: in [0, x) for positive x, (x, 0] for negative.
double Random_Real(double x);

RandomState Random_GetState();
// Restores a saved state without reseeding; an index outside 0..15 (from a
// damaged recording) is taken modulo 16.
void Random_SetState(const RandomState& state);
