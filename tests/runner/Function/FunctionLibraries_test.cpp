// The registration walk: its trace lines, which rows each kind of game gets, and the ids (a row's
// place in the walk is the id compiled code holds).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/IO/FileSandbox.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

class Libraries : public ::testing::Test {
protected:
    // A save area of the test's own: the registration reads the achievement cache from it.
    void SetUp() override {
        Runtime_ResetAll();
        char pattern[] = "/tmp/librariestest_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveRoot = pattern;
        saveEnv.emplace("PLOVIK_SAVE_ROOT", saveRoot.c_str());
        LoadSave_Reset();
    }
    void TearDown() override {
        Runtime_ResetAll();
        saveEnv.reset();
        LoadSave_Reset();
        std::filesystem::remove_all(saveRoot);
        Function_Clear();
        GameVersion2 = false;
        GameData_Generation = 800;
    }
    std::string saveRoot;
    std::optional<file_test::ScopedEnv> saveEnv;
    // Registers everything for a game of that kind; answers the trace text.
    static std::string Register(bool version2, int32_t generation) {
        Function_Clear();
        GameVersion2 = version2;
        GameData_Generation = generation;
        GetSavePrePend();  // a run knows its save area before the registration reads from it
        RecordingConsole trace;
        tagIConsole* saved = TraceConsole;
        TraceConsole = &trace;
        Function_RegisterLibraries();
        TraceConsole = saved;
        return trace.out;
    }
    static int IdOf(const char* name) {
        int id = -1;
        return Function_Find(name, &id) ? id : -1;
    }
    // FNV-1a over every row's name, argument count and flag, in id order.
    static uint64_t TableHash() {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < Function_Count(); ++i) {
            const BuiltinFunctionEntry* e = Function_Entry(i);
            char line[128];
            snprintf(line, sizeof line, "%s %d %d\n", e->name, e->argumentCount, e->flag);
            for (const char* c = line; *c; ++c)
                h = (h ^ static_cast<uint8_t>(*c)) * 1099511628211ull;
        }
        return h;
    }
};

TEST_F(Libraries, TheTraceNamesEveryLibraryInOrder) {
    EXPECT_EQ(Register(false, 800),
              "InitWQLFunctions\nHighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D.."
              "Particle..Misc..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Quexo..Fini\n");
}

// The ids as they were given out before the rows became tables. Any change here renumbers the
// built-ins of every compiled game.
TEST_F(Libraries, TheIdsOfEveryKindOfGameStayPinned) {
    struct Case {
        bool version2;
        int32_t generation;
        int count;
        uint64_t hash;
    } cases[] = {
        {false, 800, 2439, 13685462714256872553ull},
        {true, 800, 2392, 10616312554067227660ull},
        {false, 700, 2438, 17111672488446136189ull},
        {true, 700, 2391, 5712931952395313256ull},
    };
    for (const Case& c : cases) {
        Register(c.version2, c.generation);
        SCOPED_TRACE(testing::Message() << "version2 " << c.version2 << ", generation " << c.generation);
        EXPECT_EQ(Function_Count(), c.count);
        EXPECT_EQ(TableHash(), c.hash);
        // The cameras first, then the libraries in the order of the trace.
        EXPECT_EQ(IdOf("camera_create"), 0);
        EXPECT_EQ(IdOf("move_snap"), 47);
        // The containment tests end "Game..", the type checks open "Math..", the dates are "Misc..".
        EXPECT_EQ(IdOf("is_real"), IdOf("rectangle_in_circle") + 1);
        EXPECT_EQ(IdOf("point_distance"), IdOf("string_format") + 1);
        EXPECT_EQ(IdOf("date_second_span") + 1, IdOf("ds_set_precision"));
        // "Graphic.." in the order of its families: display and capture, draw state, shapes,
        // textures, text, sprites and backgrounds, corner ids and tiles, surfaces, vector AA, skeletons.
        EXPECT_EQ(IdOf("display_get_width"), IdOf("angle_difference") + 1);
        EXPECT_EQ(IdOf("draw_set_color"), IdOf("draw_getpixel_ext") + 1);
        EXPECT_EQ(IdOf("sprite_get_texture"), IdOf("draw_primitive_end") + 1);
        EXPECT_EQ(IdOf("draw_set_font"), IdOf("texture_global_scale") + 1);
        EXPECT_EQ(IdOf("draw_sprite"), IdOf("draw_text_ext_transformed_colour") + 1);
        EXPECT_EQ(IdOf("draw_background"), IdOf("draw_self") + 1);
        EXPECT_EQ(IdOf("shader_enable_corner_id"), IdOf("draw_background_tiled_ext") + 1);
        EXPECT_EQ(IdOf("surface_create"), IdOf("tile_get_ids_at_depth") + 1);
        EXPECT_EQ(IdOf("draw_enable_swf_aa"), IdOf("surface_copy_part") + 1);
        // "Sound.." follows "DS..": 42 legacy rows, then the 93 audio rows; "Gamepad.." follows.
        EXPECT_EQ(IdOf("ds_grid_sort") + 1, IdOf("sound_play"));
        EXPECT_EQ(IdOf("sound_play") + 42, IdOf("audio_listener_position"));
        EXPECT_EQ(IdOf("audio_listener_position") + 92, IdOf("audio_debug"));
        // "Game..": motion with the motion grids, the queries, the instances and rooms, the game
        // saves, then the transitions and sleep; "Misc.." opens with the events and variables.
        EXPECT_EQ(IdOf("mp_potential_settings") + 1, IdOf("move_random"));
        EXPECT_EQ(IdOf("mp_grid_to_ds_grid") + 1, IdOf("collision_point"));
        EXPECT_EQ(IdOf("position_change") + 1, IdOf("instance_find"));
        EXPECT_EQ(IdOf("distance_to_object") + 1, IdOf(c.version2 ? "instance_create_depth" : "instance_create"));
        EXPECT_EQ(IdOf("game_restart") + 1, IdOf("game_save"));
        EXPECT_EQ(IdOf("action_load_game") + 1, IdOf("transition_define"));
        EXPECT_EQ(IdOf("sleep") + 1, IdOf("point_in_rectangle"));
        EXPECT_EQ(IdOf("debug_event") + 1, IdOf("set_program_priority"));
        // The HTTP rows stand between the ini and the JSON rows of the file library.
        EXPECT_EQ(IdOf("ini_section_delete") + 1, IdOf("http_post_string"));
        EXPECT_EQ(IdOf("http_request") + 1, IdOf("json_encode"));
        // "Shaders.." ends with the service binding's rows (stats and leaderboards, workshop, cloud
        // and user: 82), then the push rows; the store and the services are "Quexo..".
        EXPECT_EQ(IdOf("steam_set_achievement"), IdOf("shaders_are_supported") + 1);
        EXPECT_EQ(IdOf("steam_set_achievement") + 20, IdOf("steam_ugc_download"));
        EXPECT_EQ(IdOf("steam_ugc_download") + 32, IdOf("steam_initialised"));
        EXPECT_EQ(IdOf("steam_initialised") + 29, IdOf("steam_send_screenshot"));
        EXPECT_EQ(IdOf("push_local_notification"), IdOf("steam_send_screenshot") + 1);
        // "Quexo.." opens with the 15 store rows, then the virtual keys, then the achievements.
        EXPECT_EQ(IdOf("iap_activate"), IdOf("push_cancel_local_notification") + 1);
        EXPECT_EQ(IdOf("iap_activate") + 14, IdOf("iap_files_purchased"));
        EXPECT_EQ(IdOf("Quexo_AddVirtualKey"), IdOf("iap_files_purchased") + 1);
        EXPECT_EQ(IdOf("Quexo_LoginAchievements"), IdOf("virtual_key_hide") + 1);
        // The script-object runtime's 23 rows close the services, before the tile notifications.
        EXPECT_EQ(IdOf("$ERROR"), IdOf("video_set_volume") + 1);
        EXPECT_EQ(IdOf("$ERROR") + 22, IdOf("@@ForInIteratorDelete@@"));
        EXPECT_EQ(IdOf("@@ForInIteratorDelete@@") + 1, IdOf("win8_livetile_tile_notification"));
        // "Physics.." (98 rows) stands between the sound rows and "Gamepad..", then "Buffers..".
        EXPECT_EQ(IdOf("audio_debug") + 1, IdOf("physics_world_create"));
        EXPECT_EQ(IdOf("physics_world_create") + 97, IdOf("physics_particle_set_gravity_scale"));
        EXPECT_EQ(IdOf("physics_particle_set_gravity_scale") + 1, IdOf("gamepad_is_supported"));
        EXPECT_EQ(IdOf("gamepad_set_color") + 1, IdOf("buffer_create"));
        // The GUI layer's rows stand among the services: the GUI size after the display's dots per
        // inch, the mouse devices after the social dashboards, the application surface after the
        // release-mode row.
        EXPECT_EQ(IdOf("display_get_dpi_y") + 1, IdOf("display_set_gui_size"));
        EXPECT_EQ(IdOf("display_set_gui_maximise") + 1, IdOf("Quexo_OF_StartDashboard"));
        EXPECT_EQ(IdOf("openfeint_send_result") + 1, IdOf("Quexo_MouseCheckButton"));
        EXPECT_EQ(IdOf("Quexo_MouseCheckButton") + 23, IdOf("device_is_keypad_open"));
        EXPECT_EQ(IdOf("device_is_keypad_open") + 1, IdOf("facebook_init"));
        EXPECT_EQ(IdOf("wql_release_mode") + 1, IdOf("application_surface_draw_enable"));
        EXPECT_EQ(IdOf("application_surface_is_enabled") + 1, IdOf("qzg_player_run"));
        // The layer rows close the walk, after the closing line: 144 of them.
        EXPECT_EQ(IdOf("win8_livetile_notification_end") + 1, IdOf("layer_get_id"));
        EXPECT_EQ(IdOf("layer_get_id") + 143, IdOf("layer_tile_get_visible"));
        EXPECT_STREQ(Function_Entry(Function_Count() - 1)->name, "layer_tile_get_visible");
        // "Networking.." stands right before the vertex formats of "Shaders..".
        EXPECT_EQ(IdOf("network_create_socket") + 14, IdOf("network_set_config"));
        EXPECT_EQ(IdOf("network_set_config") + 1, IdOf("vertex_format_begin"));
        // "Buffers..": 35 rows from buffer_create, the vertex builder, then "Networking..".
        EXPECT_EQ(IdOf("buffer_create") + 34, IdOf("buffer_copy_from_vertex_buffer"));
        EXPECT_EQ(IdOf("buffer_copy_from_vertex_buffer") + 1, IdOf("vertex_create_buffer"));
        EXPECT_EQ(IdOf("vertex_create_buffer_from_buffer_ext") + 1, IdOf("network_create_socket"));
        // Base64 and the digests stand among the platform services after the pause rows.
        EXPECT_EQ(IdOf("window_has_focus") + 1, IdOf("base64_encode"));
        EXPECT_EQ(IdOf("sha1_file") + 1, IdOf("os_is_network_connected"));
        // The 3-D library fills "3D.." (draw_texture_flush among its common rows); the vertex builder
        // is "Buffers.."; the shader rows follow the vertex formats.
        EXPECT_EQ(IdOf("draw_texture_flush") + 1, IdOf("draw_flush"));
        EXPECT_EQ(IdOf("get_directory_alt") + 1, IdOf("matrix_get"));
        // "Particle..": its 61 rows between "3D.." and "Misc..".
        // Version-1 games end "3D.." with the immediate 3-D primitives and the model rows.
        if (!c.version2) {
            EXPECT_EQ(IdOf("d3d_light_enable") + 1, IdOf("d3d_primitive_begin"));
            EXPECT_EQ(IdOf("d3d_primitive_begin") + 46, IdOf("d3d_model_floor"));
        }
        EXPECT_EQ(IdOf(c.version2 ? "draw_get_lighting" : "d3d_model_floor") + 1, IdOf("part_type_create"));
        EXPECT_EQ(IdOf("part_type_create") + 60, IdOf("effect_clear"));
        EXPECT_EQ(IdOf("effect_clear") + 1, IdOf("event_perform"));
        EXPECT_EQ(IdOf("vertex_create_buffer") + 1, IdOf("vertex_create_buffer_ext"));
        EXPECT_EQ(IdOf("vertex_format_delete") + 1, IdOf("shader_set"));
        // The action library is "Action.."; the dialog, splash and highscore rows follow the input
        // rows in "Interaction.."; the clipboard and priority rows follow the events in "Misc..".
        // The 23 skeleton rows close "Graphic..", after the vector anti-aliasing rows.
        EXPECT_EQ(IdOf("draw_get_swf_aa_level") + 1, IdOf("skeleton_animation_set"));
        EXPECT_EQ(IdOf("skeleton_animation_set") + 22, IdOf("skeleton_slot_data"));
        EXPECT_EQ(IdOf("skeleton_slot_data") + 1, IdOf("action_path_old"));
        EXPECT_EQ(IdOf("mouse_wait") + 1, IdOf("keyboard_set_map"));
        EXPECT_EQ(IdOf("F_GPIO_Set_Function") + 1, IdOf("splash_set_caption"));
        // The 21 external-call rows stand between the window rows and the dates of "Misc..".
        EXPECT_EQ(IdOf("window_device") + 1, IdOf("external_define"));
        EXPECT_EQ(IdOf("external_define") + 20, IdOf("external_call8"));
        EXPECT_EQ(IdOf("external_call8") + 1, IdOf("date_current_datetime"));
    }
}

TEST_F(Libraries, VersionedRowsFollowTheHeader) {
    struct Case {
        const char* name;
        int v1At800, v2At800, v1At700;  // argument count, or -1 when absent
    } cases[] = {
        {"joystick_pov", 1, -1, 1},
        {"object_get_depth", 1, -1, 1},
        {"room_get_camera", -1, 2, -1},
        {"sprite_add", 6, 6, 8},
        {"sprite_save_strip", 2, 2, -1},
        {"sprite_add_alpha", -1, -1, 6},
        {"background_add_alpha", -1, -1, 2},
        {"keyboard_wait", 0, 0, 0},
        {"instance_create", 3, -1, 3},
        {"instance_create_depth", 4, 4, 4},
    };
    const struct {
        bool version2;
        int32_t generation;
        int Case::*count;
    } games[] = {{false, 800, &Case::v1At800}, {true, 800, &Case::v2At800}, {false, 700, &Case::v1At700}};
    for (const auto& game : games) {
        Register(game.version2, game.generation);
        for (const Case& c : cases) {
            const int id = IdOf(c.name);
            const int expected = c.*game.count;
            SCOPED_TRACE(testing::Message() << c.name << ", version2 " << game.version2 << ", generation "
                                            << game.generation);
            if (expected < 0) {
                EXPECT_EQ(id, -1);
                continue;
            }
            ASSERT_GE(id, 0);
            EXPECT_EQ(Function_Entry(id)->argumentCount, expected);
        }
    }
}

TEST_F(Libraries, ARowAppliesToTheGamesItsDataNames) {
    const BuiltinDataVersion v1Old{false, false}, v1New{false, true}, v2Old{true, false}, v2New{true, true};
    struct Case {
        BuiltinData data;
        bool v1Old, v1New, v2Old, v2New;
    } cases[] = {
        {BuiltinData::All, true, true, true, true},
        {BuiltinData::Version1, true, true, false, false},
        {BuiltinData::Version2, false, false, true, true},
        {BuiltinData::Before800, true, false, true, false},
        {BuiltinData::From800, false, true, false, true},
    };
    for (const Case& c : cases) {
        const BuiltinRow row{"x", nullptr, 0, 0, c.data};
        SCOPED_TRACE(static_cast<int>(c.data));
        EXPECT_EQ(Builtin_RowApplies(row, v1Old), c.v1Old);
        EXPECT_EQ(Builtin_RowApplies(row, v1New), c.v1New);
        EXPECT_EQ(Builtin_RowApplies(row, v2Old), c.v2Old);
        EXPECT_EQ(Builtin_RowApplies(row, v2New), c.v2New);
    }
}

}  // namespace
