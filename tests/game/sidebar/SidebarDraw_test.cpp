// The sidebar's draw event on the recording device, as the draw calls it makes in each view: the
// header and the button strips (view 1), the quantity slider (view 1), the placement preview and
// the tooltip box (view 0), the minimap panel and its markers (view 2).
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_WindowMessages.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr double kWhite = 16777215, kRed = 255;
constexpr double kLeft = 12000;  // get_xview2: view 1's left edge, the fixture's strip

// A recorded call as the fixture writes it: the name, then each argument (numbers as %.10g).
struct Arg {
    std::string text;
    Arg(double d) {
        char b[64];
        std::snprintf(b, sizeof b, "%.10g", d);
        text = b;
    }
    Arg(int n) : Arg(static_cast<double>(n)) {}
    Arg(const char* t) : text(t) {}
    Arg(const std::string& t) : text(t) {}
};
std::string C(const char* name, std::initializer_list<Arg> args) {
    std::string line = name;
    for (const Arg& a : args)
        line += " " + a.text;
    return line;
}

// What a tab's entry holds, for the lists the draw event reads.
struct Entry {
    double id = 1;
    std::string cameo = "";
    double icon = spr::spr_ico_grad;
    std::string name = "Tank";
    double cost = 500, hp = 300, att = 40, rof = 20, ag = 1, aa = 0;
    std::string desc = " A tank.";
    double time = 600, built = 0, limit = 1000000;
};

class SidebarDrawTest : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        ASSERT_EQ(kLeft, kStrip);
        Set(iv::get_xview2) = kLeft;
        Set(iv::get_yview2) = 0;
        Set(iv::highlight_x) = -1;
        Set(iv::highlight_y) = -1;
        RecordCalls({"draw_sprite", "draw_sprite_ext", "draw_rectangle", "draw_roundrect", "draw_text",
                     "draw_text_ext", "draw_set_colour", "draw_set_alpha", "draw_set_halign", "draw_set_valign",
                     "draw_set_font", "draw_point", "draw_line", "draw_line_width", "draw_surface"});
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        SidebarTest::TearDown();
    }

    // The draw event for one view; the calls it made.
    std::vector<std::string> DrawView(int view) {
        calls.clear();
        g_Frame.currentView = view;
        Perform(Bar(), EVENT_DRAW, 0);
        g_Frame.currentView = 0;
        return calls;
    }
    static void Add(InstanceVar list, const Value& v) { Call(fn::ds_list_add, {Var(Bar(), list), v}); }
    static void AddEntry(int tab, const Entry& e) {
        static const InstanceVar kLists[4][14] = {
#define TAB(n)                                                                                                 \
    {iv::real_##n, iv::cameo_##n, iv::icon_art_##n, iv::name_##n, iv::cost_##n, iv::hp_##n, iv::att_##n,       \
     iv::rof_##n, iv::ag_##n, iv::aa_##n, iv::string_##n, iv::time_##n, iv::built_##n, iv::buildlimit_##n}
            TAB(1), TAB(2), TAB(3), TAB(4),
#undef TAB
        };
        const InstanceVar* l = kLists[tab - 1];
        const Value values[14] = {e.id,  e.cameo.c_str(), e.icon, e.name.c_str(), e.cost,  e.hp,    e.att,
                                  e.rof, e.ag,            e.aa,   e.desc.c_str(), e.time, e.built, e.limit};
        for (int k = 0; k < 14; ++k)
            Add(l[k], values[k]);
    }
    static void Queue(InstanceVar list, double id, int times) {
        for (int k = 0; k < times; ++k)
            Add(list, id);
    }
    // The local side's (1) primary of a primaries column: `uid`, standing when a unit has that u_id.
    static void Primary(int column, double uid, bool stands) {
        Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), column, 1, uid});
        if (stands) Var(Place({.x = 400, .y = 400, .str = 1}), iv::u_id) = uid;
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& all, const std::string& prefix) {
        std::vector<std::string> out;
        for (const std::string& c : all)
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        return out;
    }
    static bool Has(const std::vector<std::string>& all, const std::string& line) {
        for (const std::string& c : all)
            if (c == line) return true;
        return false;
    }
    static double Width(const Value& text, int32_t f) {
        Call(fn::draw_set_font, {f});
        return Call(fn::string_width, {text}).Real();
    }
};

// ---- Header -------------------------------------------------------------------------------------

TEST_F(SidebarDrawTest, TheHeaderPadsEachTabToTenRowsTintsItsHeadersAndShowsTheRoundedCredits) {
    for (int i = 0; i < 3; ++i) AddEntry(1, {.id = 10.0 + i});
    for (int i = 0; i < 10; ++i) AddEntry(2, {.id = 20.0 + i});
    for (int i = 0; i < 12; ++i) AddEntry(4, {.id = 40.0 + i});
    Primary(1, 501, true);   // barracks stands: tab 3 white
    Primary(2, 502, false);  // war factory gone: tab 4 red
    Set(iv::fake_money) = 1234.6;

    std::vector<std::string> drawn = DrawView(1);
    std::vector<std::string> slots = Starting(drawn, C("draw_sprite", {spr::sprite117}));
    std::vector<std::string> expected;
    for (int i = 3; i < 10; ++i) expected.push_back(C("draw_sprite", {spr::sprite117, 0, kLeft + 32, 420 + 64 * i}));
    for (int i = 0; i < 10; ++i) expected.push_back(C("draw_sprite", {spr::sprite117, 0, kLeft + 160, 420 + 64 * i}));
    EXPECT_EQ(slots, expected);

    EXPECT_EQ(Starting(drawn, C("draw_sprite_ext", {spr::spr_infocat})),
              (std::vector<std::string>{
                  C("draw_sprite_ext", {spr::spr_infocat, 0, kLeft + 32, 360, 1, 1, 0, kRed, 1}),
                  C("draw_sprite_ext", {spr::spr_infocat, 1, kLeft + 96, 360, 1, 1, 0, kRed, 1}),
                  C("draw_sprite_ext", {spr::spr_infocat, 2, kLeft + 160, 360, 1, 1, 0, kWhite, 1}),
                  C("draw_sprite_ext", {spr::spr_infocat, 3, kLeft + 224, 360, 1, 1, 0, kRed, 1}),
              }));
    const double roomWidth = Slot(Bar(), bv::room_width).Real();
    EXPECT_TRUE(Has(drawn, C("draw_text", {roomWidth - 128, 312, "1235"})));
    EXPECT_TRUE(Has(drawn, C("draw_text", {roomWidth - 130, 310, "1235"})));

    // The conyard appears: tabs 1 and 2 turn white.
    Primary(0, 600, true);
    drawn = DrawView(1);
    EXPECT_TRUE(Has(drawn, C("draw_sprite_ext", {spr::spr_infocat, 0, kLeft + 32, 360, 1, 1, 0, kWhite, 1})));
    EXPECT_TRUE(Has(drawn, C("draw_sprite_ext", {spr::spr_infocat, 1, kLeft + 96, 360, 1, 1, 0, kWhite, 1})));
}

TEST_F(SidebarDrawTest, PauseAndTabHideTheColumnButItsDrawStateIsStillSet) {
    AddEntry(1, {.id = 7});
    const struct {
        double paused, allowTab;
        bool tab, shown;
    } cases[] = {
        {0, 0, false, true}, {1, 0, false, false}, {0, 1, true, false}, {0, 0, true, true}, {0, 1, false, true},
    };
    for (const auto& c : cases) {
        Var(Controller(), iv::paused) = c.paused;
        Var(Controller(), iv::allow_tab) = c.allowTab;
        Window_PostMessage(WindowMessage_Make(c.tab ? WM_KEYDOWN : WM_KEYUP, 9, 0));
        std::vector<std::string> drawn = DrawView(1);
        EXPECT_EQ(!Starting(drawn, C("draw_sprite", {spr::sprite117})).empty(), c.shown) << c.paused << c.tab;
        EXPECT_EQ(!Starting(drawn, C("draw_sprite", {spr::spr_ico_grad})).empty(), c.shown) << c.paused << c.tab;
        if (!c.shown) {
            // Section 2 and the slider's colour reset, then the tooltip's, then the markers' state.
            EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + 4),
                      (std::vector<std::string>{C("draw_set_alpha", {1}), C("draw_set_halign", {1}),
                                                C("draw_set_colour", {kWhite}), C("draw_set_colour", {kWhite})}));
        }
    }
    Window_PostMessage(WindowMessage_Make(WM_KEYUP, 9, 0));
    Var(Controller(), iv::paused) = 0;
    for (int view : {0, 2}) {
        std::vector<std::string> drawn = DrawView(view);
        EXPECT_TRUE(Starting(drawn, C("draw_sprite", {spr::sprite117})).empty()) << view;
        EXPECT_TRUE(Starting(drawn, C("draw_sprite_ext", {spr::spr_infocat})).empty()) << view;
    }
}

// ---- Button strips ------------------------------------------------------------------------------

TEST_F(SidebarDrawTest, ButtonsCountTheirQueuedAndWaitingItemsAndOnlyTheQueueHeadShowsItsBand) {
    AddEntry(1, {.id = 7});
    AddEntry(1, {.id = 7});  // the same id twice: the same counts
    AddEntry(1, {.id = 8});
    Queue(iv::queue_1, 7, 5);
    Queue(iv::queue_1, 8, 150);
    Queue(iv::s_queue_1, 7, 2);
    Set(iv::building_1) = 1;
    Set(iv::timer_1) = "0:42";
    // Tab 3 holds id 7 too: tabs 3 and 4 have no ready badge whatever s_queue_1 holds.
    AddEntry(3, {.id = 7});
    Queue(iv::queue_3, 9, 1);  // queued, but not this entry

    const std::vector<std::string> drawn = DrawView(1);
    std::vector<std::string> texts = Starting(drawn, "draw_text ");
    auto y = [](int row) { return 420 + 64 * row; };
    EXPECT_EQ(Starting(drawn, "draw_roundrect"),
              (std::vector<std::string>{
                  C("draw_roundrect", {kLeft + 38, y(0) - 26, kLeft + 58, y(0) - 4, 0}),
                  C("draw_roundrect", {kLeft + 2, y(0) - 26, kLeft + 22, y(0) - 4, 0}),
                  C("draw_roundrect", {kLeft + 38, y(1) - 26, kLeft + 58, y(1) - 4, 0}),
                  C("draw_roundrect", {kLeft + 2, y(1) - 26, kLeft + 22, y(1) - 4, 0}),
                  C("draw_roundrect", {kLeft + 38, y(2) - 26, kLeft + 58, y(2) - 4, 0}),
              }));
    for (int row : {0, 1}) {
        EXPECT_TRUE(Has(drawn, C("draw_text", {kLeft + 48, y(row) - 24, 5}))) << row;
        EXPECT_TRUE(Has(drawn, C("draw_text", {kLeft + 12, y(row) - 24, 2}))) << row;
        EXPECT_TRUE(Has(drawn, C("draw_rectangle", {kLeft, y(row), kLeft + 64, y(row) + 16, 0}))) << row;
        EXPECT_TRUE(Has(drawn, C("draw_text", {kLeft + 32, y(row), "0:42"}))) << row;
    }
    EXPECT_TRUE(Has(drawn, C("draw_text", {kLeft + 48, y(2) - 24, 99})));
    EXPECT_FALSE(Has(drawn, C("draw_rectangle", {kLeft, y(2), kLeft + 64, y(2) + 16, 0})));
    // No label text: no name band on any button.
    for (int row : {0, 1, 2})
        EXPECT_FALSE(Has(drawn, C("draw_rectangle", {kLeft, y(row) + 16, kLeft + 64, y(row) + 32, 0})));
    // Buttons: background, icon at 80 %, frame red while the tab's structure is missing.
    EXPECT_EQ(Starting(drawn, C("draw_sprite_ext", {spr::sm_blank})).front(),
              C("draw_sprite_ext", {spr::sm_blank, 0, kLeft + 32, y(0), 1, 1, 0, kRed, 1}));
    EXPECT_TRUE(Has(drawn, C("draw_sprite_ext", {spr::spr_ico_grad, 0, kLeft + 32, y(0), 0.8, 0.8, 0, kWhite, 1})));
}

TEST_F(SidebarDrawTest, EachTabHasItsOwnRedBadge) {
    const double badges[4][4] = {{38, -26, 58, -4}, {38, -24, 58, -4}, {38, -24, 56, -6}, {36, -24, 58, -6}};
    const InstanceVar queues[4] = {iv::queue_1, iv::queue_2, iv::queue_3, iv::queue_4};
    for (int tab = 1; tab <= 4; ++tab) {
        AddEntry(tab, {.id = 30.0 + tab});
        Queue(queues[tab - 1], 30 + tab, 1);
    }
    const std::vector<std::string> drawn = DrawView(1);
    std::vector<std::string> expected;
    for (int tab = 1; tab <= 4; ++tab) {
        const double l = kLeft + 64 * (tab - 1);
        const double* b = badges[tab - 1];
        expected.push_back(C("draw_roundrect", {l + b[0], 420 + b[1], l + b[2], 420 + b[3], 0}));
    }
    EXPECT_EQ(Starting(drawn, "draw_roundrect"), expected);
}

TEST_F(SidebarDrawTest, TheLabelKeepsLettersAndDigitsAndIsCutByWidth) {
    Call(fn::draw_set_font, {font::font_test_1});  // the event draws labels in the font it finds
    AddEntry(2, {.id = 1, .cameo = "a-b c,D9EFGHIJKLMNOPQRSTUVWXYZ"});
    AddEntry(2, {.id = 2, .cameo = "-- ,"});
    AddEntry(2, {.id = 3, .cameo = "Ok"});
    const std::vector<std::string> drawn = DrawView(1);
    const double l = kLeft + 64;
    std::vector<std::string> labels;
    for (int row = 0; row < 3; ++row) {
        const double y = 420 + 64 * row;
        EXPECT_TRUE(Has(drawn, C("draw_rectangle", {l, y + 16, l + 64, y + 32, 0}))) << row;
        const std::string prefix = C("draw_text", {l + 32, y + 24}) + " ";
        std::vector<std::string> mains = Starting(drawn, prefix);
        ASSERT_EQ(mains.size(), 1u) << row;
        labels.push_back(mains[0].substr(prefix.size()));
    }
    const std::string& cut = labels[0];
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(std::string("abcD9EFGHIJKLMNOPQRSTUVWXYZ").compare(0, cut.size(), cut), 0) << cut;
    EXPECT_GE(Call(fn::string_width, {cut.c_str()}).Real(), 60);
    EXPECT_LT(Call(fn::string_width, {cut.substr(0, cut.size() - 1).c_str()}).Real(), 60);
    EXPECT_EQ(labels[1], "");
    EXPECT_EQ(labels[2], "Ok");
}

TEST_F(SidebarDrawTest, TheHoldIndicatorShowsOnlyWhileTheHoldHasProgressed) {
    AddEntry(1, {.id = 1});
    PointAt(kLeft + 30, 430);
    for (double progress : {-8.0, 0.0, 5.5}) {
        Set(iv::right_t_var) = progress;
        std::vector<std::string> circles = Starting(DrawView(1), C("draw_sprite", {spr::spr_load_circle}));
        if (progress > 0)
            EXPECT_EQ(circles, (std::vector<std::string>{
                                   C("draw_sprite", {spr::spr_load_circle, 5.5, kLeft + 30, 430})}));
        else
            EXPECT_TRUE(circles.empty()) << progress;
    }
}

TEST_F(SidebarDrawTest, AnIconThatNamesNoSpriteDrawsNothingAndDoesNotFault) {
    AddEntry(1, {.id = 1, .icon = 0});
    AddEntry(1, {.id = 2});
    CallByName("ds_list_replace", {Var(Bar(), iv::icon_art_1), 1, ""});  // an entry without its art
    const std::vector<std::string> drawn = DrawView(1);
    EXPECT_EQ(Starting(drawn, C("draw_sprite", {spr::spr_ico_grad})).size(), 2u);
    // Sprite 0 exists; the entry without an icon has only background and frame.
    EXPECT_EQ(Starting(drawn, "draw_sprite_ext 0 ").size(), 1u);
    EXPECT_EQ(Starting(drawn, C("draw_sprite_ext", {spr::sm_blank})).size(), 2u);
}

// ---- Quantity slider ----------------------------------------------------------------------------

TEST_F(SidebarDrawTest, TheSliderShowsAfterTheHoldDelayWithTheQuantityBesideItsHandle) {
    AddEntry(2, {.id = 1});
    Set(iv::ui_var) = 1;
    Set(iv::select_var_x_pre) = 2;
    Set(iv::select_var_y_pre) = 1;
    Set(iv::time_ui_var) = 1;
    Set(iv::multiplier_generate_var) = 50;
    const double xc = kLeft + 64, by = 420 + 64;
    const std::string track = C("draw_rectangle", {xc + 20, by - 140, xc + 44, by + 4, 0});
    std::vector<std::string> drawn = DrawView(1);
    EXPECT_FALSE(Has(drawn, track));

    Set(iv::time_ui_var) = 0;
    drawn = DrawView(1);
    auto at = std::find(drawn.begin(), drawn.end(), track);
    ASSERT_NE(at, drawn.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 7),
              (std::vector<std::string>{
                  track,
                  C("draw_set_colour", {0}),
                  C("draw_rectangle", {xc + 20, by - 140, xc + 44, by + 4, 1}),
                  C("draw_rectangle", {xc + 22, by - 56, xc + 42, by - 50, 0}),
                  C("draw_sprite", {spr::spr_multi, 2, xc + 64, by - 52}),
                  C("draw_text", {xc + 64, by - 62, "x50"}),
                  C("draw_set_colour", {kWhite}),
              }));

    // At the top: x128, the handle's top 6 pixels below the track's.
    Set(iv::multiplier_generate_var) = 128;
    drawn = DrawView(1);
    EXPECT_TRUE(Has(drawn, C("draw_rectangle", {xc + 22, (by - 140) + 6, xc + 42, by - 128, 0})));
    EXPECT_TRUE(Has(drawn, C("draw_text", {xc + 64, by - 140, "x128"})));

    // Column 4: the label on the left, on frame 4 of the four-frame sprite (the runtime wraps it to 0).
    Set(iv::select_var_x_pre) = 4;
    Set(iv::multiplier_generate_var) = 1;
    drawn = DrawView(1);
    const double x4 = kLeft + 192;
    EXPECT_TRUE(Has(drawn, C("draw_sprite", {spr::spr_multi, 4, x4, by - 3})));
    EXPECT_TRUE(Has(drawn, C("draw_text", {x4 - 2, by - 13, "x1"})));
}

// ---- Placement preview --------------------------------------------------------------------------

class PreviewTest : public SidebarDrawTest {
protected:
    void SetUp() override {
        SidebarDrawTest::SetUp();
        Var(Controller(), iv::game_height_offset) = 0;
        Set(iv::place_mode) = 1;
    }
    static Value Grid() { return Of(obj::grid_handle, iv::grid).Get(); }
    static Value Zone() { return Of(obj::grid_handle, iv::build_grid).Get(); }
    static std::string Cell(double cx, double cy, int frame) {
        const double gx = 32 * cx + 16, gy = 32 * cy + 16;
        return C("draw_sprite", {spr::place_sprite_part, frame, 5888 + gx - gy, -1952 + gx / 2 + gy / 2 - 16});
    }
};

TEST_F(PreviewTest, ATwoByTwoFootprintMarksTheMouseCellAndItsThreeNeighboursOnTheNegativeSide) {
    Set(iv::place_width) = 2;
    Set(iv::place_height) = 2;
    CallByName("ds_grid_set_region", {Zone(), 99, 99, 100, 100, 1});
    Call(fn::ds_grid_set, {Zone(), 99, 100, 0});       // free path, no build zone
    Call(fn::mp_grid_add_cell, {Grid(), 100, 99});     // occupied
    PointAtGrid(100 * 32 + 16, 100 * 32 + 16);
    const std::vector<std::string> drawn = DrawView(0);
    std::vector<std::string> expected = {C("draw_set_alpha", {0.4}), Cell(99, 99, 0), Cell(99, 100, 1),
                                         Cell(100, 99, 1), Cell(100, 100, 0), C("draw_set_alpha", {1})};
    auto at = std::find(drawn.begin(), drawn.end(), expected.front());
    ASSERT_NE(at, drawn.end());
    EXPECT_EQ(std::vector<std::string>(at, at + std::min<ptrdiff_t>(6, drawn.end() - at)), expected);
}

TEST_F(PreviewTest, CellsPastTheGridsEdgeAreBlockedAndNothingShowsOverTheSidebar) {
    Set(iv::place_width) = 3;
    Set(iv::place_height) = 1;
    CallByName("ds_grid_set_region", {Zone(), 370, 370, 379, 379, 1});
    PointAtGrid(379 * 32 + 16, 379 * 32 + 16);
    std::vector<std::string> cells = Starting(DrawView(0), C("draw_sprite", {spr::place_sprite_part}));
    EXPECT_EQ(cells, (std::vector<std::string>{Cell(378, 379, 0), Cell(379, 379, 0), Cell(380, 379, 1)}));

    PointAt(kLeft + 20, 500);
    EXPECT_TRUE(Starting(DrawView(0), C("draw_sprite", {spr::place_sprite_part})).empty());
    // Paused: not even the alpha changes.
    PointAtGrid(379 * 32 + 16, 379 * 32 + 16);
    Var(Controller(), iv::paused) = 1;
    EXPECT_FALSE(Has(DrawView(0), C("draw_set_alpha", {0.4})));
}

// ---- Minimap ------------------------------------------------------------------------------------

class MinimapDrawTest : public SidebarDrawTest {
protected:
    void SetUp() override {
        SidebarDrawTest::SetUp();
        // A map from (1000, 500) to (3560, 3060): one minimap pixel is 10 room pixels.
        for (auto [v, value] : {std::pair{iv::side_bound_x1, 1000.0}, {iv::side_bound_x2, 3560.0},
                                {iv::side_bound_y1, 500.0}, {iv::side_bound_y2, 3060.0}})
            Set(v) = value;
        Set(iv::get_xview) = 1000;
        Set(iv::get_yview) = 500;
        surface = Call(fn::surface_create, {256, 256}).Real();
        Set(iv::surf) = surface;
        Set(iv::shroudsurf) = surface;
        Set(iv::mmshow) = 1;
        Set(iv::draw_shroud) = 1;
    }
    static void Bounds(CInstance* i) {
        Var(i, iv::my_bound_x1) = 1000;
        Var(i, iv::my_bound_x2) = 3560;
        Var(i, iv::my_bound_y1) = 500;
        Var(i, iv::my_bound_y2) = 3060;
    }
    static CInstance* Unit(double isx, double isy, const UnitSetup& setup) {
        CInstance* u = Place(setup);
        Bounds(u);
        Var(u, iv::isx) = isx;
        Var(u, iv::isy) = isy;
        return u;
    }
    double surface = -1;
};

TEST_F(MinimapDrawTest, ThePanelDrawsTerrainDotsTheViewFrameAndSuperweaponMarkersInThatOrder) {
    CInstance* seen = Make(obj::obj_resource, 320, 320);
    CInstance* hidden = Make(obj::obj_resource, 384, 320);
    for (CInstance* r : {seen, hidden}) {
        Bounds(r);
        Var(r, iv::isx) = 1500;
        Var(r, iv::isy) = 1000;
    }
    Var(seen, iv::see_me) = 1;
    Var(hidden, iv::see_me) = 0;
    Unit(2000, 1500, {.side = 3});
    Unit(2100, 1600, {.side = 3, .selected = 1});
    Unit(2200, 1700, {.side = 3, .visible = false});
    CInstance* building = Unit(0, 0, {.side = 2, .str = 1, .cw = 2, .ch = 3, .visible = false});
    Var(building, iv::dis_x).Set(0, 3000);
    Var(building, iv::dis_x).Set(1, 2990);
    for (int b = 0; b < 3; ++b)
        Var(building, iv::dis_y).Set(b, 2000.0 + 10 * b);
    Unit(0, 0, {.side = 1, .str = 1, .cw = 2, .ch = 2, .fogged = 1});
    CInstance* super = Make(obj::obj_proj);
    CInstance* plain = Make(obj::obj_proj);
    for (CInstance* p : {super, plain}) {
        Var(p, iv::isx) = 2280;
        Var(p, iv::isy) = 1860;
        Var(p, iv::height_temp_apply) = 50;
        Var(p, iv::calc_dir) = 10;
    }
    Var(super, iv::super) = 1;
    Var(plain, iv::super) = 0;

    std::vector<std::string> drawn = DrawView(2);
    const double x = 128, y = 132;  // the projectile, raised by 40
    const std::vector<std::string> expected = {
        C("draw_surface", {surface, 0, 0}),
        C("draw_surface", {surface, 0, 0}),
        C("draw_set_colour", {kWhite}),
        C("draw_set_alpha", {0.4}),
        C("draw_point", {50, 50}),
        C("draw_set_alpha", {1}),
        C("draw_set_colour", {kRed}),
        // Units and structures in the runtime's instance order, the newest first.
        C("draw_set_colour", {kRed}),  // side 1, under fog
        C("draw_set_colour", {16711680}),
        C("draw_rectangle", {199, 149, 201, 151, 0}),
        C("draw_rectangle", {199, 150, 201, 152, 0}),
        C("draw_rectangle", {199, 151, 201, 153, 0}),
        C("draw_rectangle", {198, 149, 200, 151, 0}),
        C("draw_rectangle", {198, 150, 200, 152, 0}),
        C("draw_rectangle", {198, 151, 200, 153, 0}),
        C("draw_set_colour", {65280}),  // not visible
        C("draw_set_colour", {65280}),
        C("draw_set_colour", {kWhite}),  // selected
        C("draw_rectangle", {109, 109, 111, 111, 0}),
        C("draw_set_colour", {65280}),
        C("draw_rectangle", {99, 99, 101, 101, 0}),
        C("draw_set_colour", {0}),
        C("draw_rectangle", {-1, -1, 193, 109, 1}),
        C("draw_rectangle", {1, 1, 191, 107, 1}),
        C("draw_set_colour", {kWhite}),
        C("draw_rectangle", {0, 0, 192, 108, 1}),
        C("draw_set_alpha", {0.6}),
        C("draw_set_colour", {65535}),
        C("draw_rectangle", {x - 16, y - 16, x + 16, y + 16, 1}),
        C("draw_rectangle", {x - 17, y - 17, x + 17, y + 17, 1}),
        C("draw_rectangle", {x - 18, y - 18, x + 18, y + 18, 1}),
        C("draw_line_width", {x, 0, x, 256, 2}),
        C("draw_line_width", {0, y, 256, y, 2}),
        C("draw_set_alpha", {1}),
    };
    ASSERT_GE(drawn.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + expected.size()), expected);

    // Paused: the minimap is still drawn.
    Var(Controller(), iv::paused) = 1;
    EXPECT_EQ(DrawView(2).front(), C("draw_surface", {surface, 0, 0}));
}

TEST_F(MinimapDrawTest, NothingIsDrawnBeforeThePicturesExistOrOnAMapWithoutSpan) {
    Set(iv::mmshow) = 0;
    Unit(2000, 1500, {.side = 3});
    std::vector<std::string> drawn = DrawView(2);
    EXPECT_TRUE(Starting(drawn, "draw_surface").empty());
    EXPECT_TRUE(Starting(drawn, "draw_rectangle").empty());
    EXPECT_EQ(drawn.front(), C("draw_set_alpha", {1}));

    // Bounds of no span: the dots and the frame are skipped, nothing divides by zero.
    Set(iv::mmshow) = 1;
    Set(iv::side_bound_x2) = 1000;
    CInstance* flat = Unit(2000, 1500, {.side = 3});
    Var(flat, iv::my_bound_x2) = 1000;
    drawn = DrawView(2);
    EXPECT_EQ(Starting(drawn, "draw_rectangle").size(), 1u);  // the first unit's dot only
}

// ---- Tooltip ------------------------------------------------------------------------------------

class TooltipTest : public SidebarDrawTest {
protected:
    void SetUp() override {
        SidebarDrawTest::SetUp();
        Set(iv::get_xview) = 3000;
        Set(iv::get_yview) = 2000;
        Set(iv::highlight_x) = 2;
        Set(iv::highlight_y) = 1;
        Var(Controller(), iv::my_money) = 1000;
    }
    // The main pass of each glow text in view 0, as "y text" from the row's centre.
    std::vector<std::string> Lines(const Entry& e) {
        for (InstanceVar v : {iv::real_3, iv::cameo_3, iv::icon_art_3, iv::name_3, iv::cost_3, iv::hp_3, iv::att_3,
                              iv::rof_3, iv::ag_3, iv::aa_3, iv::string_3, iv::time_3, iv::built_3, iv::buildlimit_3})
            Call(fn::ds_list_clear, {Var(Bar(), v)});
        AddEntry(3, {.id = 1});
        AddEntry(3, e);
        std::vector<std::string> out;
        const std::vector<std::string> drawn = DrawView(0);
        for (size_t k = 0; k < drawn.size(); ++k)
            if (drawn[k] == C("draw_set_alpha", {1}) && k + 1 < drawn.size() &&
                drawn[k + 1].compare(0, 14, "draw_text_ext ") == 0)
                out.push_back(drawn[k + 1]);
        return out;
    }
    static constexpr double kCy = 2000 + 420 + 64;
    // What the box needs beyond 256 pixels for this name and cost measure (" | " form), in headfont.
    static double Extra(const std::string& name, const std::string& measure) {
        return std::max({256.0, Width(name.c_str(), font::headfont), Width(measure.c_str(), font::headfont)}) - 256;
    }
    static double TextLeft(const std::string& name, const std::string& measure) {
        return 3000 + 1360 - Extra(name, measure);
    }
};

TEST_F(TooltipTest, TheBoxShowsTheEntrysFiguresInItsLinesAndFontsBesideTheSidebar) {
    const std::vector<std::string> lines =
        Lines({.id = 5, .name = "Tank", .cost = 700, .hp = 300, .att = 40, .rof = 20, .ag = 1, .aa = 0,
               .desc = " Heavy tank.", .time = 3900, .built = 1, .limit = 3});
    const std::vector<std::string> drawn = calls;
    const double extra = Extra("Tank", "Cost: 700 | 1:05"), text = 3000 + 1360 - extra, left = 3000 + 1344 - extra;
    EXPECT_EQ(lines, (std::vector<std::string>{
                         C("draw_text_ext", {text, kCy - 120, "Tank", 16, 288}),
                         C("draw_text_ext", {text, kCy - 68, "Hit-Points: 300", 16, 288}),
                         C("draw_text_ext", {text, kCy - 44, "Attack: 40 / 20 / AG", 16, 288}),
                         C("draw_text_ext", {text, kCy - 20, "Build Limit: 1 / 3", 16, 288}),
                         C("draw_text_ext", {text, kCy + 18, "Heavy tank.", 16, 260}),
                         C("draw_text_ext", {text, kCy + 84, "Cost: 700 / 1:05", 16, 288}),
                     }));
    EXPECT_TRUE(Has(drawn, C("draw_rectangle", {left, kCy - 128, 3000 + 1632, kCy + 128, 0})));
    EXPECT_TRUE(Has(drawn, C("draw_rectangle", {left, kCy - 128, 3000 + 1632, kCy + 128, 1})));
    EXPECT_TRUE(Has(drawn, C("draw_line_width", {3000 + 1632, kCy, 3000 + 1666, kCy, 4})));
    EXPECT_TRUE(Has(drawn, C("draw_line", {left, kCy + 8, 3000 + 1632, kCy + 8})));
    EXPECT_TRUE(Has(drawn, C("draw_line", {left, kCy + 76, 3000 + 1632, kCy + 76})));
    // The cost line is the last glow: lime while the money suffices; then the font goes back.
    EXPECT_TRUE(Has(drawn, C("draw_set_colour", {65280})));
    EXPECT_EQ(drawn.size() >= 3 ? drawn[drawn.size() - 3] : "", C("draw_set_font", {font::font_test_1}));
}

TEST_F(TooltipTest, GlowTextsAreFourFaintPassesAndOneFullWithTheSameWrap) {
    AddEntry(3, {.id = 1});
    AddEntry(3, {.id = 2, .desc = " Long description text"});
    const std::vector<std::string> drawn = DrawView(0);
    const double text = TextLeft("Tank", "Cost: 500 | 0:10"), y = kCy + 18;
    const std::string desc = "Long description text";
    const std::vector<std::string> expected = {
        C("draw_set_colour", {kWhite}),
        C("draw_set_alpha", {0.2}),
        C("draw_text_ext", {text - 2, y - 2, desc, 16, 260}),
        C("draw_text_ext", {text + 2, y - 2, desc, 16, 260}),
        C("draw_text_ext", {text - 2, y + 2, desc, 16, 260}),
        C("draw_text_ext", {text + 2, y + 2, desc, 16, 260}),
        C("draw_set_alpha", {1}),
        C("draw_text_ext", {text, y, desc, 16, 260}),
    };
    auto at = std::find(drawn.begin(), drawn.end(), expected[2]);
    ASSERT_NE(at, drawn.end());
    ASSERT_GE(at - drawn.begin(), 2);
    EXPECT_EQ(std::vector<std::string>(at - 2, at + 6), expected);
}

TEST_F(TooltipTest, BuildTimesAttackKindsAndLimitsComposeTheirTexts) {
    // Build time in steps: minutes, the seconds' pad and the seconds.
    const struct {
        double time;
        const char* shown;
    } times[] = {{0, "0:00"}, {3600, "1:00"}, {5400, "1:30"}, {599, "0:10"}, {7500, "2:05"}};
    for (const auto& t : times) {
        const std::string shown = t.shown;
        EXPECT_EQ(Lines({.id = 2, .time = t.time}).back(),
                  C("draw_text_ext", {TextLeft("Tank", "Cost: 500 | " + shown), kCy + 84, "Cost: 500 / " + shown, 16, 288}))
            << t.time;
    }
    const struct {
        double ag, aa;
        const char* text;
    } kinds[] = {{1, 0, "AG"}, {0, 1, "AA"}, {1, 1, "AG+AA"}, {0, 0, "Cannot attack!"}, {2, 0, ""}, {1, 2, ""}};
    for (const auto& k : kinds) {
        EXPECT_EQ(Lines({.id = 2, .ag = k.ag, .aa = k.aa})[2],
                  C("draw_text_ext", {TextLeft("Tank", "Cost: 500 | 0:10"), kCy - 44,
                                      std::string("Attack: 40 / 20 / ") + k.text, 16, 288}))
            << k.ag << k.aa;
    }
    EXPECT_EQ(Lines({.id = 2, .limit = 1000000})[3],
              C("draw_text_ext", {TextLeft("Tank", "Cost: 500 | 0:10"), kCy - 20, "Build Limit: Unlimited", 16, 288}));
}

TEST_F(TooltipTest, TheCostLineIsRedWhenTheMoneyFallsShort) {
    for (double money : {500.0, 499.0}) {
        Var(Controller(), iv::my_money) = money;
        Lines({.id = 2, .cost = 500});
        const std::vector<std::string> drawn = calls;
        std::vector<std::string> colours = Starting(drawn, "draw_set_colour");
        // The cost glow's colour, then the markers' white.
        ASSERT_GE(colours.size(), 2u);
        EXPECT_EQ(colours[colours.size() - 2], C("draw_set_colour", {money < 500 ? kRed : 65280})) << money;
    }
}

TEST_F(TooltipTest, AWideNameWidensTheBoxToTheLeftByWhatItNeedsBeyond256) {
    // A name wider than both 256 pixels and the cost text: the box grows by its width beyond 256.
    std::string name = "Mammoth";
    while (Width(name.c_str(), font::headfont) <= Width("Cost: 500 | 0:10", font::headfont) + 20)
        name += " Mk";
    const double extra = Width(name.c_str(), font::headfont) - 256;
    ASSERT_EQ(extra, Extra(name, "Cost: 500 | 0:10"));
    AddEntry(3, {.id = 1});
    AddEntry(3, {.id = 2, .name = name});
    const std::vector<std::string> drawn = DrawView(0);
    EXPECT_TRUE(Has(drawn, C("draw_rectangle", {3000 + 1344 - extra, kCy - 128, 3000 + 1632, kCy + 128, 0})));
    EXPECT_TRUE(Has(drawn, C("draw_text_ext", {3000 + 1360 - extra, kCy - 120, name, 16, 288})));
}

TEST_F(TooltipTest, TheHoverFrameIsDrawnInViewOneAndTheBoxOnlyInViewZero) {
    AddEntry(3, {.id = 1});
    AddEntry(3, {.id = 2});
    const std::vector<std::string> sidebarView = DrawView(1);
    const double left = kLeft + 128, top = 388 + 64;
    EXPECT_TRUE(Has(sidebarView, C("draw_rectangle", {left + 4, top + 4, left + 60, top + 60, 1})));
    EXPECT_TRUE(Has(sidebarView, C("draw_rectangle", {left + 3, top + 3, left + 61, top + 61, 1})));
    EXPECT_TRUE(Has(sidebarView, C("draw_rectangle", {left + 2, top + 2, left + 62, top + 62, 1})));
    EXPECT_TRUE(Has(sidebarView, C("draw_line_width", {left, top + 32, kLeft - 2, top + 32, 4})));
    EXPECT_TRUE(Starting(sidebarView, "draw_text_ext").empty());
    EXPECT_TRUE(Starting(DrawView(2), "draw_text_ext").empty());
    // Nothing hovered, or the player in another state: no frame and no box.
    Set(iv::highlight_y) = -1;
    EXPECT_TRUE(Starting(DrawView(0), "draw_text_ext").empty());
    Set(iv::highlight_y) = 1;
    Var(Controller(), iv::my_state) = 3;
    EXPECT_TRUE(Starting(DrawView(0), "draw_text_ext").empty());
}

// ---- Markers ------------------------------------------------------------------------------------

TEST_F(SidebarDrawTest, MarkersFollowThePointsOfInterestOnlyInTheMinimapView) {
    CInstance* ctrl = Controller();
    const double points[3][4] = {{10, 20, 3.7, 255}, {30, 40, 0, 65280}, {50, 60, 17, 16711680}};
    for (InstanceVar v : {iv::poi_x, iv::poi_y, iv::poi_frame, iv::poi_col})
        Call(fn::ds_list_clear, {Var(ctrl, v)});
    for (const auto& p : points) {
        Call(fn::ds_list_add, {Var(ctrl, iv::poi_x), p[0]});
        Call(fn::ds_list_add, {Var(ctrl, iv::poi_y), p[1]});
        Call(fn::ds_list_add, {Var(ctrl, iv::poi_frame), p[2]});
        Call(fn::ds_list_add, {Var(ctrl, iv::poi_col), p[3]});
    }
    for (int view : {0, 1}) {
        std::vector<std::string> drawn = DrawView(view);
        EXPECT_TRUE(Starting(drawn, C("draw_sprite_ext", {spr::spr_mm_landmove})).empty()) << view;
        ASSERT_GE(drawn.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(drawn.end() - 2, drawn.end()),
                  (std::vector<std::string>{C("draw_set_colour", {kWhite}), C("draw_set_halign", {1})}))
            << view;
    }
    std::vector<std::string> drawn = DrawView(2);
    EXPECT_EQ(std::vector<std::string>(drawn.end() - 4, drawn.end()),
              (std::vector<std::string>{
                  C("draw_set_alpha", {1}),
                  C("draw_sprite_ext", {spr::spr_mm_landmove, 3, 10, 20, 1, 1, 0, 255, 1}),
                  C("draw_sprite_ext", {spr::spr_mm_landmove, 0, 30, 40, 1, 1, 0, 65280, 1}),
                  C("draw_sprite_ext", {spr::spr_mm_landmove, 17, 50, 60, 1, 1, 0, 16711680, 1}),
              }));
    // The count follows poi_x alone.
    Call(fn::ds_list_delete, {Var(ctrl, iv::poi_x), 2});
    EXPECT_EQ(Starting(DrawView(2), C("draw_sprite_ext", {spr::spr_mm_landmove})).size(), 2u);
}

}  // namespace
}  // namespace match_test
