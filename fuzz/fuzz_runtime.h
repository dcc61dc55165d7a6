// What every libFuzzer target here shares: each input runs inside one life of
// the runtime, made and ended by the program's own start-up and shutdown
// (InitRuntime, then ShutdownGame and RunState_Free, as a relaunch does), so
// every input starts from the same state and everything a load or a script
// made is freed before the next one. Without that a long run grows until it
// meets the fuzzer's memory limit.
//
// The consoles are silenced: shutdown and the built-ins report to them once
// per input, which would fill the fuzzer's log in a long run.
#pragma once

#include "core/console.h"
#include "core/gc_settings.h"
#include "game/run_state.h"
#include "game/runtime_services.h"
#include "game/startup.h"
#include "vm/runtime_error.h"

namespace fuzzing {

class RuntimeLife {
public:
    RuntimeLife()
    {
        static const bool installed = (Runtime_InstallServices(), true);
        (void)installed;
        static DummyConsole quiet;
        OutputConsole = &quiet;
        DebugConsole = &quiet;
        CollectorThreadWanted = false;  // frees happen at once: a fuzzer is one thread
        started_ = InitRuntime();
        OutputConsole = &quiet;
        DebugConsole = &quiet;
    }
    ~RuntimeLife()
    {
        try {
            ShutdownGame();
            RunState_Free();
        } catch (const QvZSLException&) {
            // Shutdown reports its own errors; nothing may escape the input.
        }
    }
    RuntimeLife(const RuntimeLife&) = delete;
    RuntimeLife& operator=(const RuntimeLife&) = delete;

    bool Started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace fuzzing
