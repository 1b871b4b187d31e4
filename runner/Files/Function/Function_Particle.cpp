#include "Files/Function/Function_Particle.h"

#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Particles/Particles.h"

namespace {

void CreateBelow(int32_t kind, float x, float y, int32_t size, int32_t colour) {
    Effect_Create(true, kind, x, y, size, colour);
}

void CreateAbove(int32_t kind, float x, float y, int32_t size, int32_t colour) {
    Effect_Create(false, kind, x, y, size, colour);
}

const BuiltinRow kRows[] = {
    {"part_type_create", Bind<ParticleType_Create>, 0, 1},
    {"part_type_destroy", Bind<ParticleType_Destroy>, 1, 1},
    {"part_type_exists", Bind<ParticleType_Exists>, 1, 1},
    {"part_type_clear", Bind<ParticleType_Clear>, 1, 1},
    {"part_type_shape", Bind<ParticleType_SetShape>, 2, 1},
    {"part_type_sprite", Bind<ParticleType_SetSprite>, 5, 1},
    {"part_type_size", Bind<ParticleType_SetSize>, 5, 1},
    {"part_type_scale", Bind<ParticleType_SetScale>, 3, 1},
    {"part_type_life", Bind<ParticleType_SetLife>, 3, 1},
    {"part_type_step", Bind<ParticleType_SetStep>, 3, 1},
    {"part_type_death", Bind<ParticleType_SetDeath>, 3, 1},
    {"part_type_speed", Bind<ParticleType_SetSpeed>, 5, 1},
    {"part_type_direction", Bind<ParticleType_SetDirection>, 5, 1},
    {"part_type_orientation", Bind<ParticleType_SetOrientation>, 6, 1},
    {"part_type_gravity", Bind<ParticleType_SetGravity>, 3, 1},
    {"part_type_colour_mix", Bind<ParticleType_SetColourMix>, 3, 1},
    {"part_type_color_mix", Bind<ParticleType_SetColourMix>, 3, 1},
    {"part_type_colour_rgb", Bind<ParticleType_SetColourRGB>, 7, 1},
    {"part_type_color_rgb", Bind<ParticleType_SetColourRGB>, 7, 1},
    {"part_type_colour_hsv", Bind<ParticleType_SetColourHSV>, 7, 1},
    {"part_type_color_hsv", Bind<ParticleType_SetColourHSV>, 7, 1},
    {"part_type_colour1", Bind<ParticleType_SetColour1>, 2, 1},
    {"part_type_color1", Bind<ParticleType_SetColour1>, 2, 1},
    {"part_type_colour2", Bind<ParticleType_SetColour2>, 3, 1},
    {"part_type_color2", Bind<ParticleType_SetColour2>, 3, 1},
    {"part_type_colour3", Bind<ParticleType_SetColour3>, 4, 1},
    {"part_type_color3", Bind<ParticleType_SetColour3>, 4, 1},
    {"part_type_colour", Bind<ParticleType_SetColour3>, 4, 1},
    {"part_type_color", Bind<ParticleType_SetColour3>, 4, 1},
    {"part_type_alpha1", Bind<ParticleType_SetAlpha1>, 2, 1},
    {"part_type_alpha2", Bind<ParticleType_SetAlpha2>, 3, 1},
    {"part_type_alpha3", Bind<ParticleType_SetAlpha3>, 4, 1},
    {"part_type_alpha", Bind<ParticleType_SetAlpha3>, 4, 1},
    {"part_type_blend", Bind<ParticleType_SetAdditive>, 2, 1},
    {"part_system_create", Bind<ParticleSystem_Create>, 0, 1},
    {"part_system_destroy", Bind<ParticleSystem_Destroy>, 1, 1},
    {"part_system_exists", Bind<ParticleSystem_Exists>, 1, 1},
    {"part_system_clear", Bind<ParticleSystem_Clear>, 1, 1},
    {"part_system_draw_order", Bind<ParticleSystem_SetDrawOrder>, 2, 1},
    {"part_system_depth", Bind<ParticleSystem_SetDepth>, 2, 1},
    {"part_system_position", Bind<ParticleSystem_SetPosition>, 3, 1},
    {"part_system_automatic_update", Bind<ParticleSystem_SetAutomaticUpdate>, 2, 1},
    {"part_system_automatic_draw", Bind<ParticleSystem_SetAutomaticDraw>, 2, 1},
    {"part_system_update", Bind<ParticleSystem_Update>, 1, 1},
    {"part_system_drawit", Bind<ParticleSystem_Draw>, 1, 1},
    {"part_particles_create", Bind<ParticleSystem_CreateParticles>, 5, 1},
    {"part_particles_create_colour", Bind<ParticleSystem_CreateParticlesColour>, 6, 1},
    {"part_particles_create_color", Bind<ParticleSystem_CreateParticlesColour>, 6, 1},
    {"part_particles_clear", Bind<ParticleSystem_ClearParticles>, 1, 1},
    {"part_particles_count", Bind<ParticleSystem_ParticleCount>, 1, 1},
    {"part_emitter_create", Bind<ParticleEmitter_Create>, 1, 1},
    {"part_emitter_destroy", Bind<ParticleEmitter_Destroy>, 2, 1},
    {"part_emitter_destroy_all", Bind<ParticleEmitter_DestroyAll>, 1, 1},
    {"part_emitter_exists", Bind<ParticleEmitter_Exists>, 2, 1},
    {"part_emitter_clear", Bind<ParticleEmitter_Clear>, 2, 1},
    {"part_emitter_region", Bind<ParticleEmitter_SetRegion>, 8, 1},
    {"part_emitter_burst", Bind<ParticleEmitter_Burst>, 4, 1},
    {"part_emitter_stream", Bind<ParticleEmitter_SetStream>, 4, 1},
    {"effect_create_below", Bind<CreateBelow>, 5, 1},
    {"effect_create_above", Bind<CreateAbove>, 5, 1},
    {"effect_clear", Bind<Effect_Clear>, 0, 1},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 61, "61 particle and effect names");

}  // namespace

void ParticleFunctions_Register() {
    Particles_Reset();
    Builtin_AddRows(kRows);
}
