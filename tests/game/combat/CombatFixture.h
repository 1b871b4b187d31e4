// The weapon effects' tests: the unit step's match with a projectile's firing contract, the
// compiled weapon file written by the test, the fog grid seen or not, and readers for what the
// effects leave behind (particles, queued sounds, trees and their force grid).
//
//   WriteWeapons({{"Gun", {{5, 40}, {33, 2}}}});   // damage 40, fire sound 2
//   CInstance* p = Shot(100, 100, 400, 100);       // spawned, aimed, not launched
//   Launch(p);                                     // alarm 0: the launch
//   Destroy(p);                                    // the impact
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "game/units/step/StepFixture.h"

namespace match_test {

using namespace wq;

// One weapon of the compiled weapon file: its name and values by position (2 to 55; 1 is the id,
// given by the record's place unless set).
struct Weapon {
    std::string name;
    std::map<int, double> values;
    double id = 0;  // 0: its place in the file, from 1
};

inline const std::vector<InstanceVar> kParticleLists = {
    iv::part_col,       iv::part_x,       iv::part_y,       iv::part_sprite,      iv::part_frame,
    iv::part_frame_var, iv::part_scale_x, iv::part_scale_y, iv::part_scale_x_var, iv::part_scale_y_var,
    iv::part_bounce,    iv::part_rot,     iv::part_rot_var, iv::part_alpha,       iv::part_alpha_var,
    iv::part_height,    iv::part_x_speed, iv::part_y_speed, iv::part_z_speed,     iv::part_g_speed,
    iv::part_time};

class CombatTest : public UnitStepTest {
protected:
    void SetUp() override {
        UnitStepTest::SetUp();
        // The effects draw from the cosmetic generator, which the game seeds with randomize.
        Random_SetStreamSeed(RandomStream::Cosmetic, 424242);
        StandInScripts();
        CInstance* sidebar = Instance_FindById(IdsOf(obj::sidebar).front());
        for (InstanceVar v : {iv::upgrade_owner_3, iv::upgrade_id_3, iv::upgrade_property_3,
                              iv::upgrade_mod_3, iv::upgrade_relative_3, iv::upgrade_invert_3})
            if (Unset(sidebar, v)) Slot(sidebar, v) = Call(fn::ds_list_create);
        CInstance* console = Console();
        Slot(console, iv::s_weapon) = 0.5;
        Slot(console, iv::s_master) = 0.8;
        // Scores of sides 0 to 8, all 0.
        if (Unset(Controller(), iv::score_list))
            Slot(Controller(), iv::score_list) = Call(fn::ds_list_create);
        for (int side = 0; side <= 8; ++side)
            Call(fn::ds_list_set, {Slot(Controller(), iv::score_list).Get(), side, 0});
        SeeAll(true);
    }

    void WriteWeapons(const std::vector<Weapon>& weapons, const std::string& ruleset = "test") {
        std::string text = "[Weapon Default]\r\n\r\n";
        int place = 1;
        for (const Weapon& w : weapons) {
            char number[64];
            std::snprintf(number, sizeof number, "%.17g ", w.id ? w.id : place);
            ++place;
            text += w.name + "\r\n" + number;
            for (int position = 2; position <= 55; ++position) {
                auto found = w.values.find(position);
                std::snprintf(number, sizeof number, "%.17g ", found == w.values.end() ? 0.0 : found->second);
                text += number;
            }
            text += "\r\n\r\n";
        }
        WriteFile("user/ruled/" + ruleset + "/compiled/weapon_default.txt", text);
    }

    // The fog grid: every cell seen, or none.
    static void SeeAll(bool seen) {
        CallByName("ds_grid_set_region",
                   {Slot(Controller(), iv::fog_grid).Get(), 0, 0, 379, 379, seen ? 1 : 0});
    }

    // A projectile spawned at (x, y) with the firing contract of side 1 (the launch point is the
    // spawn point: no offsets), aimed at (tx, ty) and at `target` (-4 none), flying at height 50.
    CInstance* Shot(double x, double y, double tx, double ty, double target = -4, double weapon = 1) {
        CInstance* p = Make(obj::obj_proj, x, y);
        Set(p, {{iv::weapon_side, 1},
                {iv::weapon_id, weapon},
                {iv::target_x, tx},
                {iv::target_y, ty},
                {iv::target_id, target},
                {iv::my_height, 50},
                {iv::height, 50}});
        return p;
    }
    static void Launch(CInstance* p) { Perform(p, EVENT_ALARM, 0); }
    // One flight step as the runner runs it: previous position, Step event, then the motion.
    static bool Fly(CInstance* p, int times = 1) {
        for (int i = 0; i < times; ++i) {
            const int32_t id = p->id;
            Slot(p, bv::xprevious) = X(p);
            Slot(p, bv::yprevious) = Y(p);
            Perform(p, EVENT_STEP, 0);
            if (!Alive(id)) return false;
            const double speed = Slot(p, bv::speed).Real(), dir = Slot(p, bv::direction).Real();
            SetXY(p, X(p) + LengthDirX(speed, dir), Y(p) + LengthDirY(speed, dir));
        }
        return true;
    }
    static size_t Particles() { return Numbers(Of(obj::ingame_sys, iv::part_x).Get()).size(); }
    static std::vector<size_t> ListLengths() {
        std::vector<size_t> lengths;
        for (InstanceVar v : kParticleLists)
            lengths.push_back(Numbers(Of(obj::ingame_sys, v).Get()).size());
        return lengths;
    }
    // A unit of `side` without armour or defence, then the fields given.
    CInstance* Target(double x, double y, const Fields& fields = {}, double side = 2) {
        CInstance* u = Unit(x, y,
                            {{iv::armourtype, 0},
                             {iv::armour, 0},
                             {iv::pu_defence, 0},
                             {iv::immortal, 0},
                             {iv::pu_immortal, 0}},
                            side);
        Set(u, fields);
        return u;
    }
    // A launched shot standing at (x, y), heading for (tx, ty), with the fields given.
    CInstance* Flying(double x, double y, double tx, double ty, const Fields& fields, double target = -4) {
        CInstance* p = Shot(x, y, tx, ty, target);
        Set(p, {{iv::do_now, 1}, {iv::w_speed, 32}, {iv::height_temp_apply, 50}});
        Set(p, fields);
        return p;
    }
    static void Destroy(CInstance* p) {
        Scope kill("proj_test", p, p);
        kill.Call(fn::instance_destroy);
    }
    static double Score(int side) {
        return Call(fn::ds_list_find_value, {Slot(Controller(), iv::score_list).Get(), side}).Real();
    }
    static void AddWeaponUpgrade(double side, double weapon, double property, double mod, double relative,
                                 double invert) {
        const std::pair<InstanceVar, double> entries[] = {
            {iv::upgrade_owner_3, side},        {iv::upgrade_id_3, weapon},
            {iv::upgrade_property_3, property}, {iv::upgrade_mod_3, mod},
            {iv::upgrade_relative_3, relative}, {iv::upgrade_invert_3, invert}};
        for (const auto& [list, value] : entries)
            Call(fn::ds_list_add, {Of(obj::sidebar, list).Get(), value});
    }
    // ---- The effects ----

    // A list of an object's first instance (the controller's particle lists, the mixer's queues).
    static std::vector<double> ListOf(int32_t object, InstanceVar list) {
        return Numbers(Of(object, list).Get());
    }
    // The last particle appended: one value per list, in the lists' order.
    static std::vector<double> LastParticle() {
        std::vector<double> values;
        for (InstanceVar v : kParticleLists) {
            std::vector<double> list = ListOf(obj::ingame_sys, v);
            values.push_back(list.empty() ? -1e300 : list.back());
        }
        return values;
    }
    // The sounds queued on the warhead channel (kind 3) and the weapon-fire channel (kind 2).
    static std::vector<double> WarheadSounds() { return ListOf(obj::audio_engine, iv::warhead_list); }
    static std::vector<double> FireSounds() { return ListOf(obj::audio_engine, iv::weaponfire_list); }
    static void ClearSoundQueues() {
        for (InstanceVar v : {iv::warhead_list, iv::warhead_volume, iv::warhead_x, iv::warhead_y,
                              iv::warhead_falloff, iv::weaponfire_list, iv::weaponfire_volume,
                              iv::weaponfire_x, iv::weaponfire_y, iv::weaponfire_falloff})
            Call(fn::ds_list_clear, {Of(obj::audio_engine, v).Get()});
    }
    // A tree standing in the cell (column, row) that the view shows, swinging at `swing`.
    static CInstance* Tree(int column, int row, double swing) {
        CInstance* t = Make(obj::obj_debris, column * 32 + 16, row * 32 + 16);
        const double left = Slot(t, bv::view_xview, 0).Real(), top = Slot(t, bv::view_yview, 0).Real();
        Set(t, {{iv::isx, left + 100}, {iv::isy, top + 100}, {iv::rot_speed, swing}});
        GridSet(Slot(Controller(), iv::tree_grid_0).Int(), column, row, t->id);
        return t;
    }
    static double Force(int column, int row) {
        return GridGet(Slot(Controller(), iv::force_grid_0).Int(), column, row).Real();
    }
    // Runs `f` and tells whether the simulation generator went on as if it had not run: every draw
    // of the effects is cosmetic.
    template <typename F>
    static bool LeavesSimulationAlone(F f) {
        Random_SetStreamSeed(RandomStream::Simulation, 11);
        const uint32_t expected = Random_Next32();
        Random_SetStreamSeed(RandomStream::Simulation, 11);
        f();
        return Random_Selected() == RandomStream::Simulation && Random_Next32() == expected;
    }
    // Every cell of the force grid is 0.
    static bool ForceCleared() {
        return CallByName("ds_grid_get_max", {Slot(Controller(), iv::force_grid_0).Get(), 0, 0, 379, 379})
                       .Real() == 0 &&
               CallByName("ds_grid_get_min", {Slot(Controller(), iv::force_grid_0).Get(), 0, 0, 379, 379})
                       .Real() == 0;
    }
};

}  // namespace match_test
