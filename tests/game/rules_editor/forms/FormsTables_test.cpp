// The field tables: their shape, the rows other code relies on by index, and user event 0, which
// copies them into obj_ruled's eighteen lists in its fixed order.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"
#include "rules_editor/forms/Forms_Tables.h"

using namespace wq;

namespace {

class FormsTablesTest : public match_test::ControllerTest {
protected:
    // A rules editor whose lists are new and empty, then its user event 0, with every
    // ds_list_add recorded.
    CInstance* FilledEditor() {
        StartMatch();
        const std::vector<int32_t> ids = IdsOf(obj::obj_ruled);
        CInstance* ruled = ids.empty() ? Make(obj::obj_ruled) : Instance_FindById(ids.front());
        for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
            const forms::KindTable& k = forms::Table(kind);
            for (InstanceVar v : {k.labels, k.types, k.helps})
                Var(ruled, v) = Call(fn::ds_list_create);
        }
        calls.clear();
        RecordCalls({"ds_list_add"});
        Perform(ruled, EVENT_OTHER, 10);
        return ruled;
    }
};

TEST_F(FormsTablesTest, UserEventZeroFillsEveryListFromTheTables) {
    CInstance* ruled = FilledEditor();
    const int32_t rows[] = {88, 153, 55, 2, 101, 16};
    const int32_t helps[] = {24, 106, 11, 2, 5, 16};
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const forms::KindTable& k = forms::Table(kind);
        ASSERT_EQ(forms::RowCount(kind), rows[kind]);
        ASSERT_EQ(forms::HelpCount(kind), helps[kind]);
        std::vector<std::string> labels;
        std::vector<double> types;
        for (const forms::FieldRow& r : k.rows) {
            labels.push_back(r.label);
            types.push_back(r.type);
        }
        EXPECT_EQ(Texts(Var(ruled, k.labels)), labels);
        EXPECT_EQ(Numbers(Var(ruled, k.types)), types);
        EXPECT_EQ(Texts(Var(ruled, k.helps)), std::vector<std::string>(k.help.begin(), k.help.end()));
    }
}

TEST_F(FormsTablesTest, ListsAreFilledInTheirFixedOrder) {
    CInstance* ruled = FilledEditor();
    std::map<std::string, std::string> names;  // list id as the call shows it -> list name
    const char* const listNames[] = {"r_sidebar_string",    "r_sidebar_type",    "r_sidebar_help",
                                     "r_unit_string",       "r_unit_type",       "r_unit_help",
                                     "r_weapon_string",     "r_weapon_type",     "r_weapon_help",
                                     "r_warhead_string",    "r_warhead_type",    "r_warhead_help",
                                     "r_projectile_string", "r_projectile_type", "r_projectile_help",
                                     "r_particle_string",   "r_particle_type",   "r_particle_help"};
    int32_t n = 0;
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
        const forms::KindTable& k = forms::Table(kind);
        for (InstanceVar v : {k.labels, k.types, k.helps}) {
            char id[32];
            std::snprintf(id, sizeof id, "%d", Var(ruled, v).Int());
            names[id] = listNames[n++];
        }
    }
    std::vector<std::string> runs;
    for (const std::string& call : CallsOf("ds_list_add")) {
        const std::string list = names.at(call.substr(0, call.find(' ')));
        if (runs.empty() || runs.back() != list) runs.push_back(list);
    }
    EXPECT_EQ(runs, (std::vector<std::string>{
                        "r_sidebar_string", "r_sidebar_help", "r_sidebar_type",  // labels, help, types
                        "r_unit_string", "r_unit_help", "r_unit_type",           //
                        "r_weapon_string", "r_weapon_type", "r_weapon_help",     // labels, types, help
                        "r_warhead_string", "r_warhead_type", "r_warhead_help",  //
                        "r_projectile_string", "r_projectile_type", "r_projectile_help",  //
                        "r_particle_string", "r_particle_type", "r_particle_help"}));
    EXPECT_EQ(CallsOf("ds_list_add").size(),
              2u * (88 + 153 + 55 + 2 + 101 + 16) + 24 + 106 + 11 + 2 + 5 + 16);
}

TEST_F(FormsTablesTest, RowsReadByIndex) {
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_STREQ(forms::Row(kind, 0)->label, "Name");
        EXPECT_EQ(forms::Row(kind, 0)->type, forms::kTypeName);
        EXPECT_EQ(forms::Row(kind, forms::RowCount(kind)), nullptr);
        EXPECT_EQ(forms::Help(kind, forms::HelpCount(kind)), nullptr);
        EXPECT_EQ(forms::Row(kind, -1), nullptr);
    }
    EXPECT_EQ(forms::Row(6, 0), nullptr);
    EXPECT_EQ(forms::Help(-1, 0), nullptr);

    const auto sidebar = forms::Table(forms::kSidebar).rows;
    EXPECT_EQ(std::count_if(sidebar.begin(), sidebar.end(),
                            [](const forms::FieldRow& r) { return std::string(r.label) == "Enabled"; }),
              9);
    // The script form is generated: groups of blank, "Script n", blank, "Action", "Value".
    struct Case {
        int32_t kind, row;
        const char* label;
        int32_t type;
    };
    const Case cases[] = {
        {forms::kScript, 1, "", 22},
        {forms::kScript, 2, "Script 1", 20},
        {forms::kScript, 3, "", 21},
        {forms::kScript, 4, "Action", 24},
        {forms::kScript, 5, "Value", 0},
        {forms::kScript, 97, "Script 20", 20},
        {forms::kScript, 52, "Script 11", 20},
        {forms::kScript, 100, "Value", 0},
        {forms::kUnit, 1, "Basic", 20},
        {forms::kUnit, 3, "Unit Art (Obselete)", 15},
        {forms::kUnit, 152, "Cameo", 10},
        {forms::kSidebar, 87, "Cameo", 10},
        {forms::kWeapon, 54, "Looping SFX", 51},
        {forms::kString, 1, "String", 48},
        {forms::kFaction, 15, "Soundtrack", 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.row));
        EXPECT_STREQ(forms::Row(c.kind, c.row)->label, c.label);
        EXPECT_EQ(forms::Row(c.kind, c.row)->type, c.type);
    }
    EXPECT_STREQ(forms::Help(forms::kUnit, 3), "The speed which this object can move around the map at.");
    EXPECT_EQ(forms::Help(forms::kSidebar, 24), nullptr);

    // How many rows carry each code, over all six forms.
    std::map<int32_t, int32_t> uses;
    for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
        for (const forms::FieldRow& r : forms::Table(kind).rows)
            ++uses[r.type];
    EXPECT_EQ(uses[0], 87);
    EXPECT_EQ(uses[1], 71);
    EXPECT_EQ(uses[2], 5);
    EXPECT_EQ(uses[5], 6);
    EXPECT_EQ(uses[14], 15);
    EXPECT_EQ(uses[24], 20);
    EXPECT_EQ(uses[28], 4);
    for (int32_t unused : {8, 12, 13, 16, 17, 18, 19, 33, 34, 35, 36, 37, 38, 39, 42, 49})
        EXPECT_EQ(uses.count(unused), 0u) << unused;

    // The unit form alone: 14 sections of header, rule and (but for the first) a blank before.
    std::map<int32_t, int32_t> unit;
    for (const forms::FieldRow& r : forms::Table(forms::kUnit).rows)
        ++unit[r.type];
    EXPECT_EQ(unit, (std::map<int32_t, int32_t>{{0, 37},
                                                {1, 41},
                                                {2, 1},
                                                {5, 1},
                                                {6, 1},
                                                {7, 1},
                                                {9, 2},
                                                {10, 1},
                                                {11, 1},
                                                {14, 15},
                                                {15, 1},
                                                {20, 14},
                                                {21, 14},
                                                {22, 13},
                                                {28, 4},
                                                {40, 1},
                                                {41, 3},
                                                {52, 2}}));
}

}  // namespace
