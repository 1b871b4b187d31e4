// The 2-D drawing tests' fixture: a recording device whose texture slots get device textures
// through the device texture layer, the blank texture of graphics start-up, and every 2-D drawing
// global reset around each test. Vertices are read back from the device's recorded draws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Table.h"

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "runner/Graphics_API/GraphicsFixture.h"

// One recorded vertex: position, colour, texture coordinates (0 for 16-byte vertices).
struct SeenVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class Draw2DTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        g_D3D.renderTargetCount = 4;
        DeviceTexture_InstallTableHooks();
        const uint32_t white = 0xFFFFFFFFu;
        g_D3D.blankSlot = Texture_CreateFromPixels(1, 1, &white);
        g_D3D.blankTexture = Texture_Device(g_D3D.blankSlot);
        device.ClearLog();
    }

    // Flushes and answers the vertices of draw i.
    std::vector<SeenVertex> Drawn(size_t i) {
        GraphicsFlush();
        std::vector<SeenVertex> out;
        if (i >= device.draws.size()) return out;
        const RecordedDraw& d = device.draws[i];
        for (int32_t k = 0; k < d.vertexCount; ++k) {
            SeenVertex v{d.Float(k, 0), d.Float(k, 4), d.Float(k, 8), d.Word(k, 12), 0.0f, 0.0f};
            if (d.stride >= 24) {
                v.u = d.Float(k, 16);
                v.v = d.Float(k, 20);
            }
            out.push_back(v);
        }
        return out;
    }
    std::vector<SeenVertex> AllDrawn() {
        GraphicsFlush();
        std::vector<SeenVertex> out;
        for (size_t i = 0; i < device.draws.size(); ++i) {
            std::vector<SeenVertex> d = Drawn(i);
            out.insert(out.end(), d.begin(), d.end());
        }
        return out;
    }
    // A slot of the size whose device texture is the next power of two up (as the texture layer
    // makes them).
    int32_t Slot(int32_t width, int32_t height) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
        return Texture_CreateFromPixels(width, height, pixels.data());
    }
};

// A drawing built-in called by name as compiled code calls it; the drawing built-ins are the only
// ones registered meanwhile. Arguments are reals, or strings when given as text.
struct BuiltinArg {
    BuiltinArg(double v) : real(v) {}
    BuiltinArg(int v) : real(v) {}
    BuiltinArg(const char* t) : text(t) {}
    double real = 0;
    const char* text = nullptr;
};

inline ScriptValue CallDrawBuiltin(const char* name, std::vector<BuiltinArg> args) {
    Function_Clear();
    Function_Draw_Register();
    int id = -1;
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    std::vector<ScriptValue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].text)
            ScriptValue_MakeString(&values[i], args[i].text);
        else
            ScriptValue_MakeReal(&values[i], args[i].real);
    }
    if (id >= 0)
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(values.size()), id,
                                  values.data());
    for (ScriptValue& v : values)
        ScriptValue_Release(&v);
    Function_Clear();
    return result;
}
