// 3-D models: the table, the model file (reader and writer), and drawing through recorders.
#include <cstring>
#include <fstream>

#include "Files/Function/Function_Graphics3D.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/GPUState.h"
#include "runner/Graphics3D/Graphics3DTestSupport.h"

namespace {

class Models3D : public Graphics3DDraw {
protected:
    void SetUp() override {
        Graphics3DDraw::SetUp();
        Function_Clear();
        GameVersion2 = false;
        Model3DFunctions_Register();
    }
    double Call(const char* name, std::vector<double> args, const char* text = nullptr) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        if (id < 0) return -999;
        std::vector<ScriptValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            ScriptValue_MakeReal(&values[i], args[i]);
        if (text) ScriptValue_MakeString(&values[1], text);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(values.size()), id, values.data());
        const double r = result.Is(ValueKind::Real) ? result.real : -999;
        ScriptValue_Release(&result);
        for (ScriptValue& v : values)
            ScriptValue_Release(&v);
        return r;
    }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(top / "save" / name, std::ios::binary) << text;
    }
    static size_t Count(int32_t model) {
        const auto* p = Model_Primitives(model);
        return p ? p->size() : 0;
    }
};

TEST_F(Models3D, IndexZeroIsReusedAfterDestroy) {
    EXPECT_EQ(Model_Create(), 0);
    EXPECT_EQ(Model_Create(), 1);
    Model_Destroy(0);
    EXPECT_FALSE(Model_Exists(0));
    EXPECT_EQ(Model_Create(), 0);
    EXPECT_EQ(Model_Create(), 2);
}

TEST_F(Models3D, SaveThenLoadGivesTheSameKindsAndValues) {
    const double m = Call("d3d_model_create", {});
    Call("d3d_model_primitive_begin", {m, 4});
    Call("d3d_model_vertex_colour", {m, 1.23456, -2, 3, 255, 0.5});
    Call("d3d_model_vertex_normal_texture_colour", {m, 1, 2, 3, 0, 0, 1, 0.25, 0.75, 0xFF00FF, 1});
    Call("d3d_model_primitive_end", {m});
    Call("d3d_model_cylinder", {m, 0, 0, 0, 10, 10, 10, 1, 1, 1, 24});
    Call("d3d_model_cone", {m, 0, 0, 0, 10, 10, 10, 2, 2, 0, 7});
    Call("d3d_model_ellipsoid", {m, 0, 0, 0, 1, 1, 1, 1, 1, 12});
    const std::vector<ModelPrimitive> before = *Model_Primitives(static_cast<int32_t>(m));
    Call("d3d_model_save", {m, 0}, "dir/model.d3d");
    const double n = Call("d3d_model_create", {});
    EXPECT_EQ(Call("d3d_model_load", {n, 0}, "dir/model.d3d"), 1);
    const std::vector<ModelPrimitive>& after = *Model_Primitives(static_cast<int32_t>(n));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].kind, before[i].kind);
        const uint32_t ints = Model_IntegerSlots(before[i].kind);
        for (int s = 1; s <= 10; ++s) {
            if (ints & (1u << s))
                EXPECT_EQ(after[i].value[s].i, before[i].value[s].i) << i << " " << s;
            else
                EXPECT_NEAR(after[i].value[s].f, before[i].value[s].f, 5e-5) << i << " " << s;
        }
    }
    EXPECT_EQ(after[1].value[4].i, 255);
    EXPECT_EQ(after[4].value[9].i, 1);   // closed
    EXPECT_EQ(after[4].value[10].i, 24);  // steps
    EXPECT_EQ(after[6].value[9].i, 12);
    // The written text: the version, the count, right-aligned values with four decimals.
    std::ifstream file(top / "save" / "dir" / "model.d3d");
    std::string first, second, third;
    std::getline(file, first);
    std::getline(file, second);
    std::getline(file, third);
    EXPECT_EQ(first, "100");
    EXPECT_EQ(second, "7");
    EXPECT_EQ(third, "0     4.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000     0.0000"
                     "     0.0000     0.0000");
}

TEST_F(Models3D, TheReaderTakesExactVersionsAnyLineEndsAndBoundedCounts) {
    const std::string vertex = "2 1 2 3 0 0 0 0 0 0 0";
    const struct {
        const char* name;
        std::string text;
        double result;
        size_t count;
    } cases[] = {
        {"crlf", "100\r\n2\r\n" + vertex + "\r\n" + vertex + "\r\n", 1, 2},
        {"lf", "100\n2\n" + vertex + "\n" + vertex + "\n", 1, 2},
        {"blank lines", "100\n2\n\n\n" + vertex + "\r\n\r\n" + vertex, 1, 2},
        {"version with spaces", "100  \n1\n" + vertex + "\n", 1, 0},
        {"count 0", "100\n0\n" + vertex + "\n", 1, 0},
        {"count junk", "100\nabc\n" + vertex + "\n", 1, 0},
        {"count negative", "100\n-5\n" + vertex + "\n", 1, 0},
        {"fewer lines than the count", "100\n1000000000\n" + vertex + "\n", 1, 1},
        {"short line", "100\n1\n3 1 2\n", 1, 1},
        {"empty", "", 1, 0},
        {"unknown kind", "100\n1\n77 1 2 3 4 5 6 7 8 9 10\n", 1, 1},
    };
    for (const auto& c : cases) {
        Put("m.txt", c.text);
        const double m = Call("d3d_model_create", {});
        Call("d3d_model_vertex", {m, 9, 9, 9});  // whatever was there goes
        EXPECT_EQ(Call("d3d_model_load", {m, 0}, "m.txt"), c.result) << c.name;
        EXPECT_EQ(Count(static_cast<int32_t>(m)), c.count) << c.name;
    }
    const double m = Call("d3d_model_create", {});
    Call("d3d_model_vertex", {m, 9, 9, 9});
    trace.lines.clear();
    EXPECT_EQ(Call("d3d_model_load", {m, 0}, "missing.txt"), 0);
    EXPECT_EQ(Count(static_cast<int32_t>(m)), 1u);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"d3d_model_load - unable to find file missing.txt\n"});

    // An unknown kind is written back as it was read.
    Put("u.txt", "100\n1\n77 1 2 3 4 5 6 7 8 9 10\n");
    Call("d3d_model_load", {m, 0}, "u.txt");
    Call("d3d_model_save", {m, 0}, "u2.txt");
    Call("d3d_model_load", {m, 0}, "u2.txt");
    ASSERT_EQ(Count(static_cast<int32_t>(m)), 1u);
    EXPECT_EQ((*Model_Primitives(static_cast<int32_t>(m)))[0].kind, 77);
    EXPECT_FLOAT_EQ((*Model_Primitives(static_cast<int32_t>(m)))[0].value[10].f, 10);
    device.ClearLog();
    Model_Draw(static_cast<int32_t>(m), 0, 0, 0, -1);  // skipped when drawn
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(Models3D, StripsAndFansBecomeListsWithTheStripsWinding) {
    const int32_t m = Model_Create();
    auto primitive = [&](int32_t kind, int32_t n) {
        const float k = static_cast<float>(kind);
        Model_AddPrimitive(m, 0, &k, 1, 0);
        for (int32_t i = 0; i < n; ++i) {
            const float v[3] = {static_cast<float>(i), 0, 0};
            Model_AddPrimitive(m, 2, v, 3, 0);
        }
        Model_AddPrimitive(m, 1, nullptr, 0, 0);
    };
    primitive(PRIM_TRIANGLESTRIP, 5);
    primitive(PRIM_TRIANGLEFAN, 5);
    primitive(PRIM_LINESTRIP, 4);
    primitive(PRIM_TRIANGLESTRIP, 2);  // too short: nothing
    primitive(PRIM_LINESTRIP, 1);
    Model_Draw(m, 0, 0, 0, -1);
    const GraphicsRecorder* r = (*Model_Recorders(m))[0];
    std::vector<float> xs;
    for (const Vertex3D& v : r->triangles.vertices)
        xs.push_back(v.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 2, 1, 2, 3, 4, 0, 1, 2, 0, 2, 3, 0, 3, 4}));
    xs.clear();
    for (const Vertex3D& v : r->lines.vertices)
        xs.push_back(v.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 1, 2, 2, 3}));
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 2u);  // triangles and lines: one draw each
    EXPECT_EQ(device.draws[0].vertexCount, 18);
    EXPECT_EQ(device.draws[1].kind, PRIM_LINELIST);
}

TEST_F(Models3D, RecordersArePerTextureAndRecolourTheirColourlessVertices) {
    const int32_t textureA = Slot(4, 4), textureB = Slot(8, 8);
    const int32_t m = Model_Create();
    const float begin = PRIM_POINTLIST;
    Model_AddPrimitive(m, 0, &begin, 1, 0);
    const float plain[3] = {1, 2, 3};
    Model_AddPrimitive(m, 2, plain, 3, 0);
    const float own[5] = {4, 5, 6, 0x00FF00, 1};
    Model_AddPrimitive(m, 3, own, 5, Model_IntegerSlots(3));
    Model_AddPrimitive(m, 1, nullptr, 0, 0);

    GR_Draw_SetColour(0x0000FF);  // red
    Model_Draw(m, 0, 0, 0, textureA);
    Model_Draw(m, 0, 0, 0, textureB);
    Model_Draw(m, 0, 0, 0, textureA);
    ASSERT_EQ(Model_Recorders(m)->size(), 2u);
    EXPECT_EQ((*Model_Recorders(m))[0]->textureKey, textureA);

    GR_Draw_SetColour(0xFF0000);  // blue
    device.ClearLog();
    Model_Draw(m, 0, 0, 0, textureA);
    const std::vector<Vertex3D> v = Vertices3D(0);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].colour, 0xFF0000FEu);  // blue, bit 0 cleared
    EXPECT_EQ(v[1].colour, 0xFF01FF00u);  // its own green
    EXPECT_EQ(device.draws[0].textures[0], Texture_Device(textureA)->texture);

    // A vertex added after a draw reaches no recorder until the model is cleared and rebuilt.
    Model_AddPrimitive(m, 0, &begin, 1, 0);
    Model_AddPrimitive(m, 2, plain, 3, 0);
    Model_AddPrimitive(m, 1, nullptr, 0, 0);
    device.ClearLog();
    Model_Draw(m, 0, 0, 0, textureA);
    EXPECT_EQ(Vertices3D(0).size(), 2u);
    Model_Clear(m);
    Model_AddPrimitive(m, 0, &begin, 1, 0);
    for (int i = 0; i < 3; ++i)
        Model_AddPrimitive(m, 2, plain, 3, 0);
    Model_AddPrimitive(m, 1, nullptr, 0, 0);
    device.ClearLog();
    Model_Draw(m, 0, 0, 0, textureA);
    EXPECT_EQ(Vertices3D(0).size(), 3u);
}

TEST_F(Models3D, AModelOfOwnColoursKeepsThemAndKeyZero) {
    const int32_t m = Model_Create();
    const float begin = PRIM_POINTLIST;
    Model_AddPrimitive(m, 0, &begin, 1, 0);
    const float own[5] = {4, 5, 6, 0x000000, 1};
    Model_AddPrimitive(m, 3, own, 5, Model_IntegerSlots(3));
    Model_AddPrimitive(m, 1, nullptr, 0, 0);
    Model_Draw(m, 0, 0, 0, -1);
    EXPECT_EQ((*Model_Recorders(m))[0]->colourKey, 0u);
    GR_Draw_SetColour(0x00FF00);
    device.ClearLog();
    Model_Draw(m, 0, 0, 0, -1);
    EXPECT_EQ(Vertices3D(0)[0].colour, 0xFF010000u);  // black with the red low bit
}

TEST_F(Models3D, DrawingRestoresTheWorldAndRepeat) {
    const int32_t m = Model_Create();
    const float block[8] = {0, 0, 0, 1, 1, 1, 1, 1};
    Model_AddPrimitive(m, 10, block, 8, 0);
    Matrix4 world, after;
    Matrix_Translation(&world, 100, 0, 0);
    GR_D3D_SetTransform(2, world);
    for (bool repeat : {false, true}) {
        GR_SetTextureRepeat(repeat);
        device.ClearLog();
        Model_Draw(m, 5, 6, 7, -1);
        GR_D3D_GetTransform(2, &after);
        EXPECT_EQ(memcmp(&after, &world, sizeof world), 0);
        EXPECT_EQ(GR_GetTextureRepeat(), repeat);
        ASSERT_EQ(device.draws.size(), 1u);
        // The model moved in its own space, then the world applied: (5 + 100, 6, 7).
        const Matrix4& drawn = device.draws[0].state.world;
        EXPECT_FLOAT_EQ(drawn.m[12], 105);
        EXPECT_FLOAT_EQ(drawn.m[13], 6);
        EXPECT_FLOAT_EQ(drawn.m[14], 7);
    }
}

}  // namespace
