#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <set>
#include <string>

#include "Files/Code/Code_Trace.h"
#include "resources/CompiledGame.h"
#include "resources/Resources.h"

using namespace wq;

namespace {
template <typename Row>
std::string NameAt(std::span<const Row> rows, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(rows.size()) ? rows[index].name : "<none>";
}
}  // namespace

// The indices the game's documents fix, each through its constant and its table row.
TEST(ResourcesTest, TheIndicesTheGameFixesAreKept) {
    EXPECT_EQ(Objects().size(), 75u);
    EXPECT_EQ(Sprites().size(), 164u);
    EXPECT_EQ(Rooms().size(), 6u);

    struct Fixed {
        const char* kind;
        int32_t constant;
        const char* name;
        int32_t index;
    };
    const Fixed fixed[] = {
        {"object", obj::obj_menu, "obj_menu", 0},
        {"object", obj::readytoload, "readytoload", 1},
        {"object", obj::ingame_sys, "ingame_sys", 4},
        {"object", obj::mouse_pos, "mouse_pos", 5},
        {"object", obj::tick, "tick", 6},
        {"object", obj::obj_scroll, "obj_scroll", 7},
        {"object", obj::obj_resource, "obj_resource", 8},
        {"object", obj::obj_resource_fake, "obj_resource_fake", 9},
        {"object", obj::obj_debris, "obj_debris", 10},
        {"object", obj::grid_handle, "grid_handle", 11},
        {"object", obj::test_u, "test_u", 12},
        {"object", obj::test_f, "test_f", 13},
        {"object", obj::dummy_unit, "dummy_unit", 14},
        {"object", obj::grid_light, "grid_light", 15},
        {"object", obj::sidebar, "sidebar", 16},
        {"object", obj::intro_info, "intro_info", 17},
        {"object", obj::obj_intro_v2, "obj_intro_v2", 18},
        {"object", obj::obj_proj, "obj_proj", 19},
        {"object", obj::obj_lighting, "obj_lighting", 20},
        {"object", obj::obj_laser, "obj_laser", 21},
        {"object", obj::obj_video_player, "obj_video_player", 22},
        {"object", obj::warhead_main, "warhead_main", 23},
        {"object", obj::obj_console, "obj_console", 24},
        {"object", obj::obj_console_child, "obj_console_child", 25},
        {"object", obj::console_input, "console_input", 26},
        {"object", obj::obj_devcodeinit, "obj_devcodeinit", 27},
        {"object", obj::load_bar_draw, "load_bar_draw", 28},
        {"object", obj::client_main, "client_main", 30},
        {"object", obj::temps, "temps", 31},
        {"object", obj::message_popup, "message_popup", 32},
        {"object", obj::esc_menu, "esc_menu", 33},
        {"object", obj::obj_created, "obj_created", 34},
        {"object", obj::obj_cancelled, "obj_cancelled", 35},
        {"object", obj::obj_placemode, "obj_placemode", 36},
        {"object", obj::o_main, "o_main", 37},
        {"object", obj::back_draw, "back_draw", 39},
        {"object", obj::temps_new, "temps_new", 40},
        {"object", obj::editor_ui, "editor_ui", 41},
        {"object", obj::tile_s, "tile_s", 42},
        {"object", obj::unit_s, "unit_s", 43},
        {"object", obj::waypoint_s, "waypoint_s", 44},
        {"object", obj::trigger_s, "trigger_s", 45},
        {"object", obj::light_s, "light_s", 46},
        {"object", obj::resource_s, "resource_s", 47},
        {"object", obj::deb_s, "deb_s", 48},
        {"object", obj::eraser_s, "eraser_s", 49},
        {"object", obj::soundscape_s, "soundscape_s", 50},
        {"object", obj::tile_ed_s, "tile_ed_s", 51},
        {"object", obj::unit_ed_s, "unit_ed_s", 52},
        {"object", obj::client_cursor_pos, "client_cursor_pos", 53},
        {"object", obj::unit_ed_placehold, "unit_ed_placehold", 54},
        {"object", obj::waypoint, "waypoint", 55},
        {"object", obj::trigger, "trigger", 56},
        {"object", obj::light, "light", 57},
        {"object", obj::resource, "resource", 58},
        {"object", obj::debris, "debris", 59},
        {"object", obj::soundscape, "soundscape", 60},
        {"object", obj::unit_ed_prop, "unit_ed_prop", 61},
        {"object", obj::obj_convert_create, "obj_convert_create", 64},
        {"object", obj::obj_ruled, "obj_ruled", 65},
        {"object", obj::obj_CRT_Windows, "obj_CRT_Windows", 66},
        {"object", obj::audio_engine, "audio_engine", 67},
        {"object", obj::obj_float, "obj_float", 68},
        {"object", obj::obj_longghost, "obj_longghost", 72},
        {"object", obj::ai, "ai", 73},
        {"object", obj::obj_beta, "obj_beta", 74},
        {"room", room::dev_init, "dev_init", 0},
        {"room", room::save_warn, "save_warn", 1},
        {"room", room::intro, "intro", 2},
        {"room", room::intro_movie, "intro_movie", 3},
        {"room", room::main, "main", 4},
        {"room", room::offline, "offline", 5},
        {"sprite", spr::sprite0, "sprite0", 0},
        {"sprite", spr::place_sprite_part, "place_sprite_part", 1},
        {"sprite", spr::dev_tile, "dev_tile", 2},
        {"sprite", spr::sprite133, "sprite133", 3},
        {"sprite", spr::spr_groupnum, "spr_groupnum", 4},
        {"sprite", spr::spr_powernum, "spr_powernum", 5},
        {"sprite", spr::unit_hp_sel_str, "unit_hp_sel_str", 6},
        {"sprite", spr::spr_reference, "spr_reference", 7},
        {"sprite", spr::spr_binary, "spr_binary", 8},
        {"sprite", spr::spr_int_mod, "spr_int_mod", 9},
        {"sprite", spr::tile_spr_s, "tile_spr_s", 16},
        {"sprite", spr::spr_darrow, "spr_darrow", 17},
        {"sprite", spr::spr_trigger, "spr_trigger", 18},
        {"sprite", spr::spr_tileset_1, "spr_tileset_1", 19},
        {"sprite", spr::spr_tileset_5, "spr_tileset_5", 23},
        {"sprite", spr::spr_tileset_11, "spr_tileset_11", 29},
        {"sprite", spr::waypoint_spr, "waypoint_spr", 32},
        {"sprite", spr::spr_light, "spr_light", 35},
        {"sprite", spr::spr_ed_light, "spr_ed_light", 36},
        {"sprite", spr::spr_multi, "spr_multi", 37},
        {"sprite", spr::spr_load_circle, "spr_load_circle", 38},
        {"sprite", spr::spr_empty, "spr_empty", 42},
        {"sprite", spr::spr_tick, "spr_tick", 120},
        {"sprite", spr::spr_spark, "spr_spark", 122},
        {"sprite", spr::spr_metalfly, "spr_metalfly", 124},
        {"sprite", spr::spr_debris, "spr_debris", 129},
        {"sprite", spr::spr_land_move, "spr_land_move", 45},
        {"sprite", spr::spr_resource_2, "spr_resource_2", 47},
        {"sprite", spr::sm_blank, "sm_blank", 49},
        {"sprite", spr::sm_tank2, "sm_tank2", 54},
        {"sprite", spr::default_building_spr, "default_building_spr", 55},
        {"sprite", spr::spr_test_defence, "spr_test_defence", 56},
        {"sprite", spr::spr_conyard_test, "spr_conyard_test", 61},
        {"sprite", spr::test_inf, "test_inf", 64},
        {"sprite", spr::tank_1_i, "tank_1_i", 67},
        {"sprite", spr::spr_artillery, "spr_artillery", 74},
        {"sprite", spr::spr_turret_4, "spr_turret_4", 75},
        {"sprite", spr::spr_turret_range, "spr_turret_range", 81},
        {"sprite", spr::spr_unset, "spr_unset", 82},
        {"sprite", spr::p_str_1, "p_str_1", 83},
        {"sprite", spr::p_veh_9, "p_veh_9", 102},
        {"sprite", spr::p_tur_1, "p_tur_1", 103},
        {"sprite", spr::p_tur_7, "p_tur_7", 109},
        {"sprite", spr::spr_soundicon, "spr_soundicon", 110},
        {"sprite", spr::spr_mm_landmove, "spr_mm_landmove", 118},
        {"sprite", spr::spr_spanner, "spr_spanner", 119},
        {"sprite", spr::spr_float, "spr_float", 121},
        {"sprite", spr::spr_redspark, "spr_redspark", 123},
        {"sprite", spr::spr_puff, "spr_puff", 125},
        {"sprite", spr::spr_plasmaball, "spr_plasmaball", 126},
        {"sprite", spr::spr_obj_marker, "spr_obj_marker", 127},
        {"sprite", spr::spr_debris_ed, "spr_debris_ed", 128},
        {"sprite", spr::spr_debris, "spr_debris", 129},
        {"sprite", spr::spr_light_select, "spr_light_select", 132},
        {"sprite", spr::spr_infocat, "spr_infocat", 134},
        {"sprite", spr::sprite117, "sprite117", 139},
        {"sprite", spr::unit_hp_sel, "unit_hp_sel", 140},
        {"sprite", spr::spr_rec_bar, "spr_rec_bar", 141},
        {"sprite", spr::spr_unpowernum, "spr_unpowernum", 142},
        {"sprite", spr::spr_dev_conyard, "spr_dev_conyard", 143},
        {"sprite", spr::spr_drag, "spr_drag", 144},
        {"sprite", spr::spr_nothing, "spr_nothing", 147},
        {"sprite", spr::spr_ico_grad, "spr_ico_grad", 148},
        {"sprite", spr::spr_erase, "spr_erase", 150},
        {"sprite", spr::spr_large_proj_flashing, "spr_large_proj_flashing", 153},
        {"sprite", spr::spr_soundscape, "spr_soundscape", 154},
        {"sprite", spr::spr_field_1, "spr_field_1", 155},
        {"background", bg::background0, "background0", 0},
        {"background", bg::back_resource, "back_resource", 1},
        {"background", bg::tileset_crater, "tileset_crater", 2},
        {"background", bg::default_grass, "default_grass", 8},
        {"background", bg::tileset_main_1, "tileset_main_1", 9},
        {"background", bg::tileset_main_5, "tileset_main_5", 13},
        {"background", bg::cliff_1_b, "cliff_1_b", 14},
        {"background", bg::cliff_2_b, "cliff_2_b", 15},
        {"background", bg::tileset_main_6, "tileset_main_6", 16},
        {"background", bg::tileset_main_11, "tileset_main_11", 21},
        {"font", font::font0, "font0", 8},
        {"font", font::font_test_1, "font_test_1", 9},
        {"font", font::headfont, "headfont", 11},
        {"sound", snd::click_1, "click_1", 0},
        {"sound", snd::drag_win_create, "drag_win_create", 11},
        {"sound", snd::snd_1, "snd_1", 16},
        {"sound", snd::sfx_placebuilding, "sfx_placebuilding", 29},
        {"sound", snd::heli_loop_1, "heli_loop_1", 30},
        {"sound", snd::ex_1, "ex_1", 98},
        {"sound", snd::money_blink, "money_blink", 127},
        {"sound", snd::c_1, "c_1", 130},
        {"sound", snd::c_2, "c_2", 131},
        {"sound", snd::light_wind_loop_1, "light_wind_loop_1", 132},
        {"sound", snd::rain_loop_1, "rain_loop_1", 141},
        {"sound", snd::air_enemy_detected_1, "air_enemy_detected_1", 142},
        {"sound", snd::enemy_engaged_1, "enemy_engaged_1", 156},
        {"sound", snd::unit_lost_1, "unit_lost_1", 177},
        {"sound", snd::structure_lost_1, "structure_lost_1", 178},
        {"sound", snd::thirty_seconds_remaining_1, "thirty_seconds_remaining_1", 199},
        {"sound", snd::silo_destroy_activated_1, "silo_destroy_activated_1", 235},
        {"shader", shd::sh_CRT_Windows, "sh_CRT_Windows", 0},
    };
    for (const Fixed& f : fixed) {
        SCOPED_TRACE(testing::Message() << f.kind << " " << f.name);
        EXPECT_EQ(f.constant, f.index);
        std::string kind = f.kind;
        std::string atIndex = kind == "object"       ? NameAt(Objects(), f.index)
                              : kind == "room"       ? NameAt(Rooms(), f.index)
                              : kind == "sprite"     ? NameAt(Sprites(), f.index)
                              : kind == "background" ? NameAt(Backgrounds(), f.index)
                              : kind == "font"       ? NameAt(Fonts(), f.index)
                              : kind == "sound"      ? NameAt(Sounds(), f.index)
                                                     : NameAt(Shaders(), f.index);
        EXPECT_EQ(atIndex, f.name);
    }
}

// Every row sits at its own index, names are unique within a kind, and every event word names an
// event.
TEST(ResourcesTest, EveryTableIsDenseWithUniqueNamesAndWellFormedEvents) {
    auto check = [](auto rows, const char* kind) {
        std::set<std::string> names;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].index, static_cast<int32_t>(i)) << kind << " " << rows[i].name;
            EXPECT_TRUE(names.insert(rows[i].name).second) << kind << " " << rows[i].name << " twice";
        }
    };
    check(Objects(), "object");
    check(Sprites(), "sprite");
    check(Backgrounds(), "background");
    check(Fonts(), "font");
    check(Sounds(), "sound");
    check(Shaders(), "shader");
    check(Scripts(), "script");
    check(Rooms(), "room");

    for (const ObjectDef& o : Objects()) {
        size_t words = 0;
        for (const char* p = o.events; *p;) {
            while (*p == ' ')
                ++p;
            if (*p) ++words;
            while (*p && *p != ' ')
                ++p;
        }
        EXPECT_EQ(EventsOf(o).size(), words) << o.name << ": \"" << o.events << "\"";
        EXPECT_TRUE(o.sprite >= -1 && o.sprite < static_cast<int32_t>(Sprites().size())) << o.name;
        EXPECT_TRUE(o.mask >= -1 && o.mask < static_cast<int32_t>(Sprites().size())) << o.name;
        EXPECT_TRUE(o.parent >= -1 && o.parent < static_cast<int32_t>(Objects().size())) << o.name;
    }
    for (const RoomDef& r : Rooms())
        for (const RoomInstance& i : r.instances)
            EXPECT_TRUE(i.object >= 0 && i.object < static_cast<int32_t>(Objects().size())) << r.name;

    std::vector<std::string> entries = NamedEntries();
    std::set<std::string> unique(entries.begin(), entries.end());
    EXPECT_EQ(unique.size(), entries.size());
}

// The built-in and variable name tables: unique, and sorted where the files ask for it.
TEST(ResourcesTest, TheNameTablesAreUniqueAndEnded) {
    std::set<std::string> builtins;
    const char* previous = "";
    for (const CompiledBuiltinName* r = fn::Table; r->name; ++r) {
        EXPECT_LT(std::strcmp(previous, r->name), 0) << r->name << " after " << previous;
        previous = r->name;
        builtins.insert(r->name);
    }
    EXPECT_EQ(builtins.size(), static_cast<size_t>(fn::row::kCount));
    EXPECT_EQ(fn::Table[fn::row::kCount].name, nullptr);
    EXPECT_EQ(fn::draw_text.row, &fn::Table[fn::row::draw_text]);

    std::set<std::string> variables;
    for (const SlotName& r : iv::Table)
        EXPECT_TRUE(variables.insert(r.name).second) << r.name;
    for (const SlotName& r : gv::Table)
        EXPECT_TRUE(variables.insert(r.name).second) << r.name;
    EXPECT_EQ(gv::row::kCount, 27);
    EXPECT_EQ(bv::Table[bv::row::kCount].name, nullptr);
}

// The code table holds exactly the registered entries that the table names; an entry with code
// that the table does not name is a failure, a named entry without code is information.
TEST(ResourcesTest, TheCodeTableHoldsTheNamedEntriesThatHaveCode) {
    std::vector<std::string> unnamed = CompiledGame_UnnamedEntries();
    EXPECT_TRUE(unnamed.empty()) << "entries with code that the resource table does not name, first "
                                 << (unnamed.empty() ? "" : unnamed.front());

    CompiledGameInfo* info = CompiledGame_Info();
    std::vector<std::string> missing = CompiledGame_MissingEntries();
    EXPECT_EQ(static_cast<size_t>(info->codeCount) + missing.size(), NamedEntries().size());
    for (int32_t i = 0; i < info->codeCount; ++i) {
        EXPECT_NE(info->codeTable[i].routine, nullptr);
        EXPECT_EQ(CompiledGame_CodeIndex(info->codeTable[i].name), i);
    }
    for (const std::string& name : missing)
        EXPECT_EQ(CompiledGame_CodeIndex(name), -1) << name;
    EXPECT_EQ(info->traceHead, &TraceFrameHead);
    EXPECT_EQ(info->builtinNames, fn::Table);
    EXPECT_EQ(info->kitBuiltinNames, kit::BuiltinNames);
    EXPECT_EQ(info->variableNames, bv::Table);
    EXPECT_NE(info->initGlobals, nullptr);

    std::cout << "[ info ] " << missing.size() << " of " << NamedEntries().size()
              << " entries the resource table names have no code yet:";
    for (const std::string& name : missing)
        std::cout << " " << name;
    std::cout << "\n";
}
