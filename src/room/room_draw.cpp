/*
 * Draws one frame of a room. Room_Draw readies the application surface, runs the pre-draw event,
 * points drawing at that surface, places the views and draws the room through them or whole, then
 * returns to the window for the post-draw event, the surface's copy, the GUI pass and the cursor.
 * Steps lean on state left by earlier ones: Room_UpdateViews sets the view scales that DrawViews
 * reads, FullWindowView puts them back to 1, and the cursor uses the GUI pass's projection.
 * g_RoomDraw and g_AppSurface carry what must last between frames, such as the GUI settings and
 * the surface's id and size.
 */
#include "room/room_draw.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>

#include "core/header_flags.h"
#include "debug/profiler.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_bbox.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "gfx/display.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/game_window.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/mouse_mapping.h"
#include "gfx/surface.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "sprite/sprite_draw.h"
#include "sprite/sprite_frame_select.h"
#include "sprite/sprite_table.h"
#include "vm/runtime_error.h"

RoomDrawState g_RoomDraw;

namespace {

constexpr const char* kUnbalancedStack = "Unbalanced surface stack. You MUST use surface_reset_target() for each set.";

// The view scales: application-surface size over the span of the enabled
// view ports while the views are drawn, 1 outside the view loop.
float s_viewScaleX = 1.0f, s_viewScaleY = 1.0f;

int32_t WindowWidth() { return g_Display.clientWidth; }
int32_t WindowHeight() { return g_Display.clientHeight; }

// The first test is written so that NaN fails it too; v != v then picks 0 for NaN and INT32_MIN
// for the rest. Casting an out-of-range double would be undefined.
int32_t Trunc32(double v)
{
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(v);
}

int64_t MicrosSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

// The current view bounds as a rectangle, brought up to date first.
DrawRect CurrentBounds()
{
    if (g_ViewState.boundsDirty) Graphics_UpdateWorldBounds();
    return {g_ViewState.left, g_ViewState.top, g_ViewState.right, g_ViewState.bottom};
}

DrawRect WindowRect() { return {0, 0, WindowWidth(), WindowHeight()}; }

// The full-window port and view area.
void FullWindowView()
{
    // The scales go back to 1 here, so a call between Room_UpdateViews and DrawViews would
    // misplace the ports.
    const int32_t w = WindowWidth(), h = WindowHeight();
    Graphics_SetPort(0, 0, w, h);
    Camera_SetWholeView(0, 0, static_cast<float>(w), static_cast<float>(h), 0);
    s_viewScaleX = s_viewScaleY = 1.0f;
}

void PrepareApplicationSurface()
{
    // Without a device (headless runs) there is nothing to draw into: the
    // frame goes without the surface rather than failing to make one.
    const bool use = ViewPorts.appSurfaceEnabled && Graphics::Device() != nullptr;
    AppSurfaceWords& a = g_AppSurface;
    if (use) {
        if (!g_RoomDraw.appSurfaceUsedLastFrame && a.pendingWidth > 0 && a.pendingHeight > 0) {
            a.width = a.pendingWidth;
            a.height = a.pendingHeight;
        }
        if (a.width <= 0 || a.height <= 0) {
            a.width = std::max(WindowWidth(), 1);
            a.height = std::max(WindowHeight(), 1);
        }
        // Made on first use and again whenever the old one is gone. On failure the id and size
        // stay unchanged, and the frame runs without a surface.
        if (!Surface_Exists(a.surfaceId)) {
            const int32_t w = a.width, h = a.height;
            const int32_t id = Surface_Create(w, h);
            if (id >= 0) {
                a.surfaceId = id;
                a.width = w;
                a.height = h;
                g_RoomDraw.appSurfaceCreatedWidth = w;
                g_RoomDraw.appSurfaceCreatedHeight = h;
            }
        }
        if (a.resizePending) {
            // Cleared before the attempt, so a resize that fails is not tried again each frame;
            // the old size then stays in force.
            a.resizePending = 0;
            if (Surface_Exists(a.surfaceId) && Surface_Resize(a.surfaceId, a.pendingWidth, a.pendingHeight)) {
                a.width = a.pendingWidth;
                a.height = a.pendingHeight;
            }
        }
    } else {
        // Without a surface these words follow the window, so the view scales and the whole-room
        // port are worked out against the window instead.
        a.width = WindowWidth();
        a.height = WindowHeight();
        if (a.surfaceId != kNoApplicationSurface) {
            Surface_Free(a.surfaceId, true);
            a.surfaceId = kNoApplicationSurface;
        }
    }
    // A surface that could not be made is not used this frame.
    ViewPorts.appSurfaceThisFrame = use && Surface_Exists(a.surfaceId);
    g_RoomDraw.appSurfaceUsedLastFrame = use;
}

void DrawViews(CRoom* room)
{
    if (room->clearWithWindowColour) Draw_Clear(Window_GetColour());
    for (int32_t slot = 0; slot < kRoomViewSlots; ++slot) {
        RoomView& v = room->views[static_cast<size_t>(slot)];
        if (!v.visible) continue;
        g_RunState.viewBeingDrawn = slot;
        const bool intoSurface = v.targetSurface != -1 && Surface_Exists(v.targetSurface);
        CCamera* camera = GameVersion2Flag ? CameraManager_GetCamera(v.cameraId) : nullptr;
        if (intoSurface) {
            // Drawing still queued belongs to the previous target and has to go out before the
            // switch.
            Graphics::Flush();
            if (GameVersion2Flag) CameraManager_SetActiveCamera(v.cameraId);
            Surface_SetTarget(0, v.targetSurface);
            g_RoomDraw.currentViewTexture = Surface_GetTexture(v.targetSurface);
            Graphics_SetPort(0, 0, Surface_GetWidth(v.targetSurface), Surface_GetHeight(v.targetSurface));
        } else {
            // Ports are scaled to the application surface. With a 1280 by 720 surface and ports
            // spanning 640 by 360 the scale is 2, so a port at x 320 and 320 wide lands at 640 and
            // is 640 wide. A view into its own surface fills it unscaled.
            Graphics_SetPort(Trunc32(v.portX * s_viewScaleX), Trunc32(v.portY * s_viewScaleY),
                             Trunc32(v.portWidth * s_viewScaleX), Trunc32(v.portHeight * s_viewScaleY));
        }
        // Kept across the view's events and scripts, so the next view is placed with the same
        // scales whatever they ran.
        const float scaleX = s_viewScaleX, scaleY = s_viewScaleY;
        if (GameVersion2Flag) {
            CameraManager_SetActiveCamera(v.cameraId);
            if (camera) {
                camera->RunBeginScript();
                camera->Apply();
            }
        } else {
            Graphics_SetViewArea(v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.angle);
        }
        Room_DrawView(CurrentBounds());
        if (GameVersion2Flag) {
            // Looked up again by id, because a script or draw event may have destroyed the camera
            // since it was fetched.
            if (CCamera* after = CameraManager_GetCamera(v.cameraId)) after->RunEndScript();
            CameraManager_SetActiveCamera(-1);
        }
        if (intoSurface) {
            Surface_ResetTarget();
            g_RoomDraw.currentViewTexture = -1;
        }
        s_viewScaleX = scaleX;
        s_viewScaleY = scaleY;
    }
    Graphics::Flush();
}

void DrawWholeRoom(CRoom* room)
{
    g_RunState.viewBeingDrawn = 0;
    Graphics::Flush();
    Graphics_SetPort(0, 0, g_AppSurface.width, g_AppSurface.height);
    // The room's rectangle fills the port whatever the surface's size.
    Camera_SetWholeView(0, 0, static_cast<float>(room->width), static_cast<float>(room->height), 0);
    Room_DrawView(CurrentBounds());
}

void GUIProjection()
{
    const int32_t w = WindowWidth(), h = WindowHeight();
    Graphics_SetPort(0, 0, w, h);
    Matrix projection;
    // The range from 1 to 32000 puts the views' z offset of 16000 in its middle, leaving depth on
    // both sides. The flip factor sets the height's sign to suit the render target.
    Matrix::BuildOrtho(projection, static_cast<float>(w), -Graphics::RenderTargetFlip() * static_cast<float>(h), 1.0f,
                       32000.0f);
    Graphics::SetMatrix(kMatrixProjection, projection);
}

void DrawCursor()
{
    CSprite* sprite = Sprite_Lookup(g_RunState.cursorSprite);
    if (!sprite) return;
    Matrix view;
    Matrix_Identity(view);
    // The projection is centred on the origin, so half the window is taken off: at 1280 by 720 the
    // mouse position (0, 0) goes to (-640, -360). The projection itself is the one GUIPass left.
    view.SetTranslation(-static_cast<float>(WindowWidth()) / 2.0f, -static_cast<float>(WindowHeight()) / 2.0f,
                        16000.0f);
    Graphics::SetMatrix(kMatrixView, view);
    const bool ortho = g_ViewState.projectionOrtho, culling = SpriteCullingOff;
    g_ViewState.projectionOrtho = true;
    SpriteCullingOff = true;
    Sprite_DrawExt(*sprite, g_RunState.cursorFrame, static_cast<float>(Window_GetMouseX()),
                   static_cast<float>(Window_GetMouseY()), 1, 1, 0, 0xFFFFFF, 1);
    g_ViewState.projectionOrtho = ortho;
    SpriteCullingOff = culling;
}

// The GUI view matrix, inverse and bounds as the GUI pass sets them.
DrawRect ApplyGUIView()
{
    Matrix view, inverse;
    float sx = 1, sy = 1, ox = 0, oy = 0;
    GUI_ComputeMatrices(view, inverse, &sx, &sy, &ox, &oy);
    Graphics::SetMatrix(kMatrixView, view);
    g_RoomDraw.inverseGUI = inverse;
    // Each window edge is carried back through the GUI offset and scale, then rounded outwards so
    // that partly covered units count. With scale 2 and offset -640 in a 1280 wide window, left is
    // (-640 + 640) / 2 = 0 and right is (640 + 640) / 2 = 640. GUI_ComputeMatrices never gives a
    // zero scale.
    const double ww = WindowWidth() / 2.0, wh = WindowHeight() / 2.0;
    const DrawRect r{Trunc32(std::floor((-ww - ox) / sx)), Trunc32(std::floor((-wh - oy) / sy)),
                     Trunc32(std::ceil((ww - ox) / sx)), Trunc32(std::ceil((wh - oy) / sy))};
    g_ViewState.left = r.left;
    g_ViewState.top = r.top;
    g_ViewState.right = r.right;
    g_ViewState.bottom = r.bottom;
    return r;
}

void GUIPass()
{
    // A scope object, so the flag falls even when an event leaves the pass by an exception.
    struct Flag {
        Flag() { g_RoomDraw.inGUIPass = true; }
        ~Flag() { g_RoomDraw.inGUIPass = false; }
    } flag;
    // GUI space is not the room's: nothing is culled against the view.
    const bool culling = SpriteCullingOff;
    SpriteCullingOff = true;
    struct Restore {
        bool saved;
        ~Restore() { SpriteCullingOff = saved; }
    } restore{culling};
    GUIProjection();
    const DrawRect r = ApplyGUIView();
    Room_DrawEventPass(r, kDrawEventType, kDrawSubGUIBegin);
    Room_DrawEventPass(r, kDrawEventType, kDrawSubGUI);
    Room_DrawEventPass(r, kDrawEventType, kDrawSubGUIEnd);
}

}  // namespace

void RoomDraw_Reset()
{
    g_RoomDraw = RoomDrawState{};
    s_viewScaleX = s_viewScaleY = 1.0f;
}

void Room_Draw(CRoom* room)
{
    if (!room) return;
    ProfileMarkerScope marker(kProfileMarkerDrawRoom);
    // Forgets last frame's note, which the unbalanced-stack error below would otherwise blame.
    g_RoomDraw.leftSurfaceSet = RoomDrawEvent{};
    PrepareApplicationSurface();
    const bool useSurface = ViewPorts.appSurfaceThisFrame;
    FullWindowView();
    // Clearing applies just when a surface is in use: if the pre-draw pass did not clear, the
    // window is cleared later, after the room is drawn. Without a surface that late clear would
    // wipe the room itself.
    const bool clearNow = room->clearDisplay && useSurface;
    const bool cleared = Room_DrawPreDrawPass(WindowRect(), kDrawEventType, kDrawSubPreDraw, clearNow);
    const bool clearPending = clearNow && !cleared;
    if (useSurface) Surface_SetTarget(0, g_AppSurface.surfaceId);
    Room_UpdateViews(room);
    if (room->layers.count == 0) Room_SortLegacyTiles(room);
    if (room->viewsEnabled)
        DrawViews(room);
    else
        DrawWholeRoom(room);
    if (useSurface) {
        const auto start = std::chrono::steady_clock::now();
        Surface_ResetTarget();
        g_RoomDraw.drawTimeMicros += MicrosSince(start);
    }
    FullWindowView();
    if (clearPending) Draw_Clear(Window_GetColour());
    Room_DrawEventPass(WindowRect(), kDrawEventType, kDrawSubPostDraw);
    // This frame's own target has been taken off by now, so a remaining depth means a surface that
    // was set and not reset. The rest of the frame is skipped, and viewBeingDrawn is zeroed here
    // because the reset at the end is not reached.
    if (Surface_StackDepth() != 0) {
        g_RunState.viewBeingDrawn = 0;
        // Raised after the events ran: the report names the draw event that
        // left its surface set, not whichever event ran last.
        const RoomDrawEvent& noted = g_RoomDraw.leftSurfaceSet;
        EventContextScope event(noted.noted ? noted.object : CurrentEventObject,
                                noted.noted ? noted.type : CurrentEventType,
                                noted.noted ? noted.subtype : CurrentEventSubtype);
        RaiseRuntimeError("%s", kUnbalancedStack);
        return;
    }
    if (GameVersion2Flag) Graphics_SetDepth(0);
    if (g_AppSurface.autoDraw && useSurface)
        DrawApplicationSurface(g_AppSurface.surfaceId, 0, 0, static_cast<float>(WindowWidth()),
                               static_cast<float>(WindowHeight()), g_Display.keepAspect, true);
    GUIPass();
    DrawCursor();
    g_RunState.viewBeingDrawn = 0;
}

void Room_UpdateViews(CRoom* room)
{
    if (!room) return;
    if (!room->viewsEnabled) {
        for (int32_t slot = 0; slot < kRoomViewSlots; ++slot) ViewPorts_Clear(slot);
        return;
    }
    for (int32_t slot = 0; slot < kRoomViewSlots; ++slot) {
        RoomView& v = room->views[static_cast<size_t>(slot)];
        if (!v.visible) continue;
        if (GameVersion2Flag) {
            g_RunState.viewBeingDrawn = slot;
            if (CCamera* camera = CameraManager_GetCamera(v.cameraId)) camera->Update();
            g_RunState.viewBeingDrawn = 0;
            continue;
        }
        if (v.followObject < 0) continue;
        CInstance* instance = FollowedInstance(v.followObject);
        if (!instance) continue;
        if (instance->flags & kInstBoxDirty) Instance_ComputeBBox(instance, true);
        const float ix = std::floor(instance->i_x), iy = std::floor(instance->i_y);
        // The order matters: follow the instance, keep the view within the room, then limit the
        // step against the view's old position, so that the limit holds for the final move.
        float nx = FollowAxis(ix, v.viewX, v.viewWidth, static_cast<float>(v.borderHorizontal));
        float ny = FollowAxis(iy, v.viewY, v.viewHeight, static_cast<float>(v.borderVertical));
        nx = ClampToRoom(nx, v.viewWidth, static_cast<float>(room->width));
        ny = ClampToRoom(ny, v.viewHeight, static_cast<float>(room->height));
        v.viewX = LimitSpeed(nx, v.viewX, static_cast<float>(v.speedHorizontal));
        v.viewY = LimitSpeed(ny, v.viewY, static_cast<float>(v.speedVertical));
    }
    float left = 999999.0f, top = 999999.0f, right = -999999.0f, bottom = -999999.0f;
    for (int32_t slot = 0; slot < kRoomViewSlots; ++slot) {
        ViewPorts_Clear(slot);
        const RoomView& v = room->views[static_cast<size_t>(slot)];
        if (!v.visible) continue;
        ViewPorts_Set(slot, static_cast<float>(v.portX), static_cast<float>(v.portY), static_cast<float>(v.portWidth),
                      static_cast<float>(v.portHeight), v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.angle,
                      v.targetSurface, v.cameraId);
        left = std::min(left, static_cast<float>(v.portX));
        top = std::min(top, static_cast<float>(v.portY));
        right = std::max(right, static_cast<float>(v.portX + v.portWidth));
        bottom = std::max(bottom, static_cast<float>(v.portY + v.portHeight));
    }
    // Surface size over the span of the visible ports: two ports 320 by 360 side by side span 640
    // by 360, and a 1280 by 720 surface gives 2 on both axes.
    s_viewScaleX = static_cast<float>(g_AppSurface.width) / (right - left);
    s_viewScaleY = static_cast<float>(g_AppSurface.height) / (bottom - top);
    ViewPorts.surfaceScaleX = s_viewScaleX;
    ViewPorts.surfaceScaleY = s_viewScaleY;
}

void Room_UpdateRenderSize()
{
    const CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    // With views enabled but none visible the size stays 8 by 8. Far edges are measured from 0, so
    // ports at x 0 and 640, each 640 wide, ask for 1280.
    int32_t w = 8, h = 8;
    if (room->viewsEnabled) {
        for (const RoomView& v : room->views) {
            if (!v.visible) continue;
            // Ports come from games and saved games: their far edges are
            // summed wide so that no pair of values can overflow.
            w = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(w, int64_t(v.portX) + v.portWidth), 8, INT32_MAX));
            h = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>(h, int64_t(v.portY) + v.portHeight), 8, INT32_MAX));
        }
    } else {
        w = room->width;
        h = room->height;
    }
    const int32_t bw = Graphics::GetBackbufferWidth(), bh = Graphics::GetBackbufferHeight();
    if (bw > 0) w = std::min(w, bw);
    if (bh > 0) h = std::min(h, bh);
    if (w != WindowWidth() || h != WindowHeight()) Graphics_SetRenderSize(w, h);
}

void Room_SortLegacyTiles(CRoom* room)
{
    std::vector<RoomTile>& t = room->tiles;
    // Insertion sort by falling depth, run each frame for rooms without layers. This scan finds
    // the first tile out of order, and the sort ends at once when there is none. Depths 10, 5, 20,
    // 5 stop it at index 2, and 20 then moves to the front: 20, 10, 5, 5. The strict comparison
    // below keeps equal depths in their order.
    size_t i = 1;
    while (i < t.size() && t[i].depth <= t[i - 1].depth) ++i;
    if (i >= t.size()) return;
    for (; i < t.size(); ++i) {
        RoomTile moving = t[i];
        size_t j = i;
        while (j > 0 && moving.depth > t[j - 1].depth) {
            t[j] = t[j - 1];
            --j;
        }
        t[j] = moving;
    }
}

void GUI_ComputeMatrices(Matrix& view, Matrix& inverse, float* scaleX, float* scaleY, float* offsetX,
                         float* offsetY)
{
    Matrix_Identity(view);
    Matrix_Identity(inverse);
    const GUISettings& g = g_RoomDraw.gui;
    const bool noSurface = g_AppSurface.surfaceId == kNoApplicationSurface;
    const float ww = static_cast<float>(WindowWidth()), wh = static_cast<float>(WindowHeight());
    // A GUI size below 0 counts as unset: the application surface's size is used then, or the
    // window's when there is no surface.
    const float gw = g.width >= 0 ? static_cast<float>(g.width) : noSurface ? ww : static_cast<float>(g_AppSurface.width);
    const float gh =
        g.height >= 0 ? static_cast<float>(g.height) : noSurface ? wh : static_cast<float>(g_AppSurface.height);
    float sx, sy, ox, oy;
    // Maximised, the GUI starts from the window's corner with the scales as set, and the GUI size
    // plays no part.
    if (g.maximise) {
        ox = -std::floor(ww / 2.0f) + (g.offsetX != kGUIOffsetUnset ? g.offsetX : 0.0f);
        oy = -std::floor(wh / 2.0f) + (g.offsetY != kGUIOffsetUnset ? g.offsetY : 0.0f);
        sx = g.scaleX;
        sy = g.scaleY;
    } else {
        const LetterboxRect box = Window_GetLetterbox();
        const float bw = static_cast<float>(box.right - box.left), bh = static_cast<float>(box.bottom - box.top);
        // Otherwise the GUI is stretched over the letterbox, centred. A 640 by 480 GUI in a box of
        // 960 by 720 gets scale 1.5 and offsets -480 and -360.
        sx = gw > 0 ? bw / gw : 1.0f;
        sy = gh > 0 ? bh / gh : 1.0f;
        ox = -bw / 2.0f;
        oy = -bh / 2.0f;
    }
    // A zero scale would divide by zero below and in ApplyGUIView.
    if (sx == 0) sx = 1;
    if (sy == 0) sy = 1;
    for (int r = 0; r < 4; ++r) {
        view.At(r, 0) *= sx;
        view.At(r, 1) *= sy;
    }
    view.At(3, 0) += ox;
    view.At(3, 1) += oy;
    view.At(3, 2) += 16000.0f;
    for (int r = 0; r < 4; ++r) {
        inverse.At(r, 0) /= sx;
        inverse.At(r, 1) /= sy;
    }
    // The view works from the window's centre, the inverse from its corner. For a 1280 wide
    // window, scale 1.5 and offset -480, x 160 gives (160 - (640 - 480)) / 1.5 = 0 and x 1120
    // gives 640.
    inverse.At(3, 0) += -(ww / 2.0f + ox) / sx;
    inverse.At(3, 1) += -(wh / 2.0f + oy) / sy;
    inverse.At(3, 2) += -1.0f;
    *scaleX = sx;
    *scaleY = sy;
    *offsetX = ox;
    *offsetY = oy;
}

void GUI_ApplySize()
{
    ApplyGUIView();
    Graphics_InvalidateBounds();
}

void GUI_RestoreMatrices()
{
    GUIProjection();
    ApplyGUIView();
}

void DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                            bool resetStates)
{
    // Sent before the states change, or queued drawing would come out with the copy's states.
    Graphics::Flush();
    if (Surface_GetTexture(surface) < 0) return;
    // The copy draws without culling, depth, lighting, fog, blending, alpha
    // test or stencil; the game's own values come back after it, or blending
    // would stay off for the GUI pass and every later frame.
    constexpr int kCopyStates[] = {kRS_CullMode, kRS_ZTestEnable, kRS_Lighting, kRS_FogEnable,
                                   kRS_BlendEnable, kRS_AlphaTestEnable, kRS_StencilEnable};
    uint32_t saved[std::size(kCopyStates)] = {};
    if (resetStates) {
        for (size_t i = 0; i < std::size(kCopyStates); ++i) {
            saved[i] = GPUState_GetRenderState(kCopyStates[i]);
            GPUState_SetRenderState(kCopyStates[i], 0);
        }
    }
    const float sw = static_cast<float>(Surface_GetWidth(surface)), sh = static_cast<float>(Surface_GetHeight(surface));
    if (keepAspect && sw > 0 && sh > 0 && width > 0 && height > 0) {
        // A target too tall loses height, one too wide loses width, and the result is centred. For
        // a 640 by 480 surface in 1280 by 720, 0.5625 is below 0.75, so the width becomes 960 and
        // x moves by 160; in 800 by 800 the height becomes 600 and y moves by 100.
        if (height / width > sh / sw) {
            const float h = width * sh / sw;
            y += (height - h) / 2.0f;
            height = h;
        } else if (height / width < sh / sw) {
            const float w = height * sw / sh;
            x += (width - w) / 2.0f;
            width = w;
        }
    }
    // Where the copy lays each texel on one pixel unchanged, the device copies
    // the surface rather than drawing it.
    if (!Surface_CopyStretchedIfExact(surface, x, y, width, height))
        Surface_DrawStretched(surface, x, y, width, height, 0xFFFFFF, 1.0f);
    // The copy has to be sent while its own states are still set.
    Graphics::Flush();
    // The letterbox the mouse mapping uses follows the same keep-aspect
    // option (Window_GetLetterbox), so nothing needs storing here.
    if (resetStates) {
        for (size_t i = 0; i < std::size(kCopyStates); ++i) GPUState_SetRenderState(kCopyStates[i], saved[i]);
        GPUState_Flush();
    }
}

// True from the start of GUIPass until it is left, between its events too.
bool RoomDraw_InGUIPass() { return g_RoomDraw.inGUIPass; }

void RoomDraw_RestoreGUIView() { GUI_RestoreMatrices(); }
