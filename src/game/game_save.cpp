#include "game/game_save.h"

#include <cstring>
#include <string>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "core/string_record.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/buffer_value_stream.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "data/save_record_io.h"
#include "debug/debug_event_log.h"
#include "game/data_file.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_lifecycle.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "input/virtual_keys.h"
#include "room/instance_id_hash.h"
#include "room/layer_operations.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "vm/global_scope.h"
#include "vm/string_values.h"

namespace {

constexpr int32_t kSavePathSize = 1024;
// Far beyond any game's room table; a larger count is a damaged save.
constexpr int32_t kMaxSavedRooms = 1 << 20;

// The load queue. The queued buffer is kept by index and looked up when the
// load runs, so a game buffer freed in between is simply not there.
int32_t s_queuedBuffer = -1;
int32_t s_bufferToFree = -1;  // set only for a load from a file

bool DebuggerTakesSaveEvents() { return GameVersion2Flag && !g_GameData.debuggerDisabled; }

const char* CaptionText(const StringRecord* record)
{
    return record && record->text ? record->text : "";
}

void ReplaceCaption(StringRecord*& slot, const std::string& text)
{
    StringRecord* fresh = NewStringRecordFromText(text.c_str());
    if (slot) ReleaseStringRecord(slot);
    slot = fresh;
}

// Frees a buffer the save made for itself, also when a runtime error ends the save.
struct OwnedBuffer {
    int32_t index;
    ~OwnedBuffer()
    {
        if (index >= 0) FreeBuffer(index);
    }
};

void WriteParts(IBuffer* buffer)
{
    WriteGameState(buffer);
    BufferValueStream stream(buffer);
    SaveGlobalVariables(&stream);
    CameraManager_Save(buffer);
    SaveWriter w(buffer);
    const int32_t rooms = KeptRooms_Count();
    w.S32(rooms);
    w.S32(Room_LastInstanceId());
    w.S32(Room_LastTileId());
    for (int32_t slot = 0; slot < rooms; ++slot) {
        CRoom* room = KeptRooms_Get(slot);
        w.Bool(room != nullptr);
        if (room) room->Serialise(buffer);
    }
    IO_WriteVirtualKeys(buffer);
    if (DebuggerTakesSaveEvents()) Debug_LogEvent(2, "Save game");
}

void ReleaseInstance(CInstance* instance)
{
    if (RoomInstances_CollectorEnabled()) {
        instance->Detach();
        ObjectContainer_Remove(instance);
    } else {
        delete instance;
    }
}

// Every instance still registered, last bucket first.
void EmptyIdHash()
{
    std::vector<CInstance*> left = InstanceIdHash_InBucketOrder();
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
        InstanceIdHash_Remove(*it);
        ReleaseInstance(*it);
    }
}

// Lets go of every running room: instances (without events, as the current
// room's), live elements, the cameras of its views (replaced by the load).
void DropRunningRooms()
{
    for (int32_t slot = 0; slot < KeptRooms_Count(); ++slot) {
        CRoom* room = KeptRooms_Get(slot);
        if (!room) continue;
        room->DeleteActiveInstances();
        room->DeleteDeactivatedInstances();
        if (GameVersion2Flag)
            for (RoomView& view : room->views) view.cameraId = -1;
        ReleaseLayerElements(room);
    }
}

// The current room's run-time tables after the rooms are read (or, when the
// room table could not be read, of the room that was running).
void RemakeCurrentRoomTables(CRoom* current)
{
    SetCurrentRoom(current);
    Room_UpdateRenderSize();
    if (current) {
        for (CInstance* i = current->active.head; i; i = i->roomNext) {
            if (InstanceIdHash_Find(i->i_id)) continue;
            InstanceIdHash_Add(i);
            InstanceTree_Add(i);
            AttachInstanceToLayer(current, i);
        }
    }
    InstanceTree_Rebuild(1);
    InstanceCaches_MarkStale();
    if (GameVersion2Flag) CameraManager_UpdateViewCameras();
}

}  // namespace

void WriteGameState(IBuffer* buffer)
{
    SaveWriter w(buffer);
    const RunState& s = g_RunState;
    w.S32(kSaveGameVersion);
    w.S32(s.gameId);
    w.S32(s.currentRoomIndex);
    w.S32(RoomChangeRequest);
    w.S32(s.transitionKind);
    w.S32(s.score);
    w.Bool(s.showScore);
    w.Bool(s.showScoreSet);
    w.Str(CaptionText(s.captionScore));
    w.S32(s.lives);
    w.Bool(s.showLives);
    w.Str(CaptionText(s.captionLives));
    w.F64(s.health);
    w.Bool(s.showHealth);
    w.Str(CaptionText(s.captionHealth));
    w.S32(s.cursorSprite);
    w.S32(s.cursorFrame);
    w.Bool(s.drawEventEnabled);
}

bool ReadGameState(SaveReader& r)
{
    if (r.S32() != kSaveGameVersion || !r.Ok()) {
        r.Fail();
        return false;
    }
    // Everything is read before anything changes: a short part leaves the
    // run state as it was.
    RunState in = g_RunState;
    in.gameId = r.S32();
    in.currentRoomIndex = r.S32();
    const int32_t pending = r.S32();
    in.transitionKind = r.S32();
    in.score = r.S32();
    in.showScore = r.Bool();
    in.showScoreSet = r.Bool();
    const std::string captionScore = r.Str();
    in.lives = r.S32();
    in.showLives = r.Bool();
    const std::string captionLives = r.Str();
    in.health = r.F64();
    in.showHealth = r.Bool();
    const std::string captionHealth = r.Str();
    in.cursorSprite = r.S32();
    in.cursorFrame = r.S32();
    in.drawEventEnabled = r.Bool();
    if (!r.Ok()) return false;
    RunState& s = g_RunState;
    s.gameId = in.gameId;
    s.currentRoomIndex = in.currentRoomIndex;
    RoomChangeRequest = pending;
    s.transitionKind = in.transitionKind;
    s.score = in.score;
    s.showScore = in.showScore;
    s.showScoreSet = in.showScoreSet;
    ReplaceCaption(s.captionScore, captionScore);
    s.lives = in.lives;
    s.showLives = in.showLives;
    ReplaceCaption(s.captionLives, captionLives);
    s.health = in.health;
    s.showHealth = in.showHealth;
    ReplaceCaption(s.captionHealth, captionHealth);
    s.cursorSprite = in.cursorSprite;
    s.cursorFrame = in.cursorFrame;
    s.drawEventEnabled = in.drawEventEnabled;
    return true;
}

bool SaveGame(const char* fileName)
{
    OwnedBuffer owned{CreateBuffer(kSaveGameBufferSize, BUFFER_GROW, 1)};
    IBuffer* buffer = GetBuffer(owned.index);
    if (!buffer) return false;
    WriteParts(buffer);
    // Exactly the bytes written, not the buffer's reserve.
    return File_SaveToSaveArea(fileName, buffer->data, static_cast<size_t>(buffer->position));
}

bool SaveGameToBuffer(int32_t bufferIndex)
{
    IBuffer* buffer = GetBuffer(bufferIndex);
    if (!buffer) return false;
    WriteParts(buffer);
    return true;
}

bool QueueGameLoad(const char* fileName)
{
    if (!fileName) {
        DebugConsole->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    char path[kSavePathSize] = "";
    char* bytes = nullptr;
    size_t size = 0;
    if (File_ExistsInSaveArea(fileName)) {
        File_ResolveSavePath(path, sizeof path, fileName);
        bytes = File_LoadFromSaveArea(fileName, &size);
    } else if (File_ExistsInBundle(fileName)) {
        File_ResolveBundlePath(path, sizeof path, fileName);
        bytes = File_LoadFromBundle(fileName, &size);
    }
    if (!bytes || size > static_cast<size_t>(kMaxBufferSize)) {
        if (bytes) MemoryManager::Free(bytes);
        DebugConsole->Output("WARNING: Game load failed, %s not found\n", path);
        return false;
    }
    const int32_t index = CreateBuffer(static_cast<int32_t>(size), BUFFER_GROW, 1);
    IBuffer* buffer = GetBuffer(index);
    if (buffer && buffer->size >= static_cast<int32_t>(size)) {
        if (size > 0) std::memcpy(buffer->data, bytes, size);
        buffer->usedSize = static_cast<int32_t>(size);
    }
    MemoryManager::Free(bytes);
    if (s_bufferToFree >= 0) {
        DebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        if (buffer) FreeBuffer(index);
        return false;
    }
    if (!buffer) {
        DebugConsole->Output("WARNING: No buffer available for %d\n", index);
        return false;
    }
    s_queuedBuffer = index;
    s_bufferToFree = index;
    if (DebuggerTakesSaveEvents()) Debug_LogEvent(2, "Load game");
    return true;
}

bool QueueGameLoadFromBuffer(int32_t bufferIndex)
{
    if (s_bufferToFree >= 0) {
        DebugConsole->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (!GetBuffer(bufferIndex)) {
        DebugConsole->Output("WARNING: No buffer available for %d\n", bufferIndex);
        return false;
    }
    s_queuedBuffer = bufferIndex;
    if (DebuggerTakesSaveEvents()) Debug_LogEvent(2, "Load game");
    return true;
}

bool ApplyQueuedGameLoad()
{
    if (s_queuedBuffer < 0) return false;
    IBuffer* buffer = GetBuffer(s_queuedBuffer);
    s_queuedBuffer = -1;
    OwnedBuffer owned{s_bufferToFree};
    s_bufferToFree = -1;
    if (!buffer) return false;
    if (buffer->position != 0) buffer->Seek(BUFFER_SEEK_START, 0);
    SaveReader reader(buffer);
    BufferValueStream stream(buffer);
    return ReadGameState(reader) && LoadGlobalVariables(&stream) && CameraManager_Load(reader) &&
           LoadGameFromBuffer(reader) && IO_ReadVirtualKeys(reader);
}

bool LoadGameFromBuffer(SaveReader& r)
{
    if (CRoom* current = g_RunState.currentRoom) {
        current->DeleteActiveInstances();
        current->DeleteDeactivatedInstances();
    }
    ObjectInstanceLists_Clear();
    EmptyIdHash();
    const int32_t count = r.Count(4, kMaxSavedRooms);
    const int32_t lastInstanceId = r.S32();
    const int32_t lastTileId = r.S32();
    if (!r.Ok()) {
        RemakeCurrentRoomTables(g_RunState.currentRoom);
        return false;
    }
    SetLastInstanceId(lastInstanceId);
    SetLastTileId(lastTileId);
    DropRunningRooms();
    KeptRooms_Reset(count);
    bool ok = true;
    for (int32_t slot = 0; slot < count && ok; ++slot) {
        const bool present = r.Bool();
        if (!r.Ok()) {
            ok = false;
            break;
        }
        if (!present) continue;
        auto* room = new CRoom();
        KeptRooms_Set(slot, room);
        const bool current = slot == g_RunState.currentRoomIndex;
        if (current) SetCurrentRoom(room);
        ok = room->Deserialise(r, current);
    }
    RemakeCurrentRoomTables(KeptRooms_Get(g_RunState.currentRoomIndex));
    return ok;
}

void GameLoad_ClearQueue()
{
    if (s_bufferToFree >= 0 && GetBuffer(s_bufferToFree)) FreeBuffer(s_bufferToFree);
    s_bufferToFree = -1;
    s_queuedBuffer = -1;
}
