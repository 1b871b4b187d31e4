// Drawing the particles of a world with a sprite frame, one quad per particle placed with the
// frame's origin on the particle.
#pragma once

#include <cstdint>

class CPhysicsWorld;

// Particles whose flags are 0 or share a bit with `typeMask`, of `category` (0: any), in their
// own colours. An image index outside the sprite's frames draws nothing.
void PhysicsDraw_Particles(CPhysicsWorld& world, uint32_t typeMask, int32_t category, int32_t sprite,
                           int32_t image);
// The same scaled, turned by `angle` radians and in one colour (0xBBGGRR) and alpha.
void PhysicsDraw_ParticlesExt(CPhysicsWorld& world, uint32_t typeMask, int32_t category, int32_t sprite,
                              int32_t image, float xscale, float yscale, float angle, int32_t colour, float alpha);
