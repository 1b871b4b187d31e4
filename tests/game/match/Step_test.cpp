// The controller's step: the cursor chosen from the unit under the pointer, and the ageing of the
// short-lived lists.
#include <gtest/gtest.h>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class ControllerStep : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        Global(gv::iam) = 1;
        StartMatch();
        ctrl = Controller();
    }
    void RunStep() { Perform(ctrl, EVENT_STEP, 0); }
    void Add(InstanceVar list, const Value& v) { Call(fn::ds_list_add, {Var(ctrl, list), v}); }
    CInstance* ctrl = nullptr;
};

constexpr double kX = 3216, kY = 3216;  // a cell's centre in the middle of the map

TEST_F(ControllerStep, TheCursorShowsWhatLiesUnderThePointer) {
    struct Case {
        const char* what;
        UnitSetup under;  // side 0: nothing under the pointer
        bool ownSelected;
        bool editing;
        int expected;
    };
    auto unit = [](int side, int str, int fogged, bool visible) {
        UnitSetup u;
        u.x = kX;
        u.y = kY;
        u.side = side;
        u.str = str;
        u.fogged = fogged;
        u.visible = visible;
        return u;
    };
    const Case cases[] = {
        {"nothing", unit(0, 0, 0, true), false, false, spr::mouse_1},
        {"visible enemy unit", unit(2, 0, 0, true), false, false, spr::mouse_1_select},
        {"visible enemy unit, own unit selected", unit(2, 0, 0, true), true, false, spr::mouse_1_attack},
        {"hidden enemy unit, own unit selected", unit(2, 0, 0, false), true, false, spr::mouse_1},
        {"enemy structure in the fog", unit(2, 1, 1, true), false, false, spr::mouse_1},
        {"enemy structure in the fog, own unit selected", unit(2, 1, 1, true), true, false, spr::mouse_1},
        {"enemy structure in sight, own unit selected", unit(2, 1, 0, true), true, false,
         spr::mouse_1_attack},
        {"own unit, own unit selected", unit(1, 0, 0, true), true, false, spr::mouse_1_select},
        {"visible enemy unit in editor mode", unit(2, 0, 0, true), true, true, spr::mouse_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CInstance* target = c.under.side ? Place(c.under) : nullptr;
        UnitSetup mine;
        mine.x = kX + 640;
        mine.y = kY;
        mine.selected = c.ownSelected ? 1 : 0;
        CInstance* own = Place(mine);
        Call(fn::ds_list_add, {Var(ctrl, iv::my_unit_list), own->id});
        Var(ctrl, iv::editing) = c.editing ? 1 : 0;
        PointAtGrid(kX, kY);
        RunStep();
        EXPECT_EQ(Slot(ctrl, bv::cursor_sprite).Real(), c.expected);
        EXPECT_EQ(Real(ctrl, iv::mouse_over_inst), target ? target->id : -4);
        Call(fn::ds_list_clear, {Var(ctrl, iv::my_unit_list)});
        if (target) Instance_Destroy(target);
        Instance_Destroy(own);
    }
}

TEST_F(ControllerStep, ThePointerReadsInRoomPixels) {
    PointAt(5888, 1232);
    EXPECT_EQ(Slot(ctrl, bv::mouse_x).Real(), 5888);
    EXPECT_EQ(Slot(ctrl, bv::mouse_y).Real(), 1232);
}

TEST_F(ControllerStep, AnAlliedUnitIsNoTarget) {
    UnitSetup friendly;
    friendly.x = kX;
    friendly.y = kY;
    friendly.side = 3;
    CInstance* allied = Place(friendly);
    UnitSetup mine;
    mine.selected = 1;
    Call(fn::ds_list_add, {Var(ctrl, iv::my_unit_list), Place(mine)->id});
    // A gone unit in the list changes nothing.
    Call(fn::ds_list_add, {Var(ctrl, iv::my_unit_list), 199999});
    Var(ctrl, iv::ally).Set(1, 3, 1);
    PointAtGrid(kX, kY);
    RunStep();
    EXPECT_EQ(Real(ctrl, iv::mouse_over_inst), allied->id);
    EXPECT_EQ(Slot(ctrl, bv::cursor_sprite).Real(), spr::mouse_1_select);
}

TEST_F(ControllerStep, TheFootprintAndTheDrawnHeightDecide) {
    // A 2 x 3 structure covers its anchor cell and the cells toward lower columns and rows.
    UnitSetup big;
    big.x = kX;
    big.y = kY;
    big.side = 2;
    big.str = 1;
    big.cw = 2;
    big.ch = 3;
    CInstance* structure = Place(big);
    UnitSetup flyer;
    flyer.x = kX + 320;
    flyer.y = kY;
    flyer.side = 2;
    flyer.flyheight = 64;
    CInstance* air = Place(flyer);
    struct Case {
        double gx, gy, height;
        int32_t expected;  // 0: the structure, 1: the flyer, -4: nothing
    };
    for (const Case& c : {Case{kX, kY, 0, 0}, Case{kX - 32, kY - 64, 0, 0}, Case{kX - 64, kY, 0, -4},
                          Case{kX, kY - 96, 0, -4}, Case{kX + 32, kY, 0, -4}, Case{kX + 320, kY, 64, 1},
                          Case{kX + 320, kY, 0, -4}}) {
        SCOPED_TRACE(testing::Message() << c.gx << " " << c.gy << " " << c.height);
        PointAtGrid(c.gx, c.gy, c.height);
        RunStep();
        const double want = c.expected == 0 ? structure->id : c.expected == 1 ? air->id : -4;
        EXPECT_EQ(Real(ctrl, iv::mouse_over_inst), want);
    }
}

TEST_F(ControllerStep, ChatLinesAgeAndAdjacentExpiriesAreBothRemoved) {
    struct Line {
        int side;
        const char* text;
        int life;
    };
    for (const Line& l :
         {Line{1, "first", 1}, Line{2, "second", 1}, Line{3, "third", 5}, Line{4, "fourth", 1}}) {
        Add(iv::chat_player, l.side);
        Add(iv::chat_string, l.text);
        Add(iv::chat_life, l.life);
    }
    RunStep();
    EXPECT_EQ(Texts(Var(ctrl, iv::chat_string)), std::vector<std::string>{"third"});
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_player)), std::vector<double>{3});
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_life)), std::vector<double>{4});
}

TEST_F(ControllerStep, TheOldestCratersGoOneAStepDownTo512) {
    std::vector<int32_t> tiles;
    for (int i = 0; i < 514; ++i) {
        tiles.push_back(Call(fn::tile_add, {bg::default_grass, 0, 0, 64, 32, i, 0, 1000}).Int());
        Add(iv::crater_list, tiles.back());
    }
    ASSERT_TRUE(Call(fn::tile_exists, {tiles[0]}).Truth());
    Step();
    EXPECT_EQ(Numbers(Var(ctrl, iv::crater_list)).size(), 513u);
    Step();
    std::vector<double> left = Numbers(Var(ctrl, iv::crater_list));
    ASSERT_EQ(left.size(), 512u);
    EXPECT_EQ(left.front(), tiles[2]);
    EXPECT_FALSE(Call(fn::tile_exists, {tiles[0]}).Truth());
    EXPECT_FALSE(Call(fn::tile_exists, {tiles[1]}).Truth());
    EXPECT_TRUE(Call(fn::tile_exists, {tiles[2]}).Truth());
    Step();
    EXPECT_EQ(Numbers(Var(ctrl, iv::crater_list)).size(), 512u);
}

TEST_F(ControllerStep, TheFadeEasesToZero) {
    struct Case {
        double before;
        std::vector<double> after;
    };
    for (const Case& c :
         {Case{50, {45, 40.5}}, Case{0.8, {0, 0}}, Case{-5, {-4.5, -4.05}}, Case{1, {0, 0}}}) {
        SCOPED_TRACE(c.before);
        Var(ctrl, iv::fade_in) = c.before;
        for (double want : c.after) {
            RunStep();
            EXPECT_DOUBLE_EQ(Real(ctrl, iv::fade_in), want);
        }
    }
}

TEST_F(ControllerStep, FlashesFadeAndPointsOfInterestPlaySeventeenFrames) {
    for (double a : {0.5, 0.01, 0.0})
        Add(iv::x_flash_alpha, a);
    for (int frame : {15, 0}) {
        Add(iv::poi_x, 100 + frame);
        Add(iv::poi_y, 200);
        Add(iv::poi_frame, frame);
        Add(iv::poi_col, 255);
    }
    RunStep();
    std::vector<double> flashes = Numbers(Var(ctrl, iv::x_flash_alpha));
    ASSERT_EQ(flashes.size(), 3u);
    EXPECT_DOUBLE_EQ(flashes[0], 0.48);
    EXPECT_DOUBLE_EQ(flashes[1], 0.01 - 0.02);  // below 0, kept
    EXPECT_EQ(flashes[2], 0);
    EXPECT_EQ(Numbers(Var(ctrl, iv::poi_frame)), (std::vector<double>{16, 1}));
    RunStep();
    EXPECT_EQ(Numbers(Var(ctrl, iv::poi_x)), std::vector<double>{100});
    EXPECT_EQ(Numbers(Var(ctrl, iv::poi_frame)), std::vector<double>{2});
    EXPECT_EQ(Numbers(Var(ctrl, iv::poi_col)).size(), 1u);
    EXPECT_DOUBLE_EQ(Numbers(Var(ctrl, iv::x_flash_alpha))[1], 0.01 - 0.02);
    for (int i = 0; i < 15; ++i)
        RunStep();
    EXPECT_TRUE(Numbers(Var(ctrl, iv::poi_x)).empty());  // gone in its 17th step
}

TEST_F(ControllerStep, TheViewPositionIsCopied) {
    Slot(ctrl, bv::view_xview, 0) = 640;
    Slot(ctrl, bv::view_yview, 0) = 320;
    RunStep();
    EXPECT_EQ(Real(ctrl, iv::get_xview), 640);
    EXPECT_EQ(Real(ctrl, iv::get_yview), 320);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test
