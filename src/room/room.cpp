/*
 * Resets, empties and copies a room's own data and looks after the record behind it. CopyFrom is
 * the centre: it takes settings, views, physics and layers from another room, then shares that
 * room's record and lists or, with ownsRecord_ set, makes its own copies. The lists are shared
 * between rooms and are replaced, not edited, when a definition is added. Reset goes back to the
 * defaults and keeps the record, while Clear runs the instance clean-up first, resets and then
 * zeroes the room.
 */
#include "room/room.h"

#include <cmath>
#include <limits>

#include "game/header_flags.h"
#include "game/instance_tree.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "physics/physics_world.h"
#include "room/layer_operations.h"
#include "room/layer_reader.h"
#include "room/room_table.h"
#include "vm/code.h"

namespace {

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
int32_t SaturateToInt32(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// The block is sized for the extra records at once, since items hold raw pointers into it and
// growing it later would leave them dangling. Three source records and extra 1 give 192 bytes,
// three items and a zeroed free place at byte 144 for the caller to fill and push.
std::shared_ptr<RoomRecordList> RoomRecordList::CopyOf(const RoomRecordList* source, size_t extra)
{
    auto list = std::make_shared<RoomRecordList>();
    const size_t count = source ? source->items.size() : 0;
    const size_t total = count + extra;
    if (total == 0) return list;
    list->owned = std::make_unique<uint8_t[]>(total * kRoomInstanceRecordSize);
    list->items.reserve(total);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* at = list->owned.get() + i * kRoomInstanceRecordSize;
        std::memcpy(at, source->items[i], kRoomInstanceRecordSize);
        list->items.push_back(at);
    }
    return list;
}

// Reset's defaults without its rebuild of the instance tree: a room being
// made holds no instance, and the tree belongs to the running room (a room
// made for room_add or read from a save must leave it alone).
CRoom::CRoom()
{
    ResetFields();
    FreeRoomLayers(this);
}

// A room going away takes the instances it still holds with it.
CRoom::~CRoom()
{
    DeleteActiveInstances();
    DeleteDeactivatedInstances();
    FreeRoomLayers(this);  // records go back to the layer pools
}

// Rooms copied from this one share the holder, so the old code object goes when the last of them
// lets go. creationCode merely mirrors the holder and has to change together with it.
void CRoom::SetCreationCode(CCode* code)
{
    creationCodeHolder_.reset(code);
    creationCode = code;
}

// Covers the settings alone: instances, tiles, layers, name, gravity, physics world and record are
// not touched here.
void CRoom::ResetFields()
{
    caption.reset();
    width = kRoomDefaultWidth;
    height = kRoomDefaultHeight;
    speed = kRoomDefaultSpeed;
    persistent = false;
    colour = kRoomDefaultColour;
    showColour = true;
    SetCreationCode(nullptr);
    creationCodeMarker.reset();
    physicsEnabled = false;
    viewsEnabled = false;
    clearWithWindowColour = false;
    clearDisplay = false;
    backgrounds.fill(RoomBackground{});
    for (RoomView& v : views) {
        // The target surface survives a reset; only the constructor sets it.
        const int32_t surface = v.targetSurface;
        const int32_t camera = v.cameraId;
        v = RoomView{};
        v.targetSurface = surface;
        // With GameVersion2Flag set the camera id is forgotten, and CopyFrom later fills it from a
        // cloned camera; without it the id is carried over like the surface.
        v.cameraId = GameVersion2Flag ? -1 : camera;
    }
}

void CRoom::Reset()
{
    ResetFields();
    DeleteActiveInstances();
    DeleteDeactivatedInstances();
    startInstanceIds.clear();
    tiles.clear();
    tileCount = 0;
    instanceDefinitions.reset();
    tileRecords.reset();
    FreeRoomLayers(this);
    lastElement = nullptr;
    sequenceElementIds.ids.clear();
    InstanceTree_Rebuild(0);
}

// The two raw pointers may point into ownedRecord_, so they are cleared along with it. ownsRecord_
// stays as it is, because it decides what the next CopyFrom does.
void CRoom::DropRecord()
{
    record_ = nullptr;
    recordBase_ = nullptr;
    ownedRecord_.reset();
}

void CRoom::Clear()
{
    CRoom* previous = g_RunState.currentRoom;
    SetCurrentRoom(this);
    ClearInstances();
    if (ownsRecord_) {
        instanceDefinitions.reset();
        tileRecords.reset();
        DropRecord();
    }
    caption.reset();
    creationCodeMarker.reset();
    Reset();
    physicsWorld.reset();

    // Zeroed: nothing left that a later reader could mistake for a room.
    speed = width = height = 0;
    persistent = showColour = false;
    colour = 0;
    RoomBackground noBackground;
    std::memset(static_cast<void*>(&noBackground), 0, sizeof noBackground);
    backgrounds.fill(noBackground);
    RoomView noView;
    std::memset(static_cast<void*>(&noView), 0, sizeof noView);
    views.fill(noView);
    gravityX = gravityY = 0;
    pixelsToMetres = 0.0f;
    DropRecord();
    ownsRecord_ = false;
    name.clear();
    effectLayerIds.ids.clear();
    SetCurrentRoom(previous);
}

// The pointers are borrowed, so the loaded data file must outlive this room's use of them. An
// owned record is freed unless another room still shares it.
void CRoom::SetFileRecord(const uint8_t* record, const uint8_t* base)
{
    ownedRecord_.reset();
    record_ = record;
    recordBase_ = base;
}

// Offset 84 is the last that fits the fixed 88 bytes; kLayers at 88 would end at 92 and gives 0.
// The value is copied out since a file record may be unaligned.
uint32_t CRoom::RecordField(size_t offset) const
{
    if (!record_ || offset + 4 > room_record::kFixedSize) return 0;
    uint32_t v;
    std::memcpy(&v, record_ + offset, 4);
    return v;
}

// The record is its own base, so that the list offsets written into it lead to its own pointer
// slots. Apart from the speed and those offsets the fields stay zero, and both lists start empty
// rather than null.
void CRoom::CreateEmptyRecord()
{
    auto runtime = std::make_shared<RoomRuntimeRecord>();
    const uint32_t speedWord = kRoomDefaultSpeed;
    std::memcpy(runtime->fields + room_record::kSpeed, &speedWord, 4);
    std::memcpy(runtime->fields + room_record::kInstances, &kRuntimeRecordInstancesAt, 4);
    std::memcpy(runtime->fields + room_record::kTiles, &kRuntimeRecordTilesAt, 4);
    instanceDefinitions = std::make_shared<RoomRecordList>();
    tileRecords = std::make_shared<RoomRecordList>();
    runtime->instances = instanceDefinitions.get();
    runtime->tiles = tileRecords.get();
    ownedRecord_ = std::move(runtime);
    record_ = ownedRecord_->fields;
    recordBase_ = record_;
}

// The run-time record of a duplicated room: the source's speed, its own
// copies of the source's instance definitions and tile records.
void CRoom::CopyRecordFrom(const CRoom& source)
{
    // Starting from an empty record gives two non-null lists even when the source has none, which
    // the count at the end relies on.
    CreateEmptyRecord();
    const uint32_t speedWord = source.record_ ? source.RecordField(room_record::kSpeed) : uint32_t(source.speed);
    std::memcpy(ownedRecord_->fields + room_record::kSpeed, &speedWord, 4);
    if (source.instanceDefinitions) instanceDefinitions = RoomRecordList::CopyOf(source.instanceDefinitions.get(), 0);
    if (source.tileRecords) tileRecords = RoomRecordList::CopyOf(source.tileRecords.get(), 0);
    // The assignments above may have freed the empty lists that these slots pointed at.
    ownedRecord_->instances = instanceDefinitions.get();
    ownedRecord_->tiles = tileRecords.get();
    tileCount = static_cast<int32_t>(tileRecords->Count());
}

// tileCount sets how many records are read, so it must not exceed the list's count; CopyFrom takes
// it from the same list just before the call.
void CRoom::ConvertTileRecords(const RoomRecordList& list)
{
    tiles.assign(static_cast<size_t>(tileCount), RoomTile{});
    for (size_t i = 0; i < tiles.size(); ++i) {
        Tile_FromRecord(tiles[i], ReadRoomRecord<RoomTileRecord>(list.items[i]));
    }
}

// With clearFirst a null source amounts to a plain Reset. The settings are copied before the
// physics world, which is made from the new pixelsToMetres and speed.
void CRoom::CopyFrom(const CRoom* source, bool clearFirst, bool createInstances)
{
    if (clearFirst) Reset();
    if (!source || source == this) return;

    caption = source->caption;
    width = source->width;
    height = source->height;
    speed = source->speed;
    persistent = source->persistent;
    colour = source->colour;
    showColour = source->showColour;
    creationCodeMarker = source->creationCodeMarker;
    creationCodeHolder_ = source->creationCodeHolder_;
    creationCode = source->creationCode;
    physicsEnabled = source->physicsEnabled;
    gravityX = source->gravityX;
    gravityY = source->gravityY;
    pixelsToMetres = source->pixelsToMetres;

    backgrounds = source->backgrounds;
    viewsEnabled = source->viewsEnabled;
    clearWithWindowColour = source->clearWithWindowColour;
    clearDisplay = source->clearDisplay;
    for (int i = 0; i < kRoomViewSlots; ++i) {
        const int32_t surface = views[i].targetSurface;
        const int32_t camera = views[i].cameraId;
        views[i] = source->views[i];
        views[i].targetSurface = surface;
        views[i].cameraId = camera;
        if (GameVersion2Flag) views[i].cameraId = CameraManager_CloneCamera(source->views[i].cameraId);
    }

    if (source->physicsWorld) {
        physicsWorld = std::make_unique<CPhysicsWorld>(pixelsToMetres, speed);
        physicsWorld->CopyFrom(*source->physicsWorld);
    }

    BuildRoomLayers(this, source);

    if (ownsRecord_) {
        CopyRecordFrom(*source);
    } else {
        ownedRecord_ = source->ownedRecord_;
        record_ = source->record_;
        recordBase_ = source->recordBase_;
        instanceDefinitions = source->instanceDefinitions;
        tileRecords = source->tileRecords;
    }

    // Running tiles are built from the records when instances are wanted; otherwise the source's
    // tiles are taken as they are. A room owning its record already has its tileCount from
    // CopyRecordFrom.
    if (createInstances && source->record_) {
        tileCount = source->tileRecords ? static_cast<int32_t>(source->tileRecords->Count()) : 0;
        if (source->instanceDefinitions) CreateDefinitionInstances(*source);
        if (source->tileRecords) ConvertTileRecords(*source->tileRecords);
    } else if (!ownsRecord_) {
        tileCount = source->tileCount;
        tiles = source->tiles;
    }
    // A copy made without instance creation (room_assign, room_duplicate)
    // is a definition and never holds live instances.
    if (createInstances) CopyLiveInstances(*source);
}

int32_t CRoom::AddInstanceDefinition(double x, double y, int32_t objectIndex)
{
    // The list is replaced by a copy with one more place, because running rooms may still be
    // reading the old one. They go on without the new definition.
    auto list = RoomRecordList::CopyOf(instanceDefinitions.get(), 1);
    RoomInstanceRecord r{};
    r.x = SaturateToInt32(x);
    r.y = SaturateToInt32(y);
    r.objectIndex = objectIndex;
    r.id = Room_NextInstanceId();
    r.creationCode = 0;
    r.xScale = 1.0f;
    r.yScale = 1.0f;
    r.imageSpeed = 1.0f;
    r.imageIndex = 0;
    r.colour = 0xFFFFFFFFu;
    r.angle = 0.0f;
    r.preCreateCode = 0;
    uint8_t* at = list->owned.get() + list->items.size() * kRoomInstanceRecordSize;
    WriteRoomRecord(at, r);
    list->items.push_back(at);
    instanceDefinitions = std::move(list);
    // The run-time record's slot still names the old list, which may just have been freed.
    if (ownedRecord_ && record_ == ownedRecord_->fields) ownedRecord_->instances = instanceDefinitions.get();
    return r.id;
}

void CRoom::AddFXLayer(int32_t layerId)
{
    for (int32_t id : effectLayerIds.ids)
        if (id == layerId) return;
    effectLayerIds.ids.push_back(layerId);
}

namespace {

// Moves the last id into the removed one's place.
void RemoveByMovingLast(std::vector<int32_t>& ids, int32_t id)
{
    // The rest is not shifted, so order is lost: taking 7 from {4, 7, 9, 12} leaves {4, 12, 9}. An
    // unknown id changes nothing.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id) {
            ids[i] = ids.back();
            ids.pop_back();
            return;
        }
    }
}

}  // namespace

void CRoom::RemoveFXLayer(int32_t layerId) { RemoveByMovingLast(effectLayerIds.ids, layerId); }
void CRoom::RemoveSequenceElementId(int32_t id) { RemoveByMovingLast(sequenceElementIds.ids, id); }
