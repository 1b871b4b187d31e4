#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Object/Object_Event.h"
#include "Platform/MemoryManager.h"
#include "Files/Shader/Shader.h"

const char* const kShaderBuiltinUniformNames[SHADER_U_COUNT] = {
    "wq_BaseTexture",   "wq_Matrices",      "wq_Lights_Direction", "wq_Lights_PosRange",
    "wq_Lights_Colour", "wq_AmbientColour", "wq_LightingEnabled",
};

namespace {

struct ShaderState {
    std::vector<CShader*> table;
    CShader* pending = nullptr;
    CShader* current = nullptr;
    bool changed = false;
    // The shader being reported as failed while its fatal error is shown.
    CShader* reporting = nullptr;
    bool suspended = false;
};
ShaderState g_shaders;

void FreeShader(CShader* s) {
    if (!s) return;
    if (s->native) s->native->Release();
    delete s;
}

// The uniform's register file: 0 floats, 1 integers, 2 booleans, -1 a sampler or other object.
int32_t SpaceOf(const GfxShaderConstant& c) {
    switch (c.parameterType) {
        case GFX_PT_FLOAT:
            return 0;
        case GFX_PT_INT:
            return 1;
        case GFX_PT_BOOL:
            return 2;
        default:
            return -1;
    }
}

// The entry of the current shader at `index`, or null when the setters must do nothing. Applies a
// pending switch first, so the values reach the shader that is about to draw.
const GfxShaderConstant* Entry(int32_t index) {
    if (g_shaders.changed) Shader_Apply();
    CShader* s = g_shaders.current;
    if (index < 0 || !s || !s->native || !GR_Device()) return nullptr;
    if (index >= static_cast<int32_t>(s->uniforms.size())) return nullptr;
    return &s->uniforms[static_cast<size_t>(index)];
}

// Writes `registers` four-wide registers from `values` into the entry's register file.
bool Write(const GfxShaderConstant& c, const float* values, int32_t registers) {
    if (registers <= 0) return false;
    GfxDevice* device = GR_Device();
    GfxShaderStage stage = c.vertex ? GFX_SHADER_VERTEX : GFX_SHADER_PIXEL;
    switch (SpaceOf(c)) {
        case 0:
            return !Gfx_Failed(device->SetShaderConstantF(stage, c.registerIndex, values, registers));
        case 1: {
            std::vector<int32_t> ints(static_cast<size_t>(registers) * 4);
            for (size_t i = 0; i < ints.size(); ++i)
                ints[i] = static_cast<int32_t>(values[i]);
            return !Gfx_Failed(device->SetShaderConstantI(stage, c.registerIndex, ints.data(), registers));
        }
        case 2: {
            // One value per boolean register: the first component of each vector.
            std::vector<int32_t> bools(static_cast<size_t>(registers));
            for (int32_t r = 0; r < registers; ++r)
                bools[static_cast<size_t>(r)] = values[r * 4] != 0.0f;
            return !Gfx_Failed(device->SetShaderConstantB(stage, c.registerIndex, bools.data(), registers));
        }
        default:
            return false;
    }
}

bool SetVector(int32_t index, int32_t count, float a, float b, float c, float d, int32_t kind) {
    const GfxShaderConstant* e = Entry(index);
    if (!e) return false;
    float v[4] = {a, count > 1 ? b : 0.0f, count > 2 ? c : 0.0f, count > 3 ? d : 0.0f};
    if (kind == 1)
        for (float& x : v)
            x = std::trunc(x);
    if (kind == 2)
        for (float& x : v)
            x = x != 0.0f ? 1.0f : 0.0f;
    return Write(*e, v, 1);
}

// Values laid out row by row into four-wide registers, as the entry's shape asks.
bool SetArray(int32_t index, int32_t count, const float* values) {
    const GfxShaderConstant* e = Entry(index);
    if (!e || count <= 0 || !values) return false;
    if (e->columns == 4 && e->rows == 1 && count % 4 == 0)
        return Write(*e, values, std::min(count / 4, e->registerCount));
    int32_t columns = std::max(1, e->columns), rows = std::max(1, e->rows);
    int32_t per = rows * columns;
    int64_t elements = (static_cast<int64_t>(count) + per - 1) / per;
    int64_t registers = std::min<int64_t>(elements * rows, e->registerCount);
    if (registers <= 0) return false;
    std::vector<float> buffer(static_cast<size_t>(registers) * 4, 0.0f);
    int64_t next = 0;
    for (int64_t r = 0; r < registers; ++r)
        for (int32_t k = 0; k < std::min(columns, 4); ++k, ++next)
            if (next < count) buffer[static_cast<size_t>(r * 4 + k)] = values[next];
    return Write(*e, buffer.data(), static_cast<int32_t>(registers));
}

std::string SourceText(GameDataView& file, uint32_t offset, bool* ok) {
    const char* text = nullptr;
    if (!file.Text(offset, &text, "a shader's source")) *ok = false;
    return text ? std::string(text) : std::string();
}

void ReportFailed(CShader* s) {
    // The error report names the shader and the failing stage through an event of the shader kind.
    EventContext saved = CurrentEvent;
    CurrentEvent.event_type = EVENT_TYPE_SHADER;
    g_shaders.reporting = s;
    Error_ReportScriptError(s->error.c_str(), true);
    g_shaders.reporting = nullptr;
    CurrentEvent = saved;
}

}  // namespace

void Shader_Init() {
    if (GR_Device() && g_shaders.current && g_shaders.current->native) GR_Device()->SetShader(nullptr);
    for (CShader* s : g_shaders.table)
        FreeShader(s);
    g_shaders = ShaderState{};
}

bool SHDR_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count = 0;
    uint32_t* entries = nullptr;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 44, "shader", &count, &entries))
        return false;
    Shader_Init();
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        GameDataRecord r(file, entries[i], static_cast<uint64_t>(offset) + length, "a shader");
        auto* s = new CShader;
        uint32_t nameAt = 0, type = 0, words[8] = {}, attributeCount = 0;
        ok = r.U32(&nameAt) && r.U32(&type);
        for (uint32_t& w : words)
            ok = ok && r.U32(&w);
        ok = ok && r.U32(&attributeCount);
        // Each attribute takes a word: refuse a count the record cannot hold before allocating.
        ok = ok && r.Has(static_cast<uint64_t>(attributeCount) * 4);
        const char* name = nullptr;
        ok = ok && file.Text(nameAt, &name, "a shader's name");
        if (ok) {
            s->name = name ? name : "";
            s->extended = (type & 0x80000000u) != 0;
            s->type = static_cast<int32_t>(type & 0x7FFFFFFFu);
            for (int k = 0; k < 8; ++k)
                s->sources[k] = SourceText(file, words[k], &ok);
            for (uint32_t a = 0; a < attributeCount && ok; ++a) {
                uint32_t at = 0;
                const char* text = nullptr;
                ok = r.U32(&at) && file.Text(at, &text, "a shader attribute's name");
                s->attributes.emplace_back(text ? text : "");
            }
        }
        if (ok && s->extended) {
            ok = r.I32(&s->version);
            if (ok && s->version > 0)
                for (auto& blob : s->blobs)
                    ok = ok && r.U32(&blob[0]) && r.U32(&blob[1]);
            if (ok && s->version >= 2) ok = r.U32(&s->further[0]) && r.U32(&s->further[1]);
        }
        if (!ok) {
            delete s;
            break;
        }
        s->index = static_cast<int32_t>(g_shaders.table.size());
        g_shaders.table.push_back(s);
        if (GR_Device()) Shader_Compile(s);
    }
    delete[] entries;
    if (!ok) {
        Shader_Init();
        if (!file.Failed()) file.Fail("a shader record is malformed");
    }
    return ok;
}

int32_t Shader_GetCount() {
    return static_cast<int32_t>(g_shaders.table.size());
}

CShader* Shader_Get(int32_t index) {
    if (index < 0 || index >= Shader_GetCount()) return nullptr;
    return g_shaders.table[static_cast<size_t>(index)];
}

bool Shader_Exists(int32_t index) {
    return Shader_Get(index) != nullptr;
}

int32_t Shader_Find(const char* name) {
    if (!name) return -1;
    for (CShader* s : g_shaders.table)
        if (s && s->name == name) return s->index;
    return -1;
}

bool Shader_Compile(CShader* s) {
    GfxDevice* device = GR_Device();
    if (!s || !device) return false;
    if (s->native) {
        s->native->Release();
        s->native = nullptr;
    }
    s->uniforms.clear();
    s->uniformNames.clear();
    std::fill(std::begin(s->builtin), std::end(s->builtin), -1);
    s->error.clear();
    s->failed = false;
    // The desktop pair when it has a vertex program, else the ES pair.
    const std::string* pair = s->sources[2].empty() ? &s->sources[0] : &s->sources[2];
    bool compiled = false;
    if (!pair[0].empty() && !pair[1].empty()) {
        std::vector<const char*> attributes;
        for (const std::string& a : s->attributes)
            attributes.push_back(a.c_str());
        GfxShaderSource source = {pair[0].c_str(),   static_cast<int32_t>(pair[0].size()),
                                  pair[1].c_str(),   static_cast<int32_t>(pair[1].size()),
                                  attributes.data(), static_cast<int32_t>(attributes.size())};
        int32_t stage = GFX_SHADER_PIXEL;
        char* messages = nullptr;
        GfxResult r = device->CreateShader(source, &s->native, &stage, &messages);
        if (!Gfx_Failed(r)) {
            // The driver's notes on a good program are shown, and the shader works.
            if (messages && *messages)
                TraceConsole->Output("Shader compiler notes for \"%s\":\n%s\n", s->name.c_str(), messages);
            compiled = true;
        } else if (messages) {
            s->error = messages;
            s->failed = true;
            s->failedStage = stage == GFX_SHADER_VERTEX ? 0 : 1;
            if (s->failedStage == 0)
                TraceConsole->Output("Error in vertex shader \"%s\":\n\n %s\n", s->name.c_str(), messages);
            else
                TraceConsole->Output("Error in fragment shader \"%s\"\n\n %s\n", s->name.c_str(), messages);
        } else {
            s->error = "D3DXCompile failed - result\n";
            s->failed = true;
            s->failedStage = stage == GFX_SHADER_VERTEX ? 0 : 1;
        }
        MemoryManager::Free(messages);
    }
    if (!compiled) {
        if (!s->failed) {
            TraceConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                 s->name.c_str());
            s->error = "Invalid shader";
            s->failed = true;
        }
        return false;
    }
    int32_t n = device->GetShaderConstantCount(s->native);
    s->uniforms.resize(static_cast<size_t>(std::max(0, n)));
    s->uniformNames.resize(s->uniforms.size());
    for (int32_t i = 0; i < n; ++i) {
        device->GetShaderConstant(s->native, i, &s->uniforms[static_cast<size_t>(i)]);
        s->uniformNames[static_cast<size_t>(i)] = s->uniforms[static_cast<size_t>(i)].name;
    }
    for (size_t i = 0; i < s->uniforms.size(); ++i)
        s->uniforms[i].name = s->uniformNames[i].c_str();
    s->builtin[SHADER_U_BASE_TEXTURE] = ShaderM_GetSamplerIndex(s, kShaderBuiltinUniformNames[0]);
    for (int k = 1; k < SHADER_U_COUNT; ++k)
        s->builtin[k] = ShaderM_GetUniform(s, kShaderBuiltinUniformNames[k]);
    return true;
}

void Shader_SetPending(CShader* shader) {
    g_shaders.pending = shader;
    g_shaders.changed = g_shaders.pending != g_shaders.current;
}

CShader* Shader_GetPending() {
    return g_shaders.pending;
}

CShader* Shader_GetCurrent() {
    return g_shaders.current;
}

bool Shader_Changed() {
    return g_shaders.changed;
}

void Shader_Apply() {
    GraphicsFlush();
    g_shaders.changed = false;
    CShader* s = g_shaders.current = g_shaders.pending;
    GfxDevice* device = GR_Device();
    if (!s) {
        if (device) device->SetShader(nullptr);
        GR_Batch_SetTextureStage(0);
        return;
    }
    if (s->failed) {
        if (device) device->SetShader(nullptr);
        ReportFailed(s);
        return;
    }
    if (!device || !s->native) return;
    device->SetShader(s->native);
    Shader_SetMatrices(g_Transforms.matrices, 5);
    GR_Batch_SetTextureStage(std::max(0, s->builtin[SHADER_U_BASE_TEXTURE]));
    float ambient[4];
    GR_Lights_AmbientUniform(ambient);
    ShaderM_SetUniformF(s->builtin[SHADER_U_AMBIENT_COLOUR], 4, ambient[0], ambient[1], ambient[2], ambient[3]);
    float colours[LIGHT_COUNT * 4];
    GR_Lights_ColourUniform(colours);
    ShaderM_SetUniformFArray(s->builtin[SHADER_U_LIGHTS_DIRECTION], LIGHT_COUNT * 4, g_Lights.direction);
    ShaderM_SetUniformFArray(s->builtin[SHADER_U_LIGHTS_COLOUR], LIGHT_COUNT * 4, colours);
    ShaderM_SetUniformFArray(s->builtin[SHADER_U_LIGHTS_POSRANGE], LIGHT_COUNT * 4, g_Lights.posRange);
    ShaderM_SetUniformB(s->builtin[SHADER_U_LIGHTING_ENABLED], 1, g_Lights.lighting ? 1.0f : 0.0f, 0, 0, 0);
}

int32_t ShaderM_GetUniform(const CShader* s, const char* name) {
    if (!s || !s->native || !name) return -1;
    std::string underscored = std::string("_") + name;
    for (size_t i = 0; i < s->uniformNames.size(); ++i)
        if (s->uniformNames[i] == underscored) return static_cast<int32_t>(i);
    for (size_t i = 0; i < s->uniformNames.size(); ++i)
        if (s->uniformNames[i] == name) return static_cast<int32_t>(i);
    return -1;
}

int32_t ShaderM_GetSamplerIndex(const CShader* s, const char* name) {
    int32_t i = ShaderM_GetUniform(s, name);
    return i < 0 ? -1 : s->uniforms[static_cast<size_t>(i)].registerIndex;
}

bool ShaderM_SetUniformB(int32_t index, int32_t count, float a, float b, float c, float d) {
    return SetVector(index, count, a, b, c, d, 2);
}

bool ShaderM_SetUniformI(int32_t index, int32_t count, float a, float b, float c, float d) {
    return SetVector(index, count, a, b, c, d, 1);
}

bool ShaderM_SetUniformF(int32_t index, int32_t count, float a, float b, float c, float d) {
    return SetVector(index, count, a, b, c, d, 0);
}

bool ShaderM_SetUniformFArray(int32_t index, int32_t count, const float* values) {
    return SetArray(index, count, values);
}

bool ShaderM_SetUniformIArray(int32_t index, int32_t count, const int32_t* values) {
    if (count <= 0 || !values) return false;
    std::vector<float> floats(values, values + count);
    return SetArray(index, count, floats.data());
}

bool ShaderM_SetUniformMatrix(int32_t index, int32_t matrices, const float* values) {
    const GfxShaderConstant* e = Entry(index);
    if (!e || matrices <= 0 || !values) return false;
    // Matrices go up as they are stored: each row of the stored matrix is one register, which a
    // column-major shader language reads as a column.
    int32_t registers = std::min(4 * matrices, e->registerCount);
    return Write(*e, values, registers);
}

const char* Shader_FailedCompileName(bool* fragment) {
    CShader* s = g_shaders.reporting;
    if (!s) return nullptr;
    if (fragment) *fragment = s->failedStage == 1;
    return s->name.c_str();
}

void Shader_SuspendForClear() {
    CShader* s = g_shaders.current;
    if (!s || !s->native || !GR_Device()) return;
    GR_Device()->SetShader(nullptr);
    g_shaders.suspended = true;
}

void Shader_ResumeAfterClear() {
    if (!g_shaders.suspended) return;
    g_shaders.suspended = false;
    CShader* s = g_shaders.current;
    if (s && s->native && GR_Device()) GR_Device()->SetShader(s->native);
}

void Shader_SetMatrices(const Matrix4* matrices, int32_t count) {
    CShader* s = g_shaders.current;
    if (!s || !s->native || s->builtin[SHADER_U_MATRICES] < 0 || g_shaders.changed) return;
    std::vector<float> values(static_cast<size_t>(count) * 16);
    for (int32_t i = 0; i < count; ++i)
        memcpy(&values[static_cast<size_t>(i) * 16], matrices[i].m, sizeof matrices[i].m);
    ShaderM_SetUniformMatrix(s->builtin[SHADER_U_MATRICES], count, values.data());
}
