#include "vm/script_table.h"

#include "core/memory_manager.h"
#include "vm/builtin_registry.h"

namespace {
struct ScriptTable {
    CScript** scripts = nullptr;
    int32_t count = 0;
};
ScriptTable s_scripts;
}  // namespace

CScript* Script_Data(int32_t index)
{
    if (index < 0 || index >= s_scripts.count) return nullptr;
    return s_scripts.scripts[index];
}

bool Script_Exists(int32_t id)
{
    const int32_t index = id < kScriptFunctionBase ? id : id - kScriptFunctionBase;
    return Script_Data(index) != nullptr;
}

int32_t Script_Count()
{
    return s_scripts.count;
}

// Minimal: the scripts work replaces the filling with SCPT_Load.
void Script_SetMinimal(int32_t index, CScript* script)
{
    if (index < 0) return;
    if (index >= s_scripts.count) {
        auto* grown = static_cast<CScript**>(KV_REALLOC(s_scripts.scripts, sizeof(CScript*) * size_t(index + 1)));
        if (!grown) return;
        for (int32_t i = s_scripts.count; i <= index; ++i) grown[i] = nullptr;
        s_scripts.scripts = grown;
        s_scripts.count = index + 1;
    }
    s_scripts.scripts[index] = script;
}

void Script_ClearMinimal()
{
    KV_FREE(s_scripts.scripts);
    s_scripts = ScriptTable{};
}
