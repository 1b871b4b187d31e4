// The sidebar's step: starting, counting down and retiring production, the time text, the money
// display, the drag multiplier and the hovered button.
#include <gtest/gtest.h>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

class SidebarStep : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        Var(Controller(), iv::paused) = 0;
        Var(Controller(), iv::editing) = 0;
        Var(Controller(), iv::my_money) = 0;
        Set(iv::fake_money) = 0;
    }
    void Steps(int n = 1) {
        for (int i = 0; i < n; ++i)
            Event(EVENT_STEP, 0);
    }
    // A unit of the local side standing as the primary building of a producer column.
    void Primary(int column, double uid) {
        NewUnitSetup u;
        u.side = 1;
        u.fixedId = true;
        u.uId = uid;
        ASSERT_NE(NewUnit(u), nullptr);
        SetPrimary(column, uid);
    }
    void SetPrimary(int column, double uid) {
        Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), column, 1, uid});
    }
    // Tab n in production with `left` steps to go.
    void Producing(int tab, double id, double left, double ready = 0) {
        const TabVars& v = Vars(tab);
        Append(v.queue, id);
        Set(v.building) = 1;
        Set(v.re) = ready;
        Set(v.progress) = left;
    }
    struct TabVars {
        InstanceVar queue, building, re, progress, timer;
    };
    static const TabVars& Vars(int tab) {
        static const TabVars kVars[] = {
            {iv::queue_1, iv::building_1, iv::re_1, iv::build_prog_var_1, iv::timer_1},
            {iv::queue_2, iv::building_2, iv::re_2, iv::build_prog_var_2, iv::timer_2},
            {iv::queue_3, iv::building_3, iv::re_3, iv::build_prog_var_3, iv::timer_3},
            {iv::queue_4, iv::building_4, iv::re_4, iv::build_prog_var_4, iv::timer_4},
        };
        return kVars[tab - 1];
    }
    static std::string Text(InstanceVar v) {
        const char* t = Var(Bar(), v).Get().Text();
        return t ? t : "(not a text)";
    }
};

TEST_F(SidebarStep, APriceEqualToTheCreditsStartsAndLeavesNothing) {
    AddItem(3, 41, {.cost = 200, .time = 90});
    AddItem(3, 40, {.cost = 500, .time = 120});
    Append(iv::queue_3, 40);
    Var(Controller(), iv::my_money) = 499;
    Steps();
    EXPECT_EQ(Get(iv::building_3), 0) << "one credit short: it waits";
    Var(Controller(), iv::my_money) = 500;
    Steps();
    EXPECT_EQ(Real(Controller(), iv::my_money), 0);
    EXPECT_EQ(Get(iv::building_3), 1);
    EXPECT_EQ(Get(iv::re_3), 0);
    EXPECT_EQ(Get(iv::build_prog_var_3), 120) << "the item's own time, not its neighbour's";
}

TEST_F(SidebarStep, TheTimeTextRoundsSecondsUp) {
    // Without a primary building the count stands, so the text shows the steps given.
    const struct {
        double left;
        const char* text;
    } kCases[] = {{60, "0:01"}, {59, "0:01"}, {61, "0:02"}, {600, "0:10"}, {540, "0:09"},
                  {3600, "1:00"}, {3601, "1:01"}, {0, "0:00"}, {7260, "2:01"}};
    for (const auto& c : kCases) {
        Set(iv::building_2) = 1;
        Set(iv::re_2) = 0;
        Set(iv::build_prog_var_2) = c.left;
        Steps();
        EXPECT_EQ(Text(iv::timer_2), c.text) << c.left;
    }
}

TEST_F(SidebarStep, StructureTabsShareTheConstructionYardAndHaltWithoutIt) {
    Producing(1, 10, 100);
    Producing(2, 20, 100);
    Producing(3, 30, 100);
    Primary(0, 77);
    Steps();
    EXPECT_EQ(Get(iv::build_prog_var_1), 99);
    EXPECT_EQ(Get(iv::build_prog_var_2), 99);
    EXPECT_EQ(Get(iv::build_prog_var_3), 100) << "the barracks column has no building";

    SetPrimary(0, 0);  // the yard is gone
    Steps(3);
    EXPECT_EQ(Get(iv::build_prog_var_1), 99);
    EXPECT_EQ(Get(iv::build_prog_var_2), 99);
    EXPECT_EQ(Text(iv::timer_1), "0:02");

    Primary(0, 78);  // a new yard: on from where it stood
    Steps();
    EXPECT_EQ(Get(iv::build_prog_var_1), 98);
    EXPECT_EQ(Get(iv::build_prog_var_2), 98);
}

TEST_F(SidebarStep, ASideWithoutARowOfPrimariesNeverAdvances) {
    Producing(4, 10, 100);
    Primary(2, 77);
    Global(gv::iam) = 12;
    Steps();
    EXPECT_EQ(Get(iv::build_prog_var_4), 100);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SidebarStep, TabsStartingTogetherArePaidInTabOrder) {
    AddItem(1, 10, {.cost = 400, .time = 50});
    AddItem(2, 20, {.cost = 100, .time = 50});
    Append(iv::queue_1, 10);
    Append(iv::queue_2, 20);
    Var(Controller(), iv::my_money) = 450;
    Steps();
    EXPECT_EQ(Get(iv::building_1), 1);
    EXPECT_EQ(Get(iv::building_2), 0) << "tab 1 was paid first and left too little";
    EXPECT_EQ(Real(Controller(), iv::my_money), 50);
}

TEST_F(SidebarStep, AnEarlyCompletionDoesNotShortenProduction) {
    Producing(3, 30, 3, /*ready=*/1);
    Append(iv::queue_3, 31);
    Primary(1, 77);
    Steps(2);
    EXPECT_EQ(Numbers(Var(Bar(), iv::queue_3)), (std::vector<double>{30, 31}));
    EXPECT_EQ(Get(iv::building_3), 1);
    Steps();
    EXPECT_EQ(Numbers(Var(Bar(), iv::queue_3)), std::vector<double>{31});
    EXPECT_EQ(Get(iv::building_3), 0);
    EXPECT_EQ(Text(iv::timer_3), "0:00");
}

TEST_F(SidebarStep, ACountDownAtZeroWaitsForTheServer) {
    Producing(4, 40, 1);
    Primary(2, 77);
    Steps(3);
    EXPECT_EQ(Get(iv::build_prog_var_4), 0);
    EXPECT_EQ(Numbers(Var(Bar(), iv::queue_4)), std::vector<double>{40});
    Set(iv::re_4) = 1;  // the completion arrives
    Steps();
    EXPECT_TRUE(Numbers(Var(Bar(), iv::queue_4)).empty());
}

TEST_F(SidebarStep, PausingFreezesProductionAndTheMoneyDisplay) {
    RecordCalls({"audio_play_sound"});
    AddItem(1, 10, {.cost = 100, .time = 50});
    Append(iv::queue_1, 10);
    Var(Controller(), iv::my_money) = 1000;
    Var(Controller(), iv::paused) = 1;
    Steps(2);
    EXPECT_EQ(Get(iv::building_1), 0);
    EXPECT_EQ(Get(iv::fake_money), 0);
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());

    Var(Controller(), iv::paused) = 0;
    Steps();  // pays 100, then eases a 25th of the way toward 900
    EXPECT_EQ(Get(iv::building_1), 1);
    EXPECT_DOUBLE_EQ(Get(iv::fake_money), 36);
    EXPECT_EQ(CallsOf("audio_play_sound"), std::vector<std::string>{"127 10 0"});
}

TEST_F(SidebarStep, TheMoneyDisplaySnapsInsideOneCredit) {
    RecordCalls({"audio_play_sound"});
    Var(Controller(), iv::my_money) = 1000;
    Set(iv::fake_money) = 999.2;
    Steps();
    EXPECT_EQ(Get(iv::fake_money), 1000);
    EXPECT_TRUE(CallsOf("audio_play_sound").empty()) << "the snap plays nothing";
}

TEST_F(SidebarStep, EditorModeHidesTheSidebarAndSilencesTheMoney) {
    RecordCalls({"audio_play_sound"});
    Var(Controller(), iv::editing) = 1;
    Var(Controller(), iv::my_money) = 500;
    Steps();
    EXPECT_EQ(Slot(Bar(), bv::visible).Real(), 0);
    EXPECT_EQ(Get(iv::fake_money), 20);
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());
    Var(Controller(), iv::editing) = 0;
    Steps();
    EXPECT_EQ(Slot(Bar(), bv::visible).Real(), 1);
}

TEST_F(SidebarStep, AnUpwardDragSetsTheMultiplier) {
    Set(iv::ui_var) = 1;
    Set(iv::time_ui_var) = 2;
    PointAtStrip(40, 700);
    Steps(2);  // the height is taken when the press timer runs out
    EXPECT_EQ(Get(iv::mouse_get_y), 700);
    const struct {
        double dx, y, multiplier;
    } kCases[] = {{40, 650, 50}, {40, 800, 1}, {40, 300, 128}, {40, 699, 1}, {0, 600, 100}, {-1, 600, 100}};
    for (const auto& c : kCases) {
        PointAtStrip(c.dx, c.y);
        Steps();
        EXPECT_EQ(Get(iv::multiplier_generate_var), c.multiplier) << c.dx << " " << c.y;
    }
}

TEST_F(SidebarStep, OnlyThePointerStrictlyInsideAButtonHighlightsIt) {
    AddItem(1, 10);
    AddItem(1, 11);
    AddItem(2, 20);
    const struct {
        double dx, y, column, row;
    } kCases[] = {{32, 420, 0, 0},   {64, 420, -1, -1}, {96, 420, 1, 0},  {32, 452, -1, -1},
                  {32, 460, 0, 1},   {96, 460, -1, -1}, {0, 420, -1, -1}, {32, 388, -1, -1},
                  {-10, 420, -1, -1}};
    for (const auto& c : kCases) {
        PointAtStrip(c.dx, c.y);
        Steps();
        EXPECT_EQ(Get(iv::highlight_x), c.column) << c.dx << " " << c.y;
        EXPECT_EQ(Get(iv::highlight_y), c.row) << c.dx << " " << c.y;
    }
}

TEST_F(SidebarStep, ALostMinimapSurfaceIsMadeAgain) {
    Set(iv::mmstart) = 1;
    Set(iv::surf) = -1;
    Set(iv::shroudsurf) = -1;
    Set(iv::side_bound_x2) = 640;  // no span: the surfaces are made, nothing is marked
    Steps();
    EXPECT_TRUE(Call(fn::surface_exists, {Var(Bar(), iv::surf)}).Truth());
    EXPECT_TRUE(Call(fn::surface_exists, {Var(Bar(), iv::shroudsurf)}).Truth());
    EXPECT_EQ(Get(iv::mmshow), 1);
}

TEST_F(SidebarStep, TheClickGuardsOpenEveryStep) {
    Set(iv::count_click_l) = 60;
    Set(iv::count_click_r) = 60;
    Var(Controller(), iv::paused) = 1;
    Steps();
    EXPECT_EQ(Get(iv::count_click_l), 0);
    EXPECT_EQ(Get(iv::count_click_r), 0);
}

}  // namespace
}  // namespace match_test
