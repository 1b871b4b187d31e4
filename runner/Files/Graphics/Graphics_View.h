// Cameras and the per-frame view update. A camera turns room coordinates into the picture of one
// view (view and projection matrices, the room rectangle it shows, the target it follows and its
// scripts); the manager keeps every camera by id. Games of the legacy view mode follow their room
// views directly and use cameras only through the camera built-ins.
//
// The port scale (application-surface pixels per port unit) lives here: the view update sets it,
// frame drawing saves and restores it, the mouse mapping reads it.
#pragma once

#include <cstdint>

#include "Files/Graphics/Matrix.h"

class CInstance;
class CLiveRoom;
struct RoomView;

class CCamera {
public:
    CCamera();

    int32_t GetID() const { return id; }
    void GetViewProjMat(float* out) const;
    void GetInvViewProjMat(float* out) const;
    const Matrix4& ViewMat() const { return view; }
    const Matrix4& ProjMat() const { return projection; }

    // Store or return only; the view-dirty flag is the built-ins' business.
    void SetViewX(float v) { viewX = v; }
    void SetViewY(float v) { viewY = v; }
    void SetViewWidth(float v) { viewWidth = v; }
    void SetViewHeight(float v) { viewHeight = v; }
    void SetViewAngle(float v) { angle = v; }
    float GetViewX() const { return viewX; }
    float GetViewY() const { return viewY; }
    float GetViewWidth() const { return viewWidth; }
    float GetViewHeight() const { return viewHeight; }
    float GetViewAngle() const { return angle; }
    bool Is2D() const { return is2D; }

    // Store the matrix and derive the products, inverses and the 2-D flag.
    void SetProjMat(const float* m);
    void SetViewMat(const float* m);
    void Build2DView(float cx, float cy);
    void Build3DView(float cx, float cy);
    // Build3DView when the projection has a perspective term, else Build2DView.
    void Rebuild(float cx, float cy);
    // Sends the camera to the device (and the current view rectangle derived from it).
    void Apply();
    // The per-frame follow of the target (or the update script, or the dirty rebuild).
    void Update();
    void RunScript(int32_t script);
    void RunBeginScript() { RunScript(beginScript); }
    void RunEndScript() { RunScript(endScript); }

    int32_t id = -1;
    Matrix4 projection = MATRIX4_IDENTITY;
    Matrix4 view = MATRIX4_IDENTITY;
    Matrix4 viewProjection = MATRIX4_IDENTITY;
    Matrix4 invProjection = MATRIX4_IDENTITY;
    Matrix4 invView = MATRIX4_IDENTITY;
    Matrix4 invViewProjection = MATRIX4_IDENTITY;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float speedX = 0, speedY = 0;
    float borderX = 0, borderY = 0;
    float angle = 0;
    int32_t target = -1;
    int32_t beginScript = -1, endScript = -1, updateScript = -1;
    bool is2D = true;
    bool viewDirty = false;

private:
    void Derive();
};

class CCameraManager {
public:
    ~CCameraManager();
    CCamera* CreateCamera();
    // Null for a null entry.
    CCamera* CreateFromRoomView(const RoomView* view);
    CCamera* CloneCamera(int32_t id);
    int32_t FindIndex(int32_t id);
    CCamera* GetCamera(int32_t id);
    // -1 when no camera has the id.
    int32_t DestroyCamera(int32_t id);
    void SetActiveCamera(int32_t id);
    CCamera* GetActiveCamera() const { return active; }
    void CreateScriptInstance();
    void DestroyScriptInstance();
    CInstance* ScriptInstance() const { return scriptInstance; }
    void Clear();
    int32_t Count() const { return count; }

private:
    void Add(CCamera* camera);
    int32_t nextId = 0;
    CCamera* active = nullptr;
    CInstance* scriptInstance = nullptr;
    CCamera** cameras = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t lastFound = 0;
};

extern CCameraManager g_CM;
extern int32_t g_DefaultCameraID;
// Port scale: application-surface pixels per port unit, x and y.
extern float g_PortScaleX, g_PortScaleY;

// Camera mode (game data of major version 2 and up) or legacy view mode.
void GR_SetCameraMode(bool on);
bool GR_IsCameraMode();

// A 2-D view over the rectangle through the default camera, which becomes the active camera.
void GR_Camera_SetView(float x, float y, float w, float h, float angle);
// Follows targets, fills the view-port table and sets the port scale from the visible ports and the
// application-surface size of this frame.
void GR_UpdateViews(int32_t surfaceWidth, int32_t surfaceHeight);
// The legacy follow of one room view in `room` (exposed for tests).
void GR_FollowRoomView(RoomView* view, const CLiveRoom* room);

// Cameras gone, no default camera, port scale 1, legacy mode (tests, restart).
void GR_View_ResetGlobals();
