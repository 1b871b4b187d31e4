// The particle layer: creation, removal by index and region, flags, groups as index ranges, the
// export into buffers and the step (gravity, damping, fixtures as obstacles).
#include "Files/Physics/Physics_Particles.h"

#include <algorithm>
#include <cmath>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Value.h"
#include "Files/Physics/Physics_World.h"

namespace {
// Particles of a group are laid out this many diameters apart.
constexpr float kStride = 0.75f;

float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

void SetColour(uint8_t out[4], int32_t colour, float alpha) {
    out[0] = static_cast<uint8_t>(colour & 0xFF);
    out[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
    out[2] = static_cast<uint8_t>((colour >> 16) & 0xFF);
    const float a = Finite(alpha * 255.0f);
    out[3] = static_cast<uint8_t>(static_cast<int64_t>(std::clamp(a, -1e9f, 1e9f)) & 0xFF);
}

bool InPolygon(const std::vector<b2Vec2>& poly, b2Vec2 p) {
    bool inside = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const b2Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return n >= 3 && inside;
}

// The closest solid fixture a moving point meets.
class FirstHit : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (fixture->IsSensor()) return -1.0f;
        hit = true;
        this->point = point;
        this->normal = normal;
        return fraction;
    }
    bool hit = false;
    b2Vec2 point, normal;
};
}  // namespace

float CPhysicsParticles::ParticleMass() const {
    const float stride = kStride * 2.0f * radius;
    return density * stride * stride;
}

int32_t CPhysicsParticles::Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, int32_t colour, float alpha,
                                  int32_t category) {
    if (maxCount > 0 && Count() >= maxCount) return -1;
    Particle& p = particles.emplace_back();
    p.flags = flags;
    p.position.Set(Finite(position.x), Finite(position.y));
    p.velocity.Set(Finite(velocity.x), Finite(velocity.y));
    SetColour(p.colour, colour, alpha);
    p.category = category;
    return Count() - 1;
}

void CPhysicsParticles::Compact(const std::vector<bool>& remove) {
    size_t out = 0;
    for (size_t i = 0; i < particles.size(); ++i)
        if (!remove[i]) particles[out++] = particles[i];
    particles.resize(out);
    UpdateRanges();
}

void CPhysicsParticles::UpdateRanges() {
    for (auto& g : groups)
        if (g) g->count = 0;
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const int32_t slot = particles[i].group;
        if (slot < 0 || slot >= GroupSlots() || !groups[slot]) continue;
        groups[slot]->first = i;
        ++groups[slot]->count;
    }
}

void CPhysicsParticles::Destroy(int32_t index) {
    if (index < 0 || index >= Count()) return;
    std::vector<bool> remove(particles.size(), false);
    remove[index] = true;
    Compact(remove);
}

void CPhysicsParticles::DestroyInCircle(b2Vec2 centre, float r) {
    std::vector<bool> remove(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        remove[i] = b2DistanceSquared(particles[i].position, centre) <= r * r;
    Compact(remove);
}

void CPhysicsParticles::DestroyInBox(b2Vec2 centre, float halfWidth, float halfHeight) {
    std::vector<bool> remove(particles.size());
    for (size_t i = 0; i < particles.size(); ++i) {
        const b2Vec2 d = particles[i].position - centre;
        remove[i] = std::fabs(d.x) <= std::fabs(halfWidth) && std::fabs(d.y) <= std::fabs(halfHeight);
    }
    Compact(remove);
}

void CPhysicsParticles::DestroyInPolygon(const std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> poly(points.begin(), points.begin() + std::min<size_t>(points.size(), 8));
    std::vector<bool> remove(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        remove[i] = InPolygon(poly, particles[i].position);
    Compact(remove);
}

void CPhysicsParticles::SetFlags(int32_t index, uint32_t flags) {
    if (index >= 0 && index < Count()) particles[index].flags = flags;
}

void CPhysicsParticles::SetCategoryFlags(int32_t category, uint32_t flags) {
    for (Particle& p : particles)
        if (category == 0 || p.category == category) p.flags = flags;
}

void CPhysicsParticles::BeginGroup(uint32_t flags, uint32_t groupFlags, b2Vec2 position, float angleRadians,
                                   b2Vec2 velocity, float angularVelocity, int32_t colour, float alpha,
                                   float strength, int32_t category) {
    groupDef.flags = flags;
    groupDef.groupFlags = groupFlags;
    groupDef.position.Set(Finite(position.x), Finite(position.y));
    groupDef.angle = Finite(angleRadians);
    groupDef.velocity.Set(Finite(velocity.x), Finite(velocity.y));
    groupDef.angularVelocity = Finite(angularVelocity);
    SetColour(groupDef.colour, colour, alpha);
    groupDef.strength = strength;
    groupDef.category = category;
}

void CPhysicsParticles::SetGroupCircle(float r) {
    groupDef.shape = Shape::Circle;
    groupDef.radius = std::fabs(Finite(r));
    groupDef.points.clear();
}

void CPhysicsParticles::SetGroupBox(float halfWidth, float halfHeight) {
    groupDef.shape = Shape::Box;
    groupDef.halfWidth = std::fabs(Finite(halfWidth));
    groupDef.halfHeight = std::fabs(Finite(halfHeight));
    groupDef.points.clear();
}

void CPhysicsParticles::SetGroupPolygon() {
    groupDef.shape = Shape::Polygon;
    groupDef.points.clear();
}

void CPhysicsParticles::AddGroupPoint(b2Vec2 point) {
    if (groupDef.shape == Shape::Polygon && groupDef.points.size() < 8)
        groupDef.points.emplace_back(Finite(point.x), Finite(point.y));
}

int32_t CPhysicsParticles::EndGroup() {
    int32_t slot = -1;
    for (int32_t i = 0; i < GroupSlots(); ++i)
        if (!groups[i]) {
            slot = i;
            break;
        }
    if (slot < 0) {
        slot = GroupSlots();
        groups.resize(static_cast<size_t>((GroupSlots() * 3 + 3) / 2));
    }
    auto group = std::make_unique<Group>();
    group->groupFlags = groupDef.groupFlags;
    group->position = groupDef.position;
    group->angle = groupDef.angle;
    group->first = Count();

    // The shape's area in its own frame, filled on a grid.
    b2Vec2 lower(0.0f, 0.0f), upper(0.0f, 0.0f);
    switch (groupDef.shape) {
    case Shape::Circle:
        lower.Set(-groupDef.radius, -groupDef.radius);
        upper.Set(groupDef.radius, groupDef.radius);
        break;
    case Shape::Box:
        lower.Set(-groupDef.halfWidth, -groupDef.halfHeight);
        upper.Set(groupDef.halfWidth, groupDef.halfHeight);
        break;
    case Shape::Polygon:
        if (groupDef.points.size() < 3) break;
        lower = upper = groupDef.points[0];
        for (const b2Vec2& p : groupDef.points) {
            lower = b2Min(lower, p);
            upper = b2Max(upper, p);
        }
        break;
    case Shape::None:
        break;
    }
    auto inside = [&](b2Vec2 p) {
        switch (groupDef.shape) {
        case Shape::Circle: return p.LengthSquared() <= groupDef.radius * groupDef.radius;
        case Shape::Box: return std::fabs(p.x) <= groupDef.halfWidth && std::fabs(p.y) <= groupDef.halfHeight;
        case Shape::Polygon: return InPolygon(groupDef.points, p);
        case Shape::None: return false;
        }
        return false;
    };
    const float stride = kStride * 2.0f * radius;
    const b2Rot rotation(groupDef.angle);
    if (groupDef.shape != Shape::None && stride > 0.0f && (upper.x - lower.x) / stride < 4096.0f &&
        (upper.y - lower.y) / stride < 4096.0f) {
        for (float y = std::floor(lower.y / stride) * stride; y <= upper.y; y += stride)
            for (float x = std::floor(lower.x / stride) * stride; x <= upper.x; x += stride) {
                if (!inside(b2Vec2(x, y))) continue;
                if (maxCount > 0 && Count() >= maxCount) break;
                const b2Vec2 offset = b2Mul(rotation, b2Vec2(x, y));
                Particle& p = particles.emplace_back();
                p.position = groupDef.position + offset;
                p.velocity = groupDef.velocity + b2Cross(groupDef.angularVelocity, offset);
                p.flags = groupDef.flags;
                std::copy(groupDef.colour, groupDef.colour + 4, p.colour);
                p.category = groupDef.category;
                p.group = slot;
            }
    }
    group->count = Count() - group->first;
    groups[slot] = std::move(group);
    return slot;
}

const CPhysicsParticles::Group* CPhysicsParticles::FindGroup(int32_t slot) const {
    return slot >= 0 && slot < GroupSlots() ? groups[slot].get() : nullptr;
}

void CPhysicsParticles::JoinGroups(int32_t a, int32_t b) {
    if (!FindGroup(a) || !FindGroup(b) || a == b) return;
    const int32_t anchor = groups[a]->first;
    for (Particle& p : particles)
        if (p.group == b) p.group = a;
    // The joined particles move next to the group's own, which stay one range.
    std::vector<std::pair<int32_t, int32_t>> keys(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        keys[i] = {particles[i].group == a ? anchor : static_cast<int32_t>(i), static_cast<int32_t>(i)};
    std::stable_sort(keys.begin(), keys.end(), [](auto& l, auto& r) { return l.first < r.first; });
    std::vector<Particle> ordered;
    ordered.reserve(particles.size());
    for (auto& k : keys)
        ordered.push_back(particles[k.second]);
    particles.swap(ordered);
    groups[b].reset();
    UpdateRanges();
}

void CPhysicsParticles::DeleteGroup(int32_t slot) {
    if (!FindGroup(slot)) return;
    std::vector<bool> remove(particles.size());
    for (size_t i = 0; i < particles.size(); ++i)
        remove[i] = particles[i].group == slot;
    groups[slot].reset();
    Compact(remove);
}

float CPhysicsParticles::GroupMass(int32_t slot) const {
    const Group* g = FindGroup(slot);
    return g ? ParticleMass() * static_cast<float>(g->count) : 0.0f;
}

b2Vec2 CPhysicsParticles::GroupCentre(int32_t slot) const {
    const Group* g = FindGroup(slot);
    b2Vec2 sum(0.0f, 0.0f);
    if (!g || g->count == 0) return sum;
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        sum += particles[i].position;
    return (1.0f / static_cast<float>(g->count)) * sum;
}

b2Vec2 CPhysicsParticles::GroupVelocity(int32_t slot) const {
    const Group* g = FindGroup(slot);
    b2Vec2 sum(0.0f, 0.0f);
    if (!g || g->count == 0) return sum;
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        sum += particles[i].velocity;
    return (1.0f / static_cast<float>(g->count)) * sum;
}

float CPhysicsParticles::GroupInertia(int32_t slot) const {
    const Group* g = FindGroup(slot);
    if (!g) return 0.0f;
    const b2Vec2 c = GroupCentre(slot);
    float sum = 0.0f;
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        sum += (particles[i].position - c).LengthSquared();
    return ParticleMass() * sum;
}

float CPhysicsParticles::GroupAngularVelocity(int32_t slot) const {
    const Group* g = FindGroup(slot);
    const float inertia = GroupInertia(slot);
    if (!g || inertia <= 0.0f) return 0.0f;
    const b2Vec2 c = GroupCentre(slot), v = GroupVelocity(slot);
    float sum = 0.0f;
    for (int32_t i = g->first; i < g->first + g->count; ++i)
        sum += b2Cross(particles[i].position - c, particles[i].velocity - v);
    return ParticleMass() * sum / inertia;
}

void CPhysicsParticles::WriteData(IBuffer* buffer, uint32_t flags, int32_t first, int32_t end) const {
    if (first < 0 || first >= Count() || end < first || end > Count()) return;
    const float inverse = 1.0f / world_->scale;
    const int32_t start = buffer->position;
    ScriptValue v;
    auto put = [&](int32_t type, double value) {
        ScriptValue_MakeReal(&v, value);
        buffer->Write(type, &v);
    };
    for (int32_t i = first; i < end; ++i) {
        const Particle& p = particles[i];
        if (flags & 1) put(buffer_s32, static_cast<int32_t>(p.flags));
        if (flags & 2) {
            put(buffer_f32, p.position.x * inverse);
            put(buffer_f32, p.position.y * inverse);
        }
        if (flags & 4) {
            put(buffer_f32, p.velocity.x * inverse);
            put(buffer_f32, p.velocity.y * inverse);
        }
        if (flags & 8) {
            const uint32_t argb = static_cast<uint32_t>(p.colour[3]) << 24 | static_cast<uint32_t>(p.colour[0]) << 16 |
                                  static_cast<uint32_t>(p.colour[1]) << 8 | p.colour[2];
            put(buffer_s32, static_cast<int32_t>(argb));
        }
        if (flags & 16) put(buffer_u32, static_cast<uint32_t>(p.category));
    }
    buffer->Seek(0, start);
}

void CPhysicsParticles::Step(float dt) {
    if (particles.empty() || !(dt > 0.0f)) return;
    const b2Vec2 gravity = gravityScale * world_->world.GetGravity();
    const float keep = 1.0f / (1.0f + dt * std::max(0.0f, damping));
    const float gap = b2_linearSlop;
    for (Particle& p : particles) {
        p.velocity = keep * (p.velocity + dt * gravity);
        const b2Vec2 target = p.position + dt * p.velocity;
        if (!target.IsValid()) {
            p.velocity.SetZero();
            continue;
        }
        if ((target - p.position).LengthSquared() < 1e-12f) {
            p.position = target;
            continue;
        }
        FirstHit hit;
        world_->world.RayCast(&hit, p.position, target);
        if (!hit.hit) {
            p.position = target;
            continue;
        }
        // Stops at the surface; the motion into it goes, the motion along it stays.
        p.position = hit.point + gap * hit.normal;
        const float into = b2Dot(p.velocity, hit.normal);
        if (into < 0.0f) p.velocity -= into * hit.normal;
    }
}
