#include "Files/Path/Path_Class.h"

#include <cmath>
#include <cstring>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/GameData/GameData_View.h"
#include "Platform/MemoryManager.h"

namespace {
PathComputedPoint Mid(const PathComputedPoint& a, const PathComputedPoint& b) {
    return PathComputedPoint{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.speed + b.speed) / 2.0f, 0.0f};
}

PathComputedPoint FromPoint(const PathPoint& p) {
    return PathComputedPoint{p.x, p.y, p.speed, 0.0f};
}

float Distance2(const PathComputedPoint& a, const PathComputedPoint& b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}
}  // namespace

CPath::~CPath() {
    Clear();
}

bool CPath::LoadFromChunk(GameDataView& file, uint32_t offset) {
    GameDataRecord record(file, offset, file.Size(), "a path record");
    uint32_t newKind = 0, count = 0;
    bool newClosed = false;
    int32_t newPrecision = 0;
    if (!record.Skip(4) || !record.U32(&newKind) || !record.Bool(&newClosed) || !record.I32(&newPrecision) ||
        !record.U32(&count))
        return false;
    if (count > 0x7FFFFFFFu / sizeof(PathPoint) || !record.Has(static_cast<uint64_t>(count) * 12))
        return false;
    Clear();
    kind = newKind == 1 ? 1 : 0;
    closed = newClosed;
    precision = newPrecision;  // stored as the record gives it
    if (count > 0) {
        points = static_cast<PathPoint*>(MM_ALLOC(sizeof(PathPoint) * count, false));
        for (uint32_t i = 0; i < count; ++i) {
            record.F32(&points[i].x);
            record.F32(&points[i].y);
            record.F32(&points[i].speed);
        }
    }
    pointCount = static_cast<int32_t>(count);
    pointCapacity = pointCount;
    Recompute();
    return true;
}

void CPath::Assign(const CPath* source) {
    if (!source || source == this) return;
    kind = source->kind;
    closed = source->closed;
    precision = source->precision;
    if (source->pointCount > pointCapacity) {
        MM_SETLENGTH(&points, sizeof(PathPoint) * static_cast<size_t>(source->pointCount));
        pointCapacity = source->pointCount;
    }
    if (source->pointCount > 0)
        memcpy(points, source->points, sizeof(PathPoint) * static_cast<size_t>(source->pointCount));
    pointCount = source->pointCount;
    Recompute();
}

void CPath::Clear() {
    MM_FREE(points);
    MM_FREE(computed);
    points = nullptr;
    computed = nullptr;
    pointCapacity = pointCount = 0;
    computedCapacity = computedCount = 0;
    Recompute();
}

int32_t CPath::AddPoint(float x, float y, float speed) {
    int32_t index = pointCount;
    InsertPoint(index, x, y, speed);
    return index;
}

void CPath::InsertPoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index > pointCount) return;
    if (pointCount + 1 > pointCapacity) {
        MM_SETLENGTH(&points, sizeof(PathPoint) * static_cast<size_t>(pointCount + 6));
        pointCapacity = pointCount + 6;
    }
    if (index < pointCount)
        memmove(&points[index + 1], &points[index],
                sizeof(PathPoint) * static_cast<size_t>(pointCount - index));
    points[index] = PathPoint{x, y, speed};
    ++pointCount;
    Recompute();
}

void CPath::ChangePoint(int32_t index, float x, float y, float speed) {
    if (index < 0 || index >= pointCount) return;
    points[index] = PathPoint{x, y, speed};
    Recompute();
}

void CPath::DeletePoint(int32_t index) {
    if (index < 0 || index >= pointCount) return;
    if (index < pointCount - 1)
        memmove(&points[index], &points[index + 1],
                sizeof(PathPoint) * static_cast<size_t>(pointCount - 1 - index));
    --pointCount;
    Recompute();
}

void CPath::Append(const CPath* other) {
    if (!other || other->pointCount <= 0) return;
    int32_t added = other->pointCount;
    int32_t total = pointCount + added;
    if (total > pointCapacity) {
        MM_SETLENGTH(&points, sizeof(PathPoint) * static_cast<size_t>(total));
        pointCapacity = total;
    }
    // Read through the other's pointer only after the growth: it may be this path.
    memmove(&points[pointCount], other->points, sizeof(PathPoint) * static_cast<size_t>(added));
    pointCount = total;
    Recompute();
}

void CPath::SetKind(uint32_t newKind) {
    kind = newKind > 1 ? 0 : newKind;
    Recompute();
}

void CPath::SetClosed(bool newClosed) {
    closed = newClosed;
    Recompute();
}

void CPath::SetPrecision(int32_t newPrecision) {
    precision = newPrecision < 0 ? 0 : (newPrecision > 8 ? 8 : newPrecision);
    Recompute();
}

void CPath::Shift(float dx, float dy) {
    for (int32_t i = 0; i < pointCount; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    Recompute();
}

void CPath::Reverse() {
    if (pointCount < 2) return;
    for (int32_t i = 0; i <= (pointCount - 1) / 2; ++i) {
        PathPoint t = points[i];
        points[i] = points[pointCount - 1 - i];
        points[pointCount - 1 - i] = t;
    }
    Recompute();
}

template <typename Change>
void CPath::AboutCentre(Change change) {
    float cx, cy;
    GetCentre(&cx, &cy);
    Shift(-cx, -cy);
    for (int32_t i = 0; i < pointCount; ++i)
        change(points[i]);
    Recompute();
    Shift(cx, cy);
}

void CPath::Mirror() {
    AboutCentre([](PathPoint& p) { p.x = -p.x; });
}

void CPath::Flip() {
    AboutCentre([](PathPoint& p) { p.y = -p.y; });
}

void CPath::Rotate(float angle) {
    float r = angle * 3.1415927f / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    AboutCentre([c, s](PathPoint& p) {
        float dx = p.x, dy = p.y;
        p.x = c * dx + s * dy;
        p.y = c * dy - s * dx;
    });
}

void CPath::Rescale(float xscale, float yscale) {
    AboutCentre([xscale, yscale](PathPoint& p) {
        p.x *= xscale;
        p.y *= yscale;
    });
}

void CPath::GetCentre(float* x, float* y) const {
    if (pointCount == 0) {
        *x = 0.0f;
        *y = 0.0f;
        return;
    }
    float minX = 100000000.0f, minY = 100000000.0f, maxX = -100000000.0f, maxY = -100000000.0f;
    for (int32_t i = 0; i < pointCount; ++i) {
        if (points[i].x < minX) minX = points[i].x;
        if (points[i].x > maxX) maxX = points[i].x;
        if (points[i].y < minY) minY = points[i].y;
        if (points[i].y > maxY) maxY = points[i].y;
    }
    *x = (minX + maxX) / 2.0f;
    *y = (minY + maxY) / 2.0f;
}

PathPoint CPath::GetPoint(int32_t index) const {
    if (index < 0 || index >= pointCount) return PathPoint{0.0f, 0.0f, 0.0f};
    return points[index];
}

PathComputedPoint CPath::GetComputedPoint(int32_t index) const {
    if (index < 0 || index >= computedCount) return PathComputedPoint{0.0f, 0.0f, 0.0f, 0.0f};
    return computed[index];
}

void CPath::GetPosition(double position, float* x, float* y, float* speed) const {
    *x = 0.0f;
    *y = 0.0f;
    *speed = 100.0f;
    if (computedCount == 0) return;
    const PathComputedPoint* p = nullptr;
    if (computedCount == 1 || length == 0.0f || position <= 0.0)
        p = &computed[0];
    else if (position >= 1.0)
        p = &computed[computedCount - 1];
    if (p) {
        *x = p->x;
        *y = p->y;
        *speed = p->speed;
        return;
    }
    float target = static_cast<float>(length * position);
    int32_t i = 0;
    while (i < computedCount - 2 && target >= computed[i + 1].length)
        ++i;
    const PathComputedPoint& a = computed[i];
    const PathComputedPoint& b = computed[i + 1];
    if (b.length == a.length) {
        *x = a.x;
        *y = a.y;
        *speed = a.speed;
        return;
    }
    float t = (target - a.length) / (b.length - a.length);
    *x = a.x + (b.x - a.x) * t;
    *y = a.y + (b.y - a.y) * t;
    *speed = a.speed + (b.speed - a.speed) * t;
}

float CPath::GetX(double position) const {
    float x, y, s;
    GetPosition(position, &x, &y, &s);
    return x;
}

float CPath::GetY(double position) const {
    float x, y, s;
    GetPosition(position, &x, &y, &s);
    return y;
}

float CPath::GetSpeed(double position) const {
    float x, y, s;
    GetPosition(position, &x, &y, &s);
    return s;
}

void CPath::Draw(float x, float y, bool absolute) const {
    float sx, sy, speed;
    GetPosition(0.0, &sx, &sy, &speed);
    float dx = absolute ? x : x - sx;
    float dy = absolute ? y : y - sy;
    long steps = std::lrint(length * 0.25f);
    if (steps <= 0) return;
    DrawInterface* draw = Draw_Get();
    draw->PrimitiveBegin(3, -1);
    for (long i = 0; i <= steps; ++i) {
        float px, py;
        GetPosition(static_cast<double>(i) / static_cast<double>(steps), &px, &py, &speed);
        draw->Vertex(px + dx, py + dy);
    }
    draw->PrimitiveEnd();
}

// ---- Computing the polyline ----

void CPath::Recompute() {
    if (kind == 1)
        ComputeSmooth();
    else
        ComputeStraight();
    ComputeLength();
}

void CPath::AddComputed(float x, float y, float speed) {
    if (computedCount + 1 > computedCapacity) {
        MM_SETLENGTH(&computed, sizeof(PathComputedPoint) * static_cast<size_t>(computedCount + 10));
        computedCapacity = computedCount + 10;
    }
    computed[computedCount++] = PathComputedPoint{x, y, speed, 0.0f};
}

void CPath::ComputeStraight() {
    computedCount = 0;
    for (int32_t i = 0; i < pointCount; ++i)
        AddComputed(points[i].x, points[i].y, points[i].speed);
    if (closed && pointCount > 0) AddComputed(points[0].x, points[0].y, points[0].speed);
}

void CPath::ComputeSmooth() {
    computedCount = 0;
    int32_t n = pointCount;
    if (n == 0) return;
    if (!closed) AddComputed(points[0].x, points[0].y, points[0].speed);
    // A record's precision is kept as given, but the halving never goes deeper than a script can
    // ask for: an outside depth would multiply the points without bound.
    int32_t depth = precision < 0 ? 0 : (precision > 8 ? 8 : precision);
    int32_t last = closed ? n : n - 2;
    for (int32_t i = 1; i <= last; ++i) {
        PathComputedPoint a = FromPoint(points[(i - 1) % n]);
        PathComputedPoint p = FromPoint(points[i % n]);
        PathComputedPoint b = FromPoint(points[(i + 1) % n]);
        SubdivideCurve(depth, Mid(a, p), p, Mid(p, b));
    }
    if (closed) {
        if (computedCount > 0) {
            PathComputedPoint first = computed[0];
            AddComputed(first.x, first.y, first.speed);
        }
    } else {
        AddComputed(points[n - 1].x, points[n - 1].y, points[n - 1].speed);
    }
}

void CPath::SubdivideCurve(int32_t depth, PathComputedPoint s, PathComputedPoint c, PathComputedPoint e) {
    int32_t i = 0;
    while (i < depth) {
        PathComputedPoint m{(s.x + 2.0f * c.x + e.x) / 4.0f, (s.y + 2.0f * c.y + e.y) / 4.0f,
                            (s.speed + 2.0f * c.speed + e.speed) / 4.0f, 0.0f};
        if (Distance2(s, c) > 16.0f) SubdivideCurve(depth - i - 1, s, Mid(s, c), m);
        AddComputed(m.x, m.y, m.speed);
        ++i;
        if (Distance2(c, e) <= 16.0f) break;
        s = m;
        c = Mid(c, e);
    }
}

void CPath::ComputeLength() {
    length = 0.0f;
    time = 0.0f;
    if (computedCount == 0) return;
    computed[0].length = 0.0f;
    for (int32_t i = 1; i < computedCount; ++i) {
        const PathComputedPoint& a = computed[i - 1];
        PathComputedPoint& b = computed[i];
        float dx = b.x - a.x, dy = b.y - a.y;
        float d = std::sqrt(dx * dx + dy * dy);
        length += d;
        b.length = length;
        time += d / ((a.speed + b.speed) * 0.5f / 100.0f);
    }
}
