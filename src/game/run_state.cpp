/*
 * Holds the global state of a run and sets it up, resets it and tears it down. RunState_Init
 * restores defaults with new captions, RunState_Free releases captions, texts and the global
 * object, and SetCurrentRoom switches rooms. The release helpers null what they free, so a
 * repeated release does nothing.
 */
#include "game/run_state.h"

#include "core/gc_settings.h"
#include "core/gc_thread.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/string_record.h"
#include "debug/debugger_link.h"
#include "game/game_save.h"
#include "game/instance_pass_notes.h"
#include "game/startup.h"
#include "gfx/shutdown_steps.h"
#include "vm/string_values.h"

RunState g_RunState;
bool GameRunning = false;
bool QuitRequested = false;
bool TraceEnabled = false;
char* GameFilePath = nullptr;
char* WorkingDirectory = nullptr;
char* QueuedSaveName = nullptr;

namespace {

StringRecord* CaptionRecord(const char* text)
{
    return NewStringRecordFromText(text);
}

void ReleaseCaption(StringRecord*& record)
{
    if (record) ReleaseStringRecord(record);
    record = nullptr;
}

void FreeText(char*& text)
{
    if (text) MemoryManager::Free(text);
    text = nullptr;
}

}  // namespace

void RunState_SetGameFilePath(const char* utf8Path)
{
    // The old path is freed before the copy, so the argument must not be GameFilePath itself; null
    // just clears it.
    FreeText(GameFilePath);
    if (utf8Path) GameFilePath = DuplicateString(utf8Path);
}

void RunState_Init()
{
    // Captions of an earlier run that was not freed are released, not leaked.
    ReleaseCaption(g_RunState.captionScore);
    ReleaseCaption(g_RunState.captionLives);
    ReleaseCaption(g_RunState.captionHealth);
    // The room index is the one field that survives the reset.
    int32_t roomIndex = g_RunState.currentRoomIndex;
    g_RunState = RunState{};
    g_RunState.currentRoomIndex = roomIndex;
    g_RunState.captionScore = CaptionRecord("Score: '");
    g_RunState.captionLives = CaptionRecord("Lives: ");
    g_RunState.captionHealth = CaptionRecord("Health: ");

    GameRunning = false;
    QuitRequested = false;
    DebuggerPaused = false;
    AppSurface_ResetWords();
}

void RunState_Free()
{
    ReleaseCaption(g_RunState.captionScore);
    ReleaseCaption(g_RunState.captionLives);
    ReleaseCaption(g_RunState.captionHealth);
    FreeText(QueuedSaveName);
    GameLoad_ClearQueue();
    FreeText(GameFilePath);
    FreeText(WorkingDirectory);
    GameFolder_Forget();
    g_RunState.gameId = 0;
    AppSurface_ResetWords();
    // Let go before the full collection, so it no longer refers to anything being collected; the
    // pools are purged afterwards.
    GlobalObject = nullptr;
    GC_FullCollect();
    QvObjectBase::PurgeFreePools();
}

void SetCurrentRoom(CRoom* room)
{
    // The notes call runs while currentRoom still names the old room.
    InstancePassNotes_All();
    g_RunState.currentRoom = room;
}
