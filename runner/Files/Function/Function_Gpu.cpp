// The GPU state built-ins (gpu_*), the legacy switches (d3d_start, d3d_set_fog ...), the lights
// (d3d_light_* and draw_light_*), the batch flush, and the registration of the whole 3-D library.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_ArrayArgs.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Graphics3D.h"
#include "Files/Function/Function_Matrix.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"

namespace {

GPUState& S() {
    return g_GPUState;
}

uint32_t FloatBits(float f) {
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}
float BitsFloat(uint32_t bits) {
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}

// The values of a setter that takes n numbers or one array of n: false (after the message) for
// any other shape. Values are read with QZGI32 unless `floats` marks them (fog start and end).
bool ReadValues(int argc, ScriptValue* args, int32_t n, const char* countMessage, const char* arrayMessage,
                double* out) {
    if (argc == n) {
        for (int32_t i = 0; i < n; ++i)
            out[i] = QZGR(args, i);
        return true;
    }
    if (argc != 1) {
        Builtin_ReportError(countMessage);
        return false;
    }
    ScriptArrayRow* row = ArrayArg_FirstRow(&args[0]);
    if (!row || row->length != n) {
        Builtin_ReportError(arrayMessage);
        return false;
    }
    for (int32_t i = 0; i < n; ++i)
        out[i] = ArrayArg_Real(row, i);
    return true;
}

// A script number as QZGI32 reads it.
int32_t AsInt(double v) {
    ScriptValue value = {};
    value.real = v;
    value.kindWord = static_cast<uint32_t>(ValueKind::Real);
    return QZGI32(&value, 0);
}

// ---- Setters: each answers -1 ----

template <int32_t State, bool Boolean>
BUILTIN(F_GpuSetSingle) {
    Result_SetReal(result, -1);
    static const char* const kMessages[] = {
        "gpu_set_blendenable() - wrong number of parameters (takes a single true\false parameter)",
        "gpu_set_ztestenable() - wrong number of parameters (takes a single true\false parameter)",
        "gpu_set_zfunc() - should be passed a single parameter",
        "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)",
        "gpu_set_cullmode() - should be passed a single parameter",
        "gpu_set_alphatestenable() - wrong number of parameters (takes a single true\false parameter)",
        "gpu_set_alphatestref() - should be passed a single parameter",
        "gpu_set_alphatestfunc() - should be passed a single parameter",
    };
    const char* message = State == GPU_BLENDENABLE        ? kMessages[0]
                          : State == GPU_ZTESTENABLE      ? kMessages[1]
                          : State == GPU_ZFUNC            ? kMessages[2]
                          : State == GPU_ZWRITEENABLE     ? kMessages[3]
                          : State == GPU_CULLMODE         ? kMessages[4]
                          : State == GPU_ALPHATESTENABLE  ? kMessages[5]
                          : State == GPU_ALPHATESTREF     ? kMessages[6]
                                                          : kMessages[7];
    if (argc != 1) {
        Builtin_ReportError(message);
        return;
    }
    S().SetRenderState(State, Boolean ? (QZGB(args, 0) ? 1u : 0u) : static_cast<uint32_t>(QZGI32(args, 0)));
}

BUILTIN(F_GpuSetFog) {
    Result_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))",
                    "gpu_set_fog() - invalid array (must be 4 values)", v))
        return;
    int32_t enable = AsInt(v[0]);
    S().SetRenderState(GPU_FOGENABLE, static_cast<uint32_t>(enable));
    if (enable == 0) return;
    uint32_t c = static_cast<uint32_t>(AsInt(v[1]));
    S().SetRenderState(GPU_FOGCOLOR, 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
    S().SetRenderState(GPU_FOGSTART, FloatBits(static_cast<float>(v[2])));
    S().SetRenderState(GPU_FOGEND, FloatBits(static_cast<float>(v[3])));
}

void SetBlend(uint32_t src, uint32_t dest, uint32_t srcAlpha, uint32_t destAlpha, bool separate) {
    S().SetRenderState(GPU_SRCBLEND, src);
    S().SetRenderState(GPU_DESTBLEND, dest);
    S().SetRenderState(GPU_SRCBLENDALPHA, srcAlpha);
    S().SetRenderState(GPU_DESTBLENDALPHA, destAlpha);
    S().SetRenderState(GPU_SEPALPHAENABLE, separate ? 1 : 0);
}

enum : uint32_t { kZero = 1, kOne = 2, kSrcColour = 3, kInvSrcColour = 4, kSrcAlpha = 5, kInvSrcAlpha = 6 };

BUILTIN(F_GpuSetBlendMode) {
    Result_SetReal(result, -1);
    if (argc != 1) {
        Builtin_ReportError("gpu_set_blendmode() - should be passed a single parameter");
        return;
    }
    uint32_t s = kSrcAlpha, d = kInvSrcAlpha;
    switch (QZGI32(args, 0)) {
        case BM_ADD:
            d = kOne;
            break;
        case BM_MAX:
            d = kInvSrcColour;
            break;
        case BM_SUBTRACT:
            s = kZero;
            d = kInvSrcColour;
            break;
        default:
            break;
    }
    SetBlend(s, d, s, d, false);
}

BUILTIN(F_GpuSetBlendModeExt) {
    Result_SetReal(result, -1);
    double v[2];
    if (!ReadValues(argc, args, 2, "gpu_set_blendmode_ext() - should be passed two parameters",
                    "gpu_set_blendmode_ext() - invalid array (must be 2 values)", v))
        return;
    uint32_t s = static_cast<uint32_t>(AsInt(v[0])), d = static_cast<uint32_t>(AsInt(v[1]));
    SetBlend(s, d, s, d, false);
}

BUILTIN(F_GpuSetBlendModeExtSepAlpha) {
    Result_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, "gpu_set_blendmode_ext_sepalpha() - should be passed four parameters",
                    "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)", v))
        return;
    SetBlend(static_cast<uint32_t>(AsInt(v[0])), static_cast<uint32_t>(AsInt(v[1])), static_cast<uint32_t>(AsInt(v[2])),
             static_cast<uint32_t>(AsInt(v[3])), true);
}

BUILTIN(F_GpuSetColourWriteEnable) {
    Result_SetReal(result, -1);
    double v[4];
    if (!ReadValues(argc, args, 4, "gpu_set_colourwriteenable() - should be passed four parameters",
                    "gpu_set_colourwriteenable() - invalid array (must be 4 values)", v))
        return;
    uint32_t mask = 0;
    for (int i = 0; i < 4; ++i)
        if (AsInt(v[i]) != 0) mask |= 1u << i;
    S().SetRenderState(GPU_COLORWRITEENABLE, mask);
}

// Filter (kinds 0, 1) or address (kinds 2, 3) states: 0 when on, 1 when off.
template <int32_t Kind, bool Ext>
BUILTIN(F_GpuSetSampler) {
    Result_SetReal(result, -1);
    static const char* const kMessages[] = {
        "gpu_set_texfilter() - should be passed a single parameter",
        "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)",
        "gpu_set_texrepeat() - should be passed a single parameter",
        "gpu_set_texrepeat_ext() - incorrect number of parameters, should be (stage,repeat)",
    };
    if (argc != (Ext ? 2 : 1)) {
        Builtin_ReportError(kMessages[(Kind == GPU_SAMPLER_MAGFILTER ? 0 : 2) + (Ext ? 1 : 0)]);
        return;
    }
    uint32_t value = QZGB(args, Ext ? 1 : 0) ? 0u : 1u;
    int32_t first = 0, last = GPU_SAMPLER_STAGES - 1;
    if (Ext) {
        uint32_t stage = static_cast<uint32_t>(QZGI32(args, 0));
        if (stage > 7) return;
        first = last = static_cast<int32_t>(stage);
    }
    for (int32_t stage = first; stage <= last; ++stage) {
        S().SetSamplerState(stage, Kind, value);
        S().SetSamplerState(stage, Kind + 1, value);
    }
}

// ---- Getters ----

bool NoArguments(int argc, const char* name) {
    if (argc == 0) return true;
    Builtin_ReportError((std::string(name) + "() - shouldn't take any arguments").c_str());
    return false;
}

template <int32_t State, bool Flag>
BUILTIN(F_GpuGetSingle) {
    Result_SetReal(result, 0);
    static const char* const kNames[] = {"gpu_get_blendenable", "gpu_get_ztestenable",   "gpu_get_zwriteenable",
                                         "gpu_get_alphatestenable", "gpu_get_zfunc", "gpu_get_cullmode",
                                         "gpu_get_alphatestref", "gpu_get_alphatestfunc", "gpu_get_blendmode_src",
                                         "gpu_get_blendmode_dest", "gpu_get_blendmode_srcalpha",
                                         "gpu_get_blendmode_destalpha"};
    const char* name = State == GPU_BLENDENABLE        ? kNames[0]
                       : State == GPU_ZTESTENABLE      ? kNames[1]
                       : State == GPU_ZWRITEENABLE     ? kNames[2]
                       : State == GPU_ALPHATESTENABLE  ? kNames[3]
                       : State == GPU_ZFUNC            ? kNames[4]
                       : State == GPU_CULLMODE         ? kNames[5]
                       : State == GPU_ALPHATESTREF     ? kNames[6]
                       : State == GPU_ALPHATESTFUNC    ? kNames[7]
                       : State == GPU_SRCBLEND         ? kNames[8]
                       : State == GPU_DESTBLEND        ? kNames[9]
                       : State == GPU_SRCBLENDALPHA    ? kNames[10]
                                                       : kNames[11];
    if (!NoArguments(argc, name)) return;
    uint32_t v = S().GetRenderState(State);
    Result_SetReal(result, Flag ? (v != 0 ? 1 : 0) : static_cast<double>(v));
}

BUILTIN(F_GpuGetBlendMode) {
    Result_SetReal(result, -1);
    if (!NoArguments(argc, "gpu_get_blendmode")) return;
    uint32_t s = S().GetRenderState(GPU_SRCBLEND), d = S().GetRenderState(GPU_DESTBLEND);
    if (S().GetRenderState(GPU_SRCBLENDALPHA) != s || S().GetRenderState(GPU_DESTBLENDALPHA) != d) return;
    int32_t mode = -1;
    if (s == kSrcAlpha && d == kInvSrcAlpha) mode = BM_NORMAL;
    if (s == kSrcAlpha && d == kOne) mode = BM_ADD;
    if (s == kSrcAlpha && d == kInvSrcColour) mode = BM_MAX;
    if (s == kZero && d == kInvSrcColour) mode = BM_SUBTRACT;
    Result_SetReal(result, mode);
}

template <bool Separate>
BUILTIN(F_GpuGetBlendModeExt) {
    Result_SetReal(result, -1);
    if (!NoArguments(argc, Separate ? "gpu_get_blendmode_ext_sepalpha" : "gpu_get_blendmode_ext")) return;
    double v[4] = {static_cast<double>(S().GetRenderState(GPU_SRCBLEND)),
                   static_cast<double>(S().GetRenderState(GPU_DESTBLEND)),
                   static_cast<double>(S().GetRenderState(GPU_SRCBLENDALPHA)),
                   static_cast<double>(S().GetRenderState(GPU_DESTBLENDALPHA))};
    Result_SetRealArray(result, v, Separate ? 4 : 2);
}

BUILTIN(F_GpuGetColourWriteEnable) {
    Result_SetReal(result, 0);
    if (!NoArguments(argc, "gpu_get_colorwriteenable_r")) return;
    uint32_t mask = S().GetRenderState(GPU_COLORWRITEENABLE);
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = (mask >> i) & 1u;
    Result_SetRealArray(result, v, 4);
}

BUILTIN(F_GpuGetFog) {
    double v[4] = {S().GetRenderState(GPU_FOGENABLE) != 0 ? 1.0 : 0.0,
                   static_cast<double>(S().GetRenderState(GPU_FOGCOLOR)),
                   static_cast<double>(BitsFloat(S().GetRenderState(GPU_FOGSTART))),
                   static_cast<double>(BitsFloat(S().GetRenderState(GPU_FOGEND)))};
    Result_SetRealArray(result, v, 4);
}

template <int32_t Kind, bool Ext>
BUILTIN(F_GpuGetSampler) {
    Result_SetReal(result, 0);
    const char* name = Kind == GPU_SAMPLER_MAGFILTER ? "gpu_get_texfilter" : "gpu_get_texrepeat";
    int32_t stage = 0;
    if (Ext) {
        if (argc != 1) {
            Builtin_ReportError((std::string(name) + "_ext() - wrong number of arguments - should take stage index").c_str());
            return;
        }
        uint32_t s = static_cast<uint32_t>(QZGI32(args, 0));
        if (s > 7) return;
        stage = static_cast<int32_t>(s);
    } else if (!NoArguments(argc, name)) {
        return;
    }
    Result_SetReal(result, S().GetSamplerState(stage, Kind) == 0 ? 1 : 0);
}

// ---- Stack and snapshots ----

BUILTIN(F_GpuPushState) {
    S().Push();
}

BUILTIN(F_GpuPopState) {
    S().Pop();
}

constexpr int32_t kStateKeys[] = {GPU_BLENDENABLE,  GPU_ZTESTENABLE,     GPU_ZFUNC,         GPU_ZWRITEENABLE,
                                  GPU_FOGENABLE,    GPU_FOGCOLOR,        GPU_FOGSTART,      GPU_FOGEND,
                                  GPU_CULLMODE,     GPU_SRCBLEND,        GPU_DESTBLEND,     GPU_SRCBLENDALPHA,
                                  GPU_DESTBLENDALPHA, GPU_SEPALPHAENABLE, GPU_COLORWRITEENABLE,
                                  GPU_ALPHATESTENABLE, GPU_ALPHATESTREF, GPU_ALPHATESTFUNC};

BUILTIN(F_GpuGetState) {
    int32_t map = DsMap_CreateFromPairs(nullptr, 0);
    for (int32_t index : kStateKeys) {
        uint32_t v = S().GetRenderState(index);
        DsMap_AddReal(map, GPUState_RenderStateKey(index),
                      GPUState_RenderStateIsFloat(index) ? static_cast<double>(BitsFloat(v)) : static_cast<double>(v));
    }
    for (int32_t kind = 0; kind < GPU_SAMPLER_KINDS; ++kind)
        for (int32_t stage = 0; stage < GPU_SAMPLER_STAGES; ++stage) {
            char key[32];
            snprintf(key, sizeof key, "%s%d", GPUState_SamplerKeyPrefix(kind), stage);
            DsMap_AddReal(map, key, S().GetSamplerState(stage, kind));
        }
    Result_SetReal(result, map);
}

BUILTIN(F_GpuSetState) {
    Result_SetReal(result, -1);
    if (argc != 1) {
        Builtin_ReportError("gpu_set_state() - wrong number of arguments - should take ds_map");
        return;
    }
    CDS_Map* map = DsMap_Get(QZGI32(args, 0));
    if (!map) {
        Builtin_ReportError("gpu_set_state() - ds_map index is invalid");
        return;
    }
    for (CDS_MapEntry* e = map->FindFirst(); e; e = map->FindNext(&e->key)) {
        if (!e->key.Is(ValueKind::String) || !e->key.str || !e->key.str->text) continue;
        const char* key = e->key.str->text;
        bool done = false;
        for (int32_t index : kStateKeys) {
            if (strcmp(key, GPUState_RenderStateKey(index)) != 0) continue;
            // Read through 64 bits: a stored colour (0xAARRGGBB) is above the 32-bit signed range.
            uint32_t v = GPUState_RenderStateIsFloat(index) ? FloatBits(QZGF(&e->value, 0))
                                                            : static_cast<uint32_t>(QZGI64(&e->value, 0));
            S().SetRenderState(index, v);
            done = true;
            break;
        }
        for (int32_t kind = 0; kind < GPU_SAMPLER_KINDS && !done; ++kind) {
            const char* prefix = GPUState_SamplerKeyPrefix(kind);
            size_t length = strlen(prefix);
            if (strncmp(key, prefix, length) != 0) continue;
            int stage = atoi(key + length);
            if (stage >= 0 && stage < GPU_SAMPLER_STAGES)
                S().SetSamplerState(stage, kind, static_cast<uint32_t>(QZGI32(&e->value, 0)));
            done = true;
        }
    }
}

// ---- Legacy switches ----

template <bool On>
BUILTIN(F_D3DStartEnd) {
    if (GR_Get3DMode() != On) {
        GraphicsFlush();
        GR_Set3DMode(On);
    }
    Result_SetReal(result, 1);
}

BUILTIN(F_D3DSetFog) {
    if (argc < 4) return;
    GR_SetFog(QZGB(args, 0), static_cast<int32_t>(std::lround(QZGR(args, 1))), QZGI32(args, 2), QZGI32(args, 3));
}

BUILTIN(F_EnableAlphaBlend) {
    S().SetRenderState(GPU_BLENDENABLE, static_cast<uint32_t>(QZGI32(args, 0)));
}

BUILTIN(F_DrawFlush) {
    GraphicsFlush();
    Result_SetReal(result, 0);
}

// ---- Lights ----

BUILTIN(F_LightGetAmbient) {
    Result_SetReal(result, g_Lights.ambient);
}

BUILTIN(F_LightGet) {
    if (argc != 1) {
        Builtin_ReportError("draw_light_get() - wrong number of arguments - should take light index");
        return;
    }
    uint32_t i = static_cast<uint32_t>(QZGI32(args, 0));
    if (i > 7) {
        Builtin_ReportError("draw_light_get() - light index out of range");
        return;
    }
    const float* e = g_Lights.type[i] == 1 ? &g_Lights.posRange[i * 4] : &g_Lights.direction[i * 4];
    uint32_t colour = 0;
    for (int k = 0; k < 4; ++k)
        colour |= (static_cast<uint32_t>(static_cast<int32_t>(g_Lights.colour[i * 4 + k] * 255.0f)) & 0xFF) << (8 * k);
    double v[7] = {g_Lights.enabled[i], static_cast<double>(g_Lights.type[i]), e[0], e[1], e[2], e[3],
                   static_cast<double>(colour)};
    Result_SetRealArray(result, v, 7);
}

BUILTIN(F_GetLighting) {
    Result_SetReal(result, g_Lights.lighting ? 1 : 0);
}

constexpr BuiltinData V1 = BuiltinData::Version1;
constexpr BuiltinData V2 = BuiltinData::Version2;

BUILTIN(F_DrawTextureFlush) {
    GraphicsFlush();
    GR_Texture_FlushAll();
    Result_SetReal(result, 0);
}

const BuiltinRow kCommonRows[] = {
    {"draw_texture_flush", F_DrawTextureFlush, 0, 0},
    {"draw_flush", F_DrawFlush, 0, 0},
};

const BuiltinRow kLegacyRows[] = {
    {"d3d_start", F_D3DStartEnd<true>, 0, 1, V1},
    {"d3d_end", F_D3DStartEnd<false>, 0, 1, V1},
    {"d3d_set_perspective", Bind<GR_SetPerspectiveFlag>, 1, 1, V1},
    {"d3d_set_hidden", Bind<GR_SetHiddenSurface>, 1, 1, V1},
    {"d3d_set_depth", Bind<GR_SetDepth>, 1, 1, V1},
    {"d3d_set_shading", Bind<GR_SetShading>, 1, 1, V1},
    {"d3d_set_fog", F_D3DSetFog, 4, 1, V1},
    {"d3d_set_culling", Bind<GR_SetCulling>, 1, 1, V1},
    {"d3d_set_zwriteenable", Bind<GR_SetZWriteEnable>, 1, 1, V1},
    {"Quexo_EnableAlphaBlend", F_EnableAlphaBlend, 1, 0, V1},
    {"draw_enable_alphablend", F_EnableAlphaBlend, 1, 0, V1},
    {"d3d_set_lighting", Bind<GR_Lights_SetLighting>, 1, 1, V1},
    {"d3d_light_define_ambient", Bind<GR_Light_DefineAmbient>, 1, 1, V1},
    {"d3d_light_define_direction", Bind<GR_Light_DefineDirection>, 5, 1, V1},
    {"d3d_light_define_point", Bind<GR_Light_DefinePoint>, 6, 1, V1},
    {"d3d_light_enable", Bind<GR_Light_Enable>, 2, 1, V1},
};

const BuiltinRow kNewerRows[] = {
    {"gpu_set_blendenable", F_GpuSetSingle<GPU_BLENDENABLE, false>, 1, 1, V2},
    {"gpu_set_ztestenable", F_GpuSetSingle<GPU_ZTESTENABLE, false>, 1, 1, V2},
    {"gpu_set_zfunc", F_GpuSetSingle<GPU_ZFUNC, false>, 1, 1, V2},
    {"gpu_set_cullmode", F_GpuSetSingle<GPU_CULLMODE, false>, 1, 1, V2},
    {"gpu_set_blendmode", F_GpuSetBlendMode, 1, 1, V2},
    {"gpu_set_blendmode_ext", F_GpuSetBlendModeExt, -1, 1, V2},
    {"gpu_set_blendmode_ext_sepalpha", F_GpuSetBlendModeExtSepAlpha, -1, 1, V2},
    {"gpu_set_colorwriteenable", F_GpuSetColourWriteEnable, -1, 1, V2},
    {"gpu_set_alphatestenable", F_GpuSetSingle<GPU_ALPHATESTENABLE, true>, 1, 1, V2},
    {"gpu_set_alphatestref", F_GpuSetSingle<GPU_ALPHATESTREF, false>, 1, 1, V2},
    {"gpu_set_alphatestfunc", F_GpuSetSingle<GPU_ALPHATESTFUNC, false>, 1, 1, V2},
    {"gpu_set_texfilter", F_GpuSetSampler<GPU_SAMPLER_MAGFILTER, false>, 1, 1, V2},
    {"gpu_set_texfilter_ext", F_GpuSetSampler<GPU_SAMPLER_MAGFILTER, true>, 2, 1, V2},
    {"gpu_set_texrepeat", F_GpuSetSampler<GPU_SAMPLER_ADDRESSU, false>, 1, 1, V2},
    {"gpu_set_texrepeat_ext", F_GpuSetSampler<GPU_SAMPLER_ADDRESSU, true>, 2, 1, V2},
    {"gpu_set_fog", F_GpuSetFog, -1, 1, V2},
    {"gpu_set_zwriteenable", F_GpuSetSingle<GPU_ZWRITEENABLE, true>, 1, 1, V2},
    {"gpu_get_blendenable", F_GpuGetSingle<GPU_BLENDENABLE, true>, 0, 1, V2},
    {"gpu_get_ztestenable", F_GpuGetSingle<GPU_ZTESTENABLE, true>, 0, 1, V2},
    {"gpu_get_zfunc", F_GpuGetSingle<GPU_ZFUNC, false>, 0, 1, V2},
    {"gpu_get_cullmode", F_GpuGetSingle<GPU_CULLMODE, false>, 0, 1, V2},
    {"gpu_get_blendmode", F_GpuGetBlendMode, 0, 1, V2},
    {"gpu_get_blendmode_ext", F_GpuGetBlendModeExt<false>, 0, 1, V2},
    {"gpu_get_blendmode_ext_sepalpha", F_GpuGetBlendModeExt<true>, 0, 1, V2},
    {"gpu_get_blendmode_src", F_GpuGetSingle<GPU_SRCBLEND, false>, 0, 1, V2},
    {"gpu_get_blendmode_dest", F_GpuGetSingle<GPU_DESTBLEND, false>, 0, 1, V2},
    {"gpu_get_blendmode_srcalpha", F_GpuGetSingle<GPU_SRCBLENDALPHA, false>, 0, 1, V2},
    {"gpu_get_blendmode_destalpha", F_GpuGetSingle<GPU_DESTBLENDALPHA, false>, 0, 1, V2},
    {"gpu_get_colorwriteenable", F_GpuGetColourWriteEnable, 0, 1, V2},
    {"gpu_get_alphatestenable", F_GpuGetSingle<GPU_ALPHATESTENABLE, true>, 0, 1, V2},
    {"gpu_get_alphatestref", F_GpuGetSingle<GPU_ALPHATESTREF, false>, 0, 1, V2},
    {"gpu_get_alphatestfunc", F_GpuGetSingle<GPU_ALPHATESTFUNC, false>, 0, 1, V2},
    {"gpu_get_texfilter", F_GpuGetSampler<GPU_SAMPLER_MAGFILTER, false>, 0, 1, V2},
    {"gpu_get_texfilter_ext", F_GpuGetSampler<GPU_SAMPLER_MAGFILTER, true>, 1, 1, V2},
    {"gpu_get_texrepeat", F_GpuGetSampler<GPU_SAMPLER_ADDRESSU, false>, 0, 1, V2},
    {"gpu_get_texrepeat_ext", F_GpuGetSampler<GPU_SAMPLER_ADDRESSU, true>, 1, 1, V2},
    {"gpu_get_fog", F_GpuGetFog, 0, 1, V2},
    {"gpu_get_zwriteenable", F_GpuGetSingle<GPU_ZWRITEENABLE, true>, 0, 1, V2},
    {"gpu_push_state", F_GpuPushState, 0, 1, V2},
    {"gpu_pop_state", F_GpuPopState, 0, 1, V2},
    {"gpu_get_state", F_GpuGetState, 0, 1, V2},
    {"gpu_set_state", F_GpuSetState, 1, 1, V2},
    {"draw_light_define_ambient", Bind<GR_Light_DefineAmbient>, 1, 1, V2},
    {"draw_light_define_direction", Bind<GR_Light_DefineDirection>, 5, 1, V2},
    {"draw_light_define_point", Bind<GR_Light_DefinePoint>, 6, 1, V2},
    {"draw_light_enable", Bind<GR_Light_Enable>, 2, 1, V2},
    {"draw_set_lighting", Bind<GR_Lights_SetLighting>, 1, 1, V2},
    {"draw_light_get_ambient", F_LightGetAmbient, 0, 1, V2},
    {"draw_light_get", F_LightGet, 1, 1, V2},
    {"draw_get_lighting", F_GetLighting, 0, 1, V2},
};

}  // namespace

void Graphics3DFunctions_Register() {
    BuiltinDataVersion data = Builtin_LoadedData();
    Builtin_AddRows(kMatrixRows, kMatrixRowCount, data);
    Builtin_AddRows(kCommonRows);
    Builtin_AddRows(kWorldRows, kWorldRowCount, data);
    Builtin_AddRows(kLegacyRows);
    Builtin_AddRows(kMatrixStackRows, kMatrixStackRowCount, data);
    Builtin_AddRows(kNewerRows);
    if (data.version2) MatrixStack_Reset();
}
