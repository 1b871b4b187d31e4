#include "Files/Physics/Physics_Draw.h"

#include <algorithm>
#include <cmath>

#include "Files/Physics/Physics_Particles.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
void Draw(CPhysicsWorld& world, uint32_t typeMask, int32_t category, int32_t spriteIndex, int32_t image,
          bool extended, float xscale, float yscale, float angle, int32_t colour, float alpha) {
    CSprite* sprite = Sprite_Get(spriteIndex);
    if (!sprite || image < 0 || image >= sprite->frameCount) return;
    // Local copies: the sprite's own values stay as they are.
    const float width = static_cast<float>(std::max(1, sprite->width));
    const float height = static_cast<float>(std::max(1, sprite->height));
    const float originX = static_cast<float>(sprite->xOrigin), originY = static_cast<float>(sprite->yOrigin);
    const float inverse = 1.0f / world.scale;
    const bool turn = extended && std::fabs(angle) >= 0.001f;
    const float c = std::cos(angle), s = std::sin(angle);
    const float fixedAlpha = std::clamp(std::trunc(alpha * 255.0f), 0.0f, 255.0f) / 255.0f;
    for (const CPhysicsParticles::Particle& p : world.Particles().particles) {
        if (p.flags != 0 && (p.flags & typeMask) == 0) continue;
        if (category != 0 && p.category != category) continue;
        float ox = -originX, oy = -originY;
        if (extended) {
            ox *= xscale;
            oy *= yscale;
        }
        if (turn) {
            const float rx = ox * c + oy * s, ry = -ox * s + oy * c;
            ox = rx;
            oy = ry;
        }
        const float x = p.position.x * inverse + ox, y = p.position.y * inverse + oy;
        if (extended) {
            const uint32_t bgr = static_cast<uint32_t>(colour) & 0xFFFFFF;
            sprite->DrawGeneral(image, 0.0f, 0.0f, width, height, x, y, xscale, yscale,
                                turn ? angle * 180.0f / kPhysicsPi : 0.0f, bgr, bgr, bgr, bgr, fixedAlpha);
        } else {
            const uint32_t bgr = static_cast<uint32_t>(p.colour[0]) | static_cast<uint32_t>(p.colour[1]) << 8 |
                                 static_cast<uint32_t>(p.colour[2]) << 16;
            sprite->DrawGeneral(image, 0.0f, 0.0f, width, height, x, y, 1.0f, 1.0f, 0.0f, bgr, bgr, bgr, bgr,
                                static_cast<float>(p.colour[3]) / 255.0f);
        }
    }
}
}  // namespace

void PhysicsDraw_Particles(CPhysicsWorld& world, uint32_t typeMask, int32_t category, int32_t sprite,
                           int32_t image) {
    Draw(world, typeMask, category, sprite, image, false, 1.0f, 1.0f, 0.0f, 0, 1.0f);
}

void PhysicsDraw_ParticlesExt(CPhysicsWorld& world, uint32_t typeMask, int32_t category, int32_t sprite,
                              int32_t image, float xscale, float yscale, float angle, int32_t colour, float alpha) {
    Draw(world, typeMask, category, sprite, image, true, xscale, yscale, angle, colour, alpha);
}
