/*
 * Runs the frame's platform steps over two flags: a request sets the first, and the next pause
 * step moves it into the second, which the following step clears.
 */
#include "net/platform_update.h"

#include "core/console.h"
#include "net/achievement_queue.h"

namespace {
bool s_pauseRequested = false;
bool s_paused = false;
}  // namespace

void Platform_FrameHook() {}

void Platform_Update()
{
    Platform_FrameHook();
    AchievementQueue_Step();
    Platform_PauseStep();
}

void Platform_RequestPauseEvent() { s_pauseRequested = true; }

void Platform_PauseStep()
{
    // Tested first, so a new request during a paused frame keeps the pause for another frame.
    if (s_pauseRequested) {
        DebugConsole->Output("Pause event has been registered for this frame\n");
        s_paused = true;
        s_pauseRequested = false;
    } else if (s_paused) {
        DebugConsole->Output("Pause event has been unregistered\n");
        s_paused = false;
    }
}

bool Platform_IsPaused() { return s_paused; }

void Platform_ResetPause()
{
    s_pauseRequested = false;
    s_paused = false;
}
