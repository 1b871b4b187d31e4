// Resource fields, resource placeholders and trees on the match map: their depth, tiles or sprite,
// light tint, registration in r_list, path cell and sway.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class MapObjects : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        ctrl = Controller();
        Of(obj::sidebar, iv::draw_shroud) = 0;
    }
    void SetLevel(int column, int row, double level) {
        Call(fn::ds_grid_set, {Var(ctrl, iv::ds_grid), column, row, level});
    }
    void SetLight(int column, int row, double red, double green, double blue) {
        int i = 0;
        for (InstanceVar grid : {iv::grid_red, iv::grid_green, iv::grid_blue})
            Call(fn::ds_grid_set, {Of(obj::grid_light, grid), column, row,
                                   i++ == 0 ? red
                                   : i == 2 ? green
                                            : blue});
    }
    std::vector<double> RList() { return Numbers(Var(ctrl, iv::r_list)); }
    double ResourceCell(int column, int row) {
        return Call(fn::ds_grid_get, {Var(ctrl, iv::resource_grid_0), column, row}).Real();
    }
    CInstance* ctrl = nullptr;
};

// ---- Resource fields ----

TEST_F(MapObjects, AFieldOnLevelZeroSitsAtItsScreenPoint) {
    RecordCalls({"tile_add", "tile_set_blend"});
    CInstance* field = Make(obj::obj_resource, 1616, 1616);
    EXPECT_EQ(field->depth, 304);
    EXPECT_EQ(Real(field, iv::isx), 5888);
    EXPECT_EQ(Real(field, iv::isy), -352);
    const std::vector<std::string> tiles = CallsOf("tile_add");
    ASSERT_EQ(tiles.size(), 3u);
    const std::string front = std::to_string(bg::back_resource) + " 0 0 64 32 ";
    EXPECT_EQ(tiles[0], front + "5854 -368 304");
    EXPECT_EQ(tiles[1], front + "5858 -368 304");
    EXPECT_EQ(tiles[2], front + "5856 -368 304");
    EXPECT_EQ(ResourceCell(50, 50), field->id);
    Perform(field, EVENT_ALARM, 1);
    EXPECT_EQ(Real(field, iv::i_x), 5856);
    EXPECT_EQ(Real(field, iv::i_y), -368);
    EXPECT_EQ(Real(field, iv::see_me), 1);
    EXPECT_EQ(RList(), std::vector<double>{static_cast<double>(field->id)});
}

TEST_F(MapObjects, AFieldOnLevelOneIsDrawnLaterAndItsGlitterRises) {
    SetLevel(50, 50, 1);
    CInstance* field = Make(obj::obj_resource, 1616, 1616);
    EXPECT_EQ(field->depth, 368);
    Perform(field, EVENT_ALARM, 1);
    EXPECT_EQ(Real(field, iv::i_y), -432);
}

TEST_F(MapObjects, TheLightTintIsCappedAboveButNotBelow) {
    CInstance* console = Console();
    Var(console, iv::base_rgb_red) = 100;
    Var(console, iv::base_rgb_green) = 100;
    Var(console, iv::base_rgb_blue) = 0;
    SetLight(50, 50, 200, 20, -20);
    CInstance* field = Make(obj::obj_resource, 1616, 1616);
    Perform(field, EVENT_ALARM, 1);
    EXPECT_EQ(Real(field, iv::red), 255);
    EXPECT_EQ(Real(field, iv::green), 120);
    EXPECT_EQ(Real(field, iv::blue), -20);
}

TEST_F(MapObjects, ANewerFieldOnTheSameSpotReplacesTheOlder) {
    CInstance* older = Make(obj::obj_resource, 1616, 1616);
    Perform(older, EVENT_ALARM, 1);
    Perform(older, EVENT_OTHER, 10);  // registered twice
    const int32_t olderId = older->id;
    CInstance* newer = Make(obj::obj_resource, 1616, 1616);
    EXPECT_FALSE(Alive(olderId));
    EXPECT_EQ(ResourceCell(50, 50), newer->id);
    EXPECT_TRUE(RList().empty());  // every entry of the older field went
}

TEST_F(MapObjects, UnderTheShroudAFieldWaitsForItsReveal) {
    Of(obj::sidebar, iv::draw_shroud) = 1;
    RecordCalls({"tile_set_visible"});
    CInstance* field = Make(obj::obj_resource, 1616, 1616);
    EXPECT_EQ(CallsOf("tile_set_visible").size(), 3u);  // hidden at once
    Perform(field, EVENT_ALARM, 1);
    EXPECT_TRUE(RList().empty());
    EXPECT_EQ(Real(field, iv::see_me), 0);
    Perform(field, EVENT_OTHER, 10);
    Perform(field, EVENT_OTHER, 10);
    EXPECT_EQ(RList(), std::vector<double>(2, field->id));
    EXPECT_EQ(Real(field, iv::ds_place), 1);
    const std::vector<std::string> shown = CallsOf("tile_set_visible");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const std::string& c) { return c.back() == '1'; }),
              6);
}

TEST_F(MapObjects, AFieldThatNeverRegisteredStillReleasesItsCellAndTiles) {
    Of(obj::sidebar, iv::draw_shroud) = 1;
    Call(fn::ds_list_add, {Var(ctrl, iv::r_list), 12345});
    CInstance* field = Make(obj::obj_resource, 1616, 1616);
    RecordCalls({"tile_delete"});
    Instance_Destroy(field);
    EXPECT_EQ(ResourceCell(50, 50), -4);
    EXPECT_EQ(CallsOf("tile_delete").size(), 3u);
    EXPECT_EQ(RList(), std::vector<double>{12345});
}

// ---- Placeholders ----

TEST_F(MapObjects, APlaceholderDrawsItsSpriteAtTheLiftedScreenPoint) {
    struct Case {
        double level;
        double depth, drawY;
    };
    for (const Case& c : {Case{0, 192, -352}, Case{1, 256, -416}}) {
        SCOPED_TRACE(c.level);
        SetLevel(50, 50, c.level);
        CInstance* fake = Make(obj::obj_resource_fake, 1616, 1616);
        EXPECT_EQ(fake->depth, c.depth);
        RecordCalls({"draw_sprite_ext"});
        calls.clear();
        callers.clear();
        Perform(fake, EVENT_DRAW, 0);
        ASSERT_EQ(CallsOf("draw_sprite_ext").size(), 1u);
        char want[128];
        std::snprintf(want, sizeof want, "%d 0 5888 %g 1 1 0 %.10g 1", spr::spr_resource_2, c.drawY,
                      Real(fake, iv::col));
        EXPECT_EQ(CallsOf("draw_sprite_ext")[0], want);
        Instance_Destroy(fake);
    }
}

TEST_F(MapObjects, UnderTheShroudAPlaceholderRegistersAtAlarmAndOnceMoreWhenSeen) {
    Of(obj::sidebar, iv::draw_shroud) = 1;
    CInstance* fake = Make(obj::obj_resource_fake, 1616, 1616);
    Perform(fake, EVENT_ALARM, 1);
    EXPECT_EQ(RList(), std::vector<double>{static_cast<double>(fake->id)});
    Perform(fake, EVENT_STEP, 0);  // the cell is not in sight
    EXPECT_EQ(Slot(fake, bv::visible).Real(), 0);
    Call(fn::ds_grid_set, {Var(ctrl, iv::fog_grid), 50, 50, 1});
    Perform(fake, EVENT_STEP, 0);
    Perform(fake, EVENT_STEP, 0);
    EXPECT_EQ(RList(), std::vector<double>(2, fake->id));
    // Without the shroud it never registers; Delete removes every placeholder, its ids stay.
    Of(obj::sidebar, iv::draw_shroud) = 0;
    CInstance* other = Make(obj::obj_resource_fake, 1680, 1616);
    Perform(other, EVENT_ALARM, 1);
    Perform(other, EVENT_STEP, 0);
    EXPECT_EQ(RList().size(), 2u);
    const int32_t a = fake->id, b = other->id;
    Perform(fake, EVENT_KEYPRESS, 46);
    Perform(other, EVENT_KEYPRESS, 46);
    EXPECT_FALSE(Alive(a));
    EXPECT_FALSE(Alive(b));
    EXPECT_EQ(RList().size(), 2u);
}

// ---- Trees ----

class Trees : public MapObjects {
protected:
    CInstance* Tree(double x, double y) {
        CInstance* tree = Make(obj::obj_debris, x, y);
        return tree;
    }
    double PathCell(int column, int row) {
        return Call(fn::mp_grid_get_cell, {Of(obj::grid_handle, iv::grid), column, row}).Real();
    }
    // The view at the tree so that it is inside the window.
    void LookAt(CInstance* tree) {
        Slot(tree, bv::view_xview, 0) = Real(tree, iv::isx) - 960;
        Slot(tree, bv::view_yview, 0) = Real(tree, iv::isy) - 540;
        Var(tree, iv::get_xview) = Real(tree, iv::isx) - 960;  // as its step saves them
        Var(tree, iv::get_yview) = Real(tree, iv::isy) - 540;
    }
};

TEST_F(Trees, DepthAndLiftFollowTheLevel) {
    struct Case {
        double level;
        double depthAfterAlarm, drawY;
        double pathCell;  // with game_height_offset 0
    };
    for (const Case& c : {Case{0, 292, -352, -1}, Case{1, 228, -416, 0}}) {
        SCOPED_TRACE(c.level);
        SetLevel(50, 50, c.level);
        CInstance* tree = Tree(1616, 1616);
        EXPECT_EQ(tree->depth, 304);
        EXPECT_EQ(Slot(tree, bv::visible).Real(), 0);
        Perform(tree, EVENT_ALARM, 1);
        EXPECT_EQ(tree->depth, c.depthAfterAlarm);
        EXPECT_EQ(Slot(tree, bv::visible).Real(), 1);
        EXPECT_EQ(PathCell(50, 50), c.pathCell);
        EXPECT_EQ(Call(fn::ds_grid_get, {Var(ctrl, iv::tree_grid_0), 50, 50}).Real(), tree->id);
        RecordCalls({"draw_sprite_ext"});
        calls.clear();
        callers.clear();
        LookAt(tree);
        Perform(tree, EVENT_DRAW, 0);
        ASSERT_EQ(CallsOf("draw_sprite_ext").size(), 1u);
        const std::string drawn = CallsOf("draw_sprite_ext")[0];
        EXPECT_EQ(drawn.substr(0, drawn.find(" 1 1 ")),
                  std::to_string(spr::spr_debris) + " 0 5888 " + std::to_string(static_cast<int>(c.drawY)));
        Instance_Destroy(tree);
        EXPECT_EQ(PathCell(50, 50), 0);  // freed, or never blocked
    }
}

TEST_F(Trees, UnderTheShroudATreeStaysHiddenAndStill) {
    Of(obj::sidebar, iv::draw_shroud) = 1;
    CInstance* tree = Tree(1616, 1616);
    Perform(tree, EVENT_ALARM, 1);
    EXPECT_EQ(Slot(tree, bv::visible).Real(), 0);
    Var(tree, iv::tree_state) = 2;
    const double phase = Real(tree, iv::x_length);
    LookAt(tree);
    Perform(tree, EVENT_STEP, 0);
    EXPECT_EQ(Real(tree, iv::x_length), phase);
}

TEST_F(Trees, UltraEasesAPushedTreeBackHighKeepsItsSpeed) {
    CInstance* tree = Tree(1616, 1616);
    Perform(tree, EVENT_ALARM, 1);
    LookAt(tree);
    Var(tree, iv::tree_state) = 3;
    Var(tree, iv::rot_speed) = 24;
    int settled = 0;
    for (int step = 1; step <= 400 && settled == 0; ++step) {
        Perform(tree, EVENT_STEP, 0);
        if (Real(tree, iv::rot_speed) == 0.5) settled = step;
    }
    EXPECT_EQ(settled, 294);
    Var(tree, iv::tree_state) = 2;
    Var(tree, iv::rot_speed) = 24;
    const double phase = Real(tree, iv::x_length);
    Perform(tree, EVENT_STEP, 0);
    EXPECT_EQ(Real(tree, iv::rot_speed), 24);
    EXPECT_EQ(Real(tree, iv::x_length), phase + 24);
}

TEST_F(Trees, TheSwayIsMinusThreeSinesOfThePhase) {
    CInstance* tree = Tree(1616, 1616);
    Perform(tree, EVENT_ALARM, 1);
    LookAt(tree);
    Var(tree, iv::tree_state) = 2;
    Var(tree, iv::rot_speed) = 0;
    for (auto [phase, rot] : {std::pair{90.0, -3.0}, {270.0, 3.0}, {0.0, 0.0}, {180.0, 0.0}}) {
        Var(tree, iv::x_length) = phase;
        Perform(tree, EVENT_STEP, 0);
        EXPECT_EQ(Real(tree, iv::rot), rot) << phase;
    }
}

TEST_F(Trees, OutsideTheViewWindowATreeNeitherSwaysNorDraws) {
    CInstance* tree = Tree(1616, 1616);
    Perform(tree, EVENT_ALARM, 1);
    Var(tree, iv::tree_state) = 2;
    Slot(tree, bv::view_xview, 0) = Real(tree, iv::isx) + 200;  // isx == view - 200: just outside
    Slot(tree, bv::view_yview, 0) = Real(tree, iv::isy) - 540;
    const double phase = Real(tree, iv::x_length);
    Perform(tree, EVENT_STEP, 0);
    EXPECT_EQ(Real(tree, iv::x_length), phase);
    RecordCalls({"draw_sprite_ext"});
    Perform(tree, EVENT_DRAW, 0);
    EXPECT_TRUE(CallsOf("draw_sprite_ext").empty());
}

TEST_F(Trees, AnOutlineDrawsTwoBlackCopiesFirstAndQualityPicksTheRotation) {
    CInstance* tree = Tree(1616, 1616);
    Perform(tree, EVENT_ALARM, 1);
    LookAt(tree);
    Perform(tree, EVENT_STEP, 0);
    Var(tree, iv::outline_me) = 1;
    Var(tree, iv::rot) = 2.5;
    Var(ctrl, iv::glob_xrot) = -1.5;
    RecordCalls({"draw_sprite_ext"});
    struct Case {
        double quality;
        const char* rotation;
    };
    for (const Case& c : {Case{2, "2.5"}, Case{1, "-1.5"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.quality);
        Var(tree, iv::tree_state) = c.quality;
        calls.clear();
        callers.clear();
        Perform(tree, EVENT_DRAW, 0);
        const std::vector<std::string> draws = CallsOf("draw_sprite_ext");
        ASSERT_EQ(draws.size(), 3u);
        const std::string rot = std::string(" 1 1 ") + c.rotation + " ";
        EXPECT_NE(draws[0].find(" 5886 "), std::string::npos);
        EXPECT_NE(draws[0].find(rot + "0 1"), std::string::npos);
        EXPECT_NE(draws[1].find(" 5890 "), std::string::npos);
        EXPECT_NE(draws[1].find(rot + "0 1"), std::string::npos);
        EXPECT_NE(draws[2].find(" 5888 "), std::string::npos);
    }
}

// ---- Still copies of units ----

class StillCopies : public MapObjects {
protected:
    CInstance* Copy(double side) {
        CInstance* copy = Make(obj::test_f, 1616, 1616);
        Slot(copy, bv::sprite_index) = spr::spr_debris;
        Var(copy, iv::turret_image) = spr::spr_shadow;
        Var(copy, iv::side) = side;
        Var(copy, iv::isx) = 1000;
        Var(copy, iv::isy) = 600;
        Var(copy, iv::vehicle) = 1;
        return copy;
    }
    void Draw(CInstance* copy) {
        RecordCalls({"draw_sprite_ext", "d3d_set_fog", "draw_rectangle", "draw_set_colour"});
        calls.clear();
        callers.clear();
        Perform(copy, EVENT_DRAW, 0);
    }
    // The colour argument of each sprite draw, in order.
    std::vector<std::string> SpriteColours() {
        std::vector<std::string> out;
        for (const std::string& c : CallsOf("draw_sprite_ext")) {
            std::vector<std::string> words;
            size_t at = 0;
            while (at != std::string::npos) {
                size_t next = c.find(' ', at);
                words.push_back(c.substr(at, next == std::string::npos ? next : next - at));
                at = next == std::string::npos ? next : next + 1;
            }
            out.push_back(words[7] + "@" + words[8]);
        }
        return out;
    }
};

TEST_F(StillCopies, TeamColouringDrawsOutlinesAndShading) {
    Of(obj::obj_console, iv::g_outline) = 1;
    Global(gv::iam) = 1;
    CInstance* copy = Copy(2);
    const std::string col = std::to_string(static_cast<int>(Real(copy, iv::col)));
    const std::string blue = "16711680";
    struct Case {
        double team;
        std::vector<std::string> colours;  // colour@alpha of every sprite draw
    };
    const std::vector<Case> cases = {
        {0,
         {blue + "@1", blue + "@1", blue + "@1", blue + "@1", blue + "@1", blue + "@1", blue + "@1",
          blue + "@1", col + "@1", col + "@1"}},
        {1,
         {"0@1", "0@1", "0@1", "0@1", "0@1", "0@1", "0@1", "0@1", col + "@1", blue + "@0.075", col + "@1",
          blue + "@0.075"}},
        {2,
         {blue + "@1", blue + "@1", blue + "@1", blue + "@1", blue + "@1", blue + "@1", blue + "@1",
          blue + "@1", col + "@1", blue + "@0.075", col + "@1", blue + "@0.075"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        Of(obj::obj_console, iv::o_team) = c.team;
        Draw(copy);
        EXPECT_EQ(SpriteColours(), c.colours);
    }
    // The first four silhouettes sit 2 pixels above, below, left and right of the body.
    Of(obj::obj_console, iv::o_team) = 0;
    Draw(copy);
    const std::vector<std::string> draws = CallsOf("draw_sprite_ext");
    const std::string body = std::to_string(spr::spr_debris) + " 0 ";
    EXPECT_EQ(draws[0].substr(0, draws[0].find(" 1 1")), body + "1000 598");
    EXPECT_EQ(draws[1].substr(0, draws[1].find(" 1 1")), body + "1000 602");
    EXPECT_EQ(draws[2].substr(0, draws[2].find(" 1 1")), body + "998 600");
    EXPECT_EQ(draws[3].substr(0, draws[3].find(" 1 1")), body + "1002 600");
    EXPECT_EQ(CallsOf("d3d_set_fog").front(), "1 " + blue + " 0 0");
}

TEST_F(StillCopies, TheShadowSitsOnTheGroundAndTheBodyAtItsHeight) {
    Of(obj::obj_console, iv::g_outline) = 0;
    Of(obj::obj_console, iv::o_team) = 0;
    SetLevel(50, 50, 1);
    CInstance* copy = Copy(1);
    Var(copy, iv::isy) = 100;
    Var(copy, iv::height) = 40;
    Draw(copy);
    const std::vector<std::string> draws = CallsOf("draw_sprite_ext");
    ASSERT_EQ(draws.size(), 3u);  // shadow, body, turret
    auto at = [](const std::string& c) { return c.substr(0, c.find(" 1 1")); };
    EXPECT_EQ(at(draws[0]), std::to_string(spr::spr_shadow) + " 0 1000 36");
    EXPECT_EQ(at(draws[1]), std::to_string(spr::spr_debris) + " 0 1000 60");
    EXPECT_EQ(at(draws[2]), std::to_string(spr::spr_shadow) + " 0 1000 44");
    // A ground vehicle at height 0 has no shadow; infantry has one.
    Var(copy, iv::height) = 0;
    Draw(copy);
    EXPECT_EQ(CallsOf("draw_sprite_ext").size(), 2u);
    Var(copy, iv::vehicle) = 0;
    Draw(copy);
    EXPECT_EQ(CallsOf("draw_sprite_ext").size(), 3u);
}

TEST_F(StillCopies, ASideOutsideTheTableIsBlackAndKeepsTheDrawColour) {
    Of(obj::obj_console, iv::g_outline) = 1;
    Of(obj::obj_console, iv::o_team) = 2;
    CInstance* copy = Copy(9);
    Draw(copy);
    EXPECT_EQ(CallsOf("d3d_set_fog").front(), "1 0 0 0");
    EXPECT_TRUE(CallsOf("draw_set_colour").empty());
    EXPECT_EQ(CallsOf("draw_rectangle").size(), 1u);
}

TEST_F(StillCopies, AnEnemyStealthUnitShowsOnlyItsMinimapDot) {
    Global(gv::iam) = 1;
    CInstance* copy = Copy(2);
    Var(copy, iv::canstealth) = 1;
    Draw(copy);
    EXPECT_TRUE(CallsOf("draw_sprite_ext").empty());
    EXPECT_EQ(CallsOf("draw_rectangle").size(), 1u);
    Var(copy, iv::side) = 1;  // the local side's own: drawn in full
    Draw(copy);
    EXPECT_FALSE(CallsOf("draw_sprite_ext").empty());
}

TEST_F(StillCopies, AStructureDrawsADotPerFootprintCellUnlessFogged) {
    CInstance* copy = Copy(3);
    Var(copy, iv::str) = 1;
    Var(copy, iv::c_w) = 3;
    Var(copy, iv::c_h) = 2;
    for (int i = 0; i < 3; ++i)
        Slot(copy, iv::dis_x).Set(i, 640 + 32 * i);
    for (int i = 0; i < 2; ++i)
        Slot(copy, iv::dis_y).Set(i, 640 + 32 * i);
    Draw(copy);
    EXPECT_EQ(CallsOf("draw_rectangle").size(), 6u);
    Var(copy, iv::fogged) = 1;
    Draw(copy);
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
}

TEST_F(StillCopies, TheMinimapDotScalesTheBoundsOntoTwoHundredFiftySixPixels) {
    Var(ctrl, iv::bound_x1) = 0;
    Var(ctrl, iv::bound_x2) = 12160;
    Var(ctrl, iv::bound_y1) = 0;
    Var(ctrl, iv::bound_y2) = 6080;
    CInstance* copy = Copy(0);
    Var(copy, iv::isx) = 6080;
    Var(copy, iv::isy) = 3040;
    Draw(copy);
    EXPECT_EQ(CallsOf("draw_rectangle"), std::vector<std::string>{"127 127 129 129 0"});
    EXPECT_EQ(CallsOf("draw_set_colour"), std::vector<std::string>{"8421504"});
    Var(copy, iv::selected) = 1;
    Draw(copy);
    EXPECT_EQ(CallsOf("draw_set_colour"), (std::vector<std::string>{"8421504", "16777215"}));
    // Bounds that span nothing give no dot.
    Var(ctrl, iv::bound_x2) = 0;
    Draw(copy);
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
}

}  // namespace
}  // namespace match_test
