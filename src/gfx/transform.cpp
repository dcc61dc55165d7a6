/*
 * Keeps the matrix set and the 2-D view state in two globals. SetMatrices and SetMatrix work in a
 * fixed order: flush the batch, store the matrices, rebuild the products, publish them. The view
 * calls build on this: a new render size sets the port, then the view area, which sets the bounds
 * and then the view and projection. Without a device the bounds still follow, while the matrices
 * and the port stay as they were.
 */
#include "gfx/transform.h"

#include <cmath>

#include "gfx/display.h"
#include "gfx/gpu_device.h"
#include "gfx/render_targets.h"
#include "gfx/shader_uniforms.h"
#include "gfx/state_manager.h"
#include "gfx/vertex_batch.h"

Matrix g_Matrices[kMatrixCount] = {
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
ViewState g_ViewState;
uint32_t ViewBoundsInvalidations = 0;

namespace {

constexpr float kTransformDegToRad = 0.017453292f;

// After a change: the game shader's kv_Matrices and the built-in buffer.
void Publish()
{
    Graphics::UploadGameShaderMatrices(g_Matrices);
    g_StateManager.dirty |= kSMDirtyMatrices;
}

// A change of projection alone keeps the world x view product, which does not depend on it. That
// product comes first because the full one is built from it.
void Recompute(bool worldView)
{
    if (worldView) Matrix::Multiply(g_Matrices[kMatrixWorldView], g_Matrices[kMatrixWorld], g_Matrices[kMatrixView]);
    Matrix::Multiply(g_Matrices[kMatrixWorldViewProjection], g_Matrices[kMatrixWorldView],
                     g_Matrices[kMatrixProjection]);
}

}  // namespace

namespace Graphics {

void SetMatrices(const Matrix* world, const Matrix* view, const Matrix* projection)
{
    if (Device() == nullptr) return;
    Flush();
    if (world) g_Matrices[kMatrixWorld] = *world;
    if (view) g_Matrices[kMatrixView] = *view;
    if (projection) g_Matrices[kMatrixProjection] = *projection;
    Recompute(world != nullptr || view != nullptr);
    Publish();
}

void SetMatrix(int index, const Matrix& matrix)
{
    // The two products (3 and 4) are refused, as Recompute would overwrite them.
    if (Device() == nullptr || index < 0 || index > kMatrixWorld) return;
    Flush();
    g_Matrices[index] = matrix;
    Recompute(true);
    Publish();
}

void SetMatrixAndInvalidate(int index, const Matrix& matrix)
{
    // The bounds are marked even when no matrix was set, for want of a device or a fitting index.
    if (Device() != nullptr) SetMatrix(index, matrix);
    Graphics_InvalidateBounds();
}

void GetMatrix(int index, Matrix& out)
{
    if (index >= 0 && index < kMatrixCount) out = g_Matrices[index];
}

void ResetTransforms()
{
    for (Matrix& m : g_Matrices) Matrix_Identity(m);
    g_ViewState = ViewState{};
}

}  // namespace Graphics

void Graphics_InvalidateBounds()
{
    g_ViewState.boundsDirty = true;
    ++ViewBoundsInvalidations;
}

void Graphics_SetViewMatrices(float x, float y, float width, float height, float angle)
{
    const float a = -angle * kTransformDegToRad;
    const float cx = x + width / 2.0f, cy = y + height / 2.0f;
    Matrix view, projection;
    // Angle 0 gives the up vector (0, 1, 0), angle 90 about (-1, 0, 0). With the depth range of 1
    // to 32000 below, the eye at -16000 takes in z from -15999 to 16000.
    Matrix::BuildLookAt(view, {cx, cy, -16000.0f}, {cx, cy, 0.0f}, {std::sin(a), std::cos(a), 0.0f});
    // y grows downwards on the screen.
    Matrix::BuildOrtho(projection, width, -height * Graphics::RenderTargetFlip(), 1.0f, 32000.0f);
    // Both at once: the products come out as setting the view and then the
    // projection leaves them, built once.
    Graphics::SetMatrices(nullptr, &view, &projection);
    g_ViewState.projectionOrtho = true;
    g_ViewState.projectionNear = 1.0f;
    g_ViewState.projectionFar = 32000.0f;
}

void Graphics_SetViewArea(float x, float y, float width, float height, float angle)
{
    ViewState& v = g_ViewState;
    v.x = x;
    v.y = y;
    v.width = width;
    v.height = height;
    v.angle = angle;
    Graphics_SetViewBounds(x, y, width, height, angle);
    Graphics_SetViewMatrices(x, y, width, height, angle);
}

void Graphics_SetViewBounds(float x, float y, float width, float height, float angle)
{
    float left, top, right, bottom;
    // The margin and the truncation below take in partly covered pixels: x 10.5 and width 100 give
    // 9.501 and 111.499, so 9 to 111.
    if (std::fabs(angle) < 0.001f) {
        left = x - 0.999f;
        top = y - 0.999f;
        right = x + width + 0.999f;
        bottom = y + height + 0.999f;
    } else {
        const float a = angle * kTransformDegToRad;
        float s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
        // Quarter turns are exact: the float sine and cosine of a right angle
        // are off by about 4e-8, enough to push a truncated bound one further.
        if (std::fmod(angle, 90.0f) == 0.0f) {
            // Odd turns such as 90, -90 or 270 swap width and height; 180 and 360 keep them.
            const bool odd = static_cast<int64_t>(std::fabs(angle) / 90.0f) % 2 != 0;
            s = odd ? 1.0f : 0.0f;
            c = odd ? 0.0f : 1.0f;
        }
        // The box around the area turned about its centre: 640 x 480 at the origin, turned by 90,
        // gives w 480 and h 640, so left 80, right 560, top -80, bottom 560.
        const float w = c * width + s * height, h = s * width + c * height;
        left = x + (width - w) / 2.0f;
        top = y + (height - h) / 2.0f;
        right = x + (width + w) / 2.0f;
        bottom = y + (height + h) / 2.0f;
    }
    ViewState& v = g_ViewState;
    v.left = static_cast<int32_t>(left);
    v.top = static_cast<int32_t>(top);
    v.right = static_cast<int32_t>(right);
    v.bottom = static_cast<int32_t>(bottom);
}

void Graphics_SetPort(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (Graphics::Device() == nullptr) return;
    // Vertices still in the batch belong to the old viewport, so they are drawn before it changes.
    Graphics::Flush();
    ViewState& v = g_ViewState;
    v.portX = x;
    v.portY = y;
    v.portWidth = width;
    v.portHeight = height;
    Graphics::SetViewport(x, y, width, height);
}

void Graphics_SetRenderSize(int32_t width, int32_t height)
{
    // Limited to the screen target once it exists.
    if (g_Display.appSurfaceWidth > 0 && width > g_Display.appSurfaceWidth) width = g_Display.appSurfaceWidth;
    if (g_Display.appSurfaceHeight > 0 && height > g_Display.appSurfaceHeight) height = g_Display.appSurfaceHeight;
    ViewState& v = g_ViewState;
    // Compared after the limit: on a surface 1280 wide, asking for 1920 and then 1600 at one
    // height changes nothing the second time.
    if (width == v.renderWidth && height == v.renderHeight) return;
    v.renderWidth = width;
    v.renderHeight = height;
    if (Graphics::Device() != nullptr) {
        Graphics::Flush();
        Graphics_SetPort(0, 0, width, height);
    }
    Graphics_SetViewArea(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f);
}

namespace Graphics {

IdentityMatricesScope::IdentityMatricesScope()
{
    GetMatrix(kMatrixWorld, saved_[0]);
    GetMatrix(kMatrixView, saved_[1]);
    GetMatrix(kMatrixProjection, saved_[2]);
    Matrix identity;
    Matrix_Identity(identity);
    SetMatrices(&identity, &identity, &identity);
}

// SetMatrices flushes first, so vertices collected inside the scope are still drawn with identity.
// Changes made to g_ViewState inside the scope remain.
IdentityMatricesScope::~IdentityMatricesScope() { SetMatrices(&saved_[0], &saved_[1], &saved_[2]); }

}  // namespace Graphics
