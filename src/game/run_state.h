// The run state: the game-wide values that live outside rooms and instances
// (current room, legacy score, lives and health with their captions, the
// transition kind, the cursor sprite, the draw-event switch), the flags of the
// run that the interpreter and the collector read (the script engine's in
// vm/run_flags.h), and the per-run texts that the end of a run releases.
//
// RunState_Init runs once per start-up (before the game data file is read);
// RunState_Free runs at the end of every run, before a restart of the whole
// start-up in the same process, and leaves everything at its start values.
#pragma once

#include <cstdint>

#include "vm/run_flags.h"

struct StringRecord;
class CRoom;

struct RunState {
    int32_t gameId = 0;
    CRoom* currentRoom = nullptr;
    int32_t currentRoomIndex = 0;  // kept by the room code
    int32_t transitionKind = 0;
    int32_t score = 0;
    int32_t lives = -1;
    double health = 100.0;
    uint8_t showScore = 1;
    uint8_t showScoreSet = 0;  // the game assigned show_score
    uint8_t showLives = 0;
    uint8_t showHealth = 0;
    StringRecord* captionScore = nullptr;
    StringRecord* captionLives = nullptr;
    StringRecord* captionHealth = nullptr;
    int32_t cursorSprite = -1;
    int32_t cursorFrame = 0;
    uint8_t drawEventEnabled = 1;
    int32_t viewBeingDrawn = 0;
    // Scripts that layers run take the global object as self and other
    // instead of the layer script instance.
    uint8_t globalSelf = 0;
};

extern RunState g_RunState;

// "-trace": script calls print "script = %s\n" and "script call = %s\n".
extern bool TraceEnabled;

// Tracked texts of the run (null while unknown), freed by RunState_Free.
extern char* GameFilePath;     // the game data file, UTF-8
extern char* WorkingDirectory; // the data file's folder, set while loading
extern char* QueuedSaveName;   // the saved game the frame loop loads next

// Replaces GameFilePath with a tracked copy (null forgets it).
void RunState_SetGameFilePath(const char* utf8Path);

void RunState_Init();
void RunState_Free();
void SetCurrentRoom(CRoom* room);
