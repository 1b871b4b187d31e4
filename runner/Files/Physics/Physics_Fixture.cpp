// Fixture definitions: the table, the shape setters, the polygon check and the library shapes
// made from them (checked first, so that the library never sees a degenerate shape).
#include <cmath>
#include <cstdio>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Physics/Physics_World.h"

namespace {
struct FixtureTable {
    std::map<int32_t, std::unique_ptr<CPhysicsFixture>> fixtures;
    int32_t nextId = 1;
};
FixtureTable g_fixtures;

// Smallest polygon area (square metres) the library is given.
constexpr float kMinPolygonArea = 1e-5f;

void Degenerate(CInstance* instance) {
    char text[1024];
    std::snprintf(text, sizeof text, "The physics fixture shape is degenerate for %s",
                  Object_GetName(instance->object_index));
    Error_ReportScriptError(text, false);
}

bool Finite(float v) {
    return std::isfinite(v);
}

bool PointsFinite(const std::vector<b2Vec2>& points) {
    for (const b2Vec2& p : points)
        if (!Finite(p.x) || !Finite(p.y)) return false;
    return true;
}
}  // namespace

CPhysicsFixture* PhysicsFixture_Create() {
    const int32_t id = g_fixtures.nextId++;
    auto& slot = g_fixtures.fixtures[id];
    slot = std::make_unique<CPhysicsFixture>(id);
    return slot.get();
}

CPhysicsFixture* PhysicsFixture_Find(int32_t id) {
    auto it = g_fixtures.fixtures.find(id);
    return it == g_fixtures.fixtures.end() ? nullptr : it->second.get();
}

bool PhysicsFixture_Delete(int32_t id) {
    return g_fixtures.fixtures.erase(id) > 0;
}

void PhysicsFixture_Reset() {
    g_fixtures = FixtureTable{};
}

void CPhysicsFixture::SetCircleShape(float r) {
    shape = Shape::Circle;
    radius = r;
    hasPoints = false;
    points.clear();
}

void CPhysicsFixture::SetBoxShape(float w, float h) {
    shape = Shape::Box;
    halfWidth = w;
    halfHeight = h;
    hasPoints = false;
    points.clear();
}

void CPhysicsFixture::SetEdgeShape(float x1, float y1, float x2, float y2) {
    shape = Shape::Edge;
    hasPoints = true;
    points.assign({b2Vec2(x1, y1), b2Vec2(x2, y2)});
}

void CPhysicsFixture::SetPolygonShape() {
    shape = Shape::Polygon;
    hasPoints = true;
    points.clear();
    points.reserve(kPhysicsMaxPolygonPoints);
}

void CPhysicsFixture::SetChainShape(bool closed) {
    shape = Shape::Chain;
    loop = closed;
    hasPoints = true;
    points.clear();
    points.reserve(8);
}

bool CPhysicsFixture::AddPoint(float x, float y) {
    if (!hasPoints) return false;
    if (shape == Shape::Polygon) {
        if (static_cast<int32_t>(points.size()) >= kPhysicsMaxPolygonPoints) return false;
        points.emplace_back(x, y);
        return CheckPolygon();
    }
    if (shape == Shape::Chain) {
        points.emplace_back(x, y);
        return true;
    }
    return false;
}

bool CPhysicsFixture::CheckPolygon() {
    const size_t n = points.size();
    if (n <= 2) return true;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (i + 1) % n;
        const b2Vec2 pi = points[i], pk = points[k];
        for (size_t j = 0; j < n; ++j) {
            if (j == i || j == k) continue;
            const b2Vec2 pj = points[j];
            const float value = (pj.y - pi.y) * (pk.x - pi.x) - (pj.x - pi.x) * (pk.y - pi.y);
            if (!(value > -0.00001f)) {
                Error_Fatal("ERROR: The polygon shape for fixture %d is concave or ordered anti-clockwise", id);
                return false;
            }
        }
    }
    return true;
}

const b2Shape* CPhysicsFixture::FinishShape(CInstance* instance) {
    switch (shape) {
    case Shape::None:
        return nullptr;
    case Shape::Circle:
        if (!Finite(radius) || !(std::fabs(radius) > 0.0f)) break;
        circle_.m_p.SetZero();
        circle_.m_radius = std::fabs(radius);
        return &circle_;
    case Shape::Box:
        if (!Finite(halfWidth) || !Finite(halfHeight) ||
            !(4.0f * std::fabs(halfWidth) * std::fabs(halfHeight) > kMinPolygonArea))
            break;
        polygon_.SetAsBox(std::fabs(halfWidth), std::fabs(halfHeight));
        return &polygon_;
    case Shape::Edge:
        if (points.size() != 2 || !PointsFinite(points) || b2DistanceSquared(points[0], points[1]) <= 0.0f) break;
        edge_.SetTwoSided(points[0], points[1]);
        return &edge_;
    case Shape::Polygon: {
        if (points.size() <= 2) {
            char text[1024];
            std::snprintf(text, sizeof text, "Too few vertices in polygon shape fixture for %s",
                          Object_GetName(instance->object_index));
            Error_ReportScriptError(text, true);
            return nullptr;
        }
        if (!PointsFinite(points)) break;
        const float weld = 0.5f * b2_linearSlop;
        bool close = false;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                if (b2DistanceSquared(points[i], points[j]) < weld * weld) close = true;
        float area = 0.0f;
        for (size_t i = 0; i < points.size(); ++i)
            area += b2Cross(points[i], points[(i + 1) % points.size()]);
        if (close || !(std::fabs(area) * 0.5f > kMinPolygonArea)) break;
        polygon_.Set(points.data(), static_cast<int32_t>(points.size()));
        return &polygon_;
    }
    case Shape::Chain: {
        const size_t n = points.size();
        if (n < 2 || (loop && n < 3) || !PointsFinite(points)) break;
        bool close = false;
        for (size_t i = 1; i < n; ++i)
            if (b2DistanceSquared(points[i - 1], points[i]) <= b2_linearSlop * b2_linearSlop) close = true;
        if (loop && b2DistanceSquared(points[n - 1], points[0]) <= b2_linearSlop * b2_linearSlop) close = true;
        if (close) break;
        chain_.Clear();
        if (loop) {
            chain_.CreateLoop(points.data(), static_cast<int32_t>(n));
        } else {
            // Ghost vertices continue the end edges straight on.
            const b2Vec2 before = points[0] + (points[0] - points[1]);
            const b2Vec2 after = points[n - 1] + (points[n - 1] - points[n - 2]);
            chain_.CreateChain(points.data(), static_cast<int32_t>(n), before, after);
        }
        return &chain_;
    }
    }
    Degenerate(instance);
    return nullptr;
}
