// Surfaces: numbered off-screen images a game draws into and then draws like
// sprites. Each record owns one render-target texture slot of the texture
// table. Records live in a 128-bucket chained map keyed by id; ids come from
// a counter and are never handed out again below it.
//
// Drawing into a surface goes through a stack of up to 17 frames on top of
// the back end's render-target stack: a slot-0 set saves the viewport, the
// view and the targets and binds the surface; a reset restores them. Slots
// 1-3 bind extra colour targets without a frame of their own. Only a change
// of binding touches the back end, so setting the same surface twice pushes
// two frames but binds once.
//
// The room draw keeps one surface, the application surface, as the canvas of
// the whole game; its id, its kept size and a requested size live here.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/hash.h"

class TBitmap;

struct Surface {
    int32_t id;
    int32_t texture;  // texture slot of its render target; -1 while it has none
    int32_t width;
    int32_t height;
};

inline constexpr int32_t kNoApplicationSurface = static_cast<int32_t>(0xFEEEDEADu);
inline constexpr int32_t kSurfaceTargetSlots = 4;
inline constexpr int32_t kSurfaceStackFrames = 17;

// The application surface's words: its id (kNoApplicationSurface until the
// room draw makes it, and again after Surface_FreeAll), its kept size, the
// automatic-draw switch, and the size a game asked for with surface_resize,
// which the room draw applies when its next draw begins.
struct AppSurfaceWords {
    int32_t surfaceId = kNoApplicationSurface;
    int32_t width = -1;
    int32_t height = -1;
    bool autoDraw = true;
    int32_t resizePending = 0;
    int32_t pendingWidth = -1;
    int32_t pendingHeight = -1;
};
extern AppSurfaceWords g_AppSurface;
// Back to the start values (each game start).
void AppSurface_ResetWords();

// ---- records ------------------------------------------------------------------------
// A new surface with a render target of that size; its id, or -1 after the
// runtime error "Invalid surface dimensions" for a side below 1 or above the
// largest texture.
int32_t Surface_Create(int32_t width, int32_t height);
// False for an unknown id; raises while the surface is a target or saved in
// a frame (the surface is then left as it was).
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
// The application surface is freed only when forced; unknown ids are ignored.
void Surface_Free(int32_t id, bool force);
// Pops the stack once when the surface is bound, then frees its texture;
// the record (null for an unknown id).
Surface* Surface_FreeTexture(int32_t id);
// Every surface (display reset and device recovery): the map is emptied and
// the application surface id forgotten.
void Surface_FreeAll();
bool Surface_Exists(int32_t id);
Surface* Surface_Get(int32_t id);
int32_t Surface_GetTexture(int32_t id);
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_Count();
// Walks the surface map bucket by bucket, each chain from head to tail (the
// order the renderer and the debugger list surfaces in). Start with a
// default cursor; null at the end, the cursor's bucket then -1.
using SurfaceMapCursor = Hash<Surface>::Cursor;
Surface* SurfaceMap_NextEntry(SurfaceMapCursor* cursor);
// A new 32-bit bitmap holding the rectangle; null without a device, for an
// unknown id or when the texture cannot be read. Pixels outside the surface
// are 0. The bitmap holds blue, green, red, alpha (gfx/pixel_order.h).
TBitmap* Surface_GrabBitmap(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);

// ---- targets and the stack ----------------------------------------------------------
bool Surface_IsOnStack(int32_t id);
int32_t Surface_GetTarget();
// -1 for a slot outside 0-3.
int32_t Surface_GetTargetExt(int32_t slot);
bool Surface_SetTarget(int32_t slot, int32_t id);
bool Surface_ResetTarget();
// Frames stacked now.
int32_t Surface_StackDepth();

// ---- drawing ------------------------------------------------------------------------
// Angles in degrees. Each answers false and draws nothing for an unknown id,
// except Surface_DrawPart, which raises "Trying to use non-existing surface.".
bool Surface_Draw(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                  float alpha);
bool Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha);
// Surface_DrawStretched in white at full alpha done as a device copy when that
// draw would put the surface's own pixels onto the whole target unchanged
// (Graphics::CopyTextureIfDrawIsExact); false, with nothing done, otherwise.
bool Surface_CopyStretchedIfExact(int32_t id, float x, float y, float width, float height);
bool Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, float alpha);
// Colours top-left, top-right, bottom-right, bottom-left.
bool Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], float alpha);
bool Surface_DrawAt(int32_t id, float x, float y);
bool Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool horizontal, bool vertical,
                       float regionLeft, float regionTop, float regionWidth, float regionHeight, uint32_t colour,
                       float alpha);

// Everything back to start: no surfaces, counter 0, empty stack and slots
// (the application-surface words are left alone). Tests and restarts.
void Surface_ResetAll();
