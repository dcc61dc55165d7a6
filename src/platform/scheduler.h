// The scheduler resolution: the timer period the process asks for, and the
// sleep margin that goes with it.
//
// Setting a period lowers the sleep margin to at most the period and keeps
// the margin it replaced; releasing the period puts that margin back. This
// system's sleeps are already precise to well under a millisecond, so the
// request itself changes nothing in the kernel: only the bookkeeping (the
// period, the clamping to the limits, the margin) is kept.
#pragma once

#include <cstdint>

struct SchedulerCaps {
    int32_t minimumPeriod = 1;        // milliseconds
    int32_t maximumPeriod = 1000000;
};

// The platform's limits (the entry point reads them before the first set).
SchedulerCaps Scheduler_GetCaps();
// Replaces the limits used by SetSchedulerResolution (tests).
void Scheduler_SetCaps(const SchedulerCaps& caps);

// Releases a period in force (logging "Unsetting previous scheduler
// resolution of %d\n" and restoring the margin); a period below 1 stops
// there. Otherwise the period is clamped to the limits, set, logged as
// "Setting scheduler resolution to %d\n", and the sleep margin becomes
// min(margin, period).
void SetSchedulerResolution(int32_t period);
// The period in force, -1 when none.
int32_t GetSchedulerResolution();
// At process end: releases a period in force.
void Scheduler_Release();
