// Joints between the bodies of two instances: the table of records (ids from 1, never reused), the
// definitions built from script values, and the value reads and writes of the joint built-ins.
// Rope joints are distance joints with a minimum of 0; distance, wheel and weld joints keep the
// frequency and damping ratio they were given and turn them into the library's stiffness.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Files/Physics/Physics.h"
#include "Files/Physics/Physics_World.h"

namespace {
struct JointTable {
    std::map<int32_t, std::unique_ptr<CPhysicsJoint>> joints;
    int32_t nextId = 1;
};
JointTable g_joints;

CPhysicsJoint* FindByJoint(const b2Joint* joint) {
    for (auto& [id, record] : g_joints.joints)
        if (record->joint == joint) return record.get();
    return nullptr;
}

float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

float Radians(float degrees) {
    return degrees * kPhysicsPi / 180.0f;
}

void WakeBoth(b2Body* a, b2Body* b) {
    a->SetAwake(true);
    b->SetAwake(true);
}

// The library's stiffness and damping from a frequency and a damping ratio.
void Springs(const CPhysicsJoint& record) {
    b2Joint* j = record.joint;
    float stiffness = 0.0f, damping = 0.0f;
    switch (record.kind) {
    case PhysicsJointKind::Distance: {
        b2LinearStiffness(stiffness, damping, record.frequency, record.dampingRatio, j->GetBodyA(), j->GetBodyB());
        auto* d = static_cast<b2DistanceJoint*>(j);
        d->SetStiffness(Finite(stiffness));
        d->SetDamping(Finite(damping));
        // A spring between free limits, else rigid at its length.
        d->SetMinLength(stiffness > 0.0f ? 0.0f : d->GetLength());
        d->SetMaxLength(stiffness > 0.0f ? std::numeric_limits<float>::max() : d->GetLength());
        break;
    }
    case PhysicsJointKind::Wheel: {
        b2LinearStiffness(stiffness, damping, record.frequency, record.dampingRatio, j->GetBodyA(), j->GetBodyB());
        auto* w = static_cast<b2WheelJoint*>(j);
        w->SetStiffness(Finite(stiffness));
        w->SetDamping(Finite(damping));
        break;
    }
    case PhysicsJointKind::Weld: {
        b2AngularStiffness(stiffness, damping, record.frequency, record.dampingRatio, j->GetBodyA(), j->GetBodyB());
        auto* w = static_cast<b2WeldJoint*>(j);
        w->SetStiffness(Finite(stiffness));
        w->SetDamping(Finite(damping));
        break;
    }
    default:
        break;
    }
}

// The scale of reads and writes: the current room's world, else the joint's own.
float ScaleOf(const CPhysicsJoint& record) {
    CPhysicsWorld* world = Physics_CurrentWorld();
    return world ? world->scale : record.world->scale;
}

float InverseStep(const CPhysicsWorld* world) {
    return world && world->updateSpeed != 0 ? 1.0f / static_cast<float>(world->updateSpeed) : 0.0f;
}

// The library joint as its kind's record; called only where the kind was checked.
template <class T>
T* As(b2Joint* joint) {
    return static_cast<T*>(joint);
}

// Destroys the record and its joint, gears over it first.
void DestroyRecord(int32_t id) {
    auto it = g_joints.joints.find(id);
    if (it == g_joints.joints.end()) return;
    std::vector<int32_t> gears;
    for (auto& [other, record] : g_joints.joints)
        if (record->gearOf[0] == id || record->gearOf[1] == id) gears.push_back(other);
    for (int32_t gear : gears)
        DestroyRecord(gear);
    it = g_joints.joints.find(id);
    if (it == g_joints.joints.end()) return;
    std::unique_ptr<CPhysicsJoint> record = std::move(it->second);
    g_joints.joints.erase(it);
    record->world->world.DestroyJoint(record->joint);
}
}  // namespace

CPhysicsJoint* PhysicsJoint_Find(int32_t id) {
    auto it = g_joints.joints.find(id);
    return it == g_joints.joints.end() ? nullptr : it->second.get();
}

bool PhysicsJoint_Destroy(int32_t id) {
    if (!PhysicsJoint_Find(id)) return false;
    DestroyRecord(id);
    return true;
}

int32_t PhysicsJoint_Count() {
    return static_cast<int32_t>(g_joints.joints.size());
}

void PhysicsJoint_DestroyBodyJoints(b2Body* body) {
    std::vector<int32_t> ids;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next)
        if (CPhysicsJoint* record = FindByJoint(edge->joint)) ids.push_back(record->id);
    for (int32_t id : ids)
        DestroyRecord(id);
}

void PhysicsJoint_ForgetWorld(const CPhysicsWorld* world) {
    for (auto it = g_joints.joints.begin(); it != g_joints.joints.end();)
        it = it->second->world == world ? g_joints.joints.erase(it) : std::next(it);
}

void PhysicsJoint_Reset() {
    g_joints = JointTable{};
}

// ---- Creation ----
int32_t CPhysicsWorld::AddJoint(b2JointDef& def, PhysicsJointKind kind, CPhysicsObject* a, CPhysicsObject* b) {
    if (!a || !b || !a->body || !b->body || a->body == b->body) return -1;
    WakeBoth(a->body, b->body);
    def.bodyA = a->body;
    def.bodyB = b->body;
    auto record = std::make_unique<CPhysicsJoint>();
    record->world = this;
    record->joint = world.CreateJoint(&def);
    record->id = g_joints.nextId++;
    record->kind = kind;
    const int32_t id = record->id;
    g_joints.joints[id] = std::move(record);
    return id;
}

int32_t CPhysicsWorld::CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2,
                                           float y2, bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2DistanceJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(Finite(x1 * scale), Finite(y1 * scale)),
                   b2Vec2(Finite(x2 * scale), Finite(y2 * scale)));
    def.collideConnected = collide;
    return AddJoint(def, PhysicsJointKind::Distance, a, b);
}

int32_t CPhysicsWorld::CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, float x1, float y1, float x2,
                                       float y2, float maxLength, bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2DistanceJointDef def;
    def.localAnchorA = a->body->GetLocalPoint(b2Vec2(Finite(x1 * scale), Finite(y1 * scale)));
    def.localAnchorB = b->body->GetLocalPoint(b2Vec2(Finite(x2 * scale), Finite(y2 * scale)));
    def.minLength = 0.0f;
    def.maxLength = std::max(0.0f, Finite(maxLength * scale));
    def.length = def.maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = collide;
    return AddJoint(def, PhysicsJointKind::Rope, a, b);
}

int32_t CPhysicsWorld::CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float lower,
                                           float upper, bool limit, float maxTorque, float speed, bool motor,
                                           bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2RevoluteJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(Finite(x * scale), Finite(y * scale)));
    def.lowerAngle = Finite(Radians(lower));
    def.upperAngle = std::max(def.lowerAngle, Finite(Radians(upper)));
    def.enableLimit = limit;
    def.maxMotorTorque = Finite(maxTorque);
    def.motorSpeed = Finite(speed);
    def.enableMotor = motor;
    def.collideConnected = collide;
    return AddJoint(def, PhysicsJointKind::Revolute, a, b);
}

int32_t CPhysicsWorld::CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float ax,
                                            float ay, float lower, float upper, bool limit, float maxForce,
                                            float speed, bool motor, bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2PrismaticJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(Finite(x * scale), Finite(y * scale)), b2Vec2(Finite(ax), Finite(ay)));
    def.lowerTranslation = Finite(lower * scale);
    def.upperTranslation = std::max(def.lowerTranslation, Finite(upper * scale));
    def.enableLimit = limit;
    def.maxMotorForce = Finite(maxForce);
    def.motorSpeed = Finite(speed);
    def.enableMotor = motor;
    def.collideConnected = collide;
    return AddJoint(def, PhysicsJointKind::Prismatic, a, b);
}

int32_t CPhysicsWorld::CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, float gx1, float gy1, float gx2,
                                         float gy2, float lx1, float ly1, float lx2, float ly2, float ratio,
                                         bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    // The library refuses a ratio near zero.
    if (!(std::fabs(ratio) > b2_epsilon) || !std::isfinite(ratio) || ratio < 0.0f) return -1;
    b2PulleyJointDef def;
    const b2Vec2 ga(Finite(gx1 * scale), Finite(gy1 * scale)), gb(Finite(gx2 * scale), Finite(gy2 * scale));
    const b2Vec2 aa = a->body->GetWorldPoint(b2Vec2(Finite(lx1), Finite(ly1)));
    const b2Vec2 ab = b->body->GetWorldPoint(b2Vec2(Finite(lx2), Finite(ly2)));
    def.Initialize(a->body, b->body, ga, gb, aa, ab, ratio);
    def.collideConnected = collide;
    return AddJoint(def, PhysicsJointKind::Pulley, a, b);
}

int32_t CPhysicsWorld::CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float ax,
                                        float ay, bool motor, float maxTorque, float speed, float frequency,
                                        float damping, bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2WheelJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(Finite(x * scale), Finite(y * scale)), b2Vec2(Finite(ax), Finite(ay)));
    def.enableMotor = motor;
    def.maxMotorTorque = Finite(maxTorque);
    def.motorSpeed = Finite(speed);
    def.collideConnected = collide;
    const int32_t id = AddJoint(def, PhysicsJointKind::Wheel, a, b);
    if (CPhysicsJoint* record = PhysicsJoint_Find(id)) {
        record->frequency = Finite(frequency);
        record->dampingRatio = Finite(damping);
        Springs(*record);
    }
    return id;
}

int32_t CPhysicsWorld::CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* j1, CPhysicsJoint* j2,
                                       float ratio) {
    auto suits = [](const CPhysicsJoint* j) {
        return j && (j->joint->GetType() == e_revoluteJoint || j->joint->GetType() == e_prismaticJoint);
    };
    if (!suits(j1) || !suits(j2) || j1 == j2) return -1;
    if (j1->world != this || j2->world != this) return -1;
    b2GearJointDef def;
    def.joint1 = j1->joint;
    def.joint2 = j2->joint;
    def.ratio = Finite(ratio);
    def.collideConnected = false;
    const int32_t id = AddJoint(def, PhysicsJointKind::Gear, a, b);
    if (CPhysicsJoint* record = PhysicsJoint_Find(id)) {
        record->gearOf[0] = j1->id;
        record->gearOf[1] = j2->id;
    }
    return id;
}

int32_t CPhysicsWorld::CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y,
                                       float referenceDegrees, float frequency, float damping, bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2WeldJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(Finite(x * scale), Finite(y * scale)));
    def.referenceAngle = Finite(-referenceDegrees * kPhysicsPi / 180.0f);
    def.collideConnected = collide;
    const int32_t id = AddJoint(def, PhysicsJointKind::Weld, a, b);
    if (CPhysicsJoint* record = PhysicsJoint_Find(id)) {
        record->frequency = Finite(frequency);
        record->dampingRatio = Finite(damping);
        Springs(*record);
    }
    return id;
}

int32_t CPhysicsWorld::CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, float x, float y, float maxForce,
                                           float maxTorque, bool collide) {
    if (!a || !b || a->body == b->body) return -1;
    b2FrictionJointDef def;
    def.Initialize(a->body, b->body, b2Vec2(Finite(x * scale), Finite(y * scale)));
    def.maxForce = std::max(0.0f, Finite(maxForce));
    def.maxTorque = std::max(0.0f, Finite(maxTorque));
    def.collideConnected = collide;
    return AddJoint(def, PhysicsJointKind::Friction, a, b);
}

// ---- Values ----
void CPhysicsJoint::EnableMotor(bool enable) {
    WakeBoth(joint->GetBodyA(), joint->GetBodyB());
    switch (kind) {
    case PhysicsJointKind::Revolute:
        static_cast<b2RevoluteJoint*>(joint)->EnableMotor(enable);
        break;
    case PhysicsJointKind::Prismatic:
        static_cast<b2PrismaticJoint*>(joint)->EnableMotor(enable);
        break;
    case PhysicsJointKind::Wheel:
        static_cast<b2WheelJoint*>(joint)->EnableMotor(enable);
        break;
    default:
        break;
    }
}

float CPhysicsJoint::GetValue(int32_t valueId) const {
    const float scale = ScaleOf(*this);
    const float inverseScale = 1.0f / scale;
    const bool rev = kind == PhysicsJointKind::Revolute, pri = kind == PhysicsJointKind::Prismatic,
               whe = kind == PhysicsJointKind::Wheel;
    switch (valueId) {
    case 0: return joint->GetAnchorA().x * inverseScale;
    case 1: return joint->GetAnchorA().y * inverseScale;
    case 2: return joint->GetAnchorB().x * inverseScale;
    case 3: return joint->GetAnchorB().y * inverseScale;
    case 4: return joint->GetReactionForce(InverseStep(Physics_CurrentWorld())).x;
    case 5: return joint->GetReactionForce(InverseStep(Physics_CurrentWorld())).y;
    case 6: return joint->GetReactionTorque(InverseStep(Physics_CurrentWorld()));
    case 7:
        if (rev) return As<b2RevoluteJoint>(joint)->GetMotorSpeed();
        if (pri) return As<b2PrismaticJoint>(joint)->GetMotorSpeed();
        if (whe) return As<b2WheelJoint>(joint)->GetMotorSpeed();
        return 0.0f;
    case 8:
        if (rev) return As<b2RevoluteJoint>(joint)->GetJointAngle();
        if (kind == PhysicsJointKind::Weld) return As<b2WeldJoint>(joint)->GetReferenceAngle();
        return 0.0f;
    case 9:
        if (rev) return As<b2RevoluteJoint>(joint)->GetMotorTorque(InverseStep(world));
        if (whe) return As<b2WheelJoint>(joint)->GetMotorTorque(InverseStep(world));
        return 0.0f;
    case 10:
        if (rev) return As<b2RevoluteJoint>(joint)->GetMaxMotorTorque();
        if (whe) return As<b2WheelJoint>(joint)->GetMaxMotorTorque();
        return 0.0f;
    case 11:
        if (pri) return As<b2PrismaticJoint>(joint)->GetJointTranslation() * inverseScale;
        if (whe) return As<b2WheelJoint>(joint)->GetJointTranslation() * inverseScale;
        return 0.0f;
    case 12:
        if (pri) return As<b2PrismaticJoint>(joint)->GetJointSpeed();
        if (whe) return As<b2WheelJoint>(joint)->GetJointLinearSpeed();
        return 0.0f;
    case 13: return pri ? As<b2PrismaticJoint>(joint)->GetMotorForce(InverseStep(world)) : 0.0f;
    case 14: return pri ? As<b2PrismaticJoint>(joint)->GetMaxMotorForce() : 0.0f;
    case 15:
        if (kind == PhysicsJointKind::Distance) return As<b2DistanceJoint>(joint)->GetLength() * inverseScale;
        if (kind == PhysicsJointKind::Pulley) return As<b2PulleyJoint>(joint)->GetLengthA() * inverseScale;
        return 0.0f;
    case 16: return kind == PhysicsJointKind::Pulley ? As<b2PulleyJoint>(joint)->GetLengthB() * inverseScale : 0.0f;
    case 17:
    case 18:
        if (kind == PhysicsJointKind::Distance || whe || kind == PhysicsJointKind::Weld)
            return valueId == 17 ? dampingRatio : frequency;
        return 0.0f;
    case 19: return rev ? As<b2RevoluteJoint>(joint)->GetLowerLimit() * 180.0f / kPhysicsPi : 0.0f;
    case 20: return rev ? As<b2RevoluteJoint>(joint)->GetUpperLimit() * 180.0f / kPhysicsPi : 0.0f;
    case 21: return rev && As<b2RevoluteJoint>(joint)->IsLimitEnabled() ? 1.0f : 0.0f;
    case 22: return kind == PhysicsJointKind::Rope ? As<b2DistanceJoint>(joint)->GetMaxLength() * inverseScale : 0.0f;
    case 23: return kind == PhysicsJointKind::Friction ? As<b2FrictionJoint>(joint)->GetMaxTorque() : 0.0f;
    case 24: return kind == PhysicsJointKind::Friction ? As<b2FrictionJoint>(joint)->GetMaxForce() : 0.0f;
    default: return 0.0f;
    }
}

void CPhysicsJoint::SetValue(int32_t valueId, float value) {
    value = Finite(value);
    const bool rev = kind == PhysicsJointKind::Revolute, pri = kind == PhysicsJointKind::Prismatic,
               whe = kind == PhysicsJointKind::Wheel;
    switch (valueId) {
    case 7:
        if (!rev && !pri && !whe) return;
        WakeBoth(joint->GetBodyA(), joint->GetBodyB());
        if (rev) As<b2RevoluteJoint>(joint)->SetMotorSpeed(value);
        if (pri) As<b2PrismaticJoint>(joint)->SetMotorSpeed(value);
        if (whe) As<b2WheelJoint>(joint)->SetMotorSpeed(value);
        return;
    case 10:
        if (rev) As<b2RevoluteJoint>(joint)->SetMaxMotorTorque(value);
        if (whe) As<b2WheelJoint>(joint)->SetMaxMotorTorque(value);
        return;
    case 14:
        if (pri) As<b2PrismaticJoint>(joint)->SetMaxMotorForce(value);
        return;
    case 15:
        if (kind == PhysicsJointKind::Distance) {
            // A rigid distance joint holds its length between equal limits.
            As<b2DistanceJoint>(joint)->SetLength(value);
            Springs(*this);
        }
        return;
    case 17:
    case 18:
        if (kind != PhysicsJointKind::Distance && !whe && kind != PhysicsJointKind::Weld) return;
        (valueId == 17 ? dampingRatio : frequency) = value;
        Springs(*this);
        return;
    case 19:
    case 20:
        if (!rev) return;
        {
            float lower = As<b2RevoluteJoint>(joint)->GetLowerLimit(), upper = As<b2RevoluteJoint>(joint)->GetUpperLimit();
            (valueId == 19 ? lower : upper) = value * kPhysicsPi / 180.0f;
            // The library wants lower <= upper: the other limit follows the written one.
            if (lower > upper) (valueId == 19 ? upper : lower) = valueId == 19 ? lower : upper;
            As<b2RevoluteJoint>(joint)->SetLimits(lower, upper);
        }
        return;
    case 21:
        if (rev) As<b2RevoluteJoint>(joint)->EnableLimit(value > 0.5f);
        return;
    case 22:
        if (kind == PhysicsJointKind::Rope) As<b2DistanceJoint>(joint)->SetMaxLength(value);
        return;
    case 23:
        if (kind == PhysicsJointKind::Friction) As<b2FrictionJoint>(joint)->SetMaxTorque(std::max(0.0f, value));
        return;
    case 24:
        if (kind == PhysicsJointKind::Friction) As<b2FrictionJoint>(joint)->SetMaxForce(std::max(0.0f, value));
        return;
    default:
        return;
    }
}
