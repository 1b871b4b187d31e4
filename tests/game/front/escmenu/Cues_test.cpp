// The sidebar's cues: 32 nested squares that fade from the inside out and go in their 21st step.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "game/front/escmenu/EscMenuFixture.h"

using namespace wq;

namespace escmenu_test {
namespace {

using PlacementCues = EscMenuTest;

TEST_F(PlacementCues, ACueLasts21StepsAndItsLastVisibleDrawIsTheOuterSquare) {
    for (int32_t object : {obj::obj_created, obj::obj_cancelled, obj::obj_placemode}) {
        CInstance* cue = Make(object, 500, 600);
        int steps = 0;
        std::vector<std::string> lastVisible;
        while (!IdsOf(object).empty()) {
            calls.clear();
            RecordCalls({"draw_set_alpha", "draw_rectangle", "draw_set_colour"});
            Perform(cue, EVENT_DRAW, 0);
            std::vector<std::string> shown;
            const std::vector<std::string> alphas = CallsOf("draw_set_alpha"),
                                           squares = CallsOf("draw_rectangle");
            ASSERT_EQ(squares.size(), 32u);
            for (size_t i = 0; i < squares.size(); ++i)
                if (std::stod(alphas[i]) > 0) shown.push_back(alphas[i] + " " + squares[i]);
            if (!shown.empty()) lastVisible = shown;
            // The draw leaves white and opaque.
            EXPECT_EQ(CallsOf("draw_set_colour").back(), "16777215");
            EXPECT_EQ(alphas.back(), "1");
            Perform(cue, EVENT_STEP, 0);
            ++steps;
            if (Instance_FindById(cue->id) == nullptr || IdsOf(object).empty()) break;
        }
        EXPECT_EQ(steps, 21) << object;
        EXPECT_EQ(lastVisible, std::vector<std::string>{"0.01875 469 569 531 631 1"}) << object;
    }
}

TEST_F(PlacementCues, EachKindHasItsColour) {
    const std::pair<int32_t, const char*> kinds[] = {
        {obj::obj_created, "65535"}, {obj::obj_cancelled, "255"}, {obj::obj_placemode, "16777215"}};
    for (const auto& [object, colour] : kinds) {
        calls.clear();
        RecordCalls({"draw_set_colour"});
        Perform(Make(object, 0, 0), EVENT_DRAW, 0);
        EXPECT_EQ(CallsOf("draw_set_colour").front(), colour);
    }
}

}  // namespace
}  // namespace escmenu_test
