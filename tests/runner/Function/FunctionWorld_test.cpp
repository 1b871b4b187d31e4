// The motion, instance, room, game, event and variable built-ins, reached by name through the table
// as compiled code reaches them, in a small loaded game; and their direct entries.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "Files/Base/Base_Common.h"
#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Motion.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_Run.h"
#include "Files/Path/Path_Class.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Variable/Variable.h"
#include "runner/World/WorldTestSupport.h"

namespace {
using world::Handlers;
using world::MakeObject;
using world::MakeRoom;

enum Obj { kThing, kChild, kLonely };
constexpr int32_t kSelf = -1, kOther = -2, kAll = -3, kNoone = -4;

using Arg = std::variant<double, const char*>;

class WorldBuiltins : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // thing: Create 1, Destroy 2, user event 3 (other 13) 3, user event 0 4; child of thing:
        // user event 0 5.
        game.objects = {MakeObject("thing", -1,
                                   {{EVENT_CREATE, 0, {1}},
                                    {EVENT_DESTROY, 0, {2}},
                                    {EVENT_OTHER, 13, {3}},
                                    {EVENT_OTHER, 10, {4}}}),
                        MakeObject("child", kThing, {{EVENT_OTHER, 10, {5}}}), MakeObject("lonely")};
        for (int r = 0; r < 6; ++r)
            game.rooms.push_back(MakeRoom("room" + std::to_string(r)));
        gamedata::Path path;
        path.name = "path";
        path.closed = false;
        path.points = {{0, 0, 100}, {100, 0, 100}};
        game.paths = {path};
        LoadGame();
        Function_Clear();
        Function_RegisterLibraries();
        EnterRoomQuietly(0);
        sprite = world::AddSolidSprite(32, 32, 1, 0, 0, false);  // boxes from (x, y) to (x + 31, y + 31)
    }
    void AfterLoad() override { Sprite_Init(); }
    void TearDown() override {
        for (ScriptValue& v : results)
            ScriptValue_Release(&v);
        WorldTest::TearDown();
        Sprite_Free();
        Texture_FreeAll();
    }

    // Calls the built-in by name; the result lives until the test ends.
    const ScriptValue& Call(const char* name, std::initializer_list<Arg> args, CInstance* self = nullptr,
                            CInstance* other = nullptr) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> raw;
        for (const Arg& a : args) {
            ScriptValue v;
            if (const double* d = std::get_if<double>(&a))
                ScriptValue_MakeReal(&v, *d);
            else
                ScriptValue_MakeString(&v, std::get<const char*>(a));
            raw.push_back(v);
        }
        results.emplace_back();
        ScriptValue_SetUndefined(&results.back());
        if (id >= 0)
            Function_CallByIndexArray(self, other, &results.back(), static_cast<int>(raw.size()), id, raw.data());
        for (ScriptValue& v : raw)
            ScriptValue_Release(&v);
        return results.back();
    }
    double Real(const char* name, std::initializer_list<Arg> args, CInstance* self = nullptr,
                CInstance* other = nullptr) {
        const ScriptValue& v = Call(name, args, self, other);
        EXPECT_TRUE(v.Is(ValueKind::Real)) << name << " answers kind " << static_cast<int>(v.Kind());
        return v.Is(ValueKind::Real) ? v.real : -12345.0;
    }
    // An instance with the 32 x 32 sprite.
    CInstance* Make(int32_t object, float x, float y) {
        CInstance* i = CurrentRoom->CreateInstance(x, y, object);
        i->SetSpriteIndex(sprite);
        return i;
    }

    int32_t sprite = -1;
    std::deque<ScriptValue> results;
};

// ---- Motion ----

TEST_F(WorldBuiltins, SnappingRoundsHalvesToEven) {
    CInstance* self = CurrentRoom->CreateInstance(48, 7, kLonely);
    struct Case {
        float x;
        double hsnap;
        float expected;
    } cases[] = {{48, 32, 64}, {80, 32, 64}, {16, 32, 0}, {17, 32, 32}, {-48, 32, -64}, {13, 0, 13}};
    for (const Case& c : cases) {
        self->SetPosition(c.x, 7);
        Call("move_snap", {c.hsnap, 0.0}, self);
        EXPECT_EQ(self->x, c.expected) << c.x;
        EXPECT_EQ(self->y, 7.0f) << "a snap of 0 leaves its axis alone";
    }
    struct Snapped {
        float x, y;
        double hsnap, vsnap, expected;
    } snapped[] = {{5, 7, 0, 0, 1},     {64, 7, 32, 0, 1},        {64.0005f, 7, 32, 0, 1},
                   {65, 7, 32, 0, 0},  {64, 7, 32, 32, 0},       {64, 96, 32, 32, 1},
                   {64, 0, 32, -1, 1}, {47.9f, 0, 32, 0, 0}};
    for (const Snapped& c : snapped) {
        self->SetPosition(c.x, c.y);
        EXPECT_EQ(Real("place_snapped", {c.hsnap, c.vsnap}, self), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(WorldBuiltins, WrappingComesInAtTheOtherSideBeyondTheMargin) {
    CInstance* self = CurrentRoom->CreateInstance(0, 0, kLonely);
    struct Case {
        float x, y;
        double hor, vert, margin;
        float ex, ey;
    } cases[] = {
        {-1, 5, 1, 0, 0, 639, 5},        // the room is 640 x 480
        {641, 5, 1, 0, 0, 1, 5},         {640, 5, 1, 0, 0, 640, 5},
        {-5, 5, 1, 0, 10, -5, 5},        // within the margin
        {-11, 5, 1, 0, 10, 649, 5},      {-1, -1, 0, 1, 0, -1, 479},
        {700, 500, 1, 1, 0, 60, 20},     {-1, -1, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        self->SetPosition(c.x, c.y);
        Call("move_wrap", {c.hor, c.vert, c.margin}, self);
        EXPECT_EQ(self->x, c.ex) << c.x << ", " << c.y;
        EXPECT_EQ(self->y, c.ey) << c.x << ", " << c.y;
    }
}

TEST_F(WorldBuiltins, MotionSettersAndPaths) {
    CInstance* self = CurrentRoom->CreateInstance(10, 20, kLonely);
    Call("motion_set", {90.0, 4.0}, self);
    EXPECT_FLOAT_EQ(self->direction, 90.0f);
    EXPECT_NEAR(self->vspeed, -4.0f, 1e-5);
    Call("motion_add", {0.0, 3.0}, self);
    EXPECT_NEAR(self->hspeed, 3.0f, 1e-5);
    EXPECT_NEAR(self->speed, 5.0f, 1e-5);

    Call("mp_potential_settings", {0.0, 0.0, 0.0, 0.0});
    EXPECT_EQ(MP_GetSettings().maxRotation, 1.0f);
    EXPECT_EQ(MP_GetSettings().rotationStep, 1.0f);
    EXPECT_EQ(MP_GetSettings().lookAhead, 1.0f);
    EXPECT_FALSE(MP_GetSettings().rotateOnSpot);

    Call("path_start", {0.0, 4.0, 0.0, 0.0}, self);  // relative: from where self stands
    EXPECT_EQ(self->path_index, 0);
    EXPECT_EQ(self->path_speed, 4.0f);
    EXPECT_EQ(self->x, 10.0f);
    Call("path_end", {}, self);
    EXPECT_EQ(self->path_index, -1);
    self->SetPosition(10, 20);
    Call("path_start", {0.0, 4.0, 0.0, 1.0}, self);  // absolute: onto the path's start
    EXPECT_EQ(self->x, 0.0f);
    EXPECT_EQ(self->y, 0.0f);
    Call("path_start", {7.0, 4.0, 0.0, 0.0}, self);
    EXPECT_EQ(self->path_index, -1) << "a missing path follows nothing";

    // Without a self nothing moves and nothing breaks.
    EXPECT_TRUE(Call("motion_set", {1.0, 1.0}).Is(ValueKind::Undefined));
    EXPECT_TRUE(Call("distance_to_point", {1.0, 1.0}).Is(ValueKind::Undefined));
    Call("path_start", {0.0, 1.0, 0.0, 0.0});
}

TEST_F(WorldBuiltins, DistanceToAPointIsMeasuredFromTheBox) {
    CInstance* self = Make(kLonely, 100, 100);  // box 100..131
    struct Case {
        double x, y, expected;
    } cases[] = {{110, 120, 0}, {100, 100, 0}, {131, 131, 0}, {90, 110, 10},
                 {140, 110, 9}, {97, 96, 5},   {134, 135, 5}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Real("distance_to_point", {c.x, c.y}, self), c.expected) << c.x << ", " << c.y;
}

TEST_F(WorldBuiltins, RandomPlacesAreFreeOnTheGridAndInsideTheRoom) {
    CInstance* wall = Make(kThing, 0, 0);
    wall->solid = true;
    wall->SetImageXScale(10.0f);  // 320 x 32 across the top left
    CInstance* self = Make(kLonely, 600, 400);
    Random_SetSeed(2101988);
    for (int n = 0; n < 30; ++n) {
        Call("move_random", {16.0, 8.0}, self);
        EXPECT_EQ(static_cast<int>(self->x) % 16, 0);
        EXPECT_EQ(static_cast<int>(self->y) % 8, 0);
        EXPECT_GE(self->x, 0.0f);
        EXPECT_LE(self->x, 640.0f - 32.0f);
        EXPECT_LE(self->y, 480.0f - 32.0f);
        EXPECT_TRUE(Instance_PlaceFree(self, self->x, self->y));
    }
    // A room no larger than the box: every range is empty and draws 0.
    CurrentRoom->width = 20;
    CurrentRoom->height = 20;
    wall->solid = false;
    self->SetPosition(3, 3);
    Call("move_random", {0.0, 0.0}, self);
    EXPECT_EQ(self->x, 0.0f) << "the low end of each empty range";
    EXPECT_EQ(self->y, 0.0f);
}

TEST_F(WorldBuiltins, ContactMovesTowardsOrOutOfSolidInstances) {
    CInstance* wall = Make(kThing, 100, 0);
    wall->solid = true;
    CInstance* self = Make(kLonely, 40, 0);
    Call("move_contact", {0.0}, self);
    EXPECT_EQ(self->x, 68.0f) << "stops with its box touching the wall's";
    self->SetPosition(90, 0);
    Call("move_contact", {180.0}, self);
    EXPECT_EQ(self->x, 68.0f) << "out of the wall, the way it points";
}

// ---- Motion grids ----

TEST_F(WorldBuiltins, GridRowsReachTheGridTable) {
    const double g = Real("mp_grid_create", {0.0, 0.0, 4.0, 3.0, 32.0, 32.0});
    EXPECT_EQ(g, 0.0);
    Call("mp_grid_add_cell", {g, 1.0, 1.0});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 1.0, 1.0}), -1.0);
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 2.0, 1.0}), 0.0);
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 9.0, 1.0}), -1.0) << "outside the grid";
    Call("mp_grid_clear_cell", {g, 1.0, 1.0});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 1.0, 1.0}), 0.0);
    Call("mp_grid_add_rectangle", {g, 70.0, 40.0, 33.0, 70.0});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 1.0, 1.0}), -1.0);
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 2.0, 2.0}), -1.0);
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 0.0, 1.0}), 0.0);
    Call("mp_grid_clear_rectangle", {g, 64.0, 64.0, 64.0, 64.0});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 2.0, 2.0}), 0.0);
    Call("mp_grid_clear_all", {g});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 1.0, 1.0}), 0.0);

    CInstance* self = Make(kLonely, 96, 64);
    Call("mp_grid_add_instances", {g, static_cast<double>(kSelf), 0.0}, self);
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 3.0, 2.0}), -1.0);
    Call("mp_grid_clear_all", {g});
    Make(kChild, 0, 0);
    Call("mp_grid_add_instances", {g, static_cast<double>(kThing), 0.0});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 0.0, 0.0}), -1.0) << "a descendant's instance counts";
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 3.0, 2.0}), 0.0);

    Call("mp_grid_destroy", {g});
    EXPECT_EQ(Real("mp_grid_get_cell", {g, 0.0, 0.0}), -1.0) << "a destroyed grid";
    EXPECT_EQ(Real("mp_grid_path", {g, 0.0, 16.0, 16.0, 48.0, 16.0, 0.0}), 0.0);
    Call("mp_grid_add_cell", {g, 0.0, 0.0});  // nothing to do, nothing breaks
    EXPECT_EQ(Real("mp_grid_create", {0.0, 0.0, 1.0, 1.0, 8.0, 8.0}), 0.0) << "the empty slot is taken again";
}

TEST_F(WorldBuiltins, GridPathsLeaveThePathAloneWhenThereIsNone) {
    CPath* path = Path_Get(0);
    ASSERT_NE(path, nullptr);
    const double g = Real("mp_grid_create", {0.0, 0.0, 3.0, 3.0, 32.0, 32.0});
    // Cells (1, 0) and (0, 1) are occupied: (0, 0) and (1, 1) touch only at a corner.
    Call("mp_grid_add_cell", {g, 1.0, 0.0});
    Call("mp_grid_add_cell", {g, 0.0, 1.0});
    struct Case {
        double xs, ys, xg, yg, diagonal, found;
    } cases[] = {
        {16, 16, 48, 48, 1, 0},    // only diagonally apart: no way through
        {48, 16, 16, 16, 1, 0},    // the start is occupied
        {16, 16, 16, 16, 0, 1},    // one cell
        {48, 48, 80, 80, 1, 1},    {48, 48, 80, 16, 0, 1},
        {-5, 16, 48, 48, 1, 0},    // outside the grid
    };
    for (const Case& c : cases) {
        path->Clear();
        path->AddPoint(1, 2, 100);
        const double found = Real("mp_grid_path", {g, 0.0, c.xs, c.ys, c.xg, c.yg, c.diagonal});
        SCOPED_TRACE(testing::Message() << c.xs << "," << c.ys << " to " << c.xg << "," << c.yg);
        EXPECT_EQ(found, c.found);
        if (c.found == 0) {
            ASSERT_EQ(path->GetNumber(), 1) << "unchanged";
            EXPECT_EQ(path->GetPoint(0).x, 1.0f);
        } else {
            ASSERT_GE(path->GetNumber(), 2);
            EXPECT_EQ(path->GetPoint(0).x, static_cast<float>(c.xs));
            EXPECT_EQ(path->GetPoint(path->GetNumber() - 1).y, static_cast<float>(c.yg));
        }
    }
    EXPECT_EQ(Real("mp_grid_path", {g, 5.0, 48.0, 48.0, 80.0, 80.0, 1.0}), 0.0);
    EXPECT_NE(TakeReport().find("Trying to assign to a non-existing path."), std::string::npos);
}

// ---- Queries ----

TEST_F(WorldBuiltins, FindingAndCountingInstances) {
    CInstance* a = Make(kThing, 0, 0);
    CInstance* b = Make(kChild, 100, 0);
    const double count = Real("instance_number", {static_cast<double>(kThing)});
    EXPECT_EQ(count, 2.0) << "descendants count";
    EXPECT_EQ(Real("instance_find", {static_cast<double>(kThing), count}), kNoone);
    EXPECT_EQ(Real("instance_find", {static_cast<double>(kThing), 1.0}), b->id);
    EXPECT_EQ(Real("instance_find", {static_cast<double>(kThing), -1.0}), kNoone);
    EXPECT_EQ(Real("instance_find", {static_cast<double>(b->id), 0.0}), b->id);
    EXPECT_EQ(Real("instance_find", {static_cast<double>(b->id), 1.0}), kNoone);
    EXPECT_EQ(Real("instance_find", {static_cast<double>(kSelf), 0.0}, a), kNoone);

    Instance_Destroy(a);
    EXPECT_EQ(Real("instance_find", {static_cast<double>(kAll), 0.0}), b->id) << "skips the destroyed";
    EXPECT_EQ(Real("instance_number", {static_cast<double>(kAll)}), 1.0);

    struct Exists {
        int32_t target;
        CInstance* self;
        double expected;
    } exists[] = {{kNoone, b, 0},   {-7, b, 0},           {kSelf, b, 1},      {kSelf, nullptr, 0},
                  {kSelf, a, 0},    {kOther, nullptr, 0}, {kAll, nullptr, 1}, {kThing, nullptr, 1},
                  {kLonely, b, 0},  {a->id, b, 0},        {b->id, b, 1},      {123456, b, 0}};
    for (const Exists& c : exists) {
        EXPECT_EQ(Real("instance_exists", {static_cast<double>(c.target)}, c.self), c.expected) << c.target;
        EXPECT_EQ(instance_exists_direct(c.self, nullptr, c.target), c.expected == 1) << c.target;
    }
    EXPECT_EQ(Real("instance_number", {static_cast<double>(kSelf)}), 0.0) << "no instance runs the code";
    EXPECT_EQ(Real("instance_number", {static_cast<double>(kOther)}, b, b), 1.0);
    EXPECT_EQ(instance_number_direct(nullptr, nullptr, kSelf), 0);
    EXPECT_EQ(instance_number_direct(b, nullptr, kThing), 1);
}

TEST_F(WorldBuiltins, DistanceToObjectsIsTheGapBetweenBoxes) {
    CInstance* self = Make(kLonely, 100, 100);  // 100..131
    CInstance* near = Make(kThing, 120, 120);   // overlaps
    CInstance* far = Make(kChild, 170, 100);    // 170..201: a gap of 38 - 1
    struct Case {
        int32_t target;
        double expected;
    } cases[] = {{kThing, 0},
                 {kChild, 39},
                 {far->id, 39},
                 {kAll, 0},
                 {kLonely, 1000000},  // self is never its own neighbour
                 {kSelf, 1000000},
                 {kNoone, 1000000},
                 {kOther, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Real("distance_to_object", {static_cast<double>(c.target)}, self, near), c.expected)
            << c.target;
    near->SetPosition(100, 200);  // 200..231 below 100..131: 69 rows between
    EXPECT_EQ(Real("distance_to_object", {static_cast<double>(near->id)}, self), 69.0);
    EXPECT_EQ(Real("distance_to_object", {static_cast<double>(kThing)}), 1000000.0) << "without a self";
    EXPECT_EQ(Real("distance_to_object", {static_cast<double>(kLonely)}, near), 69.0);
}

// ---- Lifecycle ----

TEST_F(WorldBuiltins, DestroyingTwiceInOneEventRunsDestroyOnce) {
    int destroys = 0, creates = 0;
    double existsInDestroy = -1, numberInDestroy = -1, findInDestroy = 0;
    Handlers()[1] = [&](CInstance*, CInstance*) { ++creates; };
    Handlers()[2] = [&](CInstance* self, CInstance* other) {
        ++destroys;
        // Being destroyed, self no longer counts.
        existsInDestroy = Real("instance_exists", {static_cast<double>(kSelf)}, self, other);
        numberInDestroy = Real("instance_number", {static_cast<double>(kThing)}, self, other);
        findInDestroy = Real("instance_find", {static_cast<double>(kThing), 0.0}, self, other);
    };
    Handlers()[3] = [&](CInstance* self, CInstance* other) {
        Call("instance_destroy", {}, self, other);
        Call("instance_destroy", {}, self, other);
    };
    const double id = Real("instance_create", {5.0, 6.0, static_cast<double>(kThing)});
    EXPECT_EQ(creates, 1);
    CInstance* made = Instance_FindById(static_cast<int32_t>(id));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 5.0f);
    PerformEvent(made, made, kThing, EVENT_OTHER, 13);
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(existsInDestroy, 0.0);
    EXPECT_EQ(numberInDestroy, 0.0);
    EXPECT_EQ(findInDestroy, kNoone);
    EXPECT_TRUE(made->marked);
    instance_destroy_direct(made);
    instance_destroy_direct(nullptr);
    EXPECT_EQ(destroys, 1);

    EXPECT_EQ(instance_create_direct(1, 2, 77), -1);
    EXPECT_NE(TakeReport().find("Creating instance for non-existing object: 77"), std::string::npos);
    EXPECT_EQ(Real("instance_create_depth", {1.0, 2.0, -7.0, 77.0}), -1.0);
    const double deep = Real("instance_create_depth", {1.0, 2.0, -7.0, static_cast<double>(kLonely)});
    EXPECT_EQ(Instance_FindById(static_cast<int32_t>(deep))->depth, -7.0f);
    EXPECT_EQ(creates, 1);
}

TEST_F(WorldBuiltins, LayersAreMissingWithoutLayerData) {
    TakeReport();
    trace.out.clear();
    const int32_t before = CurrentRoom->activeList.count;
    EXPECT_EQ(Real("instance_create_layer", {0.0, 0.0, "Instances", static_cast<double>(kLonely)}), -1.0);
    EXPECT_EQ(Real("instance_create_layer", {0.0, 0.0, 3.0, static_cast<double>(kLonely)}), -1.0);
    EXPECT_EQ(trace.out, "Specified layer does not exist\nSpecified layer does not exist\n");
    EXPECT_EQ(CurrentRoom->activeList.count, before);
}

TEST_F(WorldBuiltins, CopiesTakeEverythingButTheId) {
    int creates = 0;
    Handlers()[1] = [&](CInstance*, CInstance*) { ++creates; };
    CInstance* self = Make(kThing, 40, 50);
    self->SetHSpeed(3);
    self->SetAlarm(2, 9);
    const double id = Real("instance_copy", {0.0}, self);
    CInstance* copy = Instance_FindById(static_cast<int32_t>(id));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, self);
    EXPECT_EQ(copy->id, static_cast<int32_t>(id));
    EXPECT_EQ(copy->x, 40.0f);
    EXPECT_EQ(copy->hspeed, 3.0f);
    EXPECT_EQ(copy->GetAlarm(2), 9);
    EXPECT_EQ(creates, 0);
    Real("instance_copy", {1.0}, self);
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(Real("instance_number", {static_cast<double>(kThing)}), 3.0);
    EXPECT_TRUE(Call("instance_copy", {1.0}).Is(ValueKind::Undefined));
}

TEST_F(WorldBuiltins, InstanceIdsByPlaceInTheRoom) {
    EXPECT_EQ(Real("instance_id_get", {0.0}), kNoone) << "an empty room";
    CInstance* a = Make(kThing, 0, 0);
    CInstance* b = Make(kLonely, 0, 0);
    Instance_Destroy(b);  // still in the list: counted
    EXPECT_EQ(Real("instance_id_get", {0.0}), a->id);
    EXPECT_EQ(Real("instance_id_get", {1.0}), b->id);
    EXPECT_EQ(Real("instance_id_get", {2.0}), kNoone);
    EXPECT_EQ(Real("instance_id_get", {-1.0}), kNoone);
}

TEST_F(WorldBuiltins, ChangeAndSpriteActOnSelf) {
    CInstance* self = Make(kLonely, 0, 0);
    Call("instance_change", {static_cast<double>(kChild), 0.0}, self);
    EXPECT_EQ(self->object_index, kChild);
    Call("instance_change", {static_cast<double>(kThing), 0.0});  // no self: nothing
    EXPECT_EQ(self->object_index, kChild);
    Call("instance_sprite", {55.0}, self);
    EXPECT_NE(TakeReport().find("Setting instance to non-existing sprite: 55"), std::string::npos);
}

TEST_F(WorldBuiltins, DeactivatedInstancesComeBackWithinTheStep) {
    CInstance* a = Make(kThing, 0, 0);
    CInstance* b = Make(kChild, 200, 200);
    CInstance* c = Make(kLonely, 400, 400);
    Call("instance_deactivate_object", {static_cast<double>(kThing)}, c);
    EXPECT_EQ(Real("instance_exists", {static_cast<double>(a->id)}), 0.0);
    EXPECT_EQ(Real("instance_exists", {static_cast<double>(kChild)}), 0.0);
    Call("instance_activate_object", {static_cast<double>(kChild)}, c);
    EXPECT_EQ(Real("instance_exists", {static_cast<double>(kChild)}), 1.0);
    EXPECT_EQ(Real("instance_exists", {static_cast<double>(kThing)}), 1.0) << "through its child";
    EXPECT_EQ(Real("instance_exists", {static_cast<double>(a->id)}), 0.0);

    // Once the lists are brought up to date the deactivated instance sits in the other list; one
    // activated again is found while it still waits there.
    UpdateActiveLists();
    EXPECT_EQ(CurrentRoom->deactivatedList.count, 1);
    Call("instance_activate_object", {static_cast<double>(a->id)});
    EXPECT_EQ(a->roomList, INSTANCE_IN_DEACTIVATED);
    EXPECT_EQ(Real("instance_exists", {static_cast<double>(kThing)}), 1.0);
    EXPECT_EQ(instance_exists_direct(nullptr, nullptr, kThing), true);
    UpdateActiveLists();
    EXPECT_EQ(a->roomList, INSTANCE_IN_ACTIVE);
    EXPECT_EQ(CurrentRoom->deactivatedList.count, 0);

    Call("instance_deactivate_all", {1.0}, c);
    EXPECT_FALSE(c->deactivated) << "notme keeps self";
    EXPECT_TRUE(a->deactivated && b->deactivated);
    Call("instance_activate_all", {});
    EXPECT_FALSE(a->deactivated || b->deactivated);
    Call("instance_deactivate_all", {0.0}, c);
    EXPECT_TRUE(c->deactivated);
    Call("instance_activate_all", {});

    // Regions: left, top, width, height; inside or outside.
    Call("instance_deactivate_region", {150.0, 150.0, 100.0, 100.0, 1.0, 0.0}, c);
    EXPECT_TRUE(b->deactivated);
    EXPECT_FALSE(a->deactivated || c->deactivated);
    Call("instance_activate_region", {0.0, 0.0, 10.0, 10.0, 0.0});
    EXPECT_FALSE(b->deactivated) << "outside the small region";
    Call("instance_deactivate_region", {150.0, 150.0, 100.0, 100.0, 0.0, 1.0}, c);
    EXPECT_TRUE(a->deactivated);
    EXPECT_FALSE(b->deactivated || c->deactivated);
    Call("instance_activate_object", {static_cast<double>(kAll)});
    EXPECT_FALSE(a->deactivated);
    Call("instance_deactivate_object", {static_cast<double>(kOther)}, c, a);
    EXPECT_TRUE(a->deactivated);
}

// ---- Rooms and the game ----

TEST_F(WorldBuiltins, RoomMovesAndNeighbours) {
    Call("room_goto", {99.0});
    EXPECT_EQ(PendingRoom, ROOM_ABORT);
    const std::string report = TakeReport();
    EXPECT_NE(report.find("Unexisting room number: 99"), std::string::npos) << report;
    Call("room_goto", {3.0});
    EXPECT_EQ(PendingRoom, 3);
    struct Case {
        const char* name;
        double room, expected;
    } cases[] = {{"room_next", 5, -1},     {"room_next", 2, 3},      {"room_next", 40, -1},
                 {"room_previous", 0, -1}, {"room_previous", 5, 4},  {"room_previous", -3, -1},
                 {"room_previous", 40, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Real(c.name, {c.room}), c.expected) << c.name << " " << c.room;
    PendingRoom = ROOM_NONE;
    CurrentRoomIndex = 5;
    Call("room_goto_next", {});
    EXPECT_EQ(PendingRoom, ROOM_ABORT);
    EXPECT_NE(TakeReport().find("Moving to next room after the last room."), std::string::npos);
    Call("room_goto_previous", {});
    EXPECT_EQ(PendingRoom, 4);
    Call("room_restart", {});
    EXPECT_EQ(PendingRoom, 5);
    Call("game_restart", {});
    EXPECT_EQ(PendingRoom, ROOM_RESTART);
    EXPECT_EQ(Real("transition_define", {1.0, "x"}), -1.0);
    EXPECT_EQ(Real("transition_exists", {1.0}), -1.0);
}

TEST_F(WorldBuiltins, GameEndLetsTheEventFinish) {
    CInstance* self = Make(kThing, 0, 0);
    bool ranAfter = false;
    Handlers()[3] = [&](CInstance* s, CInstance* o) {
        Call("game_end", {}, s, o);
        ranAfter = PendingRoom == ROOM_END_GAME;
        Call("motion_set", {0.0, 2.0}, s, o);
    };
    PerformEvent(self, self, kThing, EVENT_OTHER, 13);
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(self->speed, 2.0f) << "the rest of the event runs";
    EXPECT_EQ(PendingRoom, ROOM_END_GAME);
    EXPECT_EQ(Instance_FindById(self->id), self) << "the game ends after the step";
    PendingRoom = ROOM_NONE;
    game_end_direct();
    EXPECT_EQ(PendingRoom, ROOM_END_GAME);
}

std::vector<int64_t>& Waits() {
    static std::vector<int64_t> waits;
    return waits;
}

TEST_F(WorldBuiltins, SleepWaitsThroughTheFrameWaitForAtMostThreeSeconds) {
    Waits().clear();
    Timing_SetWaitHook([](int64_t us) { Waits().push_back(us); });
    for (double ms : {5000.0, 20.0, 0.0, -5.0, 3000.0})
        Call("sleep", {ms});
    Timing_SetWaitHook(nullptr);
    EXPECT_EQ(Waits(), (std::vector<int64_t>{3000000, 20000, 3000000}));
}

// ---- Events and variables ----

TEST_F(WorldBuiltins, EventsRunOnSelfAndInheritedRunsTheParents) {
    int user3 = 0, thingUser0 = 0, childUser0 = 0;
    CInstance* seenOther = nullptr;
    Handlers()[3] = [&](CInstance*, CInstance* other) {
        ++user3;
        seenOther = other;
    };
    Handlers()[4] = [&](CInstance* s, CInstance* o) {
        ++thingUser0;
        Call("event_inherited", {}, s, o);  // thing has no parent: nothing
    };
    Handlers()[5] = [&](CInstance* s, CInstance* o) {
        ++childUser0;
        Call("event_inherited", {}, s, o);
    };
    CInstance* thing = Make(kThing, 0, 0);
    CInstance* child = Make(kChild, 0, 0);
    Call("event_user", {3.0}, thing, child);
    EXPECT_EQ(user3, 1);
    EXPECT_EQ(seenOther, child);
    Call("event_perform", {static_cast<double>(EVENT_OTHER), 13.0}, child, child);
    EXPECT_EQ(user3, 2) << "through the parent";
    Call("event_user", {0.0}, thing);
    EXPECT_EQ(thingUser0, 1);
    Call("event_user", {0.0}, child);
    EXPECT_EQ(childUser0, 1);
    EXPECT_EQ(thingUser0, 2) << "the parent's version once";
    Call("event_perform_object", {static_cast<double>(kThing), static_cast<double>(EVENT_OTHER), 10.0}, child);
    EXPECT_EQ(thingUser0, 3);
    EXPECT_EQ(childUser0, 1);

    // Outside the tables, or without a self: nothing, and no report.
    TakeReport();
    for (auto tn : {std::pair{-1.0, 0.0}, {99.0, 0.0}, {7.0, -3.0}})
        Call("event_perform", {tn.first, tn.second}, thing);
    Call("event_perform_object", {static_cast<double>(kThing), 7.0, -1.0}, thing);
    Call("event_perform_object", {42.0, 7.0, 10.0}, thing);
    Call("event_user", {3.0});
    Call("event_inherited", {});
    EXPECT_EQ(user3, 2);
    EXPECT_EQ(thingUser0, 3);
    EXPECT_EQ(TakeReport(), "");
}

TEST_F(WorldBuiltins, VariablesByName) {
    // score is a built-in variable: the name reaches it, and code reading it directly sees 5.
    Call("variable_global_set", {"score", 5.0});
    EXPECT_EQ(Real("variable_global_get", {"score"}), 5.0);
    ScriptValue direct;
    ScriptValue_SetUndefined(&direct);
    ASSERT_TRUE(Variable_Get(nullptr, Variable_BuiltIn_Find("score"), ARRAY_INDEX_WHOLE, &direct));
    EXPECT_TRUE(direct.Is(ValueKind::Real)) << "the variable itself, not an array";
    EXPECT_EQ(direct.real, 5.0);
    EXPECT_EQ(Real("variable_global_exists", {"score"}), 1.0);
    EXPECT_EQ(Real("variable_global_exists", {"room"}), 1.0);
    EXPECT_EQ(Real("variable_global_get", {"room"}), 0.0);

    Call("variable_global_set", {"wins", 3.0});
    EXPECT_EQ(Real("variable_global_get", {"wins"}), 3.0);
    EXPECT_EQ(Real("variable_global_exists", {"wins"}), 1.0);
    EXPECT_EQ(Real("variable_global_exists", {"never_set"}), 0.0);
    EXPECT_TRUE(Call("variable_global_get", {"never_set"}).Is(ValueKind::Undefined));
    for (int32_t slot = 0; slot < 4; ++slot) {
        ScriptValue_Release(&direct);
        Variable_Global_Get(VARIABLE_SLOT_BASE + slot, ARRAY_INDEX_WHOLE, &direct);
        EXPECT_TRUE(direct.Is(ValueKind::Unset)) << "the game's own global " << slot << " is untouched";
    }
    ScriptValue_Release(&direct);

    Call("variable_global_array_set", {"a", 2.0, 7.0});
    Call("variable_global_array2_set", {"a", 1.0, 3.0, 8.0});
    EXPECT_EQ(Real("variable_global_array_get", {"a", 2.0}), 7.0);
    EXPECT_EQ(Real("variable_global_array2_get", {"a", 1.0, 3.0}), 8.0);
    TakeReport();
    struct Refused {
        const char* name;
        std::initializer_list<Arg> args;
    } refused[] = {{"variable_global_array_get", {"a", 32000.0}},
                   {"variable_global_array2_get", {"a", 0.0, 32000.0}},
                   {"variable_global_array_set", {"a", 32000.0, 1.0}},
                   {"variable_local_array2_set", {"a", 40000.0, 0.0, 1.0}}};
    for (const Refused& r : refused) {
        EXPECT_TRUE(Call(r.name, r.args).Is(ValueKind::Undefined)) << r.name;
        EXPECT_NE(TakeReport().find("Array index >= 32000"), std::string::npos) << r.name;
    }
    EXPECT_EQ(Real("variable_global_array_get", {"a", 2.0}), 7.0) << "nothing was written";

    CInstance* self = Make(kLonely, 3, 4);
    Call("variable_local_set", {"hp", 12.0}, self);
    EXPECT_EQ(Real("variable_local_get", {"hp"}, self), 12.0);
    EXPECT_EQ(Real("variable_local_exists", {"hp"}, self), 1.0);
    EXPECT_EQ(Real("variable_local_exists", {"mana"}, self), 0.0);
    Call("variable_local_array_set", {"list", 1.0, 9.0}, self);
    EXPECT_EQ(Real("variable_local_array_get", {"list", 1.0}, self), 9.0);
    Call("variable_local_set", {"x", 40.0}, self);
    EXPECT_EQ(self->x, 40.0f);
    EXPECT_EQ(Real("variable_local_get", {"y"}, self), 4.0);
    Call("variable_local_set", {"id", 1.0}, self);
    EXPECT_NE(self->id, 1) << "read-only";
    EXPECT_TRUE(Call("variable_local_get", {"hp"}).Is(ValueKind::Undefined)) << "without a self";
    EXPECT_EQ(Real("variable_local_exists", {"hp"}), 0.0);
}

// ---- Alarms, speed and debug output ----

TEST_F(WorldBuiltins, AlarmsOutsideTheTwelveAreIgnored) {
    CInstance* self = Make(kLonely, 0, 0);
    Call("alarm_set", {3.0, 25.0}, self);
    Call("alarm_set", {12.0, 5.0}, self);
    Call("alarm_set", {-1.0, 5.0}, self);
    struct Case {
        double index, expected;
    } cases[] = {{3, 25}, {0, -1}, {11, -1}, {12, -1}, {-1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Real("alarm_get", {c.index}, self), c.expected) << c.index;
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        EXPECT_EQ(self->GetAlarm(i), i == 3 ? 25 : -1);
    EXPECT_TRUE(Call("alarm_get", {3.0}).Is(ValueKind::Undefined));
}

TEST_F(WorldBuiltins, GameSpeedInFramesOrMicroseconds) {
    struct Case {
        double value, type, fps, micros;
    } cases[] = {{30, 0, 30, 1000000.0 / 30}, {20000, 1, 50, 20000}, {0, 1, 0, 0}, {25, 0, 25, 40000},
                 {10, 7, 25, 40000}};  // an unknown type changes nothing
    MasterTimingSource.SetFPS(60);
    for (const Case& c : cases) {
        Call("game_set_speed", {c.value, c.type});
        EXPECT_DOUBLE_EQ(Real("game_get_speed", {0.0}), c.fps) << c.value << " " << c.type;
        EXPECT_DOUBLE_EQ(Real("game_get_speed", {1.0}), c.micros) << c.value << " " << c.type;
    }
    TakeReport();
    Call("game_set_speed", {-1.0, 0.0});
    EXPECT_NE(TakeReport().find("game_set_speed() - game time can't run backwards"), std::string::npos);
    EXPECT_EQ(MasterTimingSource.fps, 25.0);
}

TEST_F(WorldBuiltins, DebugMessagesAreLinesOfTheValuesText) {
    message.out.clear();
    Call("show_debug_message", {12.0});
    Call("show_debug_message", {"hello %s"});
    Call("show_debug_message", {0.5});
    ScriptValue v;
    ScriptValue_MakeString(&v, "direct");
    show_debug_message_direct(&v);
    ScriptValue_Release(&v);
    EXPECT_EQ(message.out, "12\nhello %s\n0.50\ndirect\n");

    RunConfig.debugFlags = 16;
    Call("show_debug_overlay", {1.0});
    EXPECT_EQ(RunConfig.debugFlags, 18);
    Call("show_debug_overlay", {0.0});
    EXPECT_EQ(RunConfig.debugFlags, 16);
    RunConfig.debugFlags = 0;
    Call("debug_event", {"%s%s%n"});  // verbatim, never a format
}

}  // namespace
