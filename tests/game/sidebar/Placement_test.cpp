// Structure placement on the right release: the start on a waiting structure's button, the
// footprint test under the pointer and message 705.
#include <gtest/gtest.h>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kShift = 16;
// The pointer's cell in the placement tests, and its centre in grid units.
constexpr int kColumn = 100, kRow = 120;
constexpr double kGx = kColumn * 32 + 16, kGy = kRow * 32 + 16;

class SidebarPlacement : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        Global(gv::iam) = 2;
        Var(Controller(), iv::game_height_offset) = 0;
        ConnectClient();
        AddItem(1, 11, {.width = 1, .height = 1});
        AddItem(1, 12, {.width = 2, .height = 3});
        handle = Instance_FindById(IdsOf(obj::grid_handle).front());
    }
    void Zone(int column, int row) {
        Call(fn::ds_grid_set, {Var(handle, iv::build_grid), column, row, 1});
    }
    void ZoneEverywhere() { CallByName("ds_grid_set_region", {Var(handle, iv::build_grid), 0, 0, 379, 379, 1}); }
    void Block(int column, int row) { CallByName("mp_grid_add_cell", {Var(handle, iv::grid), column, row}); }
    // Placement of row `row` of tab 1 is on.
    void Placing(int row, const Item& size) {
        Set(iv::right_x_var_press) = 1;
        Set(iv::right_y_var_press) = row;
        Set(iv::place_mode) = 1;
        Set(iv::place_width) = size.width;
        Set(iv::place_height) = size.height;
    }
    void ReleaseAt(double gx, double gy) {
        PointAtGrid(gx, gy);
        Event(EVENT_MOUSE, 57);
    }
    size_t Cues() { return IdsOf(obj::obj_placemode).size(); }
    CInstance* handle = nullptr;
};

TEST_F(SidebarPlacement, ARightClickOnAWaitingStructureStartsPlacement) {
    Append(iv::s_queue_1, 12);
    Append(iv::s_queue_1, 99);
    Append(iv::s_queue_1, 12);
    Set(iv::right_x_var_press) = 1;
    Set(iv::right_y_var_press) = 1;
    PointAtStrip(20, 400);
    Event(EVENT_MOUSE, 57);
    EXPECT_EQ(Get(iv::place_mode), 1) << "the test under the sidebar fails outside the build zone";
    EXPECT_EQ(Get(iv::place_width), 2);
    EXPECT_EQ(Get(iv::place_height), 3);
    EXPECT_EQ(Get(iv::right_t_var), -8);
    ASSERT_EQ(Cues(), 2u) << "one cue per ready entry of the item";
    for (int32_t id : IdsOf(obj::obj_placemode)) {
        CInstance* cue = Instance_FindById(id);
        EXPECT_EQ(cue->x, kStrip + 32);
        EXPECT_EQ(cue->y, 420 + 64);
    }
    EXPECT_TRUE(packets.empty());
}

TEST_F(SidebarPlacement, NoStartWithoutAReadyEntryOrOnTheStripEdge) {
    Append(iv::s_queue_1, 11);
    const struct {
        double tab, row, dx;
    } kCases[] = {{1, 1, 20}, {3, 0, 20}, {1, 5, 20}, {1, 0, 0}};
    for (const auto& c : kCases) {
        Set(iv::right_x_var_press) = c.tab;
        Set(iv::right_y_var_press) = c.row;
        PointAtStrip(c.dx, 400);
        Event(EVENT_MOUSE, 57);
        EXPECT_EQ(Get(iv::place_mode), 0) << c.tab << " " << c.row << " " << c.dx;
        EXPECT_EQ(Cues(), 0u);
    }
}

TEST_F(SidebarPlacement, OneByOneTestsThePointerCellAndPlacesOnIt) {
    Zone(kColumn, kRow);
    Placing(0, {.width = 1, .height = 1});
    ReleaseAt(kGx, kGy);
    EXPECT_EQ(Get(iv::get_elig), 1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 24u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 705, 2, 11, static_cast<uint32_t>(kGx), static_cast<uint32_t>(kGy)}));
    EXPECT_EQ(Get(iv::place_mode), 0) << "a send ends placement";
}

TEST_F(SidebarPlacement, TwoByThreeTestsSixCellsAndPlacesOnTheLast) {
    const int kCells[][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}};
    // Every cell is needed: without any one of them nothing goes.
    for (const auto& missing : kCells) {
        CallByName("ds_grid_clear", {Var(handle, iv::build_grid), 0});
        for (const auto& c : kCells)
            if (&c != &missing) Zone(kColumn + c[0], kRow + c[1]);
        Placing(1, {.width = 2, .height = 3});
        ReleaseAt(kGx, kGy);
        EXPECT_EQ(Get(iv::get_elig), 0) << missing[0] << " " << missing[1];
        EXPECT_EQ(Get(iv::place_mode), 1);
    }
    EXPECT_TRUE(packets.empty());
    for (const auto& c : kCells)
        Zone(kColumn + c[0], kRow + c[1]);
    ReleaseAt(kGx, kGy);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 705, 2, 12, static_cast<uint32_t>(kGx),
                                                 static_cast<uint32_t>(kGy + 32)}));
}

TEST_F(SidebarPlacement, TheHeightOffsetShiftsTheTestAndThePoint) {
    Var(Controller(), iv::game_height_offset) = 32;
    Zone(kColumn + 1, kRow + 1);
    Placing(0, {.width = 1, .height = 1});
    ReleaseAt(kGx, kGy);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 705, 2, 11, static_cast<uint32_t>(kGx + 32),
                                                 static_cast<uint32_t>(kGy + 32)}));
}

TEST_F(SidebarPlacement, ABlockedCellKeepsPlacementOn) {
    ZoneEverywhere();
    Block(kColumn, kRow);
    Placing(0, {.width = 1, .height = 1});
    ReleaseAt(kGx, kGy);
    EXPECT_EQ(Get(iv::get_elig), 0);
    EXPECT_EQ(Get(iv::place_mode), 1);
    EXPECT_TRUE(packets.empty());
}

TEST_F(SidebarPlacement, AFootprintOffTheGridEdgeIsBlocked) {
    ZoneEverywhere();
    const struct {
        double gx, gy;
        Item size;
    } kCases[] = {{16, kGy, {.width = 2, .height = 1}}, {kGx, 16, {.width = 1, .height = 2}}};
    for (const auto& c : kCases) {
        Placing(1, c.size);
        ReleaseAt(c.gx, c.gy);
        EXPECT_EQ(Get(iv::get_elig), 0) << c.gx << " " << c.gy;
    }
    // One cell further in, the same footprints fit.
    Placing(1, {.width = 2, .height = 1});
    ReleaseAt(48, kGy);
    EXPECT_EQ(Get(iv::get_elig), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SidebarPlacement, APlacementPointLeftOfTheGridIsNotSent) {
    // A footprint of no cells tests nothing, and its point is one cell before the pointer's.
    Placing(0, {.width = 0, .height = 0});
    ReleaseAt(16, kGy);
    EXPECT_EQ(Get(iv::get_elig), 1);
    EXPECT_TRUE(packets.empty());
    Placing(0, {.width = 0, .height = 0});
    ReleaseAt(48, kGy);
    ASSERT_EQ(Words().size(), 1u);
    EXPECT_EQ(Words()[0][4], 16u);
    EXPECT_EQ(Words()[0][5], static_cast<uint32_t>(kGy - 32));
}

TEST_F(SidebarPlacement, ShiftKeepsPlacingTheSameItem) {
    ZoneEverywhere();
    HoldKey(kShift);
    Placing(0, {.width = 1, .height = 1});
    ReleaseAt(kGx, kGy);
    ReleaseAt(kGx + 64, kGy);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(Words()[1][3], 11u);
    EXPECT_EQ(Words()[1][4], static_cast<uint32_t>(kGx + 64));
    EXPECT_EQ(Get(iv::place_mode), 1);
}

TEST_F(SidebarPlacement, AReleaseOnTheStripEdgeDoesNotSend) {
    ZoneEverywhere();
    Placing(0, {.width = 1, .height = 1});
    PointAt(kStrip, 600);
    Event(EVENT_MOUSE, 57);
    EXPECT_TRUE(packets.empty());
}

TEST_F(SidebarPlacement, NothingHappensWhileTheConsoleIsOpen) {
    ZoneEverywhere();
    Append(iv::s_queue_1, 11);
    Slot(Console(), bv::visible) = 1;
    Placing(0, {.width = 1, .height = 1});
    Set(iv::get_elig) = 5;
    ReleaseAt(kGx, kGy);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(Get(iv::get_elig), 5);
    EXPECT_EQ(Get(iv::place_mode), 1);
    EXPECT_EQ(Get(iv::right_t_var), -8);
}

TEST_F(SidebarPlacement, ALeftPressEndsPlacement) {
    Placing(0, {.width = 2, .height = 2});
    PointAt(500, 500);
    Event(EVENT_MOUSE, 53);
    EXPECT_EQ(Get(iv::place_mode), 0);
    EXPECT_EQ(Get(iv::place_width), 0);
    EXPECT_EQ(Get(iv::place_height), 0);
}

}  // namespace
}  // namespace match_test
