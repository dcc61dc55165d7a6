#include "platform/scheduler.h"

#include <algorithm>

#include "core/console.h"
#include "core/timing.h"

namespace {

SchedulerCaps s_caps;
bool s_periodSet = false;
int32_t s_period = 0;
int32_t s_savedSleepMargin = 0;

void ReleasePeriod()
{
    if (!s_periodSet) return;
    s_periodSet = false;
    DebugConsole->Output("Unsetting previous scheduler resolution of %d\n", s_period);
    SleepMargin = s_savedSleepMargin;
}

}  // namespace

SchedulerCaps Scheduler_GetCaps() { return s_caps; }

void Scheduler_SetCaps(const SchedulerCaps& caps) { s_caps = caps; }

void SetSchedulerResolution(int32_t period)
{
    ReleasePeriod();
    if (period < 1) return;
    period = std::max(std::min(period, s_caps.maximumPeriod), s_caps.minimumPeriod);
    s_period = period;
    s_periodSet = true;
    DebugConsole->Output("Setting scheduler resolution to %d\n", period);
    s_savedSleepMargin = SleepMargin;
    SleepMargin = std::min(SleepMargin, period);
}

int32_t GetSchedulerResolution() { return s_periodSet ? s_period : -1; }

void Scheduler_Release() { ReleasePeriod(); }
