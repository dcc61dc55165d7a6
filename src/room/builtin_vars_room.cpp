// Room, background and view variables: the current room's identity, order,
// size, caption, speed and persistence, its instances by position, the room
// transition settings and the eight legacy background and view slots.
//
// Every row works on the current room; with none, getters read the fixed
// fallback of their row and setters ignore the write (the transition rows and
// the view-bounds mark excepted). Background and view rows clamp their index
// to a slot (outside 0..7 and index-less: slot 0). Self is never used.
#include <cmath>
#include <string>

#include "core/console.h"
#include "core/timing.h"
#include "core/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/builtins_room_game.h"
#include "game/run_state.h"
#include "gfx/display.h"
#include "gfx/transform.h"
#include "room/builtin_vars_room.h"
#include "room/room.h"
#include "room/room_table.h"
#include "sprite/background_table.h"
#include "vm/builtin_vars_values.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// What GV_InstanceId reads when no instance is found at the asked position.
constexpr int32_t kNoInstance = -4;

// Looked up again for each access and null when no room is current, so the result needs a test
// before use.
CRoom* Room() { return g_RunState.currentRoom; }

// The index is brought into range before it touches the array, so null here means just one thing:
// no current room.
RoomBackground* Background(int32_t index)
{
    CRoom* room = Room();
    return room != nullptr ? &room->backgrounds[BVar_Slot(index, kRoomBackgroundSlots)] : nullptr;
}

// Follows the same rule as Background: an odd index still lands on a slot, and null tells of a
// missing room.
RoomView* View(int32_t index)
{
    CRoom* room = Room();
    return room != nullptr ? &room->views[BVar_Slot(index, kRoomViewSlots)] : nullptr;
}

// Reads a field of the current room, or the fallback without one.
template <class Read>
bool RoomRead(RValue* out, double fallback, Read read)
{
    // The callback runs only when there is a room, so the lambdas passed in can use their
    // reference freely. Its result and the fallback meet as a double, which is how flags and whole
    // numbers become reals.
    CRoom* room = Room();
    return BVar_SetReal(out, room != nullptr ? read(*room) : fallback);
}

// Takes no fallback argument, unlike ViewRead, because the background rows share -1.
template <class Read>
bool BackgroundRead(int32_t index, RValue* out, Read read)
{
    const RoomBackground* slot = Background(index);
    return BVar_SetReal(out, slot != nullptr ? read(*slot) : -1.0);
}

// Reports success even when nothing was stored, so a script that writes a background variable with
// no current room carries on.
template <class Write>
bool BackgroundWrite(int32_t index, Write write)
{
    if (RoomBackground* slot = Background(index)) write(*slot);
    return true;
}

// The fallback is a parameter because the rows differ: view_camera reads 0 without a room where
// the other view rows read -1.
template <class Read>
bool ViewRead(int32_t index, RValue* out, double fallback, Read read)
{
    const RoomView* view = View(index);
    return BVar_SetReal(out, view != nullptr ? read(*view) : fallback);
}

// Writes a view field; `bounds` rows mark the view bounds for recomputation,
// also when no room is current.
template <class Write>
bool ViewWrite(int32_t index, bool bounds, Write write)
{
    if (RoomView* view = View(index)) write(*view);
    if (bounds) Graphics_InvalidateBounds();
    return true;
}

// Looks up the image by the background index stored in the slot, not by the slot's number. With no
// room or no image the size reads as 0 rather than the -1 of the other background rows.
bool BackgroundSize(int32_t index, RValue* out, bool height)
{
    const RoomBackground* slot = Background(index);
    int32_t w = 0, h = 0;
    if (slot == nullptr || !Background_ImageSize(slot->index, &w, &h)) return BVar_SetReal(out, 0.0);
    return BVar_SetReal(out, height ? h : w);
}

}  // namespace

// ---- the room ----------------------------------------------------------------

bool GV_Room(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.currentRoomIndex); }

bool SV_Room(CInstance*, int32_t, RValue* value)
{
    // The setter leaves currentRoomIndex alone and hands the rounded number to RoomGoto, so what
    // GV_Room reads next depends on that function.
    RoomGoto(BVar_Round(value));
    return true;
}

// First and last come from the room order and not from the current room, so no room test is
// needed.
bool GV_RoomFirst(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, Room_First()); }
bool GV_RoomLast(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, Room_Last()); }

bool GV_RoomWidth(CInstance*, int32_t, RValue* out)
{
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.width; });
}

bool SV_RoomWidth(CInstance*, int32_t, RValue* value)
{
    // The value is converted before the room is looked up, so the conversion runs even when the
    // result is then dropped. The other numeric setters for room fields keep this order too.
    const int32_t width = BVar_Round(value);
    if (CRoom* room = Room()) room->width = width;
    return true;
}

bool GV_RoomHeight(CInstance*, int32_t, RValue* out)
{
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.height; });
}

bool SV_RoomHeight(CInstance*, int32_t, RValue* value)
{
    const int32_t height = BVar_Round(value);
    if (CRoom* room = Room()) room->height = height;
    return true;
}

bool GV_RoomCaption(CInstance*, int32_t, RValue* out)
{
    CRoom* room = Room();
    BVar_SetUndefined(out);
    // A missing room and a caption that was never set both read as an empty string, so a script
    // cannot tell them apart by this variable.
    CreateStringValue(out, room != nullptr && room->caption ? room->caption->c_str() : "");
    return true;
}

bool SV_RoomCaption(CInstance*, int32_t, RValue* value)
{
    CRoom* room = Room();
    if (room == nullptr) return true;
    // Needs a string value with real text behind it, hence the two null tests after the kind test.
    // The stored length sets how much is copied, not a terminator, so a zero byte inside the text
    // would not cut it short.
    if (value->Kind() == VALUE_STRING && value->str != nullptr && value->str->text != nullptr) {
        room->caption = std::string(value->str->text, static_cast<size_t>(value->str->length));
    } else {
        // Writing a number, for one, removes the caption instead of turning the number into text;
        // GV_RoomCaption then reads an empty string.
        room->caption.reset();
    }
    return true;
}

// With the game-speed flag the frame timer's speed governs the frame rate and
// no room is needed; otherwise the room's speed, -1 without a room.
bool GV_RoomSpeed(CInstance*, int32_t, RValue* out)
{
    // The flag has to be tested before the room, since this branch must also answer when no room
    // is current. SV_RoomSpeed makes the same choice, so a write and the read after it deal with
    // the same speed.
    if (GameVersion2Flag) return BVar_SetReal(out, GameFrameTimer.GetFps());
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.speed; });
}

bool SV_RoomSpeed(CInstance*, int32_t, RValue* value)
{
    const double speed = BVar_Real(value);
    // The test uses the rounded speed and comes before the flag, so it guards the frame timer as
    // well as the room. A speed of 0.2 rounds to 0 and is refused, and false is returned to tell
    // the caller of the error; 0.7 rounds to 1 and passes.
    if (BVar_RoundReal(speed) < 1) {
        RaiseRuntimeError("Trying to set the room speed to a value <= 0.");
        return false;
    }
    if (GameVersion2Flag) {
        // The timer is given the speed as it came, before any truncation, and the room's own speed
        // field is not changed.
        GameFrameTimer.SetFps(speed);
        return true;
    }
    CRoom* room = Room();
    if (room == nullptr) return true;
    // Values from 0.5 up to below 1 pass the test but truncate to 0; the frame
    // loop divides by the room speed, so they store 1.
    const int32_t truncated = TruncateToInt32(speed);
    // Truncation drops the fraction: 29.9 is stored as 29. A speed of 0.7 truncates to 0 and is
    // lifted to 1, so this path never stores a value below 1.
    room->speed = truncated < 1 ? 1 : truncated;
    return true;
}

bool GV_RoomPersistent(CInstance*, int32_t, RValue* out)
{
    // Gives three possible answers: 1 or 0 for a room's flag, and -1 when there is no room. A
    // script that treats the result as a plain truth value should know of the third.
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.persistent ? 1 : 0; });
}

bool SV_RoomPersistent(CInstance*, int32_t, RValue* value)
{
    const bool persistent = BVar_RoundFlag(value);
    if (CRoom* room = Room()) room->persistent = persistent;
    return true;
}

bool GV_TransitionKind(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, g_RunState.transitionKind); }

bool SV_TransitionKind(CInstance*, int32_t, RValue*)
{
    // The written value is not looked at: any write logs this message and stores 0. It works
    // without a room, since the kind lives in the run state.
    DebugConsole->Output(
        "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    g_RunState.transitionKind = 0;
    return true;
}

// Reads a constant 0, and the setter below accepts a write and discards it, so scripts that use
// the variable keep running.
bool GV_TransitionSteps(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, 0.0); }
bool SV_TransitionSteps(CInstance*, int32_t, RValue*) { return true; }

// ---- instances ---------------------------------------------------------------

bool GV_InstanceCount(CInstance*, int32_t, RValue* out)
{
    CRoom* room = Room();
    // Room_InstanceCount is handed the size of the active list together with the room, so the
    // figure a script sees is that function's answer. Without a room it is not called and the
    // result is -1.
    return BVar_SetReal(out, room ? Room_InstanceCount(room, room->active.count) : -1.0);
}

bool GV_InstanceId(CInstance*, int32_t index, RValue* out)
{
    CInstance* instance = Room_InstanceAt(Room(), index);
    // A miss gives -4 and not the -1 used by the room fields, so a loop over positions has to test
    // for that number.
    return BVar_SetReal(out, instance != nullptr ? instance->i_id : kNoInstance);
}

// ---- room colour and the background slots ------------------------------------

bool GV_BackgroundColour(CInstance*, int32_t, RValue* out)
{
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.colour; });
}

bool SV_BackgroundColour(CInstance*, int32_t, RValue* value)
{
    // Stored as a rounded whole number with no range check here. The variable is registered under
    // two spellings, and both end up in this one field.
    const int32_t colour = BVar_Round(value);
    if (CRoom* room = Room()) room->colour = colour;
    return true;
}

bool GV_BackgroundShowColour(CInstance*, int32_t, RValue* out)
{
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.showColour ? 1 : 0; });
}

bool SV_BackgroundShowColour(CInstance*, int32_t, RValue* value)
{
    // The colour itself is kept when the flag goes off, so switching it on again brings the same
    // colour back.
    const bool show = BVar_RoundFlag(value);
    if (CRoom* room = Room()) room->showColour = show;
    return true;
}

// Each use defines a getter and setter pair for one slot field, so the two cannot drift to
// different fields. The converter picks the stored form: a flag, a rounded whole number or a
// float. The setter converts first and captures the result by value. A new row here also needs its
// entry in kRows before scripts can name it.
#define KV_BACKGROUND_ROW(Name, field, convert)                                           \
    bool GV_Background##Name(CInstance*, int32_t index, RValue* out)                      \
    {                                                                                     \
        return BackgroundRead(index, out, [](const RoomBackground& b) { return b.field; }); \
    }                                                                                     \
    bool SV_Background##Name(CInstance*, int32_t index, RValue* value)                    \
    {                                                                                     \
        const auto v = convert(value);                                                    \
        return BackgroundWrite(index, [v](RoomBackground& b) { b.field = v; });           \
    }
// The Index row writes the field BackgroundSize reads, so after a write to background_index,
// background_width and background_height answer for the new image.
KV_BACKGROUND_ROW(Visible, visible, BVar_RoundFlag)
KV_BACKGROUND_ROW(Foreground, foreground, BVar_RoundFlag)
KV_BACKGROUND_ROW(Index, index, BVar_Round)
KV_BACKGROUND_ROW(X, x, BVar_Float)
KV_BACKGROUND_ROW(Y, y, BVar_Float)
KV_BACKGROUND_ROW(HTiled, tileHorizontally, BVar_RoundFlag)
KV_BACKGROUND_ROW(VTiled, tileVertically, BVar_RoundFlag)
KV_BACKGROUND_ROW(XScale, xScale, BVar_Float)
KV_BACKGROUND_ROW(YScale, yScale, BVar_Float)
KV_BACKGROUND_ROW(HSpeed, speedHorizontal, BVar_Float)
KV_BACKGROUND_ROW(VSpeed, speedVertical, BVar_Float)
KV_BACKGROUND_ROW(Blend, blend, BVar_Round)
KV_BACKGROUND_ROW(Alpha, alpha, BVar_Float)
#undef KV_BACKGROUND_ROW

bool GV_BackgroundWidth(CInstance*, int32_t index, RValue* out) { return BackgroundSize(index, out, false); }
// The size belongs to the image, not to the slot, so there is no setter and the table registers
// null in its place.
bool GV_BackgroundHeight(CInstance*, int32_t index, RValue* out) { return BackgroundSize(index, out, true); }

// ---- views -------------------------------------------------------------------

bool GV_ViewEnabled(CInstance*, int32_t, RValue* out)
{
    return RoomRead(out, -1.0, [](const CRoom& r) { return r.viewsEnabled ? 1 : 0; });
}

bool SV_ViewEnabled(CInstance*, int32_t, RValue* value)
{
    // One switch for the whole room, separate from each view's own visible flag; writing it leaves
    // the eight slots as they are.
    const bool enabled = BVar_RoundFlag(value);
    if (CRoom* room = Room()) room->viewsEnabled = enabled;
    return true;
}

bool GV_ViewCurrent(CInstance*, int32_t, RValue* out)
{
    // The value comes from the run state; the room is needed only to decide between it and -1.
    // That is why the lambda ignores its argument.
    return RoomRead(out, -1.0, [](const CRoom&) { return g_RunState.viewBeingDrawn; });
}

// Works like the background rows, with two more settings: what to read without a room, and whether
// a write marks the view bounds for recomputation. Writing 64 to view_xview[2] stores 64 as a
// float in the third view's viewX and then invalidates the bounds; the same write to
// view_hborder[2] stores the number and stops there.
#define KV_VIEW_ROW(Name, field, convert, fallback, bounds)                                         \
    bool GV_View##Name(CInstance*, int32_t index, RValue* out)                                      \
    {                                                                                               \
        return ViewRead(index, out, fallback, [](const RoomView& v) { return v.field; });          \
    }                                                                                               \
    bool SV_View##Name(CInstance*, int32_t index, RValue* value)                                    \
    {                                                                                               \
        const auto converted = convert(value);                                                      \
        return ViewWrite(index, bounds, [converted](RoomView& v) { v.field = converted; });        \
    }
// The rows marked true are the view's position and size, its port and its angle. A new field that
// changes the bounds has to be marked true as well, or a write to it would not call
// Graphics_InvalidateBounds.
KV_VIEW_ROW(Visible, visible, BVar_RoundFlag, -1.0, false)
KV_VIEW_ROW(XView, viewX, BVar_Float, -1.0, true)
KV_VIEW_ROW(YView, viewY, BVar_Float, -1.0, true)
KV_VIEW_ROW(WView, viewWidth, BVar_Float, -1.0, true)
KV_VIEW_ROW(HView, viewHeight, BVar_Float, -1.0, true)
KV_VIEW_ROW(XPort, portX, BVar_Round, -1.0, true)
KV_VIEW_ROW(YPort, portY, BVar_Round, -1.0, true)
KV_VIEW_ROW(WPort, portWidth, BVar_Round, -1.0, true)
KV_VIEW_ROW(HPort, portHeight, BVar_Round, -1.0, true)
KV_VIEW_ROW(Angle, angle, BVar_Float, -1.0, true)
KV_VIEW_ROW(HBorder, borderHorizontal, BVar_Round, -1.0, false)
KV_VIEW_ROW(VBorder, borderVertical, BVar_Round, -1.0, false)
KV_VIEW_ROW(HSpeed, speedHorizontal, BVar_Round, -1.0, false)
KV_VIEW_ROW(VSpeed, speedVertical, BVar_Round, -1.0, false)
KV_VIEW_ROW(Object, followObject, BVar_Round, -1.0, false)
KV_VIEW_ROW(SurfaceId, targetSurface, BVar_Round, -1.0, false)
KV_VIEW_ROW(Camera, cameraId, BVar_Round, 0.0, false)
#undef KV_VIEW_ROW

void Room_RegisterBuiltinVariables()
{
    // Each row ties a script name to a getter and a setter, with null as the setter of a name that
    // has none, such as room_first or view_current. The color and colour spellings point at the
    // same functions and so at the same value. The table is static, so its rows stay valid after
    // this function returns.
    static constexpr BuiltinVarRow kRows[] = {
        {"room", GV_Room, SV_Room},
        {"room_first", GV_RoomFirst, nullptr},
        {"room_last", GV_RoomLast, nullptr},
        {"transition_kind", GV_TransitionKind, SV_TransitionKind},
        {"transition_steps", GV_TransitionSteps, SV_TransitionSteps},
        {"instance_count", GV_InstanceCount, nullptr},
        {"instance_id", GV_InstanceId, nullptr},
        {"room_width", GV_RoomWidth, SV_RoomWidth},
        {"room_height", GV_RoomHeight, SV_RoomHeight},
        {"room_caption", GV_RoomCaption, SV_RoomCaption},
        {"room_speed", GV_RoomSpeed, SV_RoomSpeed},
        {"room_persistent", GV_RoomPersistent, SV_RoomPersistent},
        {"background_color", GV_BackgroundColour, SV_BackgroundColour},
        {"background_showcolor", GV_BackgroundShowColour, SV_BackgroundShowColour},
        {"background_colour", GV_BackgroundColour, SV_BackgroundColour},
        {"background_showcolour", GV_BackgroundShowColour, SV_BackgroundShowColour},
        {"background_visible", GV_BackgroundVisible, SV_BackgroundVisible},
        {"background_foreground", GV_BackgroundForeground, SV_BackgroundForeground},
        {"background_index", GV_BackgroundIndex, SV_BackgroundIndex},
        {"background_x", GV_BackgroundX, SV_BackgroundX},
        {"background_y", GV_BackgroundY, SV_BackgroundY},
        {"background_width", GV_BackgroundWidth, nullptr},
        {"background_height", GV_BackgroundHeight, nullptr},
        {"background_htiled", GV_BackgroundHTiled, SV_BackgroundHTiled},
        {"background_vtiled", GV_BackgroundVTiled, SV_BackgroundVTiled},
        {"background_xscale", GV_BackgroundXScale, SV_BackgroundXScale},
        {"background_yscale", GV_BackgroundYScale, SV_BackgroundYScale},
        {"background_hspeed", GV_BackgroundHSpeed, SV_BackgroundHSpeed},
        {"background_vspeed", GV_BackgroundVSpeed, SV_BackgroundVSpeed},
        {"background_blend", GV_BackgroundBlend, SV_BackgroundBlend},
        {"background_alpha", GV_BackgroundAlpha, SV_BackgroundAlpha},
        {"view_enabled", GV_ViewEnabled, SV_ViewEnabled},
        {"view_current", GV_ViewCurrent, nullptr},
        {"view_visible", GV_ViewVisible, SV_ViewVisible},
        {"view_xview", GV_ViewXView, SV_ViewXView},
        {"view_yview", GV_ViewYView, SV_ViewYView},
        {"view_wview", GV_ViewWView, SV_ViewWView},
        {"view_hview", GV_ViewHView, SV_ViewHView},
        {"view_xport", GV_ViewXPort, SV_ViewXPort},
        {"view_yport", GV_ViewYPort, SV_ViewYPort},
        {"view_wport", GV_ViewWPort, SV_ViewWPort},
        {"view_hport", GV_ViewHPort, SV_ViewHPort},
        {"view_angle", GV_ViewAngle, SV_ViewAngle},
        {"view_hborder", GV_ViewHBorder, SV_ViewHBorder},
        {"view_vborder", GV_ViewVBorder, SV_ViewVBorder},
        {"view_hspeed", GV_ViewHSpeed, SV_ViewHSpeed},
        {"view_vspeed", GV_ViewVSpeed, SV_ViewVSpeed},
        {"view_object", GV_ViewObject, SV_ViewObject},
        {"view_surface_id", GV_ViewSurfaceId, SV_ViewSurfaceId},
        {"view_camera", GV_ViewCamera, SV_ViewCamera},
    };
    // Registers the rows in one call. A getter or setter defined above but left out of the table
    // gets no script name here.
    BuiltinVar_RegisterRows(kRows);
}
