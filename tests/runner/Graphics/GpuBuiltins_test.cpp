// The gpu_* built-ins, the legacy switches and the lights, as compiled code calls them.
#include <gtest/gtest.h>

#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics_API/GPUState.h"
#include "runner/Graphics/Graphics3DFixture.h"

namespace {

using GpuBuiltins = Graphics3DTest;

constexpr double kSrcAlpha = 5, kOne = 2;

TEST_F(GpuBuiltins, BlendModesReadBackOnlyWhenTheyArePlain) {
    struct Case {
        const char* what;
        const char* name;
        std::vector<Val> args;
        double mode;
    } cases[] = {
        {"add", "gpu_set_blendmode", {1}, 1},
        {"max", "gpu_set_blendmode", {2}, 2},
        {"subtract", "gpu_set_blendmode", {3}, 3},
        {"an unknown mode is normal", "gpu_set_blendmode", {7}, 0},
        {"separate alpha", "gpu_set_blendmode_ext_sepalpha", {kSrcAlpha, kOne, kOne, kOne}, -1},
        {"the same pair as an array", "gpu_set_blendmode_ext", {Array({kSrcAlpha, kOne})}, 1},
        {"an array of four", "gpu_set_blendmode_ext_sepalpha", {Array({5, 6, 5, 6})}, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Real(c.name, c.args), -1);
        EXPECT_EQ(Real("gpu_get_blendmode"), c.mode);
    }
    EXPECT_TRUE(BuiltinErrors().empty());
    // The factors round-trip through the array form; a wrong array is refused.
    Call("gpu_set_blendmode_ext", {3, 4});
    const Val& pair = Call("gpu_get_blendmode_ext");
    Call("gpu_set_blendmode", {0});
    Call("gpu_set_blendmode_ext", {pair});
    EXPECT_EQ(Row(Call("gpu_get_blendmode_ext")), (std::vector<double>{3, 4}));
    Call("gpu_set_blendmode_ext", {Array({1, 2, 3})});
    Call("gpu_set_blendmode", {});
    EXPECT_EQ(BuiltinErrors(), (std::vector<std::string>{"gpu_set_blendmode_ext() - invalid array (must be 2 values)",
                                                         "gpu_set_blendmode() - should be passed a single parameter"}));
    EXPECT_EQ(Row(Call("gpu_get_blendmode_ext")), (std::vector<double>{3, 4}));
}

TEST_F(GpuBuiltins, FogComesBackInTheStoredForm) {
    Call("gpu_set_fog", {1, 255, 10, 20});
    EXPECT_EQ(Row(Call("gpu_get_fog")), (std::vector<double>{1, 4294901760.0, 10, 20}));
    // Off keeps the colour and the range.
    Call("gpu_set_fog", {Array({0, 0x00FF00, 0, 100})});
    EXPECT_EQ(Row(Call("gpu_get_fog")), (std::vector<double>{0, 4294901760.0, 10, 20}));
    Call("gpu_set_fog", {1, 2});
    EXPECT_EQ(BuiltinErrors(),
              std::vector<std::string>{"gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))"});
}

TEST_F(GpuBuiltins, SwitchesAndTheirGetters) {
    Call("gpu_set_colorwriteenable", {1, 0, 1, 0});
    EXPECT_EQ(Row(Call("gpu_get_colorwriteenable")), (std::vector<double>{1, 0, 1, 0}));
    Call("gpu_set_zwriteenable", {0.7});
    EXPECT_EQ(Real("gpu_get_zwriteenable"), 1);
    Call("gpu_set_zfunc", {4});
    EXPECT_EQ(Real("gpu_get_zfunc"), 4);
    GPUState before = g_GPUState;
    Call("gpu_set_texfilter_ext", {9, 1});  // silently nothing
    for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage)
        for (int kind = 0; kind < GPU_SAMPLER_KINDS; ++kind)
            EXPECT_EQ(g_GPUState.GetSamplerState(stage, kind), before.GetSamplerState(stage, kind));
    Call("gpu_set_texrepeat_ext", {2, 1});
    EXPECT_EQ(Real("gpu_get_texrepeat_ext", {2}), 1);
    EXPECT_EQ(Real("gpu_get_texrepeat_ext", {9}), 0);
    Call("gpu_set_texfilter", {1});
    EXPECT_EQ(Real("gpu_get_texfilter"), 1);
    EXPECT_TRUE(BuiltinErrors().empty());
    Call("gpu_set_blendenable", {});
    Call("gpu_get_ztestenable", {1});
    EXPECT_EQ(BuiltinErrors(),
              (std::vector<std::string>{"gpu_set_blendenable() - wrong number of parameters (takes a single true\f"
                                        "alse parameter)",
                                        "gpu_get_ztestenable() - shouldn't take any arguments"}));
}

TEST_F(GpuBuiltins, AStateMapFedBackChangesNothing) {
    Call("gpu_set_fog", {1, 0x123456, 3, 7});
    Call("gpu_set_blendmode_ext_sepalpha", {2, 3, 4, 5});
    Call("gpu_set_texrepeat_ext", {5, 1});
    GPUState before = g_GPUState;
    int32_t map = static_cast<int32_t>(Real("gpu_get_state"));
    ASSERT_NE(DsMap_Get(map), nullptr);
    EXPECT_EQ(DsMap_Get(map)->Size(), 18 + 32);
    Call("gpu_set_state", {map});
    for (int i = 0; i < GPU_RENDER_STATE_COUNT; ++i)
        EXPECT_EQ(g_GPUState.GetRenderState(i), before.GetRenderState(i)) << i;
    for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage)
        for (int kind = 0; kind < GPU_SAMPLER_KINDS; ++kind)
            EXPECT_EQ(g_GPUState.GetSamplerState(stage, kind), before.GetSamplerState(stage, kind));
    // A stage outside 0..7 changes nothing; a known key does.
    int32_t edits = DsMap_Create();
    DsMap_AddReal(edits, "magfilter12", 1);
    DsMap_AddReal(edits, "fogend", 99.5);
    Call("gpu_set_state", {edits});
    for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage)
        EXPECT_EQ(g_GPUState.GetSamplerState(stage, GPU_SAMPLER_MAGFILTER), before.GetSamplerState(stage, 0));
    EXPECT_EQ(Row(Call("gpu_get_fog"))[3], 99.5);
    Call("gpu_set_state", {12345});
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"gpu_set_state() - ds_map index is invalid"});
}

TEST_F(GpuBuiltins, LegacyFogAndThreeDMode) {
    Register(false);
    Call("d3d_set_fog", {1, 0xFFFFFF, 0, 0});
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGENABLE), 1u);
    EXPECT_TRUE(g_GPUSettings.fogOn);
    Call("d3d_set_fog", {0, 0, 0, 0});
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGENABLE), 0u);
    EXPECT_EQ(Real("d3d_start"), 1);
    EXPECT_TRUE(GR_Get3DMode());
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZTESTENABLE), 1u);
    EXPECT_EQ(Real("d3d_end"), 1);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZTESTENABLE), 0u);
    Call("draw_enable_alphablend", {0});
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_BLENDENABLE), 0u);
}

TEST_F(GpuBuiltins, LightsKeepTheirDefinitions) {
    EXPECT_EQ(Real("draw_light_get_ambient"), 4294967295.0);
    Call("draw_light_define_direction", {0, 0, 0, 2, 255});
    EXPECT_EQ(Row(Call("draw_light_get", {0})), (std::vector<double>{0, 0, 0, 0, -1, 1, 4278190335.0}));
    float colours[LIGHT_COUNT * 4];
    GR_Lights_ColourUniform(colours);
    EXPECT_EQ(colours[0], 0.0f) << "a light that is off uploads black";
    Call("draw_light_enable", {0, 1});
    GR_Lights_ColourUniform(colours);
    EXPECT_EQ(colours[0], 1.0f);
    EXPECT_EQ(colours[3], 1.0f);
    EXPECT_EQ(Row(Call("draw_light_get", {0}))[0], 1);
    Call("draw_light_enable", {0, 0});
    EXPECT_EQ(Row(Call("draw_light_get", {0}))[6], 4278190335.0) << "the definition stays";

    Call("draw_light_define_point", {3, 10, 20, 30, 0, 255});
    EXPECT_EQ(Row(Call("draw_light_get", {3})), (std::vector<double>{0, 1, 10, 20, 30, 0, 4278190335.0}));
    const GfxLight& light = device.State().lights[3];
    EXPECT_EQ(light.attenuation1, 0.0f);
    EXPECT_EQ(light.type, static_cast<uint32_t>(GFX_LIGHT_POINT));

    Call("draw_light_define_ambient", {16777215});
    EXPECT_EQ(Real("draw_light_get_ambient"), 16777215);
    float ambient[4];
    GR_Lights_AmbientUniform(ambient);
    EXPECT_EQ(ambient[3], 0.0f);

    BuiltinErrors().clear();
    for (double index : {8.0, -1.0}) {
        Call("draw_light_define_direction", {index, 1, 0, 0, 255});
        Call("draw_light_enable", {index, 1});
    }
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>(4, "Light index out of range - must be between 0 and 7 (inclusive)"));
    Call("draw_light_get", {8});
    EXPECT_EQ(BuiltinErrors().back(), "draw_light_get() - light index out of range");
    Call("draw_set_lighting", {1});
    EXPECT_EQ(Real("draw_get_lighting"), 1);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_LIGHTING), 1u);
}

}  // namespace
