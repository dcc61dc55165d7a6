// Minimal: the game-loop services that start-up, the entry point and
// shutdown call but that are built elsewhere in this subsystem: the main
// window, the frame loop and game start/end, the pending-change queues,
// object, instance and timeline tables, the error dialog and the game
// options. With no window and nothing loaded, each does its "nothing" case.
#pragma once

#include <cstdint>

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
void ClearPendingLists();
void FrameStep_ResetCounter();
// Minimal: true, no timelines or objects to prepare.
bool TimeLine_Prepare();
bool Object_Prepare();
// Minimal: the frame loop is not built, so the game is not entered and the
// running flag stays 0: the entry point ends the run instead of looping.
void MainLoop_Enter();
// Minimal: no frame to run; the game stops (so no loop can spin forever).
int64_t MainLoop_Frame();
void EndGame();
void Instances_FreeTables();
void FreePersistentInstances();
void Objects_Shutdown();
void TimeLines_Shutdown();
// The game waits for a debugger before entering the first room.
extern bool WaitForDebugger;
