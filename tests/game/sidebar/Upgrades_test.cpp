// User events 7 and 8: one modifier row of an upgrade applied to the units of one side and type.
#include <gtest/gtest.h>

#include <map>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr double kSide = 2, kKind = 5;

// What a unit holds before the upgrade.
const std::map<const char*, std::pair<InstanceVar, double>> kStart = {
    {"c_c_art", {iv::c_c_art, 9}},           {"sight", {iv::sight, 7}},
    {"hp", {iv::hp, 300}},                   {"hpmax", {iv::hpmax, 400}},
    {"armour", {iv::armour, 10}},            {"speed_normal", {iv::speed_normal, 5}},
    {"speed_flying", {iv::speed_flying, 6}}, {"speed_damage", {iv::speed_damage, 7}},
    {"rot", {iv::rot, 4}},                   {"weapon_1_id", {iv::weapon_1_id, 3}},
    {"weapon_2_id", {iv::weapon_2_id, 8}},   {"range", {iv::range, 200}},
    {"minrange", {iv::minrange, 20}},        {"rof", {iv::rof, 30}},
};

class SidebarUpgrades : public SidebarTest {
protected:
    CInstance* Unit(double side, double kind) {
        NewUnitSetup u;
        u.side = side;
        u.kind = kind;
        CInstance* unit = NewUnit(u);
        for (const auto& [name, start] : kStart)
            Var(unit, start.first) = start.second;
        return unit;
    }
    // The values that differ from the start.
    static std::map<std::string, double> Changes(CInstance* unit) {
        std::map<std::string, double> out;
        for (const auto& [name, start] : kStart)
            if (Real(unit, start.first) != start.second) out[name] = Real(unit, start.first);
        return out;
    }
};

TEST_F(SidebarUpgrades, ARowChangesTheUnitsOfItsSideAndType) {
    const struct {
        double cat, property, modifier, relative, invert;
        std::map<std::string, double> changes;
    } kCases[] = {
        {2, 2, 500, 0, 0, {{"hp", 500}, {"hpmax", 500}}},
        {2, 2, 100, 1, 0, {{"hp", 400}, {"hpmax", 500}}},
        {2, 4, 2, 1, 1, {{"speed_normal", 3}, {"speed_flying", 4}, {"speed_damage", 5}}},
        {2, 3, 20, 0, 1, {{"armour", -20}}},
        {2, 3, 20, 0, 2, {{"armour", 20}}},
        {2, 6.9, 12, 0, 0, {{"weapon_1_id", 12}}},
        {2, -0.5, 2, 0, 0, {{"c_c_art", 2}}},
        {2, 10, 5, 1, 0, {{"rof", 35}}},
        {2, 11, 5, 0, 0, {}},
        {2, -1, 5, 0, 0, {}},
        {2, 2, 5, 2, 0, {}},
        {0, 2, 500, 0, 0, {{"c_c_art", 0}}},  // no row chosen: property 0 set to 0
        {4, 2, 500, 0, 0, {{"c_c_art", 0}}},
    };
    for (int event : {17, 18}) {
        for (const auto& c : kCases) {
            CInstance* mine = Unit(kSide, kKind);
            CInstance* otherSide = Unit(kSide + 1, kKind);
            CInstance* otherKind = Unit(kSide, kKind + 1);
            Set(iv::upgrade_side) = kSide;
            Set(iv::ido_1) = kKind;
            Set(iv::upgrade_cat) = c.cat;
            // Rows 1 and 3 hold something else: only the chosen row counts.
            for (InstanceVar v : {iv::property_1, iv::property_3})
                Set(v) = 1;
            for (InstanceVar v : {iv::mod_1, iv::mod_3})
                Set(v) = 99;
            for (InstanceVar v : {iv::relative_1, iv::relative_3, iv::invert_1, iv::invert_3})
                Set(v) = 0;
            Set(iv::property_2) = c.property;
            Set(iv::mod_2) = c.modifier;
            Set(iv::relative_2) = c.relative;
            Set(iv::invert_2) = c.invert;
            Event(EVENT_OTHER, event);
            EXPECT_EQ(Changes(mine), c.changes) << event << ": property " << c.property << " cat " << c.cat;
            EXPECT_TRUE(Changes(otherSide).empty()) << event;
            EXPECT_TRUE(Changes(otherKind).empty()) << event;
            for (CInstance* u : {mine, otherSide, otherKind})
                Var(u, iv::side) = -1;  // out of the next cases
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SidebarUpgrades, TheNegationIsAppliedOncePerUnit) {
    CInstance* a = Unit(kSide, kKind);
    CInstance* b = Unit(kSide, kKind);
    Set(iv::upgrade_side) = kSide;
    Set(iv::ido_1) = kKind;
    Set(iv::upgrade_cat) = 1;
    Set(iv::property_1) = 8;
    Set(iv::mod_1) = 50;
    Set(iv::relative_1) = 1;
    Set(iv::invert_1) = 1;
    Event(EVENT_OTHER, 17);
    EXPECT_EQ(Real(a, iv::range), 150);
    EXPECT_EQ(Real(b, iv::range), 150);
    EXPECT_EQ(Get(iv::val), -50);
    EXPECT_EQ(Get(iv::u_mod), 50);
}

TEST_F(SidebarUpgrades, UserEventNineChangesNothing) {
    CInstance* unit = Unit(kSide, kKind);
    Set(iv::upgrade_side) = kSide;
    Set(iv::ido_1) = kKind;
    Set(iv::upgrade_cat) = 1;
    Set(iv::property_1) = 2;
    Set(iv::mod_1) = 1;
    Event(EVENT_OTHER, 19);
    EXPECT_TRUE(Changes(unit).empty());
}

}  // namespace
}  // namespace match_test
