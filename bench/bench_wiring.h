// Benchmark programs start the way the program does: the layers' services
// are installed before the first benchmark runs (the core and the platform
// reach the script engine, the sandbox and the game only through them), and
// the memory manager's size-class pools are on, as start-up turns them on.
#pragma once

#include "core/memory_manager.h"
#include "game/runtime_services.h"

inline const bool kBenchRuntimeServicesInstalled =
    (Runtime_InstallServices(), MemoryManager::EnableBuckets(), true);
