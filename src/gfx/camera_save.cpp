// The camera table's part of a saved game: the table's capacity, then per
// slot a present flag and the camera's record (id, the six matrices, the view
// rectangle, follow rules, angle, target, scripts as indices, two flags).
#include "data/buffer.h"
#include "data/save_record_io.h"
#include "gfx/camera.h"

namespace {

constexpr int64_t kCameraRecordBytes = 4 + 6 * 16 * 4 + 9 * 4 + 4 + 3 * 4 + 2 * 4;
// Far beyond any game's cameras; a larger table is a damaged save.
constexpr int32_t kMaxCameraSlots = 1 << 16;

Matrix* Matrices(CCamera* c, int k)
{
    Matrix* all[6] = {&c->projection, &c->view, &c->viewProjection, &c->inverseProjection, &c->inverseView,
                      &c->inverseViewProjection};
    return all[k];
}

}  // namespace

void CameraManager_Save(IBuffer* buffer)
{
    SaveWriter w(buffer);
    w.S32(CameraManager.capacity);
    for (int32_t slot = 0; slot < CameraManager.capacity; ++slot) {
        CCamera* c = CameraManager.cameras[slot];
        w.Bool(c != nullptr);
        if (!c) continue;
        w.S32(c->id);
        for (int k = 0; k < 6; ++k)
            for (float f : Matrices(c, k)->m) w.F32(f);
        for (float f : {c->viewX, c->viewY, c->viewWidth, c->viewHeight, c->speedX, c->speedY, c->borderX, c->borderY,
                        c->angle})
            w.F32(f);
        w.S32(c->target);
        w.S32(SaveScriptIndex(c->beginScript));
        w.S32(SaveScriptIndex(c->endScript));
        w.S32(SaveScriptIndex(c->updateScript));
        w.Bool(c->twoDimensional);
        w.Bool(c->viewDirty);
    }
}

bool CameraManager_ReadSave(SaveReader& r, SavedCameras* out)
{
    const int32_t count = r.Count(4, kMaxCameraSlots);
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (int32_t slot = 0; slot < count && r.Ok(); ++slot) {
        if (!r.Bool()) continue;
        if (r.BytesLeft() < kCameraRecordBytes) {
            r.Fail();
            break;
        }
        const int32_t id = r.S32();
        // A saved id outside the saved table is damage, not a reason to grow
        // the table to it; an id seen twice would put one camera over another.
        if (id < 0 || id >= count || taken[static_cast<size_t>(id)]) {
            r.Fail();
            break;
        }
        taken[static_cast<size_t>(id)] = true;
        auto c = std::make_unique<CCamera>();
        c->id = id;
        for (int k = 0; k < 6; ++k)
            for (float& f : Matrices(c.get(), k)->m) f = r.F32();
        for (float* f : {&c->viewX, &c->viewY, &c->viewWidth, &c->viewHeight, &c->speedX, &c->speedY, &c->borderX,
                         &c->borderY, &c->angle})
            *f = r.F32();
        c->target = r.S32();
        const int32_t begin = r.S32(), end = r.S32(), update = r.S32();
        c->SetBeginScript(SaveRealValue(begin));
        c->SetEndScript(SaveRealValue(end));
        c->SetUpdateScript(SaveRealValue(update));
        c->twoDimensional = r.Bool() ? 1 : 0;
        c->viewDirty = r.Bool() ? 1 : 0;
        out->cameras.push_back(std::move(c));
    }
    return r.Ok();
}

void CameraManager_ApplySave(SavedCameras* saved)
{
    for (int32_t slot = 0; slot < CameraManager.capacity; ++slot)
        if (CCamera* c = CameraManager.cameras[slot]) CameraManager_DestroyCamera(c->id);
    for (std::unique_ptr<CCamera>& c : saved->cameras) {
        const int32_t id = c->id;
        CameraManager_PutCamera(c.release(), id);
    }
    saved->cameras.clear();
    CameraManager_UpdateViewCameras();
}

bool CameraManager_Load(SaveReader& r)
{
    SavedCameras saved;
    if (!CameraManager_ReadSave(r, &saved)) return false;
    CameraManager_ApplySave(&saved);
    return true;
}
