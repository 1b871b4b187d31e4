// The production request (message 700) and production action (message 703): the bytes that
// leave through the client, and when nothing may leave.
#include <gtest/gtest.h>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kShift = 16, kCtrl = 17;

class SidebarMessages : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        Global(gv::iam) = 3;
        ConnectClient();
        for (double id : {30, 31, 32})
            AddItem(3, id);
        AddItem(1, 10);
    }
    // A left click on tab `tab`, row `row`: press and release.
    void LeftClick(int tab, int row) {
        PointAtStrip(64 * (tab - 1) + 20, 388 + 64 * row + 20);
        Event(EVENT_MOUSE, 53);
        Event(EVENT_MOUSE, 56);
    }
    void RightPress(int tab, int row) {
        PointAtStrip(64 * (tab - 1) + 20, 388 + 64 * row + 20);
        Event(EVENT_MOUSE, 54);
    }
};

TEST_F(SidebarMessages, ALeftClickAsksForTheItemOfItsButton) {
    LeftClick(3, 2);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], (std::vector<uint8_t>{1, 0, 0, 0, 0xBC, 0x02, 0, 0, 3, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(SidebarMessages, ARequestSpeaksVoiceLine9EvenWhenNothingIsSent) {
    StandInScripts();
    LeftClick(3, 1);
    Set(iv::select_var_x) = 0;  // no tab: nothing sent, still spoken
    UserEvent(1);
    EXPECT_EQ(packets.size(), 1u);
    std::vector<std::vector<double>> lines;
    for (const ScriptCall& c : scriptCalls)
        if (c.script == scr::scr_vo_line) lines.push_back(c.args);
    EXPECT_EQ(lines, (std::vector<std::vector<double>>{{0, 9}, {0, 9}}));
}

TEST_F(SidebarMessages, TheMultiplierIsClampedIntoOneTo128) {
    const struct {
        double multiplier;
        uint32_t sent;
        double kept;
    } kCases[] = {{0, 1, 1}, {-5, 1, 1}, {300, 128, 128}, {128, 128, 128}, {1.5, 1, 1.5}, {64.9, 64, 64.9}};
    for (const auto& c : kCases) {
        packets.clear();
        Set(iv::select_var_x) = 3;
        Set(iv::select_var_y) = 0;
        Set(iv::multiplier_generate_var) = c.multiplier;
        UserEvent(1);
        ASSERT_EQ(Words().size(), 1u) << c.multiplier;
        EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 700, 3, 30, c.sent})) << c.multiplier;
        EXPECT_EQ(Get(iv::multiplier_generate_var), c.kept) << c.multiplier;
    }
}

TEST_F(SidebarMessages, ACtrlRightPressTakesOneCopyOrWithShiftEvery) {
    HoldKey(kCtrl);
    RightPress(3, 1);
    HoldKey(kShift);
    RightPress(1, 0);
    ASSERT_EQ(Words().size(), 2u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 703, 3, 31, 0}));
    EXPECT_EQ(Words()[1], (std::vector<uint32_t>{1, 703, 3, 10, 1}));
    EXPECT_EQ(Get(iv::action_type), 1);
}

TEST_F(SidebarMessages, TwoOrdersInOneStepAreTwoPacketsFromTheBufferStart) {
    LeftClick(3, 0);
    HoldKey(kCtrl);
    RightPress(1, 0);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].size(), 20u);
    EXPECT_EQ(packets[1].size(), 20u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 700, 3, 30, 1}));
    EXPECT_EQ(Words()[1], (std::vector<uint32_t>{1, 703, 3, 10, 0}));
    EXPECT_EQ(Call(fn::buffer_tell, {clientBuffer}).Real(), 20);
}

TEST_F(SidebarMessages, AnIncompleteOrderSendsNothingButTheClickSounds) {
    RecordCalls({"audio_play_sound"});
    const struct {
        double tab, row;
    } kCases[] = {{0, 0}, {5, 0}, {2, 0}, {3, 3}, {1, -1}};
    for (const auto& c : kCases) {
        Set(iv::select_var_x) = c.tab;
        Set(iv::select_var_y) = c.row;
        UserEvent(1);
        Set(iv::right_x_var_press) = c.tab;
        Set(iv::right_y_var_press) = c.row;
        UserEvent(3);
    }
    // A side a field cannot hold.
    Global(gv::iam) = -1;
    Set(iv::select_var_x) = 3;
    Set(iv::select_var_y) = 0;
    UserEvent(1);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(CallsOf("audio_play_sound"), std::vector<std::string>(std::size(kCases) + 1, "0 5 0"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

using SidebarWithoutClient = SidebarTest;

TEST_F(SidebarWithoutClient, SendsNothingAndStillClicks) {
    CaptureSends();
    RecordCalls({"audio_play_sound"});
    AddItem(3, 30);
    Set(iv::select_var_x) = 3;
    UserEvent(1);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(CallsOf("audio_play_sound"), std::vector<std::string>{"0 5 0"});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test
