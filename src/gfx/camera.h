// Cameras: the view and projection a room view (or a script) draws through in
// version-2 games, the follow rules that move them each step, and the global
// table that names them by id.
//
// A camera keeps six matrices (row-major, row vectors): projection, view,
// their product and the three inverses. The inverse view's last row is the
// camera position; the inverse view-projection maps normalised device
// coordinates back into the room. The three script values (a script index or
// a callable object; the real -1 is none) are held alive by a rooted
// collected proxy made on first need. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/matrix.h"
#include "core/object_base.h"
#include "core/value.h"

class CCamera;
class CInstance;
class IBuffer;
class SaveReader;
struct RoomView;

inline constexpr int32_t kCameraProxyKindTag = 7;
inline constexpr int32_t kCameraViewTableSize = 9;  // default camera + views 0-7

// Reaches the camera's script values for the collector while the camera lives.
class Camera_GCProxy : public QvObjectBase {
public:
    explicit Camera_GCProxy(CCamera* camera);
    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;
    // Detaches from the camera and leaves the root container.
    void Release();

    CCamera* camera;
};

class CCamera {
public:
    CCamera();
    ~CCamera();
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    void SetViewMat(const Matrix& m);
    void SetProjMat(const Matrix& m);
    void Build2DView(float cx, float cy);
    void Build3DView(float cx, float cy);
    void Rebuild();
    // Makes the camera current for drawing: the 2-D view area and bounds, and
    // the device matrices (projection y-flipped).
    void Apply();
    // One step of following (or the update script instead).
    void Update();
    // Runs a script value; true when something ran.
    bool RunScript(const RValue& value);
    bool RunBeginScript() { return RunScript(beginScript); }
    bool RunEndScript() { return RunScript(endScript); }

    float GetViewX() const { return viewX; }
    float GetViewY() const { return viewY; }
    float GetViewWidth() const { return viewWidth; }
    float GetViewHeight() const { return viewHeight; }
    float GetViewAngle() const { return angle; }
    int32_t GetID() const { return id; }
    bool Is2D() const { return twoDimensional != 0; }
    bool IsViewDirty() const { return viewDirty != 0; }
    bool IsPerspective() const { return projection.At(2, 3) != 0.0f; }
    Matrix GetViewMat() const { return view; }
    Matrix GetProjMat() const { return projection; }
    Matrix GetViewProjMat() const { return viewProjection; }
    Matrix GetInvViewProjMat() const { return inverseViewProjection; }
    // These do not mark the view dirty; the built-ins do.
    void SetViewX(float v) { viewX = v; }
    void SetViewY(float v) { viewY = v; }
    void SetViewWidth(float v) { viewWidth = v; }
    void SetViewHeight(float v) { viewHeight = v; }
    void SetViewAngle(float v) { angle = v; }

    void SetBeginScript(const RValue& value);
    void SetEndScript(const RValue& value);
    void SetUpdateScript(const RValue& value);
    void CopyFrom(const CCamera& other);
    // Drops the proxy and the script values (they become undefined).
    void ReleaseValues();

    Camera_GCProxy* proxy = nullptr;
    Matrix projection, view, viewProjection, inverseProjection, inverseView, inverseViewProjection;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float speedX = 0, speedY = 0, borderX = 0, borderY = 0;
    float angle = 0;
    int32_t target = -1;
    int32_t id = -1;
    RValue beginScript, endScript, updateScript;
    uint8_t twoDimensional = 1;
    uint8_t viewDirty = 0;
    uint8_t roomCamera = 0;
    uint8_t kept = 0;

private:
    void SetScript(RValue& slot, const RValue& value, const char* name);
    void RecomputeProducts();
};

// ---- view following (cameras and the room's version-1 views) ------------------------
// The instance a view follows: by id above 99999, else the first live
// instance of the object; null when it is destroyed or deactivated.
CInstance* FollowedInstance(int32_t target);
// The new view position along one axis keeping `pos` inside the border.
float FollowAxis(float pos, float viewPos, float viewSize, float border);
float ClampToRoom(float v, float viewSize, float roomSize);
// At most `speed` from `current`; a negative speed moves at once.
float LimitSpeed(float target, float current, float speed);

// ---- the camera table -------------------------------------------------------------
struct CameraManagerState {
    CCamera* active = nullptr;
    CInstance* scriptInstance = nullptr;
    CCamera** cameras = nullptr;
    int32_t capacity = 0;
    int32_t firstFree = 0;
    int32_t lastFound = -1;
    CCamera* viewCameras[kCameraViewTableSize] = {};
    int32_t defaultCamera = -1;
};
extern CameraManagerState CameraManager;

CCamera* CameraManager_CreateCamera();
CCamera* CameraManager_GetCamera(int32_t id);
int32_t CameraManager_FindIndex(int32_t id);
void CameraManager_DestroyCamera(int32_t id);
void CameraManager_PutCamera(CCamera* camera, int32_t id);
void CameraManager_SetActiveCamera(int32_t id);
CCamera* CameraManager_GetActiveCamera();
void CameraManager_UpdateViewCameras();
void CameraManager_Clear();
// Frees every camera and the table itself (end of a run and tests).
void CameraManager_Shutdown();
// The camera made for a data-file room view; its id.
int32_t CameraManager_CreateFromRoomView(const RoomView& view);
// A room camera copied from the camera with that id; its id, -1 when none.
int32_t CameraManager_CloneCamera(int32_t cameraId);
// After the rooms are read, run-time cameras search from the last one made.
void CameraManager_NoteLastFoundCamera();
void CameraManager_StartRoom();
void CameraManager_EndRoom();
void CameraManager_SetKept(int32_t cameraId, bool kept);

// The camera part of a saved game (camera_save.cpp). Loading replaces every
// camera; false, changing nothing, when the part is cut short or damaged.
void CameraManager_Save(IBuffer* buffer);
[[nodiscard]] bool CameraManager_Load(SaveReader& reader);
// The same in two steps, for a load that applies nothing until every part of
// the save has read back: the cameras read (each with its saved id, every id
// inside the saved table and none twice), then put in place of every camera.
struct SavedCameras {
    std::vector<std::unique_ptr<CCamera>> cameras;
};
[[nodiscard]] bool CameraManager_ReadSave(SaveReader& reader, SavedCameras* out);
void CameraManager_ApplySave(SavedCameras* saved);
// Registers the camera_* and view_* built-ins.
void InitCameraFunctions();

// ---- the 2-D view cache of the room draw --------------------------------------------
// Views and surfaces repeat the same 2-D view every frame; their built
// matrices are kept in 16 entries stamped with the frame of their last use.
inline constexpr int32_t kCameraViewCacheSize = 16;
struct CameraViewCacheEntry {
    CCamera camera;
    int64_t stamp = -1;  // -1: free
};
extern CameraViewCacheEntry CameraViewCache[kCameraViewCacheSize];
// How far each of x, y, width, height and angle may differ for a cache hit.
extern double CameraCacheTolerance;
// The default camera id kept for the full-window passes.
extern int32_t DefaultCameraId;

// Gives the camera the 2-D view and applies it, from the cache when it holds
// the view already. A camera that is not 2-D gets a look-at view and the 2-D
// view area is set from the request.
void Camera_SetView2D(CCamera* camera, float x, float y, float width, float height, float angle);
// The same for the default camera, which becomes the active one.
void Camera_SetDefaultView(float x, float y, float width, float height, float angle);
// The view of a whole target or room: through the default camera when
// cameras are in use and it exists, else the plain 2-D view area. A game
// that uses cameras but has no default camera (no room view made one and
// camera_set_default was not called) still sees the rectangle asked for,
// whatever the size of the port it lands in.
void Camera_SetWholeView(float x, float y, float width, float height, float angle);
void DefaultCamera_Fetch();
void CameraViewCache_Clear();
