// The global camera table: slots by id with a first-free hint, a last-found
// cache, the per-view table of the current room and the script-context
// instance camera scripts run as.
#include <algorithm>
#include <cstdlib>

#include "core/gc_roots.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "room/room.h"

// The slots own the cameras; the active pointer and the per-view table only borrow them. Code that
// frees a camera must therefore clear it from all three, and reset the last-found index when it
// names that slot.
CameraManagerState CameraManager;

namespace {

// The script-context instance is a forced root while it exists.
int32_t CameraRoots(QvObjectBase** out, int32_t capacity)
{
    if (capacity < 1 || !CameraManager.scriptInstance) return 0;
    out[0] = CameraManager.scriptInstance;
    return 1;
}

// The new array comes zeroed, and a null slot is what counts as free. The new capacity must not be
// below the old one, since every old slot is copied. Only the array moves, so camera pointers held
// elsewhere stay valid.
void Grow(int32_t newCapacity)
{
    auto* grown = static_cast<CCamera**>(std::calloc(static_cast<size_t>(newCapacity), sizeof(CCamera*)));
    if (!grown) std::abort();
    for (int32_t i = 0; i < CameraManager.capacity; ++i) grown[i] = CameraManager.cameras[i];
    std::free(CameraManager.cameras);
    CameraManager.cameras = grown;
    CameraManager.capacity = newCapacity;
}

// Stores in the first free slot from the hint, doubling when none is free.
void StoreInFreeSlot(CCamera* camera)
{
    if (CameraManager.capacity == 0) Grow(1);
    int32_t slot = -1;
    for (int32_t i = std::max(CameraManager.firstFree, 0); i < CameraManager.capacity; ++i) {
        if (!CameraManager.cameras[i]) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        // With 4 full slots and a hint of 3, the camera goes to slot 4 and the table grows to 8.
        // Taking the larger of capacity and hint keeps the slot at or past the hint, and slot + 1
        // makes sure the grown table contains it.
        slot = std::max(CameraManager.capacity, CameraManager.firstFree);
        Grow(std::max(CameraManager.capacity * 2, slot + 1));
    }
    CameraManager.cameras[slot] = camera;
    camera->id = slot;
    CameraManager.lastFound = slot;
}

// The proxy points back at the camera, so it is detached and the script values dropped before the
// memory goes.
void FreeCamera(CCamera* camera)
{
    camera->ReleaseValues();
    delete camera;
}

}  // namespace

CCamera* CameraManager_CreateCamera()
{
    auto* camera = new CCamera();
    StoreInFreeSlot(camera);
    return camera;
}

int32_t CameraManager_FindIndex(int32_t id)
{
    CameraManagerState& m = CameraManager;
    if (m.lastFound >= 0 && m.lastFound < m.capacity && m.cameras[m.lastFound] && m.cameras[m.lastFound]->id == id)
        return m.lastFound;
    // Refused before the scan, since -1 stands for no camera. A successful scan remembers its
    // slot, which makes repeated lookups of one id cheap.
    if (id == -1) return -1;
    for (int32_t i = 0; i < m.capacity; ++i) {
        if (m.cameras[i] && m.cameras[i]->id == id) {
            m.lastFound = i;
            return i;
        }
    }
    return -1;
}

CCamera* CameraManager_GetCamera(int32_t id)
{
    CameraManagerState& m = CameraManager;
    if (m.lastFound >= 0 && m.lastFound < m.capacity && m.cameras[m.lastFound] && m.cameras[m.lastFound]->id == id)
        return m.cameras[m.lastFound];
    // The cameras of the current room's views are tried before the full scan. A hit here leaves
    // the last-found slot unchanged.
    for (CCamera* camera : m.viewCameras) {
        if (camera && camera->id == id) return camera;
    }
    const int32_t index = CameraManager_FindIndex(id);
    return index >= 0 ? m.cameras[index] : nullptr;
}

void CameraManager_DestroyCamera(int32_t id)
{
    const int32_t index = CameraManager_FindIndex(id);
    if (index < 0) return;
    CCamera* camera = CameraManager.cameras[index];
    if (CameraManager.active == camera) CameraManager.active = nullptr;
    // The slot is emptied before the refresh at the end, which looks ids up again and would
    // otherwise find the freed camera. That lookup also reads the per-view entries, so they are
    // cleared first as well.
    CameraManager.cameras[index] = nullptr;
    if (CameraManager.lastFound == index) CameraManager.lastFound = -1;
    // The per-view table must not keep a pointer to the freed camera.
    for (CCamera*& entry : CameraManager.viewCameras) {
        if (entry == camera) entry = nullptr;
    }
    FreeCamera(camera);
    CameraManager_UpdateViewCameras();
}

// Takes ownership of the camera on every path. An id of -1 means any free slot, and the camera
// then gets a new id.
void CameraManager_PutCamera(CCamera* camera, int32_t id)
{
    if (id == -1) {
        StoreInFreeSlot(camera);
        return;
    }
    if (id < 0) {
        FreeCamera(camera);  // no slot can hold it
        return;
    }
    // Grows with room to spare: id 20 in a table of 8 gives max(16, 36) = 36 slots. A camera
    // already in the slot is destroyed before the new one is stored.
    if (id >= CameraManager.capacity) Grow(std::max(CameraManager.capacity * 2, id + 16));
    if (CameraManager.cameras[id]) CameraManager_DestroyCamera(CameraManager.cameras[id]->id);
    CameraManager.cameras[id] = camera;
    camera->id = id;
}

void CameraManager_SetActiveCamera(int32_t id) { CameraManager.active = CameraManager_GetCamera(id); }
CCamera* CameraManager_GetActiveCamera() { return CameraManager.active; }

// Entry 0 is the default camera and view i sits at i + 1, so view 3 is entry 4. With no current
// room the table is left as it is.
void CameraManager_UpdateViewCameras()
{
    const CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    CameraManager.viewCameras[0] = CameraManager_GetCamera(CameraManager.defaultCamera);
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t id = room->views[static_cast<size_t>(i)].cameraId;
        CameraManager.viewCameras[i + 1] = id == -1 ? nullptr : CameraManager_GetCamera(id);
    }
}

// The current room must be set before this call, or the per-view table is not filled.
void CameraManager_StartRoom()
{
    GC_AddRootProvider(CameraRoots);
    if (!CameraManager.scriptInstance)
        CameraManager.scriptInstance = new CInstance(0.0f, 0.0f, 0, Object_HiddenIndex(), false);
    CameraManager_UpdateViewCameras();
}

void CameraManager_EndRoom()
{
    // The instance is a collected object: once no longer rooted the collector frees it.
    CameraManager.scriptInstance = nullptr;
    // The scan starts at the hint, so slots below it are not visited. Destroying a camera empties
    // its slot without moving the others, which keeps the loop index valid.
    for (int32_t i = std::max(CameraManager.firstFree, 0); i < CameraManager.capacity; ++i) {
        CCamera* camera = CameraManager.cameras[i];
        if (camera && camera->roomCamera && !camera->kept) CameraManager_DestroyCamera(camera->id);
    }
    // Must follow the loop: each destroy refills this table from the current room.
    std::fill(std::begin(CameraManager.viewCameras), std::end(CameraManager.viewCameras), nullptr);
}

void CameraManager_SetKept(int32_t cameraId, bool kept)
{
    if (CCamera* camera = CameraManager_GetCamera(cameraId)) camera->kept = kept ? 1 : 0;
}

// Keeps the slot array and the default id, but resets the hint, so new cameras start again from
// slot 0.
void CameraManager_Clear()
{
    for (int32_t i = 0; i < CameraManager.capacity; ++i) {
        if (CameraManager.cameras[i]) FreeCamera(CameraManager.cameras[i]);
        CameraManager.cameras[i] = nullptr;
    }
    std::fill(std::begin(CameraManager.viewCameras), std::end(CameraManager.viewCameras), nullptr);
    CameraManager.active = nullptr;
    CameraManager.scriptInstance = nullptr;
    CameraManager.lastFound = -1;
    CameraManager.firstFree = 0;
}

void CameraManager_Shutdown()
{
    CameraManager_Clear();
    CameraViewCache_Clear();
    DefaultCameraId = -1;
    std::free(CameraManager.cameras);
    // Resetting the whole state leaves a null array with capacity 0, so a later create begins with
    // a table of one slot.
    CameraManager = CameraManagerState{};
}

int32_t CameraManager_CreateFromRoomView(const RoomView& view)
{
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = view.viewX;
    camera->viewY = view.viewY;
    camera->viewWidth = view.viewWidth;
    camera->viewHeight = view.viewHeight;
    camera->borderX = static_cast<float>(view.borderHorizontal);
    camera->borderY = static_cast<float>(view.borderVertical);
    camera->speedX = static_cast<float>(view.speedHorizontal);
    camera->speedY = static_cast<float>(view.speedVertical);
    camera->target = view.followObject;
    camera->angle = 0.0f;
    // The view is built around its centre: x 100 and width 640 give 420. The room-camera flag
    // stays 0, so the end of a room does not destroy this camera; only its clones carry the flag.
    camera->Build2DView(view.viewX + view.viewWidth / 2.0f, view.viewY + view.viewHeight / 2.0f);
    return camera->id;
}

int32_t CameraManager_CloneCamera(int32_t cameraId)
{
    CCamera* source = CameraManager_GetCamera(cameraId);
    if (!source) return -1;
    CCamera* camera = CameraManager_CreateCamera();
    camera->viewX = source->viewX;
    camera->viewY = source->viewY;
    camera->viewWidth = source->viewWidth;
    camera->viewHeight = source->viewHeight;
    camera->speedX = source->speedX;
    camera->speedY = source->speedY;
    camera->borderX = source->borderX;
    camera->borderY = source->borderY;
    camera->angle = source->angle;
    camera->target = source->target;
    camera->SetBeginScript(source->beginScript);
    camera->SetEndScript(source->endScript);
    camera->SetUpdateScript(source->updateScript);
    // The matrices are copied, not rebuilt from the fields, so ones set by a script carry over to
    // the clone.
    camera->SetViewMat(source->view);
    camera->SetProjMat(source->projection);
    camera->roomCamera = 1;
    camera->kept = source->kept;
    return camera->id;
}

void CameraManager_NoteLastFoundCamera()
{
    // If the last camera made is in slot 5, later searches start at 5 and pass over it to the next
    // free slot. Slots below 5 are then not reused, even when emptied.
    if (CameraManager.lastFound >= 0) CameraManager.firstFree = CameraManager.lastFound;
}
