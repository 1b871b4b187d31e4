#include "Files/Graphics/Graphics_View.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Transforms.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Script/Script_Main.h"

CCameraManager g_CM;
int32_t g_DefaultCameraID = -1;
float g_PortScaleX = 1.0f, g_PortScaleY = 1.0f;

namespace {
bool s_cameraMode = false;

bool Is2DFrom(const Matrix4& projection, const Matrix4& view) {
    static const int kProj[] = {1, 2, 4, 6, 8, 9, 11};
    for (int i : kProj)
        if (!(projection.m[i] == 0.0f)) return false;
    return view.m[2] == 0.0f && view.m[6] == 0.0f;
}

// Up vector of a view turned by `angle` degrees.
Vec3 UpVector(float angle) {
    float r = static_cast<float>(-angle * MATRIX_DEGREES_TO_RADIANS);
    return Vec3{std::sin(r), std::cos(r), 0.0f};
}

// The instance a view or camera follows: an instance id, or the first usable instance of an
// object in the running room.
CInstance* FindTarget(int32_t target) {
    if (target >= 100000) {
        CInstance* instance = Instance_FindById(target);
        return instance && instance->IsActive() ? instance : nullptr;
    }
    if (!CurrentRoom || target < 0) return nullptr;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i->object_index == target && i->IsActive()) return i;
    return nullptr;
}

// One axis of the follow: position, size, border and speed of the view, the target coordinate
// and the room size. Answers the new position.
float FollowAxis(float pos, float size, float border, float speed, float target, float roomSize) {
    double half = size * 0.5;
    double next;
    if (2.0 * border >= size)
        next = target - half;
    else if (pos > target - border)
        next = target - border;
    else if (target + border > static_cast<double>(pos) + size)
        next = static_cast<double>(target) + border - size;
    else
        next = pos;
    float n = static_cast<float>(next);
    if (n < 0) n = 0;
    if (static_cast<double>(size) + n > roomSize)
        n = static_cast<float>(static_cast<double>(roomSize) - size);
    if (speed >= 0) {
        if (pos > n && static_cast<double>(pos) - n > speed)
            n = static_cast<float>(static_cast<double>(pos) - speed);
        if (pos<n&& static_cast<double>(n) - pos> speed)
            n = static_cast<float>(static_cast<double>(pos) + speed);
    }
    return n;
}
}  // namespace

void GR_SetCameraMode(bool on) {
    s_cameraMode = on;
}
bool GR_IsCameraMode() {
    return s_cameraMode;
}

// ---- CCamera ----

CCamera::CCamera() = default;

void CCamera::GetViewProjMat(float* out) const {
    std::memcpy(out, viewProjection.m, sizeof viewProjection.m);
}
void CCamera::GetInvViewProjMat(float* out) const {
    std::memcpy(out, invViewProjection.m, sizeof invViewProjection.m);
}

void CCamera::Derive() {
    Matrix_Multiply(&viewProjection, &view, &projection);
    invViewProjection = viewProjection;
    Matrix_Invert(&invViewProjection);
    is2D = Is2DFrom(projection, view);
}

void CCamera::SetProjMat(const float* m) {
    std::memcpy(projection.m, m, sizeof projection.m);
    invProjection = projection;
    Matrix_Invert(&invProjection);
    Derive();
}

void CCamera::SetViewMat(const float* m) {
    std::memcpy(view.m, m, sizeof view.m);
    invView = view;
    Matrix_Invert(&invView);
    Derive();
}

void CCamera::Build2DView(float cx, float cy) {
    Matrix4 v, p;
    Matrix_LookAt(&v, Vec3{cx, cy, -16000.0f}, Vec3{cx, cy, 0.0f}, UpVector(angle));
    Matrix_Ortho(&p, viewWidth, viewHeight, 1.0f, 32000.0f);
    SetViewMat(v.m);
    SetProjMat(p.m);
}

void CCamera::Build3DView(float cx, float cy) {
    Matrix4 v, p;
    Matrix_LookAt(&v, Vec3{cx, cy, -viewWidth}, Vec3{cx, cy, 0.0f}, UpVector(angle));
    Matrix_Perspective(&p, 1.0f, -viewHeight / viewWidth, 1.0f, 32000.0f);
    SetViewMat(v.m);
    SetProjMat(p.m);
}

void CCamera::Rebuild(float cx, float cy) {
    if (projection.m[11] != 0.0f)
        Build3DView(cx, cy);
    else
        Build2DView(cx, cy);
}

void CCamera::Apply() {
    if (projection.m[11] == 0.0f) {
        auto point = [this](float x, float y) {
            float px = x, py = y, pz = 0.0f;
            Matrix_TransformPoint(invViewProjection, &px, &py, &pz);
            return Vec3{px, py, pz};
        };
        Vec3 L = point(-1, 0), R = point(1, 0), U = point(0, 1), D = point(0, -1);
        auto length = [](Vec3 a, Vec3 b) {
            double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
            double sq = dx * dx + dy * dy + dz * dz;
            return sq <= 0 ? 0.0f : static_cast<float>(std::sqrt(sq));
        };
        float w = length(R, L), h = length(U, D);
        float x = -view.m[12] - w * 0.5f, y = -view.m[13] - h * 0.5f;
        float a = h != 0 ? std::acos((U.y - D.y) / h) : 0.0f;
        if (h != 0 && (U.x - D.x) / h < 0) a = 6.2831854820251465f - a;
        a = a / 6.2831854820251465f * 360.0f;
        g_Transforms.view2D[0] = x;
        g_Transforms.view2D[1] = y;
        g_Transforms.view2D[2] = w;
        g_Transforms.view2D[3] = h;
        g_Transforms.view2D[4] = a;
        GR_ComputeVisibleArea(x, y, w, h, a);
    }
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
    Matrix4 flip = MATRIX4_IDENTITY, p;
    flip.m[5] = -1.0f;
    Matrix_Multiply(&p, &projection, &flip);
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, p);
}

void CCamera::Update() {
    if (updateScript != -1) {
        RunScript(updateScript);
        return;
    }
    if (target != -1) {
        CInstance* instance = FindTarget(target);
        if (!instance || !CurrentRoom) return;
        if (instance->bboxDirty) instance->Compute_BoundingBox(true);
        float ix = std::floor(instance->x), iy = std::floor(instance->y);
        float hw = viewWidth * 0.5f, hh = viewHeight * 0.5f;
        viewX = FollowAxis(viewX, viewWidth, borderX, speedX, ix, static_cast<float>(CurrentRoom->width));
        viewY = FollowAxis(viewY, viewHeight, borderY, speedY, iy, static_cast<float>(CurrentRoom->height));
        Rebuild(viewX + hw, viewY + hh);
    } else if (viewDirty) {
        Rebuild(viewX + viewWidth * 0.5f, viewY + viewHeight * 0.5f);
    }
}

void CCamera::RunScript(int32_t script) {
    if (script == -1) return;
    CInstance* self = g_CM.ScriptInstance();
    if (!self) return;
    int32_t savedObject = CurrentEvent.event_object;
    CurrentEvent.event_object = id;
    ScriptValue result{};
    Script_Perform(script, self, self, 0, &result, nullptr);
    ScriptValue_Release(&result);
    CurrentEvent.event_object = savedObject;
}

// ---- CCameraManager ----

CCameraManager::~CCameraManager() {
    Clear();
    std::free(cameras);
    cameras = nullptr;
}

void CCameraManager::Add(CCamera* camera) {
    if (count == capacity) {
        int32_t grown = capacity ? capacity * 2 : 1;
        cameras = static_cast<CCamera**>(std::realloc(cameras, sizeof(CCamera*) * grown));
        capacity = grown;
    }
    camera->id = nextId++;
    cameras[count++] = camera;
}

CCamera* CCameraManager::CreateCamera() {
    CCamera* camera = new CCamera();
    Add(camera);
    return camera;
}

CCamera* CCameraManager::CreateFromRoomView(const RoomView* v) {
    if (!v) return nullptr;
    CCamera* camera = CreateCamera();
    camera->viewX = v->xview;
    camera->viewY = v->yview;
    camera->viewWidth = v->wview;
    camera->viewHeight = v->hview;
    camera->borderX = static_cast<float>(v->hborder);
    camera->borderY = static_cast<float>(v->vborder);
    camera->speedX = static_cast<float>(v->hspeed);
    camera->speedY = static_cast<float>(v->vspeed);
    camera->target = v->object;
    camera->Build2DView(v->xview + v->wview * 0.5f, v->yview + v->hview * 0.5f);
    return camera;
}

CCamera* CCameraManager::CloneCamera(int32_t id) {
    CCamera* source = GetCamera(id);
    if (!source) return nullptr;
    CCamera* copy = CreateCamera();
    copy->viewX = source->viewX;
    copy->viewY = source->viewY;
    copy->viewWidth = source->viewWidth;
    copy->viewHeight = source->viewHeight;
    copy->speedX = source->speedX;
    copy->speedY = source->speedY;
    copy->borderX = source->borderX;
    copy->borderY = source->borderY;
    copy->angle = source->angle;
    copy->target = source->target;
    copy->beginScript = source->beginScript;
    copy->endScript = source->endScript;
    copy->updateScript = source->updateScript;
    copy->SetViewMat(source->view.m);
    copy->SetProjMat(source->projection.m);
    return copy;
}

int32_t CCameraManager::FindIndex(int32_t id) {
    if (lastFound < count && cameras[lastFound] && cameras[lastFound]->id == id) return lastFound;
    for (int32_t i = 0; i < count; ++i) {
        if (cameras[i]->id > id) break;
        if (cameras[i]->id == id) {
            lastFound = i;
            return i;
        }
    }
    return -1;
}

CCamera* CCameraManager::GetCamera(int32_t id) {
    int32_t index = FindIndex(id);
    return index < 0 ? nullptr : cameras[index];
}

int32_t CCameraManager::DestroyCamera(int32_t id) {
    int32_t index = FindIndex(id);
    if (index < 0) return -1;
    if (active == cameras[index]) active = nullptr;
    delete cameras[index];
    for (int32_t i = index; i + 1 < count; ++i)
        cameras[i] = cameras[i + 1];
    --count;
    lastFound = 0;
    return index;
}

void CCameraManager::SetActiveCamera(int32_t id) {
    if (id == -1) {
        active = nullptr;
        return;
    }
    if (CCamera* camera = GetCamera(id)) active = camera;
}

void CCameraManager::CreateScriptInstance() {
    if (!scriptInstance) scriptInstance = new CInstance(0.0f, 0.0f, 0, -1, false);
}

void CCameraManager::DestroyScriptInstance() {
    delete scriptInstance;
    scriptInstance = nullptr;
}

void CCameraManager::Clear() {
    for (int32_t i = 0; i < count; ++i)
        delete cameras[i];
    count = 0;
    nextId = 0;
    active = nullptr;
    scriptInstance = nullptr;
    lastFound = 0;
}

// ---- Views ----

void GR_Camera_SetView(float x, float y, float w, float h, float angle) {
    CCamera* camera = g_CM.GetCamera(g_DefaultCameraID);
    if (!camera) return;
    if (camera->Is2D()) {
        camera->viewX = x;
        camera->viewY = y;
        camera->viewWidth = w;
        camera->viewHeight = h;
        camera->angle = angle;
        camera->Build2DView(x + w * 0.5f, y + h * 0.5f);
        camera->Apply();
    } else {
        Matrix4 v, p;
        Matrix_LookAt(&v, Vec3{x + w * 0.5f, y + h * 0.5f, -w}, Vec3{x + w * 0.5f, y + h * 0.5f, 0.0f},
                      UpVector(angle));
        camera->SetViewMat(v.m);
        Matrix_Perspective(&p, w / w, -h / w, 1.0f, 32000.0f);
        camera->SetProjMat(p.m);
        camera->Apply();
        g_Transforms.view2D[0] = x;
        g_Transforms.view2D[1] = y;
        g_Transforms.view2D[2] = w;
        g_Transforms.view2D[3] = h;
        g_Transforms.view2D[4] = angle;
        GR_ComputeVisibleArea(x, y, w, h, angle);
    }
    g_CM.SetActiveCamera(g_DefaultCameraID);
    camera->Apply();
}

void GR_FollowRoomView(RoomView* v, const CLiveRoom* room) {
    if (v->object < 0 || !room) return;
    CInstance* instance = FindTarget(v->object);
    if (!instance) return;
    if (instance->bboxDirty) instance->Compute_BoundingBox(true);
    float ix = std::floor(instance->x), iy = std::floor(instance->y);
    v->xview = FollowAxis(v->xview, v->wview, static_cast<float>(v->hborder), static_cast<float>(v->hspeed),
                          ix, static_cast<float>(room->width));
    v->yview = FollowAxis(v->yview, v->hview, static_cast<float>(v->vborder), static_cast<float>(v->vspeed),
                          iy, static_cast<float>(room->height));
}

void GR_UpdateViews(int32_t surfaceWidth, int32_t surfaceHeight) {
    CLiveRoom* room = CurrentRoom;
    if (!room || !room->enableViews) {
        for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i)
            ViewPorts_Clear(i);
        return;
    }
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        RoomView& v = room->views[i];
        if (!v.enabled) continue;
        if (s_cameraMode) {
            if (v.cameraId != -1)
                if (CCamera* camera = g_CM.GetCamera(v.cameraId)) camera->Update();
        } else {
            GR_FollowRoomView(&v, room);
        }
    }
    float left = 999999, top = 999999, right = -999999, bottom = -999999;
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        ViewPorts_Clear(i);
        const RoomView& v = room->views[i];
        if (!v.enabled) continue;
        float vx = v.xview, vy = v.yview, vw = v.wview, vh = v.hview, va = v.angle;
        if (s_cameraMode) {
            if (CCamera* camera = g_CM.GetCamera(v.cameraId)) {
                vx = camera->viewX;
                vy = camera->viewY;
                vw = camera->viewWidth;
                vh = camera->viewHeight;
                va = camera->angle;
            }
        }
        ViewPorts_Set(i, static_cast<float>(v.xport), static_cast<float>(v.yport),
                      static_cast<float>(v.wport), static_cast<float>(v.hport), vx, vy, vw, vh, va,
                      v.surfaceId, v.cameraId);
        left = std::fmin(left, static_cast<float>(v.xport));
        top = std::fmin(top, static_cast<float>(v.yport));
        right = std::fmax(right, static_cast<float>(v.xport + v.wport));
        bottom = std::fmax(bottom, static_cast<float>(v.yport + v.hport));
    }
    // Ports of no extent (or no visible view) would give an infinite scale, and no surface (no
    // graphics device: head-less) a zero one: the scale stays.
    if (right > left && surfaceWidth > 0) g_PortScaleX = static_cast<float>(surfaceWidth) / (right - left);
    if (bottom > top && surfaceHeight > 0) g_PortScaleY = static_cast<float>(surfaceHeight) / (bottom - top);
}

void GR_View_ResetGlobals() {
    g_CM.DestroyScriptInstance();
    g_CM.Clear();
    g_DefaultCameraID = -1;
    g_PortScaleX = g_PortScaleY = 1.0f;
    s_cameraMode = false;
}
