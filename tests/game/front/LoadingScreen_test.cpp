// The loading screen of the match room: its tip, its two fades, the click that closes it, the
// finish that hands over to the match or the editor, and what it draws.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

using namespace wq;

class LoadingScreen : public console_test::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        StartMatch();
        // The map loader stays away: the tests play its part.
        for (int32_t id : IdsOf(obj::readytoload))
            Slot(Instance_FindById(id), bv::alarm, 0) = -1;
        ASSERT_EQ(IdsOf(obj::load_bar_draw).size(), 1u);
        bar = Instance_FindById(IdsOf(obj::load_bar_draw)[0]);
        PointAt(960, 540);
    }
    static CInstance* Only(int32_t object) {
        const std::vector<int32_t> ids = IdsOf(object);
        return ids.size() == 1 ? Instance_FindById(ids[0]) : nullptr;
    }
    static double View(int32_t view) { return Slot(Console(), bv::view_visible, view).Real(); }
    static void SetViews(double one, double two) {
        Slot(Console(), bv::view_visible, 1) = one;
        Slot(Console(), bv::view_visible, 2) = two;
    }
    // The calls of one draw of the instance.
    std::vector<std::string> Drawn(CInstance* self, const char* name) {
        calls.clear();
        RecordCalls({"draw_text", "draw_rectangle", "draw_sprite_stretched_ext"});
        Perform(self, EVENT_DRAW, 0);
        return CallsOf(name);
    }
    CInstance* bar = nullptr;
};

TEST_F(LoadingScreen, ItStartsWithOneOfTheElevenTipsAndKeepsIt) {
    const std::vector<std::string> tips = Texts(Var(bar, iv::tip_list).Get());
    ASSERT_EQ(tips.size(), 11u);
    EXPECT_EQ(tips.front().rfind("GRAPHICS, SOUND and GAME options", 0), 0u);
    EXPECT_EQ(tips[5], "A trigger will immediately execute all of it's actions if it does not have any conditions.");
    EXPECT_EQ(tips.back(), "Sending scouts to explore early game allows you to gain an advantage over your enemy");

    const double shown = Real(bar, iv::tip_show);
    EXPECT_EQ(shown, static_cast<int>(shown));
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 10);
    Step(60);
    EXPECT_EQ(Real(bar, iv::tip_show), shown);
    EXPECT_EQ(Var(bar, iv::loadbar).Get().Real(), 0);
    EXPECT_STREQ(Var(bar, iv::load_message).Get().Text(), "Initializing...");
}

TEST_F(LoadingScreen, TheTipIsDrawnAsideFromTheMatchGenerator) {
    // Choosing a tip moves neither the seed nor the sequence that the lockstep shares.
    Random_SetSeed(7);
    const double expected = Call(fn::random, {1000}).Real();
    Random_SetSeed(7);
    std::set<double> seen;
    for (int i = 0; i < 300; ++i) {
        CInstance* screen = Make(obj::load_bar_draw);
        seen.insert(Real(screen, iv::tip_show));
        Instance_Destroy(screen);
    }
    EXPECT_EQ(Random_GetSeed(), 7);
    EXPECT_EQ(Call(fn::random, {1000}).Real(), expected);
    EXPECT_EQ(seen.size(), 11u) << "every tip can be chosen, the last one too";
}

TEST_F(LoadingScreen, TheOverlayClearsInNinetyFiveStepsAndTheSplashFadesIn) {
    Step(55);
    EXPECT_LT(Real(bar, iv::splashalpha), 1);
    Step();
    EXPECT_GE(Real(bar, iv::splashalpha), 1) << "full opacity in the 56th step";
    Step(38);
    EXPECT_GT(Real(bar, iv::fade_alpha), 0);
    Step();
    EXPECT_EQ(Real(bar, iv::fade_alpha), 0) << "clear in the 95th step";
}

TEST_F(LoadingScreen, AClickOnceLoadedFadesToBlackAndFinishesInTheNinetyFifthStep) {
    Step(95);
    LeftButton(true);
    Step();
    EXPECT_EQ(Real(bar, iv::loadbar), 0) << "a click before the loader is done does nothing";
    EXPECT_EQ(Real(bar, iv::fade_out), 0);
    LeftButton(false);
    Step();

    Var(bar, iv::loadbar) = 252;
    Step(30);
    EXPECT_EQ(Real(bar, iv::fade_out), 0) << "complete, it waits for the click";
    LeftButton(true);
    Step();
    EXPECT_EQ(Real(bar, iv::loadbar), 252);
    EXPECT_EQ(Real(bar, iv::fade_out), 1);
    EXPECT_EQ(Real(bar, iv::fade_target), 120);
    Step();
    EXPECT_EQ(Real(bar, iv::loadbar), 253) << "held on, the bar grows once more and stays";
    Step(92);
    ASSERT_EQ(Only(obj::load_bar_draw), bar);
    EXPECT_EQ(Real(Only(obj::tick), iv::start), 0);
    Step();
    EXPECT_TRUE(IdsOf(obj::load_bar_draw).empty());
    EXPECT_EQ(Real(Only(obj::tick), iv::start), 1);
    EXPECT_EQ(Real(Controller(), iv::fade_in), 100);
    LeftButton(false);
}

TEST_F(LoadingScreen, ABarAboveFullClosesWithoutAClick) {
    Step(95);  // the overlay clear
    Var(bar, iv::loadbar) = 260;
    Step();
    EXPECT_EQ(Real(bar, iv::loadbar), 252);
    EXPECT_EQ(Real(bar, iv::fade_out), 1);
    Var(bar, iv::loadbar) = 300;
    Step();
    EXPECT_EQ(Real(bar, iv::loadbar), 300) << "the closing step runs once";
}

TEST_F(LoadingScreen, ClosingBeforeTheOverlayClearedFinishesAtOnce) {
    Step(10);
    Var(bar, iv::fade_alpha) = 119.5;  // within 1 of full black
    Var(bar, iv::loadbar) = 253;
    Step();
    EXPECT_TRUE(IdsOf(obj::load_bar_draw).empty());
    EXPECT_EQ(Real(Only(obj::tick), iv::start), 1);
}

TEST_F(LoadingScreen, TheFinishOpensTheEditorOrThePlayByTheRememberedMode) {
    struct Case {
        double memEd;
        bool skipEditor;
        size_t editors;
        double view1, view2;  // before: 1 and 0
        double editing;
    };
    const Case cases[] = {
        {1, false, 1, 0, 0, 1},
        {0, false, 0, 1, 1, 0},
        {0.5, false, 0, 1, 0, 0},  // neither: the views keep their state
        {1, true, 0, 0, 0, 1},     // -skipeditor: no editor, on to play
    };
    const char* const words[] = {"isofront", "-headless", "-skipeditor"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memEd);
        SCOPED_TRACE(c.skipEditor);
        FileBuiltins_SetParameters(c.skipEditor ? 3 : 2, words);
        Var(Controller(), iv::editing) = 0;
        SetViews(1, 0);
        Var(Console(), iv::mem_ed) = c.memEd;
        Var(Console(), iv::beta) = 0;  // the quick start's editor-mode switch stays out
        Var(Console(), iv::load_map) = "m012";
        Var(Console(), iv::base_rgb_red) = 11;
        Var(Console(), iv::base_rgb_green) = 22;
        Var(Console(), iv::base_rgb_blue) = 33;
        CInstance* screen = Make(obj::load_bar_draw);
        const int32_t id = screen->id;
        Perform(screen, EVENT_OTHER, 11);
        EXPECT_EQ(IdsOf(obj::load_bar_draw), std::vector<int32_t>{bar->id}) << "the finished screen " << id << " is gone";
        const std::vector<int32_t> editors = IdsOf(obj::editor_ui);
        ASSERT_EQ(editors.size(), c.editors);
        if (!editors.empty()) {
            CInstance* editor = Instance_FindById(editors[0]);
            EXPECT_STREQ(Var(editor, iv::input_name_sub).Get().Text(), "m012");
            EXPECT_EQ(Real(editor, iv::rgb_red), 11);
            EXPECT_EQ(Real(editor, iv::rgb_green), 22);
            EXPECT_EQ(Real(editor, iv::rgb_blue), 33);
            Instance_Destroy(editor);
        }
        EXPECT_EQ(View(1), c.view1);
        EXPECT_EQ(View(2), c.view2);
        EXPECT_EQ(Real(Controller(), iv::editing), c.editing);
        EXPECT_EQ(Real(Console(), iv::mem_ed), 0);
    }
}

TEST_F(LoadingScreen, TheFinishRestoresTheRememberedViewOnlyWhenAsked) {
    Slot(Console(), bv::view_xview, 0) = 10;
    Slot(Console(), bv::view_yview, 0) = 20;
    Var(Console(), iv::mem_pos_x) = 3000;
    Var(Console(), iv::mem_pos_y) = 1500;
    Var(Console(), iv::mem_pos) = 0;
    Perform(Make(obj::load_bar_draw), EVENT_OTHER, 11);
    EXPECT_EQ(Slot(Console(), bv::view_xview, 0).Real(), 10);

    Var(Console(), iv::mem_pos) = 1;
    Perform(Make(obj::load_bar_draw), EVENT_OTHER, 11);
    EXPECT_EQ(Slot(Console(), bv::view_xview, 0).Real(), 3000);
    EXPECT_EQ(Slot(Console(), bv::view_yview, 0).Real(), 1500);
    EXPECT_EQ(Real(Console(), iv::mem_pos), 0);
}

TEST_F(LoadingScreen, TheEscMenuSwitchRunsOnlyWithAMapInTheQuickStartMode) {
    struct Case {
        const char* map;
        double beta;
        bool runs;
    };
    const Case cases[] = {{"m012", 1, true}, {"", 1, false}, {"m012", 0, false}, {"m012", 0.7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.beta));
        // A menu already up is the one switched, and it goes afterwards.
        CInstance* menu = Make(obj::esc_menu);
        Var(Console(), iv::load_map) = c.map;
        Var(Console(), iv::beta) = c.beta;
        Perform(Make(obj::load_bar_draw), EVENT_OTHER, 11);
        EXPECT_EQ(IdsOf(obj::esc_menu).empty(), c.runs);
        if (!c.runs) Instance_Destroy(menu);
    }
    // Without one, a menu is made at the screen's place for the switch and destroyed.
    Var(Console(), iv::load_map) = "m012";
    Var(Console(), iv::beta) = 1;
    const int32_t before = Make(obj::object29)->id;
    Perform(Make(obj::load_bar_draw), EVENT_OTHER, 11);
    EXPECT_TRUE(IdsOf(obj::esc_menu).empty());
    // The screen and one menu were made in between (and what the switch made: it starts the match).
    EXPECT_GE(Make(obj::object29)->id, before + 3);
}

TEST_F(LoadingScreen, TheFinishFreesTheMapPicturesOnce) {
    const double splash = CallByName("sprite_duplicate", {Value(spr::spr_logo)}).Real();
    const double minimap = CallByName("sprite_duplicate", {Value(spr::spr_logo)}).Real();
    ASSERT_GT(splash, 0);
    Var(Console(), iv::splash) = splash;
    Var(Console(), iv::minimap) = minimap;
    Perform(Make(obj::load_bar_draw), EVENT_OTHER, 11);
    EXPECT_EQ(CallByName("sprite_exists", {Value(splash)}).Real(), 0);
    EXPECT_EQ(CallByName("sprite_exists", {Value(minimap)}).Real(), 0);
    EXPECT_EQ(Real(Console(), iv::splash), 0);
    EXPECT_EQ(Real(Console(), iv::minimap), 0);
    Perform(Make(obj::load_bar_draw), EVENT_OTHER, 11);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(CallByName("sprite_exists", {Value(spr::spr_logo)}).Real() > 0.5) << "the picture the copies came from stays";
}

TEST_F(LoadingScreen, TheVersionWarningJoinsBothVersions) {
    Var(Console(), iv::load_version) = 3;
    Var(Console(), iv::version) = 4;
    EXPECT_EQ(Drawn(bar, "draw_text").size(), 6u) << "the loading text and the glowing tip only";
    Var(bar, iv::draw_inc) = 1;
    const std::vector<std::string> texts = Drawn(bar, "draw_text");
    ASSERT_EQ(texts.size(), 9u);
    const std::string line = "960 740 Map version: 3 | Game version: 4";
    EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end());
    EXPECT_EQ(texts.back(), "960 772 You can update the map version by saving it.");
}

TEST_F(LoadingScreen, ItDrawsAtViewZeroWithTheDefaultPictureAndTheBar) {
    Slot(Console(), bv::view_xview, 0) = 100;
    Slot(Console(), bv::view_yview, 0) = 50;
    Var(bar, iv::loadbar) = 252;
    const std::vector<std::string> rectangles = Drawn(bar, "draw_rectangle");
    ASSERT_FALSE(rectangles.empty());
    EXPECT_EQ(rectangles.front(), "100 50 2020 1130 0");
    EXPECT_NE(std::find(rectangles.begin(), rectangles.end(), "932 850 1188 866 1"), rectangles.end()) << "frame";
    EXPECT_NE(std::find(rectangles.begin(), rectangles.end(), "934 852 1186 864 0"), rectangles.end()) << "full bar";
    EXPECT_EQ(rectangles.back(), "100 50 2020 1130 0") << "the fade overlay last";
    const std::vector<std::string> pictures = CallsOf("draw_sprite_stretched_ext");
    ASSERT_EQ(pictures.size(), 1u) << "no minimap";
    EXPECT_EQ(pictures[0].rfind(std::to_string(spr::blueprint_default) + " 0 100 50 1920 1080", 0), 0u) << pictures[0];
    const std::vector<std::string> texts = CallsOf("draw_text");
    ASSERT_EQ(texts.size(), 6u) << "the loading text and the glowing tip";
    EXPECT_EQ(texts[0], "1060 890 Initializing...");
    EXPECT_EQ(texts.back(), "1060 590 " + Texts(Var(bar, iv::tip_list).Get()).at(Real(bar, iv::tip_show)));
}

TEST_F(LoadingScreen, TheMinimapGlowGrowsWithTheSplash) {
    const double minimap = CallByName("sprite_duplicate", {Value(spr::spr_logo)}).Real();
    Var(Console(), iv::minimap) = minimap;
    Var(bar, iv::splashalpha) = 0;
    const size_t none = Drawn(bar, "draw_rectangle").size();
    Var(bar, iv::splashalpha) = 2;
    EXPECT_EQ(Drawn(bar, "draw_rectangle").size(), none + 32) << "i from 0 to 32";
    EXPECT_EQ(CallsOf("draw_sprite_stretched_ext").size(), 2u);
}

// With -skipeditor a head-less quick start reaches play: the loader runs its stages to the end,
// the player clicks, and the tick starts without the editor. (The start map's own reading is the
// loader's test; here the loader runs without a map.)
TEST_F(LoadingScreen, AHeadlessQuickStartWithSkipEditorReachesTheTick) {
    const char* const words[] = {"isofront", "-headless", "-skipeditor"};
    FileBuiltins_SetParameters(3, words);
    Var(Console(), iv::load_map) = "";
    Var(Console(), iv::mem_ed) = 1;
    Var(Console(), iv::proceed_load) = 1;  // the server's acceptance
    // The path grids that the grid handle holds in a match.
    ASSERT_EQ(IdsOf(obj::grid_handle).size(), 1u);
    CInstance* handle = Instance_FindById(IdsOf(obj::grid_handle)[0]);
    Var(handle, iv::grid) = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32});
    Var(handle, iv::grid1) = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32});
    for (int32_t id : IdsOf(obj::readytoload))
        Slot(Instance_FindById(id), bv::alarm, 0) = 1;
    int steps = 0;
    while (Real(bar, iv::loadbar) < 252 && steps < 400) {
        Step();
        ++steps;
    }
    ASSERT_EQ(Real(bar, iv::loadbar), 252) << "the loader finished in " << steps << " steps";
    LeftButton(true);
    Step();
    LeftButton(false);
    Step(120);
    EXPECT_TRUE(IdsOf(obj::load_bar_draw).empty());
    EXPECT_TRUE(IdsOf(obj::editor_ui).empty());
    EXPECT_EQ(Real(Only(obj::tick), iv::start), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
