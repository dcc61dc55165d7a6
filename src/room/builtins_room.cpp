// The room definition built-ins: queries with their answers for a missing
// room, setters that do nothing for a missing room, the view port and camera
// of one of the 8 views (a view outside 0 to 7 counts as missing), and rooms
// made, copied and filled at run time through the room table.
#include "room/builtins_room.h"

#include "core/header_flags.h"
#include "gfx/camera.h"
#include "room/builtins_layer_common.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/arg_getters.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Null when the room table has no such room, so a caller must test the result before using it.
CRoom* RoomArg(RValue* args) { return Room_Data(GetArgInt32(args, 0)); }

// The view named by argument 1 of the room in argument 0; null when either
// is missing.
RoomView* ViewArg(RValue* args)
{
    CRoom* room = RoomArg(args);
    const int32_t view = GetArgInt32(args, 1);
    // The range is tested before the cast, since a negative index turned into size_t would become
    // huge. Views 0 to kRoomViewSlots - 1 pass.
    if (room == nullptr || view < 0 || view >= kRoomViewSlots) return nullptr;
    return &room->views[static_cast<size_t>(view)];
}

void F_RoomExists(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    SetReal(result, Room_Exists(GetArgInt32(args, 0)) ? 1 : 0);
}

void F_RoomGetName(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    CreateStringValue(&result, Room_GetName(GetArgInt32(args, 0)));
}

// The field is a template argument, so each instantiation is a plain function with the signature
// the registry takes. Width and height share this body; another int32_t field of CRoom needs only
// a new registration.
template <int32_t CRoom::*Field>
void F_RoomSetInt(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (CRoom* room = RoomArg(args)) room->*Field = GetArgInt32(args, 1);
}

// The same scheme for bool fields, kept apart because the argument goes through GetArgBool rather
// than GetArgInt32.
template <bool CRoom::*Field>
void F_RoomSetFlag(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (CRoom* room = RoomArg(args)) room->*Field = GetArgBool(args, 1);
}

void F_RoomSetCaption(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CRoom* room = RoomArg(args);
    if (room == nullptr) return;
    const char* text = GetArgString(args, 1);
    // A std::string must not be built from a null pointer, so a null text becomes an empty
    // caption.
    room->caption = std::string(text != nullptr ? text : "");
}

// Serves both spellings of the built-in. Argument 1 is the colour and argument 2 whether it is
// shown; both are replaced together.
void F_RoomSetBackgroundColour(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    CRoom* room = RoomArg(args);
    if (room == nullptr) return;
    room->colour = GetArgInt32(args, 1);
    room->showColour = GetArgBool(args, 2);
}

void F_RoomSetViewport(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    RoomView* view = ViewArg(args);
    if (view == nullptr) return;
    view->visible = GetArgBool(args, 2);
    view->portX = GetArgInt32(args, 3);
    view->portY = GetArgInt32(args, 4);
    view->portWidth = GetArgInt32(args, 5);
    view->portHeight = GetArgInt32(args, 6);
}

// Returns five numbers in the order visible, x, y, width, height, the same order the setter takes
// them in. A missing view still gives an array of five zeros, so a script can index the answer
// without checking it first.
void F_RoomGetViewport(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    double items[5] = {0, 0, 0, 0, 0};
    if (const RoomView* view = ViewArg(args)) {
        items[0] = view->visible ? 1 : 0;
        items[1] = view->portX;
        items[2] = view->portY;
        items[3] = view->portWidth;
        items[4] = view->portHeight;
    }
    NewArrayValue(&result, 5, items);
}

// The answer -1 has two causes: the view is missing, or it exists and has no camera.
void F_RoomGetCamera(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const RoomView* view = ViewArg(args);
    SetReal(result, view != nullptr ? view->cameraId : -1);
}

// The id is stored as given, without a look at whether such a camera exists.
void F_RoomSetCamera(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (RoomView* view = ViewArg(args)) view->cameraId = GetArgInt32(args, 2);
}

void F_RoomAdd(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, Room_Add()); }

// The copy's cameras are its own: they lose the room-camera mark so that
// ending a room does not free them.
void F_RoomDuplicate(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int32_t index = Room_Duplicate(GetArgInt32(args, 0));
    // The index is returned before the copy is looked up, so the script gets Room_Duplicate's
    // answer even when no room is found under it.
    SetReal(result, index);
    const CRoom* copy = Room_Data(index);
    if (copy == nullptr) return;
    // The room is only read here: its views hold camera ids, and the mark is changed on the camera
    // objects the manager hands out. An id of -1 means no camera, and an id the manager does not
    // know is skipped.
    for (const RoomView& view : copy->views) {
        if (view.cameraId == -1) continue;
        if (CCamera* camera = CameraManager_GetCamera(view.cameraId)) camera->roomCamera = 0;
    }
}

// Unlike the setters above, a failure here is raised as an error instead of being passed over.
void F_RoomAssign(RValue&, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (!Room_Assign(GetArgInt32(args, 0), GetArgInt32(args, 1))) RaiseRuntimeError("Error assigning a room.");
}

void F_RoomInstanceAdd(RValue& result, CInstance*, CInstance*, int32_t, RValue* args)
{
    CRoom* room = RoomArg(args);
    SetReal(result, room != nullptr ? room->AddInstanceDefinition(GetArgReal(args, 1), GetArgReal(args, 2), GetArgInt32(args, 3)) : -1);
}

// Kept for old games: the definitions stay as they are.
void F_RoomInstanceClear(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

}  // namespace

// The handlers ignore the argument count they are given, so the count registered here must cover
// the highest argument they read. F_RoomSetViewport reads up to argument 6 and is registered with
// 7; reading one more argument means raising the number too.
void InitRoomFunctions()
{
    RegisterBuiltinFunction("room_exists", F_RoomExists, 1, 0);
    RegisterBuiltinFunction("room_get_name", F_RoomGetName, 1, 0);
    RegisterBuiltinFunction("room_set_width", F_RoomSetInt<&CRoom::width>, 2, 0);
    RegisterBuiltinFunction("room_set_height", F_RoomSetInt<&CRoom::height>, 2, 0);
    RegisterBuiltinFunction("room_set_caption", F_RoomSetCaption, 2, 0);
    RegisterBuiltinFunction("room_set_persistent", F_RoomSetFlag<&CRoom::persistent>, 2, 0);
    RegisterBuiltinFunction("room_set_background_color", F_RoomSetBackgroundColour, 3, 0);
    RegisterBuiltinFunction("room_set_background_colour", F_RoomSetBackgroundColour, 3, 0);
    RegisterBuiltinFunction("room_set_view_enabled", F_RoomSetFlag<&CRoom::viewsEnabled>, 2, 0);
    // The flag is tested once, at registration, so it must have its final value before this
    // function runs.
    if (GameVersion2Flag) {
        RegisterBuiltinFunction("room_set_viewport", F_RoomSetViewport, 7, 0);
        RegisterBuiltinFunction("room_get_viewport", F_RoomGetViewport, 2, 0);
        RegisterBuiltinFunction("room_get_camera", F_RoomGetCamera, 2, 0);
        RegisterBuiltinFunction("room_set_camera", F_RoomSetCamera, 3, 0);
    }
    RegisterBuiltinFunction("room_add", F_RoomAdd, 0, 0);
    RegisterBuiltinFunction("room_duplicate", F_RoomDuplicate, 1, 0);
    RegisterBuiltinFunction("room_assign", F_RoomAssign, 2, 0);
    RegisterBuiltinFunction("room_instance_add", F_RoomInstanceAdd, 4, 0);
    RegisterBuiltinFunction("room_instance_clear", F_RoomInstanceClear, 1, 0);
}
