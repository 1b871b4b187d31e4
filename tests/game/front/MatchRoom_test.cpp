// The match room's start, each time it is entered, the development label over a match, and the
// backdrop.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

using namespace wq;

class MatchRoom : public console_test::ConsoleTest {
protected:
    // The six objects' instance ids, one each, in creation order.
    static std::vector<int32_t> MatchIds() {
        std::vector<int32_t> ids;
        for (int32_t object : {obj::readytoload, obj::obj_scroll, obj::sidebar, obj::tick, obj::ingame_sys,
                               obj::audio_engine}) {
            const std::vector<int32_t> of = IdsOf(object);
            EXPECT_EQ(of.size(), 1u) << object;
            ids.push_back(of.empty() ? -1 : of[0]);
        }
        return ids;
    }
    static CInstance* Beta() {
        const std::vector<int32_t> ids = IdsOf(obj::obj_beta);
        return ids.size() == 1 ? Instance_FindById(ids[0]) : nullptr;
    }
    void DrawGui(CInstance* self) {
        calls.clear();
        RecordCalls({"draw_text", "draw_rectangle", "draw_set_colour", "draw_set_alpha"});
        Perform(self, EVENT_DRAW, 64);
    }
};

TEST_F(MatchRoom, EnteringTheRoomMakesTheSixMatchObjectsInOrderEachTime) {
    StartMatch();
    const std::vector<int32_t> first = MatchIds();
    ASSERT_EQ(first.size(), 6u);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end())) << "made in the room's order";

    Slot(Console(), bv::room) = room::offline;  // the controller's way back in
    Step();
    ASSERT_EQ(RoomIndex(), room::offline);
    const std::vector<int32_t> again = MatchIds();
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
    EXPECT_GT(again.front(), first.back()) << "new instances, the old ones gone with the room";
    EXPECT_EQ(IdsOf(obj::obj_console).size(), 1u) << "the console stays";
    EXPECT_EQ(IdsOf(obj::obj_beta).size(), 1u);
    EXPECT_EQ(IdsOf(obj::load_bar_draw).size(), 1u) << "a new loading screen";
}

TEST_F(MatchRoom, TheDevelopmentLabelShowsTheFrameRatesOverAMatch) {
    StartMatch();
    CInstance* beta = Beta();
    ASSERT_NE(beta, nullptr);
    DrawGui(beta);
    const std::string label = "Dev: 1.6.9.7.5 ~ " + std::to_string(Call(fn::round, {Slot(beta, bv::fps)}).Int()) +
                              "/" + std::to_string(Call(fn::round, {Slot(beta, bv::fps_real)}).Int());
    const std::vector<std::string> texts = CallsOf("draw_text");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.back(), "8 16 " + label);
    const double width = Call(fn::string_width, {label.c_str()}).Real();
    ASSERT_GT(width, 0);
    char box[64];
    std::snprintf(box, sizeof box, "0 0 %.10g 32 0", width + 16);
    EXPECT_EQ(CallsOf("draw_rectangle"), std::vector<std::string>{box});
    EXPECT_EQ(CallsOf("draw_set_colour").back(), "16777215");
    EXPECT_EQ(CallsOf("draw_set_alpha").back(), "1");
}

TEST_F(MatchRoom, TheLabelHidesWithTheTabFlag) {
    StartMatch();
    Var(Controller(), iv::disable_tab_temp) = 1;
    DrawGui(Beta());
    EXPECT_TRUE(CallsOf("draw_text").empty());
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
    EXPECT_EQ(CallsOf("draw_set_colour"), std::vector<std::string>{"16777215"}) << "the colour and alpha reset";
    EXPECT_EQ(CallsOf("draw_set_alpha"), std::vector<std::string>{"1"});
}

TEST_F(MatchRoom, OutsideAMatchTheLabelIsNotDrawn) {
    StartEmptyRoom();
    Make(obj::obj_console);  // which makes the overlay
    ASSERT_NE(Beta(), nullptr);
    DrawGui(Beta());
    EXPECT_TRUE(CallsOf("draw_text").empty());
    EXPECT_TRUE(CallsOf("draw_rectangle").empty());
    EXPECT_EQ(CallsOf("draw_set_alpha"), std::vector<std::string>{"1"});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchRoom, TheBackdropDrawsNothing) {
    StartEmptyRoom();
    Make(obj::obj_console);
    CInstance* back = Make(obj::back_draw);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Real(back, iv::draw_fake), 0);
    RecordCalls({"draw_rectangle", "draw_set_colour", "draw_sprite_ext"});
    calls.clear();
    Perform(back, EVENT_DRAW, 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
