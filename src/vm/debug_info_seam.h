// Minimal stand-in for the game's debug-information file, until it is read:
// games carry none, so every code entry has no source text and no line table.
#pragma once

#include <cstdint>

struct DebugInfoEntry {
    const char* source;          // null when the entry has no text
    const uint8_t* lineTable;    // a u32 count followed by that many u32 words; null for none
};

// The debug information of a CODE index, or null without any.
const DebugInfoEntry* DebugInfo_ForCode(int32_t codeIndex);
