// Instances following paths: path_start's checks and placement, one step along a path with each
// end action, and paths in the whole step (the end-of-path event and the solid push-back).
#include <gtest/gtest.h>

#include <cmath>

#include "Files/Function/Function_Instance.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "runner/Run/Run_TestSupport.h"

namespace {
using world::MakeObject;
using world::MakeRoom;
using Lines = std::vector<std::string>;

// An open straight path from (`x0`, 0) to (`x0` + `dx`, 0), every point at `speed` percent.
int32_t AddLine(float x0, float dx, float speed = 100.0f) {
    const int32_t index = Path_Add();
    CPath* p = Path_Get(index);
    p->SetClosed(false);
    p->AddPoint(x0, 0.0f, speed);
    p->AddPoint(x0 + dx, 0.0f, speed);
    return index;
}

class PathFollowing : public PhaseTest {
protected:
    // One instance of an object with no events, at (50, 50).
    CInstance* Start() {
        game.objects = {MakeObject("o")};
        game.rooms = {MakeRoom("rm", {{50, 50, 0, 100001}})};
        StartGame();
        return Instance_FindById(100001);
    }
};

TEST_F(PathFollowing, StartPathChecksThePathSpeedAndScale) {
    struct Case {
        const char* what;
        int32_t path;  // 0: line of 100 from x 10; 1: one point (length 0); 9: none
        float speed, scale;
        bool relative;
        int32_t index;  // path_index after
        float position, pathSpeed, x, y, originX, originY;
    };
    // The fields a call leaves untouched keep the values set before it (speed 7, scale 3, at 50,50).
    const Case cases[] = {
        {"negative path", -4, 5, 1, true, -4, 0.5f, 7, 50, 50, 0, 0},
        {"missing path", 9, 5, 1, true, -1, 0.5f, 7, 50, 50, 0, 0},
        {"length 0", 1, 5, 1, true, -1, 0.5f, 7, 50, 50, 0, 0},
        {"negative scale", 0, 5, -1, true, -1, 0, 5, 50, 50, 0, 0},
        {"relative", 0, 5, 2, true, 0, 0, 5, 50, 50, 50, 50},
        {"relative, backwards", 0, -5, 2, true, 0, 1, -5, 50, 50, 50, 50},
        {"absolute", 0, 5, 2, false, 0, 0, 5, 10, 0, 10, 0},
        {"absolute, backwards", 0, -5, 2, false, 0, 1, -5, 110, 0, 10, 0},
    };
    CInstance* o = Start();
    AddLine(10, 100);
    const int32_t dot = Path_Add();
    Path_Get(dot)->AddPoint(3, 3, 100);
    for (const Case& c : cases) {
        o->SetPosition(50, 50);
        o->path_index = 5;
        o->path_position = 0.5f;
        o->path_speed = 7;
        o->path_scale = 3;
        o->pathXStart = o->pathYStart = 0;
        o->path_orientation = 0;
        o->path_endaction = 0;
        o->StartPath(c.path, c.speed, c.scale, 45, c.relative, 2);
        EXPECT_EQ(o->path_index, c.index) << c.what;
        EXPECT_EQ(o->path_position, c.position) << c.what;
        EXPECT_EQ(o->path_speed, c.pathSpeed) << c.what;
        EXPECT_EQ(o->x, c.x) << c.what;
        EXPECT_EQ(o->y, c.y) << c.what;
        EXPECT_EQ(o->pathXStart, c.originX) << c.what;
        EXPECT_EQ(o->pathYStart, c.originY) << c.what;
        const bool started = c.index >= 0;
        EXPECT_EQ(o->path_orientation, started ? 45.0f : 0.0f) << c.what;
        EXPECT_EQ(o->path_endaction, started ? 2 : 0) << c.what;
        EXPECT_EQ(o->path_scale, c.path == 0 ? c.scale : 3.0f) << c.what;
    }
}

TEST_F(PathFollowing, EndActionsAtTheEndsOfAnOpenPath) {
    struct Case {
        const char* what;
        int32_t action;
        float position, pathSpeed;  // before the step
        bool ended;
        int32_t index;
        float positionAfter, pathSpeedAfter, originX, originY, x, y;
    };
    // Line from (0,0) to (100,0), origin (10, 20), orientation 90, scale 2: position p is at
    // (10, 20 - 200 p); a step of 6 pixels moves 0.03 of the path.
    const Case cases[] = {
        {"stop", 0, 0.99f, 6, true, 0 - 1, 1, 6, 10, 20, 10, -180},
        {"restart", 1, 0.99f, 6, true, 0, 0.02f, 6, 10, 20, 10, 16},
        {"restart backwards", 1, 0.01f, -6, true, 0, 0.98f, -6, 10, 20, 10, -176},
        {"continue", 2, 0.99f, 6, true, 0, 0.02f, 6, 10, -180, 10, -184},
        {"continue backwards", 2, 0.01f, -6, true, 0, 0.98f, -6, 10, 220, 10, 24},
        {"reverse", 3, 0.99f, 6, true, 0, 0.98f, -6, 10, 20, 10, -176},
        {"reverse backwards", 3, 0.01f, -6, true, 0, 0.02f, 6, 10, 20, 10, 16},
        {"unknown action stops", 7, 0.99f, 6, true, -1, 1, 6, 10, 20, 10, -180},
        {"speed 0 at an end", 0, 1, 0, false, 0, 1, 0, 10, 20, 10, -180},
        {"unknown action, speed 0", 7, 1, 0, false, -1, 1, 0, 10, 20, 10, -180},
        {"inside the path", 0, 0.5f, 6, false, 0, 0.53f, 6, 10, 20, 10, -86},
    };
    CInstance* o = Start();
    const int32_t line = AddLine(0, 100);
    for (const Case& c : cases) {
        o->SetPosition(0, 0);
        o->StartPath(line, c.pathSpeed, 2, 90, true, c.action);
        o->pathXStart = 10;
        o->pathYStart = 20;
        o->path_position = c.position;
        EXPECT_EQ(o->AdvancePath(), c.ended) << c.what;
        EXPECT_EQ(o->path_index, c.index) << c.what;
        EXPECT_NEAR(o->path_position, c.positionAfter, 1e-5) << c.what;
        EXPECT_EQ(o->path_speed, c.pathSpeedAfter) << c.what;
        EXPECT_NEAR(o->pathXStart, c.originX, 1e-3) << c.what;
        EXPECT_NEAR(o->pathYStart, c.originY, 1e-3) << c.what;
        EXPECT_NEAR(o->x, c.x, 1e-3) << c.what;
        EXPECT_NEAR(o->y, c.y, 1e-3) << c.what;
    }
}

TEST_F(PathFollowing, AStepLeavesTheDirectionOfTheMoveAndNoSpeed) {
    CInstance* o = Start();
    const int32_t line = AddLine(0, 100);
    o->SetSpeed(4);
    o->SetDirection(180);
    // Orientation 90, scale 2: a move of 5 along the path is 10 pixels straight up.
    o->StartPath(line, 10, 2, 90, true, 0);
    EXPECT_FALSE(o->AdvancePath());
    EXPECT_FLOAT_EQ(o->path_position, 0.05f);
    EXPECT_NEAR(o->x, 50, 1e-4);
    EXPECT_FLOAT_EQ(o->y, 40);
    EXPECT_EQ(o->direction, 90);
    EXPECT_EQ(o->speed, 0);
    EXPECT_EQ(o->hspeed, 0);
    EXPECT_EQ(o->vspeed, 0);

    // The points' speed factor scales the step: at 50 % the same call moves half as far.
    const int32_t slow = AddLine(0, 100, 50);
    o->StartPath(slow, 10, 1, 0, true, 0);
    o->AdvancePath();
    EXPECT_FLOAT_EQ(o->path_position, 0.05f);
    EXPECT_FLOAT_EQ(o->x, 55);
    EXPECT_EQ(o->direction, 0);

    // A path deleted under the instance leaves it where it is.
    Path_Delete(slow);
    EXPECT_FALSE(o->AdvancePath());
    EXPECT_FLOAT_EQ(o->x, 55);
    EXPECT_FLOAT_EQ(o->path_position, 0.05f);
}

TEST_F(PathFollowing, TheStepMovesAlongThePathAndReportsItsEndOnce) {
    gamedata::Object walker = MakeObject("walker", -1, {{EVENT_OTHER, 8, {0}}});
    gamedata::Object late = MakeObject("late", -1, {{EVENT_OTHER, 8, {0}}});
    // Made during the pass, a "late" instance goes in the active list after the one the pass is
    // about to visit, so the same pass reaches it.
    late.depth = 10;
    gamedata::Object still = MakeObject("still");
    still.depth = 5;
    game.objects = {walker, late, still};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}, {0, 0, 2, 100002}})};
    CInstance* made = nullptr;
    world::Handlers()[0] = [&](CInstance* self, CInstance*) {
        Log().push_back("path end " + std::to_string(self->id));
        if (!made) {
            // Made during the motion pass, on a path it finishes in the same pass.
            made = Instance_Create(1, 0, 0);
            made->StartPath(0, 1000, 1, 0, true, 0);
        }
    };
    StartGame();
    AddLine(0, 100);
    CInstance* w = Instance_FindById(100001);
    w->StartPath(0, 40, 1, 0, true, 0);

    Run_DoAStep();
    EXPECT_FLOAT_EQ(w->x, 40);
    Run_DoAStep();
    EXPECT_FLOAT_EQ(w->x, 80);
    EXPECT_TRUE(TakeLog().empty());
    Run_DoAStep();
    EXPECT_FLOAT_EQ(w->x, 100);
    EXPECT_EQ(w->path_index, -1);
    EXPECT_EQ(TakeLog(), Lines{"path end 100001"});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->path_index, -1) << "its path was followed to the end in the same pass";
    EXPECT_FLOAT_EQ(made->x, 100);
    Run_DoAStep();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FLOAT_EQ(w->x, 100);
}

TEST_F(PathFollowing, SolidInstancesOnPathsThatMeetGoBack) {
    gamedata::Object block = MakeObject("block", -1, {{EVENT_COLLISION, 0, {0}}});
    block.sprite = 0;
    block.solid = true;
    game.objects = {block};
    game.rooms = {MakeRoom("rm", {{0, 0, 0, 100001}, {30, 0, 0, 100002}})};
    Record(0, "hit");
    StartGame();
    const int32_t right = AddLine(0, 100);
    const int32_t left = AddLine(0, -100);
    CInstance* a = Instance_FindById(100001);
    CInstance* b = Instance_FindById(100002);
    a->StartPath(right, 4, 1, 0, true, 0);
    b->StartPath(left, 4, 1, 0, true, 0);
    // Steps of 4 towards each other: the 16-pixel boxes first meet at 8 and 22, in the second step.
    Run_DoAStep();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FLOAT_EQ(a->x, 4);
    Run_DoAStep();
    EXPECT_EQ(TakeLog(), (Lines{"hit 100001", "hit 100002"}));
    // Back, then along the path again, meeting again: back to where the step began.
    EXPECT_FLOAT_EQ(a->x, 4);
    EXPECT_FLOAT_EQ(b->x, 26);
    EXPECT_FLOAT_EQ(a->path_position, 0.04f);
    EXPECT_FLOAT_EQ(b->path_position, 0.04f);
    EXPECT_EQ(a->path_index, right);
}

}  // namespace
