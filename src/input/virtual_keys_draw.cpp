// The visible virtual keys as opaque white rectangles over the finished
// frame, in window pixels: GUI coordinates scaled into the application
// surface's letterbox. They draw in the debug overlay's screen space, whose
// save and restore leave the game's own states untouched.
#include "debug/debug_overlay.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_device.h"
#include "gfx/mouse_mapping.h"
#include "gfx/vertex_batch.h"
#include "input/virtual_keys.h"
#include "room/room_draw.h"

namespace {

constexpr float kKeyDepth = 0.5f;
constexpr uint32_t kKeyColour = 0xFFFFFFFFu;

// The debug overlay's screen space for the length of the draw.
class ScreenSpaceState {
public:
    ScreenSpaceState() { Overlay_SaveRenderState(); }
    ~ScreenSpaceState() { Overlay_RestoreRenderState(); }
    ScreenSpaceState(const ScreenSpaceState&) = delete;
    ScreenSpaceState& operator=(const ScreenSpaceState&) = delete;
};

}  // namespace

void VirtualKey_DrawAll()
{
    if (g_VirtualKeys == nullptr) return;
    const int32_t end = VirtualKey_ScanEnd();
    int32_t visible = 0;
    for (int32_t i = 0; i < end; ++i)
        if (g_VirtualKeys[i].flags & kVirtualKeyVisible) ++visible;
    if (visible == 0 || Graphics::Device() == nullptr) return;
    const float ww = static_cast<float>(g_Display.clientWidth), wh = static_cast<float>(g_Display.clientHeight);
    const float gw = g_RoomDraw.gui.width >= 0 ? static_cast<float>(g_RoomDraw.gui.width) : ww;
    const float gh = g_RoomDraw.gui.height >= 0 ? static_cast<float>(g_RoomDraw.gui.height) : wh;
    if (gw <= 0.0f || gh <= 0.0f) return;
    ScreenSpaceState state;
    const LetterboxRect box = Window_GetLetterbox();
    const float ox = static_cast<float>(box.left), oy = static_cast<float>(box.top);
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, nullptr, kFormatTextured, visible * 6));
    if (v == nullptr) return;
    for (int32_t i = 0; i < end; ++i) {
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
