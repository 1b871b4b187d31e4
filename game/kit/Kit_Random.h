// The two random generators as game code sees them. Every random built-in (random, irandom,
// choose ...) draws from the simulation generator, which all machines of a match share in
// lockstep. Draws that only change what this machine shows or plays (particles, beams, bolts,
// sounds, tips, weather, menus, anything gated by the local player's sight or view) are made
// inside a cosmetic scope:
//
//   {
//       wq::CosmeticRandom cosmetic;                 // from here to the closing brace
//       s.Call(fn::choose, {0, 1});                  // drawn from the cosmetic generator
//   }
//
// Scopes nest; each puts back the generator that was selected when it opened. randomize reseeds
// the cosmetic generator only; the match seeds the simulation one (Random_SetStreamSeed).
#pragma once

#include "Files/Base/Base_Random.h"

namespace wq {

class CosmeticRandom {
public:
    CosmeticRandom() : before_(Random_Select(RandomStream::Cosmetic)) {}
    ~CosmeticRandom() { Random_Select(before_); }
    CosmeticRandom(const CosmeticRandom&) = delete;
    CosmeticRandom& operator=(const CosmeticRandom&) = delete;

private:
    RandomStream before_;
};

}  // namespace wq
