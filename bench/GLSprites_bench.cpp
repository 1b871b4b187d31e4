// A frame of 10,000 16 x 16 sprites on the headless GL device through the runtime (sprite draws,
// the quad builder, the batcher and the device), beside a bare GL reference drawing the same quads
// in the same context: one vertex buffer, one draw call, a two-line shader, the same texture and
// blending, into a target of the same size. Both wait for the frame to finish, and both count the
// CPU time of the whole process (the software rasteriser draws on threads of its own). Compare
// the two with LIBGL_ALWAYS_SOFTWARE=1; the runtime's draws/frame is the device's draw calls.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Host/Host_GLDevice.h"

namespace {
constexpr int kWidth = 640, kHeight = 480, kSprites = 10000, kSize = 16;

float SpriteX(int i) {
    return static_cast<float>(i % 640);
}
float SpriteY(int i) {
    return static_cast<float>((i / 640) * 16);
}

// Graphics start-up on a headless GL device with the 2-D layer; null when there is no EGL.
struct GLRuntime {
    std::unique_ptr<GfxDevice> device;
    bool Start(benchmark::State& state) {
        std::string error;
        device = GLDevice_CreateHeadless(&error);
        if (!device) {
            state.SkipWithError(("no headless OpenGL: " + error).c_str());
            return false;
        }
        GR_D3D_ResetGlobals();
        GR_Batch_ResetGlobals();
        GPUState_ResetGlobals();
        GR_Transforms_ResetGlobals();
        GR_D3D_SetImplementation(device.get());
        if (!GR_D3D_Init({nullptr, kWidth, kHeight, 0})) {
            state.SkipWithError("graphics start-up failed");
            return false;
        }
        Graphics2D_Install();
        return true;
    }
    ~GLRuntime() {
        if (!device) return;
        Draw_Set(nullptr);
        Font_FreeDefault();
        GR_Text_Reset();
        Texture_FreeAll();
        GR_D3D_End();
        GR_D3D_SetImplementation(nullptr);
        DeviceTexture_ResetGlobals();
        GR_Batch_ResetGlobals();
        GR_D3D_ResetGlobals();
    }
};

void BM_GLSpritesRuntime(benchmark::State& state) {
    GLRuntime runtime;
    if (!runtime.Start(state)) return;
    std::vector<uint32_t> pixels(kSize * kSize, 0xC0FFFFFFu);
    auto* sprite = new CSprite;
    sprite->LoadFromPixels(pixels.data(), kSize, kSize, 1, false, false, false, 8, 8, true);

    int64_t draws = 0;
    for (auto _ : state) {
        Start_Frame();
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, 1);  // the colour, as the reference
        int64_t before = GLDevice_DrawCalls(runtime.device.get());
        for (int i = 0; i < kSprites; ++i)
            SpriteDraw(sprite, 0, SpriteX(i), SpriteY(i), 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        GraphicsFlush();
        draws += GLDevice_DrawCalls(runtime.device.get()) - before;
        End_Frame(true);
        glFinish();
    }
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(draws) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kSprites);
    delete sprite;
}
BENCHMARK(BM_GLSpritesRuntime)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

GLuint CompileStage(GLenum stage, const char* text) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

void BM_GLSpritesReference(benchmark::State& state) {
    GLRuntime runtime;  // for the context, made current by the device
    if (!runtime.Start(state)) return;

    GLuint target = 0, fbo = 0, texture = 0, vbo = 0, vao = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    std::vector<uint32_t> pixels(kSize * kSize, 0xC0FFFFFFu);
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindSampler(0, 0);

    const char* vertexText =
        "#version 330 core\nlayout(location=0) in vec2 p; layout(location=1) in vec4 c; layout(location=2) "
        "in "
        "vec2 t; out vec4 vc; out vec2 vt;\nvoid main() { vc = c; vt = t; gl_Position = vec4(p, 0.0, 1.0); "
        "}\n";
    const char* pixelText =
        "#version 330 core\nin vec4 vc; in vec2 vt; uniform sampler2D s; out vec4 o;\n"
        "void main() { o = texture(s, vt) * vc; }\n";
    GLuint program = glCreateProgram();
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexText), fs = CompileStage(GL_FRAGMENT_SHADER, pixelText);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "s"), 0);

    // Two triangles a sprite, in clip space: x, y, colour, u, v.
    struct Vertex {
        float x, y;
        uint32_t colour;
        float u, v;
    };
    std::vector<Vertex> quads;
    quads.reserve(kSprites * 6);
    auto cx = [](float x) { return x / kWidth * 2.0f - 1.0f; };
    auto cy = [](float y) { return 1.0f - y / kHeight * 2.0f; };
    for (int i = 0; i < kSprites; ++i) {
        float l = cx(SpriteX(i) - 8), r = cx(SpriteX(i) + 8), t = cy(SpriteY(i) - 8), b = cy(SpriteY(i) + 8);
        Vertex a = {l, t, 0xFFFFFFFFu, 0, 0}, bb = {r, t, 0xFFFFFFFFu, 1, 0}, c = {l, b, 0xFFFFFFFFu, 0, 1},
               d = {r, b, 0xFFFFFFFFu, 1, 1};
        for (const Vertex& v : {a, bb, c, bb, d, c})
            quads.push_back(v);
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto bytes = static_cast<GLsizeiptr>(quads.size() * sizeof(Vertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);

    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, quads.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size()));
        glFinish();
    }
    state.counters["draws/frame"] = 1;
    state.SetItemsProcessed(state.iterations() * kSprites);

    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glUseProgram(0);
}
BENCHMARK(BM_GLSpritesReference)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}  // namespace
