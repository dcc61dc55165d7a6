// The frame's draw of the current room: the application surface, the
// full-window pre-draw and post-draw passes, every enabled view (or the whole
// room in one pass), the surface-stack check, the copy of the application
// surface to the window, the GUI passes in window space and the cursor
// sprite. What one view shows is room_draw_view.h. Main thread only.
#pragma once

#include <cstdint>

#include "core/matrix.h"
#include "room/layer_motion.h"

class CRoom;
class CInstance;

// The draw event type and its subtypes.
inline constexpr int32_t kDrawEventType = 8;
inline constexpr int32_t kDrawSubDraw = 0;
inline constexpr int32_t kDrawSubGUI = 64;
inline constexpr int32_t kDrawSubBegin = 72;
inline constexpr int32_t kDrawSubEnd = 73;
inline constexpr int32_t kDrawSubGUIBegin = 74;
inline constexpr int32_t kDrawSubGUIEnd = 75;
inline constexpr int32_t kDrawSubPreDraw = 76;
inline constexpr int32_t kDrawSubPostDraw = 77;

inline constexpr float kGUIOffsetUnset = 2147483648.0f;

// The GUI space settings; display built-ins change them.
struct GUISettings {
    int32_t width = -1;  // -1: follow the application surface (the window without one)
    int32_t height = -1;
    bool maximise = false;
    float offsetX = kGUIOffsetUnset, offsetY = kGUIOffsetUnset;
    float scaleX = 1.0f, scaleY = 1.0f;
};

// A draw event, as the error report names events.
struct RoomDrawEvent {
    bool noted = false;
    int32_t type = 0, subtype = 0, object = 0;
};

struct RoomDrawState {
    bool appSurfaceUsedLastFrame = false;
    int32_t appSurfaceCreatedWidth = 0, appSurfaceCreatedHeight = 0;
    GUISettings gui;
    bool inGUIPass = false;
    Matrix inverseGUI{};
    int32_t currentViewTexture = -1;
    int64_t drawTimeMicros = 0;  // shown by the debug overlay
    // The frame's first draw event that left a surface set without its
    // reset: the unbalanced-surface error names it.
    RoomDrawEvent leftSurfaceSet;
};
extern RoomDrawState g_RoomDraw;

// Back to the start values (room init, game start and tests).
void RoomDraw_Reset();

// The frame's draw; nothing without a room.
void Room_Draw(CRoom* room);
// Moves the version-1 views or updates the version-2 view cameras, and
// registers the 8 view ports for mouse mapping.
void Room_UpdateViews(CRoom* room);
// At room start: the render size the room needs.
void Room_UpdateRenderSize();
// Sorts the legacy tiles by depth, largest first (stable).
void Room_SortLegacyTiles(CRoom* room);

void GUI_ComputeMatrices(Matrix& view, Matrix& inverse, float* scaleX, float* scaleY, float* offsetX,
                         float* offsetY);
void GUI_ApplySize();
void GUI_RestoreMatrices();

void DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                            bool resetStates);

// Whether the GUI pass is running, and the restore of its view when a
// surface reset empties the stack during it.
bool RoomDraw_InGUIPass();
void RoomDraw_RestoreGUIView();
