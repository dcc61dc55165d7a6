/*
 * Keeps one list of script names in which a name's position is its script index; the list is
 * replaced as a whole and searched by exact match.
 */
#include "vm/script_seam.h"

#include <cstring>
#include <utility>

namespace {
std::vector<std::string>& ScriptNames()
{
    static std::vector<std::string> names;
    return names;
}
}  // namespace

// Minimal: the script table proper replaces this lookup.
int32_t Script_Find(const char* name)
{
    if (!name) return -1;
    const auto& names = ScriptNames();
    // Counts down, so of two equal names the higher index wins.
    for (size_t i = names.size(); i-- > 0;) {
        if (!names[i].empty() && names[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void Script_SetNamesMinimal(std::vector<std::string> names)
{
    ScriptNames() = std::move(names);
}
