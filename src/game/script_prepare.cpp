// The scripts' preparation step of the game's start-up: the method
// prototype, compiling every script, the wait for a debugger, the global
// initialisers, and (with the object-model flag) the scripts' top-level
// bodies; and the scripts' release at shutdown.
#include "game/script_prepare.h"

#include "core/console.h"
#include "core/global_object.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/object_base.h"
#include "debug/debugger_link.h"
#include "game/chunk_dispatch.h"
#include "game/game_loop_state.h"
#include "game/run_state.h"
#include "vm/builtins_type.h"
#include "vm/code.h"
#include "vm/runtime_error.h"
#include "vm/script_table.h"

namespace {

// The global initialisers' code objects, made by Script_Prepare.
struct GlobalInitialiserCodes {
    CCode** codes = nullptr;
    int32_t codeCount = 0;
};
GlobalInitialiserCodes s_globals;

void FreeGlobalInitialiserCodes()
{
    for (int32_t i = 0; i < s_globals.codeCount; ++i) delete s_globals.codes[i];
    KV_FREE(s_globals.codes);
    s_globals.codes = nullptr;
    s_globals.codeCount = 0;
}

}  // namespace

void Script_Free()
{
    OutputConsole->Output("Script_Free called with %d and global %d\n", Script_Count(),
                          static_cast<int32_t>(GLOB_CodeIndices().size()));
    Script_ClearTable();
    FreeGlobalInitialiserCodes();
}

bool Script_Prepare()
{
    MethodPrototype();  // made once per process

    for (int32_t i = 0; i < Script_Count(); ++i) {
        CScript* script = Script_Data(i);
        if (!script || script->Compile()) continue;
        RaiseRuntimeError("COMPILATION ERROR in Script: %s\n%s", script->name ? script->name : "", "");
        return false;
    }

    if (WaitForDebugger) {
        OutputConsole->Output("Waiting for debugger to connect...\n");
        Debug_StartUpWait();
        // Asked to end while waiting (a signal, the window closed): the game
        // never starts, so none of its code runs; start-up ends the process.
        if (QuitRequested) return true;
    }

    auto* global = reinterpret_cast<CInstance*>(GlobalObject);
    FreeGlobalInitialiserCodes();
    const std::vector<int32_t>& initialisers = GLOB_CodeIndices();
    if (!initialisers.empty()) {
        s_globals.codes = static_cast<CCode**>(KV_ALLOC(sizeof(CCode*) * initialisers.size(), true));
        for (size_t i = 0; i < initialisers.size() && RoomChangeRequest != kRoomChangeEndGame; ++i) {
            CCode* code = new CCode(initialisers[i], 0);
            s_globals.codes[s_globals.codeCount++] = code;
            RValue result{};
            result.kind = VALUE_UNDEFINED;
            ExecuteCodeReportingErrors(global, global, code, &result, true);
            ReleaseValue(&result);
        }
    }

    if (InfoFlag15) {
        for (int32_t i = 0; i < Script_Count(); ++i) {
            CScript* script = Script_Data(i);
            if (!script || !script->code || script->code->entryOffset != 0) continue;
            RValue result{};
            result.kind = VALUE_UNSET;
            Script_Execute(i, global, global, 0, &result, nullptr);
            ReleaseValue(&result);
        }
    }
    return true;
}
