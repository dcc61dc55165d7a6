/*
 * Copies the loaded game options into the form start-up reads, and answers its window, dialog and
 * table calls. The window and dialog calls do nothing, with the message pump reporting true as if
 * no quit was seen, while the table calls forward to the instance, object and timeline code.
 */
#include "game/startup_seams.h"

#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/options.h"
#include "game/run_state.h"
#include "game/timelines.h"

bool WaitForDebugger = false;

// The reference is to one shared object, so a later call also changes what earlier callers still
// hold.
const StartupGameOptions& GameOptions_ForStartUp()
{
    // A view of the options the OPTN chunk set, refreshed on every call.
    static StartupGameOptions options;
    options.changeDisplayMode = g_Options.changeDisplayMode;
    options.resolutionCode = g_Options.resolutionCode;
    options.frequencyCode = g_Options.frequencyCode;
    options.depthCode = g_Options.colourDepthCode;
    options.showCursor = g_Options.showCursor;
    options.defaultDrawColour = g_Options.defaultDrawColour;
    options.sandboxDisabled = g_Options.noFileSandbox;
    options.constants = Options_Constants();
    options.constantCount = Options_ConstantCount();
    return options;
}

void ErrorDialog_CreateState() {}
void MainWindow_Create(int32_t, int32_t) {}
void MainWindow_Destroy() {}
bool MainWindow_PumpMessages() { return true; }
void MainWindow_PostQuitMessage() {}
// TimeLine_Prepare and Object_Prepare live with the timelines and objects.
void Instances_FreeTables() { Instances_FreeAll(); }
void Objects_Shutdown() { Objects_Free(); }
void TimeLines_Shutdown() { TimeLines_Free(); }
