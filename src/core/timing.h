// The microsecond clock, sleeping, and the frame timer.
//
// One monotonic 64-bit clock, zeroed by Timing_Init, serves every thread. The
// precise sleep waits on the system timer for all but the sleep margin, waits
// the rest on the clock's own absolute deadline and then pumps the main
// thread's messages once, so a frame ends on time without spinning.
#pragma once

#include <cstdint>

void Timing_Init();
int64_t Timing_Microseconds();
// The clock's base at Timing_Init (the random seeding reads it).
int64_t Timing_StartStamp();

// Blocks the calling thread; d is cut to 3,000,000 µs, d <= 0 returns at once.
void Timing_Sleep(int64_t microseconds, bool precise);
void Support_Sleep(int64_t microseconds, bool precise);

// Milliseconds a precise sleep leaves to its deadline wait (10 at start).
extern int32_t SleepMargin;

// Called once at the end of a precise sleep on the main thread; a no-op until
// the window exists.
using MessagePumpHook = void (*)();
void Timing_SetMessagePump(MessagePumpHook hook);

// Counters for tests and the profiler.
struct TimingStats {
    uint64_t timerWaits = 0;  // waits on the system timer
    uint64_t spinReads = 0;      // clock reads in the last stretch of a precise sleep
    uint64_t deadlineWaits = 0;  // waits on the deadline in that stretch
};
TimingStats& Timing_Stats();

class FrameTimer {
public:
    void SetFps(double fps);
    void Reset() { SetFps(target_); }
    void Tick();
    double GetFps() const;

    int64_t LastTime() const { return lastTime_; }
    int64_t Period() const { return period_; }
    double Target() const { return target_; }

private:
    int64_t lastTime_ = 0;
    double target_ = 0.0;  // 0 or less: measure instead
    int64_t period_ = 0;
};

// The game's frame timer, ticked once per frame by the main loop.
extern FrameTimer GameFrameTimer;
