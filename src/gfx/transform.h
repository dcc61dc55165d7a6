// The transform matrices of all drawing (view, projection, world and the two
// products world x view and world x view x projection), the 2-D view area on
// top of them, the view bounds that drawing culls and tiles against, the port
// and the render size. Every matrix change flushes the batch first, so each
// draw uses the matrices current when its vertices were collected.
#pragma once

#include <cstdint>

#include "core/matrix.h"

constexpr int kMatrixView = 0;
constexpr int kMatrixProjection = 1;
constexpr int kMatrixWorld = 2;
constexpr int kMatrixWorldView = 3;
constexpr int kMatrixWorldViewProjection = 4;
constexpr int kMatrixCount = 5;

// The matrix set, in the order of the kv_Matrices uniform of game shaders.
extern Matrix g_Matrices[kMatrixCount];

struct ViewState {
    float x = 0, y = 0, width = 0, height = 0, angle = 0;  // the view area
    int32_t left = 0, top = 0, right = 0, bottom = 0;       // the view bounds
    bool boundsDirty = false;
    int32_t portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    int32_t renderWidth = 0, renderHeight = 0;
    // What Graphics_SetViewMatrices last set up.
    bool projectionOrtho = false;
    float projectionNear = 0, projectionFar = 0;
};
extern ViewState g_ViewState;
// Each Graphics_InvalidateBounds mark is counted, so callers can see it.
extern uint32_t ViewBoundsInvalidations;

namespace Graphics {
// Each a pointer, null to keep. Nothing without a device.
void SetMatrices(const Matrix* world, const Matrix* view, const Matrix* projection);
// index 0-2 (view, projection, world). Nothing without a device.
void SetMatrix(int index, const Matrix& matrix);
void SetMatrixAndInvalidate(int index, const Matrix& matrix);
// index 0-4; other indices leave `out` as it is.
void GetMatrix(int index, Matrix& out);
// The vertical flip of render targets in the projection of 2-D views: 1 here,
// where NDC y = +1 is the top row of every target.
constexpr float RenderTargetFlip() { return 1.0f; }
// Resets the matrices to identity and the view state (start-up and tests).
void ResetTransforms();

// World, view and projection at identity for a scope (clip-space drawing),
// the previous three restored at its end.
class IdentityMatricesScope {
public:
    IdentityMatricesScope();
    ~IdentityMatricesScope();
    IdentityMatricesScope(const IdentityMatricesScope&) = delete;
    IdentityMatricesScope& operator=(const IdentityMatricesScope&) = delete;

private:
    Matrix saved_[3];
};
}  // namespace Graphics

void Graphics_InvalidateBounds();
void Graphics_SetViewMatrices(float x, float y, float width, float height, float angle);
void Graphics_SetViewArea(float x, float y, float width, float height, float angle);
void Graphics_SetViewBounds(float x, float y, float width, float height, float angle);
void Graphics_SetPort(int32_t x, int32_t y, int32_t width, int32_t height);
void Graphics_SetRenderSize(int32_t width, int32_t height);
