// test_u alarm 0: five steps after creation the unit steers back to where it was created.
#include "game/fixture/MatchFixture.h"

#include "Files/Object/Object_Class.h"

using namespace wq;

namespace match_test {
namespace {

using UnitAlarm0Test = MatchTest;

TEST_F(UnitAlarm0Test, TheUnitSteersToItsFirstDestination) {
    StartUnitMatch();
    CInstance* u = NewUnit({.x = 100, .y = 70, .kind = 1});
    ASSERT_NE(u, nullptr);
    Var(u, iv::dir_x) = 400;
    Var(u, iv::dir_y) = 500;
    Var(u, iv::first_destination_x) = 64;
    Perform(u, EVENT_ALARM, 0);
    EXPECT_EQ(Real(u, iv::dir_x), 64);
    EXPECT_EQ(Real(u, iv::dir_y), 70);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
}  // namespace match_test
