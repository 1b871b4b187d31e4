// The controller's housekeeping (user event 13) for effects and messages: the marker re-arm, the
// resource particles, the message expiry and the foliage sway.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

const InstanceVar kParticleLists[] = {iv::r_part_x, iv::r_part_y, iv::r_part_alpha, iv::r_part_switch,
                                      iv::r_part_col};

class StepEffects : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        Var(Console(), iv::g_particle) = 3;
        Var(Console(), iv::g_tree) = 0;
        Var(ctrl, iv::paused) = 0;
    }
    void Run(int times = 1) {
        for (int i = 0; i < times; ++i)
            Perform(ctrl, EVENT_OTHER, 23);
    }
    void AddParticle(double x, double y, double colour) {
        const double values[] = {x, y, 0, 0, colour};  // in the order of kParticleLists
        for (size_t i = 0; i < std::size(kParticleLists); ++i)
            Call(fn::ds_list_add, {Var(ctrl, kParticleLists[i]), values[i]});
    }
    // An emitter at (x, y) in its colour, appended to r_list.
    CInstance* Emitter(double x, double y, double colour) {
        CInstance* e = Make(obj::obj_resource, x, y);
        Var(e, iv::i_x) = x;
        Var(e, iv::i_y) = y;
        Var(e, iv::col) = colour;
        Call(fn::ds_list_add, {Var(ctrl, iv::r_list), e->id});
        return e;
    }
    void AddMessage(const char* text, double life) {
        Call(fn::ds_list_add, {Var(ctrl, iv::ui_display_type), 1});
        Call(fn::ds_list_add, {Var(ctrl, iv::ui_display_string), text});
        Call(fn::ds_list_add, {Var(ctrl, iv::ui_display_life), life});
    }
    std::vector<double> L(InstanceVar v) { return Numbers(Var(ctrl, v)); }
    CInstance* ctrl = nullptr;
};

TEST_F(StepEffects, AParticleFadesInToOnePointTwoThenOutAndGoesOnItsUpdate482) {
    AddParticle(3000, 1000, 255);
    for (int k = 1; k <= 240; ++k) {
        Run();
        ASSERT_NEAR(L(iv::r_part_alpha).at(0), 0.005 * k, 1e-9) << k;
        ASSERT_EQ(L(iv::r_part_switch).at(0), 0) << k;
    }
    Run();  // 241: 1.205 is above 1.2, so it turns and loses the step again
    EXPECT_NEAR(L(iv::r_part_alpha).at(0), 1.2, 1e-9);
    EXPECT_EQ(L(iv::r_part_switch).at(0), 1);
    Run(240);
    ASSERT_EQ(L(iv::r_part_x).size(), 1u);
    EXPECT_NEAR(L(iv::r_part_alpha).at(0), 0, 1e-9);
    EXPECT_NEAR(L(iv::r_part_y).at(0), 1000 - 48.1, 1e-6);
    Run();  // 482: below 0, gone from all five lists
    for (InstanceVar list : kParticleLists)
        EXPECT_TRUE(L(list).empty());
    EXPECT_EQ(Real(ctrl, iv::r_inc), 0);  // no emitters: no turn moves
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StepEffects, EmittersTakeTurnsAndDrawTheirOffsetsEvenOutsideTheView) {
    const double vx = Slot(ctrl, bv::view_xview, 0).Real(), vy = Slot(ctrl, bv::view_yview, 0).Real();
    CInstance* a = Emitter(vx + 500, vy + 500, 1);
    Emitter(vx + 600, vy + 300, 2);
    CInstance* gone = Emitter(vx + 700, vy + 300, 9);
    Instance_Destroy(gone);
    Emitter(vx + 1984, vy + 300, 4);  // on the widened view's edge: outside
    Emitter(vx + 800, vy + 1100, 3);
    RecordCalls({"random"});
    Run(6);
    // Turns 1 (B), 2 (gone), 3 (outside), 4 (C), 0 (A), 1 (B).
    EXPECT_EQ(L(iv::r_part_col), (std::vector<double>{2, 3, 1, 2}));
    EXPECT_EQ(CallsOf("random"), (std::vector<std::string>{"64", "32", "64", "32", "64", "32", "64", "32", "64",
                                                           "32"}));
    // The particle stands at the emitter plus the offsets drawn for it.
    const double ranX = Real(ctrl, iv::ran_x), ranY = Real(ctrl, iv::ran_y);
    EXPECT_GE(ranX, 0);
    EXPECT_LT(ranX, 64);
    EXPECT_LT(ranY, 32);
    EXPECT_NEAR(L(iv::r_part_x).back(), vx + 600 + ranX, 1e-9);
    EXPECT_NEAR(L(iv::r_part_y).back(), vy + 300 + ranY, 1e-9);
    EXPECT_EQ(L(iv::r_part_alpha).back(), 0);
    EXPECT_EQ(Real(ctrl, iv::r_inc), 1);
    (void)a;
}

TEST_F(StepEffects, PausedTheParticlesHoldButMessagesStillExpire) {
    AddParticle(3000, 1000, 255);
    Emitter(Slot(ctrl, bv::view_xview, 0).Real() + 10, Slot(ctrl, bv::view_yview, 0).Real() + 10, 7);
    AddMessage("first", 1);
    AddMessage("second", 3);
    AddMessage("third", 1);
    Var(ctrl, iv::paused) = 1;
    Run();
    EXPECT_EQ(L(iv::r_part_alpha), std::vector<double>{0});
    EXPECT_EQ(L(iv::r_part_y), std::vector<double>{1000});
    EXPECT_EQ(Real(ctrl, iv::r_inc), 0);
    // A message added with life 1 before the event goes in the same step.
    EXPECT_EQ(Texts(Var(ctrl, iv::ui_display_string)), std::vector<std::string>{"second"});
    EXPECT_EQ(L(iv::ui_display_life), std::vector<double>{2});
    EXPECT_EQ(L(iv::ui_display_type), std::vector<double>{1});
    Run(2);
    EXPECT_TRUE(L(iv::ui_display_life).empty());
}

TEST_F(StepEffects, ALowerParticleDetailDropsEveryResourceParticleAtOnce) {
    for (double paused : {0.0, 1.0}) {
        SCOPED_TRACE(paused);
        AddParticle(1, 2, 3);
        AddParticle(4, 5, 6);
        Var(ctrl, iv::paused) = paused;
        Var(Console(), iv::g_particle) = 2;
        Run();
        for (InstanceVar list : kParticleLists)
            EXPECT_TRUE(L(list).empty());
    }
}

TEST_F(StepEffects, TheMarkerIsReArmedAndFoliageSwaysOnlyWhileAnimated) {
    Var(ctrl, iv::marker_var) = 0;
    Var(ctrl, iv::glob_xrot) = 1.5;
    Run();
    EXPECT_EQ(Real(ctrl, iv::marker_var), 1);
    EXPECT_EQ(Real(ctrl, iv::glob_xlen), 0);
    EXPECT_EQ(Real(ctrl, iv::glob_xrot), 1.5);

    Var(Console(), iv::g_tree) = 1;
    Run(180);  // a quarter swing: 90 degrees
    EXPECT_EQ(Real(ctrl, iv::glob_xlen), 90);
    EXPECT_NEAR(Real(ctrl, iv::glob_xrot), -2, 1e-6);
    Run(360);
    EXPECT_NEAR(Real(ctrl, iv::glob_xrot), 2, 1e-6);
}

}  // namespace
}  // namespace match_test
