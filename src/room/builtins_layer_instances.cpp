// Layer built-ins that touch instances and elements: layer depth changes,
// moving elements between layers, instances on layers, switching a layer's
// instances on and off, and drawing single tiles and tilemaps.
#include <climits>
#include <cstdio>

#include "core/object_base.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_lifecycle.h"
#include "game/object_definitions.h"
#include "room/builtins_layer_common.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_draw_view.h"
#include "sprite/background.h"
#include "sprite/background_table.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

using namespace layer_builtins;

namespace {

// Script functions that find a layer or element in the target room and then move, query, switch or
// draw what it holds. Handlers write a default result first, then check the argument count, then
// resolve their ids, so an early return leaves the script with that default. An instance's place
// is recorded twice, as an element linked into a layer's list and as layerId plus kInstOnLayer on
// the instance, and the two have to agree. Depth re-sorting and activation changes are queued for
// later rather than finished here. F_LayerDepth has external linkage and is not bound by
// RegisterLayerInstanceBuiltins.
constexpr int32_t kLayerFirstInstanceId = 100000;  // integers above this name instances

// Gives null both for a null element and for an element of another type, so a walk over a mixed
// layer list needs one test to skip what it cannot use. The cast relies on the type tag having
// been checked first.
InstanceElement* AsInstanceElement(LayerElement* e)
{
    return e && e->type == kElementInstance ? static_cast<InstanceElement*>(e) : nullptr;
}

bool IsDeactivated(const CInstance* i) { return (i->flags & kInstDeactivated) != 0; }

// The depth a script-called draw uses: the calling instance's.
float CallerDepth(CInstance* self)
{
    // The kind tag is read through the base type before depth is touched, because the caller may
    // be an object that is not an instance. Such a caller, or none, draws at depth 0.
    const auto* object = reinterpret_cast<QvObjectBase*>(self);
    return object && object->kindTag == OBJECT_KIND_INSTANCE ? self->depth : 0.0f;
}

// Script-called draws are not culled to a view.
constexpr DrawRect kWholePlane{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// Relinks the element under the target layer and, for an instance element, updates the instance's
// own record of its layer. The result is -1 on every path, success included.
void F_LayerElementMove(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_element_move() - takes two parameters")) return;
    const int32_t elementId = GetArgInt32(args, 0);
    const int32_t layerId = GetArgInt32(args, 1);
    CRoom* room = GetTargetRoom();
    if (!room) {
        Notice("layer_element_move() - room is invalid\n");
        return;
    }
    LayerElement* e = FindElementById(room, elementId);
    if (!e) {
        Notice("layer_element_move() - can't find specified element\n");
        return;
    }
    RoomLayer* target = FindLayerById(room, layerId);
    if (!target) {
        Notice("layer_element_move() - can't find target layer\n");
        return;
    }
    // Returning before the unlink keeps the element at its present position in the list.
    if (e->layer == target) return;
    // The old layer stays, even when it is automatic and now empty.
    if (e->layer) e->layer->elements.Unlink(e);
    InstanceElement* ie = AsInstanceElement(e);
    if (ie && ie->instance) {
        // F_LayerHasInstance answers from this copy of the id and this flag, not from the list, so
        // without the update it would still report the old layer.
        ie->instance->layerId = target->id;
        ie->instance->flags |= kInstOnLayer;
    }
    LayerElement_InsertSorted(room, target, e, false);
    // This call is handed only the room and the instance, so the list link and the layer id are
    // settled before it runs.
    if (ie && ie->instance) LayerElement_PlaceInstance(room, ie->instance);
}

void F_LayerGetElementLayer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
    const int32_t id = GetArgInt32(args, 0);
    CRoom* room = GetTargetRoom();
    if (!room) {
        Notice("layer_get_element_layer() - room is invalid\n");
        return;
    }
    LayerElement* e = FindElementById(room, id);
    if (!e) {
        Notice("layer_get_element_layer() - can't find specified element\n");
        return;
    }
    // An element can be found by id while its layer pointer is null, and the id read below would
    // then dereference null.
    if (!e->layer) {
        Notice("layer_get_element_layer() - element is not on a valid layer\n");
        return;
    }
    SetReal(result, e->layer->id);
}

void F_LayerGetElementType(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
    const int32_t id = GetArgInt32(args, 0);
    CRoom* room = GetTargetRoom();
    if (!room) {
        Notice("layer_get_element_type() - room is invalid\n");
        return;
    }
    LayerElement* e = FindElementById(room, id);
    if (!e) {
        Notice("layer_get_element_type() - can't find specified element\n");
        return;
    }
    // The type tag goes out as its plain number, so renumbering the element type constants would
    // change what scripts see.
    SetReal(result, e->type);
}

void F_LayerInstanceGetInstance(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 1, "layer_instance_get_instance() - wrong number of arguments")) return;
    // Two failure values are in use: -1 for a wrong argument count, and -4 once the count is right
    // but the id names no instance element.
    SetReal(result, -4.0);
    // The id is read from the element, not through its instance pointer, so it also answers for
    // elements built by AddInstanceToStoredRoom, which fills in only the id.
    if (auto* e = static_cast<InstanceElement*>(ArgElement(GetTargetRoom(), args, 0, kElementInstance)))
        SetReal(result, e->instanceId);
}

// In a room that is not running: the instance's element moves to the layer
// and goes live when that room starts.
void AddInstanceToStoredRoom(CRoom* room, RoomLayer* layer, int32_t instanceId)
{
    if (InstanceElement* old = FindInstanceElement(room, instanceId)) {
        RoomLayer* mapped = old->layer ? FindLayerById(room, old->layer->id) : nullptr;
        // The layer is looked up again by id and compared by pointer, so the old element is
        // removed only when the room's layer of that id is the very one the element points to.
        if (mapped && mapped == old->layer) {
            RemoveElementById(room, old->id, true, false);
        } else if (mapped) {
            char line[128];
            std::snprintf(line, sizeof line, "Layer system integrity compromised, instance %d not on layer %d\n",
                          instanceId, mapped->id);
            Notice(line);
        }
    }
    auto* e = ElementPool_Take<InstanceElement>();
    e->instanceId = instanceId;
    e->id = NewElementId();
    LayerElement_InsertSorted(room, layer, e, false);
}

// Takes one of two routes: a room that is not running only gets an element carrying the id, while
// the running room has its live instance taken off one layer and put on another. The result stays
// -1 on both.
void F_LayerAddInstance(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_add_instance() - wrong number of arguments")) return;
    CRoom* room = GetTargetRoom();
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        RaiseRuntimeError("layer_add_instance() - could not find specified layer in current room");
        return;
    }
    const int32_t id = GetArgInt32(args, 1);
    // This test comes before the instance lookup because the stored route needs no live instance;
    // the id is recorded there without being checked.
    if (!IsCurrentRoom(room)) {
        AddInstanceToStoredRoom(room, layer, id);
        return;
    }
    CInstance* instance = FindInstanceById(id);
    if (!instance) {
        RaiseRuntimeError("layer_add_instance() - could not find specified instance");
        return;
    }
    // Removal comes first so that the instance is not listed on two layers at once.
    RemoveInstanceFromLayer(room, instance);
    AddInstanceToLayer(room, layer, instance);
}

// An exact object index matches without the definition; the ancestor search runs only when the
// instance has an object pointer, so a null one leaves just the index test.
bool IsOrInherits(const CInstance* instance, int32_t object)
{
    return instance->i_objindex == object || (instance->object && Object_HasAncestor(instance->object, object));
}

void F_LayerHasInstance(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_has_instance() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t value = GetArgInt32(args, 1);
    // One argument serves two kinds of query, and the bound is inclusive: 100000 is looked up as
    // an instance id, while 99999 is taken as an object index.
    if (value >= kLayerFirstInstanceId) {
        CInstance* instance = FindInstanceById(value);
        if (!instance) {
            Notice("layer_has_instance() - could not find specified instance\n");
            return;
        }
        // The stored layerId counts only while kInstOnLayer is set, so both are tested.
        if ((instance->flags & kInstOnLayer) && instance->layerId == layer->id) SetReal(result, 1.0);
        return;
    }
    // The object query stops at the first match. Elements with no instance pointer are skipped,
    // and a walk without a match leaves -1, not 0.
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        InstanceElement* ie = AsInstanceElement(e);
        if (!ie || !ie->instance) continue;
        if (IsOrInherits(ie->instance, value)) {
            SetReal(result, 1.0);
            return;
        }
    }
}

void F_InstanceDeactivateLayer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CountIs(argc, 1, "instance_deactivate_layer() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) return;
    // IsDeactivated instances sit at the tail: the walk ends at the first one.
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        InstanceElement* ie = AsInstanceElement(e);
        if (!ie || !ie->instance) continue;
        // With A and B active and C deactivated, in that order, A and B are queued and the walk
        // ends at C. Elements that are not instances are passed over and do not end it.
        if (IsDeactivated(ie->instance)) break;
        Instance_QueueActivation(ie->instance, true);
    }
}

void F_InstanceActivateLayer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CountIs(argc, 1, "instance_activate_layer() - wrong number of arguments")) return;
    RoomLayer* layer = ArgLayer(GetTargetRoom(), args, 0);
    if (!layer) return;
    // Mirrors the deactivating walk from the other end: with A active and B and C deactivated, C
    // and then B are queued and A ends the walk. Code that links instances into a layer must keep
    // active ones ahead of deactivated ones, or both walks stop too early.
    for (LayerElement* e = layer->elements.tail; e; e = e->prev) {
        InstanceElement* ie = AsInstanceElement(e);
        if (!ie || !ie->instance) continue;
        if (!IsDeactivated(ie->instance)) break;
        Instance_QueueActivation(ie->instance, false);
    }
}

void F_DrawTile(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 5, "draw_tile() - wrong number of arguments")) return;
    const int32_t tilesetIndex = GetArgInt32(args, 0);
    const uint32_t tile = GetArgUInt32(args, 1);
    const int32_t frame = GetArgInt32(args, 2);
    const float x = GetArgFloat(args, 3);
    const float y = GetArgFloat(args, 4);
    const CBackground* tileset = Background_Data(tilesetIndex);
    if (!tileset) {
        Notice("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    // Only the index bits are compared, so other bits set in the tile value cannot fail the test.
    // With a tileCount of 16, index 15 is drawn and 16 is refused; the draw call below still
    // receives the whole value.
    if (static_cast<int32_t>(tile & kTileIndexMask) >= tileset->tileCount) {
        Notice("draw_tile() - tile index outside tile set count\n");
        return;
    }
    Tile_DrawOne(*tileset, tile, frame, x, y, CallerDepth(self));
}

void F_DrawTilemap(RValue& result, CInstance* self, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 3, "draw_tilemap() - wrong number of arguments")) return;
    auto* map = static_cast<TilemapElement*>(ArgElement(GetTargetRoom(), args, 0, kElementTilemap));
    const float x = GetArgFloat(args, 1);
    const float y = GetArgFloat(args, 2);
    if (!map) {
        Notice("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    // An unknown element only gets a notice, but a tilemap without cell data raises a runtime
    // error, since there is nothing to draw from.
    if (!map->cells) {
        RaiseRuntimeError("draw_tilemap() - tilemap element corrupted");
        return;
    }
    DrawTilemapElement(kWholePlane, nullptr, map, x, y, CallerDepth(self));
}

}  // namespace

// layer_depth: the layer moves, and its instances take the new depth and are
// queued for the depth pass (they already sit on a layer of that depth).
void F_LayerDepth(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, -1.0);
    if (!CountIs(argc, 2, "layer_depth() - wrong number of parameters")) return;
    CRoom* room = GetTargetRoom();
    if (!room) return;
    RoomLayer* layer = ArgLayer(room, args, 0);
    if (!layer) {
        Notice("layer_depth() - can't find specified layer\n");
        return;
    }
    const int32_t depth = GetArgInt32(args, 1);
    // An unchanged depth ends here, so no instance is queued for a needless re-sort.
    if (depth == layer->depth) return;
    // The walk below goes through the same layer pointer after the move, so moving must keep the
    // layer object and its element list intact.
    MoveLayerToDepth(room, layer, depth, false);
    for (LayerElement* e = layer->elements.head; e; e = e->next) {
        InstanceElement* ie = AsInstanceElement(e);
        if (!ie || !ie->instance) continue;
        // The layer's depth is an integer and the instance's a float, which is exact up to
        // 16777216 in magnitude; 16777217 would be stored as 16777216.
        ie->instance->depth = static_cast<float>(depth);
        InstanceQueue_AppendUnique(&DepthResortQueue, ie->instance);
    }
}

void RegisterLayerInstanceBuiltins()
{
    Register("layer_element_move", F_LayerElementMove);
    Register("layer_get_element_layer", F_LayerGetElementLayer);
    Register("layer_get_element_type", F_LayerGetElementType);
    Register("layer_instance_get_instance", F_LayerInstanceGetInstance);
    Register("layer_add_instance", F_LayerAddInstance);
    Register("layer_has_instance", F_LayerHasInstance);
    Register("instance_activate_layer", F_InstanceActivateLayer);
    Register("instance_deactivate_layer", F_InstanceDeactivateLayer);
    Register("draw_tile", F_DrawTile);
    Register("draw_tilemap", F_DrawTilemap);
}
