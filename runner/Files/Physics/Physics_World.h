// The physics area's records over the physics library: a room's world (scale, update rate met by
// sub-steps, pause, the 32 collision categories, the contact stack), an instance's body with its
// bound fixtures, the reusable fixture definitions, the joint table and the particle layer.
// Positions of the library are metres; scripts see pixels (metres / scale) and degrees.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CInstance;
class CLiveRoom;
class CPhysicsWorld;
class CPhysicsParticles;
class IBuffer;

constexpr float kPhysicsPi = 3.1415927410125732f;
constexpr int32_t kPhysicsCategoryCount = 32;
// Script-set rates are clamped so that one runner step stays bounded.
constexpr int32_t kPhysicsMaxSubSteps = 1000;
constexpr int32_t kPhysicsMaxIterations = 1000;
constexpr int32_t kPhysicsMaxManifolds = 8;
constexpr int32_t kPhysicsMaxPolygonPoints = 8;

// The filter of one library fixture, ours: 32-bit category and mask, 16-bit group. The library's
// own 16-bit filter stays at its defaults; the world's contact filter reads this one.
struct PhysicsFilter {
    uint32_t category = 1;
    uint32_t mask = 0xFFFF;
    int16_t group = 0;
};

// One library fixture bound to a body; the fixture's user data points here.
struct PhysicsFixtureRecord {
    PhysicsFilter filter;
    b2Fixture* fixture = nullptr;
};

// The filter of a library fixture (defaults for a fixture made outside this area).
PhysicsFilter Physics_FixtureFilter(b2Fixture* fixture);
bool Physics_ShouldCollide(const PhysicsFilter& a, const PhysicsFilter& b);

// ---- Fixture definitions ----
class CPhysicsFixture {
public:
    enum class Shape { None, Circle, Box, Edge, Polygon, Chain };

    explicit CPhysicsFixture(int32_t id) : id(id) {}

    void SetCircleShape(float radius);
    void SetBoxShape(float halfWidth, float halfHeight);
    void SetEdgeShape(float x1, float y1, float x2, float y2);
    void SetPolygonShape();
    void SetChainShape(bool loop);
    // Metres. A polygon takes 8 points, each checked at once (a concave or anticlockwise point
    // is a fatal error); a chain grows; other shapes take none (false).
    bool AddPoint(float x, float y);
    bool CheckPolygon();
    // The library shape for a binding, checked first so that the library never sees a degenerate
    // one: null with a script error (the polygon's too-few-vertices error aborts).
    const b2Shape* FinishShape(CInstance* instance);

    int32_t id;
    float linearDamping = 0.0f, angularDamping = 0.0f;
    bool awake = true, kinematic = false, loop = false;
    Shape shape = Shape::None;
    bool hasPoints = false;  // a point array exists (edge, polygon, chain)
    std::vector<b2Vec2> points;
    float radius = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
    float friction = 0.2f, restitution = 0.0f, density = 0.0f;
    bool sensor = false;
    int16_t group = 0;

private:
    b2CircleShape circle_;
    b2PolygonShape polygon_;
    b2EdgeShape edge_;
    b2ChainShape chain_;
};

CPhysicsFixture* PhysicsFixture_Create();
CPhysicsFixture* PhysicsFixture_Find(int32_t id);
bool PhysicsFixture_Delete(int32_t id);
void PhysicsFixture_Reset();

// ---- Bodies ----
class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* world, CInstance* instance, b2Body* body, int32_t slot, float offsetX,
                   float offsetY);

    // The binding id of a new library fixture (its record made by the caller).
    int32_t AddFixture(std::unique_ptr<PhysicsFixtureRecord> record);
    bool RemoveFixture(int32_t id);
    PhysicsFixtureRecord* FindFixture(int32_t id);

    void SetPosition(float x, float y);
    void SetRotation(float degrees);
    void SetLinearVelocity(float vx, float vy);
    void SetAngularVelocity(float degreesPerSecond);
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float lx, float ly, float fx, float fy);
    void ApplyLocalImpulse(float lx, float ly, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);
    void SetMassProperties(float mass, float centreX, float centreY, float inertia);
    float GetFriction(int32_t id);
    float GetDensity(int32_t id);
    float GetRestitution(int32_t id);
    void SetFriction(int32_t id, float value);
    void SetDensity(int32_t id, float value);
    void SetRestitution(int32_t id, float value);
    void DebugDraw(float inverseScale);

    CPhysicsWorld* world;
    CInstance* instance;
    b2Body* body;
    float offsetX, offsetY;      // pixels, body frame
    float previousX, previousY;  // metres, before the last update
    int32_t slot;                // collision category, -1 none
    int32_t nextBinding = 0;
    std::map<int32_t, std::unique_ptr<PhysicsFixtureRecord>> fixtures;
};

// The instance's body, or null.
CPhysicsObject* Physics_Object(const CInstance* instance);

// ---- Contacts ----
struct PhysicsContactEntry {
    int32_t manifoldCount = 0;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    CInstance* instanceA = nullptr;  // as recorded, so the queries answer after a removal
    CInstance* instanceB = nullptr;
    b2Manifold manifolds[kPhysicsMaxManifolds];
    b2WorldManifold worldManifolds[kPhysicsMaxManifolds];
};

class CPhysicsContactStack {
public:
    CPhysicsContactStack() { entries.reserve(10); }
    void Record(b2Contact* contact);
    void AddManifold(PhysicsContactEntry& entry, const b2Manifold& manifold, const b2WorldManifold& world);
    bool Pop(PhysicsContactEntry* out);
    void ForgetFixture(const b2Fixture* fixture);

    std::vector<PhysicsContactEntry> entries;
};

// ---- Joints ----
enum class PhysicsJointKind { Distance, Rope, Revolute, Prismatic, Pulley, Wheel, Gear, Weld, Friction };

struct CPhysicsJoint {
    CPhysicsWorld* world;
    b2Joint* joint;
    int32_t id;
    PhysicsJointKind kind;
    float frequency = 0.0f, dampingRatio = 0.0f;  // distance, wheel, weld: as given
    int32_t gearOf[2] = {-1, -1};                 // a gear's two joints

    float GetValue(int32_t valueId) const;
    void SetValue(int32_t valueId, float value);
    void EnableMotor(bool enable);
};

CPhysicsJoint* PhysicsJoint_Find(int32_t id);
// Removes the records of the joints on the body, destroying those joints (and gears over them).
void PhysicsJoint_DestroyBodyJoints(b2Body* body);
// Drops the records of a world that goes (its library joints go with it).
void PhysicsJoint_ForgetWorld(const CPhysicsWorld* world);
void PhysicsJoint_Reset();
bool PhysicsJoint_Destroy(int32_t id);
int32_t PhysicsJoint_Count();

// ---- The world ----
class CPhysicsWorld {
public:
    CPhysicsWorld(float scale, int32_t updateSpeed);
    CPhysicsWorld(const CPhysicsWorld& source);
    CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;
    ~CPhysicsWorld();

    void SetGravity(float x, float y);
    void Update(int32_t stepsPerSecond, bool pathsActive);

    int32_t CreateBodyFromFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX, float offsetY);
    // Removes the body's joint records and destroys the body with its fixtures.
    void DestroyBody(CPhysicsObject* object);
    int32_t GetCollisionCategory(int32_t objectIndex);
    void RefilterAllBodies();
    bool TestOverlap(CInstance* instance, CInstance* other, float x, float y, float angle);

    int32_t GetCollisionPointCount(const CInstance* instance) const;
    bool GetCollisionPoint(const CInstance* instance, int32_t i, float* x, float* y) const;
    bool GetCollisionNormal(const CInstance* instance, int32_t i, float* x, float* y) const;

    // Joints: ids of new records, -1 when refused.
    int32_t CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2, float y2,
                                bool collide);
    int32_t CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2, float y2,
                            float maxLength, bool collide);
    int32_t CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float lower, float upper,
                                bool limit, float maxTorque, float speed, bool motor, bool collide);
    int32_t CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float ax, float ay,
                                 float lower, float upper, bool limit, float maxForce, float speed, bool motor,
                                 bool collide);
    int32_t CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, float gx1, float gy1, float gx2, float gy2,
                              float lx1, float ly1, float lx2, float ly2, float ratio, bool collide);
    int32_t CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float ax, float ay,
                             bool motor, float maxTorque, float speed, float frequency, float damping, bool collide);
    int32_t CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* j1, CPhysicsJoint* j2,
                            float ratio);
    int32_t CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float referenceDegrees,
                            float frequency, float damping, bool collide);
    int32_t CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float maxForce,
                                float maxTorque, bool collide);

    // The script's phy_debug_render_* bits; the library's pass runs once.
    void DrawDebug(uint32_t flags);
    CPhysicsParticles& Particles();

    // Library time steps of the last update (what the tests pin).
    const std::vector<float>& LastSteps() const { return lastSteps_; }

    struct Category {
        int32_t owner = -1;
        uint32_t category = 0, mask = 0;
    };

    b2World world;
    CPhysicsContactStack contactStack;
    const PhysicsContactEntry* currentContact = nullptr;
    int32_t updateSpeed;
    int32_t iterations = 10;
    float scale;
    bool worldPaused = false;
    Category categories[kPhysicsCategoryCount];
    std::vector<CPhysicsObject*> objects;  // bodies of instances, released before the world goes

private:
    class Listener;
    class Filter;
    void Init();
    void SyncPathInstances();
    void SyncInstancesFromBodies();
    void DispatchCollisionEvents();
    int32_t FindCategoryOwner(int32_t objectIndex, int32_t partnerCount);
    int32_t AssignCategorySlot(int32_t owner, int32_t objectIndex);
    int32_t AddJoint(b2JointDef& def, PhysicsJointKind kind, CPhysicsObject* a, CPhysicsObject* b);

    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<b2Draw> render_;  // made by the first DrawDebug
    std::unique_ptr<CPhysicsParticles> particles_;
    std::vector<float> lastSteps_;
};

// The current room's world, or null.
CPhysicsWorld* Physics_CurrentWorld();
CPhysicsWorld* Physics_RoomWorld(const CLiveRoom* room);
