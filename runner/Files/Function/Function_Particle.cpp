#include "Files/Function/Function_Particle.h"

#include <tuple>
#include <type_traits>
#include <utility>

#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Particles/Particles.h"

namespace {

// Bind with the arguments read from the last to the first, so that of several arguments of the
// wrong kind the highest-numbered one is reported first.
template <auto F>
struct LastFirst;
template <typename R, typename... A, R (*F)(A...)>
struct LastFirst<F> {
    using Args = std::tuple<std::decay_t<A>...>;
    static constexpr size_t N = sizeof...(A);
    template <size_t... I>
    static void Call(ScriptValue* result, [[maybe_unused]] ScriptValue* args, std::index_sequence<I...>) {
        [[maybe_unused]] Args read{};
        ((std::get<N - 1 - I>(read) =
              builtin_bind::Get<std::tuple_element_t<N - 1 - I, Args>>(args, static_cast<int>(N - 1 - I))),
         ...);
        if constexpr (std::is_void_v<R>)
            F(std::get<I>(read)...);
        else
            builtin_bind::Put<R>(result, F(std::get<I>(read)...));
    }
    static void Routine(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
        if (argc < static_cast<int>(N)) return;
        Call(result, args, std::index_sequence_for<A...>{});
    }
};
template <auto F>
inline constexpr BuiltinRoutine BindLastFirst = &LastFirst<F>::Routine;

void CreateBelow(int32_t kind, float x, float y, int32_t size, int32_t colour) {
    Effect_Create(true, kind, x, y, size, colour);
}

void CreateAbove(int32_t kind, float x, float y, int32_t size, int32_t colour) {
    Effect_Create(false, kind, x, y, size, colour);
}

const BuiltinRow kRows[] = {
    {"part_type_create", BindLastFirst<ParticleType_Create>, 0, 1},
    {"part_type_destroy", BindLastFirst<ParticleType_Destroy>, 1, 1},
    {"part_type_exists", BindLastFirst<ParticleType_Exists>, 1, 1},
    {"part_type_clear", BindLastFirst<ParticleType_Clear>, 1, 1},
    {"part_type_shape", BindLastFirst<ParticleType_SetShape>, 2, 1},
    {"part_type_sprite", BindLastFirst<ParticleType_SetSprite>, 5, 1},
    {"part_type_size", BindLastFirst<ParticleType_SetSize>, 5, 1},
    {"part_type_scale", BindLastFirst<ParticleType_SetScale>, 3, 1},
    {"part_type_life", BindLastFirst<ParticleType_SetLife>, 3, 1},
    {"part_type_step", BindLastFirst<ParticleType_SetStep>, 3, 1},
    {"part_type_death", BindLastFirst<ParticleType_SetDeath>, 3, 1},
    {"part_type_speed", BindLastFirst<ParticleType_SetSpeed>, 5, 1},
    {"part_type_direction", BindLastFirst<ParticleType_SetDirection>, 5, 1},
    {"part_type_orientation", BindLastFirst<ParticleType_SetOrientation>, 6, 1},
    {"part_type_gravity", BindLastFirst<ParticleType_SetGravity>, 3, 1},
    {"part_type_colour_mix", BindLastFirst<ParticleType_SetColourMix>, 3, 1},
    {"part_type_color_mix", BindLastFirst<ParticleType_SetColourMix>, 3, 1},
    {"part_type_colour_rgb", BindLastFirst<ParticleType_SetColourRGB>, 7, 1},
    {"part_type_color_rgb", BindLastFirst<ParticleType_SetColourRGB>, 7, 1},
    {"part_type_colour_hsv", BindLastFirst<ParticleType_SetColourHSV>, 7, 1},
    {"part_type_color_hsv", BindLastFirst<ParticleType_SetColourHSV>, 7, 1},
    {"part_type_colour1", BindLastFirst<ParticleType_SetColour1>, 2, 1},
    {"part_type_color1", BindLastFirst<ParticleType_SetColour1>, 2, 1},
    {"part_type_colour2", BindLastFirst<ParticleType_SetColour2>, 3, 1},
    {"part_type_color2", BindLastFirst<ParticleType_SetColour2>, 3, 1},
    {"part_type_colour3", BindLastFirst<ParticleType_SetColour3>, 4, 1},
    {"part_type_color3", BindLastFirst<ParticleType_SetColour3>, 4, 1},
    {"part_type_colour", BindLastFirst<ParticleType_SetColour3>, 4, 1},
    {"part_type_color", BindLastFirst<ParticleType_SetColour3>, 4, 1},
    {"part_type_alpha1", BindLastFirst<ParticleType_SetAlpha1>, 2, 1},
    {"part_type_alpha2", BindLastFirst<ParticleType_SetAlpha2>, 3, 1},
    {"part_type_alpha3", BindLastFirst<ParticleType_SetAlpha3>, 4, 1},
    {"part_type_alpha", BindLastFirst<ParticleType_SetAlpha3>, 4, 1},
    {"part_type_blend", BindLastFirst<ParticleType_SetAdditive>, 2, 1},
    {"part_system_create", BindLastFirst<ParticleSystem_Create>, 0, 1},
    {"part_system_destroy", BindLastFirst<ParticleSystem_Destroy>, 1, 1},
    {"part_system_exists", BindLastFirst<ParticleSystem_Exists>, 1, 1},
    {"part_system_clear", BindLastFirst<ParticleSystem_Clear>, 1, 1},
    {"part_system_draw_order", BindLastFirst<ParticleSystem_SetDrawOrder>, 2, 1},
    {"part_system_depth", BindLastFirst<ParticleSystem_SetDepth>, 2, 1},
    {"part_system_position", BindLastFirst<ParticleSystem_SetPosition>, 3, 1},
    {"part_system_automatic_update", BindLastFirst<ParticleSystem_SetAutomaticUpdate>, 2, 1},
    {"part_system_automatic_draw", BindLastFirst<ParticleSystem_SetAutomaticDraw>, 2, 1},
    {"part_system_update", BindLastFirst<ParticleSystem_Update>, 1, 1},
    {"part_system_drawit", BindLastFirst<ParticleSystem_Draw>, 1, 1},
    {"part_particles_create", BindLastFirst<ParticleSystem_CreateParticles>, 5, 1},
    {"part_particles_create_colour", BindLastFirst<ParticleSystem_CreateParticlesColour>, 6, 1},
    {"part_particles_create_color", BindLastFirst<ParticleSystem_CreateParticlesColour>, 6, 1},
    {"part_particles_clear", BindLastFirst<ParticleSystem_ClearParticles>, 1, 1},
    {"part_particles_count", BindLastFirst<ParticleSystem_ParticleCount>, 1, 1},
    {"part_emitter_create", BindLastFirst<ParticleEmitter_Create>, 1, 1},
    {"part_emitter_destroy", BindLastFirst<ParticleEmitter_Destroy>, 2, 1},
    {"part_emitter_destroy_all", BindLastFirst<ParticleEmitter_DestroyAll>, 1, 1},
    {"part_emitter_exists", BindLastFirst<ParticleEmitter_Exists>, 2, 1},
    {"part_emitter_clear", BindLastFirst<ParticleEmitter_Clear>, 2, 1},
    {"part_emitter_region", BindLastFirst<ParticleEmitter_SetRegion>, 8, 1},
    {"part_emitter_burst", BindLastFirst<ParticleEmitter_Burst>, 4, 1},
    {"part_emitter_stream", BindLastFirst<ParticleEmitter_SetStream>, 4, 1},
    {"effect_create_below", BindLastFirst<CreateBelow>, 5, 1},
    {"effect_create_above", BindLastFirst<CreateAbove>, 5, 1},
    {"effect_clear", BindLastFirst<Effect_Clear>, 0, 1},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 61, "61 particle and effect names");

}  // namespace

void ParticleFunctions_Register() {
    Particles_Reset();
    Builtin_AddRows(kRows);
}
