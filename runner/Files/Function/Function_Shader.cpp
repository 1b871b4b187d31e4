// The shader built-ins: selecting shaders, finding and setting uniforms, binding textures to
// sampler stages and texel sizes.
#include <vector>

#include "Files/Code/Code_ErrorReport.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_ArrayArgs.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Shader/Shader.h"

namespace {

// A handle in 0..count-1, else "Illegal shader handle" and false.
bool CheckHandle(int32_t handle) {
    if (handle >= 0 && handle < Shader_GetCount()) return true;
    Builtin_ReportError("Illegal shader handle");
    return false;
}

// Before any uniform: the batch drawn and a pending switch applied.
void PrepareUniforms() {
    GraphicsFlush();
    if (Shader_Changed()) Shader_Apply();
}

BUILTIN(F_ShaderSet) {
    int32_t handle = QZGI32(args, 0);
    CShader* wanted = nullptr;
    if (handle != -1) {
        if (!CheckHandle(handle)) return;
        wanted = Shader_Get(handle);
    }
    Shader_SetPending(wanted);
    if (Shader_Changed()) Shader_Apply();
}

BUILTIN(F_ShaderReset) {
    if (argc != 0) {
        Builtin_ReportError("shader_set: Illegal argument count");
        return;
    }
    GraphicsFlush();
    Shader_SetPending(nullptr);
    if (Shader_Changed()) Shader_Apply();
}

BUILTIN(F_ShaderIsCompiled) {
    int32_t handle = QZGI32(args, 0);
    if (!CheckHandle(handle)) {
        Result_SetReal(result, 0);
        return;
    }
    CShader* s = Shader_Get(handle);
    Result_SetReal(result, s && !s->failed && s->native ? 1 : 0);
}

template <bool Sampler>
BUILTIN(F_ShaderGetUniform) {
    int32_t handle = QZGI32(args, 0);
    Result_SetReal(result, -1);
    if (!CheckHandle(handle)) return;
    CShader* s = Shader_Get(handle);
    const char* name = QZGS(args, 1);
    if (!s || !name) return;
    Result_SetReal(result, Sampler ? ShaderM_GetSamplerIndex(s, name) : ShaderM_GetUniform(s, name));
}

template <bool Integer>
BUILTIN(F_ShaderSetUniform) {
    if (argc < 1) return;
    PrepareUniforms();
    float v[4] = {};
    for (int i = 1; i < argc && i <= 4; ++i)
        v[i - 1] = static_cast<float>(QZGR(args, i));
    int32_t count = argc - 1 > 4 ? 4 : argc - 1;
    if (Integer)
        ShaderM_SetUniformI(QZGI32(args, 0), count, v[0], v[1], v[2], v[3]);
    else
        ShaderM_SetUniformF(QZGI32(args, 0), count, v[0], v[1], v[2], v[3]);
}

// The first row of the array argument, or null after "Illegal argument type" / "Illegal array
// count".
ScriptArrayRow* ArrayArgument(int argc, ScriptValue* args, int32_t minimum) {
    if (argc < 2 || !args[1].Is(ValueKind::Array)) {
        Builtin_ReportError("Illegal argument type");
        return nullptr;
    }
    ScriptArrayRow* row = ArrayArg_FirstRow(&args[1]);
    if (!row || row->length < minimum) {
        Builtin_ReportError("Illegal array count");
        return nullptr;
    }
    return row;
}

template <bool Integer>
BUILTIN(F_ShaderSetUniformArray) {
    ScriptArrayRow* row = ArrayArgument(argc, args, 1);
    if (!row) return;
    PrepareUniforms();
    int32_t uniform = QZGI32(args, 0);
    if (Integer) {
        std::vector<int32_t> values(static_cast<size_t>(row->length));
        for (int32_t i = 0; i < row->length; ++i)
            values[static_cast<size_t>(i)] = static_cast<int32_t>(ArrayArg_Real(row, i));
        ShaderM_SetUniformIArray(uniform, row->length, values.data());
    } else {
        std::vector<float> values(static_cast<size_t>(row->length));
        for (int32_t i = 0; i < row->length; ++i)
            values[static_cast<size_t>(i)] = static_cast<float>(ArrayArg_Real(row, i));
        ShaderM_SetUniformFArray(uniform, row->length, values.data());
    }
}

BUILTIN(F_ShaderSetUniformMatrix) {
    if (argc < 1) return;
    PrepareUniforms();
    ShaderM_SetUniformMatrix(QZGI32(args, 0), 1, g_Transforms.matrices[TRANSFORM_WORLD].m);
}

BUILTIN(F_ShaderSetUniformMatrixArray) {
    ScriptArrayRow* row = ArrayArgument(argc, args, 16);
    if (!row) return;
    PrepareUniforms();
    int32_t matrices = row->length / 16;
    std::vector<float> values(static_cast<size_t>(matrices) * 16);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(ArrayArg_Real(row, static_cast<int32_t>(i)));
    ShaderM_SetUniformMatrix(QZGI32(args, 0), matrices, values.data());
}

// The slot a texture argument names: a texture id, or a texture-page entry's page; -1 for none.
// *known is false for a page entry whose page texture does not exist.
int32_t TextureSlotOf(int32_t value, bool* known) {
    *known = true;
    TextureRef ref = TextureRef::FromHandle(value);
    if (ref.IsEntry()) {
        int32_t slot = ref.PixelSlot();
        *known = Texture_Exists(slot);
        return *known ? slot : -1;
    }
    return ref.slot >= 0 && Texture_Exists(ref.slot) ? ref.slot : -1;
}

BUILTIN(F_TextureSetStage) {
    GraphicsFlush();
    bool known = false;
    int32_t slot = TextureSlotOf(QZGI32(args, 1), &known);
    if (!known) return;
    DeviceTexture_Set(QZGI32(args, 0), slot >= 0 ? Texture_Device(slot) : nullptr);
}

template <bool Height>
BUILTIN(F_TextureGetTexel) {
    int32_t value = QZGI32(args, 0);
    bool known = false;
    int32_t slot = value == -1 ? -1 : TextureSlotOf(value, &known);
    int32_t size = slot < 0 ? 0 : Height ? Texture_GetHeight(slot) : Texture_GetWidth(slot);
    Result_SetReal(result, size > 0 ? 1.0 / size : 1.0);
}

BUILTIN(F_ShadersAreSupported) {
    GfxDevice* device = GR_Device();
    GfxCaps caps = {};
    bool supported = device && !Gfx_Failed(device->GetCaps(&caps)) && (caps.pixelShaderVersion & 0xFFFF) >= 0x200;
    Result_SetReal(result, supported ? 1 : 0);
}

const BuiltinRow kRows[] = {
    {"shader_set", F_ShaderSet, 1, 0},
    {"shader_reset", F_ShaderReset, 1, 0},
    {"shader_is_compiled", F_ShaderIsCompiled, 1, 0},
    {"shader_get_uniform", F_ShaderGetUniform<false>, 2, 0},
    {"shader_get_sampler_index", F_ShaderGetUniform<true>, 2, 0},
    {"shader_set_uniform_i", F_ShaderSetUniform<true>, -1, 0},
    {"shader_set_uniform_f", F_ShaderSetUniform<false>, -1, 0},
    {"shader_set_uniform_i_array", F_ShaderSetUniformArray<true>, 2, 0},
    {"shader_set_uniform_f_array", F_ShaderSetUniformArray<false>, 2, 0},
    {"shader_set_uniform_matrix", F_ShaderSetUniformMatrix, 1, 0},
    {"shader_set_uniform_matrix_array", F_ShaderSetUniformMatrixArray, 2, 0},
    {"texture_set_stage", F_TextureSetStage, 2, 0},
    {"texture_get_texel_width", F_TextureGetTexel<false>, 1, 0},
    {"texture_get_texel_height", F_TextureGetTexel<true>, 1, 0},
    {"shaders_are_supported", F_ShadersAreSupported, 0, 0},
};

}  // namespace

void ShaderFunctions_Register() {
    Builtin_AddRows(kRows);
}
