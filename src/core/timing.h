// The microsecond clock, sleeping, and the frame timer.
//
// One monotonic 64-bit clock, zeroed by Timing_Init, serves every thread. The
// precise sleep is one wait on the clock's own absolute deadline, then one
// pump of the main thread's messages, so a frame ends on time without
// spinning and with a single wake-up.
#pragma once

#include <cstdint>

void Timing_Init();
int64_t Timing_Microseconds();
// The clock's base at Timing_Init (the random seeding reads it).
int64_t Timing_StartStamp();

// Blocks the calling thread; d is cut to 3,000,000 µs, d <= 0 returns at once.
void Timing_Sleep(int64_t microseconds, bool precise);
// The precise sleep without its message pump, for the frame loop, which
// pumps once a frame, after the frame.
void Timing_PreciseWait(int64_t microseconds);
void Support_Sleep(int64_t microseconds, bool precise);

// Milliseconds (10 at start), set and read back as the options and the
// scheduler resolution say; the precise sleep, one wait on its deadline,
// needs no margin.
extern int32_t SleepMargin;

// Called once at the end of a precise sleep on the main thread; a no-op until
// the window exists.
using MessagePumpHook = void (*)();
void Timing_SetMessagePump(MessagePumpHook hook);

// Counters for tests and the profiler.
struct TimingStats {
    uint64_t timerWaits = 0;     // relative waits (the plain sleep)
    uint64_t spinReads = 0;      // clock reads of a precise sleep
    uint64_t deadlineWaits = 0;  // waits on a precise sleep's deadline
};
TimingStats& Timing_Stats();

// Test seam: the clock a precise sleep reads and the waits it makes, in
// Timing_Microseconds terms. A wait may return early, as a signal makes the
// real one. Null restores the real clock.
struct TimingBackend {
    int64_t (*now)();
    void (*waitUntil)(int64_t end);
    void (*waitFor)(int64_t microseconds);
};
void Timing_SetBackendForTests(const TimingBackend* backend);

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
