// The whole sidebar drawn once through the room's frame drawing on the headless GL device, views 0
// to 2 side by side, compared with a reviewed image (SidebarDraw_golden.png beside this file;
// PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn, to review and put in its place when the
// drawing changes on purpose). The scene: two tabs with entries, a queued item with its band and
// time, a ready badge, a hovered row with its tooltip, and a minimap with units, a structure, a
// resource field, the main view's frame and a marker.
#include <memory>
#include <string>
#include <vector>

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
#include "game/sidebar/SidebarFixture.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Host/GLTestSupport.h"

using namespace wq;

namespace match_test {
namespace {

// View 0 (the map's corner with the tooltip), view 1 (the sidebar's top rows) and view 2 (the
// minimap), left to right.
constexpr int kWidth = 912, kHeight = 420;
constexpr double kMapX = 3000, kMapY = 2000;  // view 0's origin as the sidebar copied it

class SidebarGoldenTest : public SidebarTest {
protected:
    void TearDown() override {
        if (gl) End_Frame(false);
        SidebarTest::TearDown();  // resets every area while the GL device still stands
        gl.reset();
    }

    // The game's textures move from the recording device to the GL device: their device copies go,
    // the table serves its slots again on the new device.
    bool UseGLDevice() { return fixture::UseHeadlessGL(gl, kWidth, kHeight) && Start_Frame(); }

    static void Add(InstanceVar list, const Value& v) { Call(fn::ds_list_add, {Var(Bar(), list), v}); }
    struct Entry {
        double id;
        const char* cameo;
        int32_t icon;
        const char* name;
        double cost, hp, att, rof, ag, aa;
        const char* desc;
        double time, built, limit;
    };
    static void AddEntry(int tab, const Entry& e) {
        static const InstanceVar kLists[4][14] = {
#define TAB(n)                                                                                                 \
    {iv::real_##n, iv::cameo_##n, iv::icon_art_##n, iv::name_##n, iv::cost_##n, iv::hp_##n, iv::att_##n,       \
     iv::rof_##n, iv::ag_##n, iv::aa_##n, iv::string_##n, iv::time_##n, iv::built_##n, iv::buildlimit_##n}
            TAB(1), TAB(2), TAB(3), TAB(4),
#undef TAB
        };
        const InstanceVar* l = kLists[tab - 1];
        const Value values[14] = {e.id,  e.cameo, e.icon, e.name, e.cost,  e.hp,    e.att,
                                  e.rof, e.ag,    e.aa,   e.desc, e.time, e.built, e.limit};
        for (int k = 0; k < 14; ++k)
            Add(l[k], values[k]);
    }
    static void Bounds(CInstance* i) {
        Var(i, iv::my_bound_x1) = 1000;
        Var(i, iv::my_bound_x2) = 3560;
        Var(i, iv::my_bound_y1) = 500;
        Var(i, iv::my_bound_y2) = 3060;
    }
    static void SetView(int index, double x, double y, int w, int h, int port) {
        ::RoomView& v = CurrentRoom->views[index];
        v.enabled = true;
        v.xview = static_cast<float>(x);
        v.yview = static_cast<float>(y);
        v.wview = static_cast<float>(w);
        v.hview = static_cast<float>(h);
        v.xport = port;
        v.yport = 0;
        v.wport = w;
        v.hport = h;
        v.object = -1;
        v.surfaceId = -1;
    }
    // A 256 x 256 surface filled with `colour`, with a rectangle of `mark` over it.
    static double Picture(double colour, double alpha, double mark, std::initializer_list<double> rect) {
        const double surface = Call(fn::surface_create, {256, 256}).Real();
        Call(fn::surface_set_target, {surface});
        CallByName("draw_clear_alpha", {colour, alpha});
        Call(fn::draw_set_colour, {mark});
        std::vector<double> r(rect);
        Call(fn::draw_rectangle, {r[0], r[1], r[2], r[3], 0});
        Call(fn::surface_reset_target);
        return surface;
    }

    std::unique_ptr<GfxDevice> gl;
};

TEST_F(SidebarGoldenTest, TheSidebarsThreeViewsMatchTheReviewedImage) {
    if (!UseGLDevice()) GTEST_SKIP() << "no headless OpenGL (EGL surfaceless)";
    // Only the sidebar draws.
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i != Bar()) Slot(i, bv::visible) = 0;

    // The sidebar's column at the room's right edge, where its credits are centred.
    const double column = Slot(Bar(), bv::room_width).Real() - 256;
    Set(iv::get_xview2) = column;
    Set(iv::get_yview2) = 0;

    // The catalogue: structures in tab 1, infantry in tab 3; tab 4's war factory is missing.
    AddEntry(1, {1, "Barracks", spr::spr_barracks, "Barracks", 300, 800, 0, 0, 0, 0, " Trains infantry.", 600, 0,
                 1000000});
    AddEntry(1, {2, "Refinery", spr::spr_refinery, "Refinery", 2000, 900, 0, 0, 0, 0, " Processes ore.", 1800, 1, 3});
    AddEntry(3, {11, "Rifle", spr::sm_infantry1, "Rifleman", 100, 125, 15, 20, 1, 0, " Basic infantry.", 300, 0,
                 1000000});
    AddEntry(3, {12, "Rocket", spr::sm_infantry2, "Rocket Soldier", 300, 125, 40, 60, 1, 1,
                 " Fires rockets at ground and air targets alike; slow to reload.", 5400, 2, 10});
    Add(iv::queue_3, 11);
    Add(iv::queue_3, 11);
    Set(iv::building_3) = 1;
    Set(iv::timer_3) = "0:12";
    Add(iv::s_queue_1, 2);
    const double conyard = 700, barracks = 701;
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 0, 1, conyard});
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 1, 1, barracks});
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 2, 1, 702});
    Set(iv::fake_money) = 2499.7;
    Var(Controller(), iv::my_money) = 250;
    Set(iv::highlight_x) = 2;
    Set(iv::highlight_y) = 1;

    // The minimap: a green map with a river, the shroud's black corner; the main view at the map's
    // corner; a resource field, units of sides 1 and 3 (one selected), a 2 x 2 structure of side 2
    // and a point of interest.
    for (auto [v, value] : {std::pair{iv::side_bound_x1, 1000.0}, {iv::side_bound_x2, 3560.0},
                            {iv::side_bound_y1, 500.0}, {iv::side_bound_y2, 3060.0}})
        Set(v) = value;
    Set(iv::get_xview) = kMapX;
    Set(iv::get_yview) = kMapY;
    Set(iv::surf) = Picture(0x305020, 1, 0x906030, {0, 120, 255, 135});
    Set(iv::shroudsurf) = Picture(0, 0, 0, {200, 0, 255, 60});
    Set(iv::mmshow) = 1;
    Set(iv::draw_shroud) = 1;
    CInstance* field = Make(obj::obj_resource);
    Bounds(field);
    Var(field, iv::see_me) = 1;
    Var(field, iv::isx) = 1800;
    Var(field, iv::isy) = 1300;
    const struct {
        double isx, isy;
        int side, selected;
        double uid;
    } units[] = {{2000, 1500, 3, 0, 0}, {2100, 1550, 3, 1, 0}, {2600, 2300, 1, 0, 0}};
    for (const auto& u : units) {
        CInstance* unit = Place({.side = u.side, .selected = u.selected});
        Bounds(unit);
        Var(unit, iv::isx) = u.isx;
        Var(unit, iv::isy) = u.isy;
        Slot(unit, bv::visible) = 1;
    }
    CInstance* yard = Place({.side = 2, .str = 1, .cw = 2, .ch = 2});
    Bounds(yard);
    Slot(yard, bv::visible) = 0;
    Var(yard, iv::u_id) = conyard;
    Var(yard, iv::dis_x).Set(0, 3000);
    Var(yard, iv::dis_x).Set(1, 2968);
    Var(yard, iv::dis_y).Set(0, 1000);
    Var(yard, iv::dis_y).Set(1, 1016);
    CInstance* hall = Place({.side = 1, .str = 1, .fogged = 1});
    Bounds(hall);
    Slot(hall, bv::visible) = 0;
    Var(hall, iv::u_id) = barracks;
    CInstance* ctrl = Controller();
    Call(fn::ds_list_add, {Var(ctrl, iv::poi_x), 180});
    Call(fn::ds_list_add, {Var(ctrl, iv::poi_y), 200});
    Call(fn::ds_list_add, {Var(ctrl, iv::poi_frame), 4});
    Call(fn::ds_list_add, {Var(ctrl, iv::poi_col), 65535});

    // The frame: views 0, 1 and 2 one to one, side by side.
    for (::RoomView& v : CurrentRoom->views)
        v.enabled = false;
    CurrentRoom->enableViews = true;
    SetView(0, kMapX + 1300, kMapY + 300, 400, kHeight, 0);
    SetView(1, column, 290, 256, kHeight, 400);
    SetView(2, 0, 0, 256, kHeight, 656);  // the minimap is the top 256 rows
    g_Frame.appSurfaceDefaultWidth = g_Frame.appSurfaceWidth = kWidth;
    g_Frame.appSurfaceDefaultHeight = g_Frame.appSurfaceHeight = kHeight;
    DisplayState.clientWidth = kWidth;
    DisplayState.clientHeight = kHeight;
    DisplayState.colour = 0xFF000000u;
    g_D3D.keepAspect = true;
    DrawEventEnabled = true;
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);

    DrawRoom();
    GraphicsFlush();
    GfxSurface* back = nullptr;
    g_GfxDevice->GetBackBuffer(&back);
    std::vector<uint32_t> px = GL_ReadSurface(g_GfxDevice, back);
    back->Release();
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    golden::ExpectMatches(px, kWidth, kHeight, "../../game/sidebar/SidebarDraw_golden.png");
}

}  // namespace
}  // namespace match_test
