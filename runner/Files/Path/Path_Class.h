// CPath: a path resource. Control points with a speed each, followed straight from point to point
// or smoothed into a curve, open or closed. The path keeps the polyline it is followed along (the
// computed points) with the cumulative length at each, recomputed after every change, so that a
// position given as a fraction of the length turns into a point and a speed by a linear walk.
#pragma once

#include <cstdint>

class GameDataView;

struct PathPoint {
    float x;
    float y;
    float speed;  // percent: 100 keeps the instance's path speed
};

struct PathComputedPoint {
    float x;
    float y;
    float speed;
    float length;  // cumulative length from the first computed point
};

class CPath {
public:
    CPath() = default;
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    // Reads a PATH record at `offset` (kind, closed, precision, points). False, with the view's
    // error set, when the record does not lie inside the file.
    bool LoadFromChunk(GameDataView& file, uint32_t offset);
    // Copies kind, closedness, precision and points.
    void Assign(const CPath* source);
    // Frees both point arrays.
    void Clear();

    // Returns the new point's index.
    int32_t AddPoint(float x, float y, float speed);
    // Inserts before `index`; nothing for an index below 0 or above the point count.
    void InsertPoint(int32_t index, float x, float y, float speed);
    // Nothing for an index outside the points.
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    // Appends the other path's points (nothing for null or an empty path; a path may append itself).
    void Append(const CPath* other);

    void SetKind(uint32_t kind);  // above 1 becomes 0 (straight)
    void SetClosed(bool closed);
    void SetPrecision(int32_t precision);  // clamped to 0..8

    void Shift(float dx, float dy);
    void Reverse();            // nothing at all for fewer than 2 points
    void Mirror();             // x about the centre of the points
    void Flip();               // y about the centre
    void Rotate(float angle);  // degrees, about the centre
    void Rescale(float xscale, float yscale);
    // Centre of the control points' bounding box; (0, 0) without points.
    void GetCentre(float* x, float* y) const;

    PathPoint GetPoint(int32_t index) const;  // (0, 0, 0) outside the points
    // Point and speed at a fraction 0..1 of the length.
    void GetPosition(double position, float* x, float* y, float* speed) const;
    float GetX(double position) const;
    float GetY(double position) const;
    float GetSpeed(double position) const;

    float GetLength() const { return length; }
    float GetTime() const { return time; }
    int32_t GetNumber() const { return pointCount; }
    uint32_t GetKind() const { return kind; }
    bool GetClosed() const { return closed; }
    int32_t GetPrecision() const { return precision; }
    int32_t GetComputedCount() const { return computedCount; }
    PathComputedPoint GetComputedPoint(int32_t index) const;  // zeros outside

    // draw_path: a line strip through the path, one vertex per 4 pixels of length. A relative path
    // starts at (x, y); an absolute one is shifted by (x, y).
    void Draw(float x, float y, bool absolute) const;

private:
    void Recompute();
    void ComputeStraight();
    void ComputeSmooth();
    void ComputeLength();
    void SubdivideCurve(int32_t depth, PathComputedPoint s, PathComputedPoint c, PathComputedPoint e);
    void AddComputed(float x, float y, float speed);
    // Shifts by (-cx, -cy), applies the change to every point, shifts back.
    template <typename Change>
    void AboutCentre(Change change);

    int32_t pointCapacity = 0;
    PathPoint* points = nullptr;
    int32_t computedCapacity = 0;
    PathComputedPoint* computed = nullptr;
    int32_t pointCount = 0;
    uint32_t kind = 0;
    bool closed = true;
    int32_t precision = 4;
    int32_t computedCount = 0;
    float length = 0.0f;
    float time = 0.0f;
};
