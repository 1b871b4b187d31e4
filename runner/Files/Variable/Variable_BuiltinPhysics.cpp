// The phy_* built-in variables: an instance's body in room units (pixels, degrees, and pixels per
// step for phy_speed*). Without a body, or without a world where the value needs its scale, a
// read gives no value and a write is refused.
#include <cmath>

#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Files/Variable/Variable_BuiltinRules.h"

namespace {
using builtin_rules::SetReal;

b2Body* BodyOf(CInstance* self) {
    CPhysicsObject* object = Physics_Object(self);
    return object ? object->body : nullptr;
}

// Steps per second: the master clock's rate for version-2 games, else the room speed.
float GameSpeed() {
    if (GameVersion2) return static_cast<float>(MasterTimingSource.GetFPS());
    return CurrentRoom ? static_cast<float>(CurrentRoom->speed) : 0.0f;
}

float Degrees(float radians) {
    return radians * 180.0f / kPhysicsPi;
}

float Written(ScriptValue* value) {
    return static_cast<float>(ScriptValue_ToReal(value));
}

bool Flag(ScriptValue* value) {
    return ScriptValue_ToReal(value) > 0.5;
}

// ---- Body only ----
#define BODY_GET(name, expression)                                  \
    bool name(CInstance* self, int32_t, ScriptValue* result) {      \
        b2Body* body = BodyOf(self);                                \
        if (!body) return false;                                    \
        return SetReal(result, (expression));                       \
    }
BODY_GET(Get_Mass, body->GetMass())
BODY_GET(Get_Inertia, body->GetInertia() - body->GetMass() * b2Dot(body->GetLocalCenter(), body->GetLocalCenter()))
BODY_GET(Get_Rotation, Degrees(body->GetAngle()))
BODY_GET(Get_AngularVelocity, Degrees(body->GetAngularVelocity()))
BODY_GET(Get_AngularDamping, body->GetAngularDamping())
BODY_GET(Get_LinearDamping, body->GetLinearDamping())
BODY_GET(Get_Dynamic, body->GetType() == b2_dynamicBody ? 1.0 : 0.0)
BODY_GET(Get_Kinematic, body->GetType() == b2_kinematicBody ? 1.0 : 0.0)
BODY_GET(Get_Bullet, body->IsBullet() ? 1.0 : 0.0)
BODY_GET(Get_FixedRotation, body->IsFixedRotation() ? 1.0 : 0.0)
BODY_GET(Get_Active, body->IsEnabled() ? 1.0 : 0.0)
BODY_GET(Get_Sleeping, body->IsAwake() ? 0.0 : 1.0)
#undef BODY_GET

bool Set_Rotation(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* object = Physics_Object(self);
    if (!object || !object->body) return false;
    object->SetRotation(Written(value));
    return true;
}
bool Set_AngularVelocity(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* object = Physics_Object(self);
    if (!object || !object->body) return false;
    object->SetAngularVelocity(Written(value));
    return true;
}
bool Set_AngularDamping(CInstance* self, int32_t, ScriptValue* value) {
    b2Body* body = BodyOf(self);
    if (!body) return false;
    const float v = Written(value);
    body->SetAngularDamping(std::isfinite(v) && v > 0.0f ? v : 0.0f);
    return true;
}
bool Set_LinearDamping(CInstance* self, int32_t, ScriptValue* value) {
    b2Body* body = BodyOf(self);
    if (!body) return false;
    const float v = Written(value);
    body->SetLinearDamping(std::isfinite(v) && v > 0.0f ? v : 0.0f);
    return true;
}
bool Set_Bullet(CInstance* self, int32_t, ScriptValue* value) {
    b2Body* body = BodyOf(self);
    if (!body) return false;
    body->SetBullet(Flag(value));
    return true;
}
bool Set_FixedRotation(CInstance* self, int32_t, ScriptValue* value) {
    b2Body* body = BodyOf(self);
    if (!body) return false;
    body->SetFixedRotation(Flag(value));
    return true;
}
bool Set_Active(CInstance* self, int32_t, ScriptValue* value) {
    b2Body* body = BodyOf(self);
    if (!body) return false;
    body->SetEnabled(Flag(value));
    return true;
}

// ---- Body and world ----
// The body and the world's scale; false when either is missing.
bool Scaled(CInstance* self, CPhysicsObject** object, float* scale) {
    *object = Physics_Object(self);
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!*object || !(*object)->body || !world) return false;
    *scale = world->scale;
    return true;
}

#define SCALED_GET(name, expression)                                \
    bool name(CInstance* self, int32_t, ScriptValue* result) {      \
        CPhysicsObject* o;                                          \
        float s;                                                    \
        if (!Scaled(self, &o, &s)) return false;                    \
        b2Body* body = o->body;                                     \
        (void)body;                                                 \
        return SetReal(result, (expression));                       \
    }
SCALED_GET(Get_PositionX, body->GetPosition().x / s)
SCALED_GET(Get_PositionY, body->GetPosition().y / s)
SCALED_GET(Get_LinearVelocityX, body->GetLinearVelocity().x / s)
SCALED_GET(Get_LinearVelocityY, body->GetLinearVelocity().y / s)
SCALED_GET(Get_SpeedX, body->GetLinearVelocity().x / s / GameSpeed())
SCALED_GET(Get_SpeedY, body->GetLinearVelocity().y / s / GameSpeed())
SCALED_GET(Get_ComX, body->GetWorldCenter().x / s)
SCALED_GET(Get_ComY, body->GetWorldCenter().y / s)
SCALED_GET(Get_PositionXPrevious, o->previousX / s)
SCALED_GET(Get_PositionYPrevious, o->previousY / s)
#undef SCALED_GET

bool Get_Speed(CInstance* self, int32_t, ScriptValue* result) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    const float g = GameSpeed();
    const float x = o->body->GetLinearVelocity().x / s / g, y = o->body->GetLinearVelocity().y / s / g;
    return SetReal(result, std::sqrt(x * x + y * y));
}

bool Set_PositionX(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    o->SetPosition(Written(value) * s, o->body->GetPosition().y);
    return true;
}
bool Set_PositionY(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    o->SetPosition(o->body->GetPosition().x, Written(value) * s);
    return true;
}
bool Set_LinearVelocityX(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    o->SetLinearVelocity(Written(value) * s, o->body->GetLinearVelocity().y);
    return true;
}
bool Set_LinearVelocityY(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    o->SetLinearVelocity(o->body->GetLinearVelocity().x, Written(value) * s);
    return true;
}
bool Set_SpeedX(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    o->SetLinearVelocity(Written(value) * s * GameSpeed(), o->body->GetLinearVelocity().y);
    return true;
}
bool Set_SpeedY(CInstance* self, int32_t, ScriptValue* value) {
    CPhysicsObject* o;
    float s;
    if (!Scaled(self, &o, &s)) return false;
    o->SetLinearVelocity(o->body->GetLinearVelocity().x, Written(value) * s * GameSpeed());
    return true;
}

// ---- The contact being reported ----
bool Get_CollisionPoints(CInstance* self, int32_t, ScriptValue* result) {
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) return false;
    return SetReal(result, world->GetCollisionPointCount(self));
}

template <bool Normal, bool Y>
bool Get_CollisionArray(CInstance* self, int32_t index, ScriptValue* result) {
    CPhysicsWorld* world = Physics_CurrentWorld();
    if (!world) return false;
    float x = 0.0f, y = 0.0f;
    const bool found =
        Normal ? world->GetCollisionNormal(self, index, &x, &y) : world->GetCollisionPoint(self, index, &x, &y);
    if (!found) return false;
    return SetReal(result, Y ? y : x);
}
}  // namespace

void Variable_BuiltIn_RegisterPhysics() {
    Variable_BuiltIn_Add("phy_rotation", Get_Rotation, Set_Rotation);
    Variable_BuiltIn_Add("phy_position_x", Get_PositionX, Set_PositionX);
    Variable_BuiltIn_Add("phy_position_y", Get_PositionY, Set_PositionY);
    Variable_BuiltIn_Add("phy_angular_velocity", Get_AngularVelocity, Set_AngularVelocity);
    Variable_BuiltIn_Add("phy_linear_velocity_x", Get_LinearVelocityX, Set_LinearVelocityX);
    Variable_BuiltIn_Add("phy_linear_velocity_y", Get_LinearVelocityY, Set_LinearVelocityY);
    Variable_BuiltIn_Add("phy_speed_x", Get_SpeedX, Set_SpeedX);
    Variable_BuiltIn_Add("phy_speed_y", Get_SpeedY, Set_SpeedY);
    Variable_BuiltIn_Add("phy_angular_damping", Get_AngularDamping, Set_AngularDamping);
    Variable_BuiltIn_Add("phy_linear_damping", Get_LinearDamping, Set_LinearDamping);
    Variable_BuiltIn_Add("phy_bullet", Get_Bullet, Set_Bullet);
    Variable_BuiltIn_Add("phy_fixed_rotation", Get_FixedRotation, Set_FixedRotation);
    Variable_BuiltIn_Add("phy_active", Get_Active, Set_Active);
    Variable_BuiltIn_Add("phy_mass", Get_Mass, nullptr);
    Variable_BuiltIn_Add("phy_inertia", Get_Inertia, nullptr);
    Variable_BuiltIn_Add("phy_com_x", Get_ComX, nullptr);
    Variable_BuiltIn_Add("phy_com_y", Get_ComY, nullptr);
    Variable_BuiltIn_Add("phy_speed", Get_Speed, nullptr);
    Variable_BuiltIn_Add("phy_dynamic", Get_Dynamic, nullptr);
    Variable_BuiltIn_Add("phy_kinematic", Get_Kinematic, nullptr);
    Variable_BuiltIn_Add("phy_sleeping", Get_Sleeping, nullptr);
    Variable_BuiltIn_Add("phy_position_xprevious", Get_PositionXPrevious, nullptr);
    Variable_BuiltIn_Add("phy_position_yprevious", Get_PositionYPrevious, nullptr);
    Variable_BuiltIn_Add("phy_collision_points", Get_CollisionPoints, nullptr);
    Variable_BuiltIn_Add("phy_collision_x", Get_CollisionArray<false, false>, nullptr);
    Variable_BuiltIn_Add("phy_collision_y", Get_CollisionArray<false, true>, nullptr);
    Variable_BuiltIn_Add("phy_col_normal_x", Get_CollisionArray<true, false>, nullptr);
    Variable_BuiltIn_Add("phy_col_normal_y", Get_CollisionArray<true, true>, nullptr);
}
