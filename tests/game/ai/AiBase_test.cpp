// The computer player over a whole opening: from one construction yard and 10000 credits it builds
// a base, and the same seed plays the same game.
#include <set>

#include "game/ai/AiFixture.h"

using namespace wq;

namespace match_test {
namespace {

class AiBase : public AiTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        AiTest::TearDown();
    }

    struct Built {
        int tick;
        double kind, x, y;
        bool operator==(const Built&) const = default;
    };

    // `ticks` ticks of a computer side that starts with a yard at (3008, 3008): the structures it
    // places, in order. Every new unit is set up in the tick after it was made, as the runtime's
    // alarm does; every new structure's site is tested again before that.
    std::vector<Built> Play(uint32_t seed, int ticks) {
        StartAiMatch();
        CallByName("random_set_seed", {Value(static_cast<double>(seed))});
        CInstance* ai = NewAi(10000);
        Var(ai, iv::response_time) = 30;
        for (InstanceVar v : {iv::ai_expand, iv::ai_defence, iv::ai_army, iv::ai_harvester, iv::ai_attack, iv::ai_patrol})
            Var(ai, v) = 1;
        CInstance* yard = NewUnit({.x = 3008, .y = 3008, .kind = 1, .side = kSide, .str = 1, .prebuild = 1});
        EXPECT_TRUE(RunAlarm10(yard));
        std::set<int32_t> known;
        for (int32_t id : IdsOf(obj::test_u))
            known.insert(id);
        std::vector<Built> built;
        for (int t = 1; t <= ticks; ++t) {
            Tick(ai);
            std::vector<CInstance*> made;
            for (int32_t id : IdsOf(obj::test_u))
                if (known.insert(id).second) made.push_back(Instance_FindById(id));
            for (CInstance* u : made) {
                if (Real(u, iv::str) == 1) {
                    const double row = Call(fn::ds_list_find_index, {Var(ai, iv::prod_list).Get(), Real(u, iv::c_c_id)}).Real();
                    const double w = Call(fn::ds_list_find_value, {Var(ai, iv::prod_w_list).Get(), row}).Real();
                    const double h = Call(fn::ds_list_find_value, {Var(ai, iv::prod_h_list).Get(), row}).Real();
                    const double x = Slot(u, bv::x).Real(), y = Slot(u, bv::y).Real();
                    Var(u, iv::flying) = 1;  // not itself in the test's unit scan
                    EXPECT_EQ(Run(ai, wql_Script_scr_check_grid, {x, y, w, h, 1}).Real(), 0) << t;
                    Var(u, iv::flying) = 0;
                    built.push_back({t, Real(u, iv::c_c_id), x, y});
                }
            }
            for (CInstance* u : made)
                EXPECT_TRUE(RunAlarm10(u));
        }
        return built;
    }
};

TEST_F(AiBase, ASideWithAYardBuildsABaseAndTheSameSeedPlaysTheSame) {
    const std::vector<Built> first = Play(1234, 3000);
    std::set<double> kinds;
    for (const Built& b : first)
        kinds.insert(b.kind);
    for (double kind : {2.0, 3.0, 4.0})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    EXPECT_TRUE(kinds.count(8));  // and a defence structure
    // Infantry and vehicles came out of the new buildings.
    int units = 0;
    for (int32_t id : IdsOf(obj::test_u))
        if (Real(Instance_FindById(id), iv::str) == 0 && Real(Instance_FindById(id), iv::side) == kSide) ++units;
    EXPECT_GT(units, 0);

    TearDown();
    SetUp();
    const std::vector<Built> second = Play(1234, 3000);
    ASSERT_EQ(second.size(), first.size());
    for (size_t n = 0; n < first.size(); ++n)
        EXPECT_EQ(second[n], first[n]) << n;
}

}  // namespace
}  // namespace match_test
