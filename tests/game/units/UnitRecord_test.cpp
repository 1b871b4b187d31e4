// test_u alarm 10: the unit's tag (u_id) and its properties from the compiled production file.
#include <filesystem>

#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"
#include "units/Unit_Alarm_10.h"

using namespace wq;

namespace match_test {
namespace {

class UnitRecordTest : public MatchTest {
protected:
    // No script error and no built-in report in any test.
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        Global(gv::un_id_1) = 1;
    }
    // Only the tag step of alarm 10.
    static void AssignId(CInstance* u) {
        Scope s("unit_record_test", u, u);
        units::AssignUnitId(s);
    }
};

TEST_F(UnitRecordTest, FreshIdsComeFromTheCounterAndSkipHeldOnes) {
    CInstance* first = NewUnit({.kind = 1});
    AssignId(first);
    EXPECT_EQ(Real(first, iv::u_id), 1);
    EXPECT_EQ(Global(gv::un_id_1).Real(), 2);

    // A unit restored with the tag 2: the next fresh unit skips it, and the counter moves past.
    CInstance* restored = NewUnit({.kind = 1, .fixedId = true, .uId = 2});
    AssignId(restored);
    EXPECT_EQ(Real(restored, iv::u_id), 2);
    EXPECT_EQ(Global(gv::un_id_1).Real(), 2);
    CInstance* next = NewUnit({.kind = 1});
    AssignId(next);
    EXPECT_EQ(Real(next, iv::u_id), 3);
    EXPECT_EQ(Global(gv::un_id_1).Real(), 4);
}

TEST_F(UnitRecordTest, AFixedIdHeldByAnotherBecomesTheNextFreeOne) {
    for (double id : {5, 6, 8}) {
        CInstance* u = NewUnit({.fixedId = true, .uId = id});
        AssignId(u);
        ASSERT_EQ(Real(u, iv::u_id), id);
    }
    CInstance* clash = NewUnit({.fixedId = true, .uId = 5});
    AssignId(clash);
    EXPECT_EQ(Real(clash, iv::u_id), 7);
    EXPECT_EQ(Global(gv::un_id_1).Real(), 1);

    // Any other generate_u_id leaves the tag alone, even a held one.
    CInstance* kept = NewUnit({.fixedId = true, .uId = 5});
    Slot(kept, iv::generate_u_id) = 2;
    AssignId(kept);
    EXPECT_EQ(Real(kept, iv::u_id), 5);
}

TEST_F(UnitRecordTest, TheRecordOfTheKindFillsTheProperties) {
    KindRecord tank = Record("Heavy Tank", {{3, 1},
                                            {4, 500},
                                            {5, 1},
                                            {6, 0},
                                            {7, 6},
                                            {17, 2},
                                            {19, 7},
                                            {25, 3},
                                            {63, 1},
                                            {64, 12},
                                            {65, 3},
                                            {87, 900},
                                            {151, 1},
                                            {152, 2}});
    tank.values[1] = 77;  // skipped positions are read and dropped
    tank.values[153] = 42;
    tank.length = 153;
    WriteProduction({Record("Rifle", {{4, 100}}), tank});
    CInstance* u = NewUnit({.x = 320, .y = 320, .kind = 2});
    ASSERT_TRUE(RunAlarm10(u));
    EXPECT_STREQ(Var(u, iv::o_name).Get().Text(), "Heavy Tank");
    struct Expected {
        const char* name;
        InstanceVar var;
        double value;
    };
    const Expected expected[] = {
        {"c_c_art", iv::c_c_art, 1},
        {"selectable", iv::selectable, 1},
        {"targetable", iv::targetable, 0},
        {"sight", iv::sight, 6},
        {"locomotive", iv::locomotive, 2},
        {"rot", iv::rot, 7},
        {"weapon_1_id", iv::weapon_1_id, 3},
        {"floatheight", iv::floatheight, 12},
        {"floatbob", iv::floatbob, 3},
        {"harvester_tank_max", iv::harvester_tank_max, 900},
        {"superweapon_enable", iv::superweapon_enable, 1},
        {"superweapon_cameo", iv::superweapon_cameo, 2},
        {"armour", iv::armour, 0},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(Real(u, e.var), e.value) << e.name;
}

TEST_F(UnitRecordTest, AKindWithoutARecordDestroysTheUnit) {
    struct Case {
        const char* what;
        std::string file;  // "" for no file at all
        double kind;
        const char* ruleset;
    };
    const Case cases[] = {
        {"unknown kind", "[Prod Default]\r\n\r\nRifle\r\n1 0 0 \r\n\r\n", 4, "test"},
        {"only the header", "[Prod Default]\r\n\r\n", 1, "test"},
        {"no file", "", 1, "test"},
        {"ruleset is not a plain name", "[Prod Default]\r\n\r\nRifle\r\n1 0 0 \r\n\r\n", 1, ".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.file.empty()) WriteFile("user/ruled/test/compiled/prod_default.txt", c.file);
        Slot(Console(), iv::ruleset) = c.ruleset;
        const size_t listed = Numbers(Var(Controller(), iv::process_list)).size();
        CInstance* u = NewUnit({.kind = c.kind});
        EXPECT_FALSE(RunAlarm10(u));
        // Destroyed before registration: the destroy event takes back the Create event's entry,
        // and no second entry was made.
        EXPECT_EQ(Numbers(Var(Controller(), iv::process_list)).size(), listed);
        std::filesystem::remove_all(bundleRoot + "/user");
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(UnitRecordTest, TheFirstOfTwoEqualIdsWins) {
    WriteFile("user/ruled/test/compiled/prod_default.txt",
              "[Prod Default]\r\n\r\nFirst\r\n1 0 0 0 250 \r\n\r\nSecond\r\n1 0 0 0 999 \r\n\r\n");
    CInstance* u = NewUnit({.kind = 1});
    ASSERT_TRUE(RunAlarm10(u));
    EXPECT_STREQ(Var(u, iv::o_name).Get().Text(), "First");
    EXPECT_EQ(Real(u, iv::c_c_art), 0);
    EXPECT_EQ(Real(u, iv::hp), 250);
}

}  // namespace
}  // namespace match_test
