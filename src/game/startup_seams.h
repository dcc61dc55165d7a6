// Minimal: the game-loop services that start-up, the entry point and
// shutdown call but that are built elsewhere in this subsystem: the main
// window, object, instance and timeline tables, the error dialog and the game
// options. With no window and nothing loaded, each does its "nothing" case.
// The frame loop, the pending-change queues and game start/end have their
// own components, included here for the callers of start-up.
#pragma once

#include <cstdint>

#include "game/frame_step.h"
#include "game/main_loop.h"
#include "game/game_start.h"
#include "game/room_transitions.h"

struct ConstantDefinition;

// What start-up reads of the game options (OPTN chunk).
struct StartupGameOptions {
    bool changeDisplayMode = false;
    int32_t resolutionCode = 0;
    int32_t frequencyCode = 0;
    int32_t depthCode = 0;
    bool showCursor = true;
    bool interpolatePixels = false;
    uint32_t defaultDrawColour = 0;
    bool sandboxDisabled = false;
    const ConstantDefinition* constants = nullptr;  // the game's own constants
    int32_t constantCount = 0;
};
const StartupGameOptions& GameOptions_ForStartUp();

void ErrorDialog_CreateState();
void MainWindow_Create(int32_t width, int32_t height);
void MainWindow_Destroy();
// Pumps the main thread's pending window messages; false when WM_QUIT was
// seen. Minimal: no window, no messages.
bool MainWindow_PumpMessages();
void MainWindow_PostQuitMessage();
// Minimal: true, no timelines or objects to prepare.
bool TimeLine_Prepare();
bool Object_Prepare();
void Instances_FreeTables();
void FreePersistentInstances();
void Objects_Shutdown();
void TimeLines_Shutdown();
// The game waits for a debugger before entering the first room.
extern bool WaitForDebugger;
