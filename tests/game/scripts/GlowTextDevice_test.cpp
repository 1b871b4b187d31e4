// draw_text_glow through the real draw built-ins and the 2-D layer, on the recording device: what
// reaches the device is five copies of the text, halo first, each at its offset and in its alpha,
// and the draw colour and alpha the script leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Code/Code_Trace.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "kit/Kit.h"
#include "resources/Resources.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

// A font of 16 pixel high glyphs, every one 10 wide, on one texture page.
uint8_t g_glyphs[105 * 4];

class GlowTextDevice : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        Graphics2D_Install();
        for (int i = 0; i < 105; ++i) {
            uint8_t* row = g_glyphs + 4 * i;
            row[0] = static_cast<uint8_t>((i % 16) * 16);
            row[1] = static_cast<uint8_t>((i / 16) * 16);
            row[2] = 10;
            row[3] = 16;
        }
        Font_FreeDefault();
        Font_SetBuiltinGlyphs(g_glyphs);
        Font_GetDefault();  // its texture is made before the log starts
        GR_Text_Reset();
        Function_Clear();
        Function_Draw_Register();
        MathFunctions_Register();  // string(), the one row the script calls that does not draw
        Function_ResolveCompiledNames(wq::fn::Table);
        device.ClearLog();
    }
    void TearDown() override {
        EXPECT_EQ(TraceFrameHead, nullptr);
        for (CompiledBuiltinName* n = wq::fn::Table; n->name; ++n)
            n->index = -1;
        GR_Text_Shutdown();
        Font_SetBuiltinGlyphs(nullptr);
        Draw_Set(nullptr);
        Draw2DTest::TearDown();
    }
};

TEST_F(GlowTextDevice, FiveTextsAtTheirOffsetsHaloFirstThenTheTextOpaque) {
    // A different colour and alpha beforehand, to see the script set both.
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_SetAlpha(0.5f);
    wq::Value x = 100, y = 50, colour = 255, text = "hp";
    ScriptValue* argv[] = {x.Raw(), y.Raw(), colour.Raw(), text.Raw()};
    wq::Value result;
    wql_Script_draw_text_glow(nullptr, nullptr, result.Raw(), 4, argv);

    std::vector<SeenVertex> v = AllDrawn();
    // Two glyphs per text, six vertices per glyph quad.
    ASSERT_EQ(v.size(), 5u * 2u * 6u);
    struct Expected {
        float x, y;
        uint32_t argb;
    };
    const uint32_t halo = Colour_ToARGB(255, Colour_AlphaToByte(0.2f));
    const uint32_t opaque = Colour_ToARGB(255, 255);
    EXPECT_EQ(halo, 0x33FF0000u);
    const Expected expected[5] = {
        {98, 48, halo}, {102, 48, halo}, {98, 52, halo}, {102, 52, halo}, {100, 50, opaque}};
    for (int t = 0; t < 5; ++t) {
        for (int g = 0; g < 2; ++g) {
            const size_t first = static_cast<size_t>(t * 12 + g * 6);
            float minX = v[first].x, minY = v[first].y;
            for (size_t k = first; k < first + 6; ++k) {
                minX = std::min(minX, v[k].x);
                minY = std::min(minY, v[k].y);
                EXPECT_EQ(v[k].colour, expected[t].argb) << "text " << t << " glyph " << g;
            }
            // The glyph's top-left corner (quads reach half a pixel past the glyph).
            EXPECT_FLOAT_EQ(minX + 0.5f, expected[t].x + 10 * g) << "text " << t << " glyph " << g;
            EXPECT_FLOAT_EQ(minY + 0.5f, expected[t].y) << "text " << t << " glyph " << g;
        }
    }

    // Nothing restored: the script's colour, alpha 1.
    EXPECT_EQ(GR_Draw_GetColour(), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(GR_Draw_GetAlpha(), 1.0f);
    EXPECT_TRUE(BuiltinErrors().empty());
}

}  // namespace
