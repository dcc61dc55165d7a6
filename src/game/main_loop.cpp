/*
 * Runs the game one frame per call: it works out the time left over, spends it on deletions and a
 * sleep, then steps, draws and carries out a requested room change under the frame mutex.
 * MainLoop_Enter comes before the first frame, since it starts the game if needed and sets the
 * time marks that frame measures from. The frame and the drain of dead objects read time through
 * the same replaceable clock.
 */
#include "game/main_loop.h"

#include <cmath>

#include "audio/audio_tick.h"
#include "core/console.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "core/timing.h"
#include "debug/debugger_link.h"
#include "debug/overlay_timing.h"
#include "debug/profiler.h"
#include "game/async_queue.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "game/game_save.h"
#include "game/frame_stats.h"
#include "game/frame_step.h"
#include "game/game_loop_state.h"
#include "game/header_flags.h"
#include "game/game_start.h"
#include "game/room_transitions.h"
#include "game/run_state.h"
#include "gfx/display.h"
#include "input/gamepad_device.h"
#include "input/virtual_keys.h"
#include "input/io_state.h"
#include "platform/mutex.h"
#include "room/room.h"
#include "vm/runtime_error.h"
#include "vm/unhandled_exception.h"

int64_t LastFrameTime = 0;
int64_t FpsSecondStart = 0;
int32_t FramesThisSecond = 0;
int32_t TargetFps = 60;
int32_t PresentInterval = 0;
uint8_t FramePacingEnabled = 1;
uint8_t SleepTimingFlag = 0;
uint8_t VsyncTimingFailed = 0;
uint8_t DebuggerHold = 0;
GlobalMutex FrameMutex("g_pBufferMutex");

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int32_t kDefaultFps = 60;
// The clock is read only after this many deletions of one pool.
constexpr int kDeletionsPerClockRead = 8;

// The frame loop pumps the messages once a frame, after the frame.
void RealSleep(int64_t micros) { Timing_PreciseWait(micros); }
const FrameClock kRealClock{Timing_Microseconds, RealSleep};
const FrameClock* s_clock = &kRealClock;

// The current room's speed, a speed below 1 repaired in the room itself.
int32_t RoomSpeed()
{
    CRoom* room = g_RunState.currentRoom;
    if (!room) return kDefaultFps;
    if (room->speed < 1) room->speed = 1;
    return room->speed;
}

int32_t ResultFps()
{
    if (GameVersion2Flag) return static_cast<int32_t>(GameFrameTimer.GetFps());
    return RoomSpeed();
}

void CountFrame(int64_t now)
{
    // If the clock went back, the window restarts at the present time; otherwise the count would
    // grow until the clock had caught up.
    if (now < FpsSecondStart) FpsSecondStart = now;
    // Whole clock seconds are compared, not a span of one second: with a start of 1,900,000 a
    // frame at 2,000,000 already closes the window. That frame is counted in the new window.
    if (now / kMicrosPerSecond > FpsSecondStart / kMicrosPerSecond) {
        FpsFrameCount = FramesThisSecond;
        FpsSecondStart = now;
        FramesThisSecond = 0;
    }
    ++FramesThisSecond;
}

// False when the game ends with this frame (end or abort).
bool CarryOutRoomChange()
{
    const int32_t request = RoomChangeRequest;
    switch (request) {
    case kRoomChangeNone:
        return true;
    case kRoomChangeEndGame:
    case kRoomChangeAbort:
        GameRunning = false;
        return false;
    case kRoomChangeRestart:
        EndGame();
        Gamepad_PostDiscovered();
        Debug_ClearSingleStep();
        StartGame();
        return true;
    case kRoomChangeLoadGame:
        // Cleared here so that the next frame does not carry out the same request again.
        RoomChangeRequest = kRoomChangeNone;
        IO_Clear();
        if (QueuedSaveName) QueueGameLoad(QueuedSaveName);
        return true;
    // Any other value is itself the room to switch to.
    default:
        SwitchRoom(request);
        return true;
    }
}

void RunGameFrame()
{
    // A countdown of 10 gives nine frames with a size update and then one display reset, on the
    // frame that finds it at 1. Both happen before the frame starts drawing.
    if (WindowSizeCountdown > 1) {
        Graphics_UpdateWindowSize();
        --WindowSizeCountdown;
    } else if (WindowSizeCountdown == 1) {
        Graphics_ResetDisplay();
        WindowSizeCountdown = 0;
    }
    Graphics_StartFrame();
    Profiler_BeginStep();
    MainLoop_Step();
    Profiler_EndStep();
    VirtualKey_DrawAll();
    Graphics_EndFrame(RoomChangeRequest < 0 && g_RunState.drawEventEnabled != 0);
}

int64_t RunFrame()
{
    const FrameClock& clock = *s_clock;
    Profiler_StartFrame();
    int64_t now = clock.now();
    // Without this a clock that went back would give a negative elapsed time and a wait longer
    // than a frame.
    if (now < LastFrameTime) LastFrameTime = now;

    bool validTarget = true;
    int32_t target;
    if (GameVersion2Flag) {
        GameFrameTimer.Tick();
        // A timer without a positive target gets no wait: the budget below is 0 and the default
        // speed stands in as the target.
        validTarget = GameFrameTimer.Target() > 0.0;
        target = validTarget ? static_cast<int32_t>(GameFrameTimer.GetFps()) : kDefaultFps;
    } else {
        target = RoomSpeed();
    }
    TargetFps = target;

    // The profiler's own time is not the game's.
    const int64_t elapsed = now - LastFrameTime - (ProfilerOn ? static_cast<int64_t>(ProfilerLastOverhead) : 0);
    int64_t budget = validTarget ? FrameBudget(target, elapsed) : 0;
    if (FramePacingEnabled) {
        if (!SleepTimingFlag && !VsyncTimingFailed) {
            // Set afresh each frame, so an interval raised for an earlier speed does not linger;
            // the pacing below may then raise it again.
            PresentInterval = VsyncEnabled ? 1 : 0;
            if (validTarget) ApplyPresentationPacing(DisplayRefreshRate, target, &budget, &PresentInterval);
        }
        TimingBar_Begin(kBarTimingWait, "TimingWait");
        // Kept in a local so that the begin and end calls stay paired even if ProfilerOn changes
        // in between.
        const bool profiled = ProfilerOn;
        if (profiled) Profiler_Begin(kProfileKindMarker, kProfileMarkerRoomSpeedSync);
        // The time the deletions take comes out of the sleep, not on top of it.
        if (budget > 0) budget = DrainDeadObjects(budget);
        clock.sleep(budget);
        if (profiled) Profiler_End();
        TimingBar_End();
    }
    // Tested after the wait: a stopped game returns before the time mark, the audio tick and the
    // step.
    if (!GameRunning) {
        Profiler_EndFrame();
        return kDefaultFps;
    }

    now = clock.now();
    // The mark is taken after the wait, so the next frame's elapsed time covers this frame's work
    // but not its sleep.
    LastFrameTime = now;
    CountFrame(now);

    // Held until the function returns, so the debugger tick at the end runs under the mutex too.
    MutexLock<GlobalMutex> frame(FrameMutex);
    Audio_Tick();
    if (!DebuggerHold) {
        RunGameFrame();
        if (!CarryOutRoomChange()) return kDefaultFps;
    }
    Profiler_EndFrame();
    Debug_Tick();
    return ResultFps();
}

}  // namespace

void MainLoop_SetClock(const FrameClock* clock) { s_clock = clock ? clock : &kRealClock; }
const FrameClock& MainLoop_Clock() { return *s_clock; }

int64_t FrameBudget(int32_t targetFps, int64_t elapsed)
{
    // At 60 fps with 6,000 microseconds elapsed, 16,666.67 - 6,000 leaves 10,666 after truncation.
    // A frame that has already run over gets 0.
    const float frame = 1000000.0f / static_cast<float>(targetFps);
    const float remaining = std::fmax(0.0f, frame - static_cast<float>(elapsed));
    // Checked in float first: a speed below 1 makes the frame time infinite,
    // which no integer conversion may see.
    if (!(remaining < 1000000.0f)) return kMicrosPerSecond;
    return static_cast<int64_t>(remaining);
}

bool ApplyPresentationPacing(float refreshRate, int32_t targetFps, int64_t* budget, int32_t* presentInterval)
{
    // The nearer whole number to the ratio is chosen. 119.9 Hz at 60 fps gives 1.998, so k is 2 at
    // a distance of 0.002 and the frame is paced. 144 Hz gives 2.4, a distance of 0.4, and budget
    // and interval stay untouched.
    const float ratio = refreshRate / static_cast<float>(targetFps);
    const float frac = ratio - std::floor(ratio);
    float k, distance;
    if (frac > 1.0f - frac) {
        k = std::ceil(ratio);
        distance = 1.0f - frac;
    } else {
        k = std::floor(ratio);
        distance = frac;
    }
    // A NaN distance (no finite ratio) fails the first test before k is converted.
    if (!(distance < 0.1f) || !(k < 5.0f)) return false;
    *budget = 0;
    // The interval is only raised: at 60 Hz and 60 fps a 0 becomes 1, while a 2 stays.
    if (static_cast<int32_t>(k) > *presentInterval) *presentInterval = static_cast<int32_t>(k);
    return true;
}

int64_t DrainDeadObjects(int64_t budget)
{
    const FrameClock& clock = *s_clock;
    const int64_t start = clock.now();
    for (ObjectFreePool& pool : ObjectFreePools) {
        int deleted = 0;
        bool overrun = false;
        while (pool.head && !overrun) {
            QvObjectBase* object = pool.head;
            // The head moves on before the delete, because the link to the next object goes away
            // with this one.
            pool.head = object->poolNext;
            // The next object's lines are asked for while this one is deleted:
            // the collector thread wrote them last, and the walk would
            // otherwise wait for each in turn. (Nothing reads a pool link
            // back but the walk: the head's back link is cleared once the
            // walk stops on it, not for every object that passes through.)
            if (pool.head) QvObject_PrefetchBase(pool.head);
            delete object;
            // The count starts over for each pool, so a pool of fewer than 8 objects is emptied
            // without a look at the clock.
            if (++deleted % kDeletionsPerClockRead == 0) overrun = clock.now() - start > budget;
        }
        if (pool.head) pool.head->poolPrev = nullptr;
        if (overrun) break;
    }
    const int64_t left = budget - (clock.now() - start);
    return left > 0 ? left : 0;
}

void MainLoop_Enter()
{
    AsyncQueue_Install();
    if (!GameRunning) {
        GameRunning = true;
        StartGame();
    }
    DebuggerHold = 0;
    const int64_t now = s_clock->now();
    // Both marks start at the present time, so the time spent starting the game does not count as
    // elapsed in the first frame.
    LastFrameTime = FpsSecondStart = now;
    FpsFrameCount = 0;
    FramesThisSecond = 0;
    ProcessMessages();
    OutputConsole->Output("**********************************.\n");
    OutputConsole->Output("Entering main loop.\n");
    OutputConsole->Output("**********************************.\n");
    MemoryManager::EnterMainLoop();
    FrameStep_SetStepClock(now);
    if (!g_GameData.debuggerDisabled) {
        const bool dump = g_CommandLine.hasProfileDump;
        Profiler_Init(dump ? g_CommandLine.profileDumpFile.c_str() : nullptr,
                      dump ? g_CommandLine.profileDumpSeconds : 0);
    }
    // This must follow the clearing of the hold above. While it is set, frames still wait and tick
    // audio, but the game step and room changes are skipped.
    if (WaitForDebugger) {
        DebuggerHold = 1;
        OutputConsole->Output("...Waiting for debugger to connect...\n");
    }
}

int64_t MainLoop_Frame()
{
    // Only this exception type is handled here; others pass on to the caller.
    try {
        return RunFrame();
    } catch (const QvZSLException& e) {
        HandleUnhandledException(e);
    }
}
