// The unit's effect particles and its looping sound.
#include "common/Common_Iso.h"
#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::EffectParticles;
using units::step::SelectionAndSound;

namespace match_test {
namespace {

class StepEffectsTest : public UnitStepTest {
protected:
    static const std::vector<InstanceVar>& ParticleLists() {
        static const std::vector<InstanceVar> lists = {
            iv::part_col,       iv::part_x,           iv::part_y,           iv::part_sprite,     iv::part_frame,
            iv::part_frame_var, iv::part_scale_x,     iv::part_scale_y,     iv::part_scale_x_var, iv::part_scale_y_var,
            iv::part_bounce,    iv::part_rot,         iv::part_rot_var,     iv::part_alpha,      iv::part_alpha_var,
            iv::part_height,    iv::part_x_speed,     iv::part_y_speed,     iv::part_z_speed,    iv::part_g_speed,
            iv::part_time};
        return lists;
    }
    static std::vector<size_t> Sizes() {
        std::vector<size_t> sizes;
        for (InstanceVar v : ParticleLists())
            sizes.push_back(Numbers(Of(obj::ingame_sys, v)).size());
        return sizes;
    }
    static size_t Particles() { return Numbers(Of(obj::ingame_sys, iv::part_col)).size(); }
    // View 0 placed so that the unit's base point shows `dx` pixels right of its left edge and
    // 300 below its top.
    static void ViewAt(CInstance* u, double dx) {
        const Value x = Slot(u, bv::x).Get() - Var(u, iv::tar_x).Get(), y = Slot(u, bv::y).Get() - Var(u, iv::tar_y).Get();
        Slot(u, bv::view_xview, 0) = common::IsoX(x, y) - dx;
        Slot(u, bv::view_yview, 0) = common::IsoY(x, y) - 300;
    }
    CInstance* Emitter(double x, double y, const Fields& fields) {
        CInstance* u = Unit(x, y, {{iv::gfx_time, 0}});
        Slot(u, bv::visible) = 1;
        Set(u, fields);
        ViewAt(u, 500);
        return u;
    }
};

TEST_F(StepEffectsTest, AVisibleUnitEmitsOnSteps5And13And21) {
    CInstance* u = Unit(320, 320, {{iv::idle_particle, 8}, {iv::gfx_time, 4}});
    Slot(u, bv::visible) = 1;
    std::vector<int> emitted;
    for (int step = 1; step <= 21; ++step) {
        const size_t before = Particles();
        RunPhase(u, EffectParticles);
        if (Particles() > before) emitted.push_back(step);
    }
    EXPECT_EQ(emitted, (std::vector<int>{5, 13, 21}));

    // Hidden, the counter keeps falling; the first visible step emits.
    Slot(u, bv::visible) = 0;
    RunPhase(u, EffectParticles, 20);
    EXPECT_EQ(Real(u, iv::gfx_time), 7 - 20);
    Slot(u, bv::visible) = 1;
    const size_t before = Particles();
    RunPhase(u, EffectParticles);
    EXPECT_EQ(Particles(), before + 16);
}

TEST_F(StepEffectsTest, SparksGrowEveryListBy16AndTheKindsAddUp) {
    // Moving and at exactly a quarter of its hit points: all three effects.
    CInstance* u = Emitter(320, 320, {{iv::idle_particle, 8}, {iv::move_particle, 8.7}, {iv::damage_particle, 8},
                                      {iv::iammoving, 1}, {iv::hp, 25}});
    ViewAt(u, -5000);  // far off screen: entries still come
    std::vector<size_t> before = Sizes();
    RunPhase(u, EffectParticles);
    std::vector<size_t> after = Sizes();
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_EQ(after[k], before[k] + 48) << k;
    std::vector<double> sprites = Numbers(Of(obj::ingame_sys, iv::part_sprite));
    EXPECT_EQ(sprites.back(), spr::spr_spark);

    // 26 %: not damaged; standing: no movement effect.
    CInstance* v = Emitter(320, 320, {{iv::idle_particle, 0}, {iv::move_particle, 8}, {iv::damage_particle, 8}, {iv::hp, 26}});
    const size_t was = Particles();
    RunPhase(v, EffectParticles);
    EXPECT_EQ(Particles(), was);
}

// Visibility and the view are this machine's own, so an emission must leave the generator the
// machines of a match share where a hidden unit leaves it: every kind, on water and on land.
TEST_F(StepEffectsTest, EmissionsDrawNothingFromTheSharedGenerator) {
    const Value water = Of(obj::ingame_sys, iv::water_grid);
    for (double wet : {0, 1}) {
        Call(fn::ds_grid_clear, {water, wet});  // the shore kind floats on water and puffs on land
        for (double kind : {1, 2, 3, 4, 5, 8, 9}) {
            const double dx = kind == 8 ? -5000 : 500;  // particles come off screen too
            double next[2];
            for (int visible = 0; visible < 2; ++visible) {
                CInstance* u = Emitter(320, 320, {{iv::idle_particle, kind}, {iv::hasturret, 1}});
                ViewAt(u, dx);
                Slot(u, bv::visible) = visible;
                Call(fn::random_set_seed, {1799});
                RunPhase(u, EffectParticles);
                next[visible] = Call(fn::random, {1000000}).Real();
            }
            EXPECT_EQ(next[1], next[0]) << "kind " << kind << " on water " << wet;
        }
    }
}

TEST_F(StepEffectsTest, KindsSixSevenAndNineOutsideIdleEmitNothing) {
    const size_t particles = Particles();
    const size_t instances = IdsOf(obj::obj_float).size() + IdsOf(obj::obj_lightdust).size();
    CInstance* a = Emitter(320, 320, {{iv::idle_particle, 6}, {iv::move_particle, 9}, {iv::iammoving, 1}});
    CInstance* b = Emitter(320, 320, {{iv::idle_particle, 7}, {iv::damage_particle, 9}, {iv::hp, 1}});
    RunPhase(a, EffectParticles);
    RunPhase(b, EffectParticles);
    EXPECT_EQ(Particles(), particles);
    EXPECT_EQ(IdsOf(obj::obj_float).size() + IdsOf(obj::obj_lightdust).size(), instances);
    EXPECT_EQ(Real(a, iv::gfx_time), 7);
}

TEST_F(StepEffectsTest, AFloatNeedsTheBasePointWithin128PixelsOfTheView) {
    struct Case {
        double left;
        size_t floats;
    } cases[] = {{-128, 1}, {-129, 0}, {1000, 1}};
    for (const Case& c : cases) {
        const size_t before = IdsOf(obj::obj_float).size();
        CInstance* u = Emitter(320, 320, {{iv::idle_particle, 1.9}});
        ViewAt(u, c.left);
        RunPhase(u, EffectParticles);
        EXPECT_EQ(IdsOf(obj::obj_float).size(), before + c.floats) << c.left;
    }
}

TEST_F(StepEffectsTest, GhostsCopyTheSpritesAndTheTurretsOffset) {
    CInstance* u = Emitter(320, 320, {{iv::idle_particle, 4}, {iv::hasturret, 1}, {iv::c_image, 12}, {iv::c_calc_angle, 3},
                                      {iv::turret_image, 14}, {iv::t_calc_angle, 5}, {iv::turret_offset_z, 9},
                                      {iv::height, 6}, {iv::floatbob, 2}});
    RunPhase(u, EffectParticles);
    std::vector<int32_t> ghosts = IdsOf(obj::obj_shortghost);
    ASSERT_EQ(ghosts.size(), 2u);
    std::vector<double> sprites, offsets;
    for (int32_t id : ghosts) {
        CInstance* g = Instance_FindById(id);
        sprites.push_back(Real(g, iv::my_sprite));
        offsets.push_back(Unset(g, iv::offset) ? 0 : Real(g, iv::offset));
        EXPECT_EQ(Real(g, iv::yoffset), Real(Controller(), iv::game_height_offset) + 8);
    }
    std::sort(sprites.begin(), sprites.end());
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(sprites, (std::vector<double>{12, 14}));
    EXPECT_EQ(offsets, (std::vector<double>{0, 9}));
}

TEST_F(StepEffectsTest, TheShoreEffectFloatsOnWaterAndPuffsOnLand) {
    const Value water = Of(obj::ingame_sys, iv::water_grid);
    CInstance* land = Emitter(320, 320, {{iv::idle_particle, 9}});
    size_t before = Particles();
    RunPhase(land, EffectParticles);
    EXPECT_EQ(Particles(), before + 8);
    EXPECT_EQ(Numbers(Of(obj::ingame_sys, iv::part_sprite)).back(), spr::spr_puff);

    Call(fn::ds_grid_clear, {water, 1});
    const size_t floats = IdsOf(obj::obj_float).size();
    CInstance* sea = Emitter(320, 320, {{iv::idle_particle, 9}});
    before = Particles();
    RunPhase(sea, EffectParticles);
    EXPECT_EQ(Particles(), before);
    EXPECT_EQ(IdsOf(obj::obj_float).size(), floats + 8);
}

// ---- Sound ----

class StepSoundTest : public UnitStepTest {
protected:
    // View 0 placed so that the unit's screen point lies `d` pixels left of the view's centre.
    static void CentreAt(CInstance* u, double d) {
        const Value x = Slot(u, bv::x).Get(), y = Slot(u, bv::y).Get();
        Slot(u, bv::view_xview, 0) = common::IsoX(x, y) + d - 960;
        Slot(u, bv::view_yview, 0) = common::IsoY(x, y) - 540;
    }
};

TEST_F(StepSoundTest, TheGainFallsWithTheDistanceFromTheViewCentre) {
    Var(Console(), iv::s_ui) = 0.5;
    Var(Console(), iv::s_master) = 0.8;
    RecordCalls({"audio_sound_gain"});
    CInstance* u = Unit(320, 320, {{iv::my_snd, 5}});
    Slot(u, bv::visible) = 1;
    for (double d : {0.0, 800.0, 1600.0}) {
        CentreAt(u, d);
        RunPhase(u, SelectionAndSound);
    }
    Slot(u, bv::visible) = 0;
    RunPhase(u, SelectionAndSound);
    EXPECT_EQ(calls, (std::vector<std::string>{"audio_sound_gain 5 0.4 0", "audio_sound_gain 5 0.2 0",
                                               "audio_sound_gain 5 0 0", "audio_sound_gain 5 0 0"}));
    EXPECT_EQ(Real(u, iv::my_radius), 1600);

    calls.clear();
    CInstance* silent = Unit(320, 320, {{iv::my_snd, 0}});
    RunPhase(silent, SelectionAndSound);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Real(silent, iv::my_radius), 1600);
}

TEST_F(StepSoundTest, ALocalSuperweaponMirrorsItsSelection) {
    Global(gv::iam) = 1;
    const Value list = Of(obj::ingame_sys, iv::superweapon_list), flags = Of(obj::ingame_sys, iv::superweapon_selected);
    CInstance* mine = Unit(0, 0, {{iv::superweapon_enable, 1}, {iv::selected, 1}});
    CInstance* theirs = Unit(0, 0, {{iv::superweapon_enable, 1}, {iv::selected, 1}}, 2);
    CInstance* unlisted = Unit(0, 0, {{iv::superweapon_enable, 1}, {iv::selected, 1}});
    for (CInstance* u : {mine, theirs}) {
        Call(fn::ds_list_add, {list, u->id});
        Call(fn::ds_list_add, {flags, 0});
    }
    const size_t size = Numbers(flags).size();
    for (CInstance* u : {mine, theirs, unlisted})
        RunPhase(u, SelectionAndSound);
    std::vector<double> f = Numbers(flags);
    ASSERT_EQ(f.size(), size);
    EXPECT_EQ(f[size - 2], 1);
    EXPECT_EQ(f[size - 1], 0);
    Var(mine, iv::selected) = 0;
    RunPhase(mine, SelectionAndSound);
    EXPECT_EQ(Numbers(flags)[size - 2], 0);
}

}  // namespace
}  // namespace match_test
