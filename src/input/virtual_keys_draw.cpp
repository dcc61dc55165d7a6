// The visible virtual keys as opaque white rectangles over the finished
// frame, in window pixels: GUI coordinates scaled into the application
// surface's letterbox. The render state is saved and put back around the
// draw, so the game's own states are untouched.
#include <iterator>

#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/mouse_mapping.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "input/virtual_keys.h"
#include "room/room_draw.h"

namespace {

constexpr float kKeyDepth = 0.5f;
constexpr uint32_t kKeyColour = 0xFFFFFFFFu;
// The render states the screen-space draw turns off, and blending it turns on.
constexpr int kOffStates[] = {kRS_CullMode, kRS_ZTestEnable, kRS_Lighting, kRS_FogEnable};

// Saves what the screen-space draw changes and sets it up: the state block
// pushed, the matrices kept, a y-down orthographic view of the window.
class ScreenSpaceState {
public:
    ScreenSpaceState(float width, float height)
    {
        GPUState_Push();
        for (size_t i = 0; i < std::size(kOffStates); ++i) saved_[i] = GPUState_GetRenderState(kOffStates[i]);
        Graphics::GetMatrix(kMatrixView, view_);
        Graphics::GetMatrix(kMatrixProjection, projection_);
        Graphics::GetMatrix(kMatrixWorld, world_);
        Matrix projection, view, world;
        Matrix::BuildOrtho(projection, width, -Graphics::RenderTargetFlip() * height, 1.0f, 32000.0f);
        Matrix_Identity(view);
        view.SetTranslation(-width / 2.0f, -height / 2.0f, 16000.0f);
        Matrix_Identity(world);
        Graphics::SetMatrices(&world, &view, &projection);
        for (int state : kOffStates) GPUState_SetRenderState(state, 0);
        GPUState_SetRenderState(kRS_BlendEnable, 1);
    }
    ~ScreenSpaceState()
    {
        Graphics::Flush();
        for (size_t i = 0; i < std::size(kOffStates); ++i) GPUState_SetRenderState(kOffStates[i], saved_[i]);
        GPUState_SetRenderState(kRS_BlendEnable, 1);
        Graphics::SetMatrices(&world_, &view_, &projection_);
        GPUState_Pop();
    }
    ScreenSpaceState(const ScreenSpaceState&) = delete;
    ScreenSpaceState& operator=(const ScreenSpaceState&) = delete;

private:
    uint32_t saved_[std::size(kOffStates)] = {};
    Matrix view_{}, projection_{}, world_{};
};

}  // namespace

void VirtualKey_DrawAll()
{
    if (g_VirtualKeys == nullptr) return;
    int32_t visible = 0;
    for (int32_t i = 0; i < g_VirtualKeyCount; ++i)
        if (g_VirtualKeys[i].flags & kVirtualKeyVisible) ++visible;
    if (visible == 0 || Graphics::Device() == nullptr) return;
    const float ww = static_cast<float>(g_Display.clientWidth), wh = static_cast<float>(g_Display.clientHeight);
    const float gw = g_RoomDraw.gui.width >= 0 ? static_cast<float>(g_RoomDraw.gui.width) : ww;
    const float gh = g_RoomDraw.gui.height >= 0 ? static_cast<float>(g_RoomDraw.gui.height) : wh;
    if (gw <= 0.0f || gh <= 0.0f) return;
    ScreenSpaceState state(ww, wh);
    const LetterboxRect box = Window_GetLetterbox();
    const float ox = static_cast<float>(box.left), oy = static_cast<float>(box.top);
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatTextured, visible * 6));
    if (v == nullptr) return;
    for (int32_t i = 0; i < g_VirtualKeyCount; ++i) {
        const VirtualKey& key = g_VirtualKeys[i];
        if ((key.flags & kVirtualKeyVisible) == 0) continue;
        const float x0 = ox + static_cast<float>(key.x) / gw * (ww - 2.0f * ox);
        const float x1 = ox + static_cast<float>(key.right) / gw * (ww - 2.0f * ox);
        const float y0 = oy + static_cast<float>(key.y) / gh * (wh - 2.0f * oy);
        const float y1 = oy + static_cast<float>(key.bottom) / gh * (wh - 2.0f * oy);
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (const auto& c : corners) *v++ = Vertex24{0.0f, 0.0f, kKeyColour, c[0], c[1], kKeyDepth};
    }
}
