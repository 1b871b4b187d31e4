// The GL backend's programs: the fixed-function emulation, the small programs for the common
// states, and the game's GLSL shaders with their uniforms described as register ranges.
#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Host/Host_GLDeviceImpl.h"

namespace {

const char* kFixedVertex = R"(#version 330 compatibility
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aTexCoord;
uniform mat4 uWorld, uView, uProjection;
uniform bool uPretransformed;
uniform vec4 uViewport;
uniform vec2 uHalfPixel;
uniform bool uLighting, uHasDiffuse, uNormalize;
uniform vec4 uAmbient, uMatDiffuse, uMatAmbient, uMatEmissive;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec4 uLightDiffuse[8], uLightAmbient[8], uLightAttenuation[8];
uniform vec3 uLightPosition[8], uLightDirection[8];
uniform bool uPerspectiveFog;
out vec4 vColour;
flat out vec4 vFlatColour;
out vec2 vTexCoord;
out float vFogDepth;
void main() {
    vec4 clip;
    if (uPretransformed) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                        1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);
        clip = vec4(ndc * w, aPosition.z * w, w);
        vFogDepth = aPosition.z;
    } else {
        vec4 worldPosition = uWorld * vec4(aPosition.xyz, 1.0);
        clip = uProjection * (uView * worldPosition);
        vFogDepth = uPerspectiveFog ? clip.w : clip.z / clip.w;
    }
    vec4 diffuse = uHasDiffuse ? aColour : vec4(1.0);
    vec4 colour = diffuse;
    if (uLighting) {
        vec4 source = uHasDiffuse ? aColour : uMatDiffuse;
        vec3 p = (uWorld * vec4(aPosition.xyz, 1.0)).xyz;
        vec3 n = (uWorld * vec4(aNormal, 0.0)).xyz;
        if (uNormalize && dot(n, n) > 0.0) n = normalize(n);
        vec3 lit = uMatEmissive.rgb + uAmbient.rgb * uMatAmbient.rgb;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l;
            float attenuation = 1.0;
            if (uLightType[i] == 3) {
                l = -normalize(uLightDirection[i]);
            } else {
                vec3 d = uLightPosition[i] - p;
                float distance = length(d);
                if (distance > uLightAttenuation[i].w) continue;
                l = distance > 0.0 ? d / distance : vec3(0.0);
                float k = uLightAttenuation[i].x + uLightAttenuation[i].y * distance +
                          uLightAttenuation[i].z * distance * distance;
                attenuation = k > 0.0 ? 1.0 / k : 1.0;
            }
            lit += attenuation * (uLightAmbient[i].rgb * uMatAmbient.rgb +
                                  max(dot(n, l), 0.0) * uLightDiffuse[i].rgb * source.rgb);
        }
        colour = vec4(clamp(lit, 0.0, 1.0), source.a);
    }
    vColour = colour;
    vFlatColour = colour;
    vTexCoord = aTexCoord;
    clip.xy += uHalfPixel * clip.w;
    gl_Position = clip;
}
)";

const char* kFixedPixel = R"(#version 330 compatibility
in vec4 vColour;
flat in vec4 vFlatColour;
in vec2 vTexCoord;
in float vFogDepth;
uniform sampler2D uTexture0;
uniform bool uHasTexture, uFlat, uAlphaTest;
uniform int uColourOp, uColourArg1, uColourArg2, uAlphaOp, uAlphaArg1, uAlphaArg2, uAlphaFunc, uFogMode;
uniform float uAlphaRef, uFogStart, uFogEnd;
uniform vec4 uFogColour;
out vec4 fragColour;
vec4 Arg(int which, vec4 texel, vec4 diffuse) {
    return which == 2 ? texel : diffuse;
}
vec4 Combine(int op, vec4 a1, vec4 a2, vec4 diffuse) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    return diffuse;
}
bool Passes(float a, float ref, int func) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}
void main() {
    vec4 diffuse = uFlat ? vFlatColour : vColour;
    vec4 texel = uHasTexture ? texture(uTexture0, vTexCoord) : vec4(1.0);
    vec3 rgb = Combine(uColourOp, Arg(uColourArg1, texel, diffuse), Arg(uColourArg2, texel, diffuse), diffuse).rgb;
    float alpha = Combine(uAlphaOp, Arg(uAlphaArg1, texel, diffuse), Arg(uAlphaArg2, texel, diffuse), diffuse).a;
    if (uAlphaTest && !Passes(floor(alpha * 255.0 + 0.5), uAlphaRef, uAlphaFunc)) discard;
    if (uFogMode != 0) {
        float f;
        if (uFogMode == 3)
            f = uFogEnd == uFogStart ? 0.0 : (uFogEnd - vFogDepth) / (uFogEnd - uFogStart);
        else if (uFogMode == 1)
            f = exp(-vFogDepth);
        else
            f = exp(-vFogDepth * vFogDepth);
        rgb = mix(uFogColour.rgb, rgb, clamp(f, 0.0, 1.0));
    }
    fragColour = vec4(rgb, alpha);
}
)";

// The common states: a texture (or none) modulated by the vertex colour, unlit, no fog, no alpha
// test. The transform and the half-pixel move are those of the full program, to the bit.
const char* kCommonVertex = R"(#version 330 compatibility
layout(location = 0) in vec4 aPosition;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aTexCoord;
uniform mat4 uWorld, uView, uProjection;
uniform bool uPretransformed;
uniform vec4 uViewport;
uniform vec2 uHalfPixel;
out vec4 vColour;
out vec2 vTexCoord;
void main() {
    vec4 clip;
    if (uPretransformed) {
        float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                        1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0);
        clip = vec4(ndc * w, aPosition.z * w, w);
    } else {
        vec4 worldPosition = uWorld * vec4(aPosition.xyz, 1.0);
        clip = uProjection * (uView * worldPosition);
    }
    vColour = aColour;
    vTexCoord = aTexCoord;
    clip.xy += uHalfPixel * clip.w;
    gl_Position = clip;
}
)";

const char* kTexturedPixel = R"(#version 330 compatibility
in vec4 vColour;
in vec2 vTexCoord;
uniform sampler2D uTexture0;
out vec4 fragColour;
void main() {
    fragColour = texture(uTexture0, vTexCoord) * vColour;
}
)";

const char* kPlainPixel = R"(#version 330 compatibility
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

// Compiles one stage; the log (possibly empty) goes to *log.
GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint logLength = 0, ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    log->clear();
    if (logLength > 1) {
        log->resize(static_cast<size_t>(logLength));
        glGetShaderInfoLog(shader, logLength, nullptr, log->data());
        log->resize(strlen(log->c_str()));
    }
    if (!ok && log->empty()) *log = "compilation failed";
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::string ProgramLog(GLuint program) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log;
    if (logLength > 1) {
        log.resize(static_cast<size_t>(logLength));
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        log.resize(strlen(log.c_str()));
    }
    return log;
}

bool OnlySpace(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
}

// The game's vertex shader with the half-pixel move added after its own main.
std::string WithHalfPixel(const std::string& source) {
    size_t insert = 0;
    size_t version = source.find("#version");
    if (version != std::string::npos) {
        size_t end = source.find('\n', version);
        insert = end == std::string::npos ? source.size() : end + 1;
    }
    std::string out = source.substr(0, insert);
    if (insert == source.size() && (out.empty() || out.back() != '\n')) out += "\n";
    out += "#define main plovik_game_main\n";
    out += source.substr(insert);
    out +=
        "\n#undef main\nuniform vec2 plovik_HalfPixel;\nvoid main() {\n    plovik_game_main();\n"
        "    gl_Position.xy += plovik_HalfPixel * gl_Position.w;\n}\n";
    return out;
}

// Shape of a GLSL uniform type: columns (registers per element), rows, class, type, space.
struct UniformShape {
    int32_t columns, rows, parameterClass, parameterType, space;
};
bool ShapeOf(GLenum type, UniformShape* s) {
    switch (type) {
        case GL_FLOAT:
            *s = {1, 1, GFX_PC_SCALAR, GFX_PT_FLOAT, 0};
            return true;
        case GL_FLOAT_VEC2:
            *s = {2, 1, GFX_PC_VECTOR, GFX_PT_FLOAT, 0};
            return true;
        case GL_FLOAT_VEC3:
            *s = {3, 1, GFX_PC_VECTOR, GFX_PT_FLOAT, 0};
            return true;
        case GL_FLOAT_VEC4:
            *s = {4, 1, GFX_PC_VECTOR, GFX_PT_FLOAT, 0};
            return true;
        case GL_FLOAT_MAT2:
            *s = {2, 2, GFX_PC_MATRIX_COLUMNS, GFX_PT_FLOAT, 0};
            return true;
        case GL_FLOAT_MAT3:
            *s = {3, 3, GFX_PC_MATRIX_COLUMNS, GFX_PT_FLOAT, 0};
            return true;
        case GL_FLOAT_MAT4:
            *s = {4, 4, GFX_PC_MATRIX_COLUMNS, GFX_PT_FLOAT, 0};
            return true;
        case GL_INT:
            *s = {1, 1, GFX_PC_SCALAR, GFX_PT_INT, 1};
            return true;
        case GL_INT_VEC2:
            *s = {2, 1, GFX_PC_VECTOR, GFX_PT_INT, 1};
            return true;
        case GL_INT_VEC3:
            *s = {3, 1, GFX_PC_VECTOR, GFX_PT_INT, 1};
            return true;
        case GL_INT_VEC4:
            *s = {4, 1, GFX_PC_VECTOR, GFX_PT_INT, 1};
            return true;
        case GL_BOOL:
            *s = {1, 1, GFX_PC_SCALAR, GFX_PT_BOOL, 2};
            return true;
        case GL_SAMPLER_2D:
            *s = {1, 1, GFX_PC_OBJECT, GFX_PT_SAMPLER2D, 3};
            return true;
        case GL_SAMPLER_1D:
            *s = {1, 1, GFX_PC_OBJECT, GFX_PT_SAMPLER1D, 3};
            return true;
        default:
            return false;
    }
}

}  // namespace

bool GL_AttributeUsage(const char* name, GLAttributeUsage* out) {
    static const struct {
        const char* prefix;
        int32_t usage;
    } kNames[] = {{"in_Position", GFX_DECLUSAGE_POSITION},
                  {"in_Colour", GFX_DECLUSAGE_COLOR},
                  {"in_TextureCoord", GFX_DECLUSAGE_TEXCOORD},
                  {"in_Normal", GFX_DECLUSAGE_NORMAL}};
    for (const auto& n : kNames) {
        size_t length = strlen(n.prefix);
        if (strncmp(name, n.prefix, length) != 0) continue;
        const char* tail = name + length;
        int32_t index = 0;
        for (const char* c = tail; *c; ++c) {
            if (*c < '0' || *c > '9' || index > 15) return false;
            index = index * 10 + (*c - '0');
        }
        *out = {n.usage, index};
        return true;
    }
    return false;
}

bool GL_BuildFixedFunctionProgram(GLProgramKind kind, GLFixedFunctionProgram* p, std::string* log) {
    std::string vlog, plog;
    const char* pixel = kind == GL_PROGRAM_FULL       ? kFixedPixel
                        : kind == GL_PROGRAM_TEXTURED ? kTexturedPixel
                                                      : kPlainPixel;
    GLuint vs = Compile(GL_VERTEX_SHADER, kind == GL_PROGRAM_FULL ? kFixedVertex : kCommonVertex, &vlog);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, pixel, &plog);
    if (!vs || !fs) {
        *log = vlog + plog;
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindFragDataLocation(program, 0, "fragColour");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        *log = ProgramLog(program);
        glDeleteProgram(program);
        return false;
    }
    p->program = program;
    auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    p->world = at("uWorld");
    p->view = at("uView");
    p->projection = at("uProjection");
    p->pretransformed = at("uPretransformed");
    p->viewport = at("uViewport");
    p->halfPixel = at("uHalfPixel");
    p->lighting = at("uLighting");
    p->hasDiffuse = at("uHasDiffuse");
    p->normalize = at("uNormalize");
    p->ambient = at("uAmbient");
    p->matDiffuse = at("uMatDiffuse");
    p->matAmbient = at("uMatAmbient");
    p->matEmissive = at("uMatEmissive");
    p->lightCount = at("uLightCount");
    p->lightType = at("uLightType");
    p->lightDiffuse = at("uLightDiffuse");
    p->lightAmbient = at("uLightAmbient");
    p->lightPosition = at("uLightPosition");
    p->lightDirection = at("uLightDirection");
    p->lightAttenuation = at("uLightAttenuation");
    p->perspectiveFog = at("uPerspectiveFog");
    p->hasTexture = at("uHasTexture");
    p->texture0 = at("uTexture0");
    p->colourOp = at("uColourOp");
    p->colourArg1 = at("uColourArg1");
    p->colourArg2 = at("uColourArg2");
    p->alphaOp = at("uAlphaOp");
    p->alphaArg1 = at("uAlphaArg1");
    p->alphaArg2 = at("uAlphaArg2");
    p->flatShading = at("uFlat");
    p->alphaTest = at("uAlphaTest");
    p->alphaFunc = at("uAlphaFunc");
    p->alphaRef = at("uAlphaRef");
    p->fogMode = at("uFogMode");
    p->fogColour = at("uFogColour");
    p->fogStart = at("uFogStart");
    p->fogEnd = at("uFogEnd");
    return true;
}

GfxResult GLBackend::CompileShader(const GfxShaderSource& source, GfxBackendProgram** out,
                                   std::vector<GfxShaderConstant>* constants, std::vector<std::string>* names,
                                   int32_t* stage, std::string* log) {
    std::string vertexText(source.vertex, static_cast<size_t>(std::max(0, source.vertexLength)));
    std::string pixelText(source.pixel, static_cast<size_t>(std::max(0, source.pixelLength)));
    auto fail = [&](int32_t failed, const std::string& text) {
        *stage = failed;
        *log = text;
        return GFX_E_FAIL;
    };
    // The status decides; a good program's notes are handed back with it.
    std::string text, notes;
    GLuint vs = Compile(GL_VERTEX_SHADER, WithHalfPixel(vertexText), &text);
    if (!vs) return fail(GFX_SHADER_VERTEX, text);
    if (!OnlySpace(text)) notes += text;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, pixelText, &text);
    if (!fs) {
        glDeleteShader(vs);
        return fail(GFX_SHADER_PIXEL, text);
    }
    if (!OnlySpace(text)) notes += text;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute i takes location i; the draw feeds it the vertex element of its usage.
    std::vector<GLAttributeUsage> usages;
    for (int32_t i = 0; i < source.attributeCount && i < 16; ++i)
        if (source.attributes && source.attributes[i]) {
            glBindAttribLocation(program, static_cast<GLuint>(i), source.attributes[i]);
            GLAttributeUsage u = {-1, 0};
            GL_AttributeUsage(source.attributes[i], &u);
            usages.push_back(u);
        }
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    text = ProgramLog(program);
    if (!ok) {
        glDeleteProgram(program);
        return fail(GFX_SHADER_PIXEL, text.empty() ? "link failed" : text);
    }
    if (!OnlySpace(text)) notes += text;
    *log = notes;
    auto* s = new GLProgram;
    s->program = program;
    s->attributes = std::move(usages);
    s->halfPixelLocation = glGetUniformLocation(program, "plovik_HalfPixel");
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int32_t next[4] = {0, 0, 0, 0};
    glUseProgram(program);
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string n(name, static_cast<size_t>(length));
        if (n.rfind("gl_", 0) == 0 || n.rfind("plovik_", 0) == 0) continue;
        UniformShape shape;
        if (!ShapeOf(type, &shape)) continue;
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        GLShaderConstantSlot c;
        c.location = glGetUniformLocation(program, n.c_str());
        c.type = type;
        c.arraySize = std::max(1, size);
        c.space = shape.space;
        int32_t perElement = shape.parameterClass == GFX_PC_MATRIX_COLUMNS ? shape.columns : 1;
        c.desc.vertex = vertexText.find(n) != std::string::npos;
        c.desc.registerIndex = next[shape.space];
        c.desc.registerCount = perElement * c.arraySize;
        c.desc.parameterClass = shape.parameterClass;
        c.desc.parameterType = shape.parameterType;
        c.desc.columns = shape.columns;
        c.desc.rows = shape.rows;
        c.desc.elements = c.arraySize;
        c.desc.bytes = 4 * shape.columns * shape.rows * c.arraySize;
        next[shape.space] += c.desc.registerCount;
        if (shape.space == 3) {
            // Samplers name the texture stage they read.
            glUniform1i(c.location, c.desc.registerIndex);
        } else if (shape.space == 0) {
            c.floats.assign(static_cast<size_t>(c.desc.registerCount) * 4, 0.0f);
        } else {
            c.ints.assign(static_cast<size_t>(c.desc.registerCount) * 4, 0);
        }
        constants->push_back(c.desc);
        names->push_back(n);
        s->constants.push_back(std::move(c));
    }
    glUseProgram(boundProgram_);
    *out = s;
    return GFX_OK;
}

void GLBackend::FreeShader(GfxBackendProgram* program) {
    auto* s = static_cast<GLProgram*>(program);
    if (s->program) {
        if (boundProgram_ == s->program) UseProgram(0);
        glDeleteProgram(s->program);
    }
    delete s;
}

void GLBackend::SetShaderConstants(GfxBackendProgram* program, GfxShaderStage, int32_t space, int32_t start,
                                   const void* values, int32_t count) {
    auto* s = static_cast<GLProgram*>(program);
    const int32_t width = space == 2 ? 1 : 4;
    // Writes the registers from `start` into the constants of the space that they overlap.
    for (GLShaderConstantSlot& c : s->constants) {
        if (c.space != space) continue;
        int32_t r0 = c.desc.registerIndex, r1 = r0 + c.desc.registerCount;
        int32_t a = std::max(r0, start), b = std::min(r1, start + count);
        for (int32_t r = a; r < b; ++r)
            for (int32_t k = 0; k < width; ++k) {
                size_t from = static_cast<size_t>(r - start) * width + k,
                       to = static_cast<size_t>(r - r0) * 4 + k;
                if (space == 0)
                    c.floats[to] = static_cast<const float*>(values)[from];
                else if (space == 1)
                    c.ints[to] = static_cast<const int32_t*>(values)[from];
                else
                    c.ints[to] = static_cast<const int32_t*>(values)[from] != 0;
            }
        if (a < b) {
            c.dirty = true;
            s->anyDirty = true;
        }
    }
}

void GLBackend::UploadShaderConstants(GLProgram* s, const GfxViewport& viewport) {
    if (s->halfPixelLocation >= 0) {
        float hx, hy;
        GL_HalfPixel(viewport, &hx, &hy);
        glUniform2f(s->halfPixelLocation, hx, hy);
    }
    if (!s->anyDirty) return;
    s->anyDirty = false;
    for (GLShaderConstantSlot& c : s->constants) {
        if (!c.dirty || c.location < 0) continue;
        c.dirty = false;
        int32_t n = c.arraySize;
        if (c.space == 0) {
            int32_t w = c.desc.columns;
            if (c.desc.parameterClass == GFX_PC_MATRIX_COLUMNS) {
                // Each column is one register; GL takes the columns packed.
                std::vector<float> packed;
                for (int32_t r = 0; r < c.desc.registerCount; ++r)
                    for (int32_t k = 0; k < c.desc.rows; ++k)
                        packed.push_back(c.floats[static_cast<size_t>(r) * 4 + k]);
                if (c.type == GL_FLOAT_MAT4) glUniformMatrix4fv(c.location, n, GL_FALSE, packed.data());
                if (c.type == GL_FLOAT_MAT3) glUniformMatrix3fv(c.location, n, GL_FALSE, packed.data());
                if (c.type == GL_FLOAT_MAT2) glUniformMatrix2fv(c.location, n, GL_FALSE, packed.data());
                continue;
            }
            std::vector<float> packed;
            for (int32_t e = 0; e < n; ++e)
                for (int32_t k = 0; k < w; ++k)
                    packed.push_back(c.floats[static_cast<size_t>(e) * 4 + k]);
            if (w == 1) glUniform1fv(c.location, n, packed.data());
            if (w == 2) glUniform2fv(c.location, n, packed.data());
            if (w == 3) glUniform3fv(c.location, n, packed.data());
            if (w == 4) glUniform4fv(c.location, n, packed.data());
        } else {
            int32_t w = c.desc.columns;
            std::vector<GLint> packed;
            for (int32_t e = 0; e < n; ++e)
                for (int32_t k = 0; k < w; ++k)
                    packed.push_back(c.ints[static_cast<size_t>(e) * 4 + k]);
            if (w == 1) glUniform1iv(c.location, n, packed.data());
            if (w == 2) glUniform2iv(c.location, n, packed.data());
            if (w == 3) glUniform3iv(c.location, n, packed.data());
            if (w == 4) glUniform4iv(c.location, n, packed.data());
        }
    }
}
