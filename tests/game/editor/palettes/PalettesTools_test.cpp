// The seven object tool buttons: reveal and icon fit, the right press, the hover, the point tools'
// presses, the brushes' held steps and the record lookup.
#include <functional>
#include <set>

#include "Files/Base/Base_Random.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "game/editor/palettes/PalettesFixture.h"

using namespace wq;

namespace palettes_test {
namespace {

constexpr double kTileX = 1712 + 30, kTileY = 110;  // inside the tile of the button at (0, 0)

class ToolsTest : public PalettesTest {
protected:
    // The button at (0, 0), picked by a press (or held step) on its tile.
    CInstance* Picked0(int32_t object, int32_t event) {
        CInstance* b = NewButton(object, 0, 0);
        At(kTileX, kTileY);
        Perform(b, EVENT_MOUSE, event);
        EXPECT_TRUE(Picked(b));
        Of(obj::audio_engine, iv::ui_list) = CallByName("ds_list_create");
        return b;
    }
};

TEST_F(ToolsTest, AButtonShowsFromTheStepAfterCreationAndFitsAnIconOfItsOwn) {
    StartPalettes();
    CInstance* b = Make(obj::eraser_s);
    EXPECT_EQ(Slot(b, bv::visible).Real(), 0);
    EXPECT_EQ(Real(b, iv::y_space), 24);
    EXPECT_EQ(std::string(Var(b, iv::label).Get().Text()), "");
    Perform(b, EVENT_ALARM, 0);
    EXPECT_EQ(Slot(b, bv::visible).Real(), 1);
    EXPECT_EQ(Slot(b, bv::image_xscale).Real(), 1);  // no sprite: no fit
    struct Case {
        int32_t width, height;
        double scale, yoffset;
    };
    for (const Case& c : {Case{65, 65, 0.98, 0.5}, {72, 36, 0.88, 3}, {128, 32, 1, 0}, {32, 100, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CInstance* w = Make(obj::waypoint_s);
        const int32_t sprite = Sprite_CreateEmpty();
        std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height, 0xFFFFFFFFu);
        Sprite_Get(sprite)->LoadFromPixels(pixels.data(), c.width, c.height, 1, false, false, false, 0, 0,
                                           true);
        Slot(w, bv::sprite_index) = sprite;
        Perform(w, EVENT_ALARM, 0);
        EXPECT_NEAR(Slot(w, bv::image_xscale).Real(), c.scale, 1e-5);
        EXPECT_DOUBLE_EQ(Real(w, iv::yoffset), c.yoffset);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, ARightPressAnywhereDropsThePickUnlessAGuardHolds) {
    StartPalettes();
    CInstance* b = NewButton(obj::deb_s, 0, 0);
    At(200, 900);
    struct Case {
        const char* what;
        std::function<void()> block, unblock;
    };
    const std::vector<Case> guards = {
        {"lock", [&] { Var(editor, iv::lock) = 1; }, [&] { Var(editor, iv::lock) = 0; }},
        {"dialog", [&] { Var(editor, iv::open_mapprop) = 1; }, [&] { Var(editor, iv::open_mapprop) = 0; }},
        {"escape menu", [&] { Make(obj::esc_menu); }, [&] { DestroyAll(obj::esc_menu); }},
        {"console", [&] { Slot(Console(), bv::visible) = 1; }, [&] { Slot(Console(), bv::visible) = 0; }},
    };
    for (const Case& g : guards) {
        SCOPED_TRACE(g.what);
        Var(b, iv::selected) = 1;
        g.block();
        Perform(b, EVENT_MOUSE, 54);
        EXPECT_TRUE(Picked(b));
        g.unblock();
    }
    Perform(b, EVENT_MOUSE, 54);
    EXPECT_FALSE(Picked(b));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, EdgesCountForTheHoverButNotForThePick) {
    StartPalettes();
    CInstance* b = NewButton(obj::light_s, 0, 1);  // tile x 1712..1776, y 152..184
    RecordCalls({"draw_rectangle"});
    for (auto [vx, vy] : {std::pair{1712, 160}, {1776, 160}, {1740, 152}, {1740, 184}}) {
        SCOPED_TRACE(testing::Message() << vx << ", " << vy);
        calls.clear();
        Var(b, iv::hover) = 0;
        At(vx, vy);
        Perform(b, EVENT_DRAW, 0);
        EXPECT_EQ(Real(b, iv::hover), 1);
        EXPECT_EQ(CallsOf("draw_rectangle").size(), 2u);  // the hover outline and the caption box
        Perform(b, EVENT_MOUSE, 53);
        EXPECT_FALSE(Picked(b));
    }
    At(1740, 190);  // over the caption only
    Perform(b, EVENT_DRAW, 0);
    EXPECT_EQ(Real(b, iv::hover), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, APickedPointToolSendsOneMessagePerPressOnTheMap) {
    StartPalettes();
    Global(gv::iam) = 3;
    const double x = CellX(120, 130), y = CellY(120, 130);
    EditorCursor(x, y);
    struct Case {
        int32_t object;
        uint32_t id;
        int32_t placed;
    };
    for (const Case& c : {Case{obj::waypoint_s, 106, obj::waypoint},
                          {obj::trigger_s, 110, -1},
                          {obj::light_s, 131, obj::light},
                          {obj::soundscape_s, 2556, obj::soundscape}}) {
        SCOPED_TRACE(c.id);
        CInstance* b = NewButton(c.object, 0, 0);
        At(100, 500);
        Perform(b, EVENT_MOUSE, 53);  // not picked yet
        EXPECT_TRUE(packets.empty());
        At(kTileX, kTileY);
        Perform(b, EVENT_MOUSE, 53);
        EXPECT_EQ(SoundCount(snd::c_1), 1u);
        EXPECT_TRUE(packets.empty());
        At(100, 500);
        Perform(b, EVENT_MOUSE, 53);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].size(), 24u);
        EXPECT_EQ(U32s(packets[0]),
                  (std::vector<uint32_t>{1, c.id, 3, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0}));
        if (c.placed >= 0) {
            RelayPackets();
            EXPECT_EQ(IdsOf(c.placed).size(), 1u);
        }
        packets.clear();
        DestroyAll(c.object);
        Of(obj::audio_engine, iv::ui_list) = CallByName("ds_list_create");
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, ThePaletteColumnNeverPlaces) {
    StartPalettes();
    CInstance* b = Picked0(obj::waypoint_s, 53);
    for (auto [vx, vy] : {std::pair{1712, 500}, {1800, 64}, {1800, 952}, {1712, 64}}) {
        At(vx, vy);
        Perform(b, EVENT_MOUSE, 53);
    }
    EXPECT_TRUE(packets.empty());
    At(1711, 500);
    Perform(b, EVENT_MOUSE, 53);
    EXPECT_EQ(packets.size(), 1u);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, WithAListOpenOnlyTheSoundscapeToolStillPicksAndSilently) {
    StartPalettes();
    Make(obj::unit_ed_s, 5000, 5000);
    CInstance* w = NewButton(obj::waypoint_s, 0, 0);
    CInstance* sc = NewButton(obj::soundscape_s, 1, 0);
    CInstance* r = NewButton(obj::resource_s, 2, 0);
    At(kTileX, kTileY);
    Perform(w, EVENT_MOUSE, 53);
    EXPECT_FALSE(Picked(w));
    At(kTileX + 68, kTileY);
    Perform(sc, EVENT_MOUSE, 53);
    EXPECT_TRUE(Picked(sc));
    EXPECT_TRUE(UiSounds().empty());
    At(kTileX + 136, kTileY);
    Perform(r, EVENT_MOUSE, 50);  // the resource brush sounds even then
    EXPECT_TRUE(Picked(r));
    EXPECT_TRUE(Picked(sc));  // not on the resource brush's reset list
    EXPECT_EQ(SoundCount(snd::c_1), 1u);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, TwoClientsEachSendTheMessage) {
    StartPalettes();
    StartClient(78);
    CInstance* b = Picked0(obj::light_s, 53);
    At(100, 500);
    Perform(b, EVENT_MOUSE, 53);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(std::set<double>(packetSockets.begin(), packetSockets.end()), (std::set<double>{77, 78}));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, BrushesSendInEveryHeldStep) {
    StartPalettes();
    EditorCursor(CellX(120, 130), CellY(120, 130));
    struct Case {
        int32_t object;
        double amtype;
        uint32_t id;
        std::set<uint32_t> values;  // the values the last field may take
    };
    const std::set<uint32_t> debris = {4, 7, 10, 13, 16, 19, 22, 25, 28, 31};
    for (const Case& c : {Case{obj::resource_s, 0, 129, {0}},
                          {obj::deb_s, 1, 2400, debris},
                          {obj::deb_s, 4, 2400, {4}},
                          {obj::deb_s, 35, 2400, {35}},
                          {obj::eraser_s, 0, 2555, {0}},
                          {obj::eraser_s, 2, 2555, {2}}}) {
        SCOPED_TRACE(testing::Message() << c.id << " amtype " << c.amtype);
        CInstance* b = NewButton(c.object, 0, 0);
        Var(b, iv::amtype) = c.amtype;
        At(100, 500);
        Perform(b, EVENT_MOUSE, 50);  // not picked: nothing
        EXPECT_TRUE(packets.empty());
        Var(b, iv::selected) = 1;
        for (int step = 0; step < 3; ++step)
            Perform(b, EVENT_MOUSE, 50);
        ASSERT_EQ(packets.size(), 3u);
        for (const auto& p : packets) {
            const std::vector<uint32_t> f = U32s(p);
            ASSERT_EQ(f.size(), 6u);
            EXPECT_EQ(f[1], c.id);
            EXPECT_TRUE(c.values.count(f[5])) << f[5];
        }
        packets.clear();
        DestroyAll(c.object);
    }
    // A random debris button draws afresh every step, from the cosmetic generator.
    Random_SetStreamSeed(RandomStream::Cosmetic, 1234);
    const uint64_t simulation = Random_Draws(RandomStream::Simulation);
    CInstance* b = NewButton(obj::deb_s, 0, 0);
    Var(b, iv::amtype) = 0;
    Var(b, iv::selected) = 1;
    At(100, 500);
    std::set<uint32_t> seen;
    for (int step = 0; step < 40; ++step)
        Perform(b, EVENT_MOUSE, 50);
    for (const auto& p : packets)
        seen.insert(U32s(p)[5]);
    EXPECT_GT(seen.size(), 3u);
    EXPECT_EQ(Random_Draws(RandomStream::Simulation), simulation);
    for (uint32_t v : seen)
        EXPECT_TRUE(v >= 3 && v <= 30 && v % 3 == 0) << v;
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolsTest, TheRecordLookupTakesTheNameTurretAndASpriteFromTheArt) {
    StartPalettes();
    CInstance* b = NewButton(obj::deb_s, 0, 0);
    Var(b, iv::label) = "Tree 1";
    Var(b, iv::sprite_set) = 77;
    Perform(b, EVENT_OTHER, 10);  // no production file: nothing changes
    EXPECT_EQ(std::string(Var(b, iv::label).Get().Text()), "Tree 1");
    EXPECT_EQ(Real(b, iv::sprite_set), 77);
    struct Case {
        double art;
        double sprite;
    };
    for (const Case& c : {Case{3, spr::spr_dev_conyard},
                          {2.5, 77},
                          {-1, spr::test_inf},
                          {0, spr::test_inf},
                          {7, spr::test_inf},
                          {5, spr::spr_jet_1}}) {
        SCOPED_TRACE(c.art);
        WriteProduction({match_test::Record("First", {}),
                         match_test::Record("Gun Tower", {{3, c.art}, {47, 1}, {48, 2}, {52, 9}})});
        Var(b, iv::c_id) = 2;
        Var(b, iv::sprite_set) = 77;
        Perform(b, EVENT_OTHER, 10);
        EXPECT_EQ(std::string(Var(b, iv::label).Get().Text()), "Gun Tower");
        EXPECT_EQ(Real(b, iv::hasturret), 1);
        EXPECT_EQ(Real(b, iv::turrettype), 2);
        EXPECT_EQ(Real(b, iv::turret_offset_z), 9);
        EXPECT_EQ(Real(b, iv::id_check), 2);
        EXPECT_EQ(Real(b, iv::sprite_set), c.sprite);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace palettes_test
