// Floats of the data file that the runtime keeps as integers: NaN and values a 32-bit integer
// cannot hold fail the load (casting them is undefined), everything else is truncated.
#include <cmath>
#include <limits>

#include "Files/Room/Room_Class.h"
#include "runner/Runner/GameDataTestSupport.h"

TEST_F(GameDataTest, RoomGravityOutsideTheIntegerRangeFailsTheLoad) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x, y;
        bool loads;
        int32_t gx, gy;
    } cases[] = {
        {0.0f, 9.8f, true, 0, 9},
        {-2.5f, 2147483520.0f, true, -2, 2147483520},  // the largest float below 2^31
        {-2147483648.0f, 0.0f, true, INT32_MIN, 0},
        {2147483648.0f, 0.0f, false, 0, 0},
        {0.0f, -2147483904.0f, false, 0, 0},  // the next float below -2^31
        {nan, 0.0f, false, 0, 0},
        {0.0f, nan, false, 0, 0},
        {inf, 0.0f, false, 0, 0},
        {0.0f, -inf, false, 0, 0},
        {3e30f, -3e30f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        gamedata::GameData g = SampleGame();
        g.rooms[1].gravityX = c.x;
        g.rooms[1].gravityY = c.y;
        ASSERT_EQ(Load(g), c.loads) << GameData_LastError();
        if (c.loads) {
            ASSERT_NE(Room_Get(1), nullptr);
            EXPECT_EQ(Room_Get(1)->gravityX, c.gx);
            EXPECT_EQ(Room_Get(1)->gravityY, c.gy);
        } else {
            EXPECT_EQ(std::string(GameData_LastError()).rfind("Error on load\nroom rm_second has a gravity", 0), 0u)
                << GameData_LastError();
            EXPECT_TRUE(TablesEmpty());
        }
    }
}
