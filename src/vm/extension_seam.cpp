/*
 * Keeps one list of extension functions and resolves names to ids, which are indexes into it.
 * Replacing the list can leave earlier ids pointing at other functions.
 */
#include "vm/extension_seam.h"

#include <utility>

namespace {
std::vector<ExtensionFunctionMinimal>& ExtensionFunctions()
{
    static std::vector<ExtensionFunctionMinimal> functions;
    return functions;
}
}  // namespace

// The extension packages replace this lookup.
int32_t Extension_FindFunction(const char* name)
{
    if (!name) return -1;
    const auto& functions = ExtensionFunctions();
    for (size_t i = 0; i < functions.size(); ++i) {
        // With duplicate names the first entry wins; the later one is reachable by id only.
        if (functions[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Extension_GetArgCount(int32_t id)
{
    const auto& functions = ExtensionFunctions();
    if (id < 0 || static_cast<size_t>(id) >= functions.size()) return -100;
    return functions[static_cast<size_t>(id)].argumentCount;
}

void Extension_SetFunctionsMinimal(std::vector<ExtensionFunctionMinimal> functions)
{
    ExtensionFunctions() = std::move(functions);
}
