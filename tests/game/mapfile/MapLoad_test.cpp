// Loading a map: the properties and stages of load_1, the light stage, the tile reader and the
// section readers, over small maps made here and over the full-size start map m012.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

std::string G(double v) {
    char text[64];
    snprintf(text, sizeof text, "%g ", v);
    return text;
}

// A map file in the game's text form, put together by sections.
struct MapText {
    std::vector<double> properties = std::vector<double>(190, 0.0);
    std::string ruleset = "default", note = "a note";
    double version = 2;
    std::string tiles;   // record lines
    std::string lights;  // the three grid lines, or empty for none
    std::vector<std::pair<std::string, std::string>> sections;  // header, body after the blank line

    std::string Text(bool propertiesOnOneLine = true) const {
        std::string t = "[Map Properties]\r\n";
        for (size_t i = 0; i < properties.size(); ++i) {
            t += G(properties[i]);
            if (!propertiesOnOneLine && i % 7 == 6) t += "\r\n";
        }
        t += "\r\n" + ruleset + "\r\n" + note + "\r\n" + G(version) + "\r\n\r\n";
        t += "[Tile Data]\r\n" + tiles + "\r\n";
        t += "[Light Mapping]\r\n\r\n" + lights + "\r\n";
        for (const auto& [header, body] : sections)
            t += header + "\r\n\r\n" + body + "\r\n";
        return t;
    }
};

// One tile record: x, y, left, top, c, r, background, corner y, H, then the cliff numbers.
std::string Record(int c, int r, double left, double top, int background, int h, std::vector<double> cliffs = {}) {
    std::string line = G(5888 + 32 * (c - r)) + G(16 * (c + r) - 1952) + G(left) + G(top) + G(c) + G(r) +
                       G(background) + G(16 * (c + r) - 1968) + G(h);
    for (double v : cliffs)
        line += G(v);
    return line + "\r\n";
}

class MapLoad : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        ASSERT_NE(ctrl, nullptr);
        // The controller's grid_handle made its path grids and grid_light with its light grids.
        handle = Handle();
        ASSERT_NE(handle, nullptr);
        ASSERT_EQ(IdsOf(obj::grid_light).size(), 1u);
        lights = Instance_FindById(IdsOf(obj::grid_light).front());
        Var(Console(), iv::version) = 2;
        Var(Console(), iv::proceed_load) = 1;
        Global(gv::development) = 0;
    }
    static CInstance* Handle();
    void WriteMap(const std::string& name, const std::string& text) {
        std::ofstream(bundleRoot + "/" + name + ".txt", std::ios::binary) << text;
        Var(Console(), iv::load_map) = name.c_str();
    }
    // The terrain stage alone, on the map named by load_map at the given version.
    void LoadTiles(double version) {
        Var(Console(), iv::load_version) = version;
        Perform(ctrl, EVENT_OTHER, 12);
    }
    double Cell(InstanceVar grid, int c, int r) {
        return Call(fn::ds_grid_get, {Var(ctrl, grid), c, r}).Real();
    }
    bool Blocked(InstanceVar grid, int c, int r) {
        return CallByName("mp_grid_get_cell", {Var(handle, grid).Get(), c, r}).Real() != 0;
    }
    bool Logged(const std::string& part) const { return trace.Has(part) || message.Has(part); }
    double TileValue(const char* getter, double tile) { return CallByName(getter, {tile}).Real(); }

    CInstance* ctrl = nullptr;
    CInstance* lights = nullptr;
    CInstance* handle = nullptr;
};

CInstance* MapLoad::Handle() {
    std::vector<int32_t> ids = IdsOf(obj::grid_handle);
    return ids.empty() ? nullptr : Instance_FindById(ids.front());
}

TEST_F(MapLoad, TileRecordsReadTheirNumbersLayPiecesAndFillTheGrids) {
    MapText map;
    map.tiles = Record(10, 20, 128, 32, 12, 0) +                        // flat, 9 numbers
                Record(11, 20, 64, 0, 13, 3, {1, 2, 3, 4, 5, 6}) +      // raised, pairs from the top
                Record(12, 20, 0, 64, 9, 0) +                            // water at ground level
                Record(400, 20, 0, 0, 12, 0) +                           // column out of range
                Record(13, 20, 0, 0, 12, 65) +                           // height out of range
                Record(14, 20, 0, 0, 10, 1, {7, 8});
    WriteMap("small", map.Text());
    LoadTiles(2);

    EXPECT_EQ(Cell(iv::ds_grid, 10, 20), 0);
    EXPECT_EQ(Cell(iv::back_grid_0, 10, 20), 4);
    EXPECT_EQ(Cell(iv::left_grid_0, 10, 20), 128);
    EXPECT_EQ(Cell(iv::top_grid_0, 10, 20), 32);
    double surface = Cell(iv::layer_0, 10, 20);
    EXPECT_EQ(TileValue("tile_get_background", surface), 12);
    EXPECT_EQ(TileValue("tile_get_depth", surface), -(16 * 30 - 1952));
    EXPECT_FALSE(Blocked(iv::grid, 10, 20));  // ground level (offset 0)

    // H 3: first pair to the top piece (piece 2), last pair to the lowest.
    EXPECT_EQ(Cell(iv::ds_grid, 11, 20), 3);
    EXPECT_EQ(Cell(iv::left_grid_3, 11, 20), 1);
    EXPECT_EQ(Cell(iv::top_grid_3, 11, 20), 2);
    EXPECT_EQ(Cell(iv::left_grid_1, 11, 20), 5);
    EXPECT_EQ(Cell(iv::top_grid_1, 11, 20), 6);
    EXPECT_EQ(TileValue("tile_get_background", Cell(iv::layer_1, 11, 20)), 14);
    EXPECT_EQ(TileValue("tile_get_y", Cell(iv::layer_1, 11, 20)), 16 * 31 - 1952 - 16 - 64);
    EXPECT_EQ(TileValue("tile_get_y", Cell(iv::layer_0, 11, 20)), 16 * 31 - 1952 - 16 - 192);
    EXPECT_TRUE(Blocked(iv::grid, 11, 20));

    // Water at ground level: blocked for ground units, free for water units.
    EXPECT_EQ(Cell(iv::water_grid, 12, 20), 1);
    EXPECT_TRUE(Blocked(iv::grid, 12, 20));
    EXPECT_FALSE(Blocked(iv::grid1, 12, 20));

    // Bad records are skipped with an error, and the reader stays in step for the next one.
    EXPECT_EQ(Cell(iv::ds_grid, 13, 20), 0);
    EXPECT_EQ(Cell(iv::ds_grid, 14, 20), 1);
    EXPECT_EQ(Cell(iv::left_grid_1, 14, 20), 7);
    EXPECT_EQ(Cell(iv::top_grid_1, 14, 20), 8);
    EXPECT_TRUE(Logged("ERROR: map tile record skipped"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MapLoad, OlderVersionsStoreTheLeftOfEachCliffPieceAlone) {
    for (double version : {0.0, 1.0}) {
        MapText map;
        map.tiles = Record(30, 30, 0, 0, 12, 3, {11, 12, 13}) + Record(31, 30, 64, 0, 12, 0);
        WriteMap("old", map.Text());
        LoadTiles(version);
        EXPECT_EQ(Cell(iv::left_grid_3, 30, 30), 11) << version;
        EXPECT_EQ(Cell(iv::left_grid_1, 30, 30), 13) << version;
        EXPECT_EQ(Cell(iv::top_grid_1, 30, 30), 0) << version;
        EXPECT_EQ(Cell(iv::left_grid_0, 31, 30), 64) << version;  // the next record in step
    }
}

TEST_F(MapLoad, BlendAddsTheMultiplierPerLevelAndHoldsTo255) {
    Var(Console(), iv::base_rgb_red) = 200;
    Var(Console(), iv::base_rgb_green) = 200;
    Var(Console(), iv::base_rgb_blue) = 200;
    Var(Console(), iv::blend_multiplier) = 30;
    MapText map;
    map.tiles = Record(5, 5, 0, 0, 12, 2, {0, 0, 0, 0});
    WriteMap("lit", map.Text());
    LoadTiles(2);
    EXPECT_EQ(Cell(iv::col_grid_0, 5, 5), 0xFFFFFF);
    EXPECT_EQ(Cell(iv::col_grid_1, 5, 5), 200 + 256 * 200 + 65536 * 200);
    EXPECT_EQ(Cell(iv::col_grid_2, 5, 5), 230 + 256 * 230 + 65536 * 230);
}

TEST_F(MapLoad, SectionReadersMakeTheObjectsWithTheIdsOfTheFile) {
    MapText map;
    // Out of the writer's order, with a non-blank line after a header.
    map.sections = {{"[Unit Instances]", "1 \r\n7 640 320 2 15 1 90 45 2 0 \r\n"},
                    {"[Waypoint Instances]", "0 \r\n"},
                    {"[Trigger Instances]", "1 \r\n3 64 96 1 0 2 1 1 10 11 5 20 21 22 23 24 2 30 \r\n"},
                    {"[Soundscape Instances]", "1 \r\n4 10 20 3 0.5 200 0 1 \r\n"},
                    {"[Foliage Instances]", "2 \r\n1 5 6 2 \r\n2 7 8 3 \r\n"}};
    std::string text = map.Text();
    text.replace(text.find("[Waypoint Instances]\r\n\r\n"), 24, "[Waypoint Instances]\r\n9 \r\n");
    WriteMap("objects", text);

    Perform(ctrl, EVENT_OTHER, 18);
    std::vector<int32_t> units = IdsOf(obj::unit_ed_placehold);
    ASSERT_EQ(units.size(), 1u);
    CInstance* unit = Instance_FindById(units[0]);
    EXPECT_EQ(Real(unit, iv::u_id), 7);
    EXPECT_EQ(Slot(unit, bv::x).Real(), 640);
    EXPECT_EQ(Slot(unit, bv::y).Real(), 320);
    const std::pair<InstanceVar, double> fields[] = {{iv::side, 2},        {iv::c_id, 15},         {iv::c_cat, 1},
                                                     {iv::current_angle, 90}, {iv::turret_angle, 45}, {iv::set_side, 2},
                                                     {iv::my_script, 0}};
    for (const auto& [var, value] : fields)
        EXPECT_EQ(Real(unit, var), value) << var.row->name;

    Perform(ctrl, EVENT_OTHER, 17);  // the "9" after the header is skipped: the count is 0
    EXPECT_TRUE(IdsOf(obj::waypoint).empty());

    Perform(ctrl, EVENT_OTHER, 16);
    std::vector<int32_t> triggers = IdsOf(obj::trigger);
    ASSERT_EQ(triggers.size(), 1u);
    CInstance* trigger = Instance_FindById(triggers[0]);
    EXPECT_EQ(Real(trigger, iv::u_id), 3);
    EXPECT_EQ(Numbers(Var(trigger, iv::table_y_event)), (std::vector<double>{1, 5}));
    EXPECT_EQ(Numbers(Var(trigger, iv::table_y_action)), (std::vector<double>{2}));
    EXPECT_EQ(Var(trigger, iv::table_x_event).At(1, 0).Real(), 11);
    EXPECT_EQ(Var(trigger, iv::table_x_event).At(2, 1).Real(), 22);
    EXPECT_EQ(Var(trigger, iv::table_x_event).At(4, 1).Real(), 24);
    EXPECT_EQ(Var(trigger, iv::table_x_action).At(0, 0).Real(), 30);

    Perform(ctrl, EVENT_OTHER, 13);  // without the flag: nothing
    EXPECT_TRUE(IdsOf(obj::soundscape).empty());
    Var(ctrl, iv::do_load_soundscape) = 1;
    Perform(ctrl, EVENT_OTHER, 13);
    Perform(ctrl, EVENT_OTHER, 13);  // once per load
    ASSERT_EQ(IdsOf(obj::soundscape).size(), 1u);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::soundscape)[0]), iv::my_volume), 0.5);

    Perform(ctrl, EVENT_OTHER, 22);
    ASSERT_EQ(IdsOf(obj::debris).size(), 2u);

    Perform(ctrl, EVENT_OTHER, 14);  // no light section: nothing, one INFO line
    EXPECT_TRUE(IdsOf(obj::light).empty());
    EXPECT_TRUE(Logged("INFO: map section [Light Instances] missing"));
}

TEST_F(MapLoad, LoadingSequenceReadsThePropertiesAndStepsTheBar) {
    MapText map;
    for (size_t i = 0; i < 190; ++i)
        map.properties[i] = static_cast<double>(i) + 0.5;
    map.properties[4] = 64;  // height offset
    map.version = 1;
    map.note = "Hold the bridge";
    for (bool oneLine : {true, false}) {
        WriteMap("props", map.Text(oneLine));
        CInstance* bar = Make(obj::load_bar_draw);
        Var(bar, iv::draw_inc) = 0;
        CInstance* loader = Make(obj::load_1);
        EXPECT_EQ(Real(Console(), iv::base_rgb_red), 0.5);
        EXPECT_EQ(Real(Console(), iv::blend_multiplier), 3.5);
        EXPECT_EQ(Real(ctrl, iv::z_off), 1);
        EXPECT_EQ(Real(ctrl, iv::bound_y2), 8.5);
        EXPECT_EQ(Numbers(Var(ctrl, iv::player_fac_list)).at(1), 10.5);
        EXPECT_EQ(Numbers(Var(ctrl, iv::spawn_list)).at(8), 33.5);
        EXPECT_EQ(Var(ctrl, iv::ally).At(8, 8).Real(), 114.5);
        EXPECT_EQ(Var(ctrl, iv::temp_ally).At(0, 1).Real(), 35.5);
        EXPECT_EQ(Var(ctrl, iv::bot_prop).At(8, 6).Real(), 177.5);
        EXPECT_EQ(Real(ctrl, iv::resource_worth), 180.5);
        EXPECT_EQ(Var(ctrl, iv::ai_response).At(8).Real(), 189.5);
        EXPECT_STREQ(Var(Console(), iv::ruleset).Get().Text(), "default");
        EXPECT_STREQ(Var(ctrl, iv::map_note).Get().Text(), "Hold the bridge");
        EXPECT_EQ(Real(Console(), iv::load_version), 1);
        EXPECT_EQ(Real(bar, iv::draw_inc), 1);

        Perform(loader, EVENT_ALARM, 0);
        EXPECT_EQ(Real(bar, iv::loadbar), 128);
        EXPECT_STREQ(Var(bar, iv::load_message).Get().Text(), "Loading Map Tile Data...");
        std::vector<double> bars;
        for (int a = 1; a <= 8; ++a) {
            Perform(loader, EVENT_ALARM, a);
            bars.push_back(Real(bar, iv::loadbar));
        }
        EXPECT_EQ(bars, (std::vector<double>{143, 158, 173, 188, 203, 218, 233, 252}));
        EXPECT_STREQ(Var(bar, iv::load_message).Get().Text(), "Loading complete! Click to continue...");
        EXPECT_EQ(Real(ctrl, iv::do_load_soundscape), 0);  // set, then taken by the reader
    }
}

TEST_F(MapLoad, HeaderWithTrailingBlankAndMissingFilesLoadNothing) {
    MapText map;
    map.properties[0] = 77;
    std::string text = map.Text();
    text.replace(0, 16, "[Map Properties] ");
    WriteMap("blank", text);
    Var(Console(), iv::base_rgb_red) = 5;
    Make(obj::load_bar_draw);
    Make(obj::load_1);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 5);
    EXPECT_TRUE(Logged("INFO: map section [Map Properties] missing"));

    Var(Console(), iv::load_map) = "nowhere";
    Make(obj::load_1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "");

    Var(Console(), iv::load_map) = "../escape";
    Make(obj::load_1);
    EXPECT_TRUE(Logged("ERROR: map \"../escape\" refused"));
}

TEST_F(MapLoad, ABadTriggerTypeRejectsTheMapAfterItsProperties) {
    MapText map;
    map.properties[0] = 9;
    map.sections = {{"[Trigger Instances]", "1 \r\n3 64 96 1 0 1 0 14 1 2 \r\n"},
                    {"[Unit Instances]", "1 \r\n7 640 320 2 15 1 90 45 2 0 \r\n"}};
    WriteMap("badtrigger", map.Text());
    Make(obj::load_bar_draw);
    Make(obj::load_1);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 9);
    EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "");
    EXPECT_TRUE(Logged("ERROR: map rejected"));
}

TEST_F(MapLoad, TheLightStageWaitsForTheServerAndChecksEachLine) {
    MapText map;
    map.lights = "0102\r\nAB\r\nCD\r\n";  // too short: every grid keeps its values
    WriteMap("lights", map.Text());
    Call(fn::ds_grid_set, {Var(lights, iv::grid_red), 3, 4, 42});
    Var(Console(), iv::proceed_load) = 0;
    CInstance* loader = Make(obj::load_1);
    for (int i = 0; i < 30; ++i)
        Perform(loader, EVENT_ALARM, 0);
    EXPECT_EQ(IdsOf(obj::obj_ruled).size(), 30u);
    EXPECT_FALSE(Blocked(iv::grid1, 0, 0));
    Var(Console(), iv::proceed_load) = 1;
    Perform(loader, EVENT_ALARM, 0);
    EXPECT_EQ(IdsOf(obj::obj_ruled).size(), 31u);
    EXPECT_TRUE(Blocked(iv::grid1, 0, 0));
    EXPECT_TRUE(Blocked(iv::grid1, 379, 379));
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(lights, iv::grid_red), 3, 4}).Real(), 42);
    EXPECT_TRUE(Logged("ERROR: map light line of 4 characters"));
}

// Two tiny RGBA pictures: 2 x 1 and 1 x 3 pixels.
const char kWidePng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x84\x01\x11"
    "\xf7\x03\xfd\xe3\xc5\xf5\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
const char kTallPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x03\x08\x06"
    "\x00\x00\x00\x52\xdd\x65\x82\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x9f\x01\x4e\x00"
    "\x00\x2c\xe2\x05\xfb\x10\x88\x4f\x6c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

void PutPicture(const std::string& path, const char* bytes, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(bytes, static_cast<std::streamsize>(size));
}

// The stages of load_1 by alarm: the bar and its message once that alarm has run.
struct StageView {
    int alarm;
    double bar;
    const char* message;
};
const StageView kStages[] = {{0, 128, "Loading Map Tile Data..."},
                             {1, 143, "Loading Unit Placeholders..."},
                             {2, 158, "Loading Waypoints..."},
                             {3, 173, "Loading Triggers..."},
                             {4, 188, "Loading Lights"},
                             {5, 203, "Loading Resource..."},
                             {6, 218, "Loading Foliage..."},
                             {7, 233, "Loading Soundscapes..."},
                             {8, 252, "Loading complete! Click to continue..."}};

class MapLoadScreen : public MapLoad {
protected:
    void SetUp() override {
        MapLoad::SetUp();
        // The match's own readytoload (for the map "start") stays out of the way.
        for (int32_t id : IdsOf(obj::readytoload))
            Slot(Instance_FindById(id), bv::alarm, 0) = -1;
    }
    static CInstance* Newest(int32_t object) {
        const std::vector<int32_t> ids = IdsOf(object);
        return ids.empty() ? nullptr : Instance_FindById(ids.back());
    }
    double SpriteSize(const char* getter, InstanceVar var) {
        return CallByName(getter, {Var(Console(), var).Get()}).Real();
    }
};

TEST_F(MapLoadScreen, ThePreLoadScreenShowsBothPicturesAndMakesTheLoaderAfter180Steps) {
    WriteMap("tiny", MapText().Text());
    PutPicture(bundleRoot + "/splash/tiny.png", kWidePng, sizeof kWidePng - 1);
    PutPicture(bundleRoot + "/minimap/tiny.png", kTallPng, sizeof kTallPng - 1);
    Var(Console(), iv::splash) = -1;
    Var(Console(), iv::minimap) = -1;
    const size_t bars = IdsOf(obj::load_bar_draw).size();

    CInstance* ready = Make(obj::readytoload, 300, 200);
    EXPECT_EQ(Slot(ready, bv::x).Real(), 0);
    EXPECT_EQ(Slot(ready, bv::y).Real(), 0);
    EXPECT_EQ(IdsOf(obj::load_bar_draw).size(), bars + 1);  // its loading screen
    EXPECT_EQ(Slot(ready, bv::alarm, 0).Real(), 180);
    // Each picture into its own variable: the splash is the wide one, the minimap the tall one.
    EXPECT_EQ(SpriteSize("sprite_get_width", iv::splash), 2);
    EXPECT_EQ(SpriteSize("sprite_get_height", iv::splash), 1);
    EXPECT_EQ(SpriteSize("sprite_get_width", iv::minimap), 1);
    EXPECT_EQ(SpriteSize("sprite_get_height", iv::minimap), 3);

    Step(179);
    EXPECT_TRUE(IdsOf(obj::load_1).empty());
    Step();
    ASSERT_EQ(IdsOf(obj::load_1).size(), 1u);
    EXPECT_STREQ(Var(Newest(obj::load_bar_draw), iv::load_message).Get().Text(), "Loading World Tiles...");
    EXPECT_EQ(Real(Console(), iv::load_version), 2);  // load_1 read the map's properties
    EXPECT_TRUE(errors.empty()) << errors.front();

    // No map, a map without pictures, and a name that is no plain file name (a picture waits where
    // its path would lead): the screen and its alarm come, the pictures do not.
    PutPicture(bundleRoot + "/tiny.png", kWidePng, sizeof kWidePng - 1);
    for (const char* name : {"", "bare", "../tiny"}) {
        Var(Console(), iv::load_map) = name;
        Var(Console(), iv::splash) = -1;
        Var(Console(), iv::minimap) = -1;
        const size_t before = IdsOf(obj::load_bar_draw).size();
        CInstance* again = Make(obj::readytoload);
        EXPECT_EQ(IdsOf(obj::load_bar_draw).size(), before + 1) << name;
        EXPECT_EQ(Slot(again, bv::alarm, 0).Real(), 180) << name;
        EXPECT_EQ(Real(Console(), iv::splash), -1) << name;
        EXPECT_EQ(Real(Console(), iv::minimap), -1) << name;
        Slot(again, bv::alarm, 0) = -1;
    }
}

TEST_F(MapLoadScreen, AnEmptyNameRunsEveryStageAndPerformsNoSectionEvent) {
    Var(Console(), iv::load_map) = "";
    Var(ctrl, iv::do_load_soundscape) = 0;
    CInstance* bar = Make(obj::load_bar_draw);
    RecordCalls({"file_text_open_read"});  // every section reader opens the map file first
    CInstance* loader = Make(obj::load_1);
    for (const StageView& stage : kStages) {
        Perform(loader, EVENT_ALARM, stage.alarm);
        EXPECT_EQ(Real(bar, iv::loadbar), stage.bar) << stage.alarm;
        EXPECT_STREQ(Var(bar, iv::load_message).Get().Text(), stage.message) << stage.alarm;
        if (stage.alarm < 8) {
            EXPECT_EQ(Slot(loader, bv::alarm, stage.alarm + 1).Real(), 10) << stage.alarm;
        }
    }
    EXPECT_TRUE(calls.empty()) << calls.front();
    EXPECT_EQ(Real(ctrl, iv::do_load_soundscape), 0);
    EXPECT_TRUE(Blocked(iv::grid1, 0, 0));  // the light stage's water grid still comes
    EXPECT_TRUE(Blocked(iv::grid1, 379, 379));
    for (int32_t object :
         {obj::unit_ed_placehold, obj::waypoint, obj::trigger, obj::light, obj::debris, obj::soundscape})
        EXPECT_TRUE(IdsOf(object).empty()) << object;
    for (int32_t id : IdsOf(obj::sidebar))
        EXPECT_EQ(Real(Instance_FindById(id), iv::mmstart), 1);
    EXPECT_FALSE(Logged("ERROR"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MapLoadScreen, TheWholeSequenceRunsInGameStepsAndAppliesTheSections) {
    MapText map;
    // The map's ruleset has a compiled production file: the placed unit reads it a step after
    // it is made.
    const std::filesystem::path production =
        std::filesystem::path(bundleRoot) / "user" / "ruled" / map.ruleset / "compiled" / "prod_default.txt";
    std::filesystem::create_directories(production.parent_path());
    std::ofstream(production, std::ios::binary) << "[Prod Default]\r\n\r\n";
    map.properties[0] = 90;  // base red
    map.tiles = Record(40, 50, 64, 32, 13, 1, {3, 4});
    map.sections = {{"[Unit Instances]", "1 \r\n7 640 320 2 15 1 90 45 2 0 \r\n"},
                    {"[Waypoint Instances]", "1 \r\n8 100 200 \r\n"},
                    {"[Trigger Instances]", "1 \r\n4 0 0 0 1 0 0 \r\n"},
                    {"[Foliage Instances]", "1 \r\n9 5 6 2 \r\n"},
                    {"[Soundscape Instances]", "1 \r\n10 10 20 3 0.5 200 0 1 \r\n"}};
    // Light grids in the game's own text form, red 42 at (3, 4), green and blue 0.
    const Value grid = Call(fn::ds_grid_create, {380, 380});
    const std::string zero = Call(fn::ds_grid_write, {grid}).Text();
    Call(fn::ds_grid_set, {grid, 3, 4, 42});
    map.lights = std::string(Call(fn::ds_grid_write, {grid}).Text()) + "\r\n" + zero + "\r\n" + zero + "\r\n";
    Call(fn::ds_grid_destroy, {grid});
    WriteMap("stepped", map.Text());
    CInstance* bar = Make(obj::load_bar_draw);
    RecordCalls({"file_text_open_read"});
    CInstance* loader = Make(obj::load_1);
    EXPECT_EQ(Real(Console(), iv::base_rgb_red), 90);

    // The bar moves at steps 1, 10, 19 ... 73 and nowhere else: each stage arms the next alarm
    // for 10, and an alarm armed by a lower one counts down in that same step.
    std::vector<std::pair<int, double>> moves;
    double shown = Real(bar, iv::loadbar);
    for (int step = 1; step <= 85; ++step) {
        Step();
        if (Real(bar, iv::loadbar) != shown) moves.emplace_back(step, shown = Real(bar, iv::loadbar));
    }
    std::vector<std::pair<int, double>> expected;
    for (const StageView& stage : kStages)
        expected.emplace_back(1 + 9 * stage.alarm, stage.bar);
    EXPECT_EQ(moves, expected);
    EXPECT_STREQ(Var(bar, iv::load_message).Get().Text(), "Loading complete! Click to continue...");
    for (int a = 0; a <= 8; ++a)
        EXPECT_LT(Slot(loader, bv::alarm, a).Real(), 0) << a;  // nothing left armed

    // The sections are in place.
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(lights, iv::grid_red), 3, 4}).Real(), 42);
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(lights, iv::grid_green), 3, 4}).Real(), 0);
    EXPECT_EQ(Cell(iv::ds_grid, 40, 50), 1);
    EXPECT_EQ(Cell(iv::left_grid_1, 40, 50), 3);
    ASSERT_EQ(IdsOf(obj::unit_ed_placehold).size(), 1u);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::unit_ed_placehold)[0]), iv::u_id), 7);
    ASSERT_EQ(IdsOf(obj::waypoint).size(), 1u);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::waypoint)[0]), iv::u_id), 8);
    ASSERT_EQ(IdsOf(obj::trigger).size(), 1u);
    EXPECT_EQ(Real(Instance_FindById(IdsOf(obj::trigger)[0]), iv::u_id), 4);
    EXPECT_EQ(IdsOf(obj::debris).size(), 1u);
    EXPECT_EQ(IdsOf(obj::soundscape).size(), 1u);  // read once
    EXPECT_EQ(Real(ctrl, iv::do_load_soundscape), 0);
    // The file is opened by load_1 for the properties and the trigger check, by the light stage,
    // and once by each of the eight section readers; the placed unit and the new rules editor
    // open the production file.
    EXPECT_EQ(CallsOf("file_text_open_read").size(), 13u);
    for (const LineConsole* console : {&trace, &message})
        for (const std::string& line : console->lines)
            EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MapLoad, TheStartMapLoadsWholeAndFreesWaterCellsOnlyAtBaseHeight) {
    std::filesystem::copy_file(std::string(ISOFRONT_CONTENT_DIR) + "/m012.txt", bundleRoot + "/m012.txt");
    Var(Console(), iv::load_map) = "m012";
    CInstance* bar = Make(obj::load_bar_draw);
    CInstance* loader = Make(obj::load_1);
    EXPECT_STREQ(Var(Console(), iv::ruleset).Get().Text(), "tasty5");
    EXPECT_EQ(Real(Console(), iv::load_version), 2);
    for (int a = 0; a <= 8; ++a)
        Perform(loader, EVENT_ALARM, a);
    EXPECT_EQ(Real(bar, iv::loadbar), 252);
    EXPECT_FALSE(Logged("ERROR")) << message.lines.front();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(IdsOf(obj::unit_ed_placehold).empty());
    EXPECT_FALSE(IdsOf(obj::light).empty());
    EXPECT_EQ(CallByName("ds_grid_width", {Var(lights, iv::grid_red).Get()}).Real(), 380);
    EXPECT_GT(CallByName("ds_grid_get_max", {Var(lights, iv::grid_red).Get(), 0, 0, 379, 379}).Real(), 0);
    int water = 0, raised = 0;
    const double offset = Real(ctrl, iv::game_height_offset);
    for (int c = 0; c < 380; ++c)
        for (int r = 0; r < 380; ++r) {
            const bool atBase = Cell(iv::ds_grid, c, r) * 64 == offset;
            const bool wet = Cell(iv::water_grid, c, r) == 1;
            if (!atBase) ++raised;
            if (wet && atBase) ++water;
            ASSERT_EQ(!Blocked(iv::grid1, c, r), wet && atBase) << c << ", " << r;
        }
    EXPECT_GT(water, 0);
    EXPECT_GT(raised, 0);
}

}  // namespace
}  // namespace match_test
