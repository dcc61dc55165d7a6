// The legacy high-score table: ten (name, score) entries, best first, kept in
// "hiscore.dat" in the save area. Reset at start-up, loaded when the
// built-ins are registered, written back at shutdown when a score was added.
// Main thread only.
//
// hiscore.dat (little-endian): "HISC", int32 total file length, then ten
// records: int32 name length L, L name bytes, 0xF0 padding up to a multiple
// of four, int32 score. An entry without a name is two zero words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kHighScoreEntries = 10;
// Longest name a load accepts; saves cut longer names to fit (at a UTF-8
// character boundary), so the runtime's own file always loads back whole.
constexpr int32_t kHighScoreMaxName = 256;

// Every entry gets a copy of the default name ("<nobody>") and score 0. The
// changed flag is left as it is.
void HighScore_Reset();
void HighScore_Clear();
// Reads "hiscore.dat" from the save area; a missing, foreign or short file
// keeps the table. Clears the changed flag.
void HighScore_Load();
// The same over bytes already in memory (what HighScore_Load reads).
void HighScore_LoadFromBytes(const uint8_t* bytes, size_t size);
// Writes "hiscore.dat" when the changed flag is set; clears the flag.
void HighScore_Save();
// The file's bytes for the current table.
std::vector<uint8_t> HighScore_Serialize();
// Inserts above the first entry with a strictly lower score; equal scores
// keep the older entry above. Nothing when no entry is lower.
void HighScore_Add(const char* name, int32_t score);
// Index 1..10. Outside that: "" and 0. An entry without a name gives "".
const char* HighScore_GetName(int32_t index);
int32_t HighScore_GetValue(int32_t index);
bool HighScore_Changed();
