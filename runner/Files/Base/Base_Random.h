// The pseudo-random generators behind every random built-in: WELL512a over sixteen 32-bit words,
// seeded through a linear congruential sequence. Until one is first seeded its state is all zero
// and every draw is 0. Main thread only.
//
// There are two: the simulation generator, which every machine of a match draws from in the same
// order (lockstep), and the cosmetic one, for draws that only change what one machine shows or
// plays (particles, sounds, tips, anything gated by the local player's sight). The built-ins draw
// from the selected one, the simulation generator unless game code selects the cosmetic one for a
// while (wq::CosmeticRandom in the kit). The tempering mask is shared.
#pragma once

#include <cstdint>

enum class RandomStream { Simulation, Cosmetic };

// Fills the selected generator's state from `seed`, restarts it at word 0, remembers the seed and
// returns it.
int32_t Random_SetSeed(int32_t seed);
// The last seed given to the selected generator (0 before any).
int32_t Random_GetSeed();
// Seeds one generator whichever is selected: the match start seeds the simulation generator,
// randomize the cosmetic one.
void Random_SetStreamSeed(RandomStream stream, int32_t seed);
// Selects the generator the draws come from; answers the one selected before.
RandomStream Random_Select(RandomStream stream);
RandomStream Random_Selected();
// True selects the tempering mask of the old generator version (0xDA442D20), false the current
// one (0xDA442D24).
void Random_UseOldVersion(bool oldVersion);
// One generator step.
uint32_t Random_Next32();
// The steps one generator has taken since it was last seeded (a lockstep check: every machine of a
// match draws the simulation generator alike).
uint64_t Random_Draws(RandomStream stream);
// x times a fraction in [0, 1): in [0, x) for positive x.
double Random_Real(double x);
// A draw modulo |n|, so n and -n give the same range 0 .. |n| - 1. n = 0 still draws (the
// sequence advances as for any other bound) and answers 0.
uint32_t Random_Int(int32_t n);
// Two draws as the low and high words of a 64-bit number with its top bit cleared, modulo |n|,
// with the sign of n: in [0, n) for positive n, in (n, 0] for negative n. n = 0 still draws both
// words and answers 0.
int64_t Random_Int64(int64_t n);
// Both generators back to the unseeded state (zero words, index 0, seed 0), the simulation one
// selected, the current mask. For restarts of the
// process state and tests; a game restart does not call it.
void Random_Reset();
