/*
 * Keeps a room's depth-ordered layer list, the element list inside each layer and the id maps
 * beside them in step with one another. An element is normally taken from the pool, given an id,
 * inserted into a layer and the maps, and then made live, which ties it to its instance, tiles or
 * sequence; removal undoes this before the pool gets it back. An instance mirrors its placement in
 * kInstOnLayer and layerId, so code that moves or drops an instance element must update both
 * sides. For a new room, BuildRoomLayers copies the definition first, and
 * AttachAllInstancesToLayers later makes the elements live and places the remaining instances.
 * Removed layers and elements return to pools, so pointers to them must not be used afterwards.
 */
#include "room/layer_operations.h"

#include <cmath>
#include <cstring>
#include <new>
#include <unordered_set>

#include "core/console.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_access.h"
#include "game/run_state.h"
#include "gfx/effect_instance.h"
#include "room/layer_pools.h"
#include "room/room.h"
#include "room/room_table.h"
#include "sequence/sequence_events.h"
#include "room/tilemap.h"
#include "sequence/sequence_tables.h"

LayerInstanceServices g_LayerInstanceServices;

namespace {

// The return type is that of the entry's value, so a missing key can answer with a null pointer of
// the right type. It therefore suits only maps that hold pointers.
template <class Map>
auto Lookup(const Map& map, int32_t key) -> decltype(map.Find(key)->value)
{
    auto* e = map.Find(key);
    return e ? e->value : nullptr;
}

// Empties a map, keeping the given capacity.
template <class Map>
void Remake(Map& map, int32_t capacity)
{
    // The map is destroyed and rebuilt in the same storage, so its address inside the room stays
    // the same while entries found earlier become invalid.
    map.~Map();
    new (&map) Map(capacity);
}

// Truncation toward zero (-5.5 gives -5), saturating; NaN gives 0.
int32_t DepthOf(float depth)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it, so it
    // is tested first.
    if (std::isnan(depth)) return 0;
    // The constant rounds to 2147483648 as a float. The next smaller float is 2147483520, so
    // whatever passes both range tests fits an int32_t.
    if (depth >= 2147483647.0f) return INT32_MAX;
    if (depth <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(depth);
}

// An instance element whose instance pointer is still null matches neither value of `deactivated`.
// It thus counts neither as part of the leading active run nor as something to move to the end.
bool IsInstanceOf(const LayerElement* e, bool deactivated)
{
    if (e->type != kElementInstance) return false;
    const CInstance* i = static_cast<const InstanceElement*>(e)->instance;
    return i && ((i->flags & kInstDeactivated) != 0) == deactivated;
}

// Touches the list only: the layerMap entry stays, which lets MoveLayerToDepth relink a layer
// without registering it again. A caller that drops the layer for good must deal with the map
// itself. Both links are cleared, so a neighbour needed later must be read beforehand.
void UnlinkLayer(CRoom* room, RoomLayer* l)
{
    auto& list = room->layers;
    if (l->prev) l->prev->next = l->next;
    else list.head = l->next;
    if (l->next) l->next->prev = l->prev;
    else list.tail = l->prev;
    l->next = l->prev = nullptr;
    --list.count;
}

// Links before `before`, or at the tail for null.
void LinkLayerBefore(CRoom* room, RoomLayer* l, RoomLayer* before)
{
    auto& list = room->layers;
    if (!before) {
        l->prev = list.tail;
        l->next = nullptr;
        if (list.tail) list.tail->next = l;
        else list.head = l;
        list.tail = l;
    } else {
        l->next = before;
        l->prev = before->prev;
        if (before->prev) before->prev->next = l;
        else list.head = l;
        before->prev = l;
    }
    ++list.count;
}

// Links after `after`, or at the head for null.
void LinkLayerAfter(CRoom* room, RoomLayer* l, RoomLayer* after)
{
    // When `after` is the tail, or the list is empty, the argument is null and the layer is linked
    // at the tail, which is the right place in both cases.
    LinkLayerBefore(room, l, after ? after->next : room->layers.head);
}

// The room's one-entry cache holds a bare pointer. It has to be cleared before an element goes
// back to the pool, or FindElementById would read the id of an element that is no longer in the
// room.
void ForgetCachedElement(CRoom* room, const LayerElement* e)
{
    if (room->lastElement == e) room->lastElement = nullptr;
}

// The automatic layer of the depth, made when missing.
RoomLayer* AutoLayerForDepth(CRoom* room, int32_t depth)
{
    for (RoomLayer* l = room->layers.head; l; l = l->next) {
        // Layers are in ascending depth, so the first deeper one ends the search. A non-automatic
        // layer of the same depth is passed over.
        if (l->depth > depth) break;
        if (l->depth == depth && l->automatic) return l;
    }
    return CreateAutoLayer(room, depth);
}

// The layer an instance not yet on a layer belongs to.
RoomLayer* LayerForInstance(CRoom* room, CInstance* instance)
{
    // A stored layer id wins over the depth. If no such layer exists in this room, the depth
    // decides after all.
    if (instance->layerId != -1)
        if (RoomLayer* l = FindLayerById(room, instance->layerId)) return l;
    return AutoLayerForDepth(room, DepthOf(instance->depth));
}

// Makes an unlinked copy of a definition's element for BuildRoomLayers, which then supplies the id
// and inserts it. Null means there is nothing to copy (an unknown type, a background without data,
// or legacy tiles with neither source nor blocks), and the caller skips that element.
LayerElement* CopyElement(const LayerElement* from)
{
    switch (from->type) {
    case kElementBackground: {
        auto* f = static_cast<const BackgroundElement*>(from);
        if (!f->data) return nullptr;
        auto* e = ElementPool_Take<BackgroundElement>();
        e->data = std::make_unique<LayerBackgroundData>(*f->data);
        return e;
    }
    case kElementInstance: {
        auto* e = ElementPool_Take<InstanceElement>();
        e->instanceId = static_cast<const InstanceElement*>(from)->instanceId;
        return e;
    }
    case kElementLegacyTiles: {
        auto* f = static_cast<const LegacyTileElement*>(from);
        if (!f->source && !f->blocks.head) return nullptr;
        auto* e = ElementPool_Take<LegacyTileElement>();
        if (f->source) {
            std::vector<const uint8_t*> records;
            for (int32_t i = 0; i < f->source->count; ++i) records.push_back(f->source->Record(i));
            e->source = LegacyTileSource::Copy(records.data(), f->source->count);
        }
        e->tileCount = f->tileCount;
        for (const LegacyTileBlock* b = f->blocks.head; b; b = b->next) {
            LegacyTileBlock* c = ElementPool_TakeBlock();
            // The whole tile array is copied whatever its fill; count says how many entries are in
            // use.
            std::memcpy(static_cast<void*>(c->tiles), b->tiles, sizeof c->tiles);
            c->count = b->count;
            c->prev = e->blocks.tail;
            if (e->blocks.tail) e->blocks.tail->next = c;
            else e->blocks.head = c;
            e->blocks.tail = c;
            ++e->blocks.count;
        }
        e->live = 1;
        return e;
    }
    case kElementSprite: {
        auto* f = static_cast<const SpriteElement*>(from);
        auto* e = ElementPool_Take<SpriteElement>();
        e->spriteIndex = f->spriteIndex;
        e->imageIndex = f->imageIndex;
        e->imageSpeed = f->imageSpeed;
        e->speedType = f->speedType;
        e->xScale = f->xScale;
        e->yScale = f->yScale;
        e->angle = f->angle;
        e->blend = f->blend;
        e->alpha = f->alpha;
        e->x = f->x;
        e->y = f->y;
        // The sequence head starts at the image index, not at the head position of the element
        // being copied.
        e->sequenceHead = f->imageIndex;
        return e;
    }
    case kElementTilemap: {
        auto* f = static_cast<const TilemapElement*>(from);
        auto* e = ElementPool_Take<TilemapElement>();
        e->tilesetIndex = f->tilesetIndex;
        e->x = f->x;
        e->y = f->y;
        e->width = f->width;
        e->height = f->height;
        e->frame = f->frame;
        if (f->cells && f->width > 0 && f->height > 0) {
            e->cells = TilemapCells_Alloc(f->width, f->height);
            // The sizes are widened before multiplying, so a large map does not overflow 32-bit
            // arithmetic. Cells are copied only when they exist and both sizes are positive.
            std::memcpy(e->cells, f->cells, size_t(f->width) * size_t(f->height) * sizeof(TileData));
        }
        return e;
    }
    case kElementParticleSystem: {
        auto* e = ElementPool_Take<ParticleSystemElement>();
        // Only the id is copied, so the copy refers to the same particle system.
        e->systemId = static_cast<const ParticleSystemElement*>(from)->systemId;
        return e;
    }
    case kElementTile: {
        auto* f = static_cast<const TileElement*>(from);
        auto* e = ElementPool_Take<TileElement>();
        // The assignment below overwrites the shared base part too. Saving and restoring it keeps
        // the links, id, layer and live state the pool gave; otherwise the copy would point into
        // the definition's element list.
        LayerElement head = *e;
        *e = *f;
        static_cast<LayerElement&>(*e) = head;
        return e;
    }
    case kElementSequence: {
        auto* f = static_cast<const SequenceElement*>(from);
        auto* e = ElementPool_Take<SequenceElement>();
        // The base part is preserved as for tiles. A sequenceInstanceId taken over by the
        // assignment is replaced when InitLayerElement starts the copy's own sequence instance.
        LayerElement head = *e;
        *e = *f;
        static_cast<LayerElement&>(*e) = head;
        e->changeFlags = 0;
        return e;
    }
    default: return nullptr;
    }
}

}  // namespace

// ---- layers -------------------------------------------------------------------

RoomLayer* CreateNamedLayer(CRoom* room, int32_t depth, const char* name)
{
    // With a null room the layer is returned unlinked and unregistered, and the caller can insert
    // it later with RoomLayer_InsertByDepth.
    RoomLayer* l = ElementPool_TakeLayer();
    l->id = NewLayerId();
    l->depth = depth;
    l->name = LayerText_Copy(name);
    if (room) RoomLayer_InsertByDepth(room, l);
    return l;
}

RoomLayer* CreateAutoLayer(CRoom* room, int32_t depth)
{
    RoomLayer* l = CreateNamedLayer(room, depth, nullptr);
    l->automatic = 1;
    return l;
}

void RoomLayer_InsertByDepth(CRoom* room, RoomLayer* layer)
{
    if (!room || !layer) return;
    // Skipping equal depths puts the new layer behind those already there: 100 inserted into 0,
    // 100, 200 lands just before 200. Searches that take the first layer of a depth therefore keep
    // finding the older one.
    RoomLayer* before = room->layers.head;
    while (before && before->depth <= layer->depth) before = before->next;
    LinkLayerBefore(room, layer, before);
    room->layerMap.Insert(layer->id, layer);
}

void DestroyLayerById(CRoom* room, int32_t id)
{
    RoomLayer* layer = FindLayerById(room, id);
    // The mark stops a nested call for the same layer, which can arise when removing an element
    // runs destroy code through the instance hook.
    if (!layer || layer->beingDestroyed) return;
    layer->beingDestroyed = 1;
    while (LayerElement* e = layer->elements.head) RemoveElement(room, layer, e, true);
    UnlinkLayer(room, layer);
    room->layerMap.Remove(id);
    ElementPool_GiveLayer(layer);
}

// Changes the depth and relinks the layer only when its neighbours no longer fit. With `merge`, an
// automatic layer moving deeper may be absorbed by another automatic layer and returned to the
// pool, so callers must not use `layer` after such a call.
void MoveLayerToDepth(CRoom* room, RoomLayer* layer, int32_t depth, bool merge)
{
    if (!room || !layer || layer->depth == depth) return;
    const int32_t old = layer->depth;
    layer->depth = depth;
    if (depth < old) {
        // Moving to a smaller depth places the layer in front of those already at that depth. With
        // 10, 20, 30, moving the last to 20 walks back past 20 and stops at 10, giving 10, moved
        // 20, old 20. No merge is considered in this direction.
        RoomLayer* after = layer->prev;
        while (after && after->depth >= depth) after = after->prev;
        if (after == layer->prev) return;
        UnlinkLayer(room, layer);
        LinkLayerAfter(room, layer, after);
        return;
    }
    // Moving to a greater depth places the layer behind its equals: with 10, 20, 30, moving the
    // first to 20 passes the old 20 and links before 30. If the first deeper layer is already the
    // direct neighbour, the position is right and only the depth changes.
    for (RoomLayer* n = layer->next; n; n = n->next) {
        if (n->depth > depth) {
            if (layer->next == n) return;
            UnlinkLayer(room, layer);
            LinkLayerBefore(room, layer, n);
            return;
        }
        if (n->depth == depth && merge && n->automatic && layer->automatic) {
            LayerElementList& from = layer->elements;
            // Elements keep their ids through the merge, so the element maps stay valid. Only the
            // back pointers and the instances' layer ids must follow to the surviving layer.
            for (LayerElement* e = from.head; e; e = e->next) {
                e->layer = n;
                if (e->type == kElementInstance)
                    if (CInstance* i = static_cast<InstanceElement*>(e)->instance) i->layerId = n->id;
            }
            LayerElementList& to = n->elements;
            // The whole chain is hooked onto the end of the target list in one step, and the
            // counters are added to match. An empty source must be skipped, or the target's tail
            // would become null.
            if (from.head) {
                if (to.tail) {
                    to.tail->next = from.head;
                    from.head->prev = to.tail;
                } else {
                    to.head = from.head;
                }
                to.tail = from.tail;
                to.count += from.count;
                to.animated += from.animated;
                to.instances += from.instances;
            }
            // The list is emptied before the layer goes to the pool, so the elements just handed
            // over are no longer reachable through it.
            from = LayerElementList{};
            // The target's deactivated instances now sit ahead of the appended elements and have
            // to go to the end again.
            LayerElement_MoveDeactivatedToEnd(n);
            UnlinkLayer(room, layer);
            room->layerMap.Remove(layer->id);
            ElementPool_GiveLayer(layer);
            return;
        }
    }
    // No deeper layer was found, so the layer belongs at the tail.
    if (room->layers.tail == layer) return;
    UnlinkLayer(room, layer);
    LinkLayerBefore(room, layer, nullptr);
}

// ---- elements -----------------------------------------------------------------

LayerElement* FindElementById(CRoom* room, int32_t id, RoomLayer** layerOut)
{
    if (!room) return nullptr;
    // Repeated lookups of one id are answered from the last result without the map. A failed
    // lookup stores null, so the next call searches the map again.
    LayerElement* e = room->lastElement;
    if (!e || e->id != id) {
        e = Lookup(room->elementMap, id);
        room->lastElement = e;
    }
    if (layerOut) *layerOut = e ? e->layer : nullptr;
    return e;
}

InstanceElement* FindInstanceElement(CRoom* room, int32_t instanceId)
{
    if (!room) return nullptr;
    // The cast holds because only instance elements are ever put into this map; new code must keep
    // it so.
    return static_cast<InstanceElement*>(Lookup(room->instanceElementMap, instanceId));
}

int32_t LayerGetInstanceId(CRoom* room, int32_t instanceId)
{
    const InstanceElement* e = FindInstanceElement(room, instanceId);
    return e ? e->instanceId : -1;
}

// Links an element at its place in the layer and registers it in the maps. The element must
// already have its id, and an instance element its instanceId, since these are the keys.
void LayerElement_InsertSorted(CRoom* room, RoomLayer* layer, LayerElement* element, bool append)
{
    if (!room || !layer || !element) return;
    LayerElementList& list = layer->elements;
    if (append) {
        list.Append(element);
    } else if (element->type == kElementInstance) {
        list.PushFront(element);
    } else {
        // Finds the end of the leading run of active instances. In A1, A2, background, D1, a new
        // sprite goes after A2, ahead of the background. Instance elements not yet tied to an
        // instance end the run, so before room start a new element goes to the front.
        LayerElement* last = nullptr;
        for (LayerElement* e = list.head; e && IsInstanceOf(e, false); e = e->next) last = e;
        list.InsertAfter(last, element);
    }
    element->layer = layer;
    room->elementMap.Insert(element->id, element);
    if (element->type == kElementInstance)
        room->instanceElementMap.Insert(static_cast<InstanceElement*>(element)->instanceId, element);
}

int32_t AddElementToLayer(CRoom* room, RoomLayer* layer, LayerElement* element, bool makeLive)
{
    if (!room || !layer || !element) return -1;
    // An id the element already had is replaced. BuildRoomLayers calls LayerElement_InsertSorted
    // directly because it must keep the definition's ids.
    element->id = NewElementId();
    LayerElement_InsertSorted(room, layer, element, false);
    if (makeLive) InitLayerElement(room, layer, element);
    return element->id;
}

int32_t AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* element, bool makeLive, bool automaticOnly)
{
    if (!room || !element) return -1;
    RoomLayer* found = nullptr;
    for (RoomLayer* l = room->layers.head; l && l->depth <= depth; l = l->next) {
        if (l->depth == depth && (l->automatic || !automaticOnly)) {
            found = l;
            break;
        }
    }
    if (!found) {
        // Without automaticOnly, a depth that has no layer is a failure: -1 is returned and the
        // element still belongs to the caller. With it, a missing automatic layer is created.
        if (!automaticOnly) return -1;
        found = CreateAutoLayer(room, depth);
    }
    return AddElementToLayer(room, found, element, makeLive);
}

// Ties an inserted element to what it stands for. If the instance is not found or no sequence
// instance can be made, live stays 0 and a later call can try again.
void InitLayerElement(CRoom* room, RoomLayer* layer, LayerElement* element)
{
    if (!room || !layer || !element || element->live) return;
    switch (element->type) {
    case kElementInstance: {
        auto* ie = static_cast<InstanceElement*>(element);
        CInstance* instance = ie->instanceId >= 0 ? FindInstanceById(ie->instanceId) : nullptr;
        if (!instance) return;
        if ((instance->flags & kInstOnLayer) && instance->layerId != -1) {
            // The instance already has an element elsewhere: that one goes.
            if (RoomLayer* other = FindLayerById(room, instance->layerId)) {
                for (LayerElement* e = other->elements.head; e; e = e->next) {
                    if (e == ie || e->type != kElementInstance || static_cast<InstanceElement*>(e)->instance != instance)
                        continue;
                    other->elements.Unlink(e);
                    room->elementMap.Remove(e->id);
                    ForgetCachedElement(room, e);
                    // The map may still name the element being dropped; it is then pointed at the
                    // surviving one, so lookups by instance id keep working.
                    if (FindInstanceElement(room, ie->instanceId) == e)
                        room->instanceElementMap.Insert(ie->instanceId, ie);
                    ElementPool_GiveElement(e);
                    // The search must stop here, since e is back in the pool and its next link can
                    // no longer be followed.
                    break;
                }
            }
        }
        ie->instance = instance;
        instance->flags |= kInstOnLayer;
        instance->layerId = layer->id;
        break;
    }
    case kElementLegacyTiles: {
        auto* te = static_cast<LegacyTileElement*>(element);
        const int32_t n = te->source ? te->source->count : 0;
        LegacyTileBlock* block = nullptr;
        for (int32_t i = 0; i < n; ++i) {
            // Tile i goes to slot i % kLegacyTilesPerBlock of the newest block, so a fresh block
            // is appended whenever the slot returns to 0, the very first tile included.
            if (i % kLegacyTilesPerBlock == 0) {
                block = ElementPool_TakeBlock();
                block->prev = te->blocks.tail;
                if (te->blocks.tail) te->blocks.tail->next = block;
                else te->blocks.head = block;
                te->blocks.tail = block;
                ++te->blocks.count;
            }
            Tile_FromRecord(block->tiles[i % kLegacyTilesPerBlock],
                            ReadRoomRecord<RoomTileRecord>(te->source->Record(i)));
            ++block->count;
        }
        break;
    }
    case kElementSequence: {
        auto* se = static_cast<SequenceElement*>(element);
        CSequenceInstance* si = Sequence_CreateInstance();
        if (!si) {
            DebugConsole->Output("Couldn't create new sequence instance for layer element\n");
            return;
        }
        SequenceInstance_Start(si, se->sequenceIndex, se->headPosition, se->speedScale);
        room->AddSequenceElementId(se->id);
        // The id is stored before the event runs, so code reached from the event can already get
        // from the element to its sequence instance.
        se->sequenceInstanceId = SequenceInstance_Id(si);
        Sequence_PerformEvent(si, 0, 0);
        break;
    }
    default: break;
    }
    element->live = 1;
}

// Undoes InitLayerElement but leaves the element in its layer and in the maps. The live test makes
// a second call harmless, which matters because ReleaseLayerElements may run before FreeRoomLayers
// removes the same elements.
void LayerElement_Release(CRoom* room, LayerElement* element)
{
    if (!element || !element->live) return;
    switch (element->type) {
    case kElementInstance: {
        auto* ie = static_cast<InstanceElement*>(element);
        // The instance is looked up by id instead of through the stored pointer, so one that no
        // longer exists is not touched.
        if (CInstance* i = FindInstanceById(ie->instanceId)) {
            i->flags &= ~kInstOnLayer;
            i->layerId = -1;
        }
        ie->instance = nullptr;
        break;
    }
    case kElementLegacyTiles: {
        auto* te = static_cast<LegacyTileElement*>(element);
        while (LegacyTileBlock* b = te->blocks.head) {
            // The head moves on before the block goes back, because its next link must not be read
            // afterwards.
            te->blocks.head = b->next;
            ElementPool_GiveBlock(b);
        }
        te->blocks = LegacyTileBlockList{};
        break;
    }
    case kElementSequence: {
        auto* se = static_cast<SequenceElement*>(element);
        if (room) room->RemoveSequenceElementId(se->id);
        if (CSequenceInstance* si = Sequence_FindInstance(se->sequenceInstanceId)) {
            // The event needs the sequence instance to exist still, so it comes before the
            // destruction.
            Sequence_PerformEvent(si, 12, 0);
            Sequence_DestroyInstance(si);
        }
        break;
    }
    default: break;
    }
    element->live = 0;
}

// Takes an element out of the maps, the cache and the layer and returns it to the pool. It never
// destroys the layer, even when that becomes empty; RemoveElementById does so on request.
void RemoveElement(CRoom* room, RoomLayer* layer, LayerElement* element, bool destroyInstance)
{
    if (!room || !layer || !element) return;
    room->elementMap.Remove(element->id);
    ForgetCachedElement(room, element);
    LayerElement_Release(room, element);
    layer->elements.Unlink(element);
    if (element->type == kElementInstance) {
        const int32_t id = static_cast<InstanceElement*>(element)->instanceId;
        // Only this element's own entry: a newer element of the id stays.
        if (FindInstanceElement(room, id) == element) room->instanceElementMap.Remove(id);
        // By this point a live element has been released and its instance no longer carries
        // kInstOnLayer, so a hook that tries to take the instance off its layer finds nothing left
        // to do.
        if (destroyInstance && id != -14 && g_LayerInstanceServices.destroyInstancesOf)
            g_LayerInstanceServices.destroyInstancesOf(id);
    }
    ElementPool_GiveElement(element);  // frees background data, cells and source tiles
}

void RemoveElementById(CRoom* room, int32_t id, bool removeEmptyAutoLayer, bool destroyInstance)
{
    LayerElement* e = FindElementById(room, id);
    if (!e || !e->layer) return;
    // The layer is kept in a local because e is in the pool once RemoveElement returns.
    RoomLayer* layer = e->layer;
    RemoveElement(room, layer, e, destroyInstance);
    if (removeEmptyAutoLayer && layer->automatic && layer->elements.count == 0) DestroyLayerById(room, layer->id);
}

// ---- instances ----------------------------------------------------------------

void AttachInstanceToLayer(CRoom* room, CInstance* instance)
{
    if (!GameVersion2Flag || !room || !instance || (instance->flags & kInstOnLayer)) return;
    AddInstanceToLayer(room, LayerForInstance(room, instance), instance);
}

void AddInstanceToLayer(CRoom* room, RoomLayer* layer, CInstance* instance)
{
    if (!room || !layer || !instance || (instance->flags & kInstOnLayer)) return;
    // An element without an instance may already be waiting for this id, copied from the
    // definition or left by LayerElement_Release. It is reused, so its element id survives.
    InstanceElement* e = FindInstanceElement(room, instance->i_id);
    const bool reused = e != nullptr;
    if (e && e->instance) {
        DebugConsole->Output("Attempting to add instance %d multiple times to a layer\n", instance->i_id);
        return;
    }
    if (!e) {
        e = ElementPool_Take<InstanceElement>();
        e->id = NewElementId();
        e->instanceId = instance->i_id;
    } else if (e->layer && e->layer != layer) {
        // A re-used element moves to the layer the instance is put on, so the
        // instance's layer id always names the layer holding its element.
        e->layer->elements.Unlink(e);
        LayerElement_InsertSorted(room, layer, e, false);
    }
    e->instance = instance;
    instance->flags |= kInstOnLayer;
    instance->layerId = layer->id;
    // The instance takes on the layer's exact depth: at depth -5.5 it is given the automatic layer
    // -5, and its own depth becomes -5.
    instance->depth = static_cast<float>(layer->depth);
    e->live = 1;
    // A reused element is already linked and must not be inserted again. It keeps its place unless
    // the instance is deactivated, in which case it goes to the end.
    if (!reused) LayerElement_InsertSorted(room, layer, e, (instance->flags & kInstInDeactivatedList) != 0);
    else if (instance->flags & kInstDeactivated) LayerElement_PlaceInstance(room, instance);
}

void RemoveInstanceFromLayer(CRoom* room, CInstance* instance)
{
    if (!instance || !(instance->flags & kInstOnLayer)) return;
    if (RoomLayer* l = FindLayerById(room, instance->layerId)) {
        RemoveInstanceElement(room, l, instance);
        return;
    }
    // The named layer no longer exists, so there is no element to unlink there and only the
    // instance's own state is cleared.
    instance->layerId = -1;
    instance->flags &= ~kInstOnLayer;
}

void RemoveInstanceElement(CRoom* room, RoomLayer* layer, CInstance* instance)
{
    if (!room || !layer || !instance || !(instance->flags & kInstOnLayer)) return;
    InstanceElement* e = FindInstanceElement(room, instance->i_id);
    if (!e || !e->layer) return;
    if (e->layer != layer) {
        DebugConsole->Output("Layer system integrity compromised, instance %d not on layer %d\n", instance->i_id,
                             layer->id);
        return;
    }
    room->elementMap.Remove(e->id);
    room->instanceElementMap.Remove(instance->i_id);
    layer->elements.Unlink(e);
    ForgetCachedElement(room, e);
    ElementPool_GiveElement(e);
    // The element went to the pool without LayerElement_Release, so the instance's side has to be
    // cleared here.
    instance->flags &= ~kInstOnLayer;
    instance->layerId = -1;
    // An automatic layer goes away with its last element, so callers must not use `layer` after
    // this function.
    if (layer->automatic && layer->elements.count == 0) DestroyLayerById(room, layer->id);
}

void UpdateInstanceLayerDepth(CRoom* room, CInstance* instance)
{
    if (!room || !instance || !(instance->flags & kInstOnLayer)) return;
    RoomLayer* layer = FindLayerById(room, instance->layerId);
    if (!layer) return;
    const int32_t d = DepthOf(instance->depth);
    // Depths are compared after truncation, so an instance at 100.9 stays on layer 100.
    if (d == layer->depth) return;
    // A short move of a lone instance takes its automatic layer along instead of destroying and
    // creating one. From layer 100, depth 105.5 differs by 5.5 and moves the layer to 105, while
    // depth 130 differs by 30 and takes the instance off and attaches it anew.
    if (std::fabs(instance->depth - static_cast<float>(layer->depth)) < 20.0f && layer->automatic &&
        layer->elements.count == 1) {
        if (layer->elements.head == FindInstanceElement(room, instance->i_id)) MoveLayerToDepth(room, layer, d, true);
        return;
    }
    RemoveInstanceFromLayer(room, instance);
    // LayerForInstance prefers a stored layer id, so it must be -1 for the new depth to decide.
    instance->layerId = -1;
    AttachInstanceToLayer(room, instance);
}

// The elements already on layers are made live first, so instances the definition placed keep
// their layer. Only then are the remaining instances given one.
void AttachAllInstancesToLayers(CRoom* room)
{
    if (!GameVersion2Flag || !room) return;
    for (RoomLayer* l = room->layers.head; l; l = l->next)
        for (LayerElement* e = l->elements.head; e;) {
            LayerElement* next = e->next;  // making an element live may drop a duplicate
            InitLayerElement(room, l, e);
            e = next;
        }
    // Every instance of the room not yet on a layer, in the id hash's bucket
    // order: that order decides the order of instance elements within a
    // layer. The hash may still hold instances a kept room left behind
    // (deactivated ones): those are not this room's to place.
    std::unordered_set<const CInstance*> ours;
    // The set answers only whether an instance belongs to this room; its own iteration order plays
    // no part.
    for (RoomList<CInstance>* list : {&room->active, &room->deactivated})
        for (CInstance* i = list->head; i; i = i->roomNext) ours.insert(i);
    for (CInstance* i : InstanceIdHash_InBucketOrder())
        if (!(i->flags & kInstOnLayer) && ours.count(i)) AddInstanceToLayer(room, LayerForInstance(room, i), i);
    // Making an element live does not move it, so deactivated instances may still sit where they
    // were first inserted.
    for (RoomLayer* l = room->layers.head; l; l = l->next) LayerElement_MoveDeactivatedToEnd(l);
}

// Moves the instance's element within its own layer to match kInstDeactivated, so the flag must be
// changed before this is called. The maps are unaffected.
void LayerElement_PlaceInstance(CRoom* room, CInstance* instance)
{
    if (!GameVersion2Flag || !room || !instance || !(instance->flags & kInstOnLayer)) return;
    InstanceElement* e = FindInstanceElement(room, instance->i_id);
    if (!e || !e->layer) return;
    LayerElementList& list = e->layer->elements;
    list.Unlink(e);
    if (instance->flags & kInstDeactivated) list.Append(e);
    else list.PushFront(e);
}

void LayerElement_MoveDeactivatedToEnd(RoomLayer* layer)
{
    if (!layer) return;
    LayerElementList& list = layer->elements;
    for (LayerElement* e = list.tail; e;) {
        // Read before the move, because appending rewrites the links. Going from tail to head
        // visits each element once but reverses the deactivated ones: D1, x, D2 becomes x, D2, D1.
        LayerElement* prev = e->prev;
        if (IsInstanceOf(e, true)) {
            list.Unlink(e);
            list.Append(e);
        }
        e = prev;
    }
}

// ---- rooms --------------------------------------------------------------------

void BuildRoomLayers(CRoom* room, const CRoom* definition)
{
    if (!room || !definition || room == definition) return;
    // The capacities are read now because FreeRoomLayers rebuilds the maps at their initial size.
    const int32_t layerCapacity = room->layerMap.Capacity();
    const int32_t elementCapacity = room->elementMap.Capacity();
    const int32_t instanceCapacity = room->instanceElementMap.Capacity();
    FreeRoomLayers(room);
    Remake(room->layerMap, layerCapacity);
    Remake(room->elementMap, elementCapacity);
    Remake(room->instanceElementMap, instanceCapacity);
    room->ClearFXLayers();

    for (const RoomLayer* d = definition->layers.head; d; d = d->next) {
        RoomLayer* l = ElementPool_TakeLayer();
        l->id = d->id;
        l->depth = d->depth;
        l->x = d->x;
        l->y = d->y;
        l->hspeed = d->hspeed;
        l->vspeed = d->vspeed;
        l->visible = d->visible;
        CopyLayerValues(l, d);
        l->shader = d->shader;
        if (IsEffectValue(l->effect)) room->AddFXLayer(l->id);
        l->effectInfo = LayerEffectInfo_Copy(d->effectInfo.get());
        LayerScriptInstance_Ensure(l);
        // A name inside the game file is shared, as is a null one. Other text is copied, so the
        // layer does not depend on the definition's string.
        l->name = (!d->name || IsInGameFile(d->name)) ? d->name : LayerText_Copy(d->name);
        for (const LayerElement* de = d->elements.head; de; de = de->next) {
            LayerElement* e = CopyElement(de);
            if (!e) continue;
            e->id = de->id;
            if (e->type != kElementInstance && e->type != kElementLegacyTiles) e->name = de->name;
            // Each element goes in front of the earlier ones, as no instance is tied yet, so the
            // definition's a, b, c become c, b, a.
            LayerElement_InsertSorted(room, l, e, false);
        }
        // Linking at the tail keeps the definition's layer order, including that among equal
        // depths, without a depth search.
        LinkLayerBefore(room, l, nullptr);
        room->layerMap.Insert(l->id, l);
    }
}

// Elements stay linked and registered, so the lists can be walked directly here; FreeRoomLayers
// later returns them to the pools.
void ReleaseLayerElements(CRoom* room)
{
    if (!room) return;
    for (RoomLayer* l = room->layers.head; l; l = l->next)
        for (LayerElement* e = l->elements.head; e; e = e->next) LayerElement_Release(room, e);
    LayerScriptInstance_Drop();
}

void FreeRoomLayers(CRoom* room)
{
    if (!room) return;
    while (RoomLayer* l = room->layers.head) {
        while (LayerElement* e = l->elements.head) RemoveElement(room, l, e, false);
        // The layer's map entry is left alone here, as all three maps are rebuilt after the loop.
        UnlinkLayer(room, l);
        ElementPool_GiveLayer(l);
    }
    room->layers.count = 0;
    Remake(room->layerMap, RoomIdMapPolicy::kInitialCapacity);
    Remake(room->elementMap, RoomIdMapPolicy::kInitialCapacity);
    Remake(room->instanceElementMap, RoomIdMapPolicy::kInitialCapacity);
    room->lastElement = nullptr;
}

CRoom* GetTargetRoom()
{
    // Both the value -1 and a target room without data fall back to the current room, which may
    // itself be null.
    if (TargetRoom == -1) return g_RunState.currentRoom;
    CRoom* room = Room_Data(TargetRoom);
    return room ? room : g_RunState.currentRoom;
}

void LayerRoomStartHook() {}
