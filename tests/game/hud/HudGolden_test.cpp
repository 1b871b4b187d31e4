// A whole HUD frame drawn through the room's frame drawing on the headless GL device, once for
// view 0 and once for view 1, each compared with a reviewed image beside this file
// (HudFrame_view0_golden.png, HudFrame_view1_golden.png).
//
// To write both reviewed images anew after a change to the drawing, point PLOVIK_WRITE_GOLDEN at
// this folder (a folder, ending in "/": each test writes its own image there under its own name),
// then review them:
//
//   PLOVIK_WRITE_GOLDEN=$PWD/tests/game/hud/ build/test/tests/game_tests --gtest_filter='HudGolden*'
//
// The scene: view 0 scrolled to (5000, 1000); an order line and an order marker; a boxed notice and
// a caption; objective "A" in view and "K" pinned to the right edge; the scoreboard open with three
// sides; a selected aura unit, a repairing unit with outlines on, a selected primary war factory
// with its rally line, a hovered harvester with its bars and a flashing turreted unit; two
// superweapons, one "Ready" and one at "1:00"; a kind-1 and a kind-2 projectile over seen cells
// with the cosmetic generator seeded; the fade-in veil at 20; the message strip open with typed
// text and three chat lines. The room is cleared to a slate blue so the veil and the translucent
// bands show.
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"
#include "game/fixture/HeadlessGL.h"
#include "game/hud/HudFixture.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Host/GLTestSupport.h"

using namespace wq;

namespace match_test {
namespace {

constexpr double kVx = 5000, kVy = 1000;  // view 0's corner
constexpr uint32_t kClear = 0xFF3A4A60u;  // slate blue

class HudGoldenTest : public HudTest {
protected:
    void TearDown() override {
        if (gl) End_Frame(false);
        HudTest::TearDown();  // resets every area while the GL device still stands
        gl.reset();
    }

    // The game's textures move from the recording device to the GL device: their device copies go,
    // the table serves its slots again on the new device.
    bool UseGLDevice(int width, int height) { return fixture::UseHeadlessGL(gl, width, height) && Start_Frame(); }

    static void Add(CInstance* owner, InstanceVar list, const Value& v) {
        Call(fn::ds_list_add, {Var(owner, list), v});
    }
    static void Clear(CInstance* owner, InstanceVar list) { Call(fn::ds_list_clear, {Var(owner, list)}); }
    static double IsoX(double x, double y) { return 5888 + (x - y); }
    static double IsoY(double x, double y) { return -1952 + x / 2 + y / 2 - 16; }

    // A unit placed and drawn as the unit tests draw one: body sprite, no turret, flat on the ground.
    CInstance* Unit(double x, double y, double side, double body) {
        CInstance* u = AddUnit({.x = x, .y = y, .kind = 1, .side = side});
        const struct {
            InstanceVar v;
            double value;
        } values[] = {
            {iv::isx, IsoX(x, y)},
            {iv::isy, IsoY(x, y)},
            {iv::get_xview, kVx},
            {iv::get_yview, kVy},
            {iv::height, 0},
            {iv::floatbob, 0},
            {iv::real_offset, 0},
            {iv::base_height, 0},
            {iv::c_image, body},
            {iv::c_calc_angle, 4},
            {iv::ani_frame, 0},
            {iv::hasturret, 0},
            {iv::turret_image, spr::spr_turret_4},
            {iv::real_turret_rot, 4},
            {iv::turret_offset_x, 0},
            {iv::turret_offset_y, 0},
            {iv::turret_offset_z, 10},
            {iv::col, side == 1 ? 16744448.0 : 255.0},
            {iv::selected, 0},
            {iv::selectable, 1},
            {iv::outline_me, 0},
            {iv::colour_me, 0},
            {iv::canstealth, 0},
            {iv::pu_stealth, 0},
            {iv::vehicle, 1},
            {iv::str, 0},
            {iv::target, -4},
            {iv::chase, 0},
            {iv::iammoving, 0},
            {iv::inf_attack, 0},
            {iv::tar_x, 0},
            {iv::tar_y, 0},
            {iv::c_w, 1},
            {iv::c_h, 1},
            {iv::hp, 100},
            {iv::hpmax, 100},
            {iv::group, -1},
            {iv::hasaura, 0},
            {iv::isrepairing, 0},
            {iv::flash_alt, 0},
            {iv::harvester, 0},
            {iv::conyard, 0},
            {iv::barracks, 0},
            {iv::warfac, 0},
            {iv::hpmod, 0},
            {iv::regen, 0},
            {iv::time_pu_health, 0},
            {iv::time_pu_stealth, 0},
        };
        for (const auto& v : values)
            Var(u, v.v) = v.value;
        Slot(u, bv::visible) = 1;
        return u;
    }

    void BuildScene() {
        Random_SetStreamSeed(RandomStream::Simulation, 2101988);
        Random_SetStreamSeed(RandomStream::Cosmetic, 79);
        PlaceViewZero(kVx, kVy);
        CInstance* ctrl = Controller();
        Var(ctrl, iv::my_state) = 0;
        Var(ctrl, iv::paused) = 0;
        Var(ctrl, iv::disable_tab_temp) = 0;
        Var(Console(), iv::g_outline) = 1;

        // Units, on cell centres of the map.
        CInstance* aura = Unit(3408, 3408, 1, spr::tank_1_i);
        Var(aura, iv::selected) = 1;
        Var(aura, iv::hasaura) = 1;
        Var(aura, iv::auraradius) = 96;
        Var(aura, iv::line_div) = 12;
        const double spokes[3][2] = {{0, 0.6}, {40, 0.35}, {80, 0.15}};
        for (const auto& spoke : spokes) {
            Add(aura, iv::aura_angle, spoke[0]);
            Add(aura, iv::aura_alpha, spoke[1]);
            Add(aura, iv::aura_xorigin, 3408);
            Add(aura, iv::aura_yorigin, 3408);
            Add(aura, iv::aura_xreach, 3408 + 96 * std::cos(spoke[0] * M_PI / 180));
            Add(aura, iv::aura_yreach, 3408 - 96 * std::sin(spoke[0] * M_PI / 180));
        }

        CInstance* repairing = Unit(3600, 3408, 1, spr::tank_1_i);
        Var(repairing, iv::isrepairing) = 1;
        Var(repairing, iv::spanner_rot) = 25;

        CInstance* factory = Unit(3216, 3600, 1, spr::spr_warfac);
        Var(factory, iv::str) = 1;
        Var(factory, iv::vehicle) = 0;
        Var(factory, iv::warfac) = 1;
        Var(factory, iv::selected) = 1;
        Var(factory, iv::c_w) = 2;
        Var(factory, iv::c_h) = 2;
        Var(factory, iv::tar_x) = 16;
        Var(factory, iv::tar_y) = 16;
        Var(factory, iv::u_id) = 901;
        Var(factory, iv::rally_x) = 3440;
        Var(factory, iv::rally_y) = 3760;
        Var(factory, iv::hp) = 640;
        Var(factory, iv::hpmax) = 800;
        Call(fn::ds_grid_set, {Of(obj::sidebar, iv::primaries).Get(), 2, 1, 901});

        CInstance* harvester = Unit(3792, 3408, 1, spr::spr_harvester);
        Var(harvester, iv::harvester) = 1;
        Var(harvester, iv::harvester_tank) = 60;
        Var(harvester, iv::harvester_tank_max) = 100;
        Var(harvester, iv::hp) = 70;
        Var(harvester, iv::group) = 3;
        // The pointer over the harvester's cell.
        PointAt(IsoX(3792, 3408), IsoY(3792, 3408));
        EXPECT_NEAR(Slot(ctrl, bv::mouse_x).Get().Real(), IsoX(3792, 3408), 1);
        EXPECT_NEAR(Slot(ctrl, bv::mouse_y).Get().Real(), IsoY(3792, 3408), 1);

        CInstance* flashing = Unit(3312, 3888, 2, spr::tank_1_i);
        Var(flashing, iv::flash_alt) = 1;
        Var(flashing, iv::hasturret) = 1;

        // Two superweapons of the local side, off the view: one ready, one a minute from ready.
        CInstance* ready = Unit(300, 300, 1, spr::spr_launchpad);
        CInstance* charging = Unit(364, 300, 1, spr::spr_launchpad);
        for (CInstance* u : {ready, charging})
            Slot(u, bv::visible) = 0;
        Var(ready, iv::rof_i) = 0;
        Var(charging, iv::rof_i) = 3600;
        for (InstanceVar list :
             {iv::superweapon_list, iv::superweapon_ico, iv::superweapon_selected, iv::x_flash_alpha})
            Clear(ctrl, list);
        Add(ctrl, iv::superweapon_list, ready->id);
        Add(ctrl, iv::superweapon_list, charging->id);
        Add(ctrl, iv::superweapon_ico, spr::spr_launchpad);
        Add(ctrl, iv::superweapon_ico, spr::spr_launchpad);
        Add(ctrl, iv::superweapon_selected, 1);
        Add(ctrl, iv::superweapon_selected, 0);
        Add(ctrl, iv::x_flash_alpha, 0.5);
        Add(ctrl, iv::x_flash_alpha, 0);

        // An order line from the aura unit, green, and an order marker four frames in.
        Add(ctrl, iv::dest_x, kVx + 1500);
        Add(ctrl, iv::dest_y, kVy + 250);
        Add(ctrl, iv::inst_line_list, aura->id);
        Add(ctrl, iv::alpha_line, 1);
        Add(ctrl, iv::dest_colour, 65280);
        Add(ctrl, iv::marker_x, kVx + 1400);
        Add(ctrl, iv::marker_y, kVy + 800);
        Add(ctrl, iv::marker_type, spr::spr_land_move);
        Add(ctrl, iv::marker_frame, 4);

        // A boxed notice and a caption.
        Add(ctrl, iv::ui_display_type, 0);
        Add(ctrl, iv::ui_display_string, "Reinforcements have arrived at the northern ridge.");
        Add(ctrl, iv::ui_display_life, 100);
        Add(ctrl, iv::ui_display_type, 1);
        Add(ctrl, iv::ui_display_string, "Mission 3: Hold the bridge");
        Add(ctrl, iv::ui_display_life, 100);

        // Objective A in the view, K far right of it (pinned to the edge).
        const struct {
            double x, y, num;
        } objectives[] = {{kVx + 700, kVy + 300, 1}, {kVx + 4000, kVy + 500, 11}};
        for (const auto& o : objectives) {
            Add(ctrl, iv::obj_x, o.x);
            Add(ctrl, iv::obj_y, o.y);
            Add(ctrl, iv::obj_num, o.num);
            Add(ctrl, iv::obj_type, -4);
        }

        // The scoreboard open on three sides: the neutral side and two players.
        Var(ctrl, iv::tab_bar_real) = 0;
        const struct {
            const char* name;
            double state, destroyed, lost, credits, status, score, ping;
        } rows[] = {{"", 0, 0, 0, 0, 0, 0, 0},
                    {"Alice", 0, 12, 3, 5000, 3, 1500, 16},
                    {"Bob", 1, 3, 12, 250, 0, 200, 48}};
        const InstanceVar lists[] = {iv::player_name_list, iv::player_state, iv::destroyed_list,
                                     iv::loss_list,        iv::credit_list,  iv::status_list,
                                     iv::score_list,       iv::ping_list};
        for (InstanceVar list : lists)
            Clear(ctrl, list);
        for (const auto& r : rows) {
            const Value values[] = {r.name,    r.state,  r.destroyed, r.lost,
                                    r.credits, r.status, r.score,     r.ping};
            for (size_t k = 0; k < std::size(lists); ++k)
                Add(ctrl, lists[k], values[k]);
        }

        // A kind-1 and a kind-2 projectile in flight over seen cells.
        const struct { double x, y, kind; } shots[] = {{3500, 3300, 1}, {3700, 3600, 2}};
        for (const auto& shot : shots) {
            CInstance* p = AddProjectile(shot.x, shot.y);
            Var(p, iv::proj_id) = shot.kind;
            Var(p, iv::height_temp_apply) = 40;
            Var(p, iv::calc_dir) = 0;
            Slot(p, bv::visible) = 0;  // only its glow
            Call(fn::ds_grid_set,
                 {Var(ctrl, iv::fog_grid), static_cast<int>(shot.x / 32), static_cast<int>(shot.y / 32), 1});
        }

        Var(ctrl, iv::fade_in) = 20;

        // The strip open, a line typed with the cursor showing, three chat lines.
        Var(ctrl, iv::message_on) = 1;
        Var(ctrl, iv::message_target) = 32;
        Var(ctrl, iv::message_real) = 32;
        Var(ctrl, iv::append_message) = 1;
        Slot(ctrl, bv::keyboard_string) = "gg, well played";
        Clear(ctrl, iv::chat_player);
        Clear(ctrl, iv::chat_string);
        const struct {
            double side;
            const char* text;
        } chat[] = {
            {1, "Attack at dawn."}, {2, "Ready when you are."}, {0, "A superweapon has been detected."}};
        for (const auto& line : chat) {
            Add(ctrl, iv::chat_player, line.side);
            Add(ctrl, iv::chat_string, line.text);
        }
    }

    // One frame through the room's frame drawing with only `view` shown, its port at the frame's
    // corner, the frame the size of the view.
    std::vector<uint32_t> DrawFrame(int32_t view, int width, int height) {
        // Only the HUD's controller and the units draw; projectiles show their glow only.
        for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
            if (i->object_index != obj::ingame_sys && i->object_index != obj::test_u)
                Slot(i, bv::visible) = 0;
        for (int32_t k = 0; k < 8; ++k)
            CurrentRoom->views[k].enabled = k == view;
        CurrentRoom->enableViews = true;
        ::RoomView& v = CurrentRoom->views[view];
        v.xport = 0;
        v.yport = 0;
        v.wport = width;
        v.hport = height;
        v.object = -1;
        v.surfaceId = -1;
        g_Frame.appSurfaceDefaultWidth = g_Frame.appSurfaceWidth = width;
        g_Frame.appSurfaceDefaultHeight = g_Frame.appSurfaceHeight = height;
        DisplayState.clientWidth = width;
        DisplayState.clientHeight = height;
        DisplayState.colour = kClear;
        g_D3D.keepAspect = true;
        DrawEventEnabled = true;
        CurrentRoom->showColour = true;
        CurrentRoom->colour = 0x604A3A;  // the clear colour as blue-green-red
        GR_D3D_Clear(kClear, 1.0f, 0, 7);

        DrawRoom();
        GraphicsFlush();
        GfxSurface* back = nullptr;
        g_GfxDevice->GetBackBuffer(&back);
        std::vector<uint32_t> px = GL_ReadSurface(g_GfxDevice, back);
        back->Release();
        return px;
    }

    // PLOVIK_WRITE_GOLDEN naming a folder: the frame is written there under its reviewed name.
    static void WriteIfAsked(const std::vector<uint32_t>& px, int width, int height,
                             const std::string& name) {
        const char* out = getenv("PLOVIK_WRITE_GOLDEN");
        struct stat st {};
        if (!out || stat(out, &st) != 0 || !S_ISDIR(st.st_mode)) return;
        std::string dir = out;
        if (dir.back() != '/') dir += '/';
        golden::WritePNG(dir + name, px, width, height);
    }

    void ExpectTheReviewedImage(int32_t view, int width, int height, const std::string& name) {
        if (!UseGLDevice(width, height)) GTEST_SKIP() << "no headless OpenGL (EGL surfaceless)";
        BuildScene();
        errors.clear();
        const std::vector<uint32_t> px = DrawFrame(view, width, height);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        WriteIfAsked(px, width, height, name);
        golden::ExpectMatches(px, width, height, "../../game/hud/" + name);
    }

    std::unique_ptr<GfxDevice> gl;
};

TEST_F(HudGoldenTest, TheWholeHudInViewZeroMatchesTheReviewedImage) {
    ExpectTheReviewedImage(0, 1920, 1080, "HudFrame_view0_golden.png");
}

TEST_F(HudGoldenTest, TheHudsCallForViewOneMatchesTheReviewedImage) {
    ExpectTheReviewedImage(1, 256, 1080, "HudFrame_view1_golden.png");
}

}  // namespace
}  // namespace match_test
