// The surface stack: the four target slots and up to 17 saved frames over the
// back end's render-target stack. A frame holds what a slot-0 set replaces
// (viewport, view, camera matrices, the 2-D projection flag, the slots); the
// back end is pushed, bound and popped only when the binding changes, so a
// frame whose slots equal the current ones costs nothing on reset.
#include <cstring>

#include "core/header_flags.h"
#include "core/matrix.h"
#include "gfx/camera.h"
#include "gfx/gpu_device.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/surface_internal.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/room_draw.h"
#include "vm/runtime_error.h"

namespace {

// The state in force just before a slot-0 set. The two matrices are filled in only when a camera
// is active; otherwise the view rectangle and angle are all that is kept of the view.
struct SurfaceStackFrame {
    int32_t portX, portY, portWidth, portHeight;
    float viewX, viewY, viewWidth, viewHeight, viewAngle;
    Matrix view, projection;
    bool projection2D;
    int32_t targets[kSurfaceTargetSlots];
};

// Surface ids by slot, with -1 for an unbound slot. Code that searches by id should first know
// that the surface exists, because -1 would match an empty slot.
int32_t s_targets[kSurfaceTargetSlots] = {-1, -1, -1, -1};
SurfaceStackFrame s_frames[kSurfaceStackFrames];
// Also the index of the next free frame; entries at or above it are stale.
int32_t s_stackDepth = 0;

// Cameras are in use in games of the version-2 format.
CCamera* ActiveCamera() { return GameVersion2Flag ? CameraManager_GetActiveCamera() : nullptr; }

// Does not check for room, so the caller must have made sure the depth is below
// kSurfaceStackFrames. It has to run before the slots, port or view change, or the new state would
// be saved in place of the old.
void PushFrame()
{
    SurfaceStackFrame& f = s_frames[s_stackDepth++];
    f.portX = g_Viewport.x;
    f.portY = g_Viewport.y;
    f.portWidth = g_Viewport.width;
    f.portHeight = g_Viewport.height;
    if (CCamera* camera = ActiveCamera()) {
        f.viewX = camera->GetViewX();
        f.viewY = camera->GetViewY();
        f.viewWidth = camera->GetViewWidth();
        f.viewHeight = camera->GetViewHeight();
        f.viewAngle = camera->GetViewAngle();
        f.view = camera->GetViewMat();
        f.projection = camera->GetProjMat();
    } else {
        f.viewX = g_ViewState.x;
        f.viewY = g_ViewState.y;
        f.viewWidth = g_ViewState.width;
        f.viewHeight = g_ViewState.height;
        f.viewAngle = g_ViewState.angle;
    }
    f.projection2D = g_ViewState.projectionOrtho;
    std::memcpy(f.targets, s_targets, sizeof s_targets);
}

void RestoreView(const SurfaceStackFrame& f)
{
    Graphics_SetPort(f.portX, f.portY, f.portWidth, f.portHeight);
    if (CCamera* camera = ActiveCamera()) {
        Camera_SetView2D(camera, f.viewX, f.viewY, f.viewWidth, f.viewHeight, f.viewAngle);
        // The saved matrices are set after the view rectangle and before Apply, so the camera is
        // applied with exactly the matrices it had when the frame was pushed.
        camera->SetViewMat(f.view);
        camera->SetProjMat(f.projection);
        camera->Apply();
    } else {
        Graphics_SetViewArea(f.viewX, f.viewY, f.viewWidth, f.viewHeight, f.viewAngle);
    }
    Graphics_InvalidateBounds();
}

}  // namespace

bool Surface_IsOnStack(int32_t id)
{
    if (SurfaceStack_IsBound(id)) return true;
    // Saved frames count too, because a surface held in one becomes the target again when the
    // frames above it are popped. Only frames below the current depth are read.
    for (int32_t i = 0; i < s_stackDepth; ++i)
        for (int32_t slot : s_frames[i].targets)
            if (slot == id) return true;
    return false;
}

bool SurfaceStack_IsBound(int32_t id)
{
    for (int32_t slot : s_targets)
        if (slot == id) return true;
    return false;
}

void SurfaceStack_ReleaseBinding(int32_t id)
{
    if (!SurfaceStack_IsBound(id)) return;
    if (s_stackDepth > 0) {
        Surface_ResetTarget();
        return;
    }
    // The loop does not stop at the first match, since one surface may be bound in several slots,
    // such as 1 and 2.
    for (int32_t slot = 0; slot < kSurfaceTargetSlots; ++slot) {
        if (s_targets[slot] != id) continue;
        s_targets[slot] = -1;
        Graphics::SetRenderTarget(slot, nullptr);
    }
}

void SurfaceStack_Reset()
{
    for (int32_t& slot : s_targets) slot = -1;
    s_stackDepth = 0;
}

int32_t Surface_GetTarget() { return s_targets[0]; }

int32_t Surface_GetTargetExt(int32_t slot)
{
    return slot >= 0 && slot < kSurfaceTargetSlots ? s_targets[slot] : -1;
}

int32_t Surface_StackDepth() { return s_stackDepth; }

bool Surface_SetTarget(int32_t slot, int32_t id)
{
    if (slot < 0 || slot >= kSurfaceTargetSlots) return false;
    const bool change = s_targets[slot] != id;
    if (change) {
        if (Graphics::Device() == nullptr) return false;
        // Batched quads belong to the target bound now, so they are drawn before it changes.
        Graphics::Flush();
    }
    const Surface* s = Surface_Get(id);
    if (s == nullptr) {
        RaiseRuntimeError("Trying to set a surface target that does not exist.");
        return false;
    }
    GPUTexture* texture = Texture_GetGPUTexture(s->texture);
    if (texture == nullptr) return false;
    if (s_stackDepth >= kSurfaceStackFrames) {
        RaiseRuntimeError(
            "Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    // Slots 1-3 push no frame, but their change is undone by the next reset. With A set in slot 0
    // from an empty start and then B in slot 1, the frame holds four times -1, so one reset drops
    // both.
    if (slot != 0) {
        if (!change) return true;
        s_targets[slot] = id;
        return Graphics::SetRenderTarget(slot, texture);
    }
    // Pushed even when the surface is already bound, so each set has its own reset. Setting A
    // twice saves {-1, ...} and then {A, ...}; the first reset finds nothing changed and only
    // drops a frame, the second restores the old target.
    PushFrame();
    if (!change) return true;
    if (!Graphics::PushRenderTarget()) {
        RaiseRuntimeError(
            "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (!Graphics::SetRenderTarget(0, texture)) return false;
    // Port and view both cover the whole surface, so one drawing unit is one of its pixels.
    Graphics_SetPort(0, 0, s->width, s->height);
    Camera_SetWholeView(0, 0, float(s->width), float(s->height), 0);
    s_targets[0] = id;
    Graphics_InvalidateBounds();
    return true;
}

bool Surface_ResetTarget()
{
    if (s_stackDepth == 0) {
        RaiseRuntimeError("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return false;
    }
    const SurfaceStackFrame& f = s_frames[s_stackDepth - 1];
    const bool changed = std::memcmp(f.targets, s_targets, sizeof s_targets) != 0;
    if (changed) {
        // These exits come before the depth is lowered, so a missing device or a failed pop leaves
        // the frame on the stack.
        if (Graphics::Device() == nullptr) return false;
        Graphics::Flush();
        if (!Graphics::PopRenderTarget()) return false;
    }
    // The frame may still be read through f after this: it lives in a static array and nothing is
    // pushed before the function ends.
    --s_stackDepth;
    std::memcpy(s_targets, f.targets, sizeof s_targets);
    g_ViewState.projectionOrtho = f.projection2D;
    // When the last frame goes during the GUI pass, the room draw puts its own GUI view back, and
    // the port and view saved in the frame are not used.
    if (RoomDraw_InGUIPass() && s_stackDepth == 0) {
        RoomDraw_RestoreGUIView();
        if (changed) Graphics_InvalidateBounds();
        return true;
    }
    if (changed) RestoreView(f);
    return true;
}
