// The path built-ins. A missing path makes the getters answer -1 (or 0 where said) and the setters
// and editors do nothing.
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"

namespace {
using resource::Report;
using resource::SetBool;

CPath* PathArg(ScriptValue* args, int i) {
    return Path_Get(QZGI32(args, i));
}

template <typename Field>
void PathField(ScriptValue* result, ScriptValue* args, Field field) {
    CPath* path = PathArg(args, 0);
    Result_SetReal(result, path ? static_cast<double>(field(path, args)) : -1.0);
}

// Runs the edit on a loaded path.
template <typename Edit>
void EditPath(ScriptValue* args, Edit edit) {
    if (CPath* path = PathArg(args, 0)) edit(path, args);
}

BUILTIN(F_PathGetLength) {
    PathField(result, args, [](CPath* p, ScriptValue*) { return p->GetLength(); });
}
BUILTIN(F_PathGetTime) {
    PathField(result, args,
              [](CPath* p, ScriptValue* a) { return static_cast<float>(QZGR(a, 1) * p->GetTime()); });
}
BUILTIN(F_PathGetKind) {
    PathField(result, args, [](CPath* p, ScriptValue*) { return p->GetKind(); });
}
BUILTIN(F_PathGetClosed) {
    CPath* path = PathArg(args, 0);
    SetBool(result, path && path->GetClosed());
}
BUILTIN(F_PathGetPrecision) {
    PathField(result, args, [](CPath* p, ScriptValue*) { return p->GetPrecision(); });
}
BUILTIN(F_PathGetNumber) {
    PathField(result, args, [](CPath* p, ScriptValue*) { return p->GetNumber(); });
}
BUILTIN(F_PathGetPointX) {
    PathField(result, args, [](CPath* p, ScriptValue* a) { return p->GetPoint(QZGI32(a, 1)).x; });
}
BUILTIN(F_PathGetPointY) {
    PathField(result, args, [](CPath* p, ScriptValue* a) { return p->GetPoint(QZGI32(a, 1)).y; });
}
BUILTIN(F_PathGetPointSpeed) {
    PathField(result, args, [](CPath* p, ScriptValue* a) { return p->GetPoint(QZGI32(a, 1)).speed; });
}
BUILTIN(F_PathGetX) {
    PathField(result, args, [](CPath* p, ScriptValue* a) { return p->GetX(QZGF(a, 1)); });
}
BUILTIN(F_PathGetY) {
    PathField(result, args, [](CPath* p, ScriptValue* a) { return p->GetY(QZGF(a, 1)); });
}
BUILTIN(F_PathGetSpeed) {
    PathField(result, args, [](CPath* p, ScriptValue* a) { return p->GetSpeed(QZGF(a, 1)); });
}

BUILTIN(F_PathSetKind) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->SetKind(static_cast<uint32_t>(QZGI32(a, 1))); });
}
BUILTIN(F_PathSetClosed) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->SetClosed(QZGB(a, 1)); });
}
BUILTIN(F_PathSetPrecision) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->SetPrecision(QZGI32(a, 1)); });
}

BUILTIN(F_PathDuplicate) {
    const int32_t index = QZGI32(args, 0);
    if (!Path_Exists(index)) {
        Report("Trying to duplicate non-existing path.");
        Result_SetReal(result, 0.0);
        return;
    }
    Result_SetReal(result, Path_Duplicate(index));
}

BUILTIN(F_PathAssign) {
    if (!Path_Assign(QZGI32(args, 0), QZGI32(args, 1))) Report("Error assigning a path.");
}

BUILTIN(F_PathAppend) {
    CPath* path = PathArg(args, 0);
    if (!path) {
        Report("Appending to non-existing path.");
        Report("Appending a non-existing path.");
        return;
    }
    path->Append(PathArg(args, 1));
}

BUILTIN(F_PathDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!Path_Exists(index)) {
        Report("Trying to delete non-existing path.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Path_Delete(index));
}

BUILTIN(F_PathAddPoint) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->AddPoint(QZGF(a, 1), QZGF(a, 2), QZGF(a, 3)); });
}
BUILTIN(F_PathInsertPoint) {
    EditPath(args, [](CPath* p, ScriptValue* a) {
        p->InsertPoint(QZGI32(a, 1), QZGF(a, 2), QZGF(a, 3), QZGF(a, 4));
    });
}
BUILTIN(F_PathChangePoint) {
    EditPath(args, [](CPath* p, ScriptValue* a) {
        p->ChangePoint(QZGI32(a, 1), QZGF(a, 2), QZGF(a, 3), QZGF(a, 4));
    });
}
BUILTIN(F_PathDeletePoint) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->DeletePoint(QZGI32(a, 1)); });
}
BUILTIN(F_PathClearPoints) {
    EditPath(args, [](CPath* p, ScriptValue*) { p->Clear(); });
}
BUILTIN(F_PathReverse) {
    EditPath(args, [](CPath* p, ScriptValue*) { p->Reverse(); });
}
BUILTIN(F_PathMirror) {
    EditPath(args, [](CPath* p, ScriptValue*) { p->Mirror(); });
}
BUILTIN(F_PathFlip) {
    EditPath(args, [](CPath* p, ScriptValue*) { p->Flip(); });
}
BUILTIN(F_PathRotate) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->Rotate(QZGF(a, 1)); });
}
BUILTIN(F_PathRescale) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->Rescale(QZGF(a, 1), QZGF(a, 2)); });
}
BUILTIN(F_PathShift) {
    EditPath(args, [](CPath* p, ScriptValue* a) { p->Shift(QZGF(a, 1), QZGF(a, 2)); });
}
}  // namespace

const BuiltinRow kPathRows[] = {
    {"path_name", Bind<Path_GetName>, 1, 0},
    {"path_exists", Bind<Path_Exists>, 1, 0},
    {"path_get_name", Bind<Path_GetName>, 1, 0},
    {"path_get_length", F_PathGetLength, 1, 0},
    {"path_get_time", F_PathGetTime, 2, 0},
    {"path_get_kind", F_PathGetKind, 1, 0},
    {"path_get_closed", F_PathGetClosed, 1, 0},
    {"path_get_precision", F_PathGetPrecision, 1, 0},
    {"path_get_number", F_PathGetNumber, 1, 0},
    {"path_get_point_x", F_PathGetPointX, 2, 0},
    {"path_get_point_y", F_PathGetPointY, 2, 0},
    {"path_get_point_speed", F_PathGetPointSpeed, 2, 0},
    {"path_get_x", F_PathGetX, 2, 0},
    {"path_get_y", F_PathGetY, 2, 0},
    {"path_get_speed", F_PathGetSpeed, 2, 0},
    {"path_set_kind", F_PathSetKind, 2, 1},
    {"path_set_closed", F_PathSetClosed, 2, 1},
    {"path_set_precision", F_PathSetPrecision, 2, 1},
    {"path_add", Bind<Path_Add>, 0, 1},
    {"path_duplicate", F_PathDuplicate, 1, 1},
    {"path_assign", F_PathAssign, 2, 1},
    {"path_append", F_PathAppend, 2, 1},
    {"path_delete", F_PathDelete, 1, 1},
    {"path_add_point", F_PathAddPoint, 4, 1},
    {"path_insert_point", F_PathInsertPoint, 5, 1},
    {"path_change_point", F_PathChangePoint, 5, 1},
    {"path_delete_point", F_PathDeletePoint, 2, 1},
    {"path_clear_points", F_PathClearPoints, 1, 1},
    {"path_reverse", F_PathReverse, 1, 1},
    {"path_mirror", F_PathMirror, 1, 1},
    {"path_flip", F_PathFlip, 1, 1},
    {"path_rotate", F_PathRotate, 2, 1},
    {"path_rescale", F_PathRescale, 3, 1},
    {"path_shift", F_PathShift, 3, 1},
};

void PathFunctions_Register() {
    Builtin_AddRows(kPathRows);
}
