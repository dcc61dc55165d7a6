// The game's debug-information file: the data file's path with everything from
// its last '.' replaced by ".qvdebug", in the same FORM container, holding
// DBGI (code index -> debug entry with its line table), SCPT (code index ->
// source text) and INST (the creation-code listing the debugger reads).
//
// The file is read whole and indexed once; every offset is checked then, so
// lookups hand out only entries that lie inside the file. A file that fails
// the checks is dropped whole with a message: debug information is optional.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct DebugInfoEntry {
    const char* source;          // null when the entry has no text
    const uint8_t* lineTable;    // a u32 count followed by that many u32 words; null for none
};

// Reads and indexes the file; false (and nothing kept) when it is missing or
// malformed, with *error set for a malformed one.
[[nodiscard]] bool DebugInfo_Load(const char* path, std::string* error);
// Indexes an image already read (ownership of the tracked block moves in).
[[nodiscard]] bool DebugInfo_LoadImage(uint8_t* image, size_t size, std::string* error);
// The debug entry of a code index: its source text (null without) and its
// line table (a u32 count and that many u32 words; null without), or null.
const DebugInfoEntry* DebugInfo_ForCode(int32_t codeIndex);
// Gives the script engine's code objects their source text and line table
// from this file (vm/script_debug_hooks.h).
void DebugInfo_InstallScriptHook();
// INST: the count and the table's file offset inside the debug file.
uint32_t DebugInfo_InstanceCount();
const uint8_t* DebugInfo_InstanceTable();
bool DebugInfo_Present();
// The whole file as loaded (null and 0 when none is loaded).
const uint8_t* DebugInfo_Image(size_t* size);
// Frees the image and clears the tables.
void DebugInfo_Free();
