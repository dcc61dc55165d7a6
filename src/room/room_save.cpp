// A running room's state in a saved game: CRoom::Serialise and
// CRoom::Deserialise. The record is only ever read back in the order it was
// written; fields follow each other with no tags or padding.
//
// Saved games are outside input: every count is checked against the bytes
// left and a sane limit before anything is allocated, and a record that does
// not read back ends the room there (what was read stays, consistent, for the
// caller to delete).
//
// Reading touches nothing outside the room but the layer and element id
// counters (which a caller that throws the room away puts back): no game
// table, no collector container, no instance tree. Only EnterLoaded makes
// the room part of the game, so a room read from a damaged save is simply
// deleted with Room_DeleteUnentered.
#include <cmath>
#include <string>
#include <unordered_set>

#include "core/object_container.h"
#include "data/buffer.h"
#include "data/save_record_io.h"
#include "game/instance.h"
#include "game/instance_save.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "room/instance_id_hash.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/tilemap.h"
#include "vm/runtime_error.h"

namespace {

// Smallest record of each kind, for the bytes-left check of its count.
constexpr int64_t kTileBytes = 14 * 4;
constexpr int64_t kLayerBytes = 4 + 1 + 4 + 16 + 4 + 4 + 12 + 4 + 4 * 4;
constexpr int64_t kBackgroundElementBytes = 13 * 4;
constexpr int64_t kTilemapElementBytes = 4 + 1 + 4 * 5 + 4;
constexpr int64_t kSpriteElementBytes = 10 * 4;
constexpr int64_t kTileElementBytes = 13 * 4;
constexpr int64_t kInstanceBytes = 47 * 4;
constexpr int32_t kMaxRecords = 1 << 24;
constexpr int64_t kMaxTilemapCells = int64_t(1) << 26;

// Float to int32 as a truncation that stays defined for every float.
int32_t Truncate(float v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Sizes and positions a game can really use: far inside the int32 range, so
// the render-size and view arithmetic never overflows.
constexpr int32_t kMaxExtent = 1 << 24;

bool Sane(int32_t v) { return v >= -kMaxExtent && v <= kMaxExtent; }

bool SaneExtents(const CRoom& room)
{
    if (!Sane(room.width) || !Sane(room.height)) return false;
    for (const RoomView& v : room.views)
        for (int32_t x : {v.portX, v.portY, v.portWidth, v.portHeight, Truncate(v.viewX), Truncate(v.viewY),
                          Truncate(v.viewWidth), Truncate(v.viewHeight)})
            if (!Sane(x)) return false;
    return true;
}

// The names of read elements. An element never owns its name (the data
// file's and its layer's texts outlive it), so a saved name is kept here
// for the rest of the run; Room_Free lets them go with the rooms.
std::unordered_set<std::string>& SavedElementNames()
{
    static std::unordered_set<std::string> names;
    return names;
}

const char* SavedElementName(const std::string& name)
{
    if (name.empty()) return nullptr;
    return SavedElementNames().insert(name).first->c_str();
}

template <class T, class Fn>
void WriteElementsOf(SaveWriter& w, const RoomLayer* layer, Fn&& write)
{
    int32_t count = 0;
    for (const LayerElement* e = layer->elements.head; e; e = e->next)
        if (e->type == T::kType) ++count;
    w.S32(count);
    for (const LayerElement* e = layer->elements.head; e; e = e->next)
        if (e->type == T::kType) write(*static_cast<const T*>(e));
}

void WriteLayer(SaveWriter& w, const RoomLayer* l)
{
    w.S32(l->id);
    w.Str(l->name);
    w.S32(l->depth);
    w.F32(l->x);
    w.F32(l->y);
    w.F32(l->hspeed);
    w.F32(l->vspeed);
    w.Bool(l->visible);
    w.Bool(l->automatic);
    w.S32(SaveScriptIndex(l->beginScript));
    w.S32(SaveScriptIndex(l->endScript));
    w.S32(SaveScriptIndex(l->effect));
    w.S32(l->shader);
    WriteElementsOf<BackgroundElement>(w, l, [&](const BackgroundElement& e) {
        static const LayerBackgroundData kNone;
        const LayerBackgroundData& d = e.data ? *e.data : kNone;
        w.Bool(d.visible);
        w.Bool(d.foreground);
        w.S32(d.spriteIndex);
        w.Bool(d.tiledHorizontally);
        w.Bool(d.tiledVertically);
        w.F32(d.xScale);
        w.F32(d.yScale);
        w.Bool(d.stretch);
        w.S32(d.blend);
        w.F32(d.alpha);
        w.F32(d.imageIndex);
        w.F32(d.imageSpeed);
        w.S32(d.speedType);
    });
    WriteElementsOf<TilemapElement>(w, l, [&](const TilemapElement& e) {
        const int32_t width = e.cells ? e.width : 0;
        const int32_t height = e.cells ? e.height : 0;
        w.S32(e.tilesetIndex);
        w.Str(e.name);
        w.F32(e.x);
        w.F32(e.y);
        w.S32(width);
        w.S32(height);
        w.F32(e.frame);
        for (int64_t k = 0; k < int64_t(width) * height; ++k) w.U32(e.cells[k]);
        w.U32(e.mask);
    });
    WriteElementsOf<SpriteElement>(w, l, [&](const SpriteElement& e) {
        w.S32(e.spriteIndex);
        w.F32(e.imageSpeed);
        w.S32(e.speedType);
        w.F32(e.xScale);
        w.F32(e.yScale);
        w.F32(e.angle);
        w.U32(static_cast<uint32_t>(e.blend));
        w.F32(e.alpha);
        w.F32(e.x);
        w.F32(e.y);
    });
    WriteElementsOf<TileElement>(w, l, [&](const TileElement& e) {
        w.Bool(e.visible);
        w.S32(e.spriteIndex);
        w.F32(e.x);
        w.F32(e.y);
        w.S32(e.width);
        w.S32(e.height);
        w.F32(e.xScale);
        w.F32(e.yScale);
        w.F32(e.unread);
        w.U32(static_cast<uint32_t>(e.blend));
        w.F32(e.alpha);
        w.S32(e.sourceLeft);
        w.S32(e.sourceTop);
    });
}

// Links a read element into its layer behind the ones read before it.
void PlaceElement(CRoom* room, RoomLayer* layer, LayerElement* e)
{
    e->id = NewElementId();
    LayerElement_InsertSorted(room, layer, e, true);
}

// An element whose record was cut short goes back to its pool unlinked.
bool Keep(const SaveReader& r, LayerElement* e)
{
    if (r.Ok()) return true;
    ElementPool_GiveElement(e);
    return false;
}

bool ReadLayerElements(SaveReader& r, CRoom* room, RoomLayer* layer)
{
    int32_t n = r.Count(kBackgroundElementBytes, kMaxRecords);
    for (int32_t k = 0; k < n && r.Ok(); ++k) {
        auto d = std::make_unique<LayerBackgroundData>();
        d->visible = r.Bool();
        d->foreground = r.Bool();
        d->spriteIndex = r.S32();
        d->tiledHorizontally = r.Bool();
        d->tiledVertically = r.Bool();
        d->xScale = r.F32();
        d->yScale = r.F32();
        d->stretch = r.Bool();
        d->blend = r.S32();
        d->alpha = r.F32();
        d->imageIndex = r.F32();
        d->imageSpeed = r.F32();
        d->speedType = r.S32();
        if (!r.Ok()) return false;
        auto* e = ElementPool_Take<BackgroundElement>();
        e->data = std::move(d);
        PlaceElement(room, layer, e);
    }
    n = r.Count(kTilemapElementBytes, kMaxRecords);
    for (int32_t k = 0; k < n && r.Ok(); ++k) {
        const int32_t tileset = r.S32();
        const std::string name = r.Str();
        const float x = r.F32(), y = r.F32();
        const int32_t width = r.S32(), height = r.S32();
        const float frame = r.F32();
        const int64_t cells = int64_t(width) * height;
        if (!r.Ok() || width < 0 || height < 0 || cells > kMaxTilemapCells || cells * 4 + 4 > r.BytesLeft()) {
            r.Fail();
            return false;
        }
        auto* e = ElementPool_Take<TilemapElement>();
        e->tilesetIndex = tileset;
        // layer_tilemap_get_id finds a layer's map by this name.
        e->name = SavedElementName(name);
        e->x = x;
        e->y = y;
        e->width = width;
        e->height = height;
        e->frame = frame;
        e->cells = TilemapCells_Alloc(width, height);
        for (int64_t c = 0; c < cells; ++c) e->cells[c] = r.U32();
        e->mask = r.U32();
        PlaceElement(room, layer, e);
    }
    n = r.Count(kSpriteElementBytes, kMaxRecords);
    for (int32_t k = 0; k < n && r.Ok(); ++k) {
        auto* e = ElementPool_Take<SpriteElement>();
        e->spriteIndex = r.S32();
        e->imageSpeed = r.F32();
        e->speedType = r.S32();
        e->xScale = r.F32();
        e->yScale = r.F32();
        e->angle = r.F32();
        e->blend = static_cast<int32_t>(r.U32());
        e->alpha = r.F32();
        e->x = r.F32();
        e->y = r.F32();
        if (!Keep(r, e)) return false;
        PlaceElement(room, layer, e);
    }
    n = r.Count(kTileElementBytes, kMaxRecords);
    for (int32_t k = 0; k < n && r.Ok(); ++k) {
        auto* e = ElementPool_Take<TileElement>();
        e->visible = r.Bool();
        e->spriteIndex = r.S32();
        e->x = r.F32();
        e->y = r.F32();
        e->width = r.S32();
        e->height = r.S32();
        e->xScale = r.F32();
        e->yScale = r.F32();
        e->unread = r.F32();
        e->blend = static_cast<int32_t>(r.U32());
        e->alpha = r.F32();
        e->sourceLeft = r.S32();
        e->sourceTop = r.S32();
        if (!Keep(r, e)) return false;
        PlaceElement(room, layer, e);
    }
    return r.Ok();
}

bool ReadLayer(SaveReader& r, CRoom* room)
{
    const int32_t id = r.S32();
    std::string name = r.Str();
    const int32_t depth = r.S32();
    const float x = r.F32(), y = r.F32(), hspeed = r.F32(), vspeed = r.F32();
    const bool visible = r.Bool();
    const bool automatic = r.Bool();
    const int32_t begin = r.S32(), end = r.S32(), effect = r.S32();
    const int32_t shader = r.S32();
    // A second layer under one id would leave the room's map and list apart.
    if (!r.Ok() || room->layerMap.Contains(id)) {
        r.Fail();
        return false;
    }
    RoomLayer* l = ElementPool_TakeLayer();
    l->id = id;
    if (id > HighestLayerId) SetHighestLayerId(id);
    l->name = LayerText_Copy(name.c_str());
    l->depth = depth;
    l->x = x;
    l->y = y;
    l->hspeed = hspeed;
    l->vspeed = vspeed;
    l->visible = visible;
    l->automatic = automatic;
    l->shader = shader;
    SetLayerBeginScript(l, SaveRealValue(begin));
    SetLayerEndScript(l, SaveRealValue(end));
    SetLayerEffect(l, SaveRealValue(effect));
    RoomLayer_InsertByDepth(room, l);
    return ReadLayerElements(r, room, l);
}

// An id seen twice in one room would leave the id hash naming one of the two.
bool ReadInstances(SaveReader& r, CRoom* room, bool deactivated, std::unordered_set<int32_t>* ids)
{
    const int32_t n = r.Count(kInstanceBytes, kMaxRecords);
    for (int32_t k = 0; k < n && r.Ok(); ++k) {
        auto* instance = new CInstance(0.0f, 0.0f, 0, Object_HiddenIndex(), false);
        if (!Instance_ReadSave(instance, r, false) || !ids->insert(instance->i_id).second) {
            delete instance;
            r.Fail();
            return false;
        }
        // Setting the object queued it for the tree: a room that is not
        // running keeps its instances out of the tree and collision lists.
        InstanceTree_Remove(instance);
        if (deactivated) RoomInstances_AppendDeactivated(room, instance);
        else room->InsertActiveInstance(instance);
    }
    return r.Ok();
}

}  // namespace

void CRoom::Serialise(IBuffer* buffer)
{
    if (physicsEnabled) RaiseRuntimeError("%s", "ERROR: game_save unavailable for rooms using physics");
    SaveWriter w(buffer);
    w.Str(caption ? caption->c_str() : "");
    w.S32(width);
    w.S32(height);
    w.S32(speed);
    w.Bool(persistent);
    w.U32(static_cast<uint32_t>(colour));
    w.Bool(showColour);
    w.Str(creationCodeMarker ? creationCodeMarker->c_str() : "");
    for (const RoomBackground& b : backgrounds) {
        w.Bool(b.visible);
        w.Bool(b.foreground);
        w.S32(b.index);
        w.F32(b.x);
        w.F32(b.y);
        w.Bool(b.tileHorizontally);
        w.Bool(b.tileVertically);
        w.F32(b.speedHorizontal);
        w.F32(b.speedVertical);
        w.F32(b.xScale);
        w.F32(b.yScale);
        w.S32(b.blend);
        w.F32(b.alpha);
    }
    w.Bool(viewsEnabled);
    for (const RoomView& v : views) {
        w.Bool(v.visible);
        w.S32(Truncate(v.viewX));
        w.S32(Truncate(v.viewY));
        w.S32(Truncate(v.viewWidth));
        w.S32(Truncate(v.viewHeight));
        w.S32(v.portX);
        w.S32(v.portY);
        w.S32(v.portWidth);
        w.S32(v.portHeight);
        w.F32(v.angle);
        w.S32(v.borderHorizontal);
        w.S32(v.borderVertical);
        w.S32(v.speedHorizontal);
        w.S32(v.speedVertical);
        w.S32(v.followObject);
        w.S32(v.targetSurface);
        w.S32(v.cameraId);
    }
    w.S32(static_cast<int32_t>(tiles.size()));
    for (const RoomTile& t : tiles) {
        w.F32(t.x);
        w.F32(t.y);
        w.S32(t.backgroundIndex);
        w.S32(t.sourceLeft);
        w.S32(t.sourceTop);
        w.S32(t.width);
        w.S32(t.height);
        w.F32(t.depth);
        w.S32(t.id);
        w.F32(t.xScale);
        w.F32(t.yScale);
        w.S32(t.blend);
        w.F32(t.alpha);
        w.Bool(t.visible);
    }
    w.S32(layers.count);
    for (const RoomLayer* l = layers.head; l; l = l->next) WriteLayer(w, l);
    w.S32(active.count);
    for (CInstance* i = active.head; i; i = i->roomNext) Instance_WriteSave(i, buffer);
    w.S32(deactivated.count);
    for (CInstance* i = deactivated.head; i; i = i->roomNext) Instance_WriteSave(i, buffer);
}

bool CRoom::Deserialise(SaveReader& r, bool isCurrentRoom)
{
    const std::string captionText = r.Str();
    caption = captionText;
    width = r.S32();
    height = r.S32();
    speed = r.S32();
    persistent = r.Bool();
    colour = static_cast<int32_t>(r.U32());
    showColour = r.Bool();
    creationCodeMarker = r.Str();
    physicsEnabled = false;
    for (RoomBackground& b : backgrounds) {
        b.visible = r.Bool();
        b.foreground = r.Bool();
        b.index = r.S32();
        b.x = r.F32();
        b.y = r.F32();
        b.tileHorizontally = r.Bool();
        b.tileVertically = r.Bool();
        b.speedHorizontal = r.F32();
        b.speedVertical = r.F32();
        b.xScale = r.F32();
        b.yScale = r.F32();
        b.blend = r.S32();
        b.alpha = r.F32();
    }
    viewsEnabled = r.Bool();
    for (RoomView& v : views) {
        v.visible = r.Bool();
        v.viewX = static_cast<float>(r.S32());
        v.viewY = static_cast<float>(r.S32());
        v.viewWidth = static_cast<float>(r.S32());
        v.viewHeight = static_cast<float>(r.S32());
        v.portX = r.S32();
        v.portY = r.S32();
        v.portWidth = r.S32();
        v.portHeight = r.S32();
        v.angle = r.F32();
        v.borderHorizontal = r.S32();
        v.borderVertical = r.S32();
        v.speedHorizontal = r.S32();
        v.speedVertical = r.S32();
        v.followObject = r.S32();
        v.targetSurface = r.S32();
        v.cameraId = r.S32();
    }
    clearWithWindowColour = false;
    clearDisplay = false;
    if (!r.Ok() || !SaneExtents(*this)) {
        // The render size is taken from these at once: a damaged room keeps
        // the defaults, never extents no surface could have.
        width = kRoomDefaultWidth;
        height = kRoomDefaultHeight;
        views.fill(RoomView{});
        r.Fail();
        return false;
    }
    const int32_t tileTotal = r.Count(kTileBytes, kMaxRecords);
    if (!r.Ok()) return false;
    tiles.clear();
    tiles.reserve(static_cast<size_t>(tileTotal));
    for (int32_t k = 0; k < tileTotal; ++k) {
        RoomTile t;
        t.x = r.F32();
        t.y = r.F32();
        t.backgroundIndex = r.S32();
        t.sourceLeft = r.S32();
        t.sourceTop = r.S32();
        t.width = r.S32();
        t.height = r.S32();
        t.depth = r.F32();
        t.id = r.S32();
        t.xScale = r.F32();
        t.yScale = r.F32();
        t.blend = r.S32();
        t.alpha = r.F32();
        t.visible = r.Bool();
        if (!r.Ok()) break;
        tiles.push_back(t);
    }
    tileCount = static_cast<int32_t>(tiles.size());
    if (!r.Ok()) return false;
    const int32_t layerTotal = r.Count(kLayerBytes, kMaxRecords);
    for (int32_t k = 0; k < layerTotal && r.Ok(); ++k)
        if (!ReadLayer(r, this)) return false;
    if (!r.Ok()) return false;
    std::unordered_set<int32_t> ids;
    if (!ReadInstances(r, this, false, &ids) || !ReadInstances(r, this, true, &ids)) return false;
    if (isCurrentRoom) EnterLoaded(true);
    return true;
}

void CRoom::EnterLoaded(bool isCurrentRoom)
{
    const bool collector = RoomInstances_CollectorEnabled();
    for (RoomLayer* l = layers.head; l; l = l->next) {
        LayerScriptInstance_Ensure(l);
        if (!isCurrentRoom) continue;
        // Tile elements come to life when drawn; the other kinds now.
        for (LayerElement* e = l->elements.head; e; e = e->next)
            if (e->type != kElementTile) InitLayerElement(this, l, e);
    }
    for (RoomList<CInstance>* list : {&active, &deactivated}) {
        for (CInstance* i = list->head; i; i = i->roomNext) {
            if (collector) ObjectContainer_Add(i);
            if (!isCurrentRoom) continue;
            // A record whose flags say deactivated stays out of its object's lists.
            if (i->object && !(i->flags & kInstDeactivated)) Object_AddInstance(i->object, i);
            InstanceIdHash_Add(i);
            AttachInstanceToLayer(this, i);
        }
    }
}

void Room_DeleteUnentered(CRoom* room)
{
    if (!room) return;
    for (RoomList<CInstance>* list : {&room->active, &room->deactivated}) {
        for (CInstance* i = list->head; i;) {
            CInstance* next = i->roomNext;
            i->roomNext = i->roomPrev = nullptr;
            delete i;
            i = next;
        }
        list->head = list->tail = nullptr;
        list->count = 0;
    }
    delete room;
}

void Room_ForgetSavedElementNames()
{
    SavedElementNames().clear();
}

