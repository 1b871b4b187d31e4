// obj_ruled's set-up, first load and tear-down.
#include <set>

#include "Files/DataStructures/DS_Tables.h"
#include "game/rules_editor/RuledFixture.h"

using namespace wq;

namespace ruled_test {
namespace {

// Every list variable set-up makes.
std::vector<InstanceVar> ListVariables() {
    std::vector<InstanceVar> lists = {iv::panel_list,    iv::tab_list, iv::tab_type,   iv::tab_list_static,
                                      iv::tab_list_asso, iv::sub_menu, iv::folder_list};
    for (const ruled::Kind& k : ruled::kKinds)
        for (InstanceVar v : {k.list, k.types, k.labels, k.helps})
            lists.push_back(v);
    for (InstanceVar v :
         {iv::list_icon, iv::list_category, iv::list_armour, iv::list_locomotive, iv::list_aura,
          iv::list_sound_folder, iv::list_sound_select, iv::list_sound_create, iv::list_sound_move,
          iv::list_sound_attack, iv::list_sound_death, iv::list_sound_ambient, iv::list_unit_art_folder,
          iv::list_unit_art_structure, iv::list_unit_art_infantry, iv::list_unit_art_vehicle,
          iv::list_projectile_art, iv::list_particle_art})
        lists.push_back(v);
    return lists;
}

TEST_F(RuledTest, SetUpGivesTheDefaultsAndOneStepLaterTheCompiledNames) {
    StartUnitMatch("r1");
    WriteRuleset("compiled/prod_default.txt",
                 "[Prod Default]\r\n\r\nTank\r\n1 0 \r\n\r\nJeep\r\n2 0 \r\n\r\n", "r1");
    WriteRuleset("compiled/faction_default.txt", "[Faction Default]\r\n\r\nNorth\r\n1 0 \r\n\r\n", "r1");
    WriteRuleset("compiled/prod_default.txt", "[Prod Default]\r\n\r\nWrong\r\n1 0 \r\n\r\n", "tasty5");
    NewEditor("r1");

    EXPECT_EQ(Slot(rules, bv::visible).Real(), 0);
    EXPECT_EQ(files::TextOf(Var(rules, iv::ruleset_name).Get()), "r1");
    for (int32_t k = 0; k < ruled::kKindCount; ++k)
        EXPECT_TRUE(Names(k).empty()) << k;
    EXPECT_TRUE(Texts(Var(rules, iv::tab_list).Get()).empty());
    EXPECT_EQ(Texts(Var(rules, iv::folder_list).Get()),
              (std::vector<std::string>{"Sidebar", "Units", "Weapons", "Strings", "Scripts", "Factions"}));
    const Value entry = Var(rules, iv::entry).Get();
    for (int32_t c = 0; c < ruled::kArrayLength; ++c) {
        ASSERT_EQ(files::TextOf(entry.At(0, c)), "") << c;
        ASSERT_EQ(entry.At(0, c).Kind(), ValueKind::String) << c;
        for (int32_t r = 1; r < ruled::kArrayLength; ++r)
            ASSERT_EQ(entry.At(r, c).Real(), 0) << r << "," << c;
    }
    const Value expand = Var(rules, iv::expand_array).Get();
    EXPECT_EQ(Call(fn::array_length_1d, {expand}).Real(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(expand.At(k).Real(), 0);
    EXPECT_EQ(Var(rules, iv::input_val_string).Get().Kind(), ValueKind::Real);
    EXPECT_EQ(files::TextOf(Var(rules, iv::hold_string).Get()), "");
    for (auto [var, value] :
         std::initializer_list<std::pair<InstanceVar, double>>{{iv::arraylength, 256},
                                                               {iv::active_tab, -1},
                                                               {iv::active_tab_int, -1},
                                                               {iv::active_tab_type, -1},
                                                               {iv::panel_type, -1},
                                                               {iv::hold_uid, -1},
                                                               {iv::side_select_index_time, -1},
                                                               {iv::count_icon, 8},
                                                               {iv::count_turret, 8},
                                                               {iv::count_aura, 3},
                                                               {iv::count_sound, 46},
                                                               {iv::count_unitart, 21},
                                                               {iv::main_lock, 0},
                                                               {iv::sub_menu_on, 0}})
        EXPECT_EQ(Real(rules, var), value) << var.row->name;
    EXPECT_EQ(Numbers(Var(rules, iv::list_icon).Get()), (std::vector<double>{49, 50, 51, 53}));
    EXPECT_EQ(Numbers(Var(rules, iv::list_sound_move).Get()), (std::vector<double>{33, 35, 32}));
    EXPECT_EQ(Texts(Var(rules, iv::list_locomotive).Get()),
              (std::vector<std::string>{"Ground", "Water", "Ground + Water", "Unbound"}));
    EXPECT_EQ(Slot(rules, bv::alarm, 0).Real(), 1);

    Step();
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Tank", "Jeep"}));
    EXPECT_EQ(Names(ruled::kFaction), (std::vector<std::string>{"North"}));
    EXPECT_TRUE(Names(ruled::kSidebar).empty());
    // Hidden, the editor keeps its state from step to step.
    Step(3);
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Tank", "Jeep"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledTest, DestroyFreesEveryListOnce) {
    StartRuled();
    std::set<int32_t> handles;
    for (InstanceVar v : ListVariables()) {
        const int32_t h = Var(rules, v).Int();
        ASSERT_NE(DsList_Get(h), nullptr) << v.row->name;
        handles.insert(h);
    }
    EXPECT_EQ(handles.size(), 49u);
    Instance_Destroy(rules);
    for (int32_t h : handles)
        EXPECT_EQ(DsList_Get(h), nullptr) << h;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledTest, CreatorsRunTheSetUp) {
    // The controller makes it hidden with the default ruleset.
    StartUnitMatch("r1");
    const std::vector<int32_t> made = IdsOf(obj::obj_ruled);
    ASSERT_EQ(made.size(), 1u);
    CInstance* first = Instance_FindById(made.front());
    EXPECT_EQ(Slot(first, bv::visible).Real(), 0);
    EXPECT_EQ(files::TextOf(Var(first, iv::ruleset_name).Get()), "tasty5");
    EXPECT_EQ(Texts(Var(first, iv::folder_list).Get()).size(), 6u);
}

}  // namespace
}  // namespace ruled_test

namespace ruled_test {
namespace {

TEST_F(RuledTest, RebuildTakesTheNameOfEveryRecord) {
    struct Case {
        const char* what;
        const char* file;  // nullptr: no compiled folder at all
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"header only", "[Weapon Default]\r\n\r\n", {}},
        {"three records",
         "[Weapon Default]\r\n\r\nA\r\n1 0 \r\n\r\nB\r\n2 0 \r\n\r\nC\r\n3 0 \r\n\r\n",
         {"A", "B", "C"}},
        {"an empty name line", "[Weapon Default]\r\n\r\n\r\n1 0 \r\n\r\nB\r\n2 0 \r\n\r\n", {"B"}},
        {"no compiled folder", nullptr, {}},
    };
    StartUnitMatch();
    int n = 0;
    for (const Case& c : cases) {
        const std::string ruleset = "set" + std::to_string(n++);
        if (c.file) WriteRuleset("compiled/weapon_default.txt", c.file, ruleset);
        NewEditor(ruleset);
        Step();
        EXPECT_EQ(Names(ruled::kWeapon), c.names) << c.what;
        for (int32_t k : {ruled::kSidebar, ruled::kUnit, ruled::kFaction})
            EXPECT_TRUE(Names(k).empty()) << c.what;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace ruled_test
