// The room draw's 2-D camera views, with the cache that spares rebuilding
// the matrices of views that repeat every frame.
#include <cmath>

#include "core/header_flags.h"
#include "gfx/camera.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"

CameraViewCacheEntry CameraViewCache[kCameraViewCacheSize];
// Largest difference per view value that still counts as the same view, so at 0.0001 a view at x
// 10.00005 reuses the entry built for x 10.
double CameraCacheTolerance = 0.0001;
int32_t DefaultCameraId = -1;

namespace {

// The bound is inclusive, and a NaN on either side is never near, so a view holding one is rebuilt
// on each call.
bool Near(float a, float b) { return std::fabs(static_cast<double>(a) - b) <= CameraCacheTolerance; }

CameraViewCacheEntry* FindEntry(float x, float y, float w, float h, float angle)
{
    for (CameraViewCacheEntry& e : CameraViewCache) {
        const CCamera& c = e.camera;
        // A negative stamp marks a free entry, whose camera must not be matched whatever it still
        // holds.
        if (e.stamp >= 0 && Near(c.viewWidth, w) && Near(c.viewHeight, h) && Near(c.viewX, x) && Near(c.viewY, y) &&
            Near(c.angle, angle))
            return &e;
    }
    return nullptr;
}

// The first free entry, else the one used longest ago.
CameraViewCacheEntry& EntryToReplace()
{
    CameraViewCacheEntry* oldest = &CameraViewCache[0];
    for (CameraViewCacheEntry& e : CameraViewCache) {
        if (e.stamp < 0) return e;
        // The strict comparison lets the lower index win a tie: stamps 7, 5, 5 replace the second
        // entry.
        if (e.stamp < oldest->stamp) oldest = &e;
    }
    return *oldest;
}

int64_t FrameNumber() { return static_cast<int64_t>(g_BatchFrameNumber); }

}  // namespace

void Camera_SetView2D(CCamera* camera, float x, float y, float w, float h, float angle)
{
    if (!camera) return;
    // Cameras that are not 2-D bypass the cache: the eye sits w in front of the view's centre, and
    // the angle in degrees turns the up vector, from (0, 1, 0) at 0 to about (-1, 0, 0) at 90.
    if (!camera->Is2D()) {
        const float a = -angle * 0.017453292f;
        Matrix view, projection;
        Matrix::BuildLookAt(view, Vector3{x + w / 2.0f, y + h / 2.0f, -w}, Vector3{x + w / 2.0f, y + h / 2.0f, 0.0f},
                            Vector3{std::sin(a), std::cos(a), 0.0f});
        Matrix::BuildOrtho(projection, w, -h, 1.0f, 32000.0f);
        camera->SetViewMat(view);
        camera->SetProjMat(projection);
        Graphics_SetViewArea(x, y, w, h, angle);
        return;
    }
    if (CameraViewCacheEntry* hit = FindEntry(x, y, w, h, angle)) {
        // Renewing the stamp keeps views in steady use from being the oldest when a new view needs
        // an entry.
        hit->stamp = FrameNumber();
        camera->CopyFrom(hit->camera);
        camera->Apply();
        return;
    }
    camera->viewX = x;
    camera->viewY = y;
    camera->viewWidth = w;
    camera->viewHeight = h;
    camera->angle = angle;
    camera->Build2DView(x + w / 2.0f, y + h / 2.0f);
    camera->Apply();
    // Stored only after the build, so that a later hit can skip Build2DView.
    CameraViewCacheEntry& entry = EntryToReplace();
    entry.camera.CopyFrom(*camera);
    entry.stamp = FrameNumber();
}

void Camera_SetDefaultView(float x, float y, float w, float h, float angle)
{
    CCamera* camera = CameraManager_GetCamera(DefaultCameraId);
    if (!camera) return;
    Camera_SetView2D(camera, x, y, w, h, angle);
    CameraManager_SetActiveCamera(DefaultCameraId);
}

void Camera_SetWholeView(float x, float y, float w, float h, float angle)
{
    if (GameVersion2Flag && CameraManager_GetCamera(DefaultCameraId) != nullptr)
        Camera_SetDefaultView(x, y, w, h, angle);
    else
        Graphics_SetViewArea(x, y, w, h, angle);
}

void DefaultCamera_Fetch() { DefaultCameraId = CameraManager.defaultCamera; }

void CameraViewCache_Clear()
{
    // The stamp alone decides whether an entry counts, so the cameras can stay as they are.
    for (CameraViewCacheEntry& e : CameraViewCache) e.stamp = -1;
}
