// CRoom: one room, both a definition of the room table and a running room.
//
// A definition is read from its ROOM record (room_reader.h); a running room
// is filled from a definition by CopyFrom. The record and its two record
// lists (instance definitions, legacy tiles) use the data file's 48-byte
// layouts. They live either in the loaded data file or in blocks this room
// owns; RoomRecordList hands out the records by pointer in both cases and is
// shared between a definition and the running rooms made from it, so a list
// stays alive as long as any room still reads it.
//
// A room made at run time (room_add, room_duplicate) owns a run-time record:
// the first 88 bytes of the file's record followed by two native pointer
// slots for its lists. The file never holds pointers, so those slots exist
// only in owned records; the record's instance-list and tile-list offsets
// name the slots relative to the record itself.
//
// The instance lists (active, deactivated) and the start ids are kept by
// room_instances.cpp; the layer fields by the layer code. This file keeps
// their storage in the room.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/hash.h"
#include "core/hash_map.h"

class CCode;
class CInstance;
class IBuffer;
class SaveReader;
class CPhysicsWorld;
struct RoomLayer;
struct LayerElement;

inline constexpr int kRoomBackgroundSlots = 8;
inline constexpr int kRoomViewSlots = 8;
inline constexpr int32_t kRoomDefaultWidth = 640;
inline constexpr int32_t kRoomDefaultHeight = 480;
inline constexpr int32_t kRoomDefaultSpeed = 30;
inline constexpr int32_t kRoomDefaultColour = 0xC0C0C0;

// ROOM record field offsets (little-endian, from the record's start).
namespace room_record {
inline constexpr size_t kName = 0;
inline constexpr size_t kCaption = 4;
inline constexpr size_t kWidth = 8;
inline constexpr size_t kHeight = 12;
inline constexpr size_t kSpeed = 16;
inline constexpr size_t kPersistent = 20;
inline constexpr size_t kColour = 24;
inline constexpr size_t kShowColour = 28;
inline constexpr size_t kCreationCode = 32;
inline constexpr size_t kFlags = 36;        // u16
inline constexpr size_t kLayerFormat = 38;  // i16
inline constexpr size_t kBackgrounds = 40;
inline constexpr size_t kViews = 44;
inline constexpr size_t kInstances = 48;
inline constexpr size_t kTiles = 52;
inline constexpr size_t kPhysics = 56;
inline constexpr size_t kGravityX = 76;
inline constexpr size_t kGravityY = 80;
inline constexpr size_t kPixelsToMetres = 84;
inline constexpr size_t kLayers = 88;     // layer format 2 or more
inline constexpr size_t kSequences = 92;  // layer format 3 or more
inline constexpr size_t kFixedSize = 88;  // every record has at least this much

inline constexpr uint16_t kFlagViewsEnabled = 0x1;
inline constexpr uint16_t kFlagClearWithWindowColour = 0x2;
inline constexpr uint16_t kFlagDoNotClearDisplay = 0x4;
}  // namespace room_record

// The 48-byte instance record of a room (data-file layout).
struct RoomInstanceRecord {
    int32_t x, y;
    int32_t objectIndex;
    int32_t id;
    int32_t creationCode;  // code index in the file; a code-entry position once loaded
    float xScale, yScale;
    float imageSpeed;
    int32_t imageIndex;
    uint32_t colour;  // blend in the low 24 bits, alpha in the top byte
    float angle;
    int32_t preCreateCode;
};
static_assert(sizeof(RoomInstanceRecord) == 48);

// The 48-byte legacy tile record of a room (data-file layout).
struct RoomTileRecord {
    int32_t x, y;
    int32_t backgroundIndex;
    int32_t sourceLeft, sourceTop;
    int32_t width, height;
    int32_t depth;
    int32_t id;
    float xScale, yScale;
    uint32_t colour;
};
static_assert(sizeof(RoomTileRecord) == 48);

inline constexpr size_t kRoomBackgroundRecordSize = 40;
inline constexpr size_t kRoomViewRecordSize = 56;
inline constexpr size_t kRoomInstanceRecordSize = 48;
inline constexpr size_t kRoomTileRecordSize = 48;

// Records live unaligned inside the image: always copy them out and in.
template <class T>
T ReadRoomRecord(const uint8_t* at)
{
    T out;
    std::memcpy(&out, at, sizeof(T));
    return out;
}
template <class T>
void WriteRoomRecord(uint8_t* at, const T& value)
{
    std::memcpy(at, &value, sizeof(T));
}

// A room tile or a layer's legacy tile, as stored in a tile record; both take
// the same fields and are made visible.
template <class Tile>
void Tile_FromRecord(Tile& t, const RoomTileRecord& r)
{
    t.x = static_cast<float>(r.x);
    t.y = static_cast<float>(r.y);
    t.backgroundIndex = r.backgroundIndex;
    t.sourceLeft = r.sourceLeft;
    t.sourceTop = r.sourceTop;
    t.width = r.width;
    t.height = r.height;
    t.depth = static_cast<float>(r.depth);
    t.id = r.id;
    t.xScale = r.xScale;
    t.yScale = r.yScale;
    t.blend = static_cast<int32_t>(r.colour & 0xFFFFFFu);
    t.alpha = static_cast<float>(r.colour >> 24) / 255.0f;
    t.visible = 1;
}

// {count, pointers} over 48-byte records. `owned` holds the records when they
// are copies (run-time rooms, definitions grown by room_instance_add); it is
// never resized once items point into it.
struct RoomRecordList {
    std::vector<uint8_t*> items;
    std::unique_ptr<uint8_t[]> owned;

    int64_t Count() const { return static_cast<int64_t>(items.size()); }
    // A list owning copies of `count` records taken from `source` (may be
    // null when count is 0), with room for `extra` more records appended.
    static std::shared_ptr<RoomRecordList> CopyOf(const RoomRecordList* source, size_t extra);
};

// The record of a room made at run time: the file layout's first 88 bytes,
// then native pointers to the room's own lists.
struct RoomRuntimeRecord {
    uint8_t fields[room_record::kFixedSize] = {};
    RoomRecordList* instances = nullptr;
    RoomRecordList* tiles = nullptr;
};
inline constexpr uint32_t kRuntimeRecordInstancesAt = offsetof(RoomRuntimeRecord, instances);
inline constexpr uint32_t kRuntimeRecordTilesAt = offsetof(RoomRuntimeRecord, tiles);

struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0.0f, y = 0.0f;
    bool tileHorizontally = true, tileVertically = true;
    float speedHorizontal = 0.0f, speedVertical = 0.0f;
    float xScale = 1.0f, yScale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

struct RoomView {
    bool visible = false;
    float viewX = 0.0f, viewY = 0.0f, viewWidth = 640.0f, viewHeight = 480.0f;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    float angle = 0.0f;
    int32_t borderHorizontal = 32, borderVertical = 32;
    int32_t speedHorizontal = -1, speedVertical = -1;
    int32_t followObject = -1;
    int32_t targetSurface = -1;
    int32_t cameraId = -1;
};

// One legacy tile of a running room.
struct RoomTile {
    float x = 0.0f, y = 0.0f;
    int32_t backgroundIndex = 0;
    int32_t sourceLeft = 0, sourceTop = 0, width = 0, height = 0;
    float depth = 0.0f;
    int32_t id = 0;
    float xScale = 1.0f, yScale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    bool visible = true;
};

struct RoomIdMapPolicy {
    static constexpr int32_t kInitialCapacity = 128;
    static uint32_t Hash(int32_t id) { return Hash_IntKey(id); }
    static bool Equals(int32_t a, int32_t b) { return Hash_IntEquals(a, b); }
};
using RoomLayerMap = CHashMap<int32_t, RoomLayer*, RoomIdMapPolicy>;
using RoomElementMap = CHashMap<int32_t, LayerElement*, RoomIdMapPolicy>;

// An intrusive list of instances or layers; `ownership` says what freeing
// the list does with its items (1 delete).
template <class T>
struct RoomList {
    T* head = nullptr;
    T* tail = nullptr;
    int32_t count = 0;
    int32_t ownership = 1;
};

// A growable id list (effect layers, sequence elements).
struct RoomIdList {
    std::vector<int32_t> ids;
    int32_t Count() const { return static_cast<int32_t>(ids.size()); }
};

class CRoom {
public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // The defaults; frees the start ids, the tile store, the record pointers
    // (not an owned record), the layers and the sequence element ids.
    void Reset();
    // Teardown of a running room: releases everything the room holds and
    // leaves it zeroed; the previous current room is put back.
    void Clear();
    // Fills this room from `source` (room start, room_assign, room_duplicate).
    void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
    // Appends an instance definition (room_instance_add); the new instance id.
    int32_t AddInstanceDefinition(double x, double y, int32_t objectIndex);
    // Gives a room made by room_add an empty record of its own.
    void CreateEmptyRecord();
    // The room's state in a saved game (room_save.cpp). Reading fills a
    // freshly made room and changes nothing outside it but the layer and
    // element id counters; false when the record is cut short or damaged.
    // A room read as the current room is entered at once (EnterLoaded).
    void Serialise(IBuffer* buffer);
    [[nodiscard]] bool Deserialise(SaveReader& reader, bool isCurrentRoom);
    // Makes a read room part of the game: its instances join the collector's
    // container and its layers get the layer script instance they need; as
    // the current room its instances also join their objects' lists (unless
    // deactivated), the instance-id hash and their layers, and its elements
    // come to life.
    void EnterLoaded(bool isCurrentRoom);

    void AddFXLayer(int32_t layerId);
    void RemoveFXLayer(int32_t layerId);
    void ClearFXLayers() { effectLayerIds.ids.clear(); }
    void AddSequenceElementId(int32_t id) { sequenceElementIds.ids.push_back(id); }
    void RemoveSequenceElementId(int32_t id);

    // Keeps `record` (inside the data file at `base`) as this room's record.
    void SetFileRecord(const uint8_t* record, const uint8_t* base);
    const uint8_t* Record() const { return record_; }
    const uint8_t* RecordBase() const { return recordBase_; }
    bool OwnsRecord() const { return ownsRecord_; }
    void SetOwnsRecord(bool owns) { ownsRecord_ = owns; }
    // A u32 field of the record; 0 without a record.
    uint32_t RecordField(size_t offset) const;

    std::optional<std::string> caption;
    int32_t speed = kRoomDefaultSpeed;
    int32_t width = kRoomDefaultWidth;
    int32_t height = kRoomDefaultHeight;
    bool persistent = false;
    int32_t colour = kRoomDefaultColour;
    bool showColour = true;
    std::array<RoomBackground, kRoomBackgroundSlots> backgrounds;
    bool viewsEnabled = false;
    bool clearWithWindowColour = false;
    bool clearDisplay = false;
    std::array<RoomView, kRoomViewSlots> views;
    std::optional<std::string> creationCodeMarker;
    CCode* creationCode = nullptr;  // held by creationCodeHolder_, shared by copies
    bool physicsEnabled = false;
    int32_t gravityX = 0, gravityY = 0;
    float pixelsToMetres = 0.0f;
    RoomList<CInstance> active;
    RoomList<CInstance> deactivated;
    std::vector<int32_t> startInstanceIds;
    std::unique_ptr<CPhysicsWorld> physicsWorld;
    int32_t tileCount = 0;
    std::vector<RoomTile> tiles;
    std::shared_ptr<RoomRecordList> tileRecords;
    std::shared_ptr<RoomRecordList> instanceDefinitions;
    std::string name;
    RoomList<RoomLayer> layers;
    RoomLayerMap layerMap;
    RoomElementMap elementMap;
    LayerElement* lastElement = nullptr;
    RoomElementMap instanceElementMap;
    RoomIdList sequenceElementIds;
    RoomIdList effectLayerIds;
    // Takes a code object made for this room (the reader's creation code).
    void SetCreationCode(CCode* code);

    // ---- the instance lists (room_instances.cpp) ----
    // New instances with the next instance id, entered into this room.
    CInstance* CreateInstance(float x, float y, int32_t objectIndex);
    CInstance* CreateInstanceAtDepth(float x, float y, int32_t depth, int32_t objectIndex);
    // Null for a null layer.
    CInstance* CreateInstanceOnLayer(float x, float y, RoomLayer* layer, int32_t objectIndex);
    // Enters an existing instance (instance_copy).
    void AddInstance(CInstance* instance);
    // The depth-sorted insertion into the active list.
    void InsertActiveInstance(CInstance* instance);
    // Takes the instance out of the active list in constant time, for a
    // re-insertion at its new depth; false, changing nothing, when it is not
    // linked there.
    bool UnlinkActiveInstance(CInstance* instance);
    // Takes the instance out of whichever list holds it; never deletes.
    void UnlinkInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance, bool alsoDropFromContainer);
    // Takes an instance that lives on (a carried-over persistent one) out of
    // this room; it keeps its object.
    void RemoveInstanceKeepObject(CInstance* instance);
    void DeleteActiveInstances();
    void DeleteDeactivatedInstances();
    void RemoveDestroyedInstances();
    void ApplyActivationChanges();
    void CleanUpInstances();
    void ScrollBackgrounds();

private:
    // CopyFrom's instance steps (room_instances.cpp).
    void CreateDefinitionInstances(const CRoom& source);
    void CopyLiveInstances(const CRoom& source);
    // Clear's instance steps: clean-up events and the carried-over instances.
    void ClearInstances();

    void ResetFields();
    void DropRecord();
    void CopyRecordFrom(const CRoom& source);
    void ConvertTileRecords(const RoomRecordList& list);

    const uint8_t* record_ = nullptr;
    const uint8_t* recordBase_ = nullptr;
    std::shared_ptr<RoomRuntimeRecord> ownedRecord_;
    std::shared_ptr<CCode> creationCodeHolder_;  // shared with rooms that share the record
    bool ownsRecord_ = false;
};

// Deletes a room read by Deserialise that was never entered, with its
// instances (which nothing else knows).
void Room_DeleteUnentered(CRoom* room);
// Lets go of the names kept for read elements (shutdown, with every room).
void Room_ForgetSavedElementNames();
