// Benchmark programs start the way the program does: the layers' services
// are installed before the first benchmark runs (the core and the platform
// reach the script engine, the sandbox and the game only through them).
#pragma once

#include "game/runtime_services.h"

inline const bool kBenchRuntimeServicesInstalled = (Runtime_InstallServices(), true);
