#include "vm/debug_info_seam.h"

// Minimal: the debug-information reader replaces this lookup.
const DebugInfoEntry* DebugInfo_ForCode(int32_t)
{
    return nullptr;
}
