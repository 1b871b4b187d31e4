// Sprite, background and font built-ins: what they do with the image tables, files in the sandbox
// and the device's textures.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Background/Background_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "runner/IO/FileSandbox.h"
#include "runner/Resource/ResourceTestSupport.h"
#include "runner/Sprite/ImageTestSupport.h"

namespace {
using restest::Call;
using restest::Num;
using restest::Val;
namespace fs = std::filesystem;

std::vector<int32_t>& Prefetched() {
    static std::vector<int32_t> slots;
    return slots;
}

// A one-row array of the values.
Val Row(std::initializer_list<Val> items) {
    Val v;
    ScriptValue_MakeKind(&v.v, ValueKind::Array);
    v.v.arr = ScriptArray_Create(&v.v);
    int32_t i = 0;
    for (const Val& item : items)
        ScriptArray_SetElement(&v.v, &item.v, i++);
    return v;
}

class ImageBuiltins : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        char pattern[] = "/tmp/resimg_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = fs::canonical(pattern);
        fs::create_directories(top / "save");
        saveEnv.emplace("PLOVIK_SAVE_ROOT", (top / "save").c_str());
        LoadSave_SetBundleRoot(top.c_str());
        GetSavePrePend();
        Sprite_InstallServices();
        Prefetched().clear();
        Resource_GraphicsServices().prefetchTexture = [](int32_t slot) { Prefetched().push_back(slot); };
        game.objects = {world::MakeObject("thing")};
        game.rooms = {world::MakeRoom("rm")};
    }
    void TearDown() override {
        ResourceTest::TearDown();
        saveEnv.reset();
        fs::remove_all(top);
    }
    // A loaded sprite of `frames` frames, 4 x 2 pixels each, made at run time.
    static int32_t PixelSprite(int frames, uint32_t colour = 0xFFFF0000u) {
        const int32_t index = Sprite_CreateEmpty();
        std::vector<uint32_t> pixels(static_cast<size_t>(4 * frames * 2), colour);
        Sprite_Get(index)->LoadFromPixels(pixels.data(), 4 * frames, 2, frames, true, false, false, 0, 0,
                                          true);
        return index;
    }
    void PutFile(const std::string& name, const std::string& bytes) {
        std::ofstream(top / name, std::ios::binary) << bytes;
    }

    fs::path top;
    std::optional<file_test::ScopedEnv> saveEnv;
};

TEST_F(ImageBuiltins, SpriteFilesCapturesAndFlags) {
    Ready();
    // Remove background 0.9 reads as the integer 0: the corner colour stays.
    std::vector<uint32_t> pixels(4 * 2, 0xFF00FF00u);
    PutFile("hero.png", image_test::PngFromPixels(4, 2, pixels));
    const double hero = Num("sprite_add", {"hero.png", 1, 0.9, 0, 1, 1});
    ASSERT_GE(hero, 0);
    CSprite* sprite = Sprite_Get(static_cast<int32_t>(hero));
    std::unique_ptr<CBitmap32> frame(sprite->GetFrameBitmap(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixels()[4], 0xFF00FF00u);
    EXPECT_EQ(Num("sprite_get_xoffset", {hero}), 1);
    EXPECT_EQ(Num("sprite_get_precise", {hero}), 0) << "the short list adds imprecise sprites";
    EXPECT_EQ(Num("sprite_get_preload", {hero}), 1);
    EXPECT_EQ(Num("sprite_add", {"missing.png", 1, 0, 0, 0, 0}), -1);

    // A capture that yields nothing still gives a new empty sprite.
    const double captured = Num("sprite_create_from_screen", {0, 0, 8, 8, 0, 0, 0, 0});
    EXPECT_TRUE(Sprite_Exists(static_cast<int32_t>(captured)));
    EXPECT_EQ(Num("sprite_get_number", {captured}), 0);

    // A vector sprite: duplicate reports and answers nothing; assign and merge check kinds in order.
    const int32_t vector = PixelSprite(1);
    Sprite_Get(vector)->kind = SPRITE_KIND_VECTOR;
    const int32_t skeleton = PixelSprite(1);
    Sprite_Get(skeleton)->kind = SPRITE_KIND_SKELETON;
    EXPECT_EQ(Call("sprite_duplicate", {vector}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("sprite_duplicate", {skeleton}).kind(), ValueKind::Undefined);
    Call("sprite_assign", {skeleton, vector});
    Call("sprite_merge", {hero, skeleton});
    Call("sprite_set_precise", {vector, 1});
    EXPECT_EQ(
        TakeReports(),
        (std::vector<std::string>{
            "sprite_duplicate: not supported for vector sprites",
            "sprite_duplicate: not supported for skeleton based sprites",
            "sprite_assign: not supported for vector sprites - source sprite is a vector sprite",
            "sprite_merge: not supported for skeleton based sprites - source sprite is a skeleton sprite",
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
            "generated"}));
    const double copy = Num("sprite_duplicate", {hero});
    EXPECT_EQ(Num("sprite_get_width", {copy}), 4);

    // A new offset marks the box of every instance showing the sprite, deactivated ones too.
    EnterRoomQuietly(0);
    CInstance* shown = CurrentRoom->CreateInstance(0, 0, 0);
    shown->sprite_index = static_cast<int32_t>(hero);
    shown->bboxDirty = false;
    CurrentRoom->RemoveActive(shown);
    shown->deactivated = true;
    CurrentRoom->AppendDeactivated(shown);
    Call("sprite_set_offset", {hero, 2, 1});
    EXPECT_TRUE(shown->bboxDirty);
    EXPECT_EQ(sprite->xOrigin, 2);

    // sprite_save writes the frame as a PNG in the save area; a strip puts the frames side by side.
    const int32_t two = PixelSprite(2);
    Call("sprite_save", {hero, 0, "out/hero.png"});
    Call("sprite_save_strip", {two, "strip.png"});
    for (const auto& [file, width] : {std::pair<const char*, int32_t>{"out/hero.png", 4}, {"strip.png", 8}}) {
        std::ifstream in(top / "save" / file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int32_t w = 0, h = 0;
        ASSERT_TRUE(
            ReadPNG_GetSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h, false))
            << file;
        EXPECT_EQ(w, width) << file;
        EXPECT_EQ(h, 2) << file;
    }
    EXPECT_FALSE(fs::exists(top / "strip.png")) << "nothing beside the game data";
}

TEST_F(ImageBuiltins, PrefetchWalksFramesAndArrays) {
    Ready();
    for (int i = 0; i < 3; ++i)
        Sprite_CreateEmpty();
    const int32_t three = PixelSprite(2);
    ASSERT_EQ(three, 3);
    const int32_t vector = PixelSprite(1);
    Sprite_Get(vector)->kind = SPRITE_KIND_VECTOR;
    std::vector<int32_t> slots;
    for (int f = 0; f < 2; ++f)
        slots.push_back(Sprite_Get(three)->GetTextureRef(f).PixelSlot());

    trace.out.clear();
    EXPECT_EQ(Num("sprite_prefetch_multi", {Row({3, "s", 99})}), 0);
    EXPECT_EQ(Prefetched(), slots);
    EXPECT_EQ(trace.out,
              "sprite_prefetch_multi: array entry 1 has wrong type\n"
              "sprite_prefetch_multi: Sprite id 99 not found\n");

    struct Case {
        const char* name;
        Val argument;
        double result;
        const char* log;
    };
    Val twoRows = Row({3});
    ScriptArray_SetElement(&twoRows.v, &twoRows.v, ARRAY_ROW_STRIDE);  // (any value in row 1)
    const Case cases[] = {
        {"sprite_prefetch_multi", twoRows, -1, "sprite_prefetch_multi: array parameter invalid\n"},
        {"sprite_flush_multi", 3, -1, "sprite_flush_multi: parameter should be array of sprite indices\n"},
        {"sprite_flush_multi", Row({vector, 3}), -1,
         "sprite_flush_multi: not supported for vector sprites (sprite id 4)\n"},
        {"sprite_prefetch", 99, 0, "sprite_prefetch: Sprite id 99 not found\n"},
        {"sprite_flush", vector, -1, "sprite_flush: not supported for vector sprites (sprite id 4)\n"},
        {"background_flush", 7, 0, "background_prefetch: Background id 7 not found\n"},
        {"background_prefetch_multi", Row({7}), 0, "background_prefetch_multi: Background id 7 not found\n"},
    };
    for (const Case& c : cases) {
        trace.out.clear();
        Prefetched().clear();
        EXPECT_EQ(Num(c.name, {c.argument}), c.result) << c.name;
        EXPECT_EQ(trace.out, c.log) << c.name;
        EXPECT_TRUE(Prefetched().empty()) << c.name;
    }
}

TEST_F(ImageBuiltins, OlderListsAndUnsupportedRows) {
    Ready();
    GameData_Generation = 700;
    Function_Clear();
    ResourceFunctions_Register();
    std::vector<uint32_t> pixels(4, 0xFF0000FFu);
    PutFile("a.png", image_test::PngFromPixels(2, 2, pixels));
    const int32_t sprite = PixelSprite(1);
    EXPECT_EQ(Num("sprite_replace_alpha", {sprite, "a.png", 1, 0, 0, 0, 0}), -1) << "even when it reloaded";
    EXPECT_EQ(Num("sprite_get_width", {sprite}), 2);
    const double added = Num("sprite_add_alpha", {"a.png", 1, 0, 1, 0, 0});
    EXPECT_GE(added, 0);

    GameData_Generation = 800;
    Function_Clear();
    ResourceFunctions_Register();
    trace.out.clear();
    EXPECT_EQ(Num("sprite_add_sprite", {0}), -1);
    EXPECT_EQ(Num("background_replace_background", {0, 0}), -1);
    EXPECT_EQ(trace.out, "unsupported function\nunsupported function\n");
}

TEST_F(ImageBuiltins, BackgroundsMadeAtRunTime) {
    Ready();
    const int32_t before = Background_GetCount();
    const double gradient = Num("background_create_gradient", {4, 2, 0x0000FF, 0xFF0000, 0});
    EXPECT_EQ(Background_GetCount(), before + 1) << "one background made";
    CBackground* b = Background_Get(static_cast<int32_t>(gradient));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->GetBitmap(), nullptr);
    EXPECT_EQ(b->GetWidth(), 4);
    const uint32_t* px = b->GetBitmap()->GetPixels();
    EXPECT_NE(px[0], px[3]) << "the gradient runs across the image";

    // A failed capture still gives a new empty background; a working one fills it.
    const double empty = Num("background_create_from_screen", {0, 0, 3, 3, 0, 0});
    EXPECT_TRUE(Background_Exists(static_cast<int32_t>(empty)));
    EXPECT_EQ(Num("background_get_width", {empty}), 0);
    Resource_GraphicsServices().screenToBitmap = [](int32_t, int32_t, int32_t w, int32_t h) {
        return new CBitmap32(w, h, 0x00FF00);
    };
    const double shot = Num("background_create_from_screen", {0, 0, 3, 5, 0, 0});
    EXPECT_EQ(Num("background_get_height", {shot}), 5);

    const double colour = Num("background_create_colour", {2, 2, 0xFFFFFF});
    EXPECT_EQ(Num("background_get_preload", {colour}), 1);
    Call("background_save", {colour, "bg.png"});
    EXPECT_TRUE(fs::exists(top / "save" / "bg.png"));
    EXPECT_EQ(Num("background_duplicate", {colour}), colour + 1);
    EXPECT_EQ(Num("background_delete", {colour}), 1);
    EXPECT_EQ(Num("background_exists", {colour}), 0);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(ImageBuiltins, SpriteFontsReplacedAndDeleted) {
    Ready();
    const int32_t letters = PixelSprite(3);
    const double font = Num("font_add_sprite", {letters, 65, 1, 1});
    ASSERT_GE(font, 0);
    const CFontWq* original = Font_Get(static_cast<int32_t>(font));
    ASSERT_NE(original, nullptr);

    // An existing font and a missing sprite: reported, nothing changes.
    EXPECT_EQ(Num("font_replace_sprite", {font, 40, 48, 1, 0}), 0);
    EXPECT_EQ(Font_Get(static_cast<int32_t>(font)), original);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to replace font from non-existing sprite."});

    // A deleted slot: reported, and the replacement fills the slot all the same.
    EXPECT_EQ(Num("font_delete", {font}), 1);
    EXPECT_EQ(Num("font_replace_sprite", {font, letters, 48, 1, 0}), 1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to replace non-existing font."});
    EXPECT_EQ(Num("font_exists", {font}), 1);
    EXPECT_EQ(Num("font_get_size", {99}), 0);
    EXPECT_EQ(Num("font_get_first", {99}), -1);
}

}  // namespace
