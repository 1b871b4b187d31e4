// The message popup: its buttons, the answer a question leaves and the callback of a type 1 box.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/front/escmenu/EscMenuFixture.h"

using namespace wq;

namespace escmenu_test {
namespace {

// A question box of 600 x 300 in the middle of view 0: its buttons span y 594 to 658, the left
// x 768 to 928 and the right x 992 to 1152.
class MessagePopup : public EscMenuTest {
protected:
    void SetUp() override {
        EscMenuTest::SetUp();
        receiver = Open();  // a menu: its user event 0 sets click_once
        ASSERT_NE(receiver, nullptr);
        Var(receiver, iv::click_once) = 0;
        Global(gv::popupanswer) = 0;
        box = Make(obj::message_popup);
        Var(box, iv::box_width) = 600;
        Var(box, iv::box_height) = 300;
        Var(box, iv::is_question) = 1;
        Var(box, iv::type) = 1;
        Var(box, iv::parent) = receiver->id;
    }
    static bool BoxOpen() { return !IdsOf(obj::message_popup).empty(); }
    CInstance* receiver = nullptr;
    CInstance* box = nullptr;
};

TEST_F(MessagePopup, TheLeftButtonAnswersOneAndCallsTheParent) {
    EXPECT_EQ(Global(gv::popupfocus).Real(), 1);
    PointAt(800, 620);
    Perform(box, EVENT_MOUSE, 53);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(Global(gv::popupanswer).Real(), 1);
    EXPECT_EQ(Real(receiver, iv::click_once), 1);
    EXPECT_EQ(Global(gv::popupfocus).Real(), 0);
}

TEST_F(MessagePopup, TheRightButtonAnswersTwoAndCallsNothing) {
    PointAt(1100, 620);
    Perform(box, EVENT_MOUSE, 53);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(Global(gv::popupanswer).Real(), 2);
    EXPECT_EQ(Real(receiver, iv::click_once), 0);
}

TEST_F(MessagePopup, EdgesDoNothingAndShiftClosesWithoutAnAnswer) {
    for (auto [x, y] :
         {std::pair{768.0, 620.0}, {928.0, 620.0}, {800.0, 594.0}, {800.0, 658.0}, {960.0, 620.0}}) {
        PointAt(x, y);
        Perform(box, EVENT_MOUSE, 53);
        Perform(box, EVENT_KEYPRESS, 16);
        EXPECT_TRUE(BoxOpen()) << x << " " << y;
    }
    PointAt(1000, 600);
    Perform(box, EVENT_KEYPRESS, 16);
    EXPECT_FALSE(BoxOpen());
    EXPECT_EQ(Global(gv::popupanswer).Real(), 0);
    EXPECT_EQ(Real(receiver, iv::click_once), 0);
}

TEST_F(MessagePopup, AButtonUnderThePointerIsAWhiteBlockWithABlackCaption) {
    Var(box, iv::option1) = "Yes";
    Var(box, iv::option2) = "No";
    PointAt(800, 620);
    RecordCalls({"draw_rectangle", "draw_set_colour", "draw_text"});
    Perform(box, EVENT_DRAW, 0);
    const std::vector<std::string> rectangles = CallsOf("draw_rectangle");
    EXPECT_EQ(rectangles,
              (std::vector<std::string>{"660 390 1260 690 0", "660 390 1260 690 1", "768 594 928 658 0",
                                        "768 594 928 658 1", "992 594 1152 658 1"}));
    EXPECT_EQ(CallsOf("draw_text")[3], "848 626 Yes");
    EXPECT_EQ(CallsOf("draw_text")[4], "1072 626 No");
}

}  // namespace
}  // namespace escmenu_test
