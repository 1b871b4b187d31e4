// The event phases of a step, each on a small loaded world.
#include <gtest/gtest.h>

#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Instance.h"
#include "Files/IAP/IAP.h"
#include "Files/IO/IO_Display.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Run_TestSupport.h"

namespace {
using world::MakeObject;
using world::MakeRoom;
using Lines = std::vector<std::string>;

TEST_F(PhaseTest, AlarmsCountDownAndFireAtZero) {
    game.objects = {MakeObject("a", -1, {{EVENT_ALARM, 0, {0}}, {EVENT_ALARM, 3, {1}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}, {0, 0, 0, 100002}})};
    Record(0, "alarm0");
    Record(1, "alarm3");
    StartGame();
    CInstance* a = Instance_FindById(100001);
    CInstance* b = Instance_FindById(100002);
    a->alarm[0] = 1;
    a->alarm[3] = 2;
    b->alarm[0] = 0;

    Phase_Alarms();
    EXPECT_EQ(TakeLog(), Lines{"alarm0 100001"});
    EXPECT_EQ(a->alarm[0], 0);
    EXPECT_EQ(b->alarm[0], -1) << "an alarm of 0 runs out without its event";
    Phase_Alarms();
    EXPECT_EQ(TakeLog(), Lines{"alarm3 100001"});
    EXPECT_EQ(a->alarm[0], -1);
    Phase_Alarms();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhaseTest, InstancesMadeDuringAPhaseWaitForTheNextOne) {
    game.objects = {MakeObject("spawner", -1, {{EVENT_STEP, 0, {0}}, {EVENT_STEP, 1, {1}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    int made = 0;
    world::Handlers()[0] = [&](CInstance* self, CInstance*) {
        Log().push_back("step " + std::to_string(self->id));
        if (made++ == 0) Instance_Create(0, 5, 5);
    };
    world::Handlers()[1] = [&](CInstance* self, CInstance*) {
        Log().push_back("begin " + std::to_string(self->id));
        if (made == 1) {
            ++made;
            Instance_Create(0, 5, 5);
        }
    };
    StartGame();

    Phase_Step(0);
    EXPECT_EQ(TakeLog(), Lines{"step 100001"});
    const int32_t second = Room_LastInstanceId;
    // The instance made during the begin step gets the normal step of the same game step.
    Phase_Step(1);
    const int32_t third = Room_LastInstanceId;
    Phase_Step(0);
    EXPECT_EQ(TakeLog(), (Lines{"begin 100001", "begin " + std::to_string(second), "step 100001",
                                "step " + std::to_string(second), "step " + std::to_string(third)}));
}

TEST_F(PhaseTest, OutsideRoomFiresOnceAndBoundaryEveryStep) {
    game.objects = {MakeObject("w", -1, {{EVENT_OTHER, 0, {0}}, {EVENT_OTHER, 1, {1}}})};
    game.rooms = {MakeRoom("rm", {{-10, 10, 0, 100001}})};
    Record(0, "outside");
    Record(1, "boundary");
    StartGame();
    for (int i = 0; i < 3; ++i)
        Phase_Other();
    EXPECT_EQ(TakeLog(), (Lines{"outside 100001", "boundary 100001", "boundary 100001", "boundary 100001"}));

    // Coming back in clears the flag; leaving again fires again.
    CInstance* w = Instance_FindById(100001);
    w->SetPosition(10, 10);
    Phase_Other();
    EXPECT_TRUE(TakeLog().empty());
    w->SetPosition(700, 10);
    Phase_Other();
    EXPECT_EQ(TakeLog(), (Lines{"outside 100001", "boundary 100001"}));
}

TEST_F(PhaseTest, RoomEdgesTestTheBoxOfShapedInstancesAndThePointOfOthers) {
    struct Case {
        float x, y;
        bool shaped;
        bool outside, boundary;
    };
    const Case cases[] = {
        {-8, 10, true, false, true},      // box -8..7 straddles the left edge
        {-16, 10, true, true, true},      // box -16..-1 wholly left of the room
        {0, 0, true, false, false},       // box 0..15 inside
        {632, 470, true, false, true},    // box reaches 647 and 485
        {640, 480, false, false, false},  // a point on the far corner is inside
        {640.5f, 10, false, true, true},
    };
    game.objects = {MakeObject("w", -1, {{EVENT_OTHER, 0, {0}}, {EVENT_OTHER, 1, {1}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    Record(0, "outside");
    Record(1, "boundary");
    StartGame();
    CInstance* w = Instance_FindById(100001);
    for (const Case& c : cases) {
        w->outsideRoom = false;
        w->SetSpriteIndex(c.shaped ? 0 : -1);
        w->SetPosition(c.x, c.y);
        Phase_Other();
        Lines expected;
        if (c.outside) expected.push_back("outside 100001");
        if (c.boundary) expected.push_back("boundary 100001");
        EXPECT_EQ(TakeLog(), expected) << c.x << "," << c.y;
    }
}

TEST_F(PhaseTest, ViewsRaiseOutsideAndBoundaryPerVisibleView) {
    game.objects = {MakeObject(
        "w", -1,
        {{EVENT_OTHER, 40, {0}}, {EVENT_OTHER, 41, {1}}, {EVENT_OTHER, 50, {2}}, {EVENT_OTHER, 51, {3}}})};
    gamedata::Room room = MakeRoom("rm", {{100, 100, 0, 100001}});
    room.enableViews = true;
    gamedata::RoomView v0;
    v0.enabled = true;
    v0.wview = 200;
    v0.hview = 200;
    gamedata::RoomView v1 = v0;
    v1.enabled = false;  // a view that is not visible raises nothing
    room.views = {v0, v1};
    game.rooms = {room};
    Record(0, "outside view 0");
    Record(1, "outside view 1");
    Record(2, "boundary view 0");
    Record(3, "boundary view 1");
    StartGame();
    CInstance* w = Instance_FindById(100001);
    w->SetSpriteIndex(0);
    Phase_Other();
    EXPECT_TRUE(TakeLog().empty());
    w->SetPosition(190, 100);  // box 190..205 crosses the view's right edge
    Phase_Other();
    EXPECT_EQ(TakeLog(), Lines{"boundary view 0 100001"});
    w->SetPosition(300, 100);
    Phase_Other();
    Phase_Other();
    EXPECT_EQ(TakeLog(), (Lines{"outside view 0 100001", "boundary view 0 100001", "outside view 0 100001",
                                "boundary view 0 100001"}));
}

TEST_F(PhaseTest, KeyboardEventsForKeysAndForNoneOrAny) {
    game.objects = {MakeObject("k", -1,
                               {{EVENT_KEYBOARD, 0, {0}},
                                {EVENT_KEYBOARD, 1, {1}},
                                {EVENT_KEYBOARD, 65, {2}},
                                {EVENT_KEYPRESS, 65, {3}},
                                {EVENT_KEYRELEASE, 65, {4}},
                                {EVENT_KEYPRESS, 1, {5}},
                                {EVENT_KEYRELEASE, 0, {6}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    const char* labels[] = {"no key",     "any key",     "A held",       "A pressed",
                            "A released", "any pressed", "none released"};
    for (int i = 0; i < 7; ++i)
        Record(i, labels[i]);
    StartGame();

    Phase_Keyboard();
    Phase_Keyboard();
    EXPECT_EQ(TakeLog(),
              (Lines{"no key 100001", "none released 100001", "no key 100001", "none released 100001"}));

    IO_KeyTables.down[65] = IO_KeyTables.pressed[65] = 1;
    Phase_Keyboard();
    EXPECT_EQ(TakeLog(), (Lines{"A held 100001", "A pressed 100001", "any key 100001", "any pressed 100001",
                                "none released 100001"}));

    IO_KeyTables.down[65] = IO_KeyTables.pressed[65] = 0;
    IO_KeyTables.released[65] = 1;
    Phase_Keyboard();
    EXPECT_EQ(TakeLog(), (Lines{"A released 100001", "no key 100001"}));
}

class MousePhase : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        Platform_Set(&platform);
        Window_CreateMain(640, 480);
        Window_BringToFront();
        MouseX() = MouseY() = 0;
    }
    // The mouse of the step's input, in window pixels.
    static int32_t& MouseX() { return IO_Step.mouseX[0]; }
    static int32_t& MouseY() { return IO_Step.mouseY[0]; }
    HeadlessPlatform platform;
};

TEST_F(MousePhase, ButtonsUnderTheMouseGlobalButtonsEnterAndLeave) {
    gamedata::Object m = MakeObject("m", -1,
                                    {{EVENT_MOUSE, 0, {0}},
                                     {EVENT_MOUSE, 3, {1}},
                                     {EVENT_MOUSE, 4, {2}},
                                     {EVENT_MOUSE, 10, {3}},
                                     {EVENT_MOUSE, 11, {4}},
                                     {EVENT_MOUSE, 50, {5}},
                                     {EVENT_MOUSE, 60, {6}},
                                     {EVENT_MOUSE, 12, {7}}});
    game.objects = {m};
    game.rooms = {MakeRoom("rm", {{100, 100, 0, 100001}, {300, 300, 0, 100002}})};
    const char* labels[] = {"left",  "no button",   "left pressed", "enter",
                            "leave", "global left", "wheel up",     "global pressed"};
    for (int i = 0; i < 8; ++i)
        Record(i, labels[i]);
    StartGame();
    Instance_FindById(100001)->SetSpriteIndex(0);
    Instance_FindById(100002)->SetSpriteIndex(0);
    ASSERT_TRUE(window_get_visible());

    Phase_Mouse();  // over nothing: no event, and no leave for instances never entered
    EXPECT_TRUE(TakeLog().empty());

    MouseX() = MouseY() = 105;
    Phase_Mouse();
    EXPECT_EQ(TakeLog(), (Lines{"no button 100001", "enter 100001"}));
    EXPECT_EQ(PhaseMouseX, 105);
    EXPECT_EQ(PhaseMousePreviousX, 0);

    IO_Step.buttonDown[0] = IO_Step.buttonPressed[0] = 1;
    IO_Step.wheelUp[0] = 1;
    Phase_Mouse();
    EXPECT_EQ(TakeLog(), (Lines{"left 100001", "global left 100001", "global left 100002",
                                "left pressed 100001", "global pressed 100001", "global pressed 100002",
                                "wheel up 100001", "wheel up 100002"}));

    IO_ResetState();
    MouseX() = 0;
    Phase_Mouse();
    EXPECT_EQ(TakeLog(), Lines{"leave 100001"});

    // Nothing while the window is not visible.
    platform.visible = false;
    MouseX() = 105;
    Phase_Mouse();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(MousePhase, TheMouseIsSeenThroughView0) {
    game.objects = {MakeObject("m", -1, {{EVENT_MOUSE, 4, {0}}})};
    game.rooms = {MakeRoom("rm", {{110, 60, 0, 100001}})};
    Record(0, "left pressed");
    StartGame();
    Instance_FindById(100001)->SetSpriteIndex(0);
    // View 0 shows the room from (100, 50) on a port covering the window, as last drawn.
    CLiveRoom* room = CurrentRoom;
    room->enableViews = true;
    RoomView& v = room->views[0];
    v.enabled = true;
    v.xview = 100;
    v.yview = 50;
    v.wview = v.wport = 640;
    v.hview = v.hport = 480;
    v.xport = v.yport = 0;
    v.object = -1;
    g_Frame.appSurfaceWidth = 640;
    g_Frame.appSurfaceHeight = 480;
    DisplayState.clientWidth = 640;
    DisplayState.clientHeight = 480;
    GR_UpdateViews(640, 480);
    IO_Step.buttonPressed[0] = 1;

    MouseX() = 110;  // the instance's room position, but over the room's (210, 110)
    MouseY() = 60;
    Phase_Mouse();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(PhaseMouseX, 210);
    EXPECT_EQ(PhaseMouseY, 110);

    MouseX() = 10;
    MouseY() = 10;
    Phase_Mouse();
    EXPECT_EQ(TakeLog(), Lines{"left pressed 100001"});
    EXPECT_EQ(PhaseMouseX, 110);
    EXPECT_EQ(PhaseMouseY, 60);
}

// Until gamepads are built (Gamepad.h) no joystick is ever connected: a rescan finds none and the
// joystick events never run.
TEST_F(PhaseTest, WithoutJoysticksTheJoystickEventsNeverRun) {
    game.objects = {MakeObject(
        "j", -1,
        {{EVENT_MOUSE, 21, {0}}, {EVENT_MOUSE, 22, {1}}, {EVENT_MOUSE, 23, {2}}, {EVENT_MOUSE, 17, {3}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    Record(0, "button 1");
    Record(1, "button 2");
    Record(2, "button 3");
    Record(3, "right");
    StartGame();
    JoystickPresence = 3;  // a stale presence is dropped by the scan
    JoystickRescanRequested = true;
    Phase_Joystick();
    Phase_Joystick();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(JoystickPresence, 0u);
    EXPECT_FALSE(JoystickRescanRequested);
}

TEST_F(PhaseTest, AsyncEventsSeeTheirMapWhichGoesAfterwards) {
    game.objects = {
        MakeObject("n", -1, {{EVENT_OTHER, 62, {0}}, {EVENT_OTHER, 65, {1}}, {EVENT_OTHER, 66, {2}}})};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}})};
    int32_t seen = -2;
    world::Handlers()[0] = [&](CInstance*, CInstance*) { seen = AsyncLoadMap; };
    Record(1, "65");
    Record(2, "store");
    StartGame();

    int32_t map = -1;
    EXPECT_EQ(HTTP_BuildProgressMap(7, "http://x/", 100, 40, &map), 62);
    ASSERT_NE(DsMap_Get(map), nullptr);
    Async_Deliver(62, map);
    EXPECT_EQ(seen, map);
    EXPECT_EQ(DsMap_Get(map), nullptr);
    EXPECT_EQ(AsyncLoadMap, -1);

    // 65 is not an event this phase raises; store answers (66) come from their own queue and go
    // to the game once each, whatever HandleAsyncEvent accepts.
    HandleAsyncEvent(65);
    HandleAsyncEvent(66);
    HandleAsync();
    EXPECT_TRUE(TakeLog().empty());
    IAP_PostStatus(-1);
    HandleAsync();
    EXPECT_EQ(TakeLog(), Lines{"store 100001"});
    HandleAsync();
    EXPECT_TRUE(TakeLog().empty());
    DataStructures_Reset();
}

}  // namespace
