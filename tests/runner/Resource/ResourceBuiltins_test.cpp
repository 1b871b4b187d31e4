#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Constant.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Class.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sound/Sound.h"
#include "runner/Resource/ResourceTestSupport.h"
#include "support/SoundFixtures.h"

namespace {
using restest::Call;
using restest::Num;
using restest::Text;
using restest::Val;
using world::MakeObject;
using world::MakeRoom;

enum Obj { kA, kB, kC, kShared };

Val NullText() {
    Val v;
    ScriptValue_SetString(&v.v, nullptr);
    return v;
}

// Same kind, and the same number or text (a null text only equals a null text).
::testing::AssertionResult SameValue(const Val& got, const Val& want) {
    if (got.kind() != want.kind())
        return ::testing::AssertionFailure()
               << "kind " << static_cast<int>(got.kind()) << ", expected " << static_cast<int>(want.kind());
    if (got.kind() == ValueKind::Real && got.real() != want.real())
        return ::testing::AssertionFailure() << got.real() << ", expected " << want.real();
    if (got.kind() == ValueKind::String) {
        const char* g = ScriptValue_GetText(&got.v);
        const char* w = ScriptValue_GetText(&want.v);
        if ((g == nullptr) != (w == nullptr) || (g && strcmp(g, w) != 0))
            return ::testing::AssertionFailure() << (g ? g : "<null>") << ", expected " << (w ? w : "<null>");
    }
    return ::testing::AssertionSuccess();
}

class ResourceBuiltins : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        gamedata::Object a = MakeObject("obj_a");
        a.sprite = 4;
        a.solid = true;
        a.depth = -3;
        gamedata::Object shared = MakeObject("shared");
        shared.usesPhysics = true;
        game.objects = {a, MakeObject("obj_b", kA), MakeObject("obj_c", kB), shared};
        game.rooms = {MakeRoom("rm")};
        game.scripts = {{true, "scr", 1}};
        game.timelines = {{true, "tl", {}}};
        gamedata::Sprite sprite;
        sprite.name = "shared";
        sprite.width = sprite.height = 4;
        gamedata::Path path;
        path.name = "pth";
        path.points = {{0, 0, 100}, {100, 0, 50}};
        path.closed = false;
        game.sprites = {sprite};
        game.paths = {path};
    }
};

TEST_F(ResourceBuiltins, MissingResourcesAnswerTheirNeutralValues) {
    Ready();
    struct Case {
        const char* name;
        std::vector<Val> args;
        Val expected;
    };
    const Val undefinedText("<undefined>");
    const Case cases[] = {
        {"sprite_exists", {99}, 0},
        {"sprite_get_name", {99}, undefinedText},
        {"sprite_get_number", {99}, -1},
        {"sprite_get_precise", {-1}, -1},
        {"sprite_get_bbox_mode", {99}, -1},
        {"sprite_delete", {99}, -1},
        {"sprite_duplicate", {99}, -1},
        {"background_get_width", {0}, -1},
        {"background_get_smooth", {0}, -1},
        {"background_name", {0}, undefinedText},
        {"font_get_size", {0}, 0},
        {"font_get_first", {0}, -1},
        {"font_get_last", {0}, -1},
        {"font_get_bold", {0}, 0},
        {"font_get_fontname", {0}, NullText()},
        {"path_get_length", {99}, -1},
        {"path_get_closed", {99}, 0},
        {"path_get_point_x", {99, 0}, -1},
        {"path_get_time", {99, 0.5}, -1},
        {"script_exists", {99}, 0},
        {"script_get_name", {99}, undefinedText},
        {"script_get_text", {99}, NullText()},
        {"timeline_size", {99}, -1},
        {"timeline_max_moment", {99}, -1},
        {"object_get_sprite", {99}, -1},
        {"object_get_parent", {99}, -1},
        {"object_get_solid", {99}, 0},
        {"object_get_physics", {99}, 0},
        {"object_get_name", {99}, undefinedText},
        {"object_is_ancestor", {99, 0}, 0},
        {"room_exists", {99}, 0},
        {"room_get_name", {99}, undefinedText},
        {"room_duplicate", {99}, -1},
        {"room_instance_add", {99, 1, 2, 0}, -1},
        {"sound_exists", {0}, 0},
        {"sound_get_name", {0}, undefinedText},
        {"sound_get_kind", {0}, -1},
        {"sound_get_preload", {0}, 0},
        {"sound_add", {"snd.wav", 0, 1}, -1},
        {"sound_replace", {0, "snd.wav", 0, 1}, 0},
        {"asset_get_type", {"nothing"}, -1},
        {"asset_get_index", {"nothing"}, -1},
    };
    for (const Case& c : cases) {
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id)) << c.name;
        std::vector<ScriptValue> raw;
        for (const Val& a : c.args)
            raw.push_back(a.v);
        Val result;
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id, raw.data());
        EXPECT_TRUE(SameValue(result, c.expected)) << c.name;
    }
    EXPECT_TRUE(TakeReports().empty()) << "getters and silent misses report nothing";
}

TEST_F(ResourceBuiltins, MissingResourcesReportTheirTexts) {
    Ready();
    struct Case {
        const char* name;
        std::vector<Val> args;
        std::vector<std::string> reports;
        double result;  // NAN: the result stays undefined
    };
    const double untouched = NAN;
    const Case cases[] = {
        {"background_delete", {3}, {"Trying to delete non-existing background."}, 0},
        {"background_duplicate", {3}, {"Trying to duplicate non-existing background."}, -1},
        {"background_replace", {3, "x.png", 0, 0}, {"Trying to replace non-existing background."}, 0},
        {"background_save", {3, "x.png"}, {"Trying to save non-existing background bitmap."}, untouched},
        {"background_assign", {3, 4}, {"Error assigning a background."}, untouched},
        {"font_delete", {3}, {"Trying to delete non-existing font."}, 0},
        {"font_replace", {3, "f.ttf", 10, 0, 0, 32, 127}, {"Trying to replace non-existing font."}, 0},
        {"font_add_sprite", {7, 32, 1, 0}, {"Trying to create font from non-existing sprite."}, -1},
        {"font_add_sprite_ext", {7, "ab", 1, 0}, {"Trying to create font from non-existing sprite."}, -1},
        {"path_duplicate", {9}, {"Trying to duplicate non-existing path."}, 0},
        {"path_delete", {9}, {"Trying to delete non-existing path."}, 0},
        {"path_append",
         {9, 0},
         {"Appending to non-existing path.", "Appending a non-existing path."},
         untouched},
        {"path_append", {0, 9}, {}, untouched},
        {"timeline_delete", {9}, {"Trying to delete non-existing timeline."}, 0},
        {"object_delete", {99}, {"Trying to delete non-existing object."}, 0},
        {"room_assign", {0, 99}, {"Error assigning a room."}, untouched},
        {"room_tile_add", {0, 7, 0, 0, 16, 16, 0, 0, 0}, {"Background does not exist."}, -1},
        {"sound_delete", {4}, {"Trying to delete non-existing sound."}, 0},
        {"audio_delete", {4}, {"Trying to delete non-existing sound."}, 0},
        {"sprite_assign", {0, 9}, {"Cannot assign to or from non-existing sprite"}, untouched},
        {"sprite_merge", {9, 0}, {"Cannot merge to or from non-existing sprite"}, untouched},
        {"script_execute", {5, 1, 2}, {"Trying to execute non-existing script."}, untouched},
    };
    for (const Case& c : cases) {
        int id = -1;
        ASSERT_TRUE(Function_Find(c.name, &id)) << c.name;
        std::vector<ScriptValue> raw;
        for (const Val& a : c.args)
            raw.push_back(a.v);
        Val result;
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id, raw.data());
        EXPECT_EQ(TakeReports(), c.reports) << c.name;
        if (std::isnan(c.result))
            EXPECT_EQ(result.kind(), ValueKind::Undefined) << c.name;
        else
            EXPECT_TRUE(SameValue(result, c.result)) << c.name;
    }
}

TEST_F(ResourceBuiltins, WrongArgumentKindsAreReportedByName) {
    Ready();
    ScriptValue array;
    ScriptValue_SetUndefined(&array);
    ScriptValue_MakeKind(&array, ValueKind::Array);
    array.arr = ScriptArray_Create(&array);
    Val arrayValue = Val::Of(&array);
    ScriptValue_Release(&array);
    Call("object_get_sprite", {arrayValue});
    EXPECT_EQ(errors.last(), "object_get_sprite argument 1 incorrect type (2) expecting a Number (QZGI32)");
    Call("room_set_caption", {0, 5});
    EXPECT_EQ(errors.last(), "room_set_caption argument 2 incorrect type (0) expecting a String (QZGS)");
    Call("path_get_x", {0, "half"});
    EXPECT_EQ(errors.last(), "path_get_x argument 2 incorrect type (1) expecting a Number (QZGF)");
    Call("object_set_visible", {0, "yes"});
    EXPECT_EQ(errors.last(), "object_set_visible argument 2 incorrect type (1) expecting a Number (QZGB)");
}

TEST_F(ResourceBuiltins, ObjectParentsAncestorsAndFlags) {
    Ready();
    EXPECT_EQ(Num("object_is_ancestor", {kC, kA}), 1) << "a grandparent";
    EXPECT_EQ(Num("object_is_ancestor", {kA, kA}), 0) << "the object itself is not compared";
    EXPECT_EQ(Num("object_is_ancestor", {kA, kC}), 0);

    Call("object_set_parent", {kA, kC});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Creating a cycle in the parent relation."});
    EXPECT_EQ(Num("object_get_parent", {kA}), -1) << "nothing changed";
    Call("object_set_parent", {kA, 42});
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Setting a non-existing parent."});

    // Moving obj_c under `shared`: its instances leave obj_a's and obj_b's all-instance lists and
    // events are looked up through the new parent.
    EnterRoomQuietly(0);
    CInstance* c = CurrentRoom->CreateInstance(0, 0, kC);
    ASSERT_EQ(Object_AllInstances(kA)->count, 1);
    Call("object_set_parent", {kC, kShared});
    EXPECT_EQ(Num("object_get_parent", {kC}), kShared);
    EXPECT_EQ(Object_Data(kC)->parent, Object_Data(kShared));
    EXPECT_EQ(Object_AllInstances(kA)->count, 0);
    EXPECT_EQ(Object_AllInstances(kShared)->count, 1);
    EXPECT_EQ(Num("object_is_ancestor", {kC, kShared}), 1);
    CurrentRoom->DeleteInstance(c);
    EXPECT_EQ(Object_AllInstances(kShared)->count, 0);
    Call("object_set_parent", {kB, -1});
    EXPECT_EQ(Num("object_get_parent", {kB}), -1);
    EXPECT_TRUE(TakeReports().empty());

    // Flags and fields as 1 or 0.
    EXPECT_EQ(Num("object_get_solid", {kA}), 1);
    EXPECT_EQ(Num("object_get_visible", {kA}), 1);
    EXPECT_EQ(Num("object_get_depth", {kA}), -3);
    EXPECT_EQ(Num("object_get_sprite", {kA}), 4);
    EXPECT_EQ(Num("object_get_physics", {kShared}), 1);
    Call("object_set_solid", {kA, 0});
    Call("object_set_persistent", {kA, 0.6});
    Call("object_set_collisions", {kA, 0});
    Call("object_set_depth", {kA, 12.7});
    EXPECT_EQ(Num("object_get_solid", {kA}), 0);
    EXPECT_EQ(Num("object_get_persistent", {kA}), 1) << "a bool argument: above 0.5";
    EXPECT_EQ(Object_Data(kA)->flags & OBJECT_FLAG_COLLISIONS_ENABLED, 0);
    EXPECT_EQ(Num("object_get_depth", {kA}), 12);

    trace.out.clear();
    Call("object_event_add", {kA, 0, 0, 0});
    EXPECT_EQ(trace.out, "object_event_add :: deprecated function\n");
    EXPECT_EQ(Num("object_add", {}), 4);
    EXPECT_EQ(Text("object_get_name", {4}), "__newobject4");
    EXPECT_EQ(Num("object_delete", {4}), 1);
    EXPECT_EQ(Num("object_exists", {4}), 0);
}

TEST_F(ResourceBuiltins, RoomDefinitionsChange) {
    Ready();
    Call("room_set_view", {0, 8, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, kA});
    EXPECT_FALSE(Room_Get(0)->views[7].enabled) << "view 8 is outside the room";
    Call("room_set_view", {0, 1, 1, 10.5, 20, 300, 200, 5, 6, 7, 8, 9, 10, 11, 12, kA});
    const RoomView& v = Room_Get(0)->views[1];
    EXPECT_TRUE(v.enabled);
    EXPECT_EQ(v.xview, 10.5f);
    EXPECT_EQ(v.wview, 300.0f);
    EXPECT_EQ(v.hport, 8);
    EXPECT_EQ(v.vspeed, 12);
    EXPECT_EQ(v.object, kA);

    Call("room_set_background", {0, 2, 1, 0, 3, 1.5, 2.5, 0, 1, 0.25, -1, 0.5});
    const RoomBackground& b = Room_Get(0)->backgrounds[2];
    EXPECT_TRUE(b.visible);
    EXPECT_EQ(b.index, 3);
    EXPECT_EQ(b.y, 2.5f);
    EXPECT_FALSE(b.htiled);
    EXPECT_EQ(b.vspeed, -1.0f);
    EXPECT_EQ(b.alpha, 0.5f);
    EXPECT_EQ(b.xscale, 1.0f);

    Call("room_set_caption", {0, "Hello"});
    EXPECT_STREQ(Room_Get(0)->caption, "Hello");
    Call("room_set_background_colour", {0, 0x123456, 0});
    EXPECT_EQ(Room_Get(0)->colour, 0x123456);
    EXPECT_FALSE(Room_Get(0)->showColour);

    Room_LastInstanceId = 100500;
    EXPECT_EQ(Num("room_instance_add", {0, 12.9, -3.5, kB}), 100501);
    Call("room_instance_clear", {0});
    ASSERT_EQ(Room_Get(0)->instanceDefs.size(), 1u) << "clearing leaves the definitions";
    EXPECT_EQ(Room_Get(0)->instanceDefs[0].x, 12);
    EXPECT_EQ(Room_Get(0)->instanceDefs[0].y, -3);

    // Tiles: the alpha clamped and put in the top byte of a white colour.
    const int32_t background = Background_CreateEmpty();
    Room_LastTileId = 7;
    EXPECT_EQ(Num("room_tile_add", {0, background, 1, 2, 16, 16, 5, 6, 100}), 8);
    EXPECT_EQ(Num("room_tile_add_ext", {0, background, 0, 0, 8, 8, 0, 0, 0, 2, 3, 0.5}), 9);
    EXPECT_EQ(Num("room_tile_add_ext", {0, background, 0, 0, 8, 8, 0, 0, 0, 1, 1, 2.0}), 10);
    EXPECT_EQ(Num("room_tile_add", {5, background, 0, 0, 8, 8, 0, 0, 0}), -1) << "a missing room, silently";
    const std::vector<RoomTileDef>& tiles = Room_Get(0)->tileDefs;
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(tiles[0].depth, 100);
    EXPECT_EQ(tiles[1].colour, 0x7FFFFFFFu);
    EXPECT_EQ(tiles[1].yscale, 3.0f);
    EXPECT_EQ(tiles[2].colour, 0xFFFFFFFFu);
    Call("room_tile_clear", {0});
    EXPECT_TRUE(Room_Get(0)->tileDefs.empty());
    EXPECT_TRUE(TakeReports().empty());

    EXPECT_EQ(Num("room_add", {}), 1);
    EXPECT_EQ(Num("room_duplicate", {0}), 2);
    EXPECT_STREQ(Room_Get(2)->caption, "Hello");
}

TEST_F(ResourceBuiltins, AssetTypesFollowTheirSearchOrder) {
    gamedata::Sound boom;
    boom.name = "snd_boom";
    game.sounds = {boom};
    Ready();
    const int32_t background = Background_CreateEmpty();
    (void)background;
    struct Case {
        const char* name;
        double type;
    };
    // A sound's name is a sound asset ("mus_theme" names none); shaders are not built yet
    // (Shader.h): "sh_glow" names no asset.
    for (const Case& c : {Case{"shared", 0}, Case{"obj_b", 0}, Case{"snd_boom", 2}, Case{"mus_theme", -1},
                          Case{"__newbackground0", 4}, Case{"pth", 5}, Case{"tl", 8}, Case{"scr", 6},
                          Case{"rm", 3}, Case{"sh_glow", -1}, Case{"Shared", -1}})
        EXPECT_EQ(Num("asset_get_type", {c.name}), c.type) << c.name;
    EXPECT_EQ(Num("asset_get_index", {"shared"}), 0) << "sprites come first for the index";
    EXPECT_EQ(Num("asset_get_index", {"obj_c"}), kC);
}

TEST_F(ResourceBuiltins, PathsAreEditedAndMeasured) {
    Ready();
    EXPECT_EQ(Num("path_get_length", {0}), 100);
    EXPECT_EQ(Num("path_get_number", {0}), 2);
    EXPECT_EQ(Num("path_get_point_speed", {0, 1}), 50);
    EXPECT_EQ(Num("path_get_point_x", {0, 5}), 0) << "a point out of range";
    EXPECT_EQ(Num("path_get_x", {0, 0.25}), 25);
    EXPECT_EQ(Num("path_get_time", {0, 0.1}), static_cast<float>(0.1 * Path_Get(0)->GetTime()));
    EXPECT_EQ(Num("path_get_closed", {0}), 0);

    EXPECT_EQ(Num("path_duplicate", {0}), 1);
    Call("path_add_point", {1, 100, 50, 100});
    Call("path_shift", {1, 10, 0});
    EXPECT_EQ(Num("path_get_point_x", {1, 2}), 110);
    Call("path_append", {0, 1});
    EXPECT_EQ(Num("path_get_number", {0}), 5);
    Call("path_assign", {1, 1});
    ASSERT_EQ(TakeReports(), std::vector<std::string>{"Error assigning a path."});
    EXPECT_NE(std::string(Error_GetLastErrorText()).find("ERROR: Can not assign a path to itself!"),
              std::string::npos)
        << "the self-assignment text comes first";
    EXPECT_EQ(Num("path_delete", {1}), 1);
    EXPECT_EQ(Num("path_exists", {1}), 0);
    Call("path_clear_points", {0});
    EXPECT_EQ(Num("path_get_number", {0}), 0);
}

// The legacy sound table (the game's options leave the audio engine off): the sounds the game
// data names, additions from files, replacements and deletions.
TEST_F(ResourceBuiltins, LegacySoundTable) {
    gamedata::Sound boom, none;
    boom.name = "snd_boom";
    boom.kind = 1;
    boom.groupOrPreload = 1;  // preload
    none.present = false;
    game.sounds = {none, none, boom};
    Ready();
    ASSERT_TRUE(Sound_Prepare());  // the hardware, as the start does
    EXPECT_EQ(Num("sound_exists", {2}), 1);
    EXPECT_EQ(Num("sound_exists", {0}), 0);
    EXPECT_EQ(Text("sound_get_name", {2}), "snd_boom");
    EXPECT_EQ(Num("sound_get_kind", {2}), 1);
    EXPECT_EQ(Num("sound_get_preload", {2}), 1);
    // A missing file: -1, and its slot stays behind holding a cleared sound.
    EXPECT_EQ(Num("sound_add", {"boom.wav", 1, 1}), -1);
    EXPECT_EQ(Num("sound_get_kind", {3}), -1);
    // A WAV file in a bundle folder of its own.
    char folder[] = "/tmp/soundadd_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    LoadSave_SetBundleRoot(folder);
    const std::vector<uint8_t> wav = soundfixture::SineWav(8000, 800, 440.0, 8000.0);
    const std::string path = std::string(folder) + "/beep.wav";
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(wav.data(), 1, wav.size(), f);
    fclose(f);
    EXPECT_EQ(Num("sound_add", {"beep.wav", 0, 1}), 4);
    EXPECT_EQ(Text("sound_get_name", {4}), "beep.wav");
    EXPECT_NE(Sound_Sample(4), nullptr) << "preloaded: its sample is made at once";
    EXPECT_EQ(Num("sound_replace", {2, "beep.wav", 0, 0}), 1);
    EXPECT_EQ(Text("sound_get_name", {2}), "snd_boom");
    EXPECT_EQ(Num("sound_get_kind", {2}), 0);
    EXPECT_EQ(Num("sound_get_preload", {2}), 0);
    EXPECT_EQ(Num("sound_delete", {2}), 1);
    EXPECT_EQ(Num("sound_exists", {2}), 0);
    EXPECT_EQ(Num("sound_delete", {2}), 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Trying to delete non-existing sound."});

    // With the new audio system the legacy edits leave the result alone and do nothing.
    Option_NewAudio = true;
    EXPECT_EQ(Call("sound_delete", {4}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Call("sound_add", {"x.wav", 0, 0}).kind(), ValueKind::Undefined);
    Option_NewAudio = false;
    remove(path.c_str());
    rmdir(folder);
}

}  // namespace
