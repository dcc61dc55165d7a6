/*
 * Keeps a camera's view and projection matrices with their inverses and products, moves the camera
 * and publishes what it sees to the drawing state. Update runs the update script or, if none ran,
 * follows a target by shifting viewX and viewY and rebuilding the matrices. Apply rebuilds them if
 * they are marked dirty, derives the visible rectangle and angle, and hands bounds and matrices to
 * the graphics layer. The builders store matrices through SetViewMat and SetProjMat, which refresh
 * the derived ones. Scripts held as objects are kept reachable for the garbage collector by a
 * proxy object that points back to the camera.
 */
#include "gfx/camera.h"

#include <algorithm>
#include <cmath>

#include "core/gc_generations.h"
#include "core/object_container.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_bbox.h"
#include "game/run_state.h"
#include "gfx/transform.h"
#include "objmodel/function_objects.h"
#include "room/layers.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/script_table.h"

namespace {

RValue CameraReal(double v)
{
    RValue r{};
    r.real = v;
    r.kind = VALUE_REAL;
    return r;
}

// Exactly zero; a NaN is not.
bool IsZero(float v) { return v == 0.0f; }

Matrix IdentityMatrix()
{
    Matrix m;
    Matrix_Identity(m);
    return m;
}

// p x M for a point with w = 1 (w of the result ignored).
void TransformPoint(const Matrix& m, float x, float y, float z, float out[3])
{
    for (int c = 0; c < 3; ++c) out[c] = x * m.At(0, c) + y * m.At(1, c) + z * m.At(2, c) + m.At(3, c);
}

}  // namespace

// Resolves a follow target: 100000 and up is an instance id, 99999 and below an object index. For
// an object it takes the first instance in list order that is neither destroyed nor deactivated,
// not the nearest one. Null means there is nothing to follow.
CInstance* FollowedInstance(int32_t target)
{
    constexpr uint32_t kGone = kInstDestroyed | kInstDeactivated;
    if (target > 99999) {
        CInstance* instance = FindInstanceById(target);
        return instance && (instance->flags & kGone) == 0 ? instance : nullptr;
    }
    CObjectDef* object = Object_Data(target);
    if (!object) return nullptr;
    for (ObjectInstanceNode* node = ObjectDef_Instances(object); node; node = node->next) {
        if (node->element && (node->element->flags & kGone) == 0) return node->element;
    }
    return nullptr;
}

// The follow rule of one axis: where the view's low edge goes.
float FollowAxis(float pos, float viewPos, float viewSize, float border)
{
    // When the view cannot hold both borders, the target is centred. Otherwise the view moves just
    // enough to keep the target a border away from the edge: position 500, view at 0, size 320 and
    // border 32 give 212, which puts the right edge at 532.
    if (viewSize <= 2.0f * border) return pos - viewSize / 2.0f;
    if (pos - border < viewPos) return pos - border;
    if (pos + border > viewPos + viewSize) return pos + border - viewSize;
    return viewPos;
}

// The upper limit is applied last and wins when the room is smaller than the view: a 640 view in a
// 400 room gives -240, so the far edges line up.
float ClampToRoom(float v, float viewSize, float roomSize)
{
    v = std::max(v, 0.0f);
    if (v + viewSize > roomSize) v = roomSize - viewSize;
    return v;
}

// A negative speed means no limit, and 0 holds the view still. The step does not overshoot: from
// 100 toward 130 at speed 8 gives 108, while from 125 it lands on 130.
float LimitSpeed(float target, float current, float speed)
{
    if (speed < 0.0f || std::fabs(target - current) <= speed) return target;
    return target > current ? current + speed : current - speed;
}

// ---- the proxy ------------------------------------------------------------------
Camera_GCProxy::Camera_GCProxy(CCamera* camera_) : QvObjectBase(0, VALUE_UNSET), camera(camera_)
{
    Register();
    kindTag = kCameraProxyKindTag;
    ObjectContainer_Add(this);
}

bool Camera_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount)
{
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // The camera is null once Release has run, so a proxy that outlives its camera marks no
    // scripts.
    if (camera) {
        GCMarkValue(camera->beginScript);
        GCMarkValue(camera->endScript);
        GCMarkValue(camera->updateScript);
    }
    return true;
}

void Camera_GCProxy::Free(bool keep)
{
    FreeMembers(keep, nullptr);
    delete this;
}

void Camera_GCProxy::FreeDeferred(bool keep, GCFreeContext* context)
{
    FreeMembers(keep, context);
    delete this;
}

void Camera_GCProxy::Release()
{
    // Cuts the link without deleting the proxy, whose memory goes in Free or FreeDeferred. Without
    // the null, Mark could read a camera that no longer exists.
    camera = nullptr;
    ObjectContainer_Remove(this);
}

// ---- the camera -----------------------------------------------------------------
CCamera::CCamera()
    : projection(IdentityMatrix()), view(IdentityMatrix()), viewProjection{}, inverseProjection(IdentityMatrix()),
      inverseView(IdentityMatrix()), inverseViewProjection{}, beginScript(CameraReal(-1.0)),
      endScript(CameraReal(-1.0)), updateScript(CameraReal(-1.0))
{
}

CCamera::~CCamera() { ReleaseValues(); }

void CCamera::ReleaseValues()
{
    // The proxy is detached before the scripts are released, so marking can no longer reach them
    // through it.
    if (proxy) {
        proxy->Release();
        proxy = nullptr;
    }
    for (RValue* v : {&beginScript, &endScript, &updateScript}) {
        ReleaseValue(v);
        *v = UndefinedValue();
    }
}

void CCamera::RecomputeProducts()
{
    // Points are row vectors, so the view comes first and the projection second, matching
    // TransformPoint. The inverse of this product leads from clip space back to the room.
    Matrix::Multiply(viewProjection, view, projection);
    inverseViewProjection = viewProjection;
    Matrix_Invert(inverseViewProjection);
    const Matrix& p = projection;
    const Matrix& v = view;
    // True when no axis mixes into another in the projection and depth in the view does not depend
    // on x or y. The view's x-y terms are not tested, so a camera turned about the z axis still
    // counts as two-dimensional.
    twoDimensional = IsZero(p.At(2, 3)) && IsZero(p.At(1, 0)) && IsZero(p.At(2, 0)) && IsZero(p.At(0, 1)) &&
                     IsZero(p.At(2, 1)) && IsZero(p.At(0, 2)) && IsZero(p.At(1, 2)) && IsZero(v.At(0, 2)) &&
                     IsZero(v.At(1, 2));
}

// Replaces the view and everything derived from it, but leaves viewX, viewY and viewDirty alone.
// If viewDirty is set, the next Rebuild therefore overwrites a matrix given here.
void CCamera::SetViewMat(const Matrix& m)
{
    view = m;
    inverseView = m;
    Matrix_Invert(inverseView);
    RecomputeProducts();
}

void CCamera::SetProjMat(const Matrix& m)
{
    projection = m;
    inverseProjection = m;
    Matrix_Invert(inverseProjection);
    RecomputeProducts();
}

void CCamera::Build2DView(float cx, float cy)
{
    // Converts degrees to radians with the sign turned: angle 90 gives an up vector of about (-1,
    // 0, 0), the convention Apply relies on when it recovers the angle.
    const float a = -angle * 0.017453292f;
    Matrix v, p;
    // The eye sits at z -16000 and the depth range is 32000, so depths from -16000 to 16000 are
    // covered.
    Matrix::BuildLookAt(v, Vector3{cx, cy, -16000.0f}, Vector3{cx, cy, 0.0f}, Vector3{std::sin(a), std::cos(a), 0.0f});
    Matrix::BuildOrtho(p, viewWidth, viewHeight, 0.0f, 32000.0f);
    // Each setter recomputes the products, so between these two calls they pair the new view with
    // the old projection and agree again only after the second.
    SetViewMat(v);
    SetProjMat(p);
    viewDirty = 0;
}

void CCamera::Build3DView(float cx, float cy)
{
    const float a = -angle * 0.017453292f;
    Matrix v, p;
    // The eye stands back from z = 0 by the view width, so a wider view is seen from farther away.
    // The width must not be 0, as the aspect ratio below divides by it.
    Matrix::BuildLookAt(v, Vector3{cx, cy, -viewWidth}, Vector3{cx, cy, 0.0f}, Vector3{std::sin(a), std::cos(a), 0.0f});
    Matrix::BuildPerspective(p, 1.0f, -(viewHeight / viewWidth), 1.0f, 32000.0f);
    SetViewMat(v);
    SetProjMat(p);
    viewDirty = 0;
}

void CCamera::Rebuild()
{
    // viewX and viewY are the low corner, while the builders want the centre: x 100 with width 320
    // gives 260.
    const float cx = viewX + viewWidth / 2.0f;
    const float cy = viewY + viewHeight / 2.0f;
    if (IsPerspective()) {
        Build3DView(cx, cy);
    } else {
        Build2DView(cx, cy);
    }
}

void CCamera::Apply()
{
    if (viewDirty) Rebuild();
    float x = 0, y = 0, width = 1, height = 1, degrees = 0;
    if (IsPerspective()) {
        // A perspective view has no plain rectangle, so the whole room is reported as visible at
        // angle 0, or a 1 by 1 area when there is no current room.
        if (const CRoom* room = g_RunState.currentRoom) {
            width = static_cast<float>(room->width);
            height = static_cast<float>(room->height);
        }
    } else {
        const Matrix& m = inverseViewProjection;
        float a[3], b[3], c[3], d[3];
        // The midpoints of the four clip-space edges are taken back to the room. The distance
        // between opposite ones is the visible width and height, which stays right when the camera
        // is rotated.
        TransformPoint(m, -1, 0, 0, a);
        TransformPoint(m, 1, 0, 0, b);
        TransformPoint(m, 0, 1, 0, c);
        TransformPoint(m, 0, -1, 0, d);
        const float wx = b[0] - a[0], wy = b[1] - a[1], wz = b[2] - a[2];
        const float ex = c[0] - d[0], ey = c[1] - d[1], ez = c[2] - d[2];
        const float w2 = wx * wx + wy * wy + wz * wz;
        const float h2 = ex * ex + ey * ey + ez * ez;
        width = w2 > 0.0f ? std::sqrt(w2) : 0.0f;
        height = h2 > 0.0f ? std::sqrt(h2) : 0.0f;
        // The last row of the inverse view is the eye position, so half the size is subtracted to
        // get the corner: eye x 260 and width 320 give 100. With rotation this is the corner of
        // the unturned rectangle, and the angle is reported separately.
        x = inverseView.At(3, 0) - width / 2.0f;
        y = inverseView.At(3, 1) - height / 2.0f;
        if (height > 0.0f) {
            // Rounding can push the quotient slightly past 1, where acos would give NaN, hence the
            // clamp. At angle 270 the up vector is (1, 0): acos gives 90 degrees, and the positive
            // x component turns that into 270.
            float radians = std::acos(std::clamp(ey / height, -1.0f, 1.0f));
            // The up vector of a camera built at angle t points along
            // (-sin t, cos t): a positive x component means a turn past 180.
            if (ex / height > 0.0f) radians = 6.2831855f - radians;
            degrees = radians / 6.2831855f * 360.0f;
        }
    }
    Graphics_SetViewBounds(x, y, width, height, degrees);
    g_ViewState.x = x;
    g_ViewState.y = y;
    g_ViewState.width = width;
    g_ViewState.height = height;
    g_ViewState.angle = degrees;
    CameraManager.active = this;

    // Multiplying by this matrix negates clip-space y. The flip goes into a temporary, so the
    // stored projection and its inverses stay unflipped.
    Matrix flip = IdentityMatrix();
    flip.At(1, 1) = -1.0f;
    Matrix flipped;
    Matrix::Multiply(flipped, projection, flip);
    Graphics::SetMatrices(nullptr, &view, &flipped);
}

void CCamera::Update()
{
    // A script that ran replaces the follow logic entirely; the matrices are rebuilt here only if
    // it left the view dirty.
    if (RunScript(updateScript)) {
        if (viewDirty) Rebuild();
        return;
    }
    if (target >= 0) {
        if (CInstance* instance = FollowedInstance(target)) {
            if (instance->flags & kInstBoxDirty) Instance_ComputeBBox(instance, true);
            // The target's position is rounded down, so movement within one whole unit does not
            // shift the view.
            const float ix = std::floor(instance->i_x);
            const float iy = std::floor(instance->i_y);
            float nx = FollowAxis(ix, viewX, viewWidth, borderX);
            float ny = FollowAxis(iy, viewY, viewHeight, borderY);
            if (const CRoom* room = g_RunState.currentRoom) {
                // Clamping comes before the speed limit, so the destination is legal for the room
                // and the view travels toward it at the permitted speed instead of jumping.
                nx = ClampToRoom(nx, viewWidth, static_cast<float>(room->width));
                ny = ClampToRoom(ny, viewHeight, static_cast<float>(room->height));
            }
            viewX = LimitSpeed(nx, viewX, speedX);
            viewY = LimitSpeed(ny, viewY, speedY);
            Rebuild();
        }
    }
    // Rebuild clears viewDirty, so this fires only when no target was followed above.
    if (viewDirty) Rebuild();
}

bool CCamera::RunScript(const RValue& value)
{
    const int32_t savedOwner = CurrentEventObject;
    // The destructor puts the previous event object back on every way out of the function,
    // including an exception thrown by the script.
    struct Restore {
        int32_t saved;
        ~Restore() { CurrentEventObject = saved; }
    } restore{savedOwner};
    CurrentEventObject = id;

    RValue result{};
    result.kind = VALUE_UNDEFINED;
    bool ran = false;
    if (value.Kind() == VALUE_OBJECT) {
        // An object value counts as having run whatever the call did, so for Update it suppresses
        // the follow logic.
        CallIfFunction(CameraManager.scriptInstance, &result, value, 0, nullptr);
        ran = true;
    } else {
        RValue copy = value;
        const int32_t index = GetArgInt32(&copy, 0);
        // -1 is the value the constructor gives all three scripts and means none is set, so the
        // function reports false.
        if (index != -1)
            ran = Script_Execute(index, CameraManager.scriptInstance, CameraManager.scriptInstance, 0, &result, nullptr);
    }
    // The script's return value is not used, but it may own a string or an array and has to be
    // released.
    ReleaseValue(&result);
    return ran;
}

void CCamera::SetScript(RValue& slot, const RValue& value, const char* name)
{
    ValidateScriptRef(value, name);
    // Only object values need marking, so a camera that has been given nothing but script indices
    // has no proxy. Once made, it is reused for later scripts.
    if (value.Kind() == VALUE_OBJECT && !proxy) proxy = new Camera_GCProxy(this);
    // Pushed even when the proxy is null, so that the single pop at the end always balances.
    ContextStackPush(proxy);
    // The old script is dropped before the copy, so `value` must not refer to the slot itself, or
    // it would be wiped before it is read.
    ReleaseValue(&slot);
    slot = UndefinedValue();
    CopyValue(&slot, &value);
    ContextStackPop(1);
}

void CCamera::SetBeginScript(const RValue& value) { SetScript(beginScript, value, "camera_set_begin_script"); }
void CCamera::SetEndScript(const RValue& value) { SetScript(endScript, value, "camera_set_end_script"); }
void CCamera::SetUpdateScript(const RValue& value) { SetScript(updateScript, value, "camera_set_update_script"); }

void CCamera::CopyFrom(const CCamera& other)
{
    // The inverses and products are copied along with their sources, so nothing has to be
    // recomputed. The scripts, the proxy, the follow target, the borders and the speeds remain
    // those of this camera.
    projection = other.projection;
    view = other.view;
    viewProjection = other.viewProjection;
    inverseProjection = other.inverseProjection;
    inverseView = other.inverseView;
    inverseViewProjection = other.inverseViewProjection;
    viewX = other.viewX;
    viewY = other.viewY;
    viewWidth = other.viewWidth;
    viewHeight = other.viewHeight;
    angle = other.angle;
}
