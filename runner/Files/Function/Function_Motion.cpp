#include "Files/Function/Function_Motion.h"

#include <cmath>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Collision.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable_Builtin.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int32_t kAll = -3;

MPSettings g_settings;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

float RoundNearest(float v) {
    return std::nearbyint(v);
}

bool SpotFree(CInstance* i, float x, float y, bool all) {
    return all ? Instance_PlaceEmpty(i, x, y) : Instance_PlaceFree(i, x, y);
}

// Moves the instance, facing the way it moves.
void MoveFacing(CInstance* i, float x, float y) {
    i->SetDirection(Point_Direction(i->x, i->y, x, y));
    i->SetPosition(x, y);
}

// Position and direction of an instance while a path is planned.
struct SavedMotion {
    float x, y, direction;
    explicit SavedMotion(const CInstance* i) : x(i->x), y(i->y), direction(i->direction) {}
    void Restore(CInstance* i) const {
        i->SetPosition(x, y);
        i->SetDirection(direction);
    }
};

void StartPlan(CPath* path) {
    path->Clear();
    path->SetKind(0);
    path->SetClosed(false);
}

}  // namespace

// ---- Motion ----

void Instance_MoveSnap(CInstance* i, float hsnap, float vsnap) {
    if (!i) return;
    float x = i->x, y = i->y;
    if (hsnap > 0) x = RoundNearest(x / hsnap) * hsnap;
    if (vsnap > 0) y = RoundNearest(y / vsnap) * vsnap;
    i->SetPosition(x, y);
}

void Instance_MoveWrap(CInstance* i, bool horizontal, bool vertical) {
    if (!i || !CurrentRoom) return;
    CSprite* sprite = Sprite_Get(i->sprite_index);
    float w = sprite ? static_cast<float>(sprite->width) * i->image_xscale : 0.0f;
    float h = sprite ? static_cast<float>(sprite->height) * i->image_yscale : 0.0f;
    float roomW = static_cast<float>(CurrentRoom->width), roomH = static_cast<float>(CurrentRoom->height);
    float x = i->x, y = i->y;
    if (horizontal) {
        if (x < 0 && i->hspeed < 0)
            x = roomW + x + w;
        else if (x >= roomW && i->hspeed > 0)
            x = x - roomW - w;
    }
    if (vertical) {
        if (y < 0 && i->vspeed < 0)
            y = roomH + y + h;
        else if (y >= roomH && i->vspeed > 0)
            y = y - roomH - h;
    }
    i->SetPosition(x, y);
}

bool Instance_PlaceSnapped(const CInstance* i, double hsnap, double vsnap) {
    if (!i) return false;
    auto near = [](double v, double snap) {
        return snap <= 0 || std::fabs(v - std::nearbyint(v / snap) * snap) < 0.001;
    };
    return near(i->x, hsnap) && near(i->y, vsnap);
}

namespace {
// A draw in [low, high); 0 past low (still one draw) when the range is empty.
int32_t DrawIn(int64_t low, int64_t high) {
    int64_t span = high - low;
    if (span <= 0) {
        Random_Int(0);
        return static_cast<int32_t>(low);
    }
    if (span > INT32_MAX) span = INT32_MAX;
    return static_cast<int32_t>(low + Random_Int(static_cast<int32_t>(span)));
}
int64_t RoundToI64(float v) {
    if (!(v > -9.2e18f && v < 9.2e18f)) return 0;
    return static_cast<int64_t>(std::nearbyint(v));
}
}  // namespace

void Instance_MoveRandom(CInstance* i, int32_t hsnap, int32_t vsnap) {
    if (!i || !CurrentRoom) return;
    const float roomW = static_cast<float>(CurrentRoom->width), roomH = static_cast<float>(CurrentRoom->height);
    int64_t xlow = 0, xhigh = CurrentRoom->width, ylow = 0, yhigh = CurrentRoom->height;
    if (Sprite_Get(i->sprite_index) || Sprite_Get(i->mask_index)) {
        i->EnsureBoundingBox();
        xlow = RoundToI64(i->x - static_cast<float>(i->bbox_left));
        xhigh = RoundToI64(roomW + i->x - static_cast<float>(i->bbox_right));
        ylow = RoundToI64(i->y - static_cast<float>(i->bbox_top));
        yhigh = RoundToI64(roomH + i->y - static_cast<float>(i->bbox_bottom));
    }
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        float x = static_cast<float>(DrawIn(xlow, xhigh));
        float y = static_cast<float>(DrawIn(ylow, yhigh));
        if (hsnap > 0) x = static_cast<float>(hsnap) * std::floor(x / static_cast<float>(hsnap));
        if (vsnap > 0) y = static_cast<float>(vsnap) * std::floor(y / static_cast<float>(vsnap));
        if (Instance_PlaceFree(i, x, y)) {
            i->SetPosition(x, y);
            return;
        }
    }
}

void Instance_MoveWrapMargin(CInstance* i, bool horizontal, bool vertical, float margin) {
    if (!i || !CurrentRoom) return;
    const float roomW = static_cast<float>(CurrentRoom->width), roomH = static_cast<float>(CurrentRoom->height);
    float x = i->x, y = i->y;
    if (horizontal) {
        if (x < -margin) x = x + roomW + 2.0f * margin;
        if (x > roomW + margin) x = x - roomW - 2.0f * margin;
    }
    if (vertical) {
        if (y < -margin) y = y + roomH + 2.0f * margin;
        if (y > roomH + margin) y = y - roomH - 2.0f * margin;
    }
    if (x != i->x || y != i->y) i->SetPosition(x, y);
}

double Instance_DistanceToPoint(CInstance* i, double x, double y) {
    if (!i) return 0.0;
    i->EnsureBoundingBox();
    auto axis = [](double v, double low, double high) { return v < low ? low - v : (v > high ? v - high : 0.0); };
    const double dx = axis(x, i->bbox_left, i->bbox_right), dy = axis(y, i->bbox_top, i->bbox_bottom);
    return std::sqrt(dx * dx + dy * dy);
}

void Instance_MoveTowardsPoint(CInstance* i, float x, float y, float speed) {
    if (!i) return;
    i->SetHSpeed(x - i->x);
    i->SetVSpeed(y - i->y);
    i->SetSpeed(speed);
}

namespace {
int32_t StepCount(float maxDistance) {
    if (maxDistance <= 0) return 1000;
    float r = RoundNearest(maxDistance);
    return r > 2147483647.0f ? 2147483647 : static_cast<int32_t>(r);
}
}  // namespace

void Instance_MoveContact(CInstance* i, float direction, float maxDistance, bool all) {
    if (!i) return;
    float d = Radians(direction);
    float sx = std::cos(d), sy = -std::sin(d);
    int32_t count = StepCount(maxDistance);
    if (!SpotFree(i, i->x, i->y, all)) return;
    for (int32_t step = 1; step <= count; ++step) {
        float nx = i->x + sx, ny = i->y + sy;
        if (!SpotFree(i, nx, ny, all)) return;
        i->SetPosition(nx, ny);
    }
}

bool Instance_MoveOutside(CInstance* i, float direction, float maxDistance, bool all) {
    if (!i) return false;
    float d = Radians(direction);
    float sx = std::cos(d), sy = -std::sin(d);
    int32_t count = StepCount(maxDistance);
    for (int32_t steps = 0; steps < count && !SpotFree(i, i->x, i->y, all); ++steps)
        i->SetPosition(i->x + sx, i->y + sy);
    return SpotFree(i, i->x, i->y, all);
}

void Instance_MoveContactEither(CInstance* i, float direction) {
    if (!i) return;
    if (Instance_PlaceFree(i, i->x, i->y))
        Instance_MoveContact(i, direction, -1.0f, false);
    else
        Instance_MoveOutside(i, direction, -1.0f, false);
}

void Instance_MoveBounce(CInstance* i, bool advanced, bool all) {
    if (!i) return;
    bool collided = false;
    if (!SpotFree(i, i->x, i->y, all)) {
        i->SetPosition(i->xprevious, i->yprevious);
        collided = true;
    }
    if (advanced) {
        float base = RoundNearest(i->direction / 10.0f) * 10.0f;
        auto freeAt = [&](float angle) {
            float r = Radians(angle);
            return SpotFree(i, i->x + std::cos(r) * i->speed, i->y - std::sin(r) * i->speed, all);
        };
        float down = base, up = base;
        for (int32_t k = 1; k <= 35; ++k) {
            down = base - 10.0f * static_cast<float>(k);
            if (freeAt(down)) break;
            collided = true;
        }
        for (int32_t k = 1; k <= 35; ++k) {
            up = base + 10.0f * static_cast<float>(k);
            if (freeAt(up)) {
                if (!collided) return;
                break;
            }
            collided = true;
        }
        i->SetDirection(up + down + 180.0f - base);
        return;
    }
    bool h = SpotFree(i, i->x + i->hspeed, i->y, all);
    bool v = SpotFree(i, i->x, i->y + i->vspeed, all);
    bool d = SpotFree(i, i->x + i->hspeed, i->y + i->vspeed, all);
    if (!h) {
        i->SetHSpeed(-i->hspeed);
        if (!v) i->SetVSpeed(-i->vspeed);
    } else if (v) {
        if (!d) {
            i->SetHSpeed(-i->hspeed);
            i->SetVSpeed(-i->vspeed);
        }
    } else {
        i->SetVSpeed(-i->vspeed);
    }
}

// ---- Motion planning ----

bool Instance_MPSpotFree(CInstance* i, float x, float y, int32_t object, bool checkAll) {
    if (object != kAll) return !Instance_PlaceMeeting(i, object, x, y);
    return checkAll ? Instance_PlaceEmpty(i, x, y) : Instance_PlaceFree(i, x, y);
}

bool Instance_StepLinear(CInstance* i, float x, float y, float stepSize, int32_t object, bool checkAll) {
    if (!i) return false;
    if (i->x == x && i->y == y) return true;
    float dx = x - i->x, dy = y - i->y;
    float distance = std::sqrt(dx * dx + dy * dy);
    float tx = x, ty = y;
    bool reached = true;
    if (stepSize < distance) {
        tx = i->x + dx * stepSize / distance;
        ty = i->y + dy * stepSize / distance;
        reached = false;
    }
    if (Instance_MPSpotFree(i, tx, ty, object, checkAll)) MoveFacing(i, tx, ty);
    return reached;
}

bool Instance_StepPotential(CInstance* i, float x, float y, float stepSize, int32_t object, bool checkAll) {
    if (!i) return false;
    if (i->x == x && i->y == y) return true;
    float dx = x - i->x, dy = y - i->y;
    if (std::sqrt(dx * dx + dy * dy) <= stepSize) {
        if (Instance_MPSpotFree(i, x, y, object, checkAll)) MoveFacing(i, x, y);
        return true;
    }
    const MPSettings& s = g_settings;
    float goal = Point_Direction(i->x, i->y, x, y);
    auto attempt = [&](float angle) {
        if (Angle_Difference(angle, i->direction) > s.maxRotation) return false;
        float r = Radians(angle), c = std::cos(r), sn = std::sin(r);
        float ahead = s.lookAhead * stepSize;
        if (!Instance_MPSpotFree(i, i->x + c * ahead, i->y - sn * ahead, object, checkAll)) return false;
        float nx = i->x + c * stepSize, ny = i->y - sn * stepSize;
        if (!Instance_MPSpotFree(i, nx, ny, object, checkAll)) return false;
        i->SetDirection(angle);
        i->SetPosition(nx, ny);
        return true;
    };
    for (float r = 0; r < 180.0f; r += s.rotationStep)
        if (attempt(goal - r) || attempt(goal + r)) return false;
    if (s.rotateOnSpot) i->SetDirection(i->direction + s.maxRotation);
    return false;
}

bool Instance_PathLinear(CInstance* i, CPath* path, float x, float y, float stepSize, int32_t object,
                         bool checkAll) {
    if (!i || !path || stepSize <= 0) return false;
    SavedMotion saved(i);
    StartPlan(path);
    bool reached = false;
    for (;;) {
        path->AddPoint(i->x, i->y, 100);
        float ox = i->x, oy = i->y;
        if (Instance_StepLinear(i, x, y, stepSize, object, checkAll)) {
            path->AddPoint(x, y, 100);
            reached = true;
            break;
        }
        if (i->x == ox && i->y == oy) break;
    }
    saved.Restore(i);
    return reached;
}

bool Instance_PathPotential(CInstance* i, CPath* path, float x, float y, float stepSize, float factor,
                            int32_t object, bool checkAll) {
    if (!i || !path || stepSize <= 0 || factor < 1) return false;
    SavedMotion saved(i);
    StartPlan(path);
    float dx = x - i->x, dy = y - i->y;
    float straight = std::sqrt(dx * dx + dy * dy);
    bool reached = false;
    int32_t still = 0;
    path->AddPoint(i->x, i->y, 100);
    for (;;) {
        float before = path->GetLength();
        if (Instance_StepPotential(i, x, y, stepSize, object, checkAll)) {
            path->AddPoint(x, y, 100);
            reached = true;
            break;
        }
        path->AddPoint(i->x, i->y, 100);
        if (path->GetLength() > factor * straight) break;
        if (path->GetLength() == before) {
            if (++still > 100) break;
        } else {
            still = 0;
        }
    }
    saved.Restore(i);
    return reached;
}

void MP_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnSpot) {
    g_settings.maxRotation = maxRotation < 1 ? 1 : maxRotation;
    g_settings.rotationStep = rotationStep < 1 ? 1 : rotationStep;
    g_settings.lookAhead = lookAhead < 1 ? 1 : lookAhead;
    g_settings.rotateOnSpot = rotateOnSpot;
}

const MPSettings& MP_GetSettings() {
    return g_settings;
}

void MP_ResetSettings() {
    g_settings = MPSettings();
}

float Point_Direction(float x1, float y1, float x2, float y2) {
    return static_cast<float>(point_direction_direct(x1, y1, x2, y2));  // the point_direction built-in's
}

namespace {
// Brings an angle to within a few turns first, so the adding and subtracting loops stay short.
float NearTurns(float a) {
    if (std::fabs(a) > 3600.0f) a = std::fmod(a, 360.0f);
    return a;
}
}  // namespace

float Angle_Difference(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return NAN;
    a = NearTurns(a);
    b = NearTurns(b);
    while (a <= 0)
        a += 360.0f;
    while (a >= 360.0f)
        a -= 360.0f;
    while (b < 0)
        b += 360.0f;
    while (b >= 360.0f)
        b -= 360.0f;
    float d = std::fabs(b - a);
    return d > 180.0f ? 360.0f - d : d;
}

// ---- Built-ins ----

namespace {

void SetBool(ScriptValue* result, bool b) {
    Result_SetReal(result, b ? 1.0 : 0.0);
}
void SetZero(ScriptValue* result) {
    Result_SetReal(result, 0.0);
}

// Adds self's position to (x, y) when the action's relative flag is set.
void Relative(CInstance* self, float* x, float* y) {
    if (ArgumentRelative && self) {
        *x += self->x;
        *y += self->y;
    }
}

BUILTIN(F_MoveSnap) {
    Instance_MoveSnap(self, QZGF(args, 0), QZGF(args, 1));
    SetZero(result);
}
BUILTIN(F_ActionWrap) {
    int32_t d = QZGI32(args, 0);
    Instance_MoveWrap(self, d == 0 || d == 2, d == 1 || d == 2);
    SetZero(result);
}
BUILTIN(F_MoveTowardsPoint) {
    Instance_MoveTowardsPoint(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2));
    SetZero(result);
}
BUILTIN(F_ActionMovePoint) {
    float x = QZGF(args, 0), y = QZGF(args, 1);
    Relative(self, &x, &y);
    Instance_MoveTowardsPoint(self, x, y, QZGF(args, 2));
    SetZero(result);
}
BUILTIN(F_MoveContactSolid) {
    Instance_MoveContact(self, QZGF(args, 0), QZGF(args, 1), false);
    SetZero(result);
}
BUILTIN(F_MoveContactAll) {
    Instance_MoveContact(self, QZGF(args, 0), QZGF(args, 1), true);
    SetZero(result);
}
BUILTIN(F_ActionMoveContact) {
    Instance_MoveContact(self, QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2) == 1);
    SetZero(result);
}
BUILTIN(F_MoveOutsideSolid) {
    SetBool(result, Instance_MoveOutside(self, QZGF(args, 0), QZGF(args, 1), false));
}
BUILTIN(F_MoveOutsideAll) {
    SetBool(result, Instance_MoveOutside(self, QZGF(args, 0), QZGF(args, 1), true));
}
BUILTIN(F_MoveBounceSolid) {
    Instance_MoveBounce(self, QZGB(args, 0), false);
    SetZero(result);
}
BUILTIN(F_MoveBounceAll) {
    Instance_MoveBounce(self, QZGB(args, 0), true);
    SetZero(result);
}
BUILTIN(F_ActionBounce) {
    Instance_MoveBounce(self, QZGB(args, 0), QZGI32(args, 1) == 1);
    SetZero(result);
}
BUILTIN(F_MPLinearStep) {
    SetBool(result,
            Instance_StepLinear(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), kAll, QZGB(args, 3)));
}
BUILTIN(F_MPLinearStepObject) {
    SetBool(result,
            Instance_StepLinear(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGI32(args, 3), true));
}
BUILTIN(F_MPPotentialStep) {
    SetBool(result,
            Instance_StepPotential(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), kAll, QZGB(args, 3)));
}
BUILTIN(F_MPPotentialStepObject) {
    SetBool(result,
            Instance_StepPotential(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGI32(args, 3), true));
}
BUILTIN(F_MPLinearPath) {
    SetBool(result, Instance_PathLinear(self, Path_Get(QZGI32(args, 0)), QZGF(args, 1), QZGF(args, 2),
                                        QZGF(args, 3), kAll, QZGB(args, 4)));
}
BUILTIN(F_MPLinearPathObject) {
    SetBool(result, Instance_PathLinear(self, Path_Get(QZGI32(args, 0)), QZGF(args, 1), QZGF(args, 2),
                                        QZGF(args, 3), QZGI32(args, 4), true));
}
BUILTIN(F_MPPotentialPath) {
    SetBool(result, Instance_PathPotential(self, Path_Get(QZGI32(args, 0)), QZGF(args, 1), QZGF(args, 2),
                                           QZGF(args, 3), QZGF(args, 4), kAll, QZGB(args, 5)));
}
BUILTIN(F_MPPotentialPathObject) {
    SetBool(result, Instance_PathPotential(self, Path_Get(QZGI32(args, 0)), QZGF(args, 1), QZGF(args, 2),
                                           QZGF(args, 3), QZGF(args, 4), QZGI32(args, 5), true));
}
BUILTIN(F_MPPotentialSettings) {
    MP_PotentialSettings(QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGB(args, 3));
    SetZero(result);
}

BUILTIN(F_MoveRandom) {
    Instance_MoveRandom(self, QZGI32(args, 0), QZGI32(args, 1));
}
BUILTIN(F_PlaceSnapped) {
    SetBool(result, Instance_PlaceSnapped(self, QZGR(args, 0), QZGR(args, 1)));
}
BUILTIN(F_MoveContact) {
    Instance_MoveContactEither(self, QZGF(args, 0));
}
BUILTIN(F_MoveWrap) {
    Instance_MoveWrapMargin(self, QZGB(args, 0), QZGB(args, 1), QZGF(args, 2));
}
BUILTIN(F_MotionSet) {
    float direction = QZGF(args, 0), speed = QZGF(args, 1);
    if (!self) return;
    self->SetDirection(direction);
    self->SetSpeed(speed);
}
BUILTIN(F_MotionAdd) {
    float direction = QZGF(args, 0), speed = QZGF(args, 1);
    if (self) self->AddMotion(direction, speed);
}
BUILTIN(F_DistanceToPoint) {
    double x = QZGR(args, 0), y = QZGR(args, 1);
    if (self) Result_SetReal(result, Instance_DistanceToPoint(self, x, y));
}
BUILTIN(F_PathStart) {
    int32_t path = QZGI32(args, 0);
    float speed = QZGF(args, 1);
    int32_t endAction = QZGI32(args, 2);
    bool absolute = QZGB(args, 3);
    if (self) self->StartPath(path, speed, 1.0f, 0.0f, !absolute, endAction);
}
BUILTIN(F_PathEnd) {
    if (self) self->StartPath(-1, 0.0f, 1.0f, 0.0f, true, 0);
}

// ---- Motion grids ----

BUILTIN(F_MPGridCreate) {
    Result_SetReal(result, MotionGrid_Create(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3),
                                             QZGI32(args, 4), QZGI32(args, 5)));
}
BUILTIN(F_MPGridDestroy) {
    MotionGrid_Destroy(QZGI32(args, 0));
}
BUILTIN(F_MPGridClearAll) {
    MotionGrid_ClearAll(QZGI32(args, 0));
}
BUILTIN(F_MPGridClearCell) {
    MotionGrid_ClearCell(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2));
}
BUILTIN(F_MPGridClearRectangle) {
    MotionGrid_ClearRectangle(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3),
                              QZGI32(args, 4));
}
BUILTIN(F_MPGridAddCell) {
    MotionGrid_AddCell(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2));
}
BUILTIN(F_MPGridGetCell) {
    Result_SetReal(result, MotionGrid_GetCell(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2)));
}
BUILTIN(F_MPGridAddRectangle) {
    MotionGrid_AddRectangle(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3),
                            QZGI32(args, 4));
}

// -1 self, -2 other, -3 every active instance, an id that live instance, else the instances of
// the object and its descendants.
BUILTIN(F_MPGridAddInstances) {
    const int32_t grid = QZGI32(args, 0), target = QZGI32(args, 1);
    const bool precise = QZGB(args, 2);
    if (!MotionGrid_Get(grid)) return;
    auto add = [&](CInstance* i) {
        if (i) MotionGrid_AddInstance(grid, i, precise);
    };
    if (target == -1) {
        add(self);
    } else if (target == -2) {
        add(other);
    } else if (target == kAll) {
        if (!CurrentRoom) return;
        for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
            if (i->IsActive()) add(i);
    } else if (target >= INSTANCE_ID_BASE) {
        CInstance* i = Instance_FindById(target);
        if (i && !i->destroyed && i->IsActive()) add(i);
    } else if (InstanceList* list = Object_AllInstances(target)) {
        for (InstanceListNode* n = list->head; n; n = n->next)
            if (n->instance->IsActive()) add(n->instance);
    }
}
BUILTIN(F_MPGridPath) {
    const int32_t grid = QZGI32(args, 0), path = QZGI32(args, 1);
    const int32_t xs = QZGI32(args, 2), ys = QZGI32(args, 3), xg = QZGI32(args, 4), yg = QZGI32(args, 5);
    const bool diagonal = QZGB(args, 6);
    if (!MotionGrid_Get(grid)) {
        SetZero(result);
        return;
    }
    CPath* p = Path_Get(path);
    if (!p) {
        Builtin_ReportError("Trying to assign to a non-existing path.");
        SetZero(result);
        return;
    }
    SetBool(result, MotionGrid_Path(grid, p, xs, ys, xg, yg, diagonal));
}
BUILTIN(F_MPGridDraw) {
    MotionGrid_Draw(QZGI32(args, 0));
}
BUILTIN(F_MPGridToDsGrid) {
    MotionGrid_ToDsGrid(QZGI32(args, 0), argc > 1 ? QZGI32(args, 1) : -1);
}

}  // namespace

const BuiltinRow kRows[] = {
    {"move_snap", F_MoveSnap, 2, 1},
    {"action_snap", F_MoveSnap, 2, 1},
    {"action_wrap", F_ActionWrap, 1, 1},
    {"move_towards_point", F_MoveTowardsPoint, 3, 1},
    {"action_move_point", F_ActionMovePoint, 3, 1},
    {"move_contact_solid", F_MoveContactSolid, 2, 1},
    {"move_contact_all", F_MoveContactAll, 2, 1},
    {"action_move_contact", F_ActionMoveContact, 3, 1},
    {"move_outside_solid", F_MoveOutsideSolid, 2, 1},
    {"move_outside_all", F_MoveOutsideAll, 2, 1},
    {"move_bounce_solid", F_MoveBounceSolid, 1, 1},
    {"move_bounce_all", F_MoveBounceAll, 1, 1},
    {"action_bounce", F_ActionBounce, 2, 1},
    {"mp_linear_step", F_MPLinearStep, 4, 1},
    {"mp_linear_step_object", F_MPLinearStepObject, 4, 1},
    {"mp_potential_step", F_MPPotentialStep, 4, 1},
    {"mp_potential_step_object", F_MPPotentialStepObject, 4, 1},
    {"mp_linear_path", F_MPLinearPath, 5, 1},
    {"mp_linear_path_object", F_MPLinearPathObject, 5, 1},
    {"mp_potential_path", F_MPPotentialPath, 6, 1},
    {"mp_potential_path_object", F_MPPotentialPathObject, 6, 1},
    {"mp_potential_settings", F_MPPotentialSettings, 4, 1},
    // The rest of the motion of self, then the motion grids.
    {"move_random", F_MoveRandom, 2, 0},
    {"place_snapped", F_PlaceSnapped, 2, 0},
    {"move_bounce", F_MoveBounceSolid, 1, 0},
    {"move_contact", F_MoveContact, 1, 0},
    {"move_wrap", F_MoveWrap, 3, 0},
    {"motion_set", F_MotionSet, 2, 0},
    {"motion_add", F_MotionAdd, 2, 0},
    {"distance_to_point", F_DistanceToPoint, 2, 0},
    {"path_start", F_PathStart, 4, 0},
    {"path_end", F_PathEnd, 0, 0},
    {"mp_grid_create", F_MPGridCreate, 6, 1},
    {"mp_grid_destroy", F_MPGridDestroy, 1, 1},
    {"mp_grid_clear_all", F_MPGridClearAll, 1, 1},
    {"mp_grid_clear_cell", F_MPGridClearCell, 3, 1},
    {"mp_grid_clear_rectangle", F_MPGridClearRectangle, 5, 1},
    {"mp_grid_add_cell", F_MPGridAddCell, 3, 1},
    {"mp_grid_get_cell", F_MPGridGetCell, 3, 1},
    {"mp_grid_add_rectangle", F_MPGridAddRectangle, 5, 1},
    {"mp_grid_add_instances", F_MPGridAddInstances, 3, 1},
    {"mp_grid_path", F_MPGridPath, 7, 1},
    {"mp_grid_draw", F_MPGridDraw, 1, 1},
    {"mp_grid_to_ds_grid", F_MPGridToDsGrid, 1, 1},
};

void MotionFunctions_Register() {
    Builtin_AddRows(kRows);
}
