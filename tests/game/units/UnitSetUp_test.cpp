// test_u alarm 10 after the property read: the set-up, the registration with the match and the
// superweapon entry.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "common/Common_Grid.h"
#include "game/fixture/MatchFixture.h"
#include "units/Unit_Alarm_10.h"

using namespace wq;

namespace match_test {
namespace {

class UnitSetUpTest : public MatchTest {
protected:
    // No script error and no built-in report in any test.
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    void SetUp() override {
        MatchTest::SetUp();
        Global(gv::iam) = 1;
        Global(gv::development) = 1;
        StartUnitMatch();
    }
    // One kind per record; the unit of kind `kind` set up at (x, y).
    CInstance* SetUpUnit(const NewUnitSetup& setup) {
        CInstance* u = NewUnit(setup);
        EXPECT_TRUE(RunAlarm10(u));
        return u;
    }
    static double IsoX(double x, double y) { return 5888 + (x - y); }
    static double IsoY(double x, double y) { return -1952 + x / 2 + y / 2 - 16; }
    Value Ctrl(InstanceVar v) { return Var(Controller(), v).Get(); }
};

TEST_F(UnitSetUpTest, TheArtPresetSetsSpriteFootprintAndScreenPositions) {
    struct Case {
        double art;
        int32_t sprite;  // -1: keeps the empty text
        double w, frame;
    };
    const Case cases[] = {
        {1, spr::spr_conyard_test, 4, 56},
        {2.5, spr::default_building_spr, 4, 0},
        {13, spr::spr_barracks, 3, 0},
        {21, -1, 1, 0},
        {0, -1, 1, 0},
    };
    std::vector<KindRecord> kinds;
    for (const Case& c : cases)
        kinds.push_back(Record("art", {{3, c.art}}));
    WriteProduction(kinds);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.art);
        CInstance* u = SetUpUnit({.x = 320, .y = 320, .kind = static_cast<double>(k + 1), .prebuild = 1});
        if (c.sprite < 0)
            EXPECT_STREQ(Var(u, iv::c_image).Get().Text(), "");
        else
            EXPECT_EQ(Real(u, iv::c_image), c.sprite);
        EXPECT_EQ(Real(u, iv::c_w), c.w);
        EXPECT_EQ(Real(u, iv::c_h), c.w);
        EXPECT_EQ(Real(u, iv::tar_x), (c.w - 1) * 16);
        EXPECT_EQ(Real(u, iv::tar_y), (c.w - 1) * 16);
        for (int i = 0; i < c.w; ++i) {
            EXPECT_EQ(Var(u, iv::dis_x).At(i).Real(), IsoX(320 - 32 * i, 320));
            EXPECT_EQ(Var(u, iv::dis_y).At(i).Real(), IsoY(320, 320 - 32 * i));
        }
        // A pre-built unit starts at the first frame of its idle loop.
        EXPECT_EQ(Real(u, iv::c_calc_angle), c.frame);
        EXPECT_EQ(Real(u, iv::iamready), 1);
        EXPECT_EQ(Real(u, iv::fogged), 0);
    }
}

TEST_F(UnitSetUpTest, LocomotionPicksThePathGrid) {
    CInstance* handle = Instance_FindById(IdsOf(obj::grid_handle).front());
    WriteProduction({Record("rail", {{17, 2}}), Record("none", {{17, 4}})});
    EXPECT_EQ(Real(SetUpUnit({.kind = 1}), iv::mygrid), Real(handle, iv::grid2));
    EXPECT_EQ(Real(SetUpUnit({.kind = 2}), iv::mygrid), 0);
}

TEST_F(UnitSetUpTest, TheTintIsLightPlusBaseCappedAbove) {
    EXPECT_EQ(common::LightTint(200, 100).Real(), 255);
    EXPECT_EQ(common::LightTint(-50, 20).Real(), -30);

    CInstance* light = Instance_FindById(IdsOf(obj::grid_light).front());
    Call(fn::ds_grid_set, {Var(light, iv::grid_red), 10, 3, 200});
    Call(fn::ds_grid_set, {Var(light, iv::grid_green), 10, 3, -50});
    Slot(Console(), iv::base_rgb_red) = 100;
    Slot(Console(), iv::base_rgb_green) = 20;
    Slot(Console(), iv::base_rgb_blue) = 7;
    WriteProduction({Record("lit", {})});
    CInstance* u = SetUpUnit({.x = 330, .y = 100, .kind = 1});
    EXPECT_EQ(Real(u, iv::red), 255);
    EXPECT_EQ(Real(u, iv::green), -30);
    EXPECT_EQ(Real(u, iv::blue), 7);
}

TEST_F(UnitSetUpTest, OnlyALocalStructureNotPreBuiltPlaysThePlacementSound) {
    RecordCalls({"audio_play_sound", "audio_sound_gain"});
    WriteProduction({Record("yard", {{3, 1}})});
    SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 1, .str = 1});
    EXPECT_EQ(CallsOf("audio_play_sound"), (std::vector<std::string>{"29 5 0"}));
    ASSERT_EQ(CallsOf("audio_sound_gain").size(), 1u);
    EXPECT_NE(CallsOf("audio_sound_gain")[0].find(" 0.3 0"), std::string::npos);
    calls.clear();
    SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 1, .str = 1, .prebuild = 1});
    SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 2, .str = 1});
    SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 1, .str = 0});
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());
}

TEST_F(UnitSetUpTest, TheIdleLoopGainFallsWithTheDistanceFromTheViewCentre) {
    RecordCalls({"audio_sound_gain"});
    Slot(Console(), iv::s_ui) = 0.5;
    Slot(Console(), iv::s_master) = 0.8;
    WriteProduction({Record("idle", {})});
    struct Case {
        double offset, gain;
    };
    for (const Case& c : {Case{0, 0.4}, Case{960, 0.2}, Case{1920, 0}}) {
        SCOPED_TRACE(c.offset);
        calls.clear();
        CInstance* u = NewUnit({.x = 320, .y = 320, .kind = 1, .side = 2});
        Slot(u, iv::my_snd) = 7;  // a voice it already holds
        // View 0 with its centre `offset` pixels left of the unit's screen position.
        Slot(u, bv::view_xview, 0) = IsoX(320, 320) - 960 - c.offset;
        Slot(u, bv::view_yview, 0) = IsoY(320, 320) - 540;
        ASSERT_TRUE(RunAlarm10(u));
        const std::vector<std::string> gains = CallsOf("audio_sound_gain");
        ASSERT_EQ(gains.size(), 1u);
        double voice = 0, gain = -1, time = -1;
        ASSERT_EQ(std::sscanf(gains[0].c_str(), "%lf %lf %lf", &voice, &gain, &time), 3);
        EXPECT_EQ(voice, 7);
        EXPECT_NEAR(gain, c.gain, 1e-9);
    }
}

TEST_F(UnitSetUpTest, AHelicopterStartsItsLoopAndAnInvisibleUnitIsSilent) {
    RecordCalls({"audio_play_sound", "audio_sound_gain"});
    WriteProduction({Record("heli", {{122, 2}}), Record("idle", {})});
    // idle_sfx 2: the helicopter loop, looping, at the priority of the other unit sounds.
    CInstance* heli = NewUnit({.x = 320, .y = 320, .kind = 1, .side = 2});
    Slot(heli, bv::view_xview, 0) = IsoX(320, 320) - 960;
    Slot(heli, bv::view_yview, 0) = IsoY(320, 320) - 540;
    ASSERT_TRUE(RunAlarm10(heli));
    const std::vector<std::string> plays = CallsOf("audio_play_sound");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0], std::to_string(snd::heli_loop_1) + " 5 1");
    // Its gain is set on the voice it got.
    const std::vector<std::string> gains = CallsOf("audio_sound_gain");
    ASSERT_EQ(gains.size(), 1u);
    char voice[32];
    std::snprintf(voice, sizeof voice, "%.10g ", Real(heli, iv::my_snd));
    EXPECT_EQ(gains[0].rfind(voice, 0), 0u) << gains[0];

    // A unit that is not visible holds its loop at gain 0, wherever it stands.
    calls.clear();
    CInstance* hidden = NewUnit({.x = 320, .y = 320, .kind = 2, .side = 2});
    Slot(hidden, iv::my_snd) = 7;
    Slot(hidden, bv::visible) = 0;
    Slot(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud) = 1;  // set-up keeps it hidden
    ASSERT_TRUE(RunAlarm10(hidden));
    EXPECT_EQ(CallsOf("audio_sound_gain"), std::vector<std::string>{"7 0 0"});
}

TEST_F(UnitSetUpTest, ABarracksBlocksItsCellsAndMarksTheMinimap) {
    CInstance* handle = Instance_FindById(IdsOf(obj::grid_handle).front());
    WriteProduction({Record("barracks", {{3, 13}, {7, 2}, {94, 1}})});
    const size_t markers = Numbers(Ctrl(iv::poi_x)).size();
    CInstance* u = SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 1, .str = 1});
    for (int cx = 7; cx <= 11; ++cx)
        for (int cy = 7; cy <= 11; ++cy) {
            const bool inside = cx >= 8 && cx <= 10 && cy >= 8 && cy <= 10;
            EXPECT_EQ(CallByName("mp_grid_get_cell", {Var(handle, iv::grid), cx, cy}).Real(), inside ? -1 : 0)
                << cx << "," << cy;
        }
    EXPECT_EQ(Numbers(Ctrl(iv::poi_x)).size(), markers + 9);
    EXPECT_EQ(Numbers(Ctrl(iv::poi_col)).back(), 65280);
    // The build zone: sight 2 around each footprint cell, overlapping disks adding up.
    EXPECT_GT(Call(fn::ds_grid_get, {Var(handle, iv::build_grid), 9, 9}).Real(), 1);
    EXPECT_EQ(Real(Controller(), iv::p_1_barracks), Real(u, iv::u_id));
    std::vector<double> mine = Numbers(Ctrl(iv::my_unit_list));
    EXPECT_EQ(std::count(mine.begin(), mine.end(), u->id), 1);
    // The Create event's entry and the registration's.
    std::vector<double> process = Numbers(Ctrl(iv::process_list));
    EXPECT_EQ(std::count(process.begin(), process.end(), u->id), 2);
}

TEST_F(UnitSetUpTest, FirstBuildingsAndPrimariesKeepTheFirstClaim) {
    WriteProduction(
        {Record("yard", {{3, 1}, {92, 1}}), Record("yard and factory", {{3, 1}, {92, 1}, {93, 1}})});
    CInstance* first = SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 2, .str = 1});
    CInstance* second = SetUpUnit({.x = 640, .y = 640, .kind = 1, .side = 2, .str = 1});
    EXPECT_NE(Real(first, iv::u_id), Real(second, iv::u_id));
    EXPECT_EQ(Real(Controller(), iv::p_2_conyard), Real(first, iv::u_id));
    const Value primaries = Of(obj::sidebar, iv::primaries).Get();
    EXPECT_EQ(Call(fn::ds_grid_get, {primaries, 0, 2}).Real(), Real(first, iv::u_id));

    // Both a construction yard and a war factory: the later flag wins, column 2.
    CInstance* both = SetUpUnit({.x = 960, .y = 960, .kind = 2, .side = 1, .str = 1});
    EXPECT_EQ(Call(fn::ds_grid_get, {primaries, 2, 1}).Real(), Real(both, iv::u_id));
    EXPECT_EQ(Call(fn::ds_grid_get, {primaries, 0, 1}).Real(), 0);
}

TEST_F(UnitSetUpTest, ASideOutOfPlayEndsAsSideZero) {
    WriteProduction({Record("rifle", {})});
    struct Case {
        double side, ends;
    };
    // The match start's bot_list has sides 1 and 2 in play.
    for (const Case& c : {Case{9, 0}, Case{-1, 0}, Case{3, 0}, Case{2, 2}}) {
        SCOPED_TRACE(c.side);
        CInstance* u = SetUpUnit({.kind = 1, .side = c.side});
        EXPECT_EQ(Real(u, iv::side), c.ends);
        EXPECT_EQ(Real(u, iv::o_side), c.side);
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(UnitSetUpTest, EveryUnitListsTheResourceFields) {
    for (int i = 0; i < 40; ++i)
        Make(obj::obj_resource, 32 * i, 64);
    WriteProduction({Record("rifle", {})});
    CInstance* u = SetUpUnit({.kind = 1});
    EXPECT_EQ(Numbers(Var(u, iv::res_list)).size(), 40u);
    EXPECT_EQ(Numbers(Var(u, iv::res_x)).size(), 40u);
    std::vector<double> ys = Numbers(Var(u, iv::res_y));
    EXPECT_EQ(ys.size(), 40u);
    EXPECT_EQ(std::count(ys.begin(), ys.end(), 64), 40);
}

TEST_F(UnitSetUpTest, ARallyPointReplacesTheGoal) {
    WriteProduction({Record("rifle", {})});
    CInstance* u = NewUnit({.x = 100, .y = 100, .kind = 1});
    Slot(u, iv::rend_x) = 0;
    Slot(u, iv::rend_y) = 500;
    ASSERT_TRUE(RunAlarm10(u));
    EXPECT_EQ(Real(u, iv::exec_x), 100);
    CInstance* rallied = NewUnit({.x = 100, .y = 100, .kind = 1});
    Slot(rallied, iv::rend_x) = 700;
    Slot(rallied, iv::rend_y) = 500;
    ASSERT_TRUE(RunAlarm10(rallied));
    EXPECT_EQ(Real(rallied, iv::exec_x), 700);
    EXPECT_EQ(Real(rallied, iv::exec_y), 500);
    EXPECT_EQ(Real(rallied, iv::recalculate), 1);
    EXPECT_EQ(Real(rallied, iv::air_dest), 1);
}

TEST_F(UnitSetUpTest, ComputerPlayersOfTheSideRecordTheUnit) {
    // Two computer players of slot 2 and one of slot 3, stubs holding their lists.
    std::vector<CInstance*> ais;
    for (double slot : {2, 2, 3}) {
        CInstance* ai = Make(obj::ai);
        Slot(ai, iv::slot) = slot;
        for (InstanceVar v :
             {iv::my_list, iv::check_list, iv::process_list, iv::base_cords_x, iv::base_cords_y})
            Slot(ai, v) = Call(fn::ds_list_create);
        for (InstanceVar v :
             {iv::num_conyard, iv::num_barracks, iv::num_warfac, iv::num_refinery, iv::num_harvester})
            Slot(ai, v) = 0;
        ais.push_back(ai);
    }
    WriteProduction({Record("yard", {{3, 1}, {92, 1}}), Record("rifle", {})});
    Call(fn::ds_list_add, {Var(ais[0], iv::process_list), 2});  // already builds kind 2
    CInstance* yard = SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 2, .str = 1, .prebuild = 1});
    CInstance* rifle = SetUpUnit({.kind = 2, .side = 2});
    for (CInstance* ai : {ais[0], ais[1]}) {
        EXPECT_EQ(Numbers(Var(ai, iv::my_list)),
                  (std::vector<double>{static_cast<double>(yard->id), static_cast<double>(rifle->id)}));
        EXPECT_EQ(Numbers(Var(ai, iv::base_cords_x)), (std::vector<double>{320}));
        EXPECT_EQ(Real(ai, iv::num_conyard), 1);
    }
    EXPECT_EQ(Numbers(Var(ais[0], iv::check_list)), (std::vector<double>{1}));
    EXPECT_EQ(Numbers(Var(ais[1], iv::check_list)), (std::vector<double>{1, 2}));
    EXPECT_TRUE(Numbers(Var(ais[2], iv::my_list)).empty());
}

TEST_F(UnitSetUpTest, RefineriesAndShroudStampTheControllerState) {
    Global(gv::development) = 0;
    WriteProduction({Record("refinery", {{3, 15}, {96, 1}})});
    CInstance* u = SetUpUnit({.x = 320, .y = 320, .kind = 1, .side = 0, .str = 1});
    EXPECT_EQ(Numbers(Ctrl(iv::refinery_x)), (std::vector<double>{320}));
    EXPECT_EQ(Numbers(Ctrl(iv::refinery_y)), (std::vector<double>{352}));
    EXPECT_EQ(Numbers(Ctrl(iv::refinery_id)), (std::vector<double>{static_cast<double>(u->id)}));
    // Side 0 stamps the shroud of side 1, 8 cells around its cell.
    EXPECT_EQ(Call(fn::ds_grid_get, {Ctrl(iv::s_grid_1), 10, 17}).Real(), 1);
    EXPECT_EQ(Call(fn::ds_grid_get, {Ctrl(iv::s_grid_1), 10, 19}).Real(), 0);
    EXPECT_EQ(Call(fn::ds_grid_get, {Ctrl(iv::s_grid_2), 10, 10}).Real(), 0);
}

class SuperweaponTest : public UnitSetUpTest {
protected:
    void SetUp() override {
        UnitSetUpTest::SetUp();
        WriteFile("user/ruled/test/compiled/string_default.txt",
                  "[String Default]\r\n\r\nfirst\r\n1 Ion Cannon\r\n\r\nsecond\r\n2 Weather Storm\r\n\r\n");
        WriteProduction({Record("storm", {{3, 19}, {31, 900}, {151, 1}, {152, 2}}),
                         Record("no cameo", {{3, 20}, {31, 400}, {151, 1}})});
    }
};

TEST_F(SuperweaponTest, ALocalSuperweaponEntersTheFiveLists) {
    CInstance* u = SetUpUnit({.kind = 1, .side = 1});
    EXPECT_EQ(Texts(Ctrl(iv::superweapon_cameo)), (std::vector<std::string>{" Weather Storm"}));
    EXPECT_EQ(Numbers(Ctrl(iv::superweapon_list)), (std::vector<double>{static_cast<double>(u->id)}));
    EXPECT_EQ(Numbers(Ctrl(iv::superweapon_ico)), (std::vector<double>{spr::p_str_7}));
    EXPECT_EQ(Real(u, iv::rof_i), 900);

    // Cameo 0: no name; art 20 has no icon.
    const size_t flashes = Numbers(Ctrl(iv::x_flash_alpha)).size();
    CInstance* plain = SetUpUnit({.kind = 2, .side = 1});
    EXPECT_EQ(Texts(Ctrl(iv::superweapon_cameo)).size(), 1u);
    EXPECT_EQ(Numbers(Ctrl(iv::superweapon_list)).size(), 2u);
    EXPECT_EQ(Numbers(Ctrl(iv::superweapon_ico)).back(), 0);
    EXPECT_EQ(Numbers(Ctrl(iv::x_flash_alpha)).size(), flashes + 1);
    EXPECT_EQ(Numbers(Ctrl(iv::superweapon_selected)).size(), 2u);
    EXPECT_EQ(Real(plain, iv::rof_i), 400);
}

TEST_F(SuperweaponTest, AnotherSidesSuperweaponAddsNothing) {
    CInstance* u = SetUpUnit({.kind = 1, .side = 2});
    EXPECT_TRUE(Numbers(Ctrl(iv::superweapon_list)).empty());
    EXPECT_TRUE(Texts(Ctrl(iv::superweapon_cameo)).empty());
    EXPECT_EQ(Real(u, iv::rof_i), 0);
}

TEST_F(SuperweaponTest, AnUnknownCameoOrNoStringFileGivesAnEmptyName) {
    WriteProduction({Record("storm", {{3, 19}, {151, 1}, {152, 5}})});
    SetUpUnit({.kind = 1, .side = 1});
    std::filesystem::remove(bundleRoot + "/user/ruled/test/compiled/string_default.txt");
    SetUpUnit({.kind = 1, .side = 1});
    EXPECT_EQ(Texts(Ctrl(iv::superweapon_cameo)), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace match_test
