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
    ++s_stats.timerWaits;
    timespec ts{static_cast<time_t>(microseconds / 1000000), static_cast<long>(microseconds % 1000000) * 1000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Naps shorter than the remaining time by this much never end late.
constexpr int64_t kSpinNapMargin = 2000;

static void NapBriefly()
{
    ++s_stats.spinNaps;
    timespec ts{0, 250 * 1000L};
    nanosleep(&ts, nullptr);
}

void Timing_Sleep(int64_t d, bool precise)
{
    if (d <= 0) return;
    if (d > 3000000) d = 3000000;
    if (!precise) {
        TimerWait(d);
        return;
    }
    int64_t start = Timing_Microseconds();
    int64_t end = start + d;
    int64_t wholeMs = (d - static_cast<int64_t>(SleepMargin) * 1000) / 1000;
    if (wholeMs > 0) TimerWait(wholeMs * 1000);
    bool mainThread = Thread_IsMain();
    for (;;) {
        if (mainThread && s_pump) s_pump();
        int64_t now = Timing_Microseconds();
        ++s_stats.spinReads;
        if (now >= end || now < start) break;
        // The margin exists for coarse system timers; Linux sleeps overshoot
        // by tens of microseconds, so naps while far from the end keep the
        // precision and spare a core that a pure spin would burn for most of
        // every idle frame.
        if (end - now > kSpinNapMargin) NapBriefly();
    }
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
