// Cameras, the legacy view follow and the mouse through views.
#include <gtest/gtest.h>

#include <cmath>

#include "Files/Function/Function_Table.h"
#include "Files/Function/Function_View.h"
#include "runner/Graphics/RoomDrawFixture.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

TEST(ViewCameras, ManagerIdsActiveCameraAndDestroy) {
    GR_View_ResetGlobals();
    CCamera* a = g_CM.CreateCamera();
    CCamera* b = g_CM.CreateCamera();
    CCamera* c = g_CM.CreateCamera();
    EXPECT_EQ(a->GetID(), 0);
    EXPECT_EQ(c->GetID(), 2);
    g_CM.SetActiveCamera(b->GetID());
    g_CM.SetActiveCamera(77);  // names no camera: unchanged
    EXPECT_EQ(g_CM.GetActiveCamera(), b);
    EXPECT_EQ(g_CM.DestroyCamera(1), 1);
    EXPECT_EQ(g_CM.GetActiveCamera(), nullptr);
    EXPECT_EQ(g_CM.DestroyCamera(1), -1);
    EXPECT_EQ(g_CM.GetCamera(2), c);             // order kept after the gap closes
    EXPECT_EQ(g_CM.CreateCamera()->GetID(), 3);  // ids are never reused
    GR_View_ResetGlobals();
}

TEST(ViewCameras, A2DCameraMapsItsRectangleOntoClipSpaceAndBack) {
    GR_View_ResetGlobals();
    CCamera* cam = g_CM.CreateCamera();
    cam->viewX = 100;
    cam->viewY = 50;
    cam->viewWidth = 640;
    cam->viewHeight = 480;
    cam->Build2DView(420, 290);
    EXPECT_TRUE(cam->Is2D());
    // The rectangle's right edge lands on clip x 1; the inverse brings clip (0, 0) back to the centre.
    float x = 740, y = 290, z = 0;
    Matrix_TransformPoint(cam->viewProjection, &x, &y, &z);
    EXPECT_NEAR(x, 1.0f, 1e-5);
    EXPECT_NEAR(y, 0.0f, 1e-5);
    float cx = 0, cy = 0, cz = 0;
    Matrix_TransformPoint(cam->invViewProjection, &cx, &cy, &cz);
    EXPECT_NEAR(cx, 420.0f, 1e-3);
    EXPECT_NEAR(cy, 290.0f, 1e-3);
    // A perspective term makes the camera 3-D.
    Matrix4 p = cam->projection;
    p.m[11] = 1.0f;
    cam->SetProjMat(p.m);
    EXPECT_FALSE(cam->Is2D());
    GR_View_ResetGlobals();
}

class ViewFollow : public RoomDrawTest {
protected:
    // A 1000 x 800 room with one instance of object 0 at (x, y).
    CLiveRoom* Room(int32_t x, int32_t y) {
        game.objects = {MakeObject("target")};
        gamedata::Room room = MakeRoom("rm", {{x, y, 0, 100001}});
        room.width = 1000;
        room.height = 800;
        game.rooms = {room};
        StartGame();
        return CurrentRoom;
    }
    static RoomView View(float x, float w, int32_t border, int32_t speed) {
        RoomView v;
        v.enabled = true;
        v.xview = x;
        v.wview = w;
        v.hview = 100;
        v.hborder = border;
        v.vborder = 0;
        v.hspeed = speed;
        v.object = 0;
        return v;
    }
};

TEST_F(ViewFollow, BorderSpeedAndRoomClampAsTable) {
    struct Case {
        const char* what;
        float x, w;
        int32_t border, speed;
        float expected;
    };
    // The target stands at x 500.
    const Case cases[] = {
        {"border of half the width or more centres", 0, 200, 100, -1, 400},
        {"target past the right border moves the view", 0, 200, 32, -1, 332},
        {"target inside the borders leaves the view", 400, 200, 32, -1, 400},
        {"speed 0 freezes the view", 0, 200, 32, 0, 0},
        {"speed limits each step", 0, 200, 32, 10, 10},
        {"view wider than the room ends at a negative x", 0, 1200, 32, -1, -200},
    };
    CLiveRoom* room = Room(500, 50);
    for (const Case& c : cases) {
        RoomView v = View(c.x, c.w, c.border, c.speed);
        GR_FollowRoomView(&v, room);
        EXPECT_EQ(v.xview, c.expected) << c.what;
    }
    // A target that is marked for deletion is not followed.
    Instance_FindById(100001)->marked = true;
    RoomView v = View(0, 200, 100, -1);
    GR_FollowRoomView(&v, room);
    EXPECT_EQ(v.xview, 0);
}

TEST_F(ViewFollow, MouseThroughTheLetterboxWithoutViews) {
    Room(0, 0);
    g_Frame.appSurfaceWidth = 640;
    g_Frame.appSurfaceHeight = 480;
    g_Frame.appSurfaceInUse = true;
    g_D3D.keepAspect = true;
    DisplayState.clientWidth = 1280;
    DisplayState.clientHeight = 720;
    CurrentRoom->width = 640;
    CurrentRoom->height = 480;
    int32_t x, y;
    Mouse_WindowToRoom(160, 0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Mouse_WindowToRoom(1119, 719, &x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
}

// Head-less there is no graphics device and so no application surface: the frame still places
// the views, and the pointer is read through them in window pixels.
TEST_F(ViewFollow, WithoutAnApplicationSurfaceThePointerIsReadInWindowPixels) {
    CLiveRoom* room = Room(0, 0);
    g_Frame.appSurfaceWidth = 0;
    g_Frame.appSurfaceHeight = 0;
    DisplayState.clientWidth = 1920;
    DisplayState.clientHeight = 1080;
    room->width = 12000;
    room->height = 9000;
    room->enableViews = true;
    RoomView& v = room->views[0];
    v.enabled = true;
    v.xport = 0;
    v.yport = 0;
    v.wport = 1920;
    v.hport = 1080;
    v.xview = 2688;
    v.yview = 4242;
    v.wview = 1920;
    v.hview = 1080;
    v.object = -1;
    GR_UpdateViews(0, 0);
    int32_t x, y;
    Mouse_WindowToRoom(960, 540, &x, &y);
    EXPECT_EQ(x, 3648);
    EXPECT_EQ(y, 4782);
    Mouse_WindowToRoom(0, 1079, &x, &y);
    EXPECT_EQ(x, 2688);
    EXPECT_EQ(y, 5321);
}

TEST_F(ViewFollow, OverlappingViewsTheHigherIndexWinsAndSurfaceViewsTakeNoPart) {
    CLiveRoom* room = Room(0, 0);
    g_Frame.appSurfaceWidth = 640;
    g_Frame.appSurfaceHeight = 480;
    DisplayState.clientWidth = 640;
    DisplayState.clientHeight = 480;
    room->enableViews = true;
    for (int i = 0; i < 3; ++i) {
        RoomView& v = room->views[i];
        v.enabled = true;
        v.xport = 0;
        v.yport = 0;
        v.wport = 640;
        v.hport = 480;
        v.wview = 640;
        v.hview = 480;
        v.object = -1;
    }
    room->views[0].xview = 0;
    room->views[1].xview = 1000;
    room->views[1].wview = 320;  // shows the room at half scale
    room->views[2].xview = 5000;
    room->views[2].surfaceId = 3;  // drawn into a surface: never under the mouse
    GR_UpdateViews(640, 480);
    int32_t x, y;
    Mouse_WindowToRoom(100, 40, &x, &y);
    EXPECT_EQ(x, 1050);
    EXPECT_EQ(y, 40);
    // Outside every view: seen through the lowest qualifying view.
    room->views[1].wview = 0;
    GR_UpdateViews(640, 480);
    Mouse_WindowToRoom(100, 40, &x, &y);
    EXPECT_EQ(x, 100);
    // Back to window pixels through view 0.
    Mouse_RoomToWindow(0, 100.4f, 40.6f, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 41);
}

}  // namespace

namespace {

using world::MakeObject;
using world::MakeRoom;

// Calls built-in `name` with real arguments (a string where `text` is given at index textAt).
double CallView(const char* name, std::vector<double> reals, int textAt = -1) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    BuiltinRoutine routine = nullptr;
    Function_GetInfo(id, nullptr, &routine, nullptr, nullptr);
    std::vector<ScriptValue> args(reals.size());
    for (size_t i = 0; i < reals.size(); ++i) {
        if (static_cast<int>(i) == textAt)
            ScriptValue_SetString(&args[i], "x");
        else
            ScriptValue_MakeReal(&args[i], reals[i]);
    }
    ScriptValue result{};
    routine(&result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    for (ScriptValue& a : args)
        ScriptValue_Release(&a);
    double out = result.Kind() == ValueKind::Real ? result.real : -999;
    ScriptValue_Release(&result);
    return out;
}

class ViewBuiltins : public RoomDrawTest {
protected:
    void SetUp() override {
        RoomDrawTest::SetUp();
        RegisterCameraBuiltins();
    }
};

TEST_F(ViewBuiltins, CameraCreateViewAndItsRefusals) {
    double id = CallView("camera_create_view", {0, 0, 640, 480});
    ASSERT_GE(id, 0);
    CCamera* c = g_CM.GetCamera(static_cast<int32_t>(id));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Is2D());
    EXPECT_EQ(c->speedX, -1.0f);
    EXPECT_EQ(c->borderX, 0.0f);
    float x = 0, y = 0, z = 0;
    Matrix_TransformPoint(c->invViewProjection, &x, &y, &z);
    EXPECT_NEAR(x, 320.0f, 1e-3);
    EXPECT_NEAR(y, 240.0f, 1e-3);
    int32_t before = g_CM.Count();
    EXPECT_EQ(CallView("camera_create_view", {0, 0, 640, 480}, 2), -1);  // a string among them
    EXPECT_EQ(g_CM.Count(), before);
    EXPECT_EQ(CallView("camera_destroy", {id}), -1);
    EXPECT_EQ(CallView("camera_get_view_x", {id}), -1);  // destroyed: the default result
    // camera_set_default with an unknown id keeps the old default.
    g_DefaultCameraID = g_CM.CreateCamera()->GetID();
    int32_t old = g_DefaultCameraID;
    CallView("camera_set_default", {999});
    EXPECT_EQ(CallView("camera_get_default", {}), old);
}

TEST_F(ViewBuiltins, ViewFieldsOfTheRunningRoomAndOutOfRangeIndices) {
    game.objects = {MakeObject("o")};
    game.rooms = {MakeRoom("rm")};
    StartGame();
    CallView("view_set_visible", {9, 1});  // outside 0..7: view 0
    EXPECT_TRUE(CurrentRoom->views[0].enabled);
    CallView("view_set_wport", {3, 200.5});  // rounded to nearest, halves to even
    EXPECT_EQ(CurrentRoom->views[3].wport, 200);
    EXPECT_EQ(CallView("view_get_wport", {3}), 200);
}

}  // namespace
