// Loading a saved game (see game_save.h for the parts).
//
// A save is outside input, and a load replaces everything the game holds, so
// it goes in two steps. The whole save is first read into a staged copy:
// the run state, the globals, the camera table, the rooms (each a fresh CRoom
// that no game table, collector container or instance tree knows) and the
// virtual keys. Only when every part read back and the parts agree with each
// other (the current room is there, a pending room change names a room) is
// the staged copy put in place of the running game's. Otherwise it is thrown
// away, the id counters the rooms' reading moved are put back, the failure is
// named on the debug console and the game runs on exactly as it was.
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/object_container.h"
#include "core/string_record.h"
#include "data/buffer.h"
#include "data/buffer_value_stream.h"
#include "data/save_record_io.h"
#include "game/game_save.h"
#include "game/game_loop_state.h"
#include "game/header_flags.h"
#include "game/instance.h"
#include "game/instance_lifecycle.h"
#include "game/instance_tree.h"
#include "game/object_definitions.h"
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "input/virtual_keys.h"
#include "room/instance_id_hash.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_draw.h"
#include "room/room_instances.h"
#include "room/room_table.h"
#include "vm/global_save.h"
#include "vm/string_values.h"

namespace {

// Far beyond any game's room table; a larger count is a damaged save.
constexpr int32_t kMaxSavedRooms = 1 << 20;
// The room-change codes of the frame loop (end, restart, load, end).
constexpr int32_t kRoomChangeCodes[] = {-1, -100, -200, -300, -400};

// The run-state part as read: every field of RunState the save holds.
struct SavedRunState {
    RunState state;
    int32_t pending = -1;
    std::string captionScore, captionLives, captionHealth;
};

struct RoomDeleter {
    void operator()(CRoom* room) const { Room_DeleteUnentered(room); }
};
using StagedRoom = std::unique_ptr<CRoom, RoomDeleter>;

struct SavedRooms {
    int32_t lastInstanceId = 0;
    int32_t lastTileId = 0;
    std::vector<StagedRoom> rooms;  // one per saved slot, null for an empty one
};

struct SavedGame {
    SavedRunState run;
    SavedGlobals globals;
    SavedCameras cameras;
    SavedRooms rooms;
    SavedVirtualKeys keys;
};

void ReplaceCaption(StringRecord*& slot, const std::string& text)
{
    StringRecord* fresh = NewStringRecordFromText(text.c_str());
    if (slot) ReleaseStringRecord(slot);
    slot = fresh;
}

// The fields after the version word.
bool ReadRunStateFields(SaveReader& r, SavedRunState* out)
{
    RunState& in = out->state;
    in.gameId = r.S32();
    in.currentRoomIndex = r.S32();
    out->pending = r.S32();
    in.transitionKind = r.S32();
    in.score = r.S32();
    in.showScore = r.Bool();
    in.showScoreSet = r.Bool();
    out->captionScore = r.Str();
    in.lives = r.S32();
    in.showLives = r.Bool();
    out->captionLives = r.Str();
    in.health = r.F64();
    in.showHealth = r.Bool();
    out->captionHealth = r.Str();
    in.cursorSprite = r.S32();
    in.cursorFrame = r.S32();
    in.drawEventEnabled = r.Bool();
    return r.Ok();
}

void ApplyRunState(const SavedRunState& saved)
{
    const RunState& in = saved.state;
    RunState& s = g_RunState;
    s.gameId = in.gameId;
    s.currentRoomIndex = in.currentRoomIndex;
    RoomChangeRequest = saved.pending;
    s.transitionKind = in.transitionKind;
    s.score = in.score;
    s.showScore = in.showScore;
    s.showScoreSet = in.showScoreSet;
    ReplaceCaption(s.captionScore, saved.captionScore);
    s.lives = in.lives;
    s.showLives = in.showLives;
    ReplaceCaption(s.captionLives, saved.captionLives);
    s.health = in.health;
    s.showHealth = in.showHealth;
    ReplaceCaption(s.captionHealth, saved.captionHealth);
    s.cursorSprite = in.cursorSprite;
    s.cursorFrame = in.cursorFrame;
    s.drawEventEnabled = in.drawEventEnabled;
}

// Rooms are read as rooms that are not running; the current one is entered
// when the load is applied.
bool ReadRooms(SaveReader& r, SavedRooms* out)
{
    const int32_t count = r.Count(4, kMaxSavedRooms);
    out->lastInstanceId = r.S32();
    out->lastTileId = r.S32();
    if (!r.Ok()) return false;
    out->rooms.resize(static_cast<size_t>(count));
    for (StagedRoom& slot : out->rooms) {
        const bool present = r.Bool();
        if (!r.Ok()) return false;
        if (!present) continue;
        slot.reset(new CRoom());
        if (!slot->Deserialise(r, false)) return false;
    }
    return true;
}

bool HoldsRoom(const SavedRooms& saved, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < saved.rooms.size() && saved.rooms[size_t(index)];
}

bool IsRoomChange(int32_t pending)
{
    for (int32_t code : kRoomChangeCodes)
        if (pending == code) return true;
    return Room_Exists(pending);
}

// Every instance still registered, last bucket first.
void EmptyIdHash()
{
    std::vector<CInstance*> left = InstanceIdHash_InBucketOrder();
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
        InstanceIdHash_Remove(*it);
        if (RoomInstances_CollectorEnabled()) {
            (*it)->Detach();
            ObjectContainer_Remove(*it);
        } else {
            delete *it;
        }
    }
}

// The current room's run-time tables once the rooms are in place.
void RemakeCurrentRoomTables(CRoom* current)
{
    SetCurrentRoom(current);
    Room_UpdateRenderSize();
    if (current) current->EnterLoaded(true);
    InstanceTree_Rebuild(1);
    InstanceCaches_MarkStale();
    if (GameVersion2Flag) CameraManager_UpdateViewCameras();
}

// Replaces every running room by the staged ones.
void ApplyRooms(SavedRooms* saved, int32_t currentIndex)
{
    if (CRoom* current = g_RunState.currentRoom) {
        current->DeleteActiveInstances();
        current->DeleteDeactivatedInstances();
    }
    ObjectInstanceLists_Clear();
    EmptyIdHash();
    SetLastInstanceId(saved->lastInstanceId);
    SetLastTileId(saved->lastTileId);
    KeptRooms_Discard();
    KeptRooms_Reset(static_cast<int32_t>(saved->rooms.size()));
    CRoom* current = nullptr;
    for (size_t slot = 0; slot < saved->rooms.size(); ++slot) {
        CRoom* room = saved->rooms[slot].release();
        if (!room) continue;
        KeptRooms_Set(static_cast<int32_t>(slot), room);
        if (static_cast<int32_t>(slot) == currentIndex) current = room;
        else room->EnterLoaded(false);
    }
    saved->rooms.clear();
    RemakeCurrentRoomTables(current);
}

// Reads every part; on failure *why names the first fault (empty when there
// is nothing to print: a foreign version, or the format change raised).
bool ReadSave(IBuffer* buffer, SavedGame* saved, std::string* why)
{
    SaveReader r(buffer);
    BufferValueStream stream(buffer);
    const int32_t version = r.S32();
    // A foreign version ends the load with no message.
    if (r.Ok() && version != kSaveGameVersion) return false;
    if (!r.Ok() || !ReadRunStateFields(r, &saved->run)) {
        *why = "the save's run state is cut short";
        return false;
    }
    const char* damage = nullptr;
    if (!ReadSavedGlobals(&stream, &saved->globals, &damage)) {
        if (damage) *why = std::string("the save's global variables are damaged: ") + damage;
        return false;
    }
    if (!CameraManager_ReadSave(r, &saved->cameras)) {
        *why = "the save's camera table is cut short or damaged";
        return false;
    }
    if (!ReadRooms(r, &saved->rooms)) {
        *why = "the save's rooms are cut short or damaged";
        return false;
    }
    if (!IO_ReadSavedVirtualKeys(r, &saved->keys)) {
        *why = "the save's virtual keys are cut short or damaged";
        return false;
    }
    if (!HoldsRoom(saved->rooms, saved->run.state.currentRoomIndex)) {
        *why = "the save holds no current room";
        return false;
    }
    if (!IsRoomChange(saved->run.pending)) {
        *why = "the save's pending room change names no room";
        return false;
    }
    return true;
}

}  // namespace

bool ReadGameState(SaveReader& reader)
{
    SavedRunState saved;
    if (reader.S32() != kSaveGameVersion || !reader.Ok()) {
        reader.Fail();
        return false;
    }
    if (!ReadRunStateFields(reader, &saved)) return false;
    ApplyRunState(saved);
    return true;
}

bool LoadSavedGame(IBuffer* buffer)
{
    if (buffer->position != 0) buffer->Seek(BUFFER_SEEK_START, 0);
    const RoomIdCounters ids = RoomIdCounters_Get();
    std::string why;
    bool read = false;
    {
        SavedGame saved;
        try {
            read = ReadSave(buffer, &saved, &why);
        } catch (...) {
            RoomIdCounters_Set(ids);
            throw;
        }
        if (read) {
            ApplyRunState(saved.run);
            ApplySavedGlobals(&saved.globals);
            CameraManager_ApplySave(&saved.cameras);
            ApplyRooms(&saved.rooms, saved.run.state.currentRoomIndex);
            IO_ApplySavedVirtualKeys(saved.keys);
            return true;
        }
    }
    RoomIdCounters_Set(ids);
    if (!why.empty()) DebugConsole->Output("WARNING: Game load failed, %s\n", why.c_str());
    return false;
}

bool LoadGameFromBuffer(SaveReader& reader)
{
    SavedRooms saved;
    const RoomIdCounters ids = RoomIdCounters_Get();
    const int32_t current = g_RunState.currentRoomIndex;
    if (!ReadRooms(reader, &saved) || !HoldsRoom(saved, current)) {
        saved.rooms.clear();
        RoomIdCounters_Set(ids);
        reader.Fail();
        return false;
    }
    ApplyRooms(&saved, current);
    return true;
}
