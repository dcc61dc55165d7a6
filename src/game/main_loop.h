// The frame loop: one call of MainLoop_Frame is one frame of the game.
//
// A frame decides its target speed (the room's, or the frame timer's for
// version-2 games), computes how much of the frame is still free, spends that
// idle time deleting pooled script objects and sleeping, then, holding the
// frame mutex, ticks audio, runs the frame step, presents and carries out a
// pending room change. When the display's refresh rate is a small whole
// multiple of the speed, presentation paces the frame instead of the sleep.
//
// The clock and the sleep go through FrameClock so that tests drive frames
// with a clock of their own. Main thread only.
#pragma once

#include <cstdint>

class GlobalMutex;

struct FrameClock {
    int64_t (*now)();               // microseconds, monotonic
    void (*sleep)(int64_t micros);  // the precise sleep without its pump; <= 0 returns at once
};
// The clock the loop and the frame step read; null restores the real one.
void MainLoop_SetClock(const FrameClock* clock);
const FrameClock& MainLoop_Clock();

// ---- frame-timing state ------------------------------------------------------------
extern int64_t LastFrameTime;     // when the previous frame step began
extern int64_t FpsSecondStart;    // start of the frames-per-second window
extern int32_t FramesThisSecond;
extern int32_t TargetFps;         // the speed of this frame
extern int32_t PresentInterval;   // vertical blanks per present
extern uint8_t FramePacingEnabled;  // 0: the frame neither waits nor sleeps (debugger)
extern uint8_t SleepTimingFlag;     // display_set_timing_method(0)
extern uint8_t VsyncTimingFailed;   // the vertical-blank wait fell back to sleeping
extern uint8_t DebuggerHold;        // while set no game code runs
// The frame mutex "g_pBufferMutex": held by the main thread for the whole
// frame step; extension threads take it to reach game buffers between frames.
extern GlobalMutex FrameMutex;

// ---- the pieces of a frame's timing (pure) -----------------------------------------
// The microseconds still free in a frame of targetFps after `elapsed`, in
// 32-bit float arithmetic, between 0 and 1,000,000.
int64_t FrameBudget(int32_t targetFps, int64_t elapsed);
// When refresh / targetFps lies within 0.1 of a whole K below 5, presentation
// paces the frame: the budget becomes 0 and the interval at least K. True then.
bool ApplyPresentationPacing(float refreshRate, int32_t targetFps, int64_t* budget, int32_t* presentInterval);

// Deletes pooled dead script objects while the budget lasts (the clock is read
// after every 8th deletion of a pool); the budget left, never below 0.
int64_t DrainDeadObjects(int64_t budget);

void MainLoop_Enter();
// One frame; the target fps (60 without a room or once the game stopped).
int64_t MainLoop_Frame();
