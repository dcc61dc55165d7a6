// The globals' part of a saved game.
//
// Layout (every number a little-endian s32, every value in the value save
// format of value_save.h):
//   global count, then each global slot 0 .. count - 1 (an unset slot as its
//   kind word alone); flag length n, then n flags (0 or 1); then the globals
//   that live in the global object's member map (global.x of a game, and
//   those made by name at run time): member count m, then m times the
//   member's name (a zero-terminated text) and its value, by increasing id.
// Members go by name, not by id: a name made at run time gets its id in the
// order of first use, which differs from one run of the game to the next.
//
// A save is outside input, so a load is read whole into SavedGlobals first
// and applied only once the rest of the save has read back too. Applying
// makes the globals what they were at the save: every saved value goes back,
// and a member global made after the save is unset again. The format keeps
// no object (a struct, a method, a constructor: only the kind word), so a
// load never replaces or unsets a global that holds an object, and a global
// saved as an object keeps the value it has.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/value.h"

class ValueSaveBuffer;

// A globals part read and checked, not applied. Its values hold references
// of their own; the collector does not see them, which is safe because no
// collection runs between the read and the apply of one load.
class SavedGlobals {
public:
    SavedGlobals() = default;
    ~SavedGlobals();
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

    std::vector<RValue> slots;
    std::vector<uint8_t> flags;
    std::vector<std::pair<std::string, RValue>> members;
};

// The name a member id is saved under: its name, when that name gives the
// id back in this run; null for an id that no name gives. (Instance records
// save their members made at run time under it too.)
const char* SavedMemberName(int32_t id);

void SaveGlobalVariables(ValueSaveBuffer* buffer);

// Reads the part into *out without touching a global. A global count other
// than the game's raises "Save game format has changed" (false when the
// raise returns, *damage null); any other fault gives false with *damage
// naming it.
[[nodiscard]] bool ReadSavedGlobals(ValueSaveBuffer* buffer, SavedGlobals* out, const char** damage);
// Makes the globals those of the part; the part is emptied.
void ApplySavedGlobals(SavedGlobals* saved);

// Both in one: a damaged part raises "Save game is damaged: ..." and changes
// nothing. False when nothing was applied.
[[nodiscard]] bool LoadGlobalVariables(ValueSaveBuffer* buffer);
