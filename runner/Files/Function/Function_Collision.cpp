#include "Files/Function/Function_Collision.h"

#include <cmath>

#include "Files/Function/Function_Bind.h"
#include "Files/Code/Code_Console.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Run.h"
#include "Files/Variable/Variable_Builtin.h"

namespace {

constexpr int32_t kAll = -3;
constexpr int32_t kNoone = -4;

bool Active(const CInstance* i) {
    return i->roomList == INSTANCE_IN_ACTIVE && !i->marked && !i->deactivated;
}

// Active and not inside its own Destroy event: what the counting and finding built-ins see.
bool Alive(CInstance* i) {
    return !i->marked && !i->destroyed && !i->deactivated;
}
// The same for an instance a walk has found (so active already).
bool NotDestroyed(CInstance* i) {
    return !i->destroyed;
}

bool IsObjectTarget(int32_t target) {
    return target != kAll && target < INSTANCE_ID_BASE;
}

// The first active instance of the target, in walking order, that passes the test.
template <typename Test>
CInstance* Walk(int32_t target, Test&& test) {
    if (target == kAll) {
        if (!CurrentRoom) return nullptr;
        for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
            if (Active(i) && test(i)) return i;
        return nullptr;
    }
    if (target >= INSTANCE_ID_BASE) {
        CInstance* i = Instance_FindById(target);
        return (i && Active(i) && test(i)) ? i : nullptr;
    }
    InstanceList* list = Object_AllInstances(target);
    if (!list) return nullptr;
    for (InstanceListNode* n = list->head; n; n = n->next)
        if (Active(n->instance) && test(n->instance)) return n->instance;
    return nullptr;
}

// Everything a tree filter needs.
struct TreeQuery {
    enum Kind { Rectangle, Line, Place } kind;
    int32_t target;
    CInstance* self;
    bool precise;
    bool leaveSelfOut;
    float x1, y1, x2, y2;
    CInstance* found = nullptr;
};

bool TreeFilter(CInstance* c, void* user) {
    auto* q = static_cast<TreeQuery*>(user);
    if (c->marked || c->deactivated) return true;
    if (q->kind == TreeQuery::Place && c == q->self) return true;
    if (q->target >= INSTANCE_ID_BASE) {
        if (c->id != q->target) return true;
    } else if (q->target != kAll) {
        if (q->target < 0)
            TraceConsole->Output(q->kind == TreeQuery::Place ? "wnot sure if this should happen"
                                                             : "not sure if this should happen");
        if (c->object_index != q->target && !Object_IsChildOf(c->ObjectRecord(), q->target)) return true;
    }
    if (q->leaveSelfOut && c == q->self) return true;
    bool hit;
    switch (q->kind) {
        case TreeQuery::Rectangle:
            hit = Instance_CollisionRectangle(c, q->x1, q->y1, q->x2, q->y2, q->precise);
            break;
        case TreeQuery::Line:
            hit = Instance_CollisionLine(c, q->x1, q->y1, q->x2, q->y2, q->precise);
            break;
        default:
            hit = Collision_Instance(c, q->self, true);
            break;
    }
    if (!hit) return true;
    q->found = c;
    return false;
}

int32_t TruncToInt(float v) {
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(v);
}

// Self's geometry while a query places it somewhere else.
struct SavedPlace {
    float x, y;
    int32_t left, top, right, bottom;
    bool dirty, precise;
    explicit SavedPlace(const CInstance* i)
        : x(i->x),
          y(i->y),
          left(i->bbox_left),
          top(i->bbox_top),
          right(i->bbox_right),
          bottom(i->bbox_bottom),
          dirty(i->bboxDirty),
          precise(i->preciseCollision) {}
    void Restore(CInstance* i) const {
        i->x = x;
        i->y = y;
        i->bbox_left = left;
        i->bbox_top = top;
        i->bbox_right = right;
        i->bbox_bottom = bottom;
        i->bboxDirty = dirty;
        i->preciseCollision = precise;
    }
};

// The tree is searched for an object target with enough instances; -1: the target names no
// object (the query finds nothing).
int32_t TreeOrWalk(int32_t target) {
    CObjectWq* object = nullptr;
    int32_t mode = Collision_QueryMode(target, &object);
    if (mode == -1 && IsObjectTarget(target)) return -1;
    return mode == 1 ? 1 : 2;
}

// Self at (x, y): does it meet a candidate (any, or solid only)? Position restored.
bool PlaceMeetsAny(CInstance* self, float x, float y, bool solidOnly) {
    if (!self) return false;
    if (Option_CollisionTree && CollisionTree_Get()) {
        CollisionFlushDirty();
        float ox = self->x, oy = self->y;
        self->x = x;
        self->y = y;
        self->Compute_BoundingBox(true);
        struct Query {
            CInstance* self;
            bool solidOnly;
            bool met;
        } q{self, solidOnly, false};
        SpriteRect box{self->bbox_left, self->bbox_top, self->bbox_right, self->bbox_bottom};
        CollisionTree_Get()->Search(
            box,
            [](CInstance* c, void* user) {
                auto* q = static_cast<Query*>(user);
                if (!Active(c) || c->id == q->self->id || (q->solidOnly && !c->solid)) return true;
                if (!Collision_Instance(c, q->self, true)) return true;
                q->met = true;
                return false;
            },
            &q);
        self->x = ox;
        self->y = oy;
        self->Compute_BoundingBox(true);
        return q.met;
    }
    SavedPlace saved(self);
    self->x = x;
    self->y = y;
    self->Compute_BoundingBox(false);
    CInstance* found = Walk(
        kAll, [&](CInstance* c) { return (!solidOnly || c->solid) && Collision_Instance(c, self, true); });
    saved.Restore(self);
    return found != nullptr;
}

}  // namespace

int32_t Collision_QueryMode(int32_t target, CObjectWq** object) {
    if (object) *object = nullptr;
    if (target >= INSTANCE_ID_BASE || !Option_CollisionTree) return 2;
    CObjectWq* record = target == kAll ? nullptr : Object_Data(target);
    if (!record) return -1;
    if (object) *object = record;
    CollisionRTree* tree = CollisionTree_Get();
    InstanceList* list = Object_AllInstances(target);
    if (!tree || !list) return 2;
    return list->count >= tree->RootLevel() ? 1 : 2;
}

CInstance* Instance_FindCollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise,
                                       bool leaveSelfOut) {
    return Walk(target, [&](CInstance* i) {
        return !(leaveSelfOut && i == self) && Instance_CollisionPoint(i, x, y, precise);
    });
}

CInstance* Instance_FindCollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2,
                                           int32_t target, bool precise, bool leaveSelfOut) {
    int32_t mode = TreeOrWalk(target);
    if (mode == -1) return nullptr;
    if (mode == 1) {
        CollisionFlushDirty();
        TreeQuery q{TreeQuery::Rectangle, target, self, precise, leaveSelfOut, x1, y1, x2, y2};
        SpriteRect box{TruncToInt(std::fmin(x1, x2)), TruncToInt(std::fmin(y1, y2)),
                       TruncToInt(std::fmax(x1, x2)), TruncToInt(std::fmax(y1, y2))};
        CollisionTree_Get()->Search(box, TreeFilter, &q);
        return q.found;
    }
    return Walk(target, [&](CInstance* i) {
        return !(leaveSelfOut && i == self) && Instance_CollisionRectangle(i, x1, y1, x2, y2, precise);
    });
}

CInstance* Instance_FindCollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2,
                                         int32_t target, bool precise, bool leaveSelfOut) {
    return Walk(target, [&](CInstance* i) {
        return !(leaveSelfOut && i == self) && Instance_CollisionEllipse(i, x1, y1, x2, y2, precise);
    });
}

CInstance* Instance_FindCollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool leaveSelfOut) {
    int32_t mode = TreeOrWalk(target);
    if (mode == -1) return nullptr;
    if (mode == 1) {
        CollisionFlushDirty();
        TreeQuery q{TreeQuery::Line, target, self, precise, leaveSelfOut, x1, y1, x2, y2};
        CollisionTree_Get()->SearchLine(
            static_cast<float>(TruncToInt(x1)), static_cast<float>(TruncToInt(y1)),
            static_cast<float>(TruncToInt(x2)), static_cast<float>(TruncToInt(y2)), TreeFilter, &q);
        return q.found;
    }
    return Walk(target, [&](CInstance* i) {
        return !(leaveSelfOut && i == self) && Instance_CollisionLine(i, x1, y1, x2, y2, precise);
    });
}

CInstance* Instance_FindAtPosition(float x, float y, int32_t target) {
    return Walk(target, [&](CInstance* i) { return Instance_CollisionPoint(i, x, y, true); });
}

bool Instance_PositionMeeting(float x, float y, int32_t target) {
    return Instance_FindAtPosition(x, y, target);
}

CInstance* Instance_FindPlace(CInstance* self, float x, float y, int32_t target) {
    if (!self) return nullptr;
    int32_t mode = TreeOrWalk(target);
    if (mode == -1) return nullptr;
    if (mode == 1) CollisionFlushDirty();
    SavedPlace saved(self);
    self->x = x;
    self->y = y;
    self->Compute_BoundingBox(false);
    CInstance* found;
    if (mode == 1) {
        TreeQuery q{TreeQuery::Place, target, self, true, false, 0, 0, 0, 0};
        SpriteRect box{self->bbox_left, self->bbox_top, self->bbox_right, self->bbox_bottom};
        CollisionTree_Get()->Search(box, TreeFilter, &q);
        found = q.found;
    } else {
        found = Walk(target, [&](CInstance* c) { return Collision_Instance(c, self, true); });
    }
    saved.Restore(self);
    return found;
}

bool Instance_PlaceMeeting(CInstance* self, int32_t target, float x, float y) {
    return Instance_FindPlace(self, x, y, target) != nullptr;
}

bool Instance_PlaceEmpty(CInstance* self, float x, float y) {
    return !PlaceMeetsAny(self, x, y, false);
}

bool Instance_PlaceFree(CInstance* self, float x, float y) {
    return !PlaceMeetsAny(self, x, y, true);
}

int32_t Instance_Number(int32_t target) {
    return instance_number_direct(nullptr, nullptr, target);
}

CInstance* Instance_Nearest(float x, float y, int32_t target) {
    if (target >= INSTANCE_ID_BASE) return nullptr;
    CInstance* best = nullptr;
    double bestDistance = 0;
    Walk(target, [&](CInstance* i) {
        double dx = static_cast<double>(i->x) - x, dy = static_cast<double>(i->y) - y;
        double d = dx * dx + dy * dy;
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
        return false;
    });
    return best;
}

CInstance* Instance_Furthest(float x, float y, int32_t target) {
    if (target >= INSTANCE_ID_BASE) return nullptr;
    CInstance* best = nullptr;
    double bestDistance = 0;
    Walk(target, [&](CInstance* i) {
        double dx = static_cast<double>(i->x) - x, dy = static_cast<double>(i->y) - y;
        double d = dx * dx + dy * dy;
        if (!best || d > bestDistance) {
            best = i;
            bestDistance = d;
        }
        return false;
    });
    return best;
}

CInstance* Instance_FindNth(int32_t target, int32_t n) {
    if (n < 0) return nullptr;
    if (target >= INSTANCE_ID_BASE) return n == 0 ? Walk(target, NotDestroyed) : nullptr;
    if (target != kAll && target < 0) return nullptr;
    int32_t count = 0;
    return Walk(target, [&](CInstance* i) { return !i->destroyed && count++ == n; });
}

double Instance_DistanceToObject(CInstance* self, CInstance* other, int32_t target) {
    constexpr double kFar = 1000000.0;
    if (!self) return kFar;
    auto gap = [self](CInstance* a) -> double {
        if (!a || a == self || !Alive(a)) return kFar;
        a->EnsureBoundingBox();
        self->EnsureBoundingBox();
        int64_t dx = 0, dy = 0;
        if (a->bbox_right < self->bbox_left)
            dx = static_cast<int64_t>(a->bbox_right) - self->bbox_left;
        else if (self->bbox_right < a->bbox_left)
            dx = static_cast<int64_t>(a->bbox_left) - self->bbox_right;
        if (a->bbox_bottom < self->bbox_top)
            dy = static_cast<int64_t>(a->bbox_bottom) - self->bbox_top;
        else if (self->bbox_bottom < a->bbox_top)
            dy = static_cast<int64_t>(a->bbox_top) - self->bbox_bottom;
        const double sum = static_cast<double>(dx) * static_cast<double>(dx) +
                           static_cast<double>(dy) * static_cast<double>(dy);
        return static_cast<float>(std::sqrt(sum));
    };
    if (target == -2) return gap(other);
    if (target != kAll && target < 0) return kFar;
    double best = kFar;
    Walk(target, [&](CInstance* i) {
        const double d = gap(i);
        if (d < best) best = d;
        return false;
    });
    return best;
}

// ---- Direct entries ----

int32_t instance_number_direct(CInstance* self, CInstance* other, int32_t target) {
    if (target == -1) return self && Alive(self) ? 1 : 0;
    if (target == -2) return other && Alive(other) ? 1 : 0;
    if (target != kAll && target < 0) return 0;
    int32_t count = 0;
    Walk(target, [&](CInstance* i) {
        count += !i->destroyed;
        return false;
    });
    if (target == kAll || target >= INSTANCE_ID_BASE) return count;
    // Instances whose change to this object waits on the object-change list are counted under it.
    for (CInstance* i : ObjectChangeList())
        if (i->object_index == target && i->listedObject != target && Alive(i)) ++count;
    return count;
}

bool instance_exists_direct(CInstance* self, CInstance* other, int32_t target) {
    if (target == -1) return self && Alive(self);
    if (target == -2) return other && Alive(other);
    if (target != kAll && target < 0) return false;
    if (Walk(target, NotDestroyed)) return true;
    if (target == kAll || target >= INSTANCE_ID_BASE) return false;
    // Activated earlier in this step: still in the room's deactivated list until the lists are
    // brought up to date.
    for (CInstance* i : ActivationList())
        if (!i->deactivated && !i->marked && !i->destroyed &&
            (i->object_index == target || Object_IsChildOf(i->ObjectRecord(), target)))
            return true;
    return false;
}

void Instance_DestroyAtPosition(float x, float y) {
    if (!CurrentRoom) return;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (Active(i) && !i->destroyed && Instance_CollisionPoint(i, x, y, true)) Instance_Destroy(i);
}

void Instance_ChangeAtPosition(float x, float y, int32_t objectIndex, bool performEvents) {
    if (!Object_Exists(objectIndex)) {
        Instance_Change(nullptr, objectIndex, performEvents);  // reports the missing object
        return;
    }
    if (!CurrentRoom) return;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (Active(i) && Instance_CollisionPoint(i, x, y, true))
            Instance_Change(i, objectIndex, performEvents);
}

// ---- Built-ins ----

namespace {

void SetInstance(ScriptValue* result, const CInstance* i) {
    Result_SetReal(result, i ? i->id : kNoone);
}
void SetBool(ScriptValue* result, bool b) {
    Result_SetReal(result, b ? 1.0 : 0.0);
}

BUILTIN(F_CollisionPoint) {
    SetInstance(result, Instance_FindCollisionPoint(self, QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2),
                                                    QZGB(args, 3), QZGB(args, 4)));
}
BUILTIN(F_CollisionRectangle) {
    SetInstance(result, Instance_FindCollisionRectangle(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2),
                                                        QZGF(args, 3), QZGI32(args, 4), QZGB(args, 5),
                                                        QZGB(args, 6)));
}
BUILTIN(F_CollisionCircle) {
    float x = QZGF(args, 0), y = QZGF(args, 1), r = QZGF(args, 2);
    SetInstance(result, Instance_FindCollisionEllipse(self, x - r, y - r, x + r, y + r, QZGI32(args, 3),
                                                      QZGB(args, 4), QZGB(args, 5)));
}
BUILTIN(F_CollisionEllipse) {
    SetInstance(result,
                Instance_FindCollisionEllipse(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2),
                                              QZGF(args, 3), QZGI32(args, 4), QZGB(args, 5), QZGB(args, 6)));
}
BUILTIN(F_CollisionLine) {
    SetInstance(result,
                Instance_FindCollisionLine(self, QZGF(args, 0), QZGF(args, 1), QZGF(args, 2), QZGF(args, 3),
                                           QZGI32(args, 4), QZGB(args, 5), QZGB(args, 6)));
}
BUILTIN(F_InstancePosition) {
    SetInstance(result, Instance_FindAtPosition(QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2)));
}
BUILTIN(F_PositionEmpty) {
    SetBool(result, !Instance_PositionMeeting(QZGF(args, 0), QZGF(args, 1), kAll));
}
BUILTIN(F_InstancePlace) {
    SetInstance(result, Instance_FindPlace(self, QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2)));
}
BUILTIN(F_PlaceMeeting) {
    SetBool(result, Instance_PlaceMeeting(self, QZGI32(args, 2), QZGF(args, 0), QZGF(args, 1)));
}
BUILTIN(F_PlaceEmpty) {
    SetBool(result, Instance_PlaceEmpty(self, QZGF(args, 0), QZGF(args, 1)));
}
BUILTIN(F_PlaceFree) {
    SetBool(result, Instance_PlaceFree(self, QZGF(args, 0), QZGF(args, 1)));
}
BUILTIN(F_InstanceNearest) {
    SetInstance(result, Instance_Nearest(QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2)));
}
BUILTIN(F_InstanceFurthest) {
    SetInstance(result, Instance_Furthest(QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2)));
}
BUILTIN(F_PositionDestroy) {
    Instance_DestroyAtPosition(QZGF(args, 0), QZGF(args, 1));
    Result_SetReal(result, 0);
}
BUILTIN(F_ActionKillPosition) {
    float x = QZGF(args, 0), y = QZGF(args, 1);
    if (ArgumentRelative && self) {
        x += self->x;
        y += self->y;
    }
    Instance_DestroyAtPosition(x, y);
    Result_SetReal(result, 0);
}
BUILTIN(F_PositionChange) {
    Instance_ChangeAtPosition(QZGF(args, 0), QZGF(args, 1), QZGI32(args, 2), QZGB(args, 3));
    Result_SetReal(result, 0);
}

BUILTIN(F_InstanceNumber) {
    Result_SetReal(result, instance_number_direct(self, other, QZGI32(args, 0)));
}
BUILTIN(F_InstanceFind) {
    const int32_t target = QZGI32(args, 0), n = QZGI32(args, 1);
    CInstance* found = Instance_FindNth(target, n);
    if (ScriptObjectMode) {
        // The instance itself as an object value (a null one when there is none).
        result->obj = found;
        result->flags = 0;
        result->kindWord = static_cast<uint32_t>(ValueKind::Object);
        return;
    }
    SetInstance(result, found);
}
BUILTIN(F_InstanceExists) {
    SetBool(result, instance_exists_direct(self, other, QZGI32(args, 0)));
}
BUILTIN(F_DistanceToObject) {
    Result_SetReal(result, Instance_DistanceToObject(self, other, QZGI32(args, 0)));
}

}  // namespace

const BuiltinRow kRows[] = {
    {"collision_point", F_CollisionPoint, 5, 1},
    {"collision_rectangle", F_CollisionRectangle, 7, 1},
    {"collision_circle", F_CollisionCircle, 6, 1},
    {"collision_ellipse", F_CollisionEllipse, 7, 1},
    {"collision_line", F_CollisionLine, 7, 1},
    {"instance_position", F_InstancePosition, 3, 1},
    {"position_meeting", Bind<Instance_PositionMeeting>, 3, 1},
    {"position_empty", F_PositionEmpty, 2, 1},
    {"instance_place", F_InstancePlace, 3, 1},
    {"place_meeting", F_PlaceMeeting, 3, 1},
    {"place_empty", F_PlaceEmpty, 2, 1},
    {"place_free", F_PlaceFree, 2, 1},
    {"instance_number", F_InstanceNumber, 1, 1},
    {"instance_nearest", F_InstanceNearest, 3, 1},
    {"instance_furthest", F_InstanceFurthest, 3, 1},
    {"position_destroy", F_PositionDestroy, 2, 1},
    {"action_kill_position", F_ActionKillPosition, 2, 1},
    {"position_change", F_PositionChange, 4, 1},
    {"instance_find", F_InstanceFind, 2, 0},
    {"instance_exists", F_InstanceExists, 1, 0},
    {"distance_to_object", F_DistanceToObject, 1, 0},
};

void CollisionFunctions_Register() {
    Builtin_AddRows(kRows);
}
