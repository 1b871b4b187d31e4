// test_u alarm 10, the set-up after the property read: the values derived from the properties, the
// art preset (sprite, footprint, structure frames), the path grid, the turret image, the light tint,
// the placement and idle sounds. The registration steps in between are in Unit_Register.cpp.
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "units/Unit_Alarm_10.h"

using namespace wq;

namespace {

// Art preset by c_c_art (1 to 20): the body sprite, the footprint, and the six structure frames
// (c_calc_angle, build end, idle loop start and end, damaged loop start and end) where it has them.
struct ArtPreset {
    int32_t sprite;
    int32_t w, h;
    bool frames;
    int32_t f[6];
};
const ArtPreset kArt[] = {
    {spr::spr_conyard_test, 4, 4, true, {0, 57, 56, 57, 56, 57}},
    {spr::default_building_spr, 4, 4, false, {}},
    {spr::test_inf, 1, 1, false, {}},
    {spr::tank_1_i, 1, 1, false, {}},
    {spr::spr_jet_1, 1, 1, false, {}},
    {spr::tank_2_i, 1, 1, false, {}},
    {spr::spr_tank_4, 1, 1, false, {}},
    {spr::spr_test_defence, 1, 1, true, {0, 28, 28, 75, 28, 75}},
    {spr::spr_inf_2, 1, 1, false, {}},
    {spr::spr_harvester, 1, 1, false, {}},
    {spr::spr_chopper1, 1, 1, false, {}},
    {spr::spr_defence_2, 1, 1, true, {0, 0, 0, 0, 0, 0}},
    {spr::spr_barracks, 3, 3, true, {0, 0, 0, 0, 0, 0}},
    {spr::spr_beast_tank, 1, 1, false, {}},
    {spr::spr_refinery, 4, 4, false, {}},
    {spr::spr_tech, 3, 3, false, {}},
    {spr::spr_warfac, 4, 4, false, {}},
    {spr::spr_mag, 1, 1, false, {}},
    {spr::spr_launchpad, 4, 4, false, {}},
    {spr::spr_artillery, 1, 1, false, {}},
};
// Turret sprite by turrettype (0 to 7).
const int32_t kTurret[] = {spr::spr_nothing,       spr::spr_turret_debug, spr::spr_turret_4,
                           spr::spr_turret_blades, spr::spr_turret_5,     spr::spr_turret_6,
                           spr::spr_turret_art,    spr::spr_turret_range};
// The four path grids of grid_handle by locomotive (0 to 3).
const InstanceVar kPathGrids[] = {iv::grid, iv::grid1, iv::grid2, iv::grid3};

void AtLeastOne(Scope& s, InstanceVar v) {
    if (!Gt(s.Self(v), 1)) s.Self(v) = 1;
}

}  // namespace

namespace units {

void DeriveProperties(Scope& s) {
    s.Self(iv::hpmax) = s.Self(iv::hp).Get();
    s.Self(iv::ammo_max) = s.Self(iv::ammo).Get();
    s.Self(iv::reloadrate_max) = s.Self(iv::reloadrate).Get();
    s.Self(iv::preset) = 1;
    s.Self(iv::exec_x) = s.Self(bv::x).Get();
    s.Self(iv::exec_y) = s.Self(bv::y).Get();
    if (Eq(s.Self(iv::harvester), 1)) {
        s.Self(iv::harvester_tank) = s.Self(iv::harvester_tank_max).Get();
        s.Self(iv::harvester_ai) = 1;
    }
}

void ApplyArtPreset(Scope& s) {
    const int32_t art = s.Self(iv::c_c_art).Int();
    if (art >= 1 && art <= 20) {
        const ArtPreset& a = kArt[art - 1];
        s.Self(iv::c_image) = a.sprite;
        s.Self(iv::c_w) = a.w;
        s.Self(iv::c_h) = a.h;
        if (a.frames) {
            const InstanceVar vars[] = {iv::c_calc_angle,          iv::str_build_end,
                                        iv::str_normal_loop_start, iv::str_normal_loop_end,
                                        iv::str_damage_loop_start, iv::str_damage_loop_end};
            for (int k = 0; k < 6; ++k)
                s.Self(vars[k]) = a.f[k];
        }
    }
    AtLeastOne(s, iv::c_w);
    AtLeastOne(s, iv::c_h);
    s.Self(iv::tar_x) = (s.Self(iv::c_w) - 1) * 16;
    s.Self(iv::tar_y) = (s.Self(iv::c_h) - 1) * 16;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    for (int32_t i = 0; Lt(Value(i), s.Self(iv::c_w)); ++i)
        s.Self(iv::dis_x).Set(i, common::IsoX(x - 32 * i, y));
    for (int32_t j = 0; Lt(Value(j), s.Self(iv::c_h)); ++j)
        s.Self(iv::dis_y).Set(j, common::IsoY(x, y - 32 * j));
}

void ChooseMovement(Scope& s) {
    s.Self(iv::float_) = s.Self(iv::flyheight).Get();
    const int32_t locomotive = s.Self(iv::locomotive).Int();
    if (locomotive >= 0 && locomotive <= 3)
        if (std::optional<Value> grid = common::Find(Of(obj::grid_handle, kPathGrids[locomotive])))
            s.Self(iv::mygrid) = *grid;
    s.Self(iv::aura_tick_base) = s.Self(iv::aura_tick).Get();
    if (Eq(s.Self(iv::aura_effect_invert), 1)) s.Self(iv::aurafactor) = -s.Self(iv::aurafactor).Real();
}

void ChooseTurret(Scope& s) {
    const int32_t type = s.Self(iv::turrettype).Int();
    if (type >= 0 && type <= 7) s.Self(iv::turret_image) = kTurret[type];
}

void PlayPlacementSound(Scope& s) {
    if (Eq(s.Self(iv::str), 1) && Eq(s.Self(iv::side), Global(gv::iam)) && Eq(s.Self(iv::prebuild), 0)) {
        Value voice = s.Call(fn::audio_play_sound, {snd::sfx_placebuilding, 5, 0});
        s.Call(fn::audio_sound_gain, {voice, 0.3, 0});
    }
}

void TintFromLight(Scope& s) {
    const int32_t cx = (s.Call(fn::floor, {s.Self(bv::x)}) / 32).Int();
    const int32_t cy = (s.Call(fn::floor, {s.Self(bv::y)}) / 32).Int();
    const struct {
        InstanceVar unit, grid, base;
    } parts[] = {{iv::red, iv::grid_red, iv::base_rgb_red},
                 {iv::green, iv::grid_green, iv::base_rgb_green},
                 {iv::blue, iv::grid_blue, iv::base_rgb_blue}};
    for (const auto& p : parts) {
        std::optional<Value> grid = common::Find(Of(obj::grid_light, p.grid));
        if (!grid) continue;
        s.Self(p.unit) = common::LightTint(s.Call(fn::ds_grid_get, {*grid, cx, cy}),
                                           common::OrZero(Of(obj::obj_console, p.base)));
    }
    s.Self(iv::col) = s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)});
}

void StartIdleSound(Scope& s) {
    if (s.Self(iv::idle_sfx).Int() == 2)
        s.Self(iv::my_snd) = s.Call(fn::audio_play_sound, {snd::heli_loop_1, 5, 1});
    if (!Gt(common::OrZero(s.Self(iv::my_snd)), 0)) return;
    if (Eq(s.Self(bv::visible), 1)) {
        const Value x = s.Self(bv::x), y = s.Self(bv::y);
        Value d = s.Call(fn::point_distance,
                         {Slot(s.self, bv::view_xview, 0) + 960, Slot(s.self, bv::view_yview, 0) + 540,
                          common::IsoX(x, y), common::IsoY(x, y)});
        Value radius = s.Self(iv::my_radius);
        Value gain = (radius - d) / radius * common::OrZero(Of(obj::obj_console, iv::s_ui)) *
                     common::OrZero(Of(obj::obj_console, iv::s_master));
        s.Call(fn::audio_sound_gain, {s.Self(iv::my_snd), gain, 0});
    }
    if (Eq(s.Self(bv::visible), 0)) s.Call(fn::audio_sound_gain, {s.Self(iv::my_snd), 0, 0});
}

}  // namespace units
