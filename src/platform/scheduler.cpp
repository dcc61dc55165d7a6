/*
 * Keeps one requested period and the sleep margin it displaced, both in file-level state. Setting
 * a period first undoes the one in force, then clamps, records and logs the new one and lowers the
 * margin that the platform hooks point to. Without the hooks for debug output or the margin, those
 * steps are skipped.
 */
#include "platform/scheduler.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/hooks.h"

namespace {

SchedulerCaps s_caps;
bool s_periodSet = false;
int32_t s_period = 0;
int32_t s_savedSleepMargin = 0;

[[gnu::format(printf, 1, 2)]] void DebugLine(const char* format, ...)
{
    if (g_PlatformHooks.debugOutput == nullptr) return;
    char text[96];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_PlatformHooks.debugOutput(text);
}

void ReleasePeriod()
{
    if (!s_periodSet) return;
    s_periodSet = false;
    DebugLine("Unsetting previous scheduler resolution of %d\n", s_period);
    if (int32_t* margin = g_PlatformHooks.sleepMargin) *margin = s_savedSleepMargin;
}

}  // namespace

SchedulerCaps Scheduler_GetCaps() { return s_caps; }

void Scheduler_SetCaps(const SchedulerCaps& caps) { s_caps = caps; }

void SetSchedulerResolution(int32_t period)
{
    // Must come before the margin is saved below: with margin 5, setting 2 and then 1 has to save
    // 5 again, not the lowered 2.
    ReleasePeriod();
    if (period < 1) return;
    // The minimum is applied last, so it wins if the limits cross.
    period = std::max(std::min(period, s_caps.maximumPeriod), s_caps.minimumPeriod);
    s_period = period;
    s_periodSet = true;
    DebugLine("Setting scheduler resolution to %d\n", period);
    if (int32_t* margin = g_PlatformHooks.sleepMargin) {
        s_savedSleepMargin = *margin;
        *margin = std::min(*margin, period);
    }
}

int32_t GetSchedulerResolution() { return s_periodSet ? s_period : -1; }

void Scheduler_Release() { ReleasePeriod(); }
