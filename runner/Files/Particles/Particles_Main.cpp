// Particle types, systems and emitters, and one step of a system.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Image_Colour.h"
#include "Files/Particles/Particles.h"
#include "Files/Particles/Particles_State.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Room/Room_Run.h"

namespace particles {

std::vector<std::unique_ptr<ParticleType>> g_types;
std::vector<std::unique_ptr<ParticleSystem>> g_systems;

ParticleType* Type(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(g_types.size())) return nullptr;
    return g_types[static_cast<size_t>(i)].get();
}

ParticleSystem* System(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(g_systems.size())) return nullptr;
    return g_systems[static_cast<size_t>(i)].get();
}

float Tri(int32_t k, int32_t period) {
    const float u = static_cast<float>(((k % period) + period) % period) / (static_cast<float>(period) / 4.0f);
    const float v = u <= 2.0f ? u : 4.0f - u;
    return v - 1.0f;
}

int32_t ToI32(double v) {
    if (!(v == v)) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

float RandomRange(float min, float max, int32_t distribution) {
    const float span = max - min;
    if (span <= 0.0f) return min;
    if (distribution != PS_DISTR_GAUSSIAN && distribution != PS_DISTR_INVGAUSSIAN)
        return static_cast<float>(min + Random_Real(1) * span);
    float x;
    for (;;) {
        x = static_cast<float>((Random_Real(1) - 0.5) * 6.0);
        const double e = std::exp(-static_cast<double>(x) * x / 2.0);
        if (Random_Real(1) < e) break;
    }
    if (distribution == PS_DISTR_GAUSSIAN) return static_cast<float>(min + (x + 3.0) * (1.0 / 6.0) * span);
    if (x < 0.0f) x += 6.0f;
    return static_cast<float>(min + x * (1.0 / 6.0) * span);
}

}  // namespace particles

using namespace particles;

namespace {

void TypeDefaults(ParticleType* t) {
    t->sprite = -1;
    t->animate = true;
    t->stretch = false;
    t->randomImage = false;
    t->shape = 0;
    t->sizeMin = t->sizeMax = 1.0f;
    t->sizeIncrement = t->sizeWiggle = 0.0f;
    t->xscale = t->yscale = 1.0f;
    t->lifeMin = t->lifeMax = 100;
    t->deathType = t->deathNumber = t->stepType = t->stepNumber = 0;
    t->speedMin = t->speedMax = t->speedIncrement = t->speedWiggle = 0.0f;
    t->directionMin = t->directionMax = t->directionIncrement = t->directionWiggle = 0.0f;
    t->gravity = 0.0f;
    t->gravityDirection = 270.0f;
    t->orientationMin = t->orientationMax = t->orientationIncrement = t->orientationWiggle = 0.0f;
    t->orientationRelative = false;
    t->colourMode = 0;
    t->colour[0] = t->colour[1] = t->colour[2] = 0xFFFFFF;
    t->alpha[0] = t->alpha[1] = t->alpha[2] = 1.0f;
}

void SystemClear(ParticleSystem* s) {
    s->particles.clear();
    s->particles.shrink_to_fit();
    s->count = 0;
    s->emitters.clear();
    s->emitters.shrink_to_fit();
    s->oldToNew = true;
    s->depth = 0.0f;
    s->x = s->y = 0.0f;
    s->automaticUpdate = true;
    s->automaticDraw = true;
    s->layerElement = -1;
}

uint8_t RangeByte(int32_t min, int32_t max) {
    const float v = RandomRange(static_cast<float>(static_cast<uint32_t>(min)),
                                static_cast<float>(static_cast<uint32_t>(max)), PS_DISTR_LINEAR);
    return static_cast<uint8_t>(static_cast<int64_t>(v) & 0xFF);
}

void UpdateColour(Particle& p, const ParticleType& t) {
    if (p.age > 0 && p.life > 0) {
        if (t.colourMode == 1) {
            double r = static_cast<double>(p.age) / p.life;
            if (r > 1.0) r = 1.0;
            p.colour = Colour_Merge(static_cast<uint32_t>(t.colour[0]), static_cast<uint32_t>(t.colour[1]), r);
        } else if (t.colourMode == 2) {
            double r = 2.0 * p.age / p.life;
            if (r > 2.0) r = 2.0;
            if (r < 1.0)
                p.colour = Colour_Merge(static_cast<uint32_t>(t.colour[0]), static_cast<uint32_t>(t.colour[1]), r);
            else
                p.colour = Colour_Merge(static_cast<uint32_t>(t.colour[1]), static_cast<uint32_t>(t.colour[2]),
                                        r - 1.0);
        }
        return;
    }
    switch (t.colourMode) {
        case 0:
        case 1:
        case 2:
            p.colour = static_cast<uint32_t>(t.colour[0]);
            break;
        case 3: {
            const uint8_t red = RangeByte(t.colour[0], t.colour[1]);
            const uint8_t green = RangeByte(t.colour[2], t.colour[3]);
            const uint8_t blue = RangeByte(t.colour[4], t.colour[5]);
            p.colour = Colour_PackBytes(blue, green, red);
            break;
        }
        case 4: {
            const uint8_t hue = RangeByte(t.colour[0], t.colour[1]);
            const uint8_t saturation = RangeByte(t.colour[2], t.colour[3]);
            const uint8_t value = RangeByte(t.colour[4], t.colour[5]);
            p.colour = Colour_FromHSV(Colour_MakeHSV(hue, saturation, value));
            break;
        }
        case 5:
            p.colour = Colour_Merge(static_cast<uint32_t>(t.colour[0]), static_cast<uint32_t>(t.colour[1]),
                                    Random_Real(1));
            break;
        default:
            break;
    }
}

void InitParticle(Particle& p, float x, float y, int32_t typeIndex, const ParticleType& t) {
    p.alive = true;
    p.type = typeIndex;
    p.x = p.previousX = x;
    p.y = p.previousY = y;
    p.speed = RandomRange(t.speedMin, t.speedMax, PS_DISTR_LINEAR);
    p.direction = RandomRange(t.directionMin, t.directionMax, PS_DISTR_LINEAR);
    p.orientation = RandomRange(t.orientationMin, t.orientationMax, PS_DISTR_LINEAR);
    p.life = t.lifeMax - t.lifeMin <= 0
                 ? t.lifeMin
                 : ToI32(RandomRange(static_cast<float>(t.lifeMin), static_cast<float>(t.lifeMax), PS_DISTR_LINEAR));
    p.age = 0;
    UpdateColour(p, t);
    p.alpha = t.alpha[0];
    p.size = RandomRange(t.sizeMin, t.sizeMax, PS_DISTR_LINEAR);
    p.imageStart = t.randomImage ? static_cast<int32_t>(Random_Int(10000)) : 0;
    p.seed = static_cast<int32_t>(Random_Int(100000));
}

// Adds one particle (the system and type are valid).
void AddParticle(ParticleSystem* s, float x, float y, int32_t typeIndex, const ParticleType& t) {
    if (s->count >= static_cast<int32_t>(s->particles.size())) s->particles.resize(static_cast<size_t>(s->count) + 100);
    Particle& p = s->particles[static_cast<size_t>(s->count)];
    p = Particle();
    InitParticle(p, x, y, typeIndex, t);
    ++s->count;
}

// Creates n particles without the messages of the built-in (spawns and bursts).
void Spawn(ParticleSystem* s, float x, float y, int32_t typeIndex, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const ParticleType* t = Type(typeIndex);  // re-read: nothing frees types here, but stay safe
        if (!t) return;
        AddParticle(s, x, y, typeIndex, *t);
    }
}

bool CreateChecked(int32_t system, int32_t type, ParticleSystem** s, ParticleType** t) {
    *s = System(system);
    if (!*s) {
        TraceConsole->Output("part_particles_create :: particle system does not exist!\n");
        return false;
    }
    *t = Type(type);
    if (!*t) {
        TraceConsole->Output("part_particles_create :: particle type does not exist!\n");
        return false;
    }
    return true;
}

ParticleEmitter* Emitter(ParticleSystem* s, int32_t e) {
    if (!s || e < 0 || e >= static_cast<int32_t>(s->emitters.size())) return nullptr;
    ParticleEmitter* emitter = &s->emitters[static_cast<size_t>(e)];
    return emitter->inUse ? emitter : nullptr;
}

void Burst(ParticleSystem* s, const ParticleEmitter& e, int32_t type, int32_t number) {
    if (number < 0) number = Random_Int(-number) == 0 ? 1 : 0;
    if (number <= 0) return;
    const ParticleType* t = Type(type);
    if (!t) return;
    if (s->count + number >= static_cast<int32_t>(s->particles.size()))
        s->particles.resize(static_cast<size_t>(s->count) + static_cast<size_t>(number));
    for (int32_t i = 0; i < number; ++i) {
        float fx, fy;
        for (;;) {
            fx = RandomRange(0.0f, 1.0f, e.distribution);
            fy = RandomRange(0.0f, 1.0f, e.distribution);
            if (e.distribution == PS_DISTR_INVGAUSSIAN && e.shape != PS_SHAPE_LINE) {
                if (Random_Real(1) < 0.5)
                    fx = static_cast<float>(Random_Real(1));
                else
                    fy = static_cast<float>(Random_Real(1));
            }
            if (e.shape == PS_SHAPE_ELLIPSE) {
                if ((fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f) <= 0.25f) break;
            } else if (e.shape == PS_SHAPE_DIAMOND) {
                if (std::fabs(fx - 0.5f) + std::fabs(fy - 0.5f) <= 0.5f) break;
            } else {
                if (e.shape == PS_SHAPE_LINE) fy = fx;
                break;
            }
        }
        AddParticle(s, e.xmin + fx * (e.xmax - e.xmin), e.ymin + fy * (e.ymax - e.ymin), type, *t);
    }
}

constexpr double kRad = 3.14159265358979323846 / 180.0;

void Age(ParticleSystem* s) {
    for (int32_t i = 0; i < s->count; ++i) {
        Particle& p = s->particles[static_cast<size_t>(i)];
        ++p.age;
        const int32_t typeIndex = p.type;
        const float x = p.x, y = p.y;
        if (p.age >= p.life) {
            p.alive = false;
            if (const ParticleType* t = Type(typeIndex)) {
                int32_t n = t->deathNumber;
                // A negative count asks for at most one, with the chance a stream gives: 1 in |n|.
                if (n < 0) n = static_cast<int32_t>(Random_Real(1) * -static_cast<double>(n)) == 0 ? 1 : 0;
                if (n > 0 && Type(t->deathType)) Spawn(s, x, y, t->deathType, n);
            }
            continue;
        }
        const ParticleType* t = Type(typeIndex);
        if (!t) continue;
        int32_t n = t->stepNumber;
        if (n < 0) {
            n = static_cast<int32_t>(Random_Real(1) * -static_cast<double>(n)) == 0 ? 1 : 0;
        } else if (n > 0 && t->stepType == typeIndex) {
            Error_ReportScriptError("Error: a particle cannot spawn another of the same type", false);
            continue;
        }
        if (n > 0 && Type(t->stepType)) Spawn(s, x, y, t->stepType, n);
    }
    int32_t live = 0;
    for (int32_t i = 0; i < s->count; ++i) {
        if (!s->particles[static_cast<size_t>(i)].alive) continue;
        if (live != i) s->particles[static_cast<size_t>(live)] = s->particles[static_cast<size_t>(i)];
        ++live;
    }
    s->count = live;
}

void Move(Particle& p, const ParticleType& t) {
    p.previousX = p.x;
    p.previousY = p.y;
    p.speed += t.speedIncrement;
    if (p.speed < 0.0f) p.speed = 0.0f;
    p.direction += t.directionIncrement;
    p.orientation += t.orientationIncrement;
    if (t.gravity != 0.0f) {
        const double vx = p.speed * std::cos(p.direction * kRad) + t.gravity * std::cos(t.gravityDirection * kRad);
        const double vy =
            -p.speed * std::sin(p.direction * kRad) - t.gravity * std::sin(t.gravityDirection * kRad);
        double direction = p.direction;
        if (vx != 0.0) {
            const double d = std::atan2(vy, vx) / kRad;
            direction = d <= 0.0 ? -d : 360.0 - d;
        } else if (vy > 0.0) {
            direction = 270.0;
        } else if (vy < 0.0) {
            direction = 90.0;
        }  // both 0: the direction stays, brought into 0..360 below
        direction -= std::floor(direction / 360.0) * 360.0;
        p.direction = static_cast<float>(direction);
        p.speed = static_cast<float>(std::sqrt(vx * vx + vy * vy));
    }
    const double wd = p.direction + t.directionWiggle * Tri(p.age + 3 * p.seed, 24);
    const double ws = p.speed + t.speedWiggle * Tri(p.age + 4 * p.seed, 20);
    p.x = static_cast<float>(p.x + ws * std::cos(wd * kRad));
    p.y = static_cast<float>(p.y - ws * std::sin(wd * kRad));
}

void Change(Particle& p, const ParticleType& t) {
    p.size += t.sizeIncrement;
    if (p.size < 0.0f) p.size = 0.0f;
    UpdateColour(p, t);
    if (p.life > 0) {
        const float r = 2.0f * static_cast<float>(p.age) / static_cast<float>(p.life);
        p.alpha = r < 1.0f ? (1.0f - r) * t.alpha[0] + r * t.alpha[1] : (2.0f - r) * t.alpha[1] + (r - 1.0f) * t.alpha[2];
    } else {
        p.alpha = t.alpha[1];
    }
}

}  // namespace

// ---- Types ----

int32_t ParticleType_Create() {
    size_t slot = 0;
    while (slot < g_types.size() && g_types[slot]) ++slot;
    if (slot == g_types.size()) g_types.emplace_back();
    g_types[slot] = std::make_unique<ParticleType>();
    TypeDefaults(g_types[slot].get());
    return static_cast<int32_t>(slot);
}

void ParticleType_Destroy(int32_t type) {
    if (!Type(type)) return;
    g_types[static_cast<size_t>(type)].reset();
}

bool ParticleType_Exists(int32_t type) {
    return Type(type) != nullptr;
}

void ParticleType_Clear(int32_t type) {
    if (ParticleType* t = Type(type)) TypeDefaults(t);
}

void ParticleType_SetShape(int32_t type, int32_t shape) {
    if (ParticleType* t = Type(type)) {
        t->shape = shape;
        t->sprite = -1;
    }
}

void ParticleType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool randomImage) {
    if (ParticleType* t = Type(type)) {
        t->sprite = sprite;
        t->animate = animate;
        t->stretch = stretch;
        t->randomImage = randomImage;
    }
}

void ParticleType_SetSize(int32_t type, float min, float max, float increment, float wiggle) {
    if (ParticleType* t = Type(type)) {
        t->sizeMin = min;
        t->sizeMax = max;
        t->sizeIncrement = increment;
        t->sizeWiggle = wiggle;
    }
}

void ParticleType_SetScale(int32_t type, float x, float y) {
    if (ParticleType* t = Type(type)) {
        t->xscale = x;
        t->yscale = y;
    }
}

void ParticleType_SetLife(int32_t type, int32_t min, int32_t max) {
    if (ParticleType* t = Type(type)) {
        t->lifeMin = min;
        t->lifeMax = max;
    }
}

void ParticleType_SetStep(int32_t type, int32_t number, int32_t stepType) {
    if (ParticleType* t = Type(type)) {
        t->stepNumber = number;
        t->stepType = stepType;
    }
}

void ParticleType_SetDeath(int32_t type, int32_t number, int32_t deathType) {
    if (ParticleType* t = Type(type)) {
        t->deathNumber = number;
        t->deathType = deathType;
    }
}

void ParticleType_SetSpeed(int32_t type, float min, float max, float increment, float wiggle) {
    if (ParticleType* t = Type(type)) {
        t->speedMin = min;
        t->speedMax = max;
        t->speedIncrement = increment;
        t->speedWiggle = wiggle;
    }
}

void ParticleType_SetDirection(int32_t type, float min, float max, float increment, float wiggle) {
    if (ParticleType* t = Type(type)) {
        t->directionMin = min;
        t->directionMax = max;
        t->directionIncrement = increment;
        t->directionWiggle = wiggle;
    }
}

void ParticleType_SetGravity(int32_t type, float amount, float direction) {
    if (ParticleType* t = Type(type)) {
        t->gravity = amount;
        t->gravityDirection = direction;
    }
}

void ParticleType_SetOrientation(int32_t type, float min, float max, float increment, float wiggle,
                                 bool relative) {
    if (ParticleType* t = Type(type)) {
        t->orientationMin = min;
        t->orientationMax = max;
        t->orientationIncrement = increment;
        t->orientationWiggle = wiggle;
        t->orientationRelative = relative;
    }
}

namespace {
void SetColours(int32_t type, int32_t mode, std::initializer_list<int32_t> values) {
    ParticleType* t = Type(type);
    if (!t) return;
    t->colourMode = mode;
    size_t i = 0;
    for (int32_t v : values)
        t->colour[i++] = v;
}
}  // namespace

void ParticleType_SetColour1(int32_t type, int32_t colour) {
    SetColours(type, 0, {colour});
}
void ParticleType_SetColour2(int32_t type, int32_t colour1, int32_t colour2) {
    SetColours(type, 1, {colour1, colour2});
}
void ParticleType_SetColour3(int32_t type, int32_t colour1, int32_t colour2, int32_t colour3) {
    SetColours(type, 2, {colour1, colour2, colour3});
}
void ParticleType_SetColourMix(int32_t type, int32_t colour1, int32_t colour2) {
    SetColours(type, 5, {colour1, colour2});
}
void ParticleType_SetColourRGB(int32_t type, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax, int32_t bmin,
                               int32_t bmax) {
    SetColours(type, 3, {rmin, rmax, gmin, gmax, bmin, bmax});
}
void ParticleType_SetColourHSV(int32_t type, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax, int32_t vmin,
                               int32_t vmax) {
    SetColours(type, 4, {hmin, hmax, smin, smax, vmin, vmax});
}

void ParticleType_SetAlpha1(int32_t type, float alpha) {
    ParticleType_SetAlpha3(type, alpha, alpha, alpha);
}
void ParticleType_SetAlpha2(int32_t type, float alpha1, float alpha2) {
    ParticleType_SetAlpha3(type, alpha1, (alpha1 + alpha2) / 2.0f, alpha2);
}
void ParticleType_SetAlpha3(int32_t type, float alpha1, float alpha2, float alpha3) {
    if (ParticleType* t = Type(type)) {
        t->alpha[0] = alpha1;
        t->alpha[1] = alpha2;
        t->alpha[2] = alpha3;
    }
}
void ParticleType_SetAdditive(int32_t type, bool additive) {
    if (ParticleType* t = Type(type)) t->additive = additive;
}

bool ParticleType_GetAlphas(int32_t type, float out[3]) {
    const ParticleType* t = Type(type);
    if (!t) return false;
    for (int i = 0; i < 3; ++i)
        out[i] = t->alpha[i];
    return true;
}

bool ParticleType_GetColours(int32_t type, int32_t* mode, int32_t out[3]) {
    const ParticleType* t = Type(type);
    if (!t) return false;
    *mode = t->colourMode;
    for (int i = 0; i < 3; ++i)
        out[i] = t->colour[i];
    return true;
}

// ---- Systems ----

namespace {

// In a room drawn through layers a system is an element of the layer at its truncated depth (a
// dynamic layer when none has that depth); elsewhere the room's depth interleave draws it.
void AttachToLayer(int32_t index, ParticleSystem* s) {
    if (!CurrentRoom || !Layer_RoomHasLayers(CurrentRoom)) return;
    CLayerParticleElement* element = Layer_AllocParticleSystemElement();
    element->system = index;
    s->layerElement = Layer_AddElementAtDepth(CurrentRoom, static_cast<int32_t>(s->depth), element, true, true);
    if (s->layerElement < 0) delete element;
}

void DetachFromLayer(ParticleSystem* s) {
    if (s->layerElement >= 0 && CurrentRoom) Layer_RemoveElement(CurrentRoom, s->layerElement, true);
    s->layerElement = -1;
}

}  // namespace

void Layer_DrawParticleSystem(int32_t system) {
    const ParticleSystem* s = System(system);
    if (s && s->automaticDraw) ParticleSystem_Draw(system);
}

int32_t ParticleSystem_Create() {
    size_t slot = 0;
    while (slot < g_systems.size() && g_systems[slot]) ++slot;
    if (slot == g_systems.size()) g_systems.emplace_back();
    g_systems[slot] = std::make_unique<ParticleSystem>();
    SystemClear(g_systems[slot].get());
    AttachToLayer(static_cast<int32_t>(slot), g_systems[slot].get());
    return static_cast<int32_t>(slot);
}

void ParticleSystem_Destroy(int32_t system) {
    ParticleSystem* s = System(system);
    if (!s) return;
    DetachFromLayer(s);
    g_systems[static_cast<size_t>(system)].reset();
}

bool ParticleSystem_Exists(int32_t system) {
    return System(system) != nullptr;
}

void ParticleSystem_Clear(int32_t system) {
    ParticleSystem* s = System(system);
    if (!s) return;
    DetachFromLayer(s);
    SystemClear(s);
    AttachToLayer(system, s);
}

void ParticleSystem_SetDrawOrder(int32_t system, bool oldToNew) {
    if (ParticleSystem* s = System(system)) s->oldToNew = oldToNew;
}

void ParticleSystem_SetDepth(int32_t system, float depth) {
    ParticleSystem* s = System(system);
    if (!s) return;
    const bool onLayer = s->layerElement >= 0;
    if (onLayer) DetachFromLayer(s);
    s->depth = depth;
    if (onLayer) AttachToLayer(system, s);
}

float ParticleSystem_GetDepth(int32_t system) {
    const ParticleSystem* s = System(system);
    return s ? s->depth : 0.0f;
}

void ParticleSystem_SetPosition(int32_t system, float x, float y) {
    if (ParticleSystem* s = System(system)) {
        s->x = x;
        s->y = y;
    }
}

void ParticleSystem_SetAutomaticUpdate(int32_t system, bool on) {
    if (ParticleSystem* s = System(system)) s->automaticUpdate = on;
}

void ParticleSystem_SetAutomaticDraw(int32_t system, bool on) {
    if (ParticleSystem* s = System(system)) s->automaticDraw = on;
}

void ParticleSystem_Update(int32_t system) {
    ParticleSystem* s = System(system);
    if (!s) return;
    Age(s);
    for (int32_t i = 0; i < s->count; ++i) {
        Particle& p = s->particles[static_cast<size_t>(i)];
        if (const ParticleType* t = Type(p.type)) Move(p, *t);
    }
    for (int32_t i = 0; i < s->count; ++i) {
        Particle& p = s->particles[static_cast<size_t>(i)];
        if (const ParticleType* t = Type(p.type)) Change(p, *t);
    }
    for (size_t e = 0; e < s->emitters.size(); ++e) {
        const ParticleEmitter emitter = s->emitters[e];
        if (emitter.inUse && emitter.streamNumber != 0) Burst(s, emitter, emitter.streamType, emitter.streamNumber);
    }
}

void ParticleSystem_UpdateAll() {
    for (size_t i = 0; i < g_systems.size(); ++i)
        if (g_systems[i] && g_systems[i]->automaticUpdate) ParticleSystem_Update(static_cast<int32_t>(i));
}

void Particles_Update() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_ParticleSystem_UpdateAll);
    ParticleSystem_UpdateAll();
}

void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t n) {
    ParticleSystem* s;
    ParticleType* t;
    if (!CreateChecked(system, type, &s, &t)) return;
    for (int32_t i = 0; i < n; ++i)
        AddParticle(s, x, y, type, *t);
}

void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, int32_t colour,
                                          int32_t n) {
    ParticleSystem* s;
    ParticleType* t;
    if (!CreateChecked(system, type, &s, &t)) return;
    for (int32_t i = 0; i < n; ++i) {
        AddParticle(s, x, y, type, *t);
        s->particles[static_cast<size_t>(s->count - 1)].colour = static_cast<uint32_t>(colour);
    }
}

void ParticleSystem_ClearParticles(int32_t system) {
    if (ParticleSystem* s = System(system)) {
        s->particles.clear();
        s->particles.shrink_to_fit();
        s->count = 0;
    }
}

int32_t ParticleSystem_ParticleCount(int32_t system) {
    const ParticleSystem* s = System(system);
    return s ? s->count : 0;
}

bool ParticleSystem_GetParticle(int32_t system, int32_t i, ParticleView* out) {
    const ParticleSystem* s = System(system);
    if (!s || i < 0 || i >= s->count) return false;
    const Particle& p = s->particles[static_cast<size_t>(i)];
    *out = {p.type, p.age, p.life, p.x, p.y, p.speed, p.direction, p.orientation, p.colour, p.alpha, p.size,
            p.imageStart};
    return true;
}

// ---- Emitters ----

int32_t ParticleEmitter_Create(int32_t system) {
    ParticleSystem* s = System(system);
    if (!s) return -1;
    size_t slot = 0;
    while (slot < s->emitters.size() && s->emitters[slot].inUse) ++slot;
    if (slot == s->emitters.size()) s->emitters.emplace_back();
    s->emitters[slot] = ParticleEmitter();
    s->emitters[slot].inUse = true;
    return static_cast<int32_t>(slot);
}

void ParticleEmitter_Destroy(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = Emitter(System(system), emitter)) e->inUse = false;
}

void ParticleEmitter_DestroyAll(int32_t system) {
    if (ParticleSystem* s = System(system)) {
        s->emitters.clear();
        s->emitters.shrink_to_fit();
    }
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter) {
    return Emitter(System(system), emitter) != nullptr;
}

void ParticleEmitter_Clear(int32_t system, int32_t emitter) {
    if (ParticleEmitter* e = Emitter(System(system), emitter)) {
        *e = ParticleEmitter();
        e->inUse = true;
    }
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution) {
    if (ParticleEmitter* e = Emitter(System(system), emitter)) {
        e->xmin = xmin;
        e->xmax = xmax;
        e->ymin = ymin;
        e->ymax = ymax;
        e->shape = shape;
        e->distribution = distribution;
    }
}

void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    ParticleSystem* s = System(system);
    if (!s) {
        TraceConsole->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    if (emitter < 0 || emitter >= static_cast<int32_t>(s->emitters.size())) {
        TraceConsole->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    s->emitters[static_cast<size_t>(emitter)].streamType = type;
    s->emitters[static_cast<size_t>(emitter)].streamNumber = number;
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number) {
    ParticleSystem* s = System(system);
    const ParticleEmitter* e = Emitter(s, emitter);
    if (!e) return;
    const ParticleEmitter copy = *e;
    Burst(s, copy, type, number);
}

// ---- Life cycle ----

void Particles_RoomStarted(CLiveRoom*) {
    // Rooms without layers draw the systems through the depth merge: nothing to attach.
}

void Particles_RoomEnded(CLiveRoom*) {}

void Particles_Reset() {
    g_systems.clear();
    g_types.clear();
    Effect_TypesGone();
}

void Particles_Shutdown() {
    Particles_Reset();
    Effect_ResetState();
    Particles_FreeTextures();
}
