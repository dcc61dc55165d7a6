#include "game/startup_seams.h"

#include "game/run_state.h"

bool WaitForDebugger = false;

const StartupGameOptions& GameOptions_ForStartUp()
{
    static const StartupGameOptions options;
    return options;
}

void ErrorDialog_CreateState() {}
void MainWindow_Create(int32_t, int32_t) {}
void MainWindow_Destroy() {}
bool MainWindow_PumpMessages() { return true; }
void MainWindow_PostQuitMessage() {}
void ClearPendingLists() {}
void FrameStep_ResetCounter() {}
// TimeLine_Prepare and Object_Prepare live with the timelines and objects.
void MainLoop_Enter() {}
int64_t MainLoop_Frame()
{
    GameRunning = false;
    return 60;
}
void EndGame() {}
void Instances_FreeTables() {}
void FreePersistentInstances() {}
void Objects_Shutdown() {}
void TimeLines_Shutdown() {}
