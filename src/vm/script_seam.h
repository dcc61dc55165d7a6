// Kept only for the chunk walk's interim SCPT reader, which fills the script
// table with names; it goes once the walk hands SCPT to SCPT_Load.
#pragma once

#include <string>
#include <vector>

#include "vm/script_table.h"

inline void Script_SetNamesMinimal(const std::vector<std::string>& names)
{
    Script_InstallNames(names);
}
