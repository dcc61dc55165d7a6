/*
 * Runs the listed codes once per reset: a spent flag blocks repeat runs, turns the count into -1,
 * and is cleared by the reset.
 */
#include "game/game_end_code.h"

#include <memory>
#include <vector>

#include "core/value.h"
#include "game/chunk_dispatch.h"
#include "game/global_object.h"
#include "vm/code.h"

uint8_t GameEndRunning = 0;

namespace {

bool g_spent = false;

}  // namespace

void GameEndCode_Run()
{
    if (g_spent) return;
    // Set before the loop, so a nested call from a code returns at once.
    g_spent = true;
    auto* global = reinterpret_cast<CInstance*>(GlobalObject);
    // A copy: a code may not change the list it runs from.
    const std::vector<int32_t> codes = KVEN_CodeIndices();
    for (int32_t index : codes) {
        const std::unique_ptr<CCode> code(new CCode(index, 0));
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        // Declared after the code object, so the result is released before that is deleted.
        struct Release {
            RValue* value;
            ~Release() { ReleaseValue(value); }
        } release{&result};
        ExecuteCodeReportingErrors(global, global, code.get(), &result, true);
    }
}

int32_t GameEndCode_Count()
{
    return g_spent ? -1 : static_cast<int32_t>(KVEN_CodeIndices().size());
}

void GameEndCode_Reset() { g_spent = false; }
