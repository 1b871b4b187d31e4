// Debug drawing of a world (through the library's own pass) and of one body, in room pixels with
// the runner's 2-D primitives.
#include <algorithm>
#include <cmath>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Physics/Physics_World.h"

namespace {
int32_t Component(float c) {
    if (!(c > 0.0f)) return 0;
    return std::min(255, static_cast<int32_t>(std::min(c * 256.0f, 255.0f)));
}

void SetColour(const b2Color& colour) {
    GR_Draw_SetColour(static_cast<int32_t>(Colour_FromRGB(Component(colour.r), Component(colour.g), Component(colour.b))));
}

class DebugRender : public b2Draw {
public:
    explicit DebugRender(const CPhysicsWorld* world) : world_(world) {}

    void DrawPolygon(const b2Vec2* v, int32 count, const b2Color& colour) override {
        SetColour(colour);
        const float k = Inverse();
        for (int32 i = 0; i < count; ++i) {
            const b2Vec2 a = v[i], b = v[(i + 1) % count];
            GR_Draw_Line(a.x * k, a.y * k, b.x * k, b.y * k);
        }
    }
    void DrawSolidPolygon(const b2Vec2* v, int32 count, const b2Color& colour) override {
        SetColour(colour);
        const float k = Inverse();
        for (int32 i = 1; i + 1 < count; ++i)
            GR_Draw_Triangle(v[0].x * k, v[0].y * k, v[i].x * k, v[i].y * k, v[i + 1].x * k, v[i + 1].y * k, false);
    }
    void DrawCircle(const b2Vec2& c, float r, const b2Color& colour) override {
        SetColour(colour);
        const float k = Inverse();
        GR_Draw_Ellipse((c.x - r) * k, (c.y - r) * k, (c.x + r) * k, (c.y + r) * k, true);
    }
    void DrawSolidCircle(const b2Vec2& c, float r, const b2Vec2&, const b2Color& colour) override {
        SetColour(colour);
        const float k = Inverse();
        GR_Draw_Ellipse((c.x - r) * k, (c.y - r) * k, (c.x + r) * k, (c.y + r) * k, false);
    }
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& colour) override {
        SetColour(colour);
        const float k = Inverse();
        GR_Draw_Line(p1.x * k, p1.y * k, p2.x * k, p2.y * k);
    }
    void DrawTransform(const b2Transform& xf) override {
        const float k = Inverse();
        const b2Vec2 p = xf.p;
        const b2Vec2 xAxis = p + 0.4f * xf.q.GetXAxis(), yAxis = p + 0.4f * xf.q.GetYAxis();
        GR_Draw_SetColour(0x0000FF);
        GR_Draw_Line(p.x * k, p.y * k, xAxis.x * k, xAxis.y * k);
        GR_Draw_SetColour(0xFF0000);
        GR_Draw_Line(p.x * k, p.y * k, yAxis.x * k, yAxis.y * k);
    }
    void DrawPoint(const b2Vec2& p, float size, const b2Color& colour) override {
        SetColour(colour);
        const float k = Inverse(), h = size * 0.5f;
        GR_Draw_Ellipse(p.x * k - h, p.y * k - h, p.x * k + h, p.y * k + h, false);
    }

private:
    float Inverse() const { return 1.0f / world_->scale; }
    const CPhysicsWorld* world_;
};
}  // namespace

void CPhysicsWorld::DrawDebug(uint32_t flags) {
    if (!render_) render_ = std::make_unique<DebugRender>(this);
    uint32 bits = 0;
    if (flags & 1) bits |= b2Draw::e_shapeBit;
    if (flags & 2) bits |= b2Draw::e_jointBit;
    if (flags & 4) bits |= b2Draw::e_centerOfMassBit;
    if (flags & 8) bits |= b2Draw::e_aabbBit;
    if (flags & 64) bits |= b2Draw::e_pairBit;
    render_->SetFlags(bits);
    world.SetDebugDraw(render_.get());
    world.DebugDraw();
    render_->SetFlags(0);
}

void CPhysicsObject::DebugDraw(float inverseScale) {
    if (!body) return;
    const b2Vec2 p = body->GetPosition();
    const b2Rot q(body->GetAngle());
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const float r = shape->m_radius;
            GR_Draw_Ellipse((p.x - r) * inverseScale, (p.y - r) * inverseScale, (p.x + r) * inverseScale,
                            (p.y + r) * inverseScale, true);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* poly = static_cast<const b2PolygonShape*>(shape);
            for (int32 i = 0; i < poly->m_count; ++i) {
                const b2Vec2 a = p + b2Mul(q, poly->m_vertices[i]);
                const b2Vec2 b = p + b2Mul(q, poly->m_vertices[(i + 1) % poly->m_count]);
                GR_Draw_Line(a.x * inverseScale, a.y * inverseScale, b.x * inverseScale, b.y * inverseScale);
            }
        }
    }
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        b2Joint* j = edge->joint;
        const b2Vec2 a = inverseScale * j->GetAnchorA(), b = inverseScale * j->GetAnchorB();
        switch (j->GetType()) {
        case e_revoluteJoint:
            GR_Draw_Line(a.x - 2.0f, a.y - 2.0f, a.x + 2.0f, a.y + 2.0f);
            GR_Draw_Line(a.x + 2.0f, a.y - 2.0f, a.x - 2.0f, a.y + 2.0f);
            break;
        case e_prismaticJoint:
            GR_Draw_Line(a.x, a.y, p.x * inverseScale, p.y * inverseScale);
            break;
        case e_distanceJoint:
            GR_Draw_Line(a.x, a.y, b.x, b.y);
            break;
        case e_pulleyJoint: {
            const auto* pulley = static_cast<const b2PulleyJoint*>(j);
            const b2Vec2 ga = inverseScale * pulley->GetGroundAnchorA(), gb = inverseScale * pulley->GetGroundAnchorB();
            if (j->GetBodyA() == body)
                GR_Draw_Line(a.x, a.y, ga.x, ga.y);
            else
                GR_Draw_Line(b.x, b.y, gb.x, gb.y);
            GR_Draw_Line(ga.x, ga.y, gb.x, gb.y);
            break;
        }
        default:
            break;
        }
    }
}
