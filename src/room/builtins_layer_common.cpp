/*
 * Checks arguments, finds layers and elements and builds array results for the layer built-in
 * handlers, and registers the whole family. A handler passes argc through a count check, then
 * resolves its arguments against the target room; a null layer or element is a miss it must handle
 * itself. RegisterLayerBuiltins runs the registrars of the parts one after another.
 */
#include "room/builtins_layer_common.h"

#include "core/console.h"
#include "game/run_state.h"
#include "room/builtins_layer.h"
#include "room/builtins_layer_tilemap.h"
#include "room/layer_operations.h"
#include "room/room.h"
#include "vm/arg_getters.h"
#include "core/array_ref.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace layer_builtins {

bool CountIs(int32_t argc, int32_t count, const char* message)
{
    if (argc == count) return true;
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    RaiseRuntimeError("%s", message);
    return false;
}

bool CountIsNamed(int32_t argc, int32_t count, const char* name)
{
    if (argc == count) return true;
    RaiseRuntimeError("%s() - wrong number of arguments", name);
    return false;
}

RoomLayer* ArgLayer(CRoom* room, RValue* args, int i)
{
    // Lets callers pass the result of GetTargetRoom without testing it.
    if (!room) return nullptr;
    if (ArgValue(args, i).Kind() == VALUE_STRING) return FindLayerByName(room, GetArgString(args, i));
    return FindLayerById(room, GetArgInt32(args, i));
}

LayerElement* ArgElement(CRoom* room, RValue* args, int i, int32_t type)
{
    const int32_t id = GetArgInt32(args, i);
    if (!room) return nullptr;
    LayerElement* e = FindElementById(room, id);
    return e && e->type == type ? e : nullptr;
}

bool FirstWithIdIs(const RoomLayer* layer, int32_t id, int32_t type)
{
    for (const LayerElement* e = layer->elements.head; e; e = e->next)
        if (e->id == id) return e->type == type;
    return false;
}

void DestroyElement(RValue& result, int32_t argc, RValue* args, const char* countMessage)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, countMessage)) return;
    const int32_t id = GetArgInt32(args, 0);
    if (CRoom* room = GetTargetRoom()) RemoveElementById(room, id, true, false);
}

bool IsCurrentRoom(const CRoom* room) { return room != nullptr && room == g_RunState.currentRoom; }

void Notice(const char* text)
{
    if (DebugConsole) DebugConsole->Output("%s", text);
}

void SetRealArray(RValue& result, const int32_t* values, int32_t count)
{
    // The old value is released before its fields are overwritten, since the new array pointer
    // would otherwise replace what it still refers to.
    ReleaseValue(&result);
    result.arr = NewArrayObject();
    result.flags = 0;
    result.kind = VALUE_ARRAY;
    // Sized before the items are written; a count of 0 leaves an empty array.
    ArrayOps_Resize(result.arr, count);
    for (int32_t k = 0; k < count; ++k) {
        RValue* item = Array_GetItemPtr(result.arr, k);
        item->real = values[k];
        item->flags = 0;
        item->kind = VALUE_REAL;
    }
}

// The -1 accepts any argument count, so handlers have to check argc themselves.
void Register(const char* name, BuiltinFunctionHandler handler) { RegisterBuiltinFunction(name, handler, -1, 0); }

}  // namespace layer_builtins

void RegisterLayerBuiltins()
{
    RegisterLayerCoreBuiltins();
    RegisterLayerInstanceBuiltins();
    RegisterLayerBackgroundBuiltins();
    RegisterLayerSpriteBuiltins();
    RegisterLayerTilemapBuiltins();
    RegisterLayerTileBuiltins();
    RegisterLayerSequenceBuiltins();
    RegisterLayerTilesetBuiltins();
}
