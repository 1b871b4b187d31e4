// The skeleton built-ins as compiled code reaches them: by id, for a calling instance whose sprite
// is (or is not) a skeleton sprite.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_Table.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "runner/Runner/GameDataTestSupport.h"
#include "runner/Skeleton/SkeletonTestSupport.h"
#include "runner/Sprite/SpriteFixture.h"

namespace {

using namespace skeleton_test;
using sprite_test::BuiltinReports;
using Arg = std::variant<double, std::string>;

class SkeletonBuiltins : public sprite_test::SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        Function_Draw_Register();
        Put("hero.json", kSkeleton);
        Put("hero.atlas", kAtlas);
        Put("page.png", PagePng());
        hero = Sprite_Add("hero.json", 1, false, false, false, true, 0, 0);
        ASSERT_GE(hero, 0);
        std::vector<uint32_t> pixels(4 * 4, 0xFFFFFFFFu);
        bitmap = Sprite_CreateEmpty();
        Sprite_Get(bitmap)->LoadFromPixels(pixels.data(), 4, 4, 1, false, false, false, 0, 0, true);
        self = new CInstance(10, 20, 100001, -1, false);
        self->sprite_index = hero;
        list = DsList_Register(new CDS_List());
        map = DsMap_Register(new CDS_Map());
        draw.Clear();
    }
    void TearDown() override {
        delete self;
        SpriteFixture::TearDown();
    }
    // The built-in by id for `self`; its result as text ("" for a real) and number.
    std::pair<std::string, double> Call(const char* name, std::vector<Arg> args) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            if (auto* d = std::get_if<double>(&args[i]))
                ScriptValue_MakeReal(&values[i], *d);
            else
                ScriptValue_MakeString(&values[i], std::get<std::string>(args[i]).c_str());
        }
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(self, nullptr, &result, static_cast<int>(values.size()), id, values.data());
        std::pair<std::string, double> out{"", 0};
        if (result.Is(ValueKind::String))
            out.first = ScriptValue_GetText(&result);
        else if (result.Is(ValueKind::Real))
            out.second = result.real;
        ScriptValue_Release(&result);
        for (ScriptValue& v : values) ScriptValue_Release(&v);
        return out;
    }
    double Number(const char* name, std::vector<Arg> args) { return Call(name, std::move(args)).second; }
    std::string Text(const char* name, std::vector<Arg> args) { return Call(name, std::move(args)).first; }
    std::vector<std::string> ListTexts() const {
        std::vector<std::string> out;
        CDS_List* l = DsList_Get(list);
        for (int32_t i = 0; i < l->Size(); ++i) out.push_back(ScriptValue_GetText(l->GetItem(i)));
        return out;
    }

    int32_t hero = -1, bitmap = -1, list = -1, map = -1;
    CInstance* self = nullptr;
};

TEST_F(SkeletonBuiltins, WithoutASkeletonEachMemberGivesItsOwnAnswer) {
    self->sprite_index = bitmap;
    EXPECT_EQ(Number("skeleton_animation_set", {"walk"}), 0);
    EXPECT_EQ(Number("skeleton_animation_set_ext", {"walk", 1.0}), -1);
    EXPECT_EQ(Number("skeleton_animation_mix", {"walk", "jump", 0.5}), -1);
    EXPECT_EQ(Text("skeleton_animation_get", {}), "");
    EXPECT_EQ(Number("skeleton_animation_get_duration", {"walk"}), 0);
    EXPECT_EQ(Number("skeleton_skin_set", {"big"}), -1);
    EXPECT_EQ(Number("skeleton_attachment_set", {"hand", "hand"}), -1);
    EXPECT_EQ(Number("skeleton_attachment_create", {"x", double(bitmap), 0.0, 0.0, 0.0, 1.0, 1.0, 0.0}), -1);
    EXPECT_EQ(Number("skeleton_collision_draw_set", {1.0}), -1);
    EXPECT_EQ(Number("skeleton_bone_data_get", {"root", double(map)}), -1);
    EXPECT_EQ(self->skeleton, nullptr);
}

TEST_F(SkeletonBuiltins, AnimationsOnTracks) {
    self->image_index = 7;
    EXPECT_EQ(Number("skeleton_animation_set", {"jump"}), 1);
    EXPECT_EQ(self->image_index, 0);
    EXPECT_EQ(Text("skeleton_animation_get", {}), "jump");
    // An unknown name on track 1: 1, and nothing changes.
    EXPECT_EQ(Number("skeleton_animation_set_ext", {"fly", 1.0}), 1);
    EXPECT_EQ(Text("skeleton_animation_get_ext", {1.0}), "");
    EXPECT_EQ(self->skeleton->state->tracks.size(), 1u);
    EXPECT_EQ(Number("skeleton_animation_set_ext", {"walk", 1.0}), 1);
    EXPECT_EQ(Text("skeleton_animation_get_ext", {1.0}), "walk");
    EXPECT_EQ(Text("skeleton_animation_get_ext", {9.0}), "");
    EXPECT_EQ(Number("skeleton_animation_clear", {1.0}), 0);
    EXPECT_EQ(Text("skeleton_animation_get_ext", {1.0}), "");
    EXPECT_EQ(Number("skeleton_animation_get_duration", {"walk"}), 1);
    RecordingConsole trace;
    tagIConsole* saved = TraceConsole;
    TraceConsole = &trace;
    EXPECT_EQ(Number("skeleton_animation_get_duration", {"fly"}), 0);
    TraceConsole = saved;
    EXPECT_EQ(trace.out, "WARNING: Could not find animation \"fly\"\n");
    EXPECT_EQ(Number("skeleton_animation_mix", {"jump", "walk", 0.5}), 1);
    EXPECT_FLOAT_EQ((self->skeleton->stateData->mixes[{"jump", "walk"}]), 0.5f);
}

TEST_F(SkeletonBuiltins, SkinsAndAttachmentsBySpriteOrName) {
    EXPECT_EQ(Text("skeleton_skin_get", {}), "default");
    EXPECT_EQ(Number("skeleton_skin_set", {"big"}), 1);
    EXPECT_EQ(Text("skeleton_skin_get", {}), "big");
    // A sprite index names the attachment by the sprite's name; a text by itself.
    const int32_t named = Sprite_CreateEmpty();
    std::vector<uint32_t> pixels(4, 0xFFFFFFFFu);
    Sprite_Get(named)->LoadFromPixels(pixels.data(), 2, 2, 1, false, false, false, 0, 0, true);
    const std::string spriteName = Sprite_GetName(named);
    EXPECT_EQ(Number("skeleton_attachment_create", {spriteName, double(bitmap), 0.0, 0.0, 0.0, 1.0, 1.0, 0.0}), 1);
    EXPECT_EQ(Number("skeleton_attachment_set", {"hand", double(named)}), 1);
    EXPECT_EQ(Text("skeleton_attachment_get", {"hand"}), spriteName);
    EXPECT_EQ(Number("skeleton_attachment_set", {"hand", "hand"}), 1);
    EXPECT_EQ(Text("skeleton_attachment_get", {"hand"}), "hand");
    EXPECT_EQ(Number("skeleton_attachment_set", {"ghost", "hand"}), 1);  // no such slot
    EXPECT_EQ(Text("skeleton_attachment_get", {"ghost"}), "");
    EXPECT_EQ(Number("skeleton_attachment_create", {"x", double(bitmap), -1.0, 0.0, 0.0, 1.0, 1.0, 0.0}), -1);
    EXPECT_EQ(Number("skeleton_attachment_create", {"x", 999.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0}), -1);
}

TEST_F(SkeletonBuiltins, BoneMaps) {
    EXPECT_EQ(Number("skeleton_bone_data_get", {"bone", 99999.0}), 0);
    EXPECT_EQ(Number("skeleton_bone_data_get", {"arm", double(map)}), 1);
    EXPECT_EQ(DsMap_Get(map)->Size(), 7);  // six numbers and the parent
    EXPECT_EQ(Number("skeleton_bone_state_get", {"root", double(map)}), 1);
    EXPECT_EQ(Number("skeleton_bone_data_set", {"arm", double(map)}), 1);  // the root's x, y ... now the arm's
    EXPECT_FLOAT_EQ(Skeleton_SpriteData(Sprite_Get(hero))->data->bones[1].x, 0);
    EXPECT_EQ(Number("skeleton_bone_state_set", {"nobody", double(map)}), 0);
}

TEST_F(SkeletonBuiltins, ListsOfASkeletonSprite) {
    EXPECT_EQ(Number("skeleton_animation_list", {double(hero), double(list)}), -1);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"walk", "jump"}));
    DsList_Get(list)->Clear();
    Number("skeleton_skin_list", {double(hero), double(list)});
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"default", "big"}));
    DsList_Get(list)->Clear();
    Number("skeleton_slot_data", {double(hero), double(list)});
    CDS_List* l = DsList_Get(list);
    ASSERT_EQ(l->Size(), 3);
    const int32_t hand = static_cast<int32_t>(l->GetItem(2)->real);
    ScriptValue key;
    ScriptValue_MakeString(&key, "attachment");
    EXPECT_STREQ(ScriptValue_GetText(&DsMap_Get(hand)->Find(&key)->value), "(none)");
    ScriptValue_Free(&key);

    EXPECT_TRUE(BuiltinReports().empty());
    EXPECT_EQ(Number("skeleton_animation_list", {double(bitmap), double(list)}), -1);
    EXPECT_EQ(Number("skeleton_skin_list", {double(hero), 77.0}), -1);
    Number("skeleton_slot_data", {999.0, double(list)});
    EXPECT_EQ(BuiltinReports(), (std::vector<std::string>{"skeleton_animation_list: Sprite is not a Skeleton",
                                                           "Data structure with index does not exist.",
                                                           "skeleton_slot_map: Sprite is not a Skeleton"}));
}

TEST_F(SkeletonBuiltins, DrawingMembers) {
    // Before the instance's skeleton exists a temporary one draws.
    Number("draw_skeleton", {double(hero), "walk", "big", 0.0, 50.0, 60.0, 1.0, 1.0, 0.0, 16777215.0, 1.0});
    EXPECT_EQ(self->skeleton, nullptr);
    EXPECT_EQ(draw.AllVertices().size(), 6u);
    draw.Clear();
    EXPECT_EQ(Text("skeleton_skin_get", {}), "default");  // made on first use
    EXPECT_EQ(Number("draw_skeleton", {double(hero), "walk", "big", 0.0, 50.0, 60.0, 1.0, 1.0, 0.0, 16777215.0, 1.0}),
              -1);
    // The calling instance's skeleton was used and keeps the skin.
    ASSERT_TRUE(self->skeleton);
    EXPECT_EQ(self->skeleton->GetSkinName(), "big");
    EXPECT_EQ(draw.AllVertices().size(), 6u);
    draw.Clear();
    Number("draw_skeleton_time", {double(hero), "jump", "default", 0.2, 0.0, 0.0, 1.0, 1.0, 0.0, 16777215.0, 1.0});
    std::vector<DrawVertex> v = draw.AllVertices();
    ASSERT_EQ(v.size(), 6u);
    // 0.2 s into "jump" (frame 6 of 15) the root is up 4 (y down on screen): the body's top at -8.
    EXPECT_NEAR(v[0].y, -8, 1e-3);
    draw.Clear();
    Number("draw_skeleton", {double(bitmap), "walk", "big", 0.0, 50.0, 60.0, 1.0, 1.0, 0.0, 16777215.0, 1.0});
    EXPECT_TRUE(draw.calls.empty());
}

}  // namespace
