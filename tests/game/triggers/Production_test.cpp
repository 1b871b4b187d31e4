// The production actions on the local player's catalogue: a grant unlocks what requires the type,
// a revoke withdraws what produces it, in every tab, for good.
#include <gtest/gtest.h>

#include "game/sidebar/RulesFixture.h"

using namespace wq;

namespace match_test {
namespace {

// A sidebar record: builds `kind`, needs `prerequisite`, in tab `category`.
FileRecord Buildable(const char* name, double kind, double prerequisite, double category) {
    return Entry(name, {{5, kind}, {6, prerequisite}, {12, category}});
}

class TriggerProduction : public SidebarRules {
protected:
    void Run(CompiledCodeRoutine script, double side, double id) {
        Scope s("production_test", trigger, trigger);
        s.Script(script, {side, id});
    }
    void SetUp() override {
        SidebarRules::SetUp();
        trigger = Make(obj::trigger);
    }
    CInstance* trigger = nullptr;
};

TEST_F(TriggerProduction, ARevokeEmptiesBothTabsAndALaterGrantDoesNotRefillThem) {
    WriteSidebar({Buildable("tank", 40, 7, 1), Buildable("tank too", 40, 7, 2), Buildable("jeep", 41, 7, 2),
                  Buildable("tank again", 40, 7, 2)});
    Run(wql_Script_exec_add_prod, 3, 7);  // another side's row
    EXPECT_EQ(List(iv::real_2), std::vector<double>{});
    Run(wql_Script_exec_add_prod, 2, 7);
    EXPECT_EQ(List(iv::real_1), (std::vector<double>{1}));
    EXPECT_EQ(List(iv::real_2), (std::vector<double>{2, 3, 4}));

    Run(wql_Script_exec_remove_prod, 3, 40);
    EXPECT_EQ(List(iv::real_2), (std::vector<double>{2, 3, 4}));
    Run(wql_Script_exec_remove_prod, 2, 40);
    EXPECT_EQ(List(iv::real_1), std::vector<double>{});
    EXPECT_EQ(List(iv::real_2), (std::vector<double>{3}));
    EXPECT_EQ(List(iv::id_2), (std::vector<double>{41}));
    EXPECT_EQ(List(iv::cameo_2).size(), 1u) << "every list of the tab loses the entry";

    Run(wql_Script_exec_add_prod, 2, 7);
    EXPECT_EQ(List(iv::real_1), std::vector<double>{});
    EXPECT_EQ(List(iv::real_2), (std::vector<double>{3}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test
