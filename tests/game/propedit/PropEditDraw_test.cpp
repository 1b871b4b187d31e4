// The property panel's draw event: the frame, the titles, and the waypoint, unit, soundscape,
// trigger and light forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Files/Function/Function_Instance.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Object/Object_Instance.h"
#include "game/propedit/PropEditFixture.h"

using namespace wq;

namespace propedit_test {
namespace {

using editor_test::Dump;

// The lines that start with `prefix`.
Dump Starting(const Dump& lines, const std::string& prefix) {
    Dump out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST_F(PropEditTest, TheFrameFollowsViewZeroAndLeavesLeftTopAlignmentAndBlack) {
    PlaceView(100, 50);
    CInstance* w = PlaceObject(obj::waypoint, 5888, -1970);
    CInstance* p = Open(w);
    DrawPanel(p);
    const Dump all = Lines();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(Dump(all.begin(), all.begin() + 3), (Dump{"draw_rectangle 356 306 1764 874 0 c0 a1",
                                                        "draw_rectangle 356 306 1764 874 1 c16777215 a1",
                                                        "draw_line 356 338 1764 338 c16777215 a1"}));
    EXPECT_EQ(Lines("draw_text").front(), "draw_text 1060 322 \"Waypoint Properties\" c16777215 a1 h1 v1");
    // The grid of a waypoint at the grid's origin: 16, 16 and its id.
    Var(w, iv::u_id) = 3;
    DrawPanel(p);
    EXPECT_EQ(Starting(Lines(), "draw_text 442"),
              (Dump{"draw_text 442 366 16 c0 a1 h1 v1", "draw_text 442 390 16 c0 a1 h1 v1",
                    "draw_text 442 416 3 c0 a1 h1 v1"}));
    EXPECT_EQ(
        Dump(all.end() - 6, all.end()),
        (Dump{"draw_rectangle 1620 826 1748 858 0 c16777215 a1",
              "draw_rectangle 1492 826 1620 858 0 c16777215 a1", "draw_rectangle 1620 826 1748 858 1 c0 a1",
              "draw_rectangle 1492 826 1620 858 1 c0 a1", "draw_text 1556 842 \"Cancel\" c0 a1 h1 v1",
              "draw_text 1684 842 \"Accept\" c0 a1 h1 v1"}));
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 0u);
}

TEST_F(PropEditTest, AKindWithinTheEpsilonDrawsItsFormAndAnyOtherDrawsOnlyTheFrame) {
    CInstance* p = Open(PlaceObject(obj::waypoint));
    Var(p, iv::win_type) = 1.00000000001;
    DrawPanel(p);
    EXPECT_EQ(Lines("draw_text").front(), "draw_text 960 272 \"Waypoint Properties\" c16777215 a1 h1 v1");
    for (double kind : {1.001, 4.0}) {
        Var(p, iv::win_type) = kind;
        DrawPanel(p);
        EXPECT_EQ(Lines().size(), 9u) << kind;
        EXPECT_EQ(Lines("draw_text").size(), 2u) << kind;
    }
}

TEST_F(PropEditTest, TheUnitFormShowsTheScriptNumberAndTheStateName) {
    CInstance* u = PlaceObject(obj::unit_ed_placehold);
    Var(u, iv::my_script) = 0;
    Var(u, iv::spawn_state) = 0;
    CInstance* p = Open(u);
    Var(p, iv::c_id) = 6;
    DrawPanel(p);
    EXPECT_EQ(Lines("glow"),
              (Dump{"glow 418 316 \"Script\" c16777215 a1 h2 v1", "glow 536 316 \"0\" c0 a1 h1 v1",
                    "glow 418 348 \"State\" c16777215 a1 h2 v1", "glow 536 348 \"None\" c0 a1 h1 v1"}));
    EXPECT_EQ(Starting(Lines(), "draw_text 342 390"), (Dump{"draw_text 342 390 6 c0 a1 h1 v1"}));
    for (auto [state, name] : {std::pair{5.0, "Search & Destroy Loop"}, {3.7, "Guard"}, {-0.5, "None"}}) {
        Var(u, iv::spawn_state) = state;
        DrawPanel(p);
        EXPECT_EQ(Lines("glow").back(), "glow 536 348 \"" + std::string(name) + "\" c0 a1 h1 v1") << state;
    }
    Var(u, iv::spawn_state) = 6;
    DrawPanel(p);
    EXPECT_EQ(Lines("glow").size(), 3u);
}

TEST_F(PropEditTest, TheSoundscapeFormShowsItsLoopNumbersAndFlags) {
    CInstance* sc = PlaceObject(obj::soundscape);
    CInstance* p = Open(sc);
    DrawPanel(p);
    EXPECT_EQ(
        Lines("glow"),
        (Dump{"glow 508 320 \"Sound File:\" c16777215 a1 h2 v1",
              "glow 508 352 \"Volume:\" c16777215 a1 h2 v1", "glow 508 384 \"Radius:\" c16777215 a1 h2 v1",
              "glow 508 416 \"Global:\" c16777215 a1 h2 v1", "glow 508 448 \"Disabled:\" c16777215 a1 h2 v1",
              "glow 576 320 \"None\" c0 a1 h1 v1", "glow 576 352 \"100\" c0 a1 h1 v1",
              "glow 576 384 \"1024\" c0 a1 h1 v1", "glow 576 416 \"Disabled\" c0 a1 h1 v1",
              "glow 576 448 \"Disabled\" c0 a1 h1 v1"}));
    EXPECT_EQ(Starting(Lines(), "draw_text 342 390"), (Dump{"draw_text 342 390 0 c0 a1 h1 v1"}));
    Var(sc, iv::my_sound) = 10;
    Var(sc, iv::my_volume) = 12.5;
    Var(sc, iv::my_global) = 1;
    Var(sc, iv::my_disabled) = 2;
    DrawPanel(p);
    const Dump glow = Lines("glow");
    EXPECT_EQ(Dump(glow.begin() + 5, glow.end()),
              (Dump{"glow 576 320 \"Storm Loop\" c0 a1 h1 v1", "glow 576 352 \"12.50\" c0 a1 h1 v1",
                    "glow 576 384 \"1024\" c0 a1 h1 v1", "glow 576 416 \"Enabled\" c0 a1 h1 v1"}));
}

TEST_F(PropEditTest, TheConditionListShowsRowsWithTheirNegationNumberStripAndSelectionBar) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{1, 0}, {2, 1}, {13, 0}});
    AddActions(t, {1, 99});
    CInstance* p = Open(t);
    Var(p, iv::y_event_select) = 1;
    DrawPanel(p);
    const Dump all = Lines();
    EXPECT_EQ(Starting(all, "draw_text 510"),
              (Dump{"draw_text 510 372 \"If time expired...\" c0 a1 h1 v1",
                    "draw_text 510 396 \"If NOT destroyed...\" c16777215 a1 h1 v1",
                    "draw_text 510 420 \"If unit type exists...\" c0 a1 h1 v1"}));
    EXPECT_EQ(Starting(all, "draw_text 392"),
              (Dump{"draw_text 392 372 0 c16777215 a1 h1 v1", "draw_text 392 396 1 c16777215 a1 h1 v1",
                    "draw_text 392 420 2 c16777215 a1 h1 v1"}));
    EXPECT_EQ(Starting(all, "draw_rectangle 380 360 404"), (Dump{"draw_rectangle 380 360 404 432 0 c0 a1"}));
    EXPECT_EQ(Starting(all, "draw_rectangle 380 384 636"),
              (Dump{"draw_rectangle 380 384 636 408 0 c0 a0.75"}));
    // The NOT box shows the selected row's flag; the labels and the stored value of its parameter.
    EXPECT_EQ(Starting(all, "draw_sprite 8"),
              (Dump{"draw_sprite 8 1 668 784 c0 a1", "draw_sprite 8 0 756 784 c16777215 a1",
                    "draw_sprite 8 1 1212 784 c16777215 a1"}));
    // Actions: type 1 reads "Create!", an unknown type no name.
    EXPECT_EQ(Starting(all, "draw_text 1054"), (Dump{"draw_text 1054 372 \"Create!\" c16777215 a1 h1 v1"}));
    EXPECT_EQ(Starting(all, "draw_text 936"),
              (Dump{"draw_text 936 372 0 c16777215 a1 h1 v1", "draw_text 936 396 1 c16777215 a1 h1 v1"}));
    EXPECT_EQ(Starting(all, "draw_text 1324 316"), (Dump{"draw_text 1324 316 \"ID\" c16777215 a1 h1 v1"}));

    // Selection 3: the bar over the fourth row.
    AddConditions(t, {{4}});
    Var(p, iv::y_event_select) = 3;
    Var(t, iv::disabled) = 1;
    DrawPanel(p);
    EXPECT_EQ(Starting(Lines(), "draw_rectangle 380 432 636"),
              (Dump{"draw_rectangle 380 432 636 456 0 c0 a0.75"}));
    EXPECT_EQ(Starting(Lines(), "draw_sprite 8 1 756"), (Dump{"draw_sprite 8 1 756 784 c16777215 a1"}));
}

TEST_F(PropEditTest, TwentyFiveConditionsFromOffsetSevenDrawEighteenRows) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, std::vector<Condition>(25, Condition{7}));
    CInstance* p = Open(t);
    Var(p, iv::event_start_i) = 7;
    DrawPanel(p);
    const Dump numbers = Starting(Lines(), "draw_text 392");
    ASSERT_EQ(numbers.size(), 18u);
    EXPECT_EQ(numbers.front(), "draw_text 392 372 7 c16777215 a1 h1 v1");
    EXPECT_EQ(numbers.back(), "draw_text 392 780 24 c16777215 a1 h1 v1");
    EXPECT_EQ(Starting(Lines(), "draw_rectangle 380 360 404"),
              (Dump{"draw_rectangle 380 360 404 792 0 c0 a1"}));
    // Row 0 is selected but scrolled away: no bar.
    EXPECT_TRUE(Starting(Lines(), "draw_rectangle 380 360 636").empty());
}

TEST_F(PropEditTest, TheValueFieldShowsTheTypedTextWithItsCaret) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{3}});
    Var(t, iv::table_x_event).Set(2, 0, 17);
    CInstance* p = Open(t);
    Var(p, iv::y_event_sub_select) = 1;
    DrawPanel(p);
    EXPECT_EQ(Starting(Lines(), "draw_text 780 748"), (Dump{"draw_text 780 748 17 c0 a1 h1 v1"}));
    Var(p, iv::event_sub_input) = 1;
    KeyboardString("");
    DrawPanel(p);
    EXPECT_EQ(Starting(Lines(), "draw_rectangle 782"), (Dump{"draw_rectangle 782 740 784 756 0 c0 a1"}));
}

TEST_F(PropEditTest, TheLightFormsHandlesFollowTheirValues) {
    CInstance* p = Open(PlaceObject(obj::light));
    for (auto [value, top] : {std::pair{0.0, 559}, {255.0, 304}, {128.0, 431}}) {
        Var(p, iv::rgb_red) = value;
        DrawPanel(p);
        const std::string handle =
            "draw_rectangle 420 " + std::to_string(top) + " 436 " + std::to_string(top + 16) + " ";
        EXPECT_EQ(Starting(Lines(), handle), (Dump{handle + "0 c8421504 a1"})) << value;
    }
    // No title, the values under the sliders, the preview in the colour chosen.
    EXPECT_EQ(Lines("draw_text").front(), "draw_text 288 316 \"x\" c0 a1 h1 v1");
    Var(p, iv::rgb_red) = 255;
    Var(p, iv::rgb_green) = 0;
    Var(p, iv::rgb_blue) = 1;
    DrawPanel(p);
    EXPECT_EQ(Lines("draw_sprite_ext"), (Dump{"draw_sprite_ext 36 0 720 440 1 1 0 65791 1 c16777215 a1"}));
    EXPECT_EQ(Starting(Lines(), "draw_text 428 632"), (Dump{"draw_text 428 632 255 c16777215 a1 h1 v1"}));
}

TEST_F(PropEditTest, APickerReadsWhiteOnBlackAndBlackOnGreyUnderThePointer) {
    CInstance* p = Open(PlaceObject(obj::trigger));
    ReleaseAt(p, 444, 341);
    ReleaseAt(p, 444, 341);  // locked: still one set
    Var(p, iv::lock) = 0;
    ReleaseAt(p, 1000, 341);
    CInstance* first = nullptr;
    for (const int32_t id : IdsOf(obj::event_ed_s))
        if (CInstance* i = Instance_FindById(id); Real(i, iv::get_type) == 1) first = i;
    ASSERT_NE(first, nullptr);
    PointerAt(382 + 204, 356 + 16);  // the right edge: not over it
    DrawPanel(first);
    EXPECT_EQ(Lines(),
              (Dump{"draw_rectangle 382 356 586 388 0 c0 a1", "draw_rectangle 382 356 586 388 1 c16777215 a1",
                    "draw_text 484 372 \"If time expired...\" c16777215 a1 h1 v1"}));
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
    // Hovered, even with the console shown; an action button has no prefix.
    ShowConsole(true);
    PointerAt(400, 360);
    DrawPanel(first);
    EXPECT_EQ(Lines(), (Dump{"draw_rectangle 382 356 586 388 0 c8421504 a1",
                             "draw_rectangle 382 356 586 388 1 c16777215 a1",
                             "draw_text 484 372 \"If time expired...\" c0 a1 h1 v1"}));
    ShowConsole(false);
    const std::vector<int32_t> actions = IdsOf(obj::action_ed_s);
    ASSERT_EQ(actions.size(), 28u);
    for (const int32_t id : actions) {
        CInstance* i = Instance_FindById(id);
        if (Real(i, iv::get_type) != 9) continue;
        DrawPanel(i);
        EXPECT_EQ(Lines("draw_text"),
                  (Dump{"draw_text 1028 628 \"Enable/disable Trigger!\" c16777215 a1 h1 v1"}));
    }
}

}  // namespace
}  // namespace propedit_test
