#include "Files/Function/Function_View.h"

#include <cmath>
#include <string>

#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Room/Room_Run.h"
#include "Files/Code/Code_ErrorReport.h"

namespace {

bool AllReal(int argc, ScriptValue* args) {
    for (int i = 0; i < argc; ++i)
        if (args[i].Kind() != ValueKind::Real) return false;
    return true;
}

void Message(const std::string& text) {
    Error_ShowMessage(text.c_str(), false);
}

// Checks the count and that every argument is a real; shows the function's message otherwise.
bool Check(const char* name, int argc, ScriptValue* args, int wanted, const char* wrongType = nullptr) {
    if (argc != wanted) {
        Message(std::string(name) + "() - wrong number of arguments");
        return false;
    }
    if (!AllReal(argc, args)) {
        Message(wrongType ? std::string(wrongType) : std::string(name) + "() - parameter wrong type");
        return false;
    }
    return true;
}

// The camera named by the first argument after the checks, or null.
CCamera* Camera(const char* name, ScriptValue* result, int argc, ScriptValue* args, int wanted,
                const char* wrongType = nullptr) {
    Result_SetReal(result, -1);
    if (!Check(name, argc, args, wanted, wrongType)) return nullptr;
    return g_CM.GetCamera(QZGI32(args, 0));
}

BUILTIN(F_CameraCreate) {
    Result_SetReal(result, -1);
    if (argc != 0) {
        Message("camera_create() - doesn't take any arguments");
        return;
    }
    Result_SetReal(result, g_CM.CreateCamera()->GetID());
}

BUILTIN(F_CameraCreateView) {
    Result_SetReal(result, -1);
    if (argc < 4) {
        Message("camera_create_view() - must have at least 4 arguments");
        return;
    }
    if (!AllReal(argc, args)) {
        Message("camera_create_view() - parameter wrong type");
        return;
    }
    CCamera* c = g_CM.CreateCamera();
    c->viewX = QZGF(args, 0);
    c->viewY = QZGF(args, 1);
    c->viewWidth = QZGF(args, 2);
    c->viewHeight = QZGF(args, 3);
    c->angle = argc > 4 ? QZGF(args, 4) : 0.0f;
    c->target = argc > 5 ? QZGI32(args, 5) : -1;
    c->speedX = argc > 6 ? QZGF(args, 6) : -1.0f;
    c->speedY = argc > 7 ? QZGF(args, 7) : -1.0f;
    c->borderX = argc > 8 ? QZGF(args, 8) : 0.0f;
    c->borderY = argc > 9 ? QZGF(args, 9) : 0.0f;
    c->Build2DView(c->viewX + c->viewWidth * 0.5f, c->viewY + c->viewHeight * 0.5f);
    Result_SetReal(result, c->GetID());
}

BUILTIN(F_CameraDestroy) {
    if (CCamera* c = Camera("camera_destroy", result, argc, args, 1)) {
        if (g_CM.GetActiveCamera() == c) g_CM.SetActiveCamera(-1);
        g_CM.DestroyCamera(c->GetID());
    }
}

BUILTIN(F_CameraApply) {
    if (CCamera* c = Camera("camera_apply", result, argc, args, 1)) c->Apply();
}

BUILTIN(F_CameraGetActive) {
    CCamera* c = g_CM.GetActiveCamera();
    Result_SetReal(result, c ? c->GetID() : -1);
}

BUILTIN(F_CameraGetDefault) {
    Result_SetReal(result, g_CM.GetCamera(g_DefaultCameraID) ? g_DefaultCameraID : -1);
}

BUILTIN(F_CameraSetDefault) {
    Result_SetReal(result, -1);
    if (argc >= 1 && g_CM.GetCamera(QZGI32(args, 0))) g_DefaultCameraID = QZGI32(args, 0);
}

// Setters of two or three arguments: the camera, then the values.
template <int Field>
BUILTIN(SetScript) {
    static const char* kNames[] = {"camera_set_update_script", "camera_set_begin_script",
                                   "camera_set_end_script", "camera_set_view_target"};
    CCamera* c = Camera(kNames[Field], result, argc, args, 2);
    if (!c) return;
    int32_t v = QZGI32(args, 1);
    if (Field == 0) c->updateScript = v;
    if (Field == 1) c->beginScript = v;
    if (Field == 2) c->endScript = v;
    if (Field == 3) c->target = v;
}

template <int Field>
BUILTIN(SetPair) {
    static const char* kNames[] = {"camera_set_view_pos", "camera_set_view_size", "camera_set_view_speed",
                                   "camera_set_view_border"};
    std::string wrong = std::string(kNames[Field]) + "() - parameter has wrong type";
    CCamera* c = Camera(kNames[Field], result, argc, args, 3, wrong.c_str());
    if (!c) return;
    float a = QZGF(args, 1), b = QZGF(args, 2);
    switch (Field) {
        case 0:
            c->viewX = a, c->viewY = b, c->viewDirty = true;
            break;
        case 1:
            c->viewWidth = a, c->viewHeight = b, c->viewDirty = true;
            break;
        case 2:
            c->speedX = a, c->speedY = b;
            break;
        default:
            c->borderX = a, c->borderY = b;
            break;
    }
}

BUILTIN(F_CameraSetViewAngle) {
    CCamera* c = Camera("camera_set_view_angle", result, argc, args, 2,
                        "camera_set_view_angle() - parameter has wrong type");
    if (!c) return;
    c->angle = QZGF(args, 1);
    c->viewDirty = true;
}

template <int Field>
BUILTIN(Get) {
    static const char* kNames[] = {
        "camera_get_update_script", "camera_get_begin_script",  "camera_get_end_script",
        "camera_get_view_target",   "camera_get_view_x",        "camera_get_view_y",
        "camera_get_view_width",    "camera_get_view_height",   "camera_get_view_speed_x",
        "camera_get_view_speed_y",  "camera_get_view_border_x", "camera_get_view_border_y",
        "camera_get_view_angle"};
    CCamera* c = Camera(kNames[Field], result, argc, args, 1);
    if (!c) return;
    const double values[] = {static_cast<double>(c->updateScript),
                             static_cast<double>(c->beginScript),
                             static_cast<double>(c->endScript),
                             static_cast<double>(c->target),
                             c->viewX,
                             c->viewY,
                             c->viewWidth,
                             c->viewHeight,
                             c->speedX,
                             c->speedY,
                             c->borderX,
                             c->borderY,
                             c->angle};
    Result_SetReal(result, values[Field]);
}

// ---- Matrices as arrays of one row of 16 reals ----

template <bool Projection>
BUILTIN(SetMat) {
    const char* name = Projection ? "camera_set_proj_mat" : "camera_set_view_mat";
    Result_SetReal(result, -1);
    if (argc != 2) {
        Message(std::string(name) + "() - wrong number of arguments");
        return;
    }
    if (args[0].Kind() != ValueKind::Real || args[1].Kind() != ValueKind::Array) {
        Message(std::string(name) + "() - parameter wrong type");
        return;
    }
    CCamera* c = g_CM.GetCamera(QZGI32(args, 0));
    if (!c) return;
    const ScriptArray* array = args[1].arr;
    if (!array) {
        Builtin_ReportError(
            (std::string(name) + "() - array invalid (has it been created properly?)").c_str());
        return;
    }
    if (array->rowCount < 1 || !array->rows || array->rows[0].length != 16) {
        Builtin_ReportError((std::string(name) + "() - must be 16 entries in array").c_str());
        return;
    }
    float m[16];
    for (int i = 0; i < 16; ++i) {
        const ScriptValue& v = array->rows[0].items[i];
        m[i] = v.Kind() == ValueKind::Real ? static_cast<float>(v.real) : 0.0f;
    }
    if (Projection)
        c->SetProjMat(m);
    else
        c->SetViewMat(m);
}

template <bool Projection>
BUILTIN(GetMat) {
    const char* name = Projection ? "camera_get_proj_mat" : "camera_get_view_mat";
    std::string wrong = std::string(name) + "() - parameter has wrong type";
    CCamera* c = Camera(name, result, argc, args, 1, wrong.c_str());
    if (!c) return;
    const Matrix4& m = Projection ? c->projection : c->view;
    Result_SetUndefined(result);
    result->kindWord = static_cast<uint32_t>(ValueKind::Array);
    result->arr = ScriptArray_Create(result);
    ScriptArray_SetRowCount(result->arr, 1);
    ScriptArrayRow_SetLength(&result->arr->rows[0], 16);
    for (int i = 0; i < 16; ++i)
        Result_SetReal(&result->arr->rows[0].items[i], m.m[i]);
}

// ---- Views of the running room ----

RoomView* ViewArg(ScriptValue* args) {
    if (!CurrentRoom) return nullptr;
    int32_t i = QZGI32(args, 0);
    if (i < 0 || i >= ROOM_VIEW_SLOTS) i = 0;
    return &CurrentRoom->views[i];
}

int32_t* IntField(RoomView* v, int field) {
    switch (field) {
        case 1:
            return &v->xport;
        case 2:
            return &v->yport;
        case 3:
            return &v->wport;
        case 4:
            return &v->hport;
        case 5:
            return &v->surfaceId;
        default:
            return &v->cameraId;
    }
}

template <int Field>
BUILTIN(ViewGet) {
    Result_SetReal(result, 0);
    RoomView* v = argc >= 1 ? ViewArg(args) : nullptr;
    if (!v) return;
    Result_SetReal(result, Field == 0 ? (v->enabled ? 1.0 : 0.0) : *IntField(v, Field));
}

template <int Field>
BUILTIN(ViewSet) {
    Result_SetUndefined(result);
    RoomView* v = argc >= 2 ? ViewArg(args) : nullptr;
    if (!v) return;
    double value = std::nearbyint(QZGR(args, 1));
    if (Field == 0)
        v->enabled = value > 0.5;
    else
        *IntField(v, Field) = static_cast<int32_t>(value);
}

}  // namespace

const BuiltinRow kRows[] = {
    {"camera_create", F_CameraCreate, 0, 1},
    {"camera_create_view", F_CameraCreateView, 4, 1},
    {"camera_destroy", F_CameraDestroy, 1, 1},
    {"camera_apply", F_CameraApply, 1, 1},
    {"camera_get_active", F_CameraGetActive, 0, 1},
    {"camera_get_default", F_CameraGetDefault, 0, 1},
    {"camera_set_default", F_CameraSetDefault, 1, 1},
    {"camera_set_view_mat", SetMat<false>, 2, 1},
    {"camera_set_proj_mat", SetMat<true>, 2, 1},
    {"camera_set_update_script", SetScript<0>, 2, 1},
    {"camera_set_begin_script", SetScript<1>, 2, 1},
    {"camera_set_end_script", SetScript<2>, 2, 1},
    {"camera_set_view_pos", SetPair<0>, 3, 1},
    {"camera_set_view_size", SetPair<1>, 3, 1},
    {"camera_set_view_speed", SetPair<2>, 3, 1},
    {"camera_set_view_border", SetPair<3>, 3, 1},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2, 1},
    {"camera_set_view_target", SetScript<3>, 2, 1},
    {"camera_get_view_mat", GetMat<false>, 1, 1},
    {"camera_get_proj_mat", GetMat<true>, 1, 1},
    {"camera_get_update_script", Get<0>, 1, 1},
    {"camera_get_begin_script", Get<1>, 1, 1},
    {"camera_get_end_script", Get<2>, 1, 1},
    {"camera_get_view_target", Get<3>, 1, 1},
    {"camera_get_view_x", Get<4>, 1, 1},
    {"camera_get_view_y", Get<5>, 1, 1},
    {"camera_get_view_width", Get<6>, 1, 1},
    {"camera_get_view_height", Get<7>, 1, 1},
    {"camera_get_view_speed_x", Get<8>, 1, 1},
    {"camera_get_view_speed_y", Get<9>, 1, 1},
    {"camera_get_view_border_x", Get<10>, 1, 1},
    {"camera_get_view_border_y", Get<11>, 1, 1},
    {"camera_get_view_angle", Get<12>, 1, 1},
    {"view_get_camera", ViewGet<6>, 1, 1},
    {"view_get_visible", ViewGet<0>, 1, 1},
    {"view_get_xport", ViewGet<1>, 1, 1},
    {"view_get_yport", ViewGet<2>, 1, 1},
    {"view_get_wport", ViewGet<3>, 1, 1},
    {"view_get_hport", ViewGet<4>, 1, 1},
    {"view_get_surface_id", ViewGet<5>, 1, 1},
    {"view_set_camera", ViewSet<6>, 2, 1},
    {"view_set_visible", ViewSet<0>, 2, 1},
    {"view_set_xport", ViewSet<1>, 2, 1},
    {"view_set_yport", ViewSet<2>, 2, 1},
    {"view_set_wport", ViewSet<3>, 2, 1},
    {"view_set_hport", ViewSet<4>, 2, 1},
    {"view_set_surface_id", ViewSet<5>, 2, 1},
};

void RegisterCameraBuiltins() {
    Builtin_AddRows(kRows);
}
