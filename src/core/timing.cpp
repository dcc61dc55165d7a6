#include "core/timing.h"

#include <cerrno>
#include <ctime>

#include "platform/thread.h"

int32_t SleepMargin = 10;
FrameTimer GameFrameTimer;

static int64_t s_base = 0;
static int64_t s_startStamp = 0;
static MessagePumpHook s_pump = nullptr;
static TimingStats s_stats;

static int64_t RawMicroseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void Timing_Init()
{
    s_base = RawMicroseconds();
    s_startStamp = s_base;
}

int64_t Timing_Microseconds()
{
    return RawMicroseconds() - s_base;
}

int64_t Timing_StartStamp()
{
    return s_startStamp;
}

void Timing_SetMessagePump(MessagePumpHook hook)
{
    s_pump = hook;
}

TimingStats& Timing_Stats()
{
    return s_stats;
}

static void TimerWait(int64_t microseconds)
{
    timespec ts{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000) * 1000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Waits on the clock itself until it reads `end` (Timing_Microseconds
// terms): an absolute deadline cannot drift by the time spent getting here,
// and a wait cut short by a signal simply resumes.
static void WaitForDeadline(int64_t end)
{
    const int64_t raw = end + s_base;
    const timespec at{static_cast<time_t>(raw / 1000000), static_cast<long>(raw % 1000000) * 1000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

static const TimingBackend kRealBackend{Timing_Microseconds, WaitForDeadline, TimerWait};
static const TimingBackend* s_backend = &kRealBackend;

void Timing_SetBackendForTests(const TimingBackend* backend)
{
    s_backend = backend ? backend : &kRealBackend;
}

static int64_t CutSleep(int64_t d) { return d > 3000000 ? 3000000 : d; }

void Timing_PreciseWait(int64_t d)
{
    if (d <= 0) return;
    d = CutSleep(d);
    const TimingBackend& backend = *s_backend;
    const int64_t start = backend.now();
    const int64_t end = start + d;
    // The sleep margin exists for coarse timers that wake late: the part
    // beyond it went to a relative timer and the margin was spun. This clock
    // wakes within tens of microseconds of an absolute deadline, so the whole
    // sleep is one wait on the deadline: the relative wait before it only
    // cost a second wake-up a frame. The clock reading earlier than the start
    // ends the sleep, as the spin did.
    for (;;) {
        const int64_t now = backend.now();
        ++s_stats.spinReads;
        if (now >= end || now < start) break;
        ++s_stats.deadlineWaits;
        backend.waitUntil(end);
    }
}

void Timing_Sleep(int64_t d, bool precise)
{
    if (d <= 0) return;
    if (!precise) {
        ++s_stats.timerWaits;
        s_backend->waitFor(CutSleep(d));
        return;
    }
    Timing_PreciseWait(d);
    // Once, at the end: the frame that follows sees the freshest input.
    if (Thread_IsMain() && s_pump) s_pump();
}

void Support_Sleep(int64_t microseconds, bool precise)
{
    Timing_Sleep(microseconds, precise);
}

void FrameTimer::SetFps(double fps)
{
    target_ = fps;
    period_ = 0;
    lastTime_ = fps > 0 ? Timing_Microseconds() : 0;
}

void FrameTimer::Tick()
{
    int64_t now = target_ > 0 ? lastTime_ + static_cast<int64_t>(1000000.0 / target_) : Timing_Microseconds();
    period_ = now - lastTime_;
    lastTime_ = now;
}

double FrameTimer::GetFps() const
{
    if (target_ > 0) return target_;
    if (period_ > 0) return 1000000.0 / static_cast<double>(period_);
    return 30.0;
}
