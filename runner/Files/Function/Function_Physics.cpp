// The physics built-ins: world, fixture definitions, bodies, joints and particles. Each checks its
// arguments and the world in a fixed order (that order decides which message a call with several
// faults reports), converts pixels to metres with the world's scale and degrees to radians, and
// reports failures as script errors that do not abort.
#include "Files/Function/Function_Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/Physics_Draw.h"
#include "Files/Physics/Physics_Particles.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"

namespace {

constexpr const char* kNoWorld = "The current room does not have a physics world representation";
constexpr const char* kNoBody = "The instance does not have an associated physics representation";
constexpr const char* kNoFixture = "The physics fixture does not exist";
constexpr const char* kNoRoom = "No room is available to create a physics world for";
constexpr const char* kNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";
constexpr const char* kNoJoint = "A joint does not exist";
constexpr const char* kBadPoint =
    "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points";

void Report(const std::string& text) {
    Error_ReportScriptError(text.c_str(), false);
}

float Radians(float degrees) {
    return degrees * kPhysicsPi / 180.0f;
}

CPhysicsWorld* World() {
    return Physics_CurrentWorld();
}

// ---- Targets ----
bool Usable(const CInstance* i) {
    return i && !i->marked && !i->deactivated;
}

CInstance* ById(int32_t id) {
    return InstanceIdMap.Find(id);
}

// The instances a fixture binding, removal or overlap test walks: -1 self, -3 every active one,
// an id above 99999, else an object with its descendants. `missing` is set for an id that names
// no instance.
std::vector<CInstance*> Targets(int32_t target, CInstance* self, bool* missing) {
    std::vector<CInstance*> out;
    *missing = false;
    if (target == -1) {
        if (self) out.push_back(self);
    } else if (target == -3) {
        if (CurrentRoom)
            for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
                if (Usable(i)) out.push_back(i);
    } else if (target > 99999) {
        if (CInstance* i = ById(target))
            out.push_back(i);
        else
            *missing = true;
    } else if (InstanceList* list = Object_AllInstances(target)) {
        for (InstanceListNode* n = list->head; n; n = n->next)
            if (Usable(n->instance)) out.push_back(n->instance);
    }
    return out;
}

// A joint's instance argument: -1 self, -2 other, below 100000 the first instance of the object
// (with descendants), else an id.
CInstance* JointInstance(int32_t value, CInstance* self, CInstance* other) {
    if (value == -1) return self;
    if (value == -2) return other;
    if (value < 100000) {
        InstanceList* list = Object_AllInstances(value);
        return list && list->head ? list->head->instance : nullptr;
    }
    return ById(value);
}

// ---- World ----
BUILTIN(F_WorldCreate) {
    if (argc < 1) return;
    const float scale = QZGF(args, 0);
    if (!CurrentRoom) return Report(kNoRoom);
    Physics_CreateScriptWorld(CurrentRoom, scale, Run_CurrentSpeed);
}

CPhysicsWorld* WorldForSetting() {
    if (!CurrentRoom) {
        Report(kNoRoom);
        return nullptr;
    }
    CPhysicsWorld* world = World();
    if (!world) Report(kNoWorld);
    return world;
}

BUILTIN(F_WorldGravity) {
    if (argc < 2) return;
    const float x = QZGF(args, 0), y = QZGF(args, 1);
    if (CPhysicsWorld* world = WorldForSetting()) world->SetGravity(x, y);
}

BUILTIN(F_WorldUpdateSpeed) {
    if (argc < 1) return;
    const int32_t speed = QZGI32(args, 0);
    if (CPhysicsWorld* world = WorldForSetting()) world->updateSpeed = speed;
}

BUILTIN(F_WorldUpdateIterations) {
    if (argc < 1) return;
    const int32_t iterations = QZGI32(args, 0);
    if (CPhysicsWorld* world = WorldForSetting())
        world->iterations = std::clamp(iterations, 1, kPhysicsMaxIterations);
}

BUILTIN(F_WorldDrawDebug) {
    if (argc < 1) return;
    const uint32_t flags = QZGU32(args, 0);
    CPhysicsWorld* world = World();
    if (!world) return Report(kNoWorld);
    world->DrawDebug(flags);
}

BUILTIN(F_PauseEnable) {
    if (argc < 1) return;
    const bool pause = QZGB(args, 0);
    CPhysicsWorld* world = World();
    if (!world) return Report(std::string("physics_pause_enable() ") + kNoWorld);
    world->worldPaused = pause;
}

// ---- Fixture definitions ----
CPhysicsFixture* FixtureArg(ScriptValue* args) {
    CPhysicsFixture* fixture = PhysicsFixture_Find(QZGI32(args, 0));
    if (!fixture) Report(kNoFixture);
    return fixture;
}

// The fixture and the world whose scale its values take.
CPhysicsFixture* ScaledFixtureArg(ScriptValue* args, CPhysicsWorld** world) {
    CPhysicsFixture* fixture = FixtureArg(args);
    if (!fixture) return nullptr;
    *world = World();
    if (!*world) {
        Report(kNoWorld);
        return nullptr;
    }
    return fixture;
}

BUILTIN(F_FixtureCreate) {
    Result_SetReal(result, PhysicsFixture_Create()->id);
}

BUILTIN(F_FixtureSetKinematic) {
    if (argc < 1) return;
    if (CPhysicsFixture* f = FixtureArg(args)) f->kinematic = true;
}

#define FIXTURE_SETTER(name, type, getter, field)        \
    BUILTIN(name) {                                      \
        if (argc < 2) return;                            \
        CPhysicsFixture* f = FixtureArg(args);           \
        if (f) f->field = static_cast<type>(getter(args, 1)); \
    }
FIXTURE_SETTER(F_FixtureSetAwake, bool, QZGB, awake)
FIXTURE_SETTER(F_FixtureSetDensity, float, QZGF, density)
FIXTURE_SETTER(F_FixtureSetRestitution, float, QZGF, restitution)
FIXTURE_SETTER(F_FixtureSetFriction, float, QZGF, friction)
FIXTURE_SETTER(F_FixtureSetCollisionGroup, int16_t, QZGI32, group)
FIXTURE_SETTER(F_FixtureSetSensor, bool, QZGB, sensor)
FIXTURE_SETTER(F_FixtureSetLinearDamping, float, QZGF, linearDamping)
FIXTURE_SETTER(F_FixtureSetAngularDamping, float, QZGF, angularDamping)
#undef FIXTURE_SETTER

BUILTIN(F_FixtureSetCircleShape) {
    if (argc < 2) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* f = ScaledFixtureArg(args, &world)) f->SetCircleShape(QZGF(args, 1) * world->scale);
}

BUILTIN(F_FixtureSetBoxShape) {
    if (argc < 3) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* f = ScaledFixtureArg(args, &world))
        f->SetBoxShape(QZGF(args, 1) * world->scale, QZGF(args, 2) * world->scale);
}

BUILTIN(F_FixtureSetEdgeShape) {
    if (argc < 5) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* f = ScaledFixtureArg(args, &world)) {
        const float s = world->scale;
        f->SetEdgeShape(QZGF(args, 1) * s, QZGF(args, 2) * s, QZGF(args, 3) * s, QZGF(args, 4) * s);
    }
}

BUILTIN(F_FixtureSetPolygonShape) {
    if (argc < 1) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* f = ScaledFixtureArg(args, &world)) f->SetPolygonShape();
}

BUILTIN(F_FixtureSetChainShape) {
    if (argc < 2) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsFixture* f = ScaledFixtureArg(args, &world)) f->SetChainShape(QZGB(args, 1));
}

BUILTIN(F_FixtureAddPoint) {
    if (argc < 3) return;
    CPhysicsWorld* world = nullptr;
    CPhysicsFixture* f = ScaledFixtureArg(args, &world);
    if (!f) return;
    if (!f->AddPoint(QZGF(args, 1) * world->scale, QZGF(args, 2) * world->scale)) Report(kBadPoint);
}

void Bind(ScriptValue* result, CInstance* self, ScriptValue* args, float offsetX, float offsetY) {
    Result_SetReal(result, -1);
    CPhysicsFixture* fixture = FixtureArg(args);
    if (!fixture) return;
    CPhysicsWorld* world = World();
    if (!world) return Report(kNoBindWorld);
    bool missing = false;
    const std::vector<CInstance*> targets = Targets(QZGI32(args, 1), self, &missing);
    if (missing) return Report("  is not valid.");
    int32_t id = -1;
    for (CInstance* instance : targets)
        id = world->CreateBodyFromFixture(fixture, instance, offsetX, offsetY);
    Result_SetReal(result, id);
}

BUILTIN(F_FixtureBind) {
    if (argc < 2) return Result_SetReal(result, -1);
    Bind(result, self, args, 0.0f, 0.0f);
}

BUILTIN(F_FixtureBindExt) {
    if (argc < 4) return Result_SetReal(result, -1);
    Bind(result, self, args, QZGF(args, 2), QZGF(args, 3));
}

BUILTIN(F_FixtureDelete) {
    if (argc < 1) return;
    PhysicsFixture_Delete(QZGI32(args, 0));
}

// ---- Bodies ----
CPhysicsObject* Body(CInstance* self) {
    CPhysicsObject* object = Physics_Object(self);
    if (!object || !object->body) {
        Report(kNoBody);
        return nullptr;
    }
    return object;
}

// Self's body and the world, reported in that order.
CPhysicsObject* BodyInWorld(CInstance* self, CPhysicsWorld** world) {
    CPhysicsObject* object = Body(self);
    if (!object) return nullptr;
    *world = World();
    if (!*world) {
        Report(kNoWorld);
        return nullptr;
    }
    return object;
}

#define APPLY_AT(name, method)                                                                           \
    BUILTIN(name) {                                                                                      \
        if (argc < 4) return;                                                                            \
        CPhysicsWorld* world = nullptr;                                                                  \
        CPhysicsObject* o = BodyInWorld(self, &world);                                                   \
        if (o)                                                                                           \
            o->method(QZGF(args, 0) * world->scale, QZGF(args, 1) * world->scale, QZGF(args, 2), QZGF(args, 3)); \
    }
APPLY_AT(F_ApplyForce, ApplyForce)
APPLY_AT(F_ApplyImpulse, ApplyImpulse)
APPLY_AT(F_ApplyLocalForce, ApplyLocalForce)
APPLY_AT(F_ApplyLocalImpulse, ApplyLocalImpulse)
#undef APPLY_AT

BUILTIN(F_ApplyAngularImpulse) {
    if (argc < 1) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsObject* o = BodyInWorld(self, &world)) o->ApplyAngularImpulse(QZGF(args, 0));
}

BUILTIN(F_ApplyTorque) {
    if (argc < 1) return;
    if (CPhysicsObject* o = Body(self)) o->ApplyTorque(QZGF(args, 0));
}

BUILTIN(F_MassProperties) {
    if (argc < 4) return;
    CPhysicsWorld* world = nullptr;
    if (CPhysicsObject* o = BodyInWorld(self, &world))
        o->SetMassProperties(QZGF(args, 0), QZGF(args, 1) * world->scale, QZGF(args, 2) * world->scale,
                             QZGF(args, 3));
}

BUILTIN(F_DrawDebug) {
    CPhysicsWorld* world = World();
    if (!world) return Report(kNoWorld);
    if (CPhysicsObject* o = Physics_Object(self)) o->DebugDraw(1.0f / world->scale);
}

BUILTIN(F_TestOverlap) {
    Result_SetReal(result, 0);
    if (argc < 4) return;
    const float x = QZGF(args, 0), y = QZGF(args, 1), angle = QZGF(args, 2);
    const int32_t target = QZGI32(args, 3);
    if (!Body(self)) return;
    CPhysicsWorld* world = World();
    if (!world) return Report(kNoWorld);
    std::vector<CInstance*> candidates;
    if (target == -1) {
        candidates.push_back(self);
    } else {
        bool missing = false;
        candidates = Targets(target, self, &missing);
        if (missing) return Report("physics_test_overlap:   is not valid.");
    }
    for (CInstance* other : candidates)
        if (world->TestOverlap(self, other, x * world->scale, y * world->scale, Radians(angle)))
            return Result_SetReal(result, 1);
}

BUILTIN(F_RemoveFixture) {
    Result_SetReal(result, -1);
    if (argc < 2) return;
    if (!World()) return Report(kNoBindWorld);
    bool missing = false;
    const std::vector<CInstance*> targets = Targets(QZGI32(args, 0), self, &missing);
    if (missing) return Report("  is not valid.");
    const int32_t binding = QZGI32(args, 1);
    for (CInstance* instance : targets)
        if (CPhysicsObject* o = Physics_Object(instance)) Result_SetReal(result, o->RemoveFixture(binding) ? 1 : 0);
}

#define MATERIAL_GET(name, method)                                  \
    BUILTIN(name) {                                                 \
        Result_SetReal(result, -1);                                 \
        if (argc < 1) return;                                       \
        if (CPhysicsObject* o = Body(self)) Result_SetReal(result, o->method(QZGI32(args, 0))); \
    }
#define MATERIAL_SET(name, method)                                  \
    BUILTIN(name) {                                                 \
        Result_SetReal(result, 0);                                  \
        if (argc < 2) return;                                       \
        if (CPhysicsObject* o = Body(self)) o->method(QZGI32(args, 0), QZGF(args, 1)); \
    }
MATERIAL_GET(F_GetFriction, GetFriction)
MATERIAL_GET(F_GetDensity, GetDensity)
MATERIAL_GET(F_GetRestitution, GetRestitution)
MATERIAL_SET(F_SetFriction, SetFriction)
MATERIAL_SET(F_SetDensity, SetDensity)
MATERIAL_SET(F_SetRestitution, SetRestitution)
#undef MATERIAL_GET
#undef MATERIAL_SET

// ---- Joints ----
// The two bodies of a joint creator, with its messages; null world when a check failed.
struct JointBodies {
    CPhysicsWorld* world = nullptr;
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
};

JointBodies JointArgs(const char* name, ScriptValue* args, CInstance* self, CInstance* other) {
    JointBodies out;
    const int32_t first = QZGI32(args, 0), second = QZGI32(args, 1);
    CInstance* a = JointInstance(first, self, other);
    if (!a) {
        Report("Unable to find instance: " + std::to_string(first));
        return out;
    }
    CInstance* b = JointInstance(second, self, other);
    if (!b) {
        Report("Unable to find instance: " + std::to_string(second));
        return out;
    }
    CPhysicsObject* oa = Physics_Object(a);
    CPhysicsObject* ob = Physics_Object(b);
    CPhysicsWorld* world = World();
    if (!oa || !ob || !oa->body || !ob->body) {
        Report(world ? std::string(name) + ": An instance does not have an associated physics representation"
                     : std::string(kNoWorld));
        return out;
    }
    if (!world) {
        Report(kNoWorld);
        return out;
    }
    out = {world, oa, ob};
    return out;
}

#define JOINT_BEGIN(count, text)                               \
    Result_SetReal(result, -1);                                \
    if (argc < (count)) return;                                \
    JointBodies j = JointArgs(text, args, self, other);        \
    if (!j.world) return;                                      \
    auto F = [&](int i) { return QZGF(args, i); };             \
    auto B = [&](int i) { return QZGB(args, i); };

BUILTIN(F_JointDistanceCreate) {
    JOINT_BEGIN(7, "physics_joint_distance_create")
    Result_SetReal(result, j.world->CreateDistanceJoint(j.a, j.b, F(2), F(3), F(4), F(5), B(6)));
}

BUILTIN(F_JointRopeCreate) {
    JOINT_BEGIN(8, "physics_rope_distance_create")
    Result_SetReal(result, j.world->CreateRopeJoint(j.a, j.b, F(2), F(3), F(4), F(5), F(6), B(7)));
}

BUILTIN(F_JointRevoluteCreate) {
    JOINT_BEGIN(11, "physics_joint_revolute_create")
    Result_SetReal(result, j.world->CreateRevoluteJoint(j.a, j.b, F(2), F(3), F(4), F(5), B(6), F(7), F(8), B(9),
                                                        B(10)));
}

BUILTIN(F_JointPrismaticCreate) {
    JOINT_BEGIN(13, "physics_joint_prismatic_create")
    Result_SetReal(result, j.world->CreatePrismaticJoint(j.a, j.b, F(2), F(3), F(4), F(5), F(6), F(7), B(8), F(9),
                                                         F(10), B(11), B(12)));
}

BUILTIN(F_JointPulleyCreate) {
    JOINT_BEGIN(12, "physics_joint_pulley_create")
    Result_SetReal(result, j.world->CreatePulleyJoint(j.a, j.b, F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9),
                                                      F(10), B(11)));
}

BUILTIN(F_JointWheelCreate) {
    JOINT_BEGIN(12, "physics_joint_wheel_create")
    Result_SetReal(result, j.world->CreateWheelJoint(j.a, j.b, F(2), F(3), F(4), F(5), B(6), F(7), F(8), F(9),
                                                     F(10), B(11)));
}

BUILTIN(F_JointGearCreate) {
    Result_SetReal(result, -1);
    if (argc < 5) return;
    // Instances and bodies first, then the joint ids, then the world.
    const int32_t first = QZGI32(args, 0), second = QZGI32(args, 1);
    CInstance* a = JointInstance(first, self, other);
    if (!a) return Report("Unable to find instance: " + std::to_string(first));
    CInstance* b = JointInstance(second, self, other);
    if (!b) return Report("Unable to find instance: " + std::to_string(second));
    CPhysicsObject* oa = Physics_Object(a);
    CPhysicsObject* ob = Physics_Object(b);
    if (!oa || !ob)
        return Report(World() ? "physics_joint_gear_create: An instance does not have an associated physics "
                                "representation"
                              : kNoWorld);
    CPhysicsJoint* j1 = PhysicsJoint_Find(QZGI32(args, 2));
    CPhysicsJoint* j2 = PhysicsJoint_Find(QZGI32(args, 3));
    if (!j1 || !j2) return Report(kNoJoint);
    CPhysicsWorld* world = World();
    if (!world) return Report(kNoWorld);
    Result_SetReal(result, world->CreateGearJoint(oa, ob, j1, j2, QZGF(args, 4)));
}

BUILTIN(F_JointWeldCreate) {
    JOINT_BEGIN(8, "physics_joint_weld_create")
    Result_SetReal(result, j.world->CreateWeldJoint(j.a, j.b, F(2), F(3), F(4), F(5), F(6), B(7)));
}

BUILTIN(F_JointFrictionCreate) {
    JOINT_BEGIN(7, "physics_joint_friction_create")
    Result_SetReal(result, j.world->CreateFrictionJoint(j.a, j.b, F(2), F(3), F(4), F(5), B(6)));
}
#undef JOINT_BEGIN

BUILTIN(F_JointEnableMotor) {
    if (argc < 2) return;
    CPhysicsJoint* joint = PhysicsJoint_Find(QZGI32(args, 0));
    if (!joint) return Report(kNoJoint);
    joint->EnableMotor(QZGB(args, 1));
}

BUILTIN(F_JointGetValue) {
    if (argc < 2) return;
    CPhysicsJoint* joint = PhysicsJoint_Find(QZGI32(args, 0));
    if (!joint) return Report(kNoJoint);
    Result_SetReal(result, joint->GetValue(QZGI32(args, 1)));
}

BUILTIN(F_JointSetValue) {
    if (argc < 3) return;
    CPhysicsJoint* joint = PhysicsJoint_Find(QZGI32(args, 0));
    if (!joint) return Report(kNoJoint);
    joint->SetValue(QZGI32(args, 1), QZGF(args, 2));
}

BUILTIN(F_JointDelete) {
    if (argc < 1) return;
    const int32_t id = QZGI32(args, 0);
    if (!World()) return Report(kNoWorld);
    PhysicsJoint_Destroy(id);
}

// ---- Particles ----
// The world's particles, or null with "<name>() <no world>".
CPhysicsParticles* ParticlesOf(const char* name, CPhysicsWorld** world) {
    *world = World();
    if (!*world) {
        Report(std::string(name) + "() " + kNoWorld);
        return nullptr;
    }
    return &(*world)->Particles();
}

#define PARTICLES(count, text)                           \
    if (argc < (count)) return;                          \
    CPhysicsWorld* world = nullptr;                      \
    CPhysicsParticles* p = ParticlesOf(text, &world);    \
    if (!p) return;                                      \
    const float s = world->scale;                        \
    (void)s;

#define PARTICLES_QUERY(count, text) \
    Result_SetReal(result, -1);      \
    PARTICLES(count, text)

BUILTIN(F_ParticleCreate) {
    PARTICLES_QUERY(8, "physics_particle_create")
    const uint32_t flags = QZGU32(args, 0);
    Result_SetReal(result, p->Create(flags, b2Vec2(QZGF(args, 1) * s, QZGF(args, 2) * s),
                                     b2Vec2(QZGF(args, 3) * s, QZGF(args, 4) * s), QZGI32(args, 5), QZGF(args, 6),
                                     QZGI32(args, 7)));
}

BUILTIN(F_ParticleDelete) {
    PARTICLES(1, "physics_particle_delete")
    p->Destroy(QZGI32(args, 0));
}

BUILTIN(F_ParticleDeleteRegionCircle) {
    PARTICLES(3, "physics_particle_delete_region_circle")
    p->DestroyInCircle(b2Vec2(QZGF(args, 0) * s, QZGF(args, 1) * s), QZGF(args, 2) * s);
}

BUILTIN(F_ParticleDeleteRegionBox) {
    PARTICLES(4, "physics_particle_delete_region_box")
    p->DestroyInBox(b2Vec2(QZGF(args, 0) * s, QZGF(args, 1) * s), QZGF(args, 2) * s, QZGF(args, 3) * s);
}

BUILTIN(F_ParticleDeleteRegionPoly) {
    PARTICLES(1, "physics_particle_delete_region_poly")
    CDS_List* list = DsList_Get(QZGI32(args, 0));
    if (!list) return Report("Data structure with index does not exist.");
    std::vector<b2Vec2> points;
    for (int32_t i = 0; i + 1 < list->Size(); i += 2)
        points.emplace_back(static_cast<float>(Argument_Number(list->GetItem(i))) * s,
                            static_cast<float>(Argument_Number(list->GetItem(i + 1))) * s);
    if (!points.empty()) p->DestroyInPolygon(points);
}

BUILTIN(F_ParticleSetFlags) {
    PARTICLES(2, "physics_particle_set_flags")
    p->SetFlags(QZGI32(args, 0), QZGU32(args, 1));
}

BUILTIN(F_ParticleSetCategoryFlags) {
    PARTICLES(2, "physics_particle_set_category_flags")
    p->SetCategoryFlags(QZGI32(args, 0), QZGU32(args, 1));
}

BUILTIN(F_ParticleDraw) {
    PARTICLES(4, "physics_particles_draw")
    PhysicsDraw_Particles(*world, QZGU32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3));
}

BUILTIN(F_ParticleDrawExt) {
    PARTICLES(9, "physics_particle_draw_ext")
    PhysicsDraw_ParticlesExt(*world, QZGU32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3),
                             QZGF(args, 4), QZGF(args, 5), Radians(QZGF(args, 6)), QZGI32(args, 7), QZGF(args, 8));
}

BUILTIN(F_ParticleCount) {
    PARTICLES_QUERY(0, "physics_particle_count")
    Result_SetReal(result, p->Count());
}

IBuffer* BufferArg(ScriptValue* args, int i) {
    IBuffer* buffer = Buffer_Get(QZGI32(args, i));
    if (!buffer) Report("Illegal Buffer Index");
    return buffer;
}

BUILTIN(F_ParticleGetData) {
    PARTICLES_QUERY(2, "physics_particle_get_data")
    if (IBuffer* buffer = BufferArg(args, 0)) p->WriteData(buffer, QZGU32(args, 1), 0, p->Count());
}

BUILTIN(F_ParticleGetDataParticle) {
    PARTICLES_QUERY(3, "physics_particle_get_data_particle")
    const int32_t index = QZGI32(args, 0);
    if (IBuffer* buffer = BufferArg(args, 1)) {
        if (index < 0 || index == INT32_MAX) return;
        p->WriteData(buffer, QZGU32(args, 2), index, index + 1);
    }
}

BUILTIN(F_ParticleGroupBegin) {
    PARTICLES(12, "physics_particle_group_begin")
    p->BeginGroup(QZGU32(args, 0), QZGU32(args, 1), b2Vec2(QZGF(args, 2) * s, QZGF(args, 3) * s),
                  -Radians(QZGF(args, 4)), b2Vec2(QZGF(args, 5) * s, QZGF(args, 6) * s), Radians(QZGF(args, 7)),
                  QZGI32(args, 8), QZGF(args, 9), QZGF(args, 10), QZGI32(args, 11));
}

BUILTIN(F_ParticleGroupCircle) {
    PARTICLES(1, "physics_particle_group_circle")
    p->SetGroupCircle(QZGF(args, 0) * s);
}

BUILTIN(F_ParticleGroupBox) {
    PARTICLES(2, "physics_particle_group_box")
    // A zero extent counts as one pixel.
    float w = QZGF(args, 0), h = QZGF(args, 1);
    if (w == 0.0f) w = 1.0f;
    if (h == 0.0f) h = 1.0f;
    p->SetGroupBox(w * s, h * s);
}

BUILTIN(F_ParticleGroupPolygon) {
    PARTICLES(0, "physics_particle_group_polygon")
    p->SetGroupPolygon();
}

BUILTIN(F_ParticleGroupAddPoint) {
    PARTICLES(2, "physics_particle_group_add_point")
    p->AddGroupPoint(b2Vec2(QZGF(args, 0) * s, QZGF(args, 1) * s));
}

BUILTIN(F_ParticleGroupEnd) {
    PARTICLES_QUERY(0, "physics_particle_group_end")
    Result_SetReal(result, p->EndGroup());
}

BUILTIN(F_ParticleGroupJoin) {
    PARTICLES(2, "physics_particle_group_join")
    p->JoinGroups(QZGI32(args, 0), QZGI32(args, 1));
}

BUILTIN(F_ParticleGroupDelete) {
    PARTICLES(1, "physics_particle_group_delete")
    p->DeleteGroup(QZGI32(args, 0));
}

BUILTIN(F_ParticleGroupCount) {
    PARTICLES_QUERY(1, "physics_particle_group_count")
    const CPhysicsParticles::Group* g = p->FindGroup(QZGI32(args, 0));
    Result_SetReal(result, g ? g->count : 0);
}

BUILTIN(F_ParticleGroupGetData) {
    PARTICLES_QUERY(3, "physics_particle_group_get_data")
    const CPhysicsParticles::Group* g = p->FindGroup(QZGI32(args, 0));
    IBuffer* buffer = BufferArg(args, 1);
    if (g && buffer) p->WriteData(buffer, QZGU32(args, 2), g->first, g->first + g->count);
}

// One group query: its value as a float, 0 for an empty or invalid slot.
#define GROUP_QUERY(name, text, expression)                            \
    BUILTIN(name) {                                                    \
        PARTICLES_QUERY(1, text)                                       \
        const int32_t slot = QZGI32(args, 0);                          \
        const CPhysicsParticles::Group* g = p->FindGroup(slot);        \
        Result_SetReal(result, g ? static_cast<float>(expression) : 0.0f); \
    }
GROUP_QUERY(F_GroupGetMass, "physics_particle_group_get_mass", p->GroupMass(slot))
GROUP_QUERY(F_GroupGetInertia, "physics_particle_group_get_inertia", p->GroupInertia(slot))
GROUP_QUERY(F_GroupGetCentreX, "physics_particle_group_get_centre_x", p->GroupCentre(slot).x / s)
GROUP_QUERY(F_GroupGetCentreY, "physics_particle_group_get_centre_y", p->GroupCentre(slot).y / s)
GROUP_QUERY(F_GroupGetVelX, "physics_particle_group_get_vel_x", p->GroupVelocity(slot).x / s)
GROUP_QUERY(F_GroupGetVelY, "physics_particle_group_get_vel_y", p->GroupVelocity(slot).y / s)
GROUP_QUERY(F_GroupGetAngVel, "physics_particle_group_get_ang_vel",
            p->GroupAngularVelocity(slot) * 180.0f / kPhysicsPi)
GROUP_QUERY(F_GroupGetX, "physics_particle_group_get_x", g->position.x / s)
GROUP_QUERY(F_GroupGetY, "physics_particle_group_get_y", g->position.y / s)
GROUP_QUERY(F_GroupGetAngle, "physics_particle_group_get_angle", g->angle * 180.0f / kPhysicsPi)
GROUP_QUERY(F_GetGroupFlags, "physics_particle_get_group_flags", g->groupFlags)
#undef GROUP_QUERY

BUILTIN(F_SetGroupFlags) {
    PARTICLES(2, "physics_particle_set_group_flags")
    const CPhysicsParticles::Group* g = p->FindGroup(QZGI32(args, 0));
    if (g) p->groups[static_cast<size_t>(QZGI32(args, 0))]->groupFlags = QZGU32(args, 1);
}

BUILTIN(F_GetMaxCount) {
    PARTICLES_QUERY(0, "physics_particle_max_count")
    Result_SetReal(result, p->maxCount);
}
BUILTIN(F_GetRadius) {
    PARTICLES_QUERY(0, "physics_particle_radius")
    Result_SetReal(result, p->radius / s);
}
BUILTIN(F_ParticleGetDensity) {
    PARTICLES_QUERY(0, "physics_particle_density")
    Result_SetReal(result, p->density);
}
BUILTIN(F_GetDamping) {
    PARTICLES_QUERY(0, "physics_particle_damping")
    Result_SetReal(result, p->damping);
}
BUILTIN(F_GetGravityScale) {
    PARTICLES_QUERY(0, "physics_particle_gravity_scale")
    Result_SetReal(result, p->gravityScale);
}
BUILTIN(F_SetMaxCount) {
    PARTICLES(1, "physics_particle_set_max_count")
    p->maxCount = std::max(0, QZGI32(args, 0));
}
BUILTIN(F_SetRadius) {
    PARTICLES(1, "physics_particle_set_radius")
    const float r = QZGF(args, 0) * s;
    if (std::isfinite(r) && r > 0.0f) p->radius = r;
}
BUILTIN(F_SetParticleDensity) {
    PARTICLES(1, "physics_particle_set_density")
    p->density = QZGF(args, 0);
}
BUILTIN(F_SetDamping) {
    PARTICLES(1, "physics_particle_set_damping")
    p->damping = QZGF(args, 0);
}
BUILTIN(F_SetGravityScale) {
    PARTICLES(1, "physics_particle_set_gravity_scale")
    p->gravityScale = QZGF(args, 0);
}
#undef PARTICLES
#undef PARTICLES_QUERY

const BuiltinRow kRows[] = {
    {"physics_world_create", F_WorldCreate, 1, 1},
    {"physics_world_gravity", F_WorldGravity, 2, 1},
    {"physics_world_update_speed", F_WorldUpdateSpeed, 1, 1},
    {"physics_world_update_iterations", F_WorldUpdateIterations, 1, 1},
    {"physics_world_draw_debug", F_WorldDrawDebug, 1, 1},
    {"physics_pause_enable", F_PauseEnable, 1, 1},
    {"physics_fixture_create", F_FixtureCreate, 0, 1},
    {"physics_fixture_set_kinematic", F_FixtureSetKinematic, 1, 1},
    {"physics_fixture_set_awake", F_FixtureSetAwake, 2, 1},
    {"physics_fixture_set_density", F_FixtureSetDensity, 2, 1},
    {"physics_fixture_set_restitution", F_FixtureSetRestitution, 2, 1},
    {"physics_fixture_set_friction", F_FixtureSetFriction, 2, 1},
    {"physics_fixture_set_collision_group", F_FixtureSetCollisionGroup, 2, 1},
    {"physics_fixture_set_sensor", F_FixtureSetSensor, 2, 1},
    {"physics_fixture_set_linear_damping", F_FixtureSetLinearDamping, 2, 1},
    {"physics_fixture_set_angular_damping", F_FixtureSetAngularDamping, 2, 1},
    {"physics_fixture_set_circle_shape", F_FixtureSetCircleShape, 2, 1},
    {"physics_fixture_set_box_shape", F_FixtureSetBoxShape, 3, 1},
    {"physics_fixture_set_edge_shape", F_FixtureSetEdgeShape, 5, 1},
    {"physics_fixture_set_polygon_shape", F_FixtureSetPolygonShape, 1, 1},
    {"physics_fixture_set_chain_shape", F_FixtureSetChainShape, 2, 1},
    {"physics_fixture_add_point", F_FixtureAddPoint, 3, 1},
    {"physics_fixture_bind", F_FixtureBind, 2, 1},
    {"physics_fixture_bind_ext", F_FixtureBindExt, 4, 1},
    {"physics_fixture_delete", F_FixtureDelete, 1, 1},
    {"physics_apply_force", F_ApplyForce, 4, 1},
    {"physics_apply_impulse", F_ApplyImpulse, 4, 1},
    {"physics_apply_angular_impulse", F_ApplyAngularImpulse, 1, 1},
    {"physics_apply_local_force", F_ApplyLocalForce, 4, 1},
    {"physics_apply_local_impulse", F_ApplyLocalImpulse, 4, 1},
    {"physics_apply_torque", F_ApplyTorque, 1, 1},
    {"physics_mass_properties", F_MassProperties, 4, 1},
    {"physics_draw_debug", F_DrawDebug, 0, 1},
    {"physics_test_overlap", F_TestOverlap, 4, 1},
    {"physics_remove_fixture", F_RemoveFixture, 2, 1},
    {"physics_get_friction", F_GetFriction, 1, 1},
    {"physics_get_density", F_GetDensity, 1, 1},
    {"physics_get_restitution", F_GetRestitution, 1, 1},
    {"physics_set_friction", F_SetFriction, 2, 1},
    {"physics_set_density", F_SetDensity, 2, 1},
    {"physics_set_restitution", F_SetRestitution, 2, 1},
    {"physics_joint_distance_create", F_JointDistanceCreate, 7, 1},
    {"physics_joint_rope_create", F_JointRopeCreate, 8, 1},
    {"physics_joint_revolute_create", F_JointRevoluteCreate, 11, 1},
    {"physics_joint_prismatic_create", F_JointPrismaticCreate, 13, 1},
    {"physics_joint_pulley_create", F_JointPulleyCreate, 12, 1},
    {"physics_joint_wheel_create", F_JointWheelCreate, 12, 1},
    {"physics_joint_gear_create", F_JointGearCreate, 5, 1},
    {"physics_joint_weld_create", F_JointWeldCreate, 8, 1},
    {"physics_joint_friction_create", F_JointFrictionCreate, 7, 0},
    {"physics_joint_enable_motor", F_JointEnableMotor, 2, 1},
    {"physics_joint_get_value", F_JointGetValue, 2, 1},
    {"physics_joint_set_value", F_JointSetValue, 3, 1},
    {"physics_joint_delete", F_JointDelete, 1, 1},
    {"physics_particle_create", F_ParticleCreate, 8, 1},
    {"physics_particle_delete", F_ParticleDelete, 1, 1},
    {"physics_particle_delete_region_circle", F_ParticleDeleteRegionCircle, 3, 0},
    {"physics_particle_delete_region_box", F_ParticleDeleteRegionBox, 4, 0},
    {"physics_particle_delete_region_poly", F_ParticleDeleteRegionPoly, 1, 0},
    {"physics_particle_set_flags", F_ParticleSetFlags, 2, 0},
    {"physics_particle_set_category_flags", F_ParticleSetCategoryFlags, 2, 0},
    {"physics_particle_draw", F_ParticleDraw, 4, 1},
    {"physics_particle_draw_ext", F_ParticleDrawExt, 9, 1},
    {"physics_particle_count", F_ParticleCount, 0, 1},
    {"physics_particle_get_data", F_ParticleGetData, 2, 1},
    {"physics_particle_get_data_particle", F_ParticleGetDataParticle, 3, 1},
    {"physics_particle_group_begin", F_ParticleGroupBegin, 12, 1},
    {"physics_particle_group_circle", F_ParticleGroupCircle, 2, 1},
    {"physics_particle_group_box", F_ParticleGroupBox, 3, 1},
    {"physics_particle_group_polygon", F_ParticleGroupPolygon, 1, 1},
    {"physics_particle_group_add_point", F_ParticleGroupAddPoint, 3, 1},
    {"physics_particle_group_end", F_ParticleGroupEnd, 0, 1},
    {"physics_particle_group_join", F_ParticleGroupJoin, 2, 1},
    {"physics_particle_group_delete", F_ParticleGroupDelete, 1, 1},
    {"physics_particle_group_count", F_ParticleGroupCount, 1, 1},
    {"physics_particle_group_get_data", F_ParticleGroupGetData, 3, 1},
    {"physics_particle_group_get_mass", F_GroupGetMass, 1, 0},
    {"physics_particle_group_get_inertia", F_GroupGetInertia, 1, 0},
    {"physics_particle_group_get_centre_x", F_GroupGetCentreX, 1, 0},
    {"physics_particle_group_get_centre_y", F_GroupGetCentreY, 1, 0},
    {"physics_particle_group_get_vel_x", F_GroupGetVelX, 1, 0},
    {"physics_particle_group_get_vel_y", F_GroupGetVelY, 1, 0},
    {"physics_particle_group_get_ang_vel", F_GroupGetAngVel, 1, 0},
    {"physics_particle_group_get_x", F_GroupGetX, 1, 0},
    {"physics_particle_group_get_y", F_GroupGetY, 1, 0},
    {"physics_particle_group_get_angle", F_GroupGetAngle, 1, 0},
    {"physics_particle_set_group_flags", F_SetGroupFlags, 2, 0},
    {"physics_particle_get_group_flags", F_GetGroupFlags, 1, 0},
    {"physics_particle_get_max_count", F_GetMaxCount, 0, 0},
    {"physics_particle_get_radius", F_GetRadius, 0, 0},
    {"physics_particle_get_density", F_ParticleGetDensity, 0, 0},
    {"physics_particle_get_damping", F_GetDamping, 0, 0},
    {"physics_particle_get_gravity_scale", F_GetGravityScale, 0, 0},
    {"physics_particle_set_max_count", F_SetMaxCount, 1, 0},
    {"physics_particle_set_radius", F_SetRadius, 1, 0},
    {"physics_particle_set_density", F_SetParticleDensity, 1, 0},
    {"physics_particle_set_damping", F_SetDamping, 1, 0},
    {"physics_particle_set_gravity_scale", F_SetGravityScale, 1, 0},
};
static_assert(sizeof kRows / sizeof kRows[0] == 98, "the physics library has 98 built-ins");

}  // namespace

void PhysicsFunctions_Register() {
    Builtin_AddRows(kRows);
}
