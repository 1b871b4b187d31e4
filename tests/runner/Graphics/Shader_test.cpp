// Shaders read from the SHDR chunk, compiled on the recording device (which takes the uniforms
// from the GLSL text), selected and fed through the shader built-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Files/Graphics/Graphics_Lights.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Shader/Shader.h"
#include "runner/Graphics/Graphics3DFixture.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

namespace gd = gamedata;

const char* kVertex =
    "attribute vec3 in_Position;\nuniform float time;\nuniform float _time;\nuniform mat4 pair[2];\n"
    "void main() { gl_Position = vec4(in_Position, 1.0); }\n";
const char* kPixel =
    "uniform vec4 colours[2];\nuniform sampler2D extra;\nuniform sampler2D wq_BaseTexture;\n"
    "uniform bool flag;\nuniform int count;\nvoid main() { gl_FragColor = colours[0]; }\n";
const char* kMatricesVertex =
    "attribute vec3 in_Position;\nuniform mat4 wq_Matrices[5];\nuniform vec4 wq_Lights_Colour[8];\n"
    "uniform vec4 wq_AmbientColour;\nvoid main() { gl_Position = wq_Matrices[4] * vec4(in_Position, 1.0); }\n";

gd::Shader MakeShader(const char* name, const char* vertex, const char* pixel) {
    gd::Shader s;
    s.name = name;
    s.glslVertex = vertex;
    s.glslFragment = pixel;
    s.hlslVertex = "float4 main() : POSITION { return 0; }";
    s.attributes = {"in_Position"};
    return s;
}

class ShaderTest : public Graphics3DTest {
protected:
    void SetUp() override {
        Graphics3DTest::SetUp();
        info.codeTable = testgame::CodeTable();
        info.codeCount = testgame::kCodeCount;
        GameData_SetCompiledGame(&info);
    }
    // Loads the sample game with these shaders, then registers the built-ins again (the load's
    // pre-pass does not, but the tests call them by name).
    void Load(std::vector<gd::Shader> shaders) {
        gd::GameData game = SampleGame();
        game.shaders = std::move(shaders);
        std::string error;
        data = gd::Write(game, &error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(GameData_PrePass(data.data(), static_cast<uint32_t>(data.size())));
        ASSERT_TRUE(GameData_ProcessChunks(data.data(), static_cast<uint32_t>(data.size())));
        Register(true);
        device.constantWrites.clear();
    }
    bool TraceHas(const std::string& text) const {
        for (const std::string& l : trace.lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The one constant write since the mark, or an empty record.
    RecordedConstants OnlyWrite() const {
        EXPECT_EQ(device.constantWrites.size(), 1u);
        return device.constantWrites.empty() ? RecordedConstants{} : device.constantWrites.back();
    }
    int32_t Register(const char* shader, const char* uniform) {
        CShader* s = Shader_Get(Shader_Find(shader));
        int32_t u = ShaderM_GetUniform(s, uniform);
        return u < 0 ? -1 : s->uniforms[static_cast<size_t>(u)].registerIndex;
    }
    using Graphics3DTest::Register;

    CompiledGameInfo info;
    std::vector<uint8_t> data;
};

TEST_F(ShaderTest, RecordsLoadWithEveryNameAndSource) {
    Load({MakeShader("sh_a", kVertex, kPixel), MakeShader("sh_b", kMatricesVertex, kPixel)});
    ASSERT_EQ(Shader_GetCount(), 2);
    CShader* a = Shader_Get(0);
    EXPECT_EQ(a->name, "sh_a");
    EXPECT_EQ(a->type, 1);
    EXPECT_EQ(a->sources[2], kVertex);
    EXPECT_EQ(a->sources[4], "float4 main() : POSITION { return 0; }");
    EXPECT_TRUE(a->sources[0].empty());
    EXPECT_EQ(a->attributes, std::vector<std::string>{"in_Position"});
    EXPECT_EQ(Shader_Find("sh_b"), 1);
    EXPECT_EQ(Real("shader_is_compiled", {0}), 1);
    EXPECT_EQ(Real("shaders_are_supported"), 1);
}

TEST_F(ShaderTest, AMalformedRecordFailsTheLoad) {
    gd::GameData game = SampleGame();
    game.shaders = {MakeShader("sh_a", kVertex, kPixel)};
    data = gd::Write(game);
    // The record is the last thing in its chunk: its attribute count is the word before the one
    // attribute's name.
    uint32_t at = 8, shdr = 0, length = 0;
    while (at + 8 <= data.size()) {
        length = GameData_LoadU32(&data[at + 4]);
        if (memcmp(&data[at], "SHDR", 4) == 0) {
            shdr = at + 8;
            break;
        }
        at += 8 + length;
    }
    ASSERT_NE(shdr, 0u);
    struct Case {
        const char* what;
        uint32_t offsetFromEnd;  // of the word patched, from the chunk's end
        uint32_t value;
    } cases[] = {
        {"an attribute count past the record", 8, 0x40000000u},
        {"an attribute name outside the file", 4, 0xFFFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = data;
        GameData_StoreU32(&bytes[shdr + length - c.offsetFromEnd], c.value);
        ASSERT_TRUE(GameData_PrePass(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_FALSE(GameData_ProcessChunks(bytes.data(), static_cast<uint32_t>(bytes.size())));
        EXPECT_EQ(Shader_GetCount(), 0);
    }
}

TEST_F(ShaderTest, AMissingPixelSourceIsAnInvalidShader) {
    gd::Shader broken = MakeShader("sh_broken", kVertex, "");
    Load({broken});
    CShader* s = Shader_Get(0);
    EXPECT_EQ(s->error, "Invalid shader");
    EXPECT_TRUE(TraceHas("Invalid shader (is it marked as incompatible type for this target?) \"sh_broken\":\n"));
    EXPECT_EQ(Real("shader_is_compiled", {0}), 0);
    EXPECT_EQ(Real("shader_get_uniform", {0, "time"}), -1);
}

TEST_F(ShaderTest, CompileErrorsKeepTheTextAndSelectingTheShaderIsFatal) {
    Load({MakeShader("sh_bad", kVertex, "#error 0:3: syntax error\nvoid main() {}\n")});
    CShader* s = Shader_Get(0);
    EXPECT_EQ(s->error, "0:3: syntax error");
    EXPECT_EQ(s->failedStage, 1);
    EXPECT_TRUE(TraceHas("Error in fragment shader \"sh_bad\"\n\n 0:3: syntax error\n"));
    EXPECT_EQ(Real("shader_is_compiled", {0}), 0);
    Call("shader_set", {0});
    std::string report = TakeError();
    EXPECT_NE(report.find("FATAL ERROR in Fragment Shader compilation\n\nShaderName: sh_bad"), std::string::npos)
        << report;
    EXPECT_NE(report.find("0:3: syntax error"), std::string::npos);
}

TEST_F(ShaderTest, NotesOnAGoodProgramAreShownAndTheShaderWorks) {
    Load({MakeShader("sh_noted", "#pragma note 0:1: implicit cast\nvoid main() {}\n", kPixel)});
    EXPECT_EQ(Real("shader_is_compiled", {0}), 1);
    EXPECT_TRUE(TraceHas("implicit cast"));
    EXPECT_TRUE(Shader_Get(0)->error.empty());
}

TEST_F(ShaderTest, UniformLookupTriesTheUnderscoredNameFirst) {
    Load({MakeShader("sh_a", kVertex, kPixel)});
    CShader* s = Shader_Get(0);
    int32_t u = static_cast<int32_t>(Real("shader_get_uniform", {0, "time"}));
    ASSERT_GE(u, 0);
    EXPECT_EQ(s->uniformNames[static_cast<size_t>(u)], "_time");
    EXPECT_EQ(Real("shader_get_uniform", {0, "_time"}), u);
    EXPECT_EQ(Real("shader_get_uniform", {0, "nothing"}), -1);
    // Samplers take the texture stages in order; the base texture is what the batch binds to.
    EXPECT_EQ(Real("shader_get_sampler_index", {0, "extra"}), 0);
    EXPECT_EQ(Real("shader_get_sampler_index", {0, "wq_BaseTexture"}), 1);
    EXPECT_EQ(s->builtin[SHADER_U_BASE_TEXTURE], 1);
    Call("shader_set", {0});
    EXPECT_EQ(GR_Batch_GetTextureStage(), 1);
    Call("shader_reset");
    EXPECT_EQ(GR_Batch_GetTextureStage(), 0);
}

TEST_F(ShaderTest, HandlesOutsideTheTableAreReported) {
    Load({MakeShader("sh_a", kVertex, kPixel)});
    struct Case {
        const char* name;
        std::vector<double> args;
        double answer;  // NAN: none
    } cases[] = {
        {"shader_set", {1}, NAN},
        {"shader_set", {-2}, NAN},
        {"shader_is_compiled", {1}, 0},
        {"shader_get_uniform", {1}, -1},
        {"shader_get_sampler_index", {-5}, -1},
    };
    for (const Case& c : cases) {
        BuiltinErrors().clear();
        std::vector<Val> args;
        for (double a : c.args)
            args.emplace_back(a);
        if (c.args.size() == 1 && std::string(c.name).find("uniform") != std::string::npos) args.emplace_back("x");
        if (c.args.size() == 1 && std::string(c.name).find("sampler") != std::string::npos) args.emplace_back("x");
        const Val& r = Call(c.name, args);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"Illegal shader handle"});
        if (!std::isnan(c.answer)) {
            EXPECT_EQ(r.real(), c.answer);
        }
    }
    EXPECT_EQ(Shader_GetPending(), nullptr);
    Call("shader_reset", {0});
    EXPECT_EQ(BuiltinErrors().back(), "shader_set: Illegal argument count");
}

TEST_F(ShaderTest, SelectionIsLazyAndMinusOneResets) {
    Load({MakeShader("sh_a", kVertex, kPixel), MakeShader("sh_b", kVertex, kPixel)});
    Call("shader_set", {0});
    EXPECT_EQ(Shader_GetCurrent(), Shader_Get(0));
    // An open batch stays open when the shader asked for is the one in force.
    GR_Batch_AllocVertices(4, nullptr, 24, 3);
    Call("shader_set", {0});
    EXPECT_TRUE(device.draws.empty());
    Call("shader_set", {1});
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].shader, Shader_Get(0)->native);  // drawn before the switch
    EXPECT_EQ(Shader_GetCurrent(), Shader_Get(1));
    Call("shader_set", {-1});
    EXPECT_EQ(Shader_GetCurrent(), nullptr);
    EXPECT_FALSE(Shader_Changed());
}

TEST_F(ShaderTest, UniformSettersWriteTheEntryRegisters) {
    Load({MakeShader("sh_a", kVertex, kPixel)});
    Call("shader_set", {0});
    const double colours = Real("shader_get_uniform", {0, "colours"});
    const double time = Real("shader_get_uniform", {0, "time"});
    const double pair = Real("shader_get_uniform", {0, "pair"});
    const double flag = Real("shader_get_uniform", {0, "flag"});
    const double count = Real("shader_get_uniform", {0, "count"});
    struct Case {
        const char* what;
        const char* name;
        std::vector<Val> args;
        int32_t space;
        int32_t start;
        std::vector<float> values;
    } cases[] = {
        {"one value pads with zeros", "shader_set_uniform_f", {time, 1}, 0, Register("sh_a", "_time"), {1, 0, 0, 0}},
        {"six floats on a float4 of two registers", "shader_set_uniform_f_array",
         {colours, Array({1, 2, 3, 4, 5, 6})}, 0, Register("sh_a", "colours"), {1, 2, 3, 4, 5, 6, 0, 0}},
        {"eight floats are two whole vectors", "shader_set_uniform_f_array",
         {colours, Array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}, 0, Register("sh_a", "colours"),
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a bool takes the first value", "shader_set_uniform_f", {flag, 0.5}, 2, Register("sh_a", "flag"), {1}},
        {"an int truncates", "shader_set_uniform_i", {count, -2.7, 5}, 1, Register("sh_a", "count"), {-2, 5, 0, 0}},
        {"an integer array", "shader_set_uniform_i_array", {count, Array({7.9})}, 1, Register("sh_a", "count"),
         {7, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device.constantWrites.clear();
        Call(c.name, c.args);
        RecordedConstants w = OnlyWrite();
        EXPECT_EQ(w.space, c.space);
        EXPECT_EQ(w.start, c.start);
        EXPECT_EQ(w.values, c.values);
    }
    // 20 values send one matrix (four registers), as stored.
    device.constantWrites.clear();
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(i);
    Call("shader_set_uniform_matrix_array", {pair, Array(twenty)});
    RecordedConstants w = OnlyWrite();
    EXPECT_EQ(w.start, Register("sh_a", "pair"));
    ASSERT_EQ(w.values.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(w.values[static_cast<size_t>(i)], i);
    // Wrong arrays are reported and write nothing.
    device.constantWrites.clear();
    BuiltinErrors().clear();
    Call("shader_set_uniform_f_array", {colours, 3});
    Call("shader_set_uniform_f_array", {colours, Array({})});
    Call("shader_set_uniform_matrix_array", {pair, Array({1, 2, 3})});
    Call("shader_set_uniform_f", {-1, 3});
    EXPECT_EQ(BuiltinErrors(), (std::vector<std::string>{"Illegal argument type", "Illegal array count",
                                                         "Illegal array count"}));
    EXPECT_TRUE(device.constantWrites.empty());
}

TEST_F(ShaderTest, MatricesAndLightsGoToShadersThatDeclareThem) {
    Load({MakeShader("sh_plain", kVertex, kPixel), MakeShader("sh_lit", kMatricesVertex, kPixel)});
    // No wq_Matrices: nothing is sent and nothing fails.
    Call("shader_set", {0});
    EXPECT_TRUE(device.constantWrites.empty());
    EXPECT_EQ(TakeError(), "");
    Matrix4 world = MATRIX4_IDENTITY;
    world.m[12] = 5;
    GR_D3D_SetTransform(TRANSFORM_WORLD, world);
    EXPECT_TRUE(device.constantWrites.empty());

    GR_Light_DefineDirection(0, 0, 0, 1, 0x0000FF);
    Call("shader_set", {1});
    const int32_t matrices = Register("sh_lit", "wq_Matrices");
    bool sawMatrices = false, sawColours = false;
    for (const RecordedConstants& w : device.constantWrites) {
        if (w.start == matrices && w.space == 0) {
            sawMatrices = true;
            ASSERT_EQ(w.values.size(), 80u);
            EXPECT_EQ(w.values[2 * 16 + 12], 5);  // the world, third, with its translation
        }
        if (w.start == Register("sh_lit", "wq_Lights_Colour")) {
            sawColours = true;
            EXPECT_EQ(w.values[0], 0.0f) << "a light that is not enabled uploads black";
        }
    }
    EXPECT_TRUE(sawMatrices);
    EXPECT_TRUE(sawColours);
    // Every transform change sends the five matrices again.
    device.constantWrites.clear();
    GR_D3D_SetTransform(TRANSFORM_WORLD, MATRIX4_IDENTITY);
    ASSERT_EQ(device.constantWrites.size(), 1u);
    EXPECT_EQ(device.constantWrites[0].start, matrices);
    EXPECT_EQ(device.constantWrites[0].values[2 * 16 + 12], 0);
}

TEST_F(ShaderTest, TexelSizesAreOneOverTheTextureSides) {
    int32_t slot = Texture_Create(256, 64);
    ASSERT_GE(slot, 0);
    EXPECT_DOUBLE_EQ(Real("texture_get_texel_width", {slot}), 1.0 / 256);
    EXPECT_DOUBLE_EQ(Real("texture_get_texel_height", {slot}), 1.0 / 64);
    EXPECT_EQ(Real("texture_get_texel_width", {-1}), 1);

    EXPECT_EQ(Real("texture_get_texel_height", {slot + 7}), 1);
}

}  // namespace
