/*
 * Writes the running game into a byte buffer and keeps a one-entry queue for reading one back.
 * SaveGame and SaveGameToBuffer share WriteParts, so both give the same sequence of parts;
 * SaveGame then stores the bytes as a file. The queue functions only record a buffer index, and
 * ApplyQueuedGameLoad later empties the queue and hands the buffer to LoadSavedGame.
 * s_bufferToFree separates a buffer made here for a file, which is freed here, from one the game
 * owns.
 */
#include "game/game_save.h"

#include <cstring>
#include <string>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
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
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "gfx/camera.h"
#include "input/virtual_keys.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/global_save.h"

namespace {

constexpr int32_t kSavePathSize = 1024;

// The load queue. The queued buffer is kept by index and looked up when the
// load runs, so a game buffer freed in between is simply not there.
int32_t s_queuedBuffer = -1;
int32_t s_bufferToFree = -1;  // set only for a load from a file

bool DebuggerTakesSaveEvents() { return GameVersion2Flag && !g_GameData.debuggerDisabled; }

// A missing record or a null text is saved as an empty string, so each caption slot still holds a
// string.
const char* CaptionText(const StringRecord* record)
{
    return record && record->text ? record->text : "";
}

// Frees a buffer the save made for itself, also when a runtime error ends the save.
struct OwnedBuffer {
    // A negative index means there is nothing to free; a load from the game's own buffer relies on
    // that.
    int32_t index;
    ~OwnedBuffer()
    {
        if (index >= 0) FreeBuffer(index);
    }
};

// The order of these calls is the save format: nothing here tags a part or gives its length, so
// the reader has to take the parts in the same order.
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
        // An empty slot is saved as a lone false, which keeps later rooms at their slot numbers:
        // slots {room, null, room} become true and a room, false, true and a room.
        w.Bool(room != nullptr);
        if (room) room->Serialise(buffer);
    }
    IO_WriteVirtualKeys(buffer);
    if (DebuggerTakesSaveEvents()) Debug_LogEvent(2, "Save game");
}

}  // namespace

void WriteGameState(IBuffer* buffer)
{
    SaveWriter w(buffer);
    const RunState& s = g_RunState;
    // The version goes first, so it can be checked before any field whose layout depends on it.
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
    // A save-area file hides a bundled one of the same name: the bundle is not tried even when
    // reading the save-area copy fails.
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
        // The memcpy bypasses the buffer's own writing, so the used size is set by hand.
        buffer->usedSize = static_cast<int32_t>(size);
    }
    MemoryManager::Free(bytes);
    // The new buffer already exists at this point, so a refused load frees it, while the load
    // queued earlier stays as it was.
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
    // s_bufferToFree stays at -1, so this load does not block a later request; the later one
    // simply replaces it.
    s_queuedBuffer = bufferIndex;
    if (DebuggerTakesSaveEvents()) Debug_LogEvent(2, "Load game");
    return true;
}

// Both queue fields are cleared before the load runs, so a failed load is not tried again next
// frame. For buffer 7 made from a file, owned holds 7 and frees it on return; for the game's own
// buffer 7 it holds -1 and leaves it alone.
bool ApplyQueuedGameLoad()
{
    if (s_queuedBuffer < 0) return false;
    IBuffer* buffer = GetBuffer(s_queuedBuffer);
    s_queuedBuffer = -1;
    OwnedBuffer owned{s_bufferToFree};
    s_bufferToFree = -1;
    if (!buffer) return false;
    return LoadSavedGame(buffer);
}

void GameLoad_ClearQueue()
{
    // The lookup covers a file's buffer that has already been freed through its index.
    if (s_bufferToFree >= 0 && GetBuffer(s_bufferToFree)) FreeBuffer(s_bufferToFree);
    s_bufferToFree = -1;
    s_queuedBuffer = -1;
}
