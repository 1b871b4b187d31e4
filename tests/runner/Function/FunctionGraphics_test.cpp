// The graphics built-ins as compiled code reaches them: colour arithmetic, the draw state they
// send to the recording device, texture values and samplers, and the display and window rows over
// the head-less platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Function/Function_Direct.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_Window.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

constexpr double kRed = 255, kWhite = 16777215;

// The reals of a one-row array result (released).
std::vector<double> Reals(ScriptValue v) {
    std::vector<double> out;
    if (v.Is(ValueKind::Array) && v.arr && v.arr->rowCount >= 1)
        for (int32_t i = 0; i < v.arr->rows[0].length; ++i)
            out.push_back(v.arr->rows[0].items[i].real);
    ScriptValue_Release(&v);
    return out;
}

double Number(const char* name, std::vector<BuiltinArg> args) {
    ScriptValue v = CallDrawBuiltin(name, std::move(args));
    double out = v.Is(ValueKind::Real) ? v.real : -12345;
    ScriptValue_Release(&v);
    return out;
}

using GraphicsBuiltins = Draw2DTest;

TEST_F(GraphicsBuiltins, ColourArithmetic) {
    const struct {
        const char* name;
        std::vector<BuiltinArg> args;
        double expected;
    } cases[] = {
        {"make_colour_rgb", {255, 128, 0}, 33023},
        {"make_color", {300, 0, 0}, 300},  // never clamped
        {"make_colour_rgb", {0, 0, 255}, 16711680},
        {"colour_get_red", {-1}, -1},  // remainders truncate toward zero
        {"color_get_blue", {kWhite}, 255},
        {"colour_get_green", {65280}, 255},
        {"make_colour_hsv", {0, 0, 255}, kWhite},
        {"make_colour_hsv", {0, 255, 255}, kRed},
        {"make_color_hsv", {85, 255, 255}, 65280},   // 85 x 360 / 255 = 120 degrees
        {"make_colour_hsv", {256, 255, 255}, kRed},  // only the low byte counts
        {"make_colour_hsv", {170, 255, 255}, 16711680},
        {"colour_get_hue", {kRed}, 0},
        {"colour_get_saturation", {kRed}, 255},
        {"color_get_value", {kRed}, 255},
        {"colour_get_hue", {65280}, 85},
        {"colour_get_hue", {16711680}, 170},
        {"colour_get_saturation", {0}, 0},
        {"merge_colour", {0, kWhite, 0.5}, 8421504},  // 127.5 rounds to the even 128
        {"merge_color", {0, kRed, 0.5}, 128},
        {"merge_colour", {0, 10, 2}, 20},  // amounts outside 0..1 extrapolate
        {"merge_colour", {kRed, 0, 0.25}, 191},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(c.name, c.args), c.expected) << c.name;
    EXPECT_EQ(make_colour_rgb_direct(255, 128, 0), 33023);
    EXPECT_EQ(make_colour_rgb_direct(300, 0, 0), 300);
}

TEST_F(GraphicsBuiltins, BlendModesWriteMaskAndAlphaTestReachTheDevice) {
    const struct {
        std::vector<BuiltinArg> mode;  // draw_set_blend_mode or, with two, _ext
        uint32_t source, destination;
    } cases[] = {
        {{1}, GFX_BLEND_SRCALPHA, GFX_BLEND_ONE},
        {{2}, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCCOLOR},
        {{3}, GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR},
        {{7}, GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA},  // any other mode is the normal one
        {{9, 10}, 9u, 10u},
    };
    GR_D3D_RestoreStates();  // the device starts with every state sent, as graphics start-up does
    for (const auto& c : cases) {
        device.ClearLog();
        CallDrawBuiltin(c.mode.size() == 1 ? "draw_set_blend_mode" : "draw_set_blend_mode_ext", c.mode);
        GraphicsFlush();  // states go out after the pending batch
        GR_Draw_Rectangle(0, 0, 4, 4, false);
        GraphicsFlush();
        ASSERT_EQ(device.draws.size(), 1u);
        const RecordedDraw& d = device.draws[0];
        EXPECT_EQ(d.RenderState(GFX_RS_SRCBLEND), c.source);
        EXPECT_EQ(d.RenderState(GFX_RS_DESTBLEND), c.destination);
        // The alpha factors are requested alike (the device blends alpha with the colour factors
        // while separate alpha blending is off).
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_SRCBLENDALPHA), c.source);
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_DESTBLENDALPHA), c.destination);
    }
    draw_set_blend_mode_direct(1);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_DESTBLEND), static_cast<uint32_t>(GFX_BLEND_ONE));

    device.ClearLog();
    CallDrawBuiltin("draw_set_colour_write_enable", {1, 0, 1, 0});
    CallDrawBuiltin("draw_set_alpha_test", {1});
    CallDrawBuiltin("draw_set_alpha_test_ref_value", {40});
    GraphicsFlush();
    GR_Draw_Rectangle(0, 0, 4, 4, false);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].RenderState(GFX_RS_COLORWRITEENABLE), 5u);
    EXPECT_EQ(device.draws[0].RenderState(GFX_RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(device.draws[0].RenderState(GFX_RS_ALPHAREF), 40u);
    EXPECT_EQ(Number("draw_get_alpha_test", {}), 1);
    EXPECT_EQ(Number("draw_get_alpha_test_ref_value", {}), 40);
}

TEST_F(GraphicsBuiltins, ClearsCarryTheirAlphaByte) {
    const struct {
        const char* name;
        std::vector<BuiltinArg> args;
        uint32_t colour;  // as the device gets it, 0xAARRGGBB
    } cases[] = {
        {"draw_clear_alpha", {kRed, 0.5}, 0x7FFF0000u},
        {"draw_clear_alpha", {kRed, 2}, 0xFFFF0000u},
        {"draw_clear_alpha", {kRed, -1}, 0x00FF0000u},
        {"draw_clear", {65280}, 0xFF00FF00u},
    };
    g_D3D.sceneDepth = 1;  // inside a frame
    for (const auto& c : cases) {
        device.ClearLog();
        CallDrawBuiltin(c.name, c.args);
        ASSERT_EQ(device.clears.size(), 1u) << c.name;
        EXPECT_EQ(device.clears[0].colour, c.colour) << c.name;
    }
}

TEST_F(GraphicsBuiltins, TextureUVsOfSlotsAndPageEntries) {
    EXPECT_EQ(Reals(CallDrawBuiltin("texture_get_uvs", {-1})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    // A value naming nothing is no texture, never followed.
    EXPECT_EQ(Reals(CallDrawBuiltin("texture_get_uvs", {TEXTURE_PAGE_RUNTIME_BASE + 77})),
              (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));

    // A 64 x 32 frame stored untrimmed at (0, 0) of a 1024 x 1024 page.
    Sprite_Init();
    int32_t page = Texture_Create(1024, 1024);
    TexturePageEntry* entry =
        TexturePage_Create({0, 0, 64, 32, 0, 0, 64, 32, 64, 32, static_cast<int16_t>(page)});
    int32_t index = Sprite_CreateEmpty();
    CSprite* sprite = Sprite_Get(index);
    sprite->frameCount = 1;
    sprite->pageEntryCount = 1;
    sprite->pageEntries = static_cast<TexturePageEntry**>(MM_ALLOC(sizeof(TexturePageEntry*), true));
    sprite->pageEntries[0] = entry;
    const std::vector<double> frame = {0, 0, 0.0625, 0.03125, 0, 0, 1, 1};
    EXPECT_EQ(Reals(CallDrawBuiltin("sprite_get_uvs", {double(index), 0})), frame);
    // The texture value is the entry's handle, and it gives the same UVs back.
    ScriptValue texture = CallDrawBuiltin("sprite_get_texture", {double(index), 0});
    ASSERT_TRUE(texture.Is(ValueKind::Pointer));
    double handle = static_cast<double>(reinterpret_cast<intptr_t>(texture.ptr));
    EXPECT_GT(handle, TEXTURE_SLOT_LIMIT);
    EXPECT_EQ(Reals(CallDrawBuiltin("texture_get_uvs", {handle})), frame);

    sprite->kind = SPRITE_KIND_SKELETON;
    EXPECT_EQ(Number("sprite_get_texture", {double(index), 0}), -1);
    EXPECT_EQ(Reals(CallDrawBuiltin("sprite_get_uvs", {double(index), 0})), std::vector<double>{});
    CallDrawBuiltin("sprite_get_uvs", {99, 0});
    EXPECT_EQ(BuiltinErrors(),
              (std::vector<std::string>{"sprite_get_texture: not supported for skeleton based sprites",
                                        "sprite_get_uvs: not supported for vector sprites",
                                        "Trying to get texture from non-existing sprite."}));
}

TEST_F(GraphicsBuiltins, BackgroundAndFontTextures) {
    Background_Init();
    int32_t back = Background_CreateEmpty();
    Background_Get(back)->CreateColour(100, 20, 0xFFFFFF, true);
    ScriptValue texture = CallDrawBuiltin("background_get_texture", {double(back)});
    ASSERT_TRUE(texture.Is(ValueKind::Pointer));
    const double slot = static_cast<double>(reinterpret_cast<intptr_t>(texture.ptr));
    EXPECT_EQ(slot, Background_Get(back)->GetTextureSlot());
    EXPECT_EQ(Number("texture_exists", {slot}), 1);
    EXPECT_EQ(Number("texture_get_width", {slot}), 100.0 / 128.0);  // the share of a 128-wide texture
    // A whole texture slot: the whole texture.
    EXPECT_EQ(Reals(CallDrawBuiltin("background_get_uvs", {double(back), 0})),
              (std::vector<double>{0, 0, 1, 1}));

    CallDrawBuiltin("background_get_texture", {double(back + 1)});
    CallDrawBuiltin("background_get_uvs", {double(back + 1), 0});
    CallDrawBuiltin("font_get_texture", {42});
    CallDrawBuiltin("font_get_uvs", {42, 0});
    EXPECT_EQ(BuiltinErrors(),
              (std::vector<std::string>{"Trying to get texture from non-existing background.",
                                        "Trying to get texture from non-existing background.",
                                        "trying to get texture from non-existing font",
                                        "trying to get texture from non-existing font"}));
}

TEST_F(GraphicsBuiltins, SamplerSwitchesTakeStagesZeroToSeven) {
    GR_D3D_RestoreStates();  // the device starts with every state sent, as graphics start-up does
    CallDrawBuiltin("texture_set_interpolation", {0});
    CallDrawBuiltin("texture_set_repeat", {0});
    CallDrawBuiltin("texture_set_interpolation_ext", {8, 1});  // no such stage
    CallDrawBuiltin("texture_set_repeat_ext", {-1, 1});
    for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage) {
        EXPECT_FALSE(g_GPUSettings.interpolation[stage]) << stage;
        EXPECT_FALSE(g_GPUSettings.repeat[stage]) << stage;
        EXPECT_EQ(g_GPUState.GetSamplerState(stage, GPU_SAMPLER_MAGFILTER), 1u) << stage;
    }
    CallDrawBuiltin("texture_set_interpolation_ext", {7, 1});
    EXPECT_TRUE(g_GPUSettings.interpolation[7]);
    EXPECT_FALSE(g_GPUSettings.interpolation[6]);
    CallDrawBuiltin("texture_set_repeat", {1});
    for (int stage = 0; stage < GPU_SAMPLER_STAGES; ++stage)
        EXPECT_TRUE(g_GPUSettings.repeat[stage]) << stage;

    // Filtering and addressing reach the device with the next draw (0 linear / wrap, 1 point / clamp
    // in the engine's numbering).
    device.ClearLog();
    CallDrawBuiltin("texture_set_interpolation", {1});
    GraphicsFlush();
    GR_Draw_Rectangle(0, 0, 4, 4, false);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.SamplerStateValue(0, GFX_SAMP_MAGFILTER), static_cast<uint32_t>(GFX_TEXF_LINEAR));
    EXPECT_EQ(device.SamplerStateValue(0, GFX_SAMP_ADDRESSU), static_cast<uint32_t>(GFX_TADDRESS_WRAP));
}

TEST_F(GraphicsBuiltins, PathsDrawAtTheirOwnPointsOrFromTheGivenStart) {
    RecordingDraw draw;
    Draw_Set(&draw);
    Path_Init();
    int32_t index = Path_Add();
    CPath* path = Path_Get(index);
    path->SetClosed(false);
    path->AddPoint(100, 10, 100);
    path->AddPoint(124, 10, 100);  // length 24: six steps, seven points
    const struct {
        double absolute;
        float firstX, lastX;
    } cases[] = {{1, 100, 124}, {0, 5, 29}};
    for (const auto& c : cases) {
        draw.Clear();
        CallDrawBuiltin("draw_path", {double(index), 5, 50, c.absolute});
        std::vector<const RecordingDraw::Call*> vertices = draw.Named("Vertex");
        ASSERT_EQ(vertices.size(), 7u);
        EXPECT_FLOAT_EQ(vertices.front()->args[0], c.firstX);
        EXPECT_FLOAT_EQ(vertices.back()->args[0], c.lastX);
        EXPECT_FLOAT_EQ(vertices.back()->args[1], c.absolute ? 10 : 50);
    }
    CallDrawBuiltin("draw_path", {double(index + 1), 0, 0, 0});
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"Trying to drawn non-existing path."});
    Draw_Set(nullptr);
}

TEST_F(GraphicsBuiltins, AZeroWidthPassesTheSizeTestAndFailsInCreation) {
    int32_t s = GR_Surface_Create(8, 8);
    ScriptValue v = CallDrawBuiltin("surface_resize", {double(s), 0, 100});
    EXPECT_TRUE(v.Is(ValueKind::Undefined));
    EXPECT_TRUE(BuiltinErrors().empty());
    CallDrawBuiltin("surface_resize", {double(s), -1, 100});
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"Invalid surface dimensions"});
}

// ---- Display and window ----

class DisplayBuiltins : public GraphicsBuiltins {
protected:
    void SetUp() override {
        GraphicsBuiltins::SetUp();
        Platform_Set(&platform);
        platform.hasWindow = true;
        platform.clientWidth = 800;
        platform.clientHeight = 600;
        DisplayState.clientWidth = 800;
        DisplayState.clientHeight = 600;
        MainWindow.created = true;
    }
    HeadlessPlatform platform;
};

TEST_F(DisplayBuiltins, ResetPicksSamplesFromTheLowByteAndKeepsVsync) {
    const struct {
        double level;
        bool vsync;
        int samples;
    } cases[] = {{3, true, 0}, {258, false, 2}, {16, true, 16}, {8, false, 8}, {0, true, 0}};
    for (const auto& c : cases) {
        DisplayState.resetCountdown = 0;
        CallDrawBuiltin("display_reset", {c.level, c.vsync ? 1 : 0});
        EXPECT_EQ(DisplayState.multisample, c.samples) << c.level;
        EXPECT_EQ(DisplayState.vsync, c.vsync) << c.level;
        EXPECT_EQ(DisplayState.resetCountdown, 1) << c.level;
    }
}

TEST_F(DisplayBuiltins, WindowColourSizeAndSettings) {
    CallDrawBuiltin("window_set_colour", {kRed});
    EXPECT_EQ(Number("window_get_colour", {}), 255);
    CallDrawBuiltin("window_set_color", {double(0x7F00FF00u)});  // a high byte is dropped
    EXPECT_EQ(Number("window_get_color", {}), 65280);

    CallDrawBuiltin("window_set_size", {0, 600});
    EXPECT_EQ(DisplayState.requestedWidth, 0);
    EXPECT_EQ(DisplayState.resetCountdown, 0);
    CallDrawBuiltin("window_set_size", {640, 480});
    EXPECT_EQ(DisplayState.requestedWidth, 640);
    EXPECT_EQ(DisplayState.resetCountdown, 10);

    CallDrawBuiltin("display_set_windows_vertex_buffer_method", {2});
    EXPECT_EQ(Number("display_get_windows_vertex_buffer_method", {}), 2);
    EXPECT_EQ(Number("display_set_windows_vertex_buffer_method", {5}), 0);
    EXPECT_EQ(Number("display_get_windows_vertex_buffer_method", {}), 2);

    CallDrawBuiltin("draw_set_swf_aa_level", {1.5});
    EXPECT_EQ(Number("draw_get_swf_aa_level", {}), 1);
    CallDrawBuiltin("draw_set_swf_aa_level", {-0.2});
    EXPECT_EQ(Number("draw_get_swf_aa_level", {}), 0);

    CallDrawBuiltin("window_set_caption", {"Isofront"});
    ScriptValue caption = CallDrawBuiltin("window_get_caption", {});
    ASSERT_TRUE(caption.Is(ValueKind::String));
    EXPECT_STREQ(caption.str->text, "Isofront");
    ScriptValue_Release(&caption);
    EXPECT_EQ(Number("window_get_visible", {}), 1);
    EXPECT_EQ(Number("window_get_sizeable", {}), 0);
    EXPECT_EQ(Number("display_get_orientation", {}), 0);
    EXPECT_EQ(Number("window_get_width", {}), 800);

    // The reset list puts the stored level back to its first value.
    Runtime_ResetAll();
    EXPECT_EQ(Number("draw_get_swf_aa_level", {}), 1);
}

TEST_F(DisplayBuiltins, ModeChangesSucceedOnlyForTheDesktopsOwnMode) {
    const struct {
        const char* name;
        std::vector<BuiltinArg> args;
        double expected;
    } cases[] = {
        {"display_set_size", {1920, 1080}, 1},
        {"display_set_size", {800, 600}, 0},
        {"display_set_colordepth", {32}, 1},
        {"display_set_frequency", {75}, 0},
        {"display_set_all", {1920, 1080, 60, 32}, 1},
        {"display_test_all", {1920, 1080, 60, 16}, 0},
        {"display_get_colordepth", {}, 32},
        {"display_get_frequency", {}, 60},
        {"display_get_width", {}, 1920},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(c.name, c.args), c.expected) << c.name;
}

TEST_F(DisplayBuiltins, CentringKeepsTheSizeAndCentresTheFrame) {
    platform.metrics = {20, 4, 4};  // caption, side border, top and bottom border
    CallDrawBuiltin("window_center", {});
    // The frame is 808 x 628: its corner at (556, 226), the client area inside it.
    EXPECT_EQ(Number("window_get_x", {}), 560);
    EXPECT_EQ(Number("window_get_y", {}), 250);
    EXPECT_EQ(Number("window_get_height", {}), 600);
}

TEST_F(DisplayBuiltins, VisibleRectsClipToEachMonitorsWorkArea) {
    platform.workAreas = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    EXPECT_EQ(Reals(CallDrawBuiltin("window_get_visible_rects", {1800, 100, 2000, 300})),
              (std::vector<double>{1800, 100, 1920, 300, 0, 0, 1920, 1040,  //
                                   1920, 100, 2000, 300, 1920, 0, 3200, 1024}));
    // Off every monitor: zeros in the first four places of each group.
    EXPECT_EQ(Reals(CallDrawBuiltin("window_get_visible_rects", {-500, -500, -10, -10})),
              (std::vector<double>{0, 0, 0, 0, 0, 0, 1920, 1040, 0, 0, 0, 0, 1920, 0, 3200, 1024}));
    // Touching edges do not overlap.
    EXPECT_EQ(Reals(CallDrawBuiltin("window_get_visible_rects", {3200, 0, 3300, 10}))[8], 0);
}

}  // namespace
