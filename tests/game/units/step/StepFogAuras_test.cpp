// Visibility under the fog (structures revealed once, units following the fog grid), the light a
// revealed structure takes, and auras with their power-ups.
#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::AurasAndPowerUps;
using units::step::VisibilityAndFog;

namespace match_test {
namespace {

class StepFogTest : public UnitStepTest {
protected:
    static void See(int column, int row, double value = 1) {
        Call(fn::ds_grid_set, {Of(obj::ingame_sys, iv::fog_grid), column, row, value});
    }
    static double Visible(CInstance* u) { return Slot(u, bv::visible).Real(); }
};

TEST_F(StepFogTest, AOneCellStructureScansItsCellAndTheThreeAboveAndLeft) {
    Var(Console(), iv::base_rgb_red) = 100;
    Var(Console(), iv::base_rgb_green) = -50;
    Var(Console(), iv::base_rgb_blue) = 0;
    Call(fn::ds_grid_set, {Of(obj::grid_light, iv::grid_red), 3, 3, 200});  // 300: stored as 255
    Call(fn::ds_grid_set, {Of(obj::grid_light, iv::grid_green), 3, 3, 30});  // -20 stays
    // Cell (3, 3): only the cell above-left of it is seen.
    CInstance* revealed = Unit(100, 100, {{iv::str, 1}, {iv::fogged, 1}});
    Slot(revealed, bv::visible) = 0;
    See(2, 2);
    // Cell (7, 3): its right neighbour is seen, which is outside the scan.
    CInstance* hidden = Unit(230, 100, {{iv::str, 1}, {iv::fogged, 1}});
    Slot(hidden, bv::visible) = 0;
    See(8, 3);

    RunPhase(revealed, VisibilityAndFog);
    RunPhase(hidden, VisibilityAndFog);
    EXPECT_EQ(Real(revealed, iv::fogged), 0);
    EXPECT_EQ(Real(revealed, iv::red), 255);
    EXPECT_EQ(Real(revealed, iv::green), -20);
    EXPECT_EQ(Real(revealed, iv::blue), 0);
    EXPECT_EQ(Real(revealed, iv::col), Call(fn::make_colour_rgb, {255, -20, 0}).Real());
    EXPECT_EQ(Real(hidden, iv::fogged), 1);
    // The shroud is off: visibility is left as it was.
    EXPECT_EQ(Visible(revealed), 0);
}

TEST_F(StepFogTest, AStructureSeenWhileShownIsHiddenFirstAndAnnouncedOneStepLater) {
    Var(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud) = 1;
    CInstance* u = Unit(100, 100, {{iv::str, 1}, {iv::fogged, 1}});
    See(3, 3);
    const Value lines = Of(obj::obj_console, iv::print_string), colours = Of(obj::obj_console, iv::colour_string);
    const size_t before = Texts(lines).size();

    RunPhase(u, VisibilityAndFog);
    EXPECT_EQ(Real(u, iv::fogged), 1);
    EXPECT_EQ(Visible(u), 0);
    EXPECT_EQ(Texts(lines).size(), before);

    RunPhase(u, VisibilityAndFog);
    EXPECT_EQ(Real(u, iv::fogged), 0);
    EXPECT_EQ(Visible(u), 1);
    ASSERT_EQ(Texts(lines).size(), before + 1);
    EXPECT_EQ(Texts(lines).front(), "[ " + std::to_string(u->id) + " ] has become visible!");
    EXPECT_EQ(Numbers(colours).front(), 65280);
}

TEST_F(StepFogTest, UnderTheShroudAUnitFollowsItsCell) {
    CInstance* u = Unit(100, 100);
    Slot(u, bv::visible) = 1;
    RunPhase(u, VisibilityAndFog);  // shroud off
    EXPECT_EQ(Visible(u), 1);
    Var(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud) = 1;
    RunPhase(u, VisibilityAndFog);
    EXPECT_EQ(Visible(u), 0);
    See(3, 3);
    RunPhase(u, VisibilityAndFog);
    EXPECT_EQ(Visible(u), 1);
}

// ---- Auras ----

class StepAuraTest : public UnitStepTest {
protected:
    // A caster of `kind` with factor f and radius 100, pulsing at once.
    CInstance* Caster(double x, double y, double kind, double f, const Fields& fields = {}) {
        CInstance* c = Unit(x, y,
                            {{iv::hasaura, 1},
                             {iv::auraeffect, kind},
                             {iv::aurafactor, f},
                             {iv::auraradius, 100},
                             {iv::aura_tick_base, 5},
                             {iv::aura_tick, 1}});
        Set(c, fields);
        return c;
    }
};

TEST_F(StepAuraTest, AllFlagsZeroReachEveryoneInRangeButTheCaster) {
    SetAlly(1, 1, 1);
    SetAlly(2, 1, 0);
    CInstance* caster = Caster(100, 100, 2, 3);
    CInstance* friendly = Unit(150, 100);
    CInstance* enemy = Unit(100, 150, {}, 2);
    CInstance* far = Unit(300, 100);
    RunPhase(caster, AurasAndPowerUps);
    for (CInstance* u : {friendly, enemy}) {
        EXPECT_EQ(Real(u, iv::pu_speed), 3);
        EXPECT_EQ(Real(u, iv::time_pu_speed), 5);
    }
    EXPECT_EQ(Real(caster, iv::pu_speed), 0);
    EXPECT_EQ(Real(far, iv::pu_speed), 0);
    EXPECT_EQ(Real(caster, iv::aura_tick), 5);
}

TEST_F(StepAuraTest, AHealthAuraHealsUpToTheMaximum) {
    CInstance* caster = Caster(100, 100, 1, 10);
    CInstance* u = Unit(120, 100, {{iv::hp, 95}});
    RunPhase(caster, AurasAndPowerUps);
    EXPECT_EQ(Real(u, iv::hp), 100);
    EXPECT_EQ(Real(u, iv::hpmod), 10);
}

TEST_F(StepAuraTest, APeriodOfOneOrLessPulsesEveryStep) {
    CInstance* caster = Caster(100, 100, 1, 1, {{iv::aura_tick_base, 1}});
    CInstance* u = Unit(120, 100, {{iv::hp, 50}});
    RunPhase(caster, AurasAndPowerUps, 3);
    EXPECT_EQ(Real(u, iv::hp), 53);
    // Period 0: the timer given is 0, and the unit's own pass clears the power-up.
    CInstance* zero = Caster(500, 500, 2, 4, {{iv::aura_tick_base, 0}});
    CInstance* v = Unit(520, 500);
    RunPhase(zero, AurasAndPowerUps);
    EXPECT_EQ(Real(v, iv::pu_speed), 4);
    RunPhase(v, AurasAndPowerUps);
    EXPECT_EQ(Real(v, iv::pu_speed), 0);
}

TEST_F(StepAuraTest, ReachIsMeasuredBetweenBasePoints) {
    CInstance* caster = Caster(100, 100, 2, 3, {{iv::auraradius, 70}});
    // Origin 100 away, base point (168, 100) 68 away: reached.
    CInstance* wide = Unit(200, 100, {{iv::c_w, 3}, {iv::tar_x, 32}});
    // Origin 60 away, base point (180, 100) 80 away: not reached.
    CInstance* out = Unit(160, 100, {{iv::tar_x, -20}});
    RunPhase(caster, AurasAndPowerUps);
    EXPECT_EQ(Real(wide, iv::pu_speed), 3);
    EXPECT_EQ(Real(out, iv::pu_speed), 0);
}

TEST_F(StepAuraTest, TimersRunOutAndClearTheirPowerUps) {
    CInstance* u = Unit(0, 0, {{iv::pu_rot, 5}, {iv::time_pu_rot, 2}, {iv::hpmod, 7}, {iv::time_pu_health, 1}});
    RunPhase(u, AurasAndPowerUps);
    EXPECT_EQ(Real(u, iv::pu_rot), 5);
    EXPECT_EQ(Real(u, iv::hpmod), 0);
    RunPhase(u, AurasAndPowerUps);
    EXPECT_EQ(Real(u, iv::pu_rot), 0);
}

TEST_F(StepAuraTest, ASelectedCasterSettlesAtFiveSweepLines) {
    CInstance* caster = Caster(100, 100, 0, 0, {{iv::selected, 1}, {iv::aura_tick, 100}});
    RunPhase(caster, AurasAndPowerUps, 12);
    std::vector<double> alpha = Numbers(Var(caster, iv::aura_alpha));
    ASSERT_EQ(alpha.size(), 5u);
    for (InstanceVar v : {iv::aura_angle, iv::aura_xorigin, iv::aura_yorigin, iv::aura_xreach, iv::aura_yreach})
        EXPECT_EQ(Numbers(Var(caster, v)).size(), 5u);
}

TEST_F(StepAuraTest, ACasterDestroyedEarlierInTheStepWritesNoOtherList) {
    CInstance* caster = Caster(100, 100, 0, 0, {{iv::selected, 1}, {iv::aura_tick, 100}});
    {
        Scope s("aura_test", caster, caster);
        s.Call(fn::instance_destroy);
    }
    // New lists take the freed indices.
    std::vector<Value> lists;
    for (int i = 0; i < 20; ++i)
        lists.push_back(Call(fn::ds_list_create));
    RunPhase(caster, AurasAndPowerUps);
    for (const Value& l : lists)
        EXPECT_TRUE(Numbers(l).empty());
    EXPECT_EQ(Real(caster, iv::aura_alpha), -1);
}

}  // namespace
}  // namespace match_test
