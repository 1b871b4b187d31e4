#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"

namespace {

struct Row {
    std::string name;
    int32_t count;
    int flag;
};

class ResourceRegistration : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
    static std::vector<Row> Register(int32_t generation, bool version2) {
        Function_Clear();
        GameData_Generation = generation;
        GameVersion2 = version2;
        ResourceFunctions_Register();
        std::vector<Row> rows;
        for (int i = 0; i < Function_Count(); ++i) {
            const BuiltinFunctionEntry* e = Function_Entry(i);
            rows.push_back({e->name, e->argumentCount, e->flag});
        }
        return rows;
    }
    static const Row* Find(const std::vector<Row>& rows, const char* name) {
        for (const Row& r : rows)
            if (r.name == name) return &r;
        return nullptr;
    }
    static int IndexOf(const std::vector<Row>& rows, const char* name) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ResourceRegistration, TheNewerListInItsOrder) {
    std::vector<Row> rows = Register(800, false);
    ASSERT_EQ(rows.size(), 195u);
    EXPECT_EQ(rows.front().name, "sprite_name");
    EXPECT_EQ(rows[20].name, "font_set_cache_size") << "registered among the sprite rows";
    EXPECT_EQ(rows.back().name, "asset_get_type");
    // The families follow one another; object_get_depth and object_set_depth sit after the
    // visibility getter.
    const std::pair<const char*, const char*> adjacent[] = {
        {"sprite_flush_multi", "background_name"},
        {"background_flush_multi", "sound_name"},
        {"audio_delete", "font_name"},
        {"font_delete", "script_name"},
        {"script_execute", "path_name"},
        {"path_shift", "timeline_name"},
        {"timeline_max_moment", "object_name"},
        {"object_get_visible", "object_get_depth"},
        {"object_set_depth", "object_get_persistent"},
        {"object_event_add", "room_name"},
        {"room_tile_clear", "asset_get_index"},
    };
    for (const auto& [first, next] : adjacent) {
        ASSERT_GE(IndexOf(rows, first), 0) << first;
        EXPECT_EQ(IndexOf(rows, next), IndexOf(rows, first) + 1) << first << " then " << next;
    }
    EXPECT_EQ(Find(rows, "room_get_camera"), nullptr);
    EXPECT_EQ(Find(rows, "sprite_add_alpha"), nullptr);

    const Row expected[] = {
        {"sprite_add", 6, 1},
        {"sprite_create_from_screen", 8, 1},
        {"sprite_add_from_screen", 7, 1},
        {"sprite_create_from_surface", 9, 1},
        {"sprite_add_from_surface", 8, 1},
        {"sprite_replace", 7, 1},
        {"sprite_save_strip", 2, 1},
        {"sprite_collision_mask", 9, 0},
        {"sprite_get_tpe", 2, 0},
        {"background_create_colour", 3, 1},
        {"background_create_from_surface", 7, 1},
        {"background_add_background", 1, 1},
        {"background_get_preload", 1, 0},
        {"sound_restore", 1, 0},
        {"sound_add", 3, 1},
        {"font_get_last", 1, 0},
        {"script_execute", -1, 0},
        {"path_get_speed", 2, 0},
        {"path_set_kind", 2, 1},
        {"path_add", 0, 1},
        {"timeline_get_name", 1, 0},
        {"timeline_moment_add", 3, 1},
        {"object_is_ancestor", 2, 0},
        {"object_get_depth", 1, 0},
        {"object_set_depth", 2, 1},
        {"object_event_add", 4, 1},
        {"room_get_name", 1, 0},
        {"room_set_background", 12, 1},
        {"room_set_view", 16, 1},
        {"room_tile_add_ext", 12, 1},
        {"asset_get_index", 1, 1},
    };
    for (const Row& e : expected) {
        const Row* r = Find(rows, e.name.c_str());
        ASSERT_NE(r, nullptr) << e.name;
        EXPECT_EQ(r->count, e.count) << e.name;
        EXPECT_EQ(r->flag, e.flag) << e.name;
    }
}

TEST_F(ResourceRegistration, TheOlderListAndVersionTwoGames) {
    std::vector<Row> old = Register(700, false);
    EXPECT_EQ(old.size(), 194u) << "two *_alpha rows each in place of three and two 800 rows";
    const Row expected[] = {
        {"sprite_add", 8, 1},
        {"sprite_create_from_screen", 10, 1},
        {"sprite_add_from_screen", 5, 1},
        {"sprite_replace", 9, 1},
        {"sprite_add_alpha", 6, 1},
        {"sprite_replace_alpha", 7, 1},
        {"background_add", 4, 1},
        {"background_create_colour", 4, 1},
        {"background_add_alpha", 2, 1},
        {"background_replace_alpha", 3, 1},
    };
    for (const Row& e : expected) {
        const Row* r = Find(old, e.name.c_str());
        ASSERT_NE(r, nullptr) << e.name;
        EXPECT_EQ(r->count, e.count) << e.name;
    }
    for (const char* gone : {"sprite_add_sprite", "sprite_replace_sprite", "sprite_save_strip",
                             "background_add_background", "background_replace_background"})
        EXPECT_EQ(Find(old, gone), nullptr) << gone;
    EXPECT_EQ(IndexOf(old, "sprite_replace_alpha"), IndexOf(old, "sprite_add_alpha") + 1);
    EXPECT_EQ(IndexOf(old, "sprite_delete"), IndexOf(old, "sprite_replace_alpha") + 1);

    std::vector<Row> v2 = Register(800, true);
    EXPECT_EQ(v2.size(), 194u);
    EXPECT_EQ(Find(v2, "object_get_depth"), nullptr);
    EXPECT_EQ(Find(v2, "object_set_depth"), nullptr);
    ASSERT_NE(Find(v2, "room_get_camera"), nullptr);
    EXPECT_EQ(IndexOf(v2, "room_get_camera"), IndexOf(v2, "room_tile_clear") + 1);
}

}  // namespace
