/*
 * Holds the collector's switches and tuning values, and the small functions through which other
 * code sets or reads them.
 */
#include "core/gc_settings.h"

#include <cstring>

#include "core/timing.h"

bool AutoCollect = true;
bool CollectRequest = false;
bool CollectorThreadOn = true;
bool CollectorThreadWanted = true;
int64_t GCBudgetMicroseconds = 100;
std::atomic<double> GCThreadFps{30.0};

bool HeadlessMode = false;

bool GC_DebugEventCommand(const char* command) {
    if (command == nullptr) return false;
    if (std::strcmp(command, "MultithreadGCOn") == 0) {
        // Records only the wish; CollectorThreadOn is not changed here.
        CollectorThreadWanted = true;
        return true;
    }
    if (std::strcmp(command, "MultithreadGCOff") == 0) {
        CollectorThreadWanted = false;
        return true;
    }
    return false;
}

// Relaxed order is enough for a lone number that publishes no other data.
void GC_PublishFrameRate() { GCThreadFps.store(GameFrameTimer.GetFps(), std::memory_order_relaxed); }

namespace {

bool (*s_gameRunning)() = nullptr;

}  // namespace

void GC_SetGameRunningQuery(bool (*query)()) { s_gameRunning = query; }
GCGameRunningQuery GC_GameRunningQuery() { return s_gameRunning; }

// Without an installed query the game counts as not running.
bool GC_GameRunning() { return s_gameRunning != nullptr && s_gameRunning(); }
