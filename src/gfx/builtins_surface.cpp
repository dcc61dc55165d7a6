// The surface_* and draw_surface* built-ins: thin handlers that read their
// arguments (the surface id first, the rest from the last to the first),
// supply defaults, report missing surfaces and forward to the surface code.
#include <cstring>
#include <iterator>

#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "debug/debug_event_log.h"
#include "game/data_file.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/png_writer.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

// These handlers sit between script calls and the surface code, and kSurfaceRows publishes them by
// name and argument count. Most carry a surface id to a Surface_ or Graphics call, some after
// RequireSurface has raised for a missing one. Pixel reads and saves go from id to texture to a
// block of pixels that must be freed here, while copies set a render target and change GPU state,
// then undo both in reverse order. Shared state includes the application surface's pending size,
// the depth switch, the current room and the draw alpha.
constexpr uint32_t kWhiteColour = 0xFFFFFF;
// The limit is inclusive: 8192 is accepted and 8193 is refused. It applies to surface_resize, not
// to surface_create.
constexpr int32_t kLargestResize = 8192;
// The event kind passed with the create, resize and free messages.
constexpr int32_t kDebugEventSurface = 4;

// The debugger hears of surfaces in version-2 games that allow debugging.
bool LogsSurfaces() { return GameVersion2Flag && !g_GameData.debuggerDisabled; }

// Raises for an id with no surface; false after raising.
bool RequireSurface(int32_t id)
{
    if (Surface_Exists(id)) return true;
    RaiseRuntimeError("Trying to use non-existing surface.");
    return false;
}

// The room area the tiled forms cover; false while no room runs.
bool RoomArea(float* width, float* height)
{
    const CRoom* room = g_RunState.currentRoom;
    // Neither output is written on this path, so a caller must not use them after false.
    if (room == nullptr) return false;
    *width = float(room->width);
    *height = float(room->height);
    return true;
}

// ---- records ------------------------------------------------------------------------

void F_SurfaceCreate(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Set first, so a script that goes on after an error sees -1, which cannot be mistaken for a
    // created surface.
    SetReal(result, -1.0);
    const int32_t width = GetArgInt32(args, 0);
    const int32_t height = GetArgInt32(args, 1);
    if (width == 0 || height == 0) {
        RaiseRuntimeError("Can't create a surface with either a width or height of 0");
        return;
    }
    const int32_t id = Surface_Create(width, height);
    SetReal(result, id);
    // A negative id means no surface was made, and then nothing is logged.
    if (id >= 0 && LogsSurfaces()) Debug_LogEvent(kDebugEventSurface, "Create %ix%i surface (id %i)", width, height, id);
}

// Registered so that the name resolves, but a call does nothing except raise; the result is left
// untouched.
void F_SurfaceCreateExt(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("surface_create_ext() not supported");
}

// The result becomes 1 when the resize is done or, for the application surface, queued. On the
// other paths it is not written.
void F_SurfaceResize(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t id = GetArgInt32(args, 0);
    const int32_t height = GetArgInt32(args, 2);
    const int32_t width = GetArgInt32(args, 1);
    // Comes before the application surface test, so a queued size has passed the same range check
    // as an immediate one.
    if (width < 1 || width > kLargestResize || height < 1 || height > kLargestResize) {
        RaiseRuntimeError("Invalid surface dimensions");
        return;
    }
    // Comes before the existence check, so a new size can be queued even at a moment when the
    // application surface does not exist.
    if (id == g_AppSurface.surfaceId) {
        // The room draw re-makes it at this size when its next draw begins.
        g_AppSurface.pendingWidth = width;
        g_AppSurface.pendingHeight = height;
        // Marks the two sizes above as waiting. A second call before the next draw overwrites
        // them, so the last size asked for wins.
        g_AppSurface.resizePending = 1;
        SetReal(result, 1.0);
        return;
    }
    if (!Surface_Exists(id)) {
        RaiseRuntimeError("Surface does not exist");
        return;
    }
    // A refused resize ends here without raising, and neither the result nor the log reports
    // success.
    if (!Surface_Resize(id, width, height)) return;
    SetReal(result, 1.0);
    if (LogsSurfaces()) Debug_LogEvent(kDebugEventSurface, "Resize surface to %ix%i (id %i)", width, height, id);
}

void F_SurfaceFree(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t id = GetArgInt32(args, 0);
    // A negative id, such as the -1 of a failed create, is ignored without an error.
    if (id < 0) return;
    // Freeing a surface that is still a target would leave the stack naming something that is
    // gone, so the call is refused and the surface stays.
    if (Surface_IsOnStack(id)) {
        RaiseRuntimeError("Surface in use via surface_set_target(). It can not be freed until it has been removed "
                          "from the surface stack.");
        return;
    }
    Surface_Free(id, false);
    if (LogsSurfaces()) Debug_LogEvent(kDebugEventSurface, "Free surface (id %i)", id);
}

void F_SurfaceExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Surface_Exists(GetArgInt32(args, 0)) ? 1.0 : 0.0);
}

// The id is not checked here, so a missing surface gives whatever Surface_GetWidth returns for it
// and this handler raises nothing.
void F_SurfaceGetWidth(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Surface_GetWidth(GetArgInt32(args, 0)));
}

void F_SurfaceGetHeight(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Surface_GetHeight(GetArgInt32(args, 0)));
}

void F_SurfaceGetTexture(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t slot = Surface_GetTexture(GetArgInt32(args, 0));
    // Whatever the result held must be let go before its fields are overwritten, as these direct
    // writes bypass SetReal.
    ReleaseValue(&result);
    // The slot number is stored in the pointer value itself; it is an index into the texture
    // table, not an address.
    result.i64 = slot;
    result.flags = 0;
    result.kind = VALUE_PTR;
}

// ---- targets ------------------------------------------------------------------------

void F_SurfaceSetTarget(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // The plain form sets target slot 0; surface_set_target_ext takes the slot from the script.
    SetReal(result, Surface_SetTarget(0, GetArgInt32(args, 0)) ? 1.0 : 0.0);
}

void F_SurfaceSetTargetExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, 0.0);
    // The id is argument 1 and is read before the slot, argument 0, though Surface_SetTarget takes
    // the slot first.
    const int32_t id = GetArgInt32(args, 1);
    const int32_t slot = GetArgInt32(args, 0);
    SetReal(result, Surface_SetTarget(slot, id) ? 1.0 : 0.0);
}

// Undoes a surface_set_target. The result is 1 or 0 as Surface_ResetTarget reports success.
void F_SurfaceResetTarget(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, 0.0);
    SetReal(result, Surface_ResetTarget() ? 1.0 : 0.0);
}

void F_SurfaceGetTarget(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Surface_GetTarget());
}

void F_SurfaceGetTargetExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Surface_GetTargetExt(GetArgInt32(args, 0)));
}

void F_SurfaceDepthDisable(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    // The script speaks of disabling while the global holds enabled, hence the negation: true from
    // the script stores false. The getter negates again, so a script reads back what it set.
    g_SurfaceDepthEnabled = !GetArgBool(args, 0);
}

void F_SurfaceGetDepthDisable(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, g_SurfaceDepthEnabled ? 0.0 : 1.0);
}

// ---- pixels -------------------------------------------------------------------------

// The surface's back-end texture after the existence check; null after raising
// or when it has none.
GPUTexture* SurfaceTexture(int32_t id)
{
    // Checked first so that a missing surface raises instead of passing as a surface without a
    // texture; both give null.
    if (!RequireSurface(id)) return nullptr;
    return Texture_GetGPUTexture(Surface_GetTexture(id));
}

// Reads a rectangle of one pixel. 0 is returned when there is no texture or no data, which a
// caller cannot tell from a pixel that really is 0.
uint32_t ReadPixel(int32_t id, int32_t x, int32_t y)
{
    GPUTexture* texture = SurfaceTexture(id);
    if (texture == nullptr) return 0;
    uint32_t* pixel = Graphics::ReadSurfacePixels(texture, x, y, 1, 1);
    if (pixel == nullptr) return 0;
    // Copied out before the block is freed, since the pointer is dead after that.
    const uint32_t value = *pixel;
    MemoryManager::Free(pixel);
    return value;
}

void F_SurfaceGetPixelExt(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t id = GetArgInt32(args, 0);
    const int32_t y = GetArgInt32(args, 2);
    const int32_t x = GetArgInt32(args, 1);
    // Done here as well as in ReadPixel so that a missing surface returns before the result is
    // written.
    if (!RequireSurface(id)) return;
    SetReal(result, 0.0);
    // All 32 bits are returned. The value is unsigned, so a set top bit does not make the number
    // negative.
    SetReal(result, ReadPixel(id, x, y));
}

void F_SurfaceGetPixel(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t id = GetArgInt32(args, 0);
    const int32_t y = GetArgInt32(args, 2);
    const int32_t x = GetArgInt32(args, 1);
    if (!RequireSurface(id)) return;
    SetReal(result, 0.0);
    // Drops the top byte and keeps the lower three: 0x80112233 is returned as 0x00112233.
    SetReal(result, ReadPixel(id, x, y) & 0x00FFFFFFu);
}

// The rectangle as a PNG file in the save area; pixels keep their alpha.
void SaveRectangle(int32_t id, const char* name, int32_t x, int32_t y, int32_t width, int32_t height)
{
    GPUTexture* texture = SurfaceTexture(id);
    // No surface is larger than a texture can be; a larger rectangle would
    // only ask for a block of zeros as big as the request.
    const int32_t most = Graphics::GetMaxTextureSize();
    // A missing texture and a size out of range end the save quietly, with no file written.
    // SurfaceTexture has already raised if the surface itself was missing.
    if (texture == nullptr || width < 1 || height < 1 || width > most || height > most) return;
    uint32_t* pixels = Graphics::ReadSurfacePixels(texture, x, y, width, height);
    if (pixels == nullptr) return;
    // The pixels are written straight from the block, four bytes each, so the block has to stay
    // allocated until this call returns.
    write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
    MemoryManager::Free(pixels);
}

void F_SurfaceSave(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t id = GetArgInt32(args, 0);
    const char* name = GetArgString(args, 1);
    // Needed before the surface is measured for the call below; SaveRectangle's own check would
    // come too late for that.
    if (!RequireSurface(id)) return;
    SaveRectangle(id, name, 0, 0, Surface_GetWidth(id), Surface_GetHeight(id));
}

// Reads its arguments from the first to the last, unlike the copy handlers. The rectangle is not
// clipped here, and SaveRectangle does the existence check.
void F_SurfaceSavePart(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t id = GetArgInt32(args, 0);
    const char* name = GetArgString(args, 1);
    const int32_t x = GetArgInt32(args, 2);
    const int32_t y = GetArgInt32(args, 3);
    const int32_t width = GetArgInt32(args, 4);
    const int32_t height = GetArgInt32(args, 5);
    SaveRectangle(id, name, x, y, width, height);
}

// Draws the source rectangle into the destination with depth test and
// blending off, so the copy replaces what lies beneath it.
void CopyPart(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t width,
              int32_t height)
{
    // Both surfaces are checked before anything changes, so an early return here has no target or
    // GPU state to undo. If both are missing, one error is raised, for the destination.
    if (!RequireSurface(destination) || !RequireSurface(source)) return;
    // If the target cannot be set, the function leaves before the push, which keeps the push and
    // pop and the set and reset in pairs.
    if (!Surface_SetTarget(0, destination)) return;
    // Saves the state before the two switches below, so the pop gives back the caller's depth test
    // and blending whatever they were.
    GPUState_Push();
    GPUState_SetRenderState(kRS_ZTestEnable, 0);
    GPUState_SetRenderState(kRS_BlendEnable, 0);
    Graphics::CopySurfacePart(Texture_GetGPUTexture(Surface_GetTexture(destination)), x, y,
                              Texture_GetGPUTexture(Surface_GetTexture(source)), sx, sy, width, height);
    GPUState_Pop();
    // Comes after the pop, so the setup is undone in reverse. Leaving it out would send the
    // script's later drawing to the destination surface.
    Surface_ResetTarget();
}

void F_SurfaceCopy(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t source = GetArgInt32(args, 3);
    const int32_t y = GetArgInt32(args, 2);
    const int32_t x = GetArgInt32(args, 1);
    const int32_t destination = GetArgInt32(args, 0);
    // The source's size is read in the next line, so it must exist by then; CopyPart repeats the
    // check for surface_copy_part, which does none itself.
    if (!RequireSurface(destination) || !RequireSurface(source)) return;
    CopyPart(destination, x, y, source, 0, 0, Surface_GetWidth(source), Surface_GetHeight(source));
}

// Arguments are destination, x, y, source, source x, source y, width and height, read from the
// back, the destination last.
void F_SurfaceCopyPart(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t height = GetArgInt32(args, 7);
    const int32_t width = GetArgInt32(args, 6);
    const int32_t sy = GetArgInt32(args, 5);
    const int32_t sx = GetArgInt32(args, 4);
    const int32_t source = GetArgInt32(args, 3);
    const int32_t y = GetArgInt32(args, 2);
    const int32_t x = GetArgInt32(args, 1);
    const int32_t destination = GetArgInt32(args, 0);
    CopyPart(destination, x, y, source, sx, sy, width, height);
}

// ---- drawing ------------------------------------------------------------------------

// Reads the id first and raises when there is no such surface.
bool DrawnSurface(RValue* args, int32_t* id)
{
    *id = GetArgInt32(args, 0);
    // The id is written even when this is false, so callers go by the return value.
    return RequireSurface(*id);
}

void F_DrawSurface(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const auto [x, y] = Graphic_ReadFloats<2>(args, 1);
    Surface_DrawAt(id, x, y);
}

// Floats 1 to 5 are position, scales and angle; 6 is the colour and 7 the alpha. All come one
// place earlier than in draw_sprite_ext, as a surface has no frame.
void F_DrawSurfaceExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const float alpha = GetArgFloat(args, 7);
    const uint32_t colour = uint32_t(GetArgInt32(args, 6));
    const auto [x, y, xScale, yScale, angle] = Graphic_ReadFloats<5>(args, 1);
    Surface_Draw(id, x, y, xScale, yScale, angle, colour, alpha);
}

// Nine floats at 1 to 9, the four colours at 10 to 13 and the alpha at 14.
void F_DrawSurfaceGeneral(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const float alpha = GetArgFloat(args, 14);
    uint32_t colours[4];
    // Reads argument 13 first and 10 last, yet colours[0] still holds argument 10.
    for (int i = 3; i >= 0; --i) colours[i] = uint32_t(GetArgInt32(args, 10 + i));
    const auto [left, top, width, height, x, y, xScale, yScale, angle] = Graphic_ReadFloats<9>(args, 1);
    Surface_DrawGeneral(id, left, top, width, height, x, y, xScale, yScale, angle, colours, alpha);
}

// The part forms read every argument from the last, the id too; the surface
// code reports a missing surface.
void F_DrawSurfacePart(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const auto [left, top, width, height, x, y] = Graphic_ReadFloats<6>(args, 1);
    const int32_t id = GetArgInt32(args, 0);
    // Scale 1, white and the current draw alpha fill the places that draw_surface_part_ext reads
    // from arguments 7 to 10.
    Surface_DrawPart(id, left, top, width, height, x, y, 1.0f, 1.0f, kWhiteColour, Draw_GetAlpha());
}

void F_DrawSurfacePartExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    const float alpha = GetArgFloat(args, 10);
    const uint32_t colour = uint32_t(GetArgInt32(args, 9));
    // The floats are fetched in two groups, 7 and 8 before 1 to 6. One read of eight would do the
    // same work, but the groups keep the scales apart from the rectangle and position.
    const auto [xScale, yScale] = Graphic_ReadFloats<2>(args, 7);
    const auto [left, top, width, height, x, y] = Graphic_ReadFloats<6>(args, 1);
    const int32_t id = GetArgInt32(args, 0);
    Surface_DrawPart(id, left, top, width, height, x, y, xScale, yScale, colour, alpha);
}

void F_DrawSurfaceStretched(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const auto [x, y, width, height] = Graphic_ReadFloats<4>(args, 1);
    Surface_DrawStretched(id, x, y, width, height, kWhiteColour, Draw_GetAlpha());
}

// The same rectangle as the short form, at 1 to 4, with colour at 5 and alpha at 6.
void F_DrawSurfaceStretchedExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const float alpha = GetArgFloat(args, 6);
    const uint32_t colour = uint32_t(GetArgInt32(args, 5));
    const auto [x, y, width, height] = Graphic_ReadFloats<4>(args, 1);
    Surface_DrawStretched(id, x, y, width, height, colour, alpha);
}

// The tiled forms cover the room, so they draw nothing while no room runs.
void DrawTiled(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha)
{
    float width = 0, height = 0;
    if (!RoomArea(&width, &height)) return;
    // The two true values repeat the surface both ways, and the area runs from 0, 0 to the room's
    // size.
    Surface_DrawTiled(id, x, y, xScale, yScale, true, true, 0, 0, width, height, colour, alpha);
}

// The surface is checked before the room is, so a missing surface raises even while no room runs.
// The tiled sprite forms test the room first and stay silent.
void F_DrawSurfaceTiled(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const auto [x, y] = Graphic_ReadFloats<2>(args, 1);
    DrawTiled(id, x, y, 1.0f, 1.0f, kWhiteColour, Draw_GetAlpha());
}

// Position and scale are 1 to 4, colour 5 and alpha 6.
void F_DrawSurfaceTiledExt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    int32_t id = 0;
    if (!DrawnSurface(args, &id)) return;
    const float alpha = GetArgFloat(args, 6);
    const uint32_t colour = uint32_t(GetArgInt32(args, 5));
    const auto [x, y, xScale, yScale] = Graphic_ReadFloats<4>(args, 1);
    DrawTiled(id, x, y, xScale, yScale, colour, alpha);
}

// The number is the argument count that the handler's indexes rely on: draw_surface_general reads
// up to argument 14 and is listed with 15. A handler that starts reading a further argument needs
// its number raised too.
const GraphicFunctionRow kSurfaceRows[] = {
    {"surface_create", F_SurfaceCreate, 2},
    {"surface_create_ext", F_SurfaceCreateExt, 3},
    {"surface_resize", F_SurfaceResize, 3},
    {"surface_free", F_SurfaceFree, 1},
    {"surface_exists", F_SurfaceExists, 1},
    {"surface_get_width", F_SurfaceGetWidth, 1},
    {"surface_get_height", F_SurfaceGetHeight, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1},
    {"surface_set_target", F_SurfaceSetTarget, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2},
    {"surface_reset_target", F_SurfaceResetTarget, 0},
    {"surface_get_target", F_SurfaceGetTarget, 0},
    {"surface_get_target_ext", F_SurfaceGetTargetExt, 1},
    {"surface_depth_disable", F_SurfaceDepthDisable, 1},
    {"surface_get_depth_disable", F_SurfaceGetDepthDisable, 0},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3},
    {"surface_getpixel", F_SurfaceGetPixel, 3},
    {"surface_save", F_SurfaceSave, 2},
    {"surface_save_part", F_SurfaceSavePart, 6},
    {"surface_copy", F_SurfaceCopy, 4},
    {"surface_copy_part", F_SurfaceCopyPart, 8},
    {"draw_surface", F_DrawSurface, 3},
    {"draw_surface_ext", F_DrawSurfaceExt, 8},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15},
    {"draw_surface_part", F_DrawSurfacePart, 7},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7},
};

}  // namespace

// The rows are not copied; the returned pointer refers to the constant table, and the count is
// taken from its size.
GraphicFunctionRows SurfaceFunctionRows() { return {kSurfaceRows, std::size(kSurfaceRows)}; }
