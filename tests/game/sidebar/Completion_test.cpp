// User event 4, unit completion, and the upgrade recording: a due finished item of tab 3 or 4 is
// counted against its catalogue, records its record's upgrades and becomes a unit beside its
// side's primary barracks or war factory.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/sidebar/RulesFixture.h"

using namespace wq;

namespace match_test {
namespace {

using Numbers_ = std::vector<double>;

constexpr double kSide = 2, kSpawnX = 704, kSpawnY = 384;

// Records 1 to 4, all unlocked by kind 7: a structure, a rifleman (kind 21, limit 2), a tank (kind
// 22) and a medic that builds riflemen too.
std::vector<FileRecord> Records(std::map<int, double> riflemanExtra = {}) {
    std::map<int, double> rifleman = {{5, 21}, {6, 7}, {12, 3}, {13, 2}};
    rifleman.insert(riflemanExtra.begin(), riflemanExtra.end());
    return {Entry("hq", {{5, 20}, {6, 7}, {12, 1}}), Entry("rifleman", rifleman),
            Entry("tank", {{5, 22}, {6, 7}, {12, 4}}), Entry("medic", {{5, 21}, {6, 7}, {12, 3}})};
}

class SidebarCompletion : public SidebarRules {
protected:
    void SetUp() override {
        SidebarRules::SetUp();
        scriptAnswers = {{scr::scr_find_spawn_x, kSpawnX}, {scr::scr_find_spawn_y, kSpawnY}};
    }
    // A primary structure of `column` (1 barracks, 2 war factory) for the side.
    CInstance* Primary(int column, double x, double y, double uid) {
        CInstance* b =
            NewUnit({.x = x, .y = y, .kind = 20, .side = kSide, .str = 1, .fixedId = true, .uId = uid});
        Var(b, iv::c_w) = 3;
        Var(b, iv::c_h) = 3;
        Var(b, iv::rally_x) = 800;
        Var(b, iv::rally_y) = 480;
        Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), column, kSide, uid});
        return b;
    }
    void Receive(double record, double tick, double side = kSide) {
        Append(iv::id_receive_list, record);
        Append(iv::timestamp_receive_list, tick);
        Append(iv::side_receive_list, side);
    }
    // The units whose kind is `kind`.
    std::vector<CInstance*> UnitsOf(double kind) {
        std::vector<CInstance*> out;
        for (int32_t id : IdsOf(obj::test_u))
            if (CInstance* u = Instance_FindById(id); u && Real(u, iv::c_c_id) == kind) out.push_back(u);
        return out;
    }
};

TEST_F(SidebarCompletion, ADueEntryBecomesAUnitAtTheRallyPointOfItsPrimary) {
    WriteSidebar(Records());
    Unlock(7);
    Primary(1, 640, 320, 555);
    Primary(2, 1280, 640, 556);
    Global(gv::tickrate2) = 100;
    const struct {
        double record, kind, vehicle;
        const char* name;
    } kCases[] = {{2, 21, 0, "rifleman"}, {3, 22, 1, "tank"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        scriptCalls.clear();
        Receive(c.record, 100);
        UserEvent(4);
        EXPECT_EQ(List(iv::id_receive_list), Numbers_{});
        ASSERT_EQ(UnitsOf(c.kind).size(), 1u);
        CInstance* unit = UnitsOf(c.kind).front();
        EXPECT_EQ(unit->x, kSpawnX);
        EXPECT_EQ(unit->y, kSpawnY);
        EXPECT_EQ(Real(unit, iv::rend_x), 800);
        EXPECT_EQ(Real(unit, iv::rend_y), 480);
        EXPECT_EQ(Real(unit, iv::vehicle), c.vehicle);
        EXPECT_EQ(Real(unit, iv::str), 0);
        EXPECT_EQ(Real(unit, iv::side), kSide);
        EXPECT_EQ(Real(unit, iv::tickcheck), 100);
        EXPECT_STREQ(Var(unit, iv::myname).Get().Text(), c.name);
        // The search starts one cell right of and below the primary, over its footprint.
        const double x = c.vehicle ? 1312 : 672, y = c.vehicle ? 672 : 352;
        EXPECT_EQ(CallsOf(scr::scr_find_spawn_y),
                  (std::vector<ScriptCall>{{scr::scr_find_spawn_y, {x, y, 3, 3}}}));
    }
}

TEST_F(SidebarCompletion, OnlyDueEntriesAndOnePerPlaceAreHandledInARun) {
    WriteSidebar(Records());
    Unlock(7);
    Primary(1, 640, 320, 555);
    Global(gv::tickrate2) = 100;
    Receive(2, 101);
    Receive(4, 100);
    Receive(1, 99);
    UserEvent(4);
    // The medic at 1 is handled; the structure moves into its place and waits for the next run.
    EXPECT_EQ(List(iv::id_receive_list), (Numbers_{2, 1}));
    EXPECT_EQ(List(iv::timestamp_receive_list), (Numbers_{101, 99}));
    EXPECT_EQ(UnitsOf(21).size(), 1u);
    UserEvent(4);
    EXPECT_EQ(List(iv::id_receive_list), (Numbers_{2})) << "a tab-1 entry goes without a trace";
    EXPECT_EQ(UnitsOf(21).size(), 1u);
}

TEST_F(SidebarCompletion, TheBuildLimitTakesTheEntryOutButTheUnitComes) {
    WriteSidebar(Records());
    Unlock(7);
    Primary(1, 640, 320, 555);
    Call(fn::ds_list_replace, {Var(Bar(), iv::built_3), 0, 1});
    Global(gv::tickrate2) = 5;
    Receive(2, 5);
    UserEvent(4);
    // Rifleman and medic both build kind 21. The rifleman reaches its limit and leaves; the medic,
    // moved into its place, is not looked at again in that pass.
    EXPECT_EQ(List(iv::real_3), (Numbers_{4}));
    EXPECT_EQ(List(iv::built_3), (Numbers_{0}));
    for (InstanceVar list : {iv::id_3, iv::time_3, iv::name_3, iv::hp_3, iv::icon_art_3, iv::cameo_3})
        EXPECT_EQ(Call(fn::ds_list_size, {Var(Bar(), list)}).Real(), 1);
    EXPECT_EQ(UnitsOf(21).size(), 1u);

    // Without a primary barracks the count rises but no unit comes.
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 1, kSide, 0});
    Receive(4, 5);
    UserEvent(4);
    EXPECT_EQ(List(iv::built_3), (Numbers_{1}));
    EXPECT_EQ(UnitsOf(21).size(), 1u);
    EXPECT_EQ(List(iv::id_receive_list), Numbers_{});
}

TEST_F(SidebarCompletion, UpgradesAreRecordedSlotBySlotAndUnitUpgradesApplyAtOnce) {
    std::map<int, double> upgrades = {
        // Unit group: target 12, slots 1 and 3 on.
        {21, 12},
        {23, 1},
        {24, 2},
        {25, 50},
        {26, 1},
        {27, 1},
        {35, 1},
        {36, 3},
        {37, 7},
        {38, 0},
        {39, 0},
        // Weapon group: target 4, slot 2 on (property 4, modifier 10, relative 1, invert 0).
        {65, 4},
        {73, 1},
        {74, 4},
        {75, 10},
        {76, 1},
        {77, 0}};
    // Sidebar group: nothing on, every other field 1, so a reading out of step would turn a slot on.
    for (int f = 43; f <= 64; ++f)
        if (f != 45 && f != 51 && f != 57) upgrades[f] = 1;
    WriteSidebar(Records(upgrades));
    Unlock(7);
    CInstance* mine = NewUnit({.kind = 12, .side = kSide});
    CInstance* theirs = NewUnit({.kind = 12, .side = 3});
    for (CInstance* u : {mine, theirs}) {
        Var(u, iv::hp) = 300;
        Var(u, iv::hpmax) = 400;
        Var(u, iv::armour) = 10;
    }
    Receive(2, 0);
    UserEvent(4);  // no barracks: the upgrades count all the same

    EXPECT_EQ(List(iv::upgrade_owner_1), (Numbers_{2, 2}));
    EXPECT_EQ(List(iv::upgrade_id_1), (Numbers_{12, 12}));
    EXPECT_EQ(List(iv::upgrade_property_1), (Numbers_{2, 3}));
    EXPECT_EQ(List(iv::upgrade_mod_1), (Numbers_{50, 7}));
    EXPECT_EQ(List(iv::upgrade_relative_1), (Numbers_{1, 0}));
    EXPECT_EQ(List(iv::upgrade_invert_1), (Numbers_{1, 0}));
    EXPECT_EQ(List(iv::upgrade_owner_2), Numbers_{});
    for (auto [list, row] : std::vector<std::pair<InstanceVar, double>>{{iv::upgrade_owner_3, 2},
                                                                        {iv::upgrade_id_3, 4},
                                                                        {iv::upgrade_property_3, 4},
                                                                        {iv::upgrade_mod_3, 10},
                                                                        {iv::upgrade_relative_3, 1},
                                                                        {iv::upgrade_invert_3, 0}})
        EXPECT_EQ(List(list), (Numbers_{row}));
    // User event 7 ran for slot 1 (hp and hpmax down by 50), then slot 3 (armour set to 7).
    EXPECT_EQ(Real(mine, iv::hp), 250);
    EXPECT_EQ(Real(mine, iv::hpmax), 350);
    EXPECT_EQ(Real(mine, iv::armour), 7);
    EXPECT_EQ(Get(iv::upgrade_cat), 3);
    EXPECT_EQ(Get(iv::upgrade_side), kSide);
    EXPECT_EQ(Real(theirs, iv::hp), 300);
    EXPECT_EQ(Real(theirs, iv::armour), 10);
}

TEST_F(SidebarCompletion, AMissingRecordOrFileSkipsTheEntryButDeletesIt) {
    WriteSidebar(Records());
    Unlock(7);
    Primary(1, 640, 320, 555);
    // The catalogue holds record 2, but the file changed under it.
    WriteSidebar({Entry("hq", {{5, 20}})});
    Receive(2, 0);
    UserEvent(4);
    EXPECT_EQ(List(iv::id_receive_list), Numbers_{});
    EXPECT_EQ(List(iv::built_3), (Numbers_{0, 0}));
    EXPECT_TRUE(UnitsOf(21).empty());

    Of(obj::obj_console, iv::ruleset) = "missing";
    Receive(2, 0);
    UserEvent(4);
    EXPECT_EQ(List(iv::id_receive_list), Numbers_{});
    EXPECT_TRUE(UnitsOf(21).empty());
}

}  // namespace
}  // namespace match_test
