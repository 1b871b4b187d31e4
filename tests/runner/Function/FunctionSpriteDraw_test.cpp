// The sprite and background drawing built-ins and the sprite direct entries: which frame they draw
// for the calling instance, their refusals and messages, and backgrounds drawn as sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "runner/Sprite/SpriteFixture.h"

namespace {

using sprite_test::BuiltinReports;

class SpriteDrawBuiltins : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        Function_Draw_Register();
        // Three solid 8 x 8 frames, each with a texture of its own.
        std::vector<uint32_t> pixels(8 * 3 * 8, 0xFFFFFFFFu);
        sprite = Sprite_CreateEmpty();
        Sprite_Get(sprite)->LoadFromPixels(pixels.data(), 8 * 3, 8, 3, false, false, false, 0, 0, true);
        self = new CInstance(10, 20, 100001, -1, false);
        self->sprite_index = sprite;
        draw.Clear();
    }
    void TearDown() override {
        delete self;
        SpriteFixture::TearDown();
    }
    // The built-in called by name for `self`; its result released.
    void Call(const char* name, std::vector<double> args) {
        int id = -1;
        ASSERT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            ScriptValue_MakeReal(&values[i], args[i]);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(self, nullptr, &result, static_cast<int>(values.size()), id, values.data());
        ScriptValue_Release(&result);
    }
    // The frame of the sprite each recorded texture draw used, in order (-1: none of its frames).
    std::vector<int32_t> FramesDrawn(int32_t index) const {
        std::vector<int32_t> frames;
        const CSprite* s = Sprite_Get(index);
        for (const RecordingDraw::Call& c : draw.calls) {
            int32_t slot = c.name == "AllocVertices" ? c.b : c.texture.PixelSlot();
            if (c.name.rfind("Texture", 0) != 0 && c.name != "AllocVertices") continue;
            int32_t frame = -1;
            for (int32_t f = 0; f < s->frameCount; ++f)
                if (s->GetTextureRef(f).PixelSlot() == slot) frame = f;
            frames.push_back(frame);
        }
        return frames;
    }
    int32_t sprite = -1;
    CInstance* self = nullptr;
};

TEST_F(SpriteDrawBuiltins, ANegativeFrameIsTheCallersImageIndex) {
    const struct {
        float imageIndex;
        int32_t builtinFrame;  // floor, then wrapped by the sprite
        int32_t directFrame;   // truncated
    } cases[] = {
        {2.7f, 2, 2},
        {-0.5f, 2, 0},  // the built-in passes -1 (the last frame); the direct entry 0
        {1.0f, 1, 1},
        {4.2f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageIndex);
        self->image_index = c.imageIndex;
        draw.Clear();
        Call("draw_sprite", {double(sprite), -1, 0, 0});
        Call("draw_sprite_ext", {double(sprite), -1, 0, 0, 1, 1, 0, 16777215, 1});
        EXPECT_EQ(FramesDrawn(sprite), (std::vector<int32_t>{c.builtinFrame, c.builtinFrame}));
        draw.Clear();
        draw_sprite_direct(self, sprite, -1, 0, 0);
        draw_sprite_ext_direct(self, sprite, -1, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        draw_sprite_part_direct(self, sprite, -1, 0, 0, 4, 4, 0, 0);
        EXPECT_EQ(FramesDrawn(sprite), (std::vector<int32_t>(3, c.directFrame)));
    }
    // An explicit frame is the sprite's to wrap; the instance does not enter into it.
    draw.Clear();
    Call("draw_sprite_stretched", {double(sprite), 4, 0, 0, 16, 16});
    EXPECT_EQ(FramesDrawn(sprite), (std::vector<int32_t>{1}));
}

TEST_F(SpriteDrawBuiltins, MissingSpritesAreReportedByTheBuiltinsOnly) {
    const struct {
        const char* name;
        std::vector<double> args;
    } cases[] = {
        {"draw_sprite", {-1, 0, 0, 0}},
        {"draw_sprite_ext", {99, 0, 0, 0, 1, 1, 0, 0, 1}},
        {"draw_sprite_part", {99, 0, 0, 0, 1, 1, 0, 0}},
        {"draw_sprite_tiled", {99, 0, 0, 0}},
        {"draw_sprite_pos", {99, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        BuiltinReports().clear();
        Call(c.name, c.args);
        EXPECT_EQ(BuiltinReports(), std::vector<std::string>{"Trying to draw non-existing sprite."})
            << c.name;
    }
    self->sprite_index = -1;
    BuiltinReports().clear();
    Call("draw_self", {});
    EXPECT_EQ(BuiltinReports(), std::vector<std::string>{"Trying to draw non-existing sprite."});

    // The direct entries draw nothing for such an index, silently.
    BuiltinReports().clear();
    draw_sprite_direct(self, 99, 0, 0, 0);
    draw_sprite_ext_direct(self, -1, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    draw_sprite_part_direct(nullptr, 99, -1, 0, 0, 1, 1, 0, 0);
    EXPECT_TRUE(BuiltinReports().empty());
    EXPECT_TRUE(draw.calls.empty());
}

TEST_F(SpriteDrawBuiltins, PartGeneralAndQuadrilateralRefuseOtherKinds) {
    CSprite* s = Sprite_Get(sprite);
    const struct {
        int32_t kind;
        const char* name;
        std::vector<double> args;
        const char* report;
    } cases[] = {
        {SPRITE_KIND_SKELETON,
         "draw_sprite_part",
         {double(sprite), 0, 0, 0, 1, 1, 0, 0},
         "draw_sprite_part: not supported for skeleton based sprites"},
        {SPRITE_KIND_VECTOR,
         "draw_sprite_part_ext",
         {double(sprite), 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1},
         "draw_sprite_part_ext: not supported for vector sprites"},
        {SPRITE_KIND_VECTOR,
         "draw_sprite_general",
         {double(sprite), 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1},
         "draw_sprite_general: not supported for vector sprites"},
        {SPRITE_KIND_SKELETON,
         "draw_sprite_pos",
         {double(sprite), 0, 0, 0, 1, 0, 1, 1, 0, 1, 1},
         "draw_sprite_pos: not supported for skeleton based sprites"},
    };
    for (const auto& c : cases) {
        BuiltinReports().clear();
        draw.Clear();
        s->kind = c.kind;
        Call(c.name, c.args);
        s->kind = SPRITE_KIND_BITMAP;
        EXPECT_EQ(BuiltinReports(), std::vector<std::string>{c.report}) << c.name;
        EXPECT_TRUE(draw.calls.empty()) << c.name;
    }
}

TEST_F(SpriteDrawBuiltins, QuadrilateralsWrapTheirFrameFromTheEnd) {
    self->image_index = 1.0f;  // not consulted
    Call("draw_sprite_pos", {double(sprite), -1, 0, 0, 8, 0, 8, 8, 0, 8, 0.5});
    EXPECT_EQ(FramesDrawn(sprite), (std::vector<int32_t>{2}));
}

TEST_F(SpriteDrawBuiltins, DrawSelfDrawsTheInstanceAsItsDefaultDrawing) {
    self->image_index = 1.9f;
    self->image_xscale = 2.0f;
    self->image_angle = 90.0f;
    self->image_blend = 0x00FF00;
    self->image_alpha = 0.5f;
    Call("draw_self", {});
    ASSERT_EQ(draw.calls.size(), 1u);
    const RecordingDraw::Call& c = draw.calls[0];
    EXPECT_EQ(c.name, "TextureDrawExt");
    EXPECT_EQ(FramesDrawn(sprite), (std::vector<int32_t>{1}));
    // origin x and y, x, y, scales, angle (radians), colour, alpha
    EXPECT_EQ(c.args[2], 10);
    EXPECT_EQ(c.args[3], 20);
    EXPECT_EQ(c.args[4], 2);
    EXPECT_NEAR(c.args[6], 1.5707963, 1e-6);
    EXPECT_EQ(c.args[7], 0x00FF00);
    EXPECT_EQ(c.args[8], 0.5);
    EXPECT_EQ(g_DrawingInstance, nullptr);
}

TEST_F(SpriteDrawBuiltins, BackgroundsDrawAsFrameZeroOfASpriteWithVersion2Data) {
    GameVersion2 = true;
    self->image_index = 2.0f;
    Call("draw_background", {double(sprite), 5, 6});
    Call("draw_background_stretched", {double(sprite), 5, 6, 16, 16});
    EXPECT_EQ(FramesDrawn(sprite), (std::vector<int32_t>{0, 0}));
    // Sprite kinds are not tested on this path.
    Sprite_Get(sprite)->kind = SPRITE_KIND_VECTOR;
    BuiltinReports().clear();
    Call("draw_background_part", {double(sprite), 0, 0, 4, 4, 0, 0});
    Sprite_Get(sprite)->kind = SPRITE_KIND_BITMAP;
    EXPECT_TRUE(BuiltinReports().empty());

    Call("draw_background", {99, 0, 0});
    EXPECT_EQ(BuiltinReports(), std::vector<std::string>{"Trying to draw non-existing background."});

    // Version-1 data: the index names a background.
    GameVersion2 = false;
    Background_Init();
    int32_t back = Background_CreateEmpty();
    Background_Get(back)->CreateColour(16, 16, 0xFFFFFF, true);
    draw.Clear();
    BuiltinReports().clear();
    Call("draw_background_ext", {double(back), 1, 2, 1, 1, 0, 16777215, 1});
    Call("draw_background", {double(back + 1), 0, 0});
    ASSERT_EQ(draw.calls.size(), 1u);
    EXPECT_EQ(draw.calls[0].texture.PixelSlot(), Background_Get(back)->GetTextureRef().PixelSlot());
    EXPECT_EQ(BuiltinReports(), std::vector<std::string>{"Trying to draw non-existing background."});
}

TEST_F(SpriteDrawBuiltins, TiledRowsCoverTheRunningRoom) {
    auto* room = new CLiveRoom();
    room->width = 40;
    room->height = 24;
    Run_SetCurrentRoom(room);
    Call("draw_sprite_tiled", {double(sprite), 0, 3, 3});
    ASSERT_FALSE(draw.calls.empty());
    const RecordingDraw::Call& c = draw.calls[0];
    EXPECT_EQ(c.name, "TextureDrawTiled");
    // ..., tile both ways, area left, top, width, height, colour, alpha
    EXPECT_EQ(std::vector<double>(c.args.end() - 6, c.args.end()),
              (std::vector<double>{0, 0, 40, 24, 16777215, 1}));
}

}  // namespace
