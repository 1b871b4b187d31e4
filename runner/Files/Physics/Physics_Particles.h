// The particle layer of a world (the library has none): particles with position, velocity, flags,
// colour and category, moved under gravity x gravity scale with damping and stopped by fixtures as
// points; groups are index ranges of particles with a mass, centre and velocity derived from
// them. There is no pressure or viscosity between particles. Units here are metres; the built-ins
// convert.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

class CPhysicsWorld;
class IBuffer;

class CPhysicsParticles {
public:
    struct Particle {
        b2Vec2 position, velocity;
        uint32_t flags = 0;
        uint8_t colour[4] = {0, 0, 0, 0};  // r, g, b, a
        int32_t category = 0;
        int32_t group = -1;  // slot, -1 none
    };
    struct Group {
        int32_t first = 0, count = 0;
        uint32_t groupFlags = 0;
        b2Vec2 position;
        float angle = 0.0f;
    };
    enum class Shape { None, Circle, Box, Polygon };
    // What the next group is made from; kept between groups.
    struct GroupDef {
        uint32_t flags = 0, groupFlags = 0;
        b2Vec2 position{0.0f, 0.0f};
        float angle = 0.0f;
        b2Vec2 velocity{0.0f, 0.0f};
        float angularVelocity = 0.0f;
        uint8_t colour[4] = {0, 0, 0, 0};
        float strength = 1.0f;
        int32_t category = 0;
        Shape shape = Shape::None;
        float radius = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
        std::vector<b2Vec2> points;
    };

    explicit CPhysicsParticles(CPhysicsWorld* world) : world_(world) {}

    // The new particle's index, -1 when the maximum count is reached.
    int32_t Create(uint32_t flags, b2Vec2 position, b2Vec2 velocity, int32_t colour, float alpha, int32_t category);
    void Destroy(int32_t index);
    void DestroyInCircle(b2Vec2 centre, float radius);
    void DestroyInBox(b2Vec2 centre, float halfWidth, float halfHeight);
    void DestroyInPolygon(const std::vector<b2Vec2>& points);
    void SetFlags(int32_t index, uint32_t flags);
    void SetCategoryFlags(int32_t category, uint32_t flags);

    void BeginGroup(uint32_t flags, uint32_t groupFlags, b2Vec2 position, float angleRadians, b2Vec2 velocity,
                    float angularVelocity, int32_t colour, float alpha, float strength, int32_t category);
    void SetGroupCircle(float radius);
    void SetGroupBox(float halfWidth, float halfHeight);
    void SetGroupPolygon();
    void AddGroupPoint(b2Vec2 point);
    int32_t EndGroup();
    void JoinGroups(int32_t a, int32_t b);
    void DeleteGroup(int32_t slot);
    const Group* FindGroup(int32_t slot) const;
    float GroupMass(int32_t slot) const;
    float GroupInertia(int32_t slot) const;
    b2Vec2 GroupCentre(int32_t slot) const;
    b2Vec2 GroupVelocity(int32_t slot) const;
    float GroupAngularVelocity(int32_t slot) const;

    // Writes the chosen items of particles first .. end - 1 and leaves the buffer's position.
    void WriteData(IBuffer* buffer, uint32_t flags, int32_t first, int32_t end) const;
    void Step(float dt);
    float ParticleMass() const;

    int32_t Count() const { return static_cast<int32_t>(particles.size()); }
    int32_t GroupSlots() const { return static_cast<int32_t>(groups.size()); }

    std::vector<Particle> particles;
    std::vector<std::unique_ptr<Group>> groups;  // null: a free slot
    GroupDef groupDef;
    int32_t maxCount = 0;  // 0: no limit
    float radius = 1.0f, density = 1.0f, damping = 1.0f, gravityScale = 1.0f;

private:
    // Removes the particles marked for removal and recomputes the groups' ranges.
    void Compact(const std::vector<bool>& remove);
    void UpdateRanges();
    CPhysicsWorld* world_;
};
