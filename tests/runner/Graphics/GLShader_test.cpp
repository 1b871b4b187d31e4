// Shaders, fog and the game's CRT program on the headless GL device: SHDR records written by the
// data-file writer, compiled by the GL backend, and drawn through the batch; the back buffer is
// read back. The CRT frame is compared with a reviewed image, GLShader_crt.png beside this file
// (PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Function/Function_Graphics3D.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics_API/DeviceCore.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Shader/Shader.h"
#include "GameDataWriter.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/Host/GLTestSupport.h"
#include "support/OwnedValue.h"

namespace {

namespace gd = gamedata;
using Val = testsupport::Val;

constexpr uint32_t kBlack = 0xFF000000u;

// A source file of the game's content folder, found by walking up from here or the working folder.
std::string ContentFile(const std::string& name) {
    std::string here = __FILE__;
    std::vector<std::string> candidates = {here.substr(0, here.find("tests/runner/")) + "content/shaders/" + name};
    std::string up;
    for (int i = 0; i < 8; ++i, up += "../")
        candidates.push_back(up + "content/shaders/" + name);
    for (const std::string& c : candidates) {
        std::ifstream in(c);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::string();
}

const char* kTintVertex = R"(#version 120
attribute vec3 in_Position;
attribute vec4 in_Colour;
attribute vec2 in_TextureCoord;
uniform mat4 wq_Matrices[5];
varying vec2 v_uv;
void main() {
    gl_Position = wq_Matrices[4] * vec4(in_Position, 1.0);
    v_uv = in_TextureCoord;
}
)";
const char* kTintPixel = R"(#version 120
uniform sampler2D wq_BaseTexture;
uniform vec4 u_tint;
uniform float u_scale[2];
varying vec2 v_uv;
void main() {
    gl_FragColor = texture2D(wq_BaseTexture, v_uv) * u_tint * vec4(u_scale[0], u_scale[1], 1.0, 1.0);
}
)";

class GLShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        GL_DEVICE_OR_SKIP(implementation_);
        TraceConsole = &trace_;
        Builtin_SetErrorReporter([](const char* text) { BuiltinErrors().emplace_back(text); });
        BuiltinErrors().clear();
    }
    void TearDown() override {
        if (implementation_) End_Frame(false);
        Runtime_ResetAll();
    }
    void Start(int32_t width, int32_t height) {
        GR_D3D_SetImplementation(implementation_.get());
        ASSERT_TRUE(GR_D3D_Init({nullptr, width, height, 0}));
        Graphics2D_Install();
        ASSERT_TRUE(Start_Frame());
        GR_D3D_Clear(kBlack, 1.0f, 0, 7);
        width_ = width;
        height_ = height;
        Function_Clear();
        GameVersion2 = false;
        Graphics3DFunctions_Register();
        ShaderFunctions_Register();
    }
    // Writes a file holding the shaders and hands its SHDR chunk to the reader.
    void LoadShaders(std::vector<gd::Shader> shaders) {
        gd::GameData game;
        game.shaders = std::move(shaders);
        std::string error;
        file_ = gd::Write(game, &error);
        ASSERT_TRUE(error.empty()) << error;
        GameDataView view(file_.data(), static_cast<uint32_t>(file_.size()));
        for (uint32_t at = 8; at + 8 <= file_.size();) {
            uint32_t length = GameData_LoadU32(&file_[at + 4]);
            if (memcmp(&file_[at], "SHDR", 4) == 0) {
                ASSERT_TRUE(SHDR_Load(view, at + 8, length)) << view.Error();
                return;
            }
            at += 8 + length;
        }
        FAIL() << "no SHDR chunk";
    }
    const Val& Call(const char* name, std::vector<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        results_.emplace_back();
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        if (id >= 0)
            Function_CallByIndexArray(nullptr, nullptr, &results_.back().v, static_cast<int>(raw.size()), id, raw.data());
        return results_.back();
    }
    std::vector<uint32_t> Screen() {
        GraphicsFlush();
        GfxSurface* back = nullptr;
        g_GfxDevice->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(g_GfxDevice, back);
        back->Release();
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& px, int x, int y) const { return px[y * width_ + x]; }

    std::unique_ptr<GfxDevice> implementation_;
    CapturingConsole trace_;
    std::vector<uint8_t> file_;
    std::vector<Val> results_;
    int width_ = 0, height_ = 0;
};

// Channels within 2 of each other.
void ExpectNear(uint32_t seen, uint32_t wanted, const char* what) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((seen >> shift) & 0xFF), b = static_cast<int>((wanted >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - b), 2) << what << std::hex << ": seen 0x" << seen << ", wanted 0x" << wanted;
    }
}

TEST_F(GLShaderTest, FogTurnsTheSpriteWhiteAndKeepsItsAlpha) {
    Start(16, 16);
    // An opaque red texel and a half-transparent one.
    uint32_t texels[2] = {0xFFFF0000u, 0x80FF0000u};
    int32_t slot = GR_Texture_CreateFromData(2, 1, texels, sizeof texels);
    ASSERT_GE(slot, 0);
    Call("d3d_set_fog", {1, 0xFFFFFF, 0, 0});
    ASSERT_TRUE(GR_Texture_Draw(slot, 4, 4));
    std::vector<uint32_t> px = Screen();
    ExpectNear(At(px, 4, 4), 0xFFFFFFFFu, "opaque, fogged");
    ExpectNear(At(px, 5, 4), 0xBF808080u, "half, fogged: white at the texel's alpha over black");
    Call("d3d_set_fog", {0, 0, 0, 0});
    ASSERT_TRUE(GR_Texture_Draw(slot, 8, 4));
    px = Screen();
    ExpectNear(At(px, 8, 4), 0xFFFF0000u, "fog off");
    ExpectNear(At(px, 9, 4), 0xBF800000u, "fog off, half");
}

TEST_F(GLShaderTest, AQuadThroughAShaderShowsItsUniforms) {
    Start(16, 16);
    gd::Shader s;
    s.name = "sh_tint";
    s.glslVertex = kTintVertex;
    s.glslFragment = kTintPixel;
    s.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    LoadShaders({s});
    ASSERT_EQ(Shader_GetCount(), 1);
    ASSERT_TRUE(Shader_Get(0)->error.empty()) << Shader_Get(0)->error;
    std::vector<uint32_t> white(16, 0xFFFFFFFFu);
    int32_t slot = GR_Texture_CreateFromData(4, 4, white.data(), 64);
    double tint = Call("shader_get_uniform", {0, "u_tint"}).real();
    double scale = Call("shader_get_uniform", {0, "u_scale"}).real();
    ASSERT_GE(tint, 0);
    ASSERT_GE(scale, 0);
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {tint, 0.0, 1.0, 0.5, 1.0});
    Val scales;
    {
        // [1, 0.5] as an array.
        scales.v.kindWord = static_cast<uint32_t>(ValueKind::Array);
        scales.v.arr = ScriptArray_Create(&scales.v);
        ScriptArray_SetRowCount(scales.v.arr, 1);
        ScriptArrayRow_SetLength(&scales.v.arr->rows[0], 2);
        ScriptValue_MakeReal(&scales.v.arr->rows[0].items[0], 1.0);
        ScriptValue_MakeReal(&scales.v.arr->rows[0].items[1], 0.5);
    }
    Call("shader_set_uniform_f_array", {scale, scales});
    ASSERT_TRUE(GR_Texture_Draw(slot, 2, 3));
    Call("shader_reset");
    ASSERT_TRUE(GR_Texture_Draw(slot, 10, 3));
    std::vector<uint32_t> px = Screen();
    // (0, 1, 0.5, 1) x (1, 0.5, 1, 1): green at half, blue at half.
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 6; ++x)
            ExpectNear(At(px, x, y), 0xFF008080u, "through the shader");
    ExpectNear(At(px, 1, 3), kBlack, "left of the quad");
    ExpectNear(At(px, 6, 3), kBlack, "right of the quad");
    ExpectNear(At(px, 10, 3), 0xFFFFFFFFu, "after the reset");
    EXPECT_TRUE(BuiltinErrors().empty());
    // A texture bound to a stage by id; -1 unbinds it.
    auto* core = dynamic_cast<DeviceCore*>(g_GfxDevice);
    ASSERT_NE(core, nullptr);
    Call("texture_set_stage", {2, slot});
    EXPECT_NE(core->boundTextures[2], nullptr);
    Call("texture_set_stage", {2, -1});
    EXPECT_EQ(core->boundTextures[2], nullptr);
}

TEST_F(GLShaderTest, AttributesTakeTheElementOfTheirUsage) {
    Start(16, 16);
    // The attributes listed in another order than the batch's layout (position, colour, texture).
    const char* vertex = R"(#version 120
attribute vec2 in_TextureCoord;
attribute vec4 in_Colour;
attribute vec3 in_Position;
uniform mat4 wq_Matrices[5];
varying vec4 v_colour;
void main() {
    gl_Position = wq_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour + vec4(in_TextureCoord * 0.0, 0.0, 0.0);
}
)";
    const char* pixel = "#version 120\nvarying vec4 v_colour;\nvoid main() { gl_FragColor = v_colour; }\n";
    gd::Shader s;
    s.name = "sh_colour";
    s.glslVertex = vertex;
    s.glslFragment = pixel;
    s.attributes = {"in_TextureCoord", "in_Colour", "in_Position"};
    LoadShaders({s});
    ASSERT_TRUE(Shader_Get(0)->error.empty()) << Shader_Get(0)->error;
    Call("shader_set", {0});
    GR_Draw_SetColour(0x00FFFF);  // yellow
    GR_Draw_Rectangle(4, 4, 9, 9, false);
    Call("shader_reset");
    std::vector<uint32_t> px = Screen();
    ExpectNear(At(px, 6, 6), 0xFFFFFF00u, "the vertex colour, through the shader");
    ExpectNear(At(px, 12, 12), kBlack, "outside");
}

TEST_F(GLShaderTest, TheGamesCrtShaderDrawsTheReviewedFrame) {
    const std::string vertex = ContentFile("sh_CRT_Windows.vsh"), pixel = ContentFile("sh_CRT_Windows.fsh");
    ASSERT_FALSE(vertex.empty());
    ASSERT_FALSE(pixel.empty());
    const int w = 128, h = 96;
    Start(w, h);
    gd::Shader s;
    s.name = "sh_CRT_Windows";
    s.glslVertex = vertex;
    s.glslFragment = pixel;
    s.glslesVertex = ContentFile("sh_CRT_Windows.es.vsh");
    s.glslesFragment = ContentFile("sh_CRT_Windows.es.fsh");
    s.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    LoadShaders({s});
    ASSERT_TRUE(Shader_Get(0)->error.empty()) << Shader_Get(0)->error;

    // Without the desktop pair the ES pair is compiled.
    gd::Shader es = s;
    es.name = "sh_CRT_es";
    es.glslVertex.clear();
    es.glslFragment.clear();
    gd::Shader crt = s;
    LoadShaders({crt, es});
    ASSERT_EQ(Shader_GetCount(), 2);
    EXPECT_TRUE(Shader_Get(1)->error.empty()) << Shader_Get(1)->error;
    EXPECT_GE(ShaderM_GetUniform(Shader_Get(1), "u_crt_sizes"), 0);

    // The room's picture: a surface the size of the view with a test scene.
    int32_t surface = GR_Surface_Create(w, h);
    ASSERT_TRUE(GR_Surface_SetTarget(0, surface));
    GR_Draw_ClearAlpha(0x402010, 1.0f);
    GR_Draw_SetColour(0x0000FF);
    GR_Draw_Rectangle(8, 8, 56, 40, false);
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_Rectangle(64, 16, 120, 56, false);
    GR_Draw_SetColour(0xFFFFFF);
    GR_Draw_Rectangle(16, 60, 112, 88, true);
    GR_Draw_Line(0, 0, 127, 95);
    GR_Draw_CircleColour(90, 72, 14, 0xFFFFFF, 0xFF8000, false);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    GR_D3D_Clear(kBlack, 1.0f, 0, 7);

    // As the effect's draw-GUI event does it, with its create-time values.
    const double scale = 0.765;
    double sizes = Call("shader_get_uniform", {0, "u_crt_sizes"}).real();
    double distort = Call("shader_get_uniform", {0, "distort"}).real();
    double distortion = Call("shader_get_uniform", {0, "distortion"}).real();
    double border = Call("shader_get_uniform", {0, "border"}).real();
    for (double u : {sizes, distort, distortion, border})
        ASSERT_GE(u, 0);
    Call("shader_set", {0});
    Call("shader_set_uniform_f", {sizes, w, h, w * scale, h * scale});
    Call("shader_set_uniform_f", {distort, 1});
    Call("shader_set_uniform_f", {distortion, 0.12});
    Call("shader_set_uniform_f", {border, 1});
    ASSERT_TRUE(GR_Surface_DrawPart(surface, 0, 0, w, h, 0, 0, static_cast<float>(scale), static_cast<float>(scale),
                                    0xFFFFFF, 1.0f));
    Call("shader_reset");
    std::vector<uint32_t> px = Screen();
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h));
    EXPECT_TRUE(BuiltinErrors().empty());
    // Outside the drawn part the screen stays black; the corners of the picture are dark.
    EXPECT_EQ(At(px, 120, 90), kBlack);
    EXPECT_EQ(At(px, 0, 0) & 0xFFFFFFu, 0u);
    golden::ExpectMatches(px, w, h, "GLShader_crt.png");
}

}  // namespace
