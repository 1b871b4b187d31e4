// A loaded game whose rooms have physics worlds (scale 0.1, room speed 30), objects that collide
// with each other through collision events, and calls of the physics built-ins as compiled code
// makes them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "Files/Function/Function_Libraries.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Table.h"
#include "Files/Physics/Physics.h"
#include "Files/Run/Run_Main.h"
#include "Files/Physics/Physics_Particles.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Variable/Variable.h"
#include "runner/World/WorldTestSupport.h"
#include "support/ErrorCapture.h"

namespace physics_test {
// Objects: ground and ball collide (events 1 and 2); ghost has no events; parent collides with
// ball (3); child (of parent) likewise through its parent; odd (of parent) also with ground.
enum Obj { kGround, kBall, kGhost, kParent, kChild, kOdd };
constexpr float kScale = 0.1f;
}  // namespace physics_test

class PhysicsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        using physics_test::kBall;
        using physics_test::kGround;
        using world::MakeObject;
        game.objects = {MakeObject("ground", -1, {{EVENT_COLLISION, kBall, {1}}}),
                        MakeObject("ball", -1, {{EVENT_COLLISION, kGround, {2}}}),
                        MakeObject("ghost"),
                        MakeObject("parent", -1, {{EVENT_COLLISION, kBall, {3}}}),
                        MakeObject("child", physics_test::kParent),
                        MakeObject("odd", physics_test::kParent, {{EVENT_COLLISION, kGround, {4}}})};
        for (gamedata::Object& o : game.objects)
            o.usesPhysics = true;
        for (int r = 0; r < 2; ++r) {
            gamedata::Room room = world::MakeRoom("room" + std::to_string(r));
            room.physics = true;
            room.gravityX = 0;
            room.gravityY = 10;
            room.pixelToMetre = physics_test::kScale;
            room.speed = 30;
            game.rooms.push_back(room);
        }
        game.rooms.push_back(world::MakeRoom("flat"));  // no physics
        gamedata::Path path;
        path.name = "path";
        path.closed = false;
        path.points = {{0, 0, 100}, {300, 0, 100}};
        game.paths = {path};
        Prepare();
        LoadGame();
        Function_Clear();
        Function_RegisterLibraries();
        EnterRoomQuietly(0);
        Run_CurrentSpeed = 30;
    }
    void TearDown() override {
        for (ScriptValue& v : results)
            ScriptValue_Release(&v);
        ScriptValue_Release(&value);
        WorldTest::TearDown();
    }

    // Changes to the game before it loads.
    virtual void Prepare() {}

    CPhysicsWorld* World() { return Physics_CurrentWorld(); }

    // The built-in called by name as compiled code calls it; the result lives until the test ends.
    const ScriptValue& Call(const char* name, std::initializer_list<double> args, CInstance* self = nullptr,
                            CInstance* other = nullptr) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        std::vector<ScriptValue> raw;
        for (double a : args) {
            ScriptValue v;
            ScriptValue_MakeReal(&v, a);
            raw.push_back(v);
        }
        results.emplace_back();
        ScriptValue_SetUndefined(&results.back());
        if (id >= 0)
            Function_CallByIndexArray(self, other, &results.back(), static_cast<int>(raw.size()), id, raw.data());
        return results.back();
    }
    double Real(const char* name, std::initializer_list<double> args, CInstance* self = nullptr,
                CInstance* other = nullptr) {
        const ScriptValue& v = Call(name, args, self, other);
        EXPECT_TRUE(v.Is(ValueKind::Real)) << name;
        return v.Is(ValueKind::Real) ? v.real : -12345.0;
    }

    // A fixture of the shape made by the built-ins.
    int32_t BoxFixture(float halfWidth, float halfHeight, float density) {
        const int32_t f = static_cast<int32_t>(Real("physics_fixture_create", {}));
        Call("physics_fixture_set_box_shape", {double(f), halfWidth, halfHeight});
        Call("physics_fixture_set_density", {double(f), density});
        return f;
    }
    // An instance of the object at (x, y) with a box body of the half extents.
    CInstance* BoxBody(int32_t object, float x, float y, float halfWidth, float halfHeight, float density) {
        CInstance* i = CurrentRoom->CreateInstance(x, y, object);
        const int32_t f = BoxFixture(halfWidth, halfHeight, density);
        EXPECT_EQ(Real("physics_fixture_bind", {double(f), -1}, i), 0);
        Call("physics_fixture_delete", {double(f)});
        return i;
    }
    static CPhysicsObject* Body(CInstance* i) { return Physics_Object(i); }

    // A built-in variable read as the interpreter reads it; false when it has no value.
    bool Get(CInstance* self, const char* name, double* out, int32_t index = ARRAY_INDEX_WHOLE) {
        ScriptValue_Release(&value);
        ScriptValue_SetUndefined(&value);
        const int32_t id = Variable_BuiltIn_Find(name);
        EXPECT_GE(id, 0) << name;
        if (!Variable_Get(self, id, index, &value) || !value.Is(ValueKind::Real)) return false;
        *out = value.real;
        return true;
    }
    bool Set(CInstance* self, const char* name, double d) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, d);
        return Variable_Set(self, Variable_BuiltIn_Find(name), ARRAY_INDEX_WHOLE, &v);
    }

    std::deque<ScriptValue> results;
    ScriptValue value{};
};
