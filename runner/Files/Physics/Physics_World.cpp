// The world of a room: stepping with sub-steps, syncing instances, collision categories, the
// contact stack and the delivery of collision events; and the body of an instance.
#include "Files/Physics/Physics_World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Path/Path_Following.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/Physics_Particles.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
CInstance* BodyInstance(b2Body* body) {
    return body ? reinterpret_cast<CInstance*>(body->GetUserData().pointer) : nullptr;
}
void Wake(b2Body* body) {
    body->SetAwake(true);
}
}  // namespace

PhysicsFilter Physics_FixtureFilter(b2Fixture* fixture) {
    const auto* record = reinterpret_cast<const PhysicsFixtureRecord*>(fixture->GetUserData().pointer);
    return record ? record->filter : PhysicsFilter{};
}

bool Physics_ShouldCollide(const PhysicsFilter& a, const PhysicsFilter& b) {
    if (a.group == b.group && a.group != 0) return a.group > 0;
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
}

CPhysicsObject* Physics_Object(const CInstance* instance) {
    return instance ? static_cast<CPhysicsObject*>(instance->physicsObject) : nullptr;
}

CPhysicsWorld* Physics_RoomWorld(const CLiveRoom* room) {
    return room ? static_cast<CPhysicsWorld*>(room->physicsWorld) : nullptr;
}

CPhysicsWorld* Physics_CurrentWorld() {
    return Physics_RoomWorld(CurrentRoom);
}

// ======================================================================================
// Listener and filter
// ======================================================================================

class CPhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(CPhysicsWorld* world) : world_(world) {}
    // Sensors get no manifold points: recorded once, when they start touching.
    void BeginContact(b2Contact* contact) override {
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
            world_->contactStack.Record(contact);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override { world_->contactStack.Record(contact); }

private:
    CPhysicsWorld* world_;
};

class CPhysicsWorld::Filter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return Physics_ShouldCollide(Physics_FixtureFilter(a), Physics_FixtureFilter(b));
    }
};

// ======================================================================================
// Contact stack
// ======================================================================================

void CPhysicsContactStack::Record(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    for (PhysicsContactEntry& entry : entries)
        if ((entry.fixtureA == a && entry.fixtureB == b) || (entry.fixtureA == b && entry.fixtureB == a)) {
            AddManifold(entry, *contact->GetManifold(), world);
            return;
        }
    PhysicsContactEntry& entry = entries.emplace_back();
    entry.manifoldCount = 1;
    entry.fixtureA = a;
    entry.fixtureB = b;
    entry.instanceA = BodyInstance(a->GetBody());
    entry.instanceB = BodyInstance(b->GetBody());
    entry.manifolds[0] = *contact->GetManifold();
    entry.worldManifolds[0] = world;
}

void CPhysicsContactStack::AddManifold(PhysicsContactEntry& entry, const b2Manifold& manifold,
                                       const b2WorldManifold& world) {
    if (entry.manifoldCount >= kPhysicsMaxManifolds) {
        TraceConsole->Output("WARNING: Too many manifolds in collision\n");
        return;
    }
    entry.manifolds[entry.manifoldCount] = manifold;
    entry.worldManifolds[entry.manifoldCount] = world;
    ++entry.manifoldCount;
}

bool CPhysicsContactStack::Pop(PhysicsContactEntry* out) {
    if (entries.empty()) return false;
    *out = entries.back();
    entries.pop_back();
    return true;
}

void CPhysicsContactStack::ForgetFixture(const b2Fixture* fixture) {
    for (PhysicsContactEntry& entry : entries) {
        if (entry.fixtureA == fixture) entry.fixtureA = nullptr;
        if (entry.fixtureB == fixture) entry.fixtureB = nullptr;
    }
}

// ======================================================================================
// The world
// ======================================================================================

CPhysicsWorld::CPhysicsWorld(float scale, int32_t updateSpeed)
    : world(b2Vec2(0.0f, 10.0f)), updateSpeed(updateSpeed), scale(scale) {
    Init();
}

CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld& source)
    : world(source.world.GetGravity()),
      updateSpeed(source.updateSpeed),
      iterations(source.iterations),
      scale(source.scale) {
    Init();
}

void CPhysicsWorld::Init() {
    worldPaused = false;
    currentContact = nullptr;
    listener_ = std::make_unique<Listener>(this);
    filter_ = std::make_unique<Filter>();
    particles_ = std::make_unique<CPhysicsParticles>(this);
    world.SetContactListener(listener_.get());
    world.SetContactFilter(filter_.get());
    // Forces stay until every sub-step of an update has run.
    world.SetAutoClearForces(false);
    for (Category& c : categories)
        c = Category{};
}

CPhysicsWorld::~CPhysicsWorld() {
    particles_.reset();
    world.SetContactListener(nullptr);
    // No instance or joint record keeps a pointer into the library world.
    while (!objects.empty()) {
        CPhysicsObject* object = objects.back();
        objects.pop_back();
        if (object->instance && object->instance->physicsObject == object) object->instance->physicsObject = nullptr;
        object->body = nullptr;
        delete object;
    }
    PhysicsJoint_ForgetWorld(this);
    world.SetDebugDraw(nullptr);
    world.SetContactFilter(nullptr);
}

CPhysicsParticles& CPhysicsWorld::Particles() {
    return *particles_;
}

void CPhysicsWorld::SetGravity(float x, float y) {
    world.SetGravity(b2Vec2(Finite(x), Finite(y)));
    if (x == 0.0f && y == 0.0f) return;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) Wake(body);
}

void CPhysicsWorld::Update(int32_t stepsPerSecond, bool pathsActive) {
    if (stepsPerSecond <= 0) return;
    if (pathsActive) SyncPathInstances();
    if (worldPaused) return;
    for (CPhysicsObject* object : objects) {
        const b2Vec2& p = object->body->GetPosition();
        object->previousX = p.x;
        object->previousY = p.y;
    }
    lastSteps_.clear();
    if (updateSpeed > 0) {
        const float inverse = 1.0f / static_cast<float>(updateSpeed);
        float e = static_cast<float>(updateSpeed) / static_cast<float>(stepsPerSecond);
        const int32_t its = std::clamp(iterations, 1, kPhysicsMaxIterations);
        for (int32_t n = 0; e > 0.0f && n < kPhysicsMaxSubSteps; ++n) {
            const float dt = e > 1.0f ? inverse : e * inverse;
            world.Step(dt, its, its);
            particles_->Step(dt);
            lastSteps_.push_back(dt);
            e -= 1.0f;
        }
    }
    world.ClearForces();
    SyncInstancesFromBodies();
    DispatchCollisionEvents();
}

void CPhysicsWorld::SyncPathInstances() {
    if (!CurrentRoom) return;
    for (CInstance* instance = CurrentRoom->activeList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (instance->path_index >= 0) {
            if (Path_AdvanceInstance(instance)) PerformInstanceEvent(instance, instance, EVENT_OTHER, 8);
            CPhysicsObject* object = Physics_Object(instance);
            if (object && object->body && object->body->GetType() != b2_dynamicBody)
                object->SetPosition(instance->x * scale, instance->y * scale);
        }
        instance = next;
    }
}

void CPhysicsWorld::SyncInstancesFromBodies() {
    const float inverse = 1.0f / scale;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        CInstance* instance = BodyInstance(body);
        CPhysicsObject* object = Physics_Object(instance);
        if (!object || object->body != body) continue;
        const float a = body->GetAngle();
        float ox = object->offsetX, oy = object->offsetY;
        if (ox != 0.0f || oy != 0.0f) {
            const float c = std::cos(a), s = std::sin(a);
            const float rx = ox * c - oy * s, ry = ox * s + oy * c;
            ox = rx;
            oy = ry;
        }
        instance->x = body->GetPosition().x * inverse + ox;
        instance->y = body->GetPosition().y * inverse + oy;
        instance->SetImageAngle(-a * 180.0f / kPhysicsPi);
        instance->MarkGeometryDirty();
    }
}

void CPhysicsWorld::DispatchCollisionEvents() {
    PhysicsContactEntry entry;
    while (contactStack.Pop(&entry)) {
        if (!entry.fixtureA || !entry.fixtureB || !entry.fixtureA->GetBody() || !entry.fixtureB->GetBody())
            continue;
        currentContact = &entry;
        CInstance* a = entry.instanceA;
        CInstance* b = entry.instanceB;
        if (a && b) {
            PerformInstanceEvent(a, b, EVENT_COLLISION, b->object_index);
            PerformInstanceEvent(b, a, EVENT_COLLISION, a->object_index);
        }
        currentContact = nullptr;
    }
}

// ---- Collision categories ----
namespace {
std::vector<int32_t> Partners(int32_t objectIndex) {
    std::vector<int32_t> partners;
    int32_t count = 0;
    const CollisionPair* pairs = Event_CollisionPairs(&count);
    for (int32_t k = 0; k < count; ++k) {
        int32_t p;
        if (pairs[k].a == objectIndex)
            p = pairs[k].b;
        else if (pairs[k].b == objectIndex)
            p = pairs[k].a;
        else
            continue;
        if (p != -1) partners.push_back(p);
    }
    return partners;
}
}  // namespace

int32_t CPhysicsWorld::FindCategoryOwner(int32_t objectIndex, int32_t partnerCount) {
    int32_t current = objectIndex;
    for (int guard = 0; guard < 10000; ++guard) {
        CObjectWq* object = Object_Data(current);
        if (!object || object->parentIndex < 0 || !Object_Data(object->parentIndex)) break;
        if (static_cast<int32_t>(Partners(object->parentIndex).size()) != partnerCount) break;
        current = object->parentIndex;
    }
    return current;
}

int32_t CPhysicsWorld::AssignCategorySlot(int32_t owner, int32_t) {
    for (int32_t i = 0; i < kPhysicsCategoryCount; ++i)
        if (categories[i].owner == owner) return i;
    for (int32_t i = 0; i < kPhysicsCategoryCount; ++i)
        if (categories[i].owner == -1) {
            categories[i] = {owner, 1u << i, 0u};
            return i;
        }
    char text[1024];
    std::snprintf(text, sizeof text,
                  "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                  "collision overheads where possible.",
                  Object_GetName(owner));
    Error_ReportScriptError(text, false);
    return -1;
}

int32_t CPhysicsWorld::GetCollisionCategory(int32_t objectIndex) {
    const std::vector<int32_t> partners = Partners(objectIndex);
    if (partners.empty()) return -1;
    const int32_t owner = FindCategoryOwner(objectIndex, static_cast<int32_t>(partners.size()));
    const int32_t slot = AssignCategorySlot(owner, objectIndex);
    if (slot < 0) return -1;
    for (int32_t p : partners)
        for (int32_t j = 0; j < kPhysicsCategoryCount; ++j)
            if (categories[j].owner == p) {
                categories[slot].mask |= categories[j].category;
                categories[j].mask |= categories[slot].category;
            }
    return slot;
}

void CPhysicsWorld::RefilterAllBodies() {
    for (CPhysicsObject* object : objects) {
        if (object->slot < 0) continue;
        const Category& c = categories[object->slot];
        for (auto& [id, record] : object->fixtures) {
            if (!record->fixture) continue;
            record->filter.category = c.category;
            record->filter.mask = c.mask;
            record->fixture->Refilter();
        }
    }
}

// ---- Bodies ----
int32_t CPhysicsWorld::CreateBodyFromFixture(CPhysicsFixture* fixture, CInstance* instance, float offsetX,
                                             float offsetY) {
    if (fixture->shape == CPhysicsFixture::Shape::None) {
        char text[1024];
        std::snprintf(text, sizeof text, "No fixture shape data present for %s\n", Object_GetName(instance->object_index));
        Error_ShowMessage(text, true);
        return -1;
    }
    const b2Shape* shape = fixture->FinishShape(instance);
    if (!shape) return -1;
    const int32_t slot = GetCollisionCategory(instance->object_index);
    auto record = std::make_unique<PhysicsFixtureRecord>();
    record->filter.category = slot >= 0 ? categories[slot].category : 0u;
    record->filter.mask = slot >= 0 ? categories[slot].mask : 0u;
    record->filter.group = fixture->group;
    b2FixtureDef def;
    def.shape = shape;
    def.friction = Finite(fixture->friction);
    def.restitution = Finite(fixture->restitution);
    def.density = std::max(0.0f, Finite(fixture->density));
    def.isSensor = fixture->sensor;
    def.userData.pointer = reinterpret_cast<uintptr_t>(record.get());

    if (CPhysicsObject* object = Physics_Object(instance)) {
        record->fixture = object->body->CreateFixture(&def);
        return object->AddFixture(std::move(record));
    }
    b2BodyDef body;
    if (fixture->density > 0.0f)
        body.type = b2_dynamicBody;
    else
        body.type = fixture->kinematic ? b2_kinematicBody : b2_staticBody;
    const float theta = Finite(-instance->image_angle * kPhysicsPi / 180.0f);
    float rx = 0.0f, ry = 0.0f;
    if (offsetX != 0.0f || offsetY != 0.0f) {
        const float c = std::cos(theta), s = std::sin(theta);
        rx = offsetX * c - offsetY * s;
        ry = offsetX * s + offsetY * c;
    }
    body.angle = theta;
    body.position.Set(Finite((instance->x - rx) * scale), Finite((instance->y - ry) * scale));
    body.linearDamping = std::max(0.0f, Finite(fixture->linearDamping));
    body.angularDamping = std::max(0.0f, Finite(fixture->angularDamping));
    body.allowSleep = true;
    body.awake = fixture->awake;
    body.userData.pointer = reinterpret_cast<uintptr_t>(instance);
    b2Body* created = world.CreateBody(&body);
    record->fixture = created->CreateFixture(&def);
    auto* object = new CPhysicsObject(this, instance, created, slot, offsetX, offsetY);
    instance->physicsObject = object;
    objects.push_back(object);
    const int32_t id = object->AddFixture(std::move(record));
    RefilterAllBodies();
    return id;
}

void CPhysicsWorld::DestroyBody(CPhysicsObject* object) {
    if (!object || !object->body) return;
    PhysicsJoint_DestroyBodyJoints(object->body);
    for (b2Fixture* f = object->body->GetFixtureList(); f; f = f->GetNext())
        contactStack.ForgetFixture(f);
    world.DestroyBody(object->body);
    object->body = nullptr;
    object->fixtures.clear();
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
}

bool CPhysicsWorld::TestOverlap(CInstance* instance, CInstance* other, float x, float y, float angle) {
    CPhysicsObject* a = Physics_Object(instance);
    CPhysicsObject* b = Physics_Object(other);
    if (!a || !b || !a->body || !b->body) return false;
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    for (b2Fixture* fa = a->body->GetFixtureList(); fa; fa = fa->GetNext())
        for (b2Fixture* fb = b->body->GetFixtureList(); fb; fb = fb->GetNext())
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, placed, b->body->GetTransform())) return true;
    return false;
}

// ---- Collision points of the contact being reported ----
namespace {
bool Owns(const PhysicsContactEntry* entry, const CInstance* instance) {
    return entry && instance && (entry->instanceA == instance || entry->instanceB == instance);
}
// The manifold holding point i and the point's index in it.
bool SelectPoint(const PhysicsContactEntry* entry, int32_t i, int32_t* manifold, int32_t* point) {
    if (i < 0) return false;
    int32_t total = 0;
    for (int32_t k = 0; k < entry->manifoldCount; ++k) {
        const int32_t n = entry->manifolds[k].pointCount;
        if (total + n > i) {
            *manifold = k;
            *point = i - total;
            return true;
        }
        total += n;
    }
    return false;
}
}  // namespace

int32_t CPhysicsWorld::GetCollisionPointCount(const CInstance* instance) const {
    if (!Owns(currentContact, instance)) return 0;
    int32_t total = 0;
    for (int32_t k = 0; k < currentContact->manifoldCount; ++k)
        total += currentContact->manifolds[k].pointCount;
    return total;
}

bool CPhysicsWorld::GetCollisionPoint(const CInstance* instance, int32_t i, float* x, float* y) const {
    int32_t k, p;
    if (!Owns(currentContact, instance) || !SelectPoint(currentContact, i, &k, &p)) return false;
    const float inverse = 1.0f / scale;
    *x = currentContact->worldManifolds[k].points[p].x * inverse;
    *y = currentContact->worldManifolds[k].points[p].y * inverse;
    return true;
}

bool CPhysicsWorld::GetCollisionNormal(const CInstance* instance, int32_t i, float* x, float* y) const {
    int32_t k, p;
    if (!Owns(currentContact, instance) || !SelectPoint(currentContact, i, &k, &p)) return false;
    *x = currentContact->worldManifolds[k].normal.x;
    *y = currentContact->worldManifolds[k].normal.y;
    return true;
}

// ======================================================================================
// The body of an instance
// ======================================================================================

CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, CInstance* instance, b2Body* body, int32_t slot,
                               float offsetX, float offsetY)
    : world(world),
      instance(instance),
      body(body),
      offsetX(offsetX),
      offsetY(offsetY),
      previousX(body->GetPosition().x),
      previousY(body->GetPosition().y),
      slot(slot) {}

int32_t CPhysicsObject::AddFixture(std::unique_ptr<PhysicsFixtureRecord> record) {
    const int32_t id = nextBinding++;
    fixtures[id] = std::move(record);
    return id;
}

PhysicsFixtureRecord* CPhysicsObject::FindFixture(int32_t id) {
    auto it = fixtures.find(id);
    return it == fixtures.end() || !it->second->fixture ? nullptr : it->second.get();
}

bool CPhysicsObject::RemoveFixture(int32_t id) {
    PhysicsFixtureRecord* record = FindFixture(id);
    if (!record || !body) return false;
    world->contactStack.ForgetFixture(record->fixture);
    body->DestroyFixture(record->fixture);
    fixtures.erase(id);
    return true;
}

void CPhysicsObject::SetPosition(float x, float y) {
    body->SetTransform(b2Vec2(Finite(x), Finite(y)), body->GetAngle());
    Wake(body);
}

void CPhysicsObject::SetRotation(float degrees) {
    body->SetTransform(body->GetPosition(), Finite(degrees * kPhysicsPi / 180.0f));
    Wake(body);
}

void CPhysicsObject::SetLinearVelocity(float vx, float vy) {
    vx = Finite(vx);
    vy = Finite(vy);
    if (vx * vx + vy * vy > 0.0f && body->GetType() == b2_staticBody) body->SetType(b2_kinematicBody);
    if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(vx, vy));
    Wake(body);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond) {
    if (body->GetType() != b2_staticBody) body->SetAngularVelocity(Finite(degreesPerSecond * kPhysicsPi / 180.0f));
    Wake(body);
}

void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy) {
    if (body->GetType() != b2_dynamicBody) return;
    body->ApplyForce(b2Vec2(Finite(fx), Finite(fy)), b2Vec2(Finite(px), Finite(py)), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy) {
    if (body->GetType() != b2_dynamicBody) return;
    body->ApplyLinearImpulse(b2Vec2(Finite(ix), Finite(iy)), b2Vec2(Finite(px), Finite(py)), true);
}

void CPhysicsObject::ApplyLocalForce(float lx, float ly, float fx, float fy) {
    const b2Vec2 point = body->GetWorldPoint(b2Vec2(Finite(lx), Finite(ly)));
    const b2Vec2 force = body->GetWorldVector(b2Vec2(Finite(fx), Finite(fy)));
    ApplyForce(point.x, point.y, force.x, force.y);
}

void CPhysicsObject::ApplyLocalImpulse(float lx, float ly, float ix, float iy) {
    const b2Vec2 point = body->GetWorldPoint(b2Vec2(Finite(lx), Finite(ly)));
    const b2Vec2 impulse = body->GetWorldVector(b2Vec2(Finite(ix), Finite(iy)));
    ApplyImpulse(point.x, point.y, impulse.x, impulse.y);
}

void CPhysicsObject::ApplyTorque(float torque) {
    if (body->GetType() == b2_dynamicBody) body->ApplyTorque(Finite(torque), true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse) {
    if (body->GetType() == b2_dynamicBody) body->ApplyAngularImpulse(Finite(impulse), true);
}

void CPhysicsObject::SetMassProperties(float mass, float centreX, float centreY, float inertia) {
    b2MassData data;
    data.mass = Finite(mass);
    data.center.Set(Finite(centreX), Finite(centreY));
    data.I = Finite(inertia);
    // An inertia at or below the centre's share would be refused by the library: none then. The
    // library takes a mass of 1 for one that is not positive.
    const float used = data.mass > 0.0f ? data.mass : 1.0f;
    if (!(data.I - used * b2Dot(data.center, data.center) > 0.0f)) data.I = 0.0f;
    body->SetMassData(&data);
}

float CPhysicsObject::GetFriction(int32_t id) {
    PhysicsFixtureRecord* r = FindFixture(id);
    return r ? r->fixture->GetFriction() : 0.0f;
}
float CPhysicsObject::GetDensity(int32_t id) {
    PhysicsFixtureRecord* r = FindFixture(id);
    return r ? r->fixture->GetDensity() : 0.0f;
}
float CPhysicsObject::GetRestitution(int32_t id) {
    PhysicsFixtureRecord* r = FindFixture(id);
    return r ? r->fixture->GetRestitution() : 0.0f;
}
void CPhysicsObject::SetFriction(int32_t id, float value) {
    if (PhysicsFixtureRecord* r = FindFixture(id)) r->fixture->SetFriction(Finite(value));
}
void CPhysicsObject::SetDensity(int32_t id, float value) {
    if (PhysicsFixtureRecord* r = FindFixture(id)) {
        r->fixture->SetDensity(std::max(0.0f, Finite(value)));
        body->ResetMassData();
    }
}
void CPhysicsObject::SetRestitution(int32_t id, float value) {
    if (PhysicsFixtureRecord* r = FindFixture(id)) r->fixture->SetRestitution(Finite(value));
}

// ======================================================================================
// What the neighbours call
// ======================================================================================

bool Physics_Step(CLiveRoom* room, int32_t speed, bool anyPath) {
    CPhysicsWorld* world = Physics_RoomWorld(room);
    if (!world) return false;
    ProfileZone profileZone(PROFILE_ENGINE, PZ_PhysicsWorldUpdate);
    world->Update(speed, anyPath);
    return true;
}

void Physics_CreateBody(CLiveRoom* room, CInstance* instance) {
    CPhysicsWorld* world = Physics_RoomWorld(room);
    CObjectWq* object = instance->ObjectRecord();
    if (!world || !object || !object->usesPhysics || !Sprite_Exists(instance->sprite_index)) return;
    CPhysicsFixture* fixture = PhysicsFixture_Create();
    const char* name = Object_GetName(instance->object_index);
    char text[1024];
    float offsetX = 0.0f, offsetY = 0.0f;
    if (object->shape == 0) {
        if (object->points.size() < 2) {
            std::snprintf(text, sizeof text, "Corrupt shape data for %s\n", name);
            Error_ShowMessage(text, false);
        } else {
            float s = instance->image_xscale;
            if (std::fabs(instance->image_xscale - instance->image_yscale) >= 0.0001f) {
                std::snprintf(text, sizeof text,
                              "Image scale for physics object using circle collision should not vary across "
                              "axes: %s\n",
                              name);
                Error_ShowMessage(text, false);
                s = 1.0f;
            }
            offsetX = -object->points[0].x * s;
            offsetY = -object->points[0].y * s;
            fixture->SetCircleShape(object->points[1].x * world->scale * s);
        }
    } else {
        fixture->SetPolygonShape();
        const float sx = instance->image_xscale * world->scale, sy = instance->image_yscale * world->scale;
        const bool mirrored = instance->image_xscale * instance->image_yscale < 0.0f;
        const size_t n = object->points.size();
        for (size_t k = 0; k < n; ++k) {
            const ObjectPhysicsPoint& p = object->points[mirrored ? n - 1 - k : k];
            if (!fixture->AddPoint(p.x * sx, p.y * sy)) break;
        }
    }
    fixture->linearDamping = object->linearDamping;
    fixture->angularDamping = object->angularDamping;
    fixture->sensor = object->isSensor;
    fixture->group = static_cast<int16_t>(object->group);
    fixture->density = object->density;
    fixture->restitution = object->restitution;
    fixture->friction = object->friction;
    fixture->awake = object->awake;
    if (object->kinematic) fixture->kinematic = true;
    world->CreateBodyFromFixture(fixture, instance, offsetX, offsetY);
    PhysicsFixture_Delete(fixture->id);
}

void Physics_DestroyBody(CInstance* instance) {
    CPhysicsObject* object = Physics_Object(instance);
    if (!object) return;
    if (object->world && object->body) object->world->DestroyBody(object);
    instance->physicsObject = nullptr;
    delete object;
}

namespace {
int32_t RoomRate(const CLiveRoom* room) {
    if (GameVersion2 && GameData_Header.hasGameSpeed) return static_cast<int32_t>(GameData_Header.gameSpeed);
    return room->speed;
}
}  // namespace

void Physics_CreateRoomWorld(CLiveRoom* room) {
    if (!room || room->physicsWorld || !room->physics) return;
    auto* world = new CPhysicsWorld(room->pixelToMetre, RoomRate(room));
    world->SetGravity(static_cast<float>(room->gravityX), static_cast<float>(room->gravityY));
    room->physicsWorld = world;
}

void Physics_DestroyRoomWorld(CLiveRoom* room) {
    if (!room || !room->physicsWorld) return;
    delete static_cast<CPhysicsWorld*>(room->physicsWorld);
    room->physicsWorld = nullptr;
}

void Physics_CreateScriptWorld(CLiveRoom* room, float scale, int32_t updateSpeed) {
    if (CPhysicsWorld* world = Physics_RoomWorld(room)) {
        world->scale = scale;
        world->updateSpeed = updateSpeed;
        return;
    }
    room->physicsWorld = new CPhysicsWorld(scale, updateSpeed);
}

void Physics_Reset() {
    PhysicsJoint_Reset();
    PhysicsFixture_Reset();
}
