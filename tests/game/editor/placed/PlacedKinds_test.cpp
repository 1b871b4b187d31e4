// What the resource field, the foliage and the soundscape do of their own: the light tint, the
// sway, the ambient voice and its loudness; and the conversion of placed objects for play.
#include <cmath>

#include "Files/Object/Object_Instance.h"
#include "game/editor/placed/PlacedFixture.h"

using namespace wq;

namespace placed_test {
namespace {

constexpr int kC = 150, kR = 150;

TEST_F(PlacedTest, TintIsTheCellsLightClampedPerChannel) {
    StartPlaced();
    const struct { double grid, base, want; } cases[] = {{200, 100, 255}, {-40, 20, 0}, {30, 60, 90}};
    for (const auto& c : cases) {
        for (InstanceVar g : {iv::grid_red, iv::grid_green, iv::grid_blue})
            GridSet(Of(obj::grid_light, g).Get().Int(), kC, kR, c.grid);
        for (InstanceVar b : {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue})
            Var(Console(), b) = c.base;
        for (int32_t object : {obj::resource, obj::debris}) {
            CInstance* i = MakeAt(object, kC, kR);
            EXPECT_EQ(Real(i, iv::red), c.want) << c.grid << " + " << c.base;
            EXPECT_EQ(Real(i, iv::blue), c.want);
        }
    }
    CInstance* r = IdsOf(obj::resource).empty() ? nullptr : Instance_FindById(IdsOf(obj::resource).back());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Real(r, iv::col), 90 + 256 * 90 + 65536 * 90);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, FoliageSwaysOnlyAtHighTreeDetail) {
    StartPlaced();
    CInstance* f = MakeAt(obj::debris, kC, kR);
    Var(Console(), iv::foliage_wave) = 1;
    const struct {
        double detail, start, wantRot;
        bool sways;
    } cases[] = {{2, 89.5, -2, true}, {3, 269.5, 2, true}, {2, 179.5, 0, true}, {1, 89.5, 0, false}};
    for (const auto& c : cases) {
        Var(Console(), iv::g_tree) = c.detail;
        Var(f, iv::x_length) = c.start;
        Var(f, iv::rot) = 0;
        StepObject(f);
        EXPECT_EQ(Real(f, iv::x_length), c.sways ? c.start + 0.5 : c.start);
        EXPECT_NEAR(Real(f, iv::rot), c.wantRot, 1e-5) << c.start;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, SoundscapeVoiceAndLoudness) {
    StartPlaced();
    RecordCalls({"audio_play_sound", "audio_sound_gain", "audio_stop_sound"});
    CInstance* s = MakeAt(obj::soundscape, kC, kR);
    // Which sound each choice plays.
    const struct {
        double choice;
        bool plays;
    } choices[] = {{3.7, true}, {0, false}, {11, false}, {-3, false}};
    for (const auto& c : choices) {
        calls.clear();
        Var(s, iv::my_sound) = c.choice;
        UserEvent(s, 1);
        EXPECT_EQ(Real(s, iv::function), 1);
        const auto played = CallsOf("audio_play_sound");
        if (c.plays) {
            EXPECT_EQ(played, std::vector<std::string>{"135 5 1"});
        } else {
            EXPECT_TRUE(played.empty()) << c.choice;
        }
        UserEvent(s, 2);
    }

    // Local loudness from the view's centre: 1 on the spot, 0.5 at 512 px, 0 at 1024; radius 0 silent.
    Var(Console(), iv::s_ui) = 1;
    Var(Console(), iv::s_master) = 1;
    Var(s, iv::my_sound) = 3;
    UserEvent(s, 1);
    Var(s, iv::snd) = 5;  // a voice whatever the output gives
    const double sx = Real(s, bv::x), sy = Real(s, bv::y);
    const struct { double dx, radius, gain; } gains[] = {{0, 1024, 1}, {512, 1024, 0.5}, {1024, 1024, 0}};
    for (const auto& g : gains) {
        calls.clear();
        Var(s, iv::my_radius) = g.radius;
        SetViewOrigin(sx - 960 + g.dx, sy - 540);
        StepObject(s);
        const auto set = CallsOf("audio_sound_gain");
        ASSERT_EQ(set.size(), 1u);
        EXPECT_NEAR(std::stod(set[0].substr(set[0].find(' ') + 1)), g.gain, 1e-9) << g.dx;
    }

    // Radius 0 is silent; a global soundscape ignores the distance.
    calls.clear();
    Var(s, iv::my_radius) = 0;
    StepObject(s);
    ASSERT_EQ(CallsOf("audio_sound_gain").size(), 1u);
    const std::string zero = CallsOf("audio_sound_gain")[0];
    const double silent = std::stod(zero.substr(zero.find(' ') + 1));
    EXPECT_FALSE(silent > 0) << zero;
    calls.clear();
    Var(s, iv::my_global) = 1;
    Var(s, iv::my_volume) = 50;
    StepObject(s);
    EXPECT_EQ(CallsOf("audio_sound_gain"), std::vector<std::string>{"5 0.5 0"});
    Var(s, iv::my_volume) = 100;

    // Deleting a playing soundscape stops its voice.
    calls.clear();
    Var(s, iv::selected) = 1;
    Key(s, 46);
    EXPECT_EQ(CallsOf("audio_stop_sound"), std::vector<std::string>{"5"});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacedTest, ConversionMakesTheMatchObjects) {
    StartPlaced();
    CInstance* ctrl = Controller();
    Var(ctrl, iv::bound_x1) = 0;
    Var(ctrl, iv::bound_x2) = 4000;
    Var(ctrl, iv::bound_y1) = 0;
    Var(ctrl, iv::bound_y2) = 3000;
    DestroyAll(obj::obj_resource);
    DestroyAll(obj::obj_resource_fake);
    DestroyAll(obj::obj_debris);
    for (auto [x, y] : {std::pair{40.0, 1500.0}, {2000.0, 2990.0}, {2000.0, 1500.0}, {64.0, 1500.0}})
        Make(obj::resource, x, y);
    CInstance* f = Make(obj::debris, 6400, 500);
    Var(f, iv::type) = 3;
    const auto converters = IdsOf(obj::obj_convert_create);
    ASSERT_EQ(converters.size(), 1u);
    CInstance* convert = Instance_FindById(converters[0]);
    Perform(convert, EVENT_OTHER, 10);
    EXPECT_EQ(IdsOf(obj::obj_resource_fake).size(), 2u);
    EXPECT_EQ(IdsOf(obj::obj_resource).size(), 2u);  // the one inside, and the one on the edge
    ASSERT_EQ(IdsOf(obj::obj_debris).size(), 1u);
    CInstance* tree = Instance_FindById(IdsOf(obj::obj_debris)[0]);
    EXPECT_EQ(Real(tree, bv::x), 2736);
    EXPECT_EQ(Real(tree, bv::y), 2224);
    EXPECT_EQ(Real(tree, iv::d_type), 3);
    EXPECT_EQ(Real(tree, iv::isx), 6400);
    EXPECT_EQ(Real(tree, iv::isy), 500);

    // Placed units: category 4 is a vehicle, 2 a structure; angles in tenths.
    Global(gv::iam) = 1;
    const struct { double cat, vehicle, str; } units[] = {{4, 1, 0}, {2, 0, 1}};
    for (const auto& u : units) {
        DestroyAll(obj::unit_ed_placehold);
        CInstance* p = Make(obj::unit_ed_placehold, 6000, 1500);
        Var(p, iv::u_id) = 0;
        Var(p, iv::c_id) = 1;
        Var(p, iv::c_cat) = u.cat;
        Var(p, iv::set_side) = 2;
        Var(p, iv::current_angle) = 9;
        Var(p, iv::turret_angle) = 3;
        Var(p, iv::my_script) = "4";
        Perform(convert, EVENT_OTHER, 11);
        CInstance* unit = Instance_FindById(static_cast<int32_t>(Real(p, iv::convert_inst)));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->object_index, obj::test_u);
        EXPECT_EQ(Real(unit, iv::vehicle), u.vehicle);
        if (u.str == 1) {
            EXPECT_EQ(Real(unit, iv::str), 1);
        }
        EXPECT_EQ(Real(unit, iv::target_angle), 90);
        EXPECT_EQ(Real(unit, iv::current_angle), 90);
        EXPECT_EQ(Real(unit, iv::t_current_angle), 30);
        EXPECT_EQ(Real(unit, iv::side), 2);
        EXPECT_EQ(Real(unit, iv::script_number), 4);
        EXPECT_EQ(Real(unit, iv::prebuild), 1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The local side's placed unit with an id is handed to the sidebar; another side's is not.
    // (The sidebar's own intake reads production tables this match does not have; its reports are
    // not looked at here.)
    for (const double side : {2.0, 1.0}) {
        Of(obj::sidebar, iv::receive_id) = -1;
        DestroyAll(obj::unit_ed_placehold);
        CInstance* p = Make(obj::unit_ed_placehold, 6000, 1500);
        Var(p, iv::u_id) = 40;
        Var(p, iv::c_id) = 2;
        Var(p, iv::c_cat) = 3;
        Var(p, iv::set_side) = side;
        Var(p, iv::my_script) = "0";
        Perform(convert, EVENT_OTHER, 11);
        EXPECT_EQ(Of(obj::sidebar, iv::receive_id).Real(), side == 1 ? 2 : -1) << side;
    }
}

}  // namespace
}  // namespace placed_test
