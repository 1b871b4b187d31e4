// Drawing the particles of a system (shape images into the vertex batch, sprite frames through the
// sprite drawing), the shape textures, and the depth queries of the room drawing.
#include <cmath>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Particles/Particles.h"
#include "Files/Particles/Particles_State.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

using namespace particles;

namespace {

CTexture* g_shapes[PT_SHAPE_COUNT] = {};

void DrawShape(CTexture* texture, float px, float py, const ParticleType& t, float size, float angle,
               uint32_t colour, float alpha) {
    if (!texture) return;
    auto* v = static_cast<DrawVertex*>(GR_Batch_AllocVertices(PRIM_TRIANGLELIST, texture, 24, 6));
    const float X = std::trunc(px), Y = std::trunc(py);  // whole pixels
    const float hx = 32.0f * t.xscale * size, hy = 32.0f * t.yscale * size;
    const float z = GR_GetDepth();
    const uint32_t argb = Draw_ColourToARGB(colour, alpha);
    float cx[4], cy[4];  // top-left, top-right, bottom-right, bottom-left
    const float dxs[4] = {-hx, hx, hx, -hx}, dys[4] = {-hy, -hy, hy, hy};
    if (std::fabs(angle) < 0.01f) {
        for (int i = 0; i < 4; ++i) {
            cx[i] = X + dxs[i];
            cy[i] = Y + dys[i];
        }
    } else {
        const float a = angle * 0.017453292f;
        const float c = std::cos(a), s = std::sin(a);
        for (int i = 0; i < 4; ++i) {
            cx[i] = X + dxs[i] * c + dys[i] * s;
            cy[i] = Y - dxs[i] * s + dys[i] * c;
        }
    }
    const int corner[6] = {0, 1, 2, 2, 3, 0};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 6; ++i) {
        const int k = corner[i];
        v[i] = {cx[k], cy[k], z, argb, us[k], vs[k]};
    }
}

// Draws particles first, first + step, ... up to end (exclusive).
void DrawRange(const ParticleSystem& s, int32_t first, int32_t end, int32_t step) {
    bool additive = false;
    for (int32_t i = first; i != end; i += step) {
        const Particle& p = s.particles[static_cast<size_t>(i)];
        if (p.life <= 0) break;
        const ParticleType* t = Type(p.type);
        if (!t) continue;
        CSprite* sprite = Sprite_Exists(t->sprite) ? Sprite_Get(t->sprite) : nullptr;
        if (sprite) {
            if (!sprite->HasFrames()) break;
        } else if (t->shape < 0 || t->shape >= PT_SHAPE_COUNT) {
            break;
        }
        float angle = p.orientation;
        if (t->orientationRelative) angle += p.direction;
        angle += t->orientationWiggle * Tri(p.age + 2 * p.seed, 16);
        const float size = p.size + t->sizeWiggle * Tri(p.age + p.seed, 16);
        if (t->additive && !additive) {
            GR_SetBlendMode(BM_ADD);
            additive = true;
        } else if (!t->additive && additive) {
            GR_SetBlendMode(BM_NORMAL);
            additive = false;
        }
        if (sprite) {
            int32_t image = p.imageStart;
            if (t->stretch)
                image += ToI32(static_cast<double>(static_cast<int64_t>(p.age) * sprite->frameCount / p.life));
            else if (t->animate)
                image = static_cast<int32_t>((static_cast<int64_t>(image) + p.age) % sprite->frameCount);
            SpriteDraw(sprite, image, p.x + s.x, p.y + s.y, t->xscale * size, t->yscale * size, angle, p.colour,
                       p.alpha);
        } else {
            DrawShape(g_shapes[t->shape], p.x + s.x, p.y + s.y, *t, size, angle, p.colour, p.alpha);
        }
    }
    GR_SetBlendMode(BM_NORMAL);
}

}  // namespace

void Particles_CreateTextures() {
    for (int32_t i = 0; i < PT_SHAPE_COUNT; ++i)
        g_shapes[i] = BuiltinImages_CreateTexture(i + 1);
}

void Particles_FreeTextures() {
    for (CTexture*& t : g_shapes) {
        if (t) CTexture_Free(t);
        t = nullptr;
    }
}

void ParticleSystem_Draw(int32_t system) {
    const ParticleSystem* s = System(system);
    if (!s) return;
    const bool interpolation = GR_GetTextureInterpolation();
    if (s->oldToNew)
        DrawRange(*s, 0, s->count, 1);
    else
        DrawRange(*s, s->count - 1, -1, -1);
    GR_SetTextureInterpolation(interpolation);
}

float Particles_MaxDrawDepth() {
    float best = -1e9f;
    for (const auto& s : g_systems)
        if (s && s->automaticDraw && s->depth > best) best = s->depth;
    return best;
}

float Particles_NextDrawDepth(float depth) {
    float best = -1e9f;
    for (const auto& s : g_systems)
        if (s && s->automaticDraw && s->depth < depth && s->depth > best) best = s->depth;
    return best;
}

void Particles_DrawAtDepth(float depth) {
    for (size_t i = 0; i < g_systems.size(); ++i) {
        const ParticleSystem* s = g_systems[i].get();
        if (s && s->automaticDraw && std::fabs(s->depth - depth) < 0.01f) ParticleSystem_Draw(static_cast<int32_t>(i));
    }
}
