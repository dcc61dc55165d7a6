// The table of named constants: the built-in rows, then the names of the
// game's and the extensions' constants.
//
// The interpreter never reads it; it serves lookups by name at run time (the
// asset lookup's fallback, the virtual-button names of the options file). A
// name may occur more than once: lookups search from the last row backwards,
// so a later row hides an earlier one of the same name.
//
// Main thread only.
#pragma once

#include <cstdint>

struct RValue;

// Appends a row holding a copy of the value.
void AddConstant(const char* name, const RValue* value);
void AddConstantReal(const char* name, double value);
void AddConstantString(const char* name, const char* text);

// Case-insensitive (ASCII) search from the last row; null when absent.
RValue* FindConstant(const char* name);

// The asset tables first (the real asset index), then the constants by exact
// name from the last row. What out held is released; it starts as the real
// -1 and stays so when nothing matches.
bool FindAssetOrConstant(const char* name, RValue* out);

// The name rule: a letter or '_' first, then letters, digits or '_'.
bool IsValidConstantName(const char* name);

// One constant definition of the game's options chunk or an extension file.
// Only the name is used: every such constant enters the table as the real 0.
struct ConstantDefinition {
    const char* name;
    const char* value;
};

// The game-preparation step: adds each definition's trimmed name, or shows
// "Constant name %s  is not valid." and returns false at the first bad name
// (rows added before it stay).
bool Code_Constant_Prepare(const ConstantDefinition* definitions, int32_t count);
// The same for one constant of an extension package.
bool AddConstantFromDefinition(const char* name, const char* value);

// What the table takes from the layers above: the platform services'
// constants, added after the built-in rows. The platform services layer
// installs it at start-up; until then there are none.
struct ConstantServices {
    void (*addPlatformConstants)() = nullptr;
};
extern ConstantServices g_ConstantServices;

// The built-in rows in registration order, then the platform constants.
// Version-dependent rows follow GameVersion2Flag and SteamFlag as they stand.
void InitBuiltinConstants();

// Frees every row; the table is empty afterwards.
void FreeConstants();

int32_t ConstantCount();

// ---- the built-in rows (builtin_constant_rows.cpp) ------------------------
enum BuiltinConstantCondition : uint8_t {
    kAlways,
    kVersion2,     // only when GameVersion2Flag is set
    kNotVersion2,  // only when it is clear
    kNotSteam,     // only when SteamFlag is clear
};

struct BuiltinConstantRow {
    const char* name;
    double value;
    BuiltinConstantCondition condition;
};

extern const BuiltinConstantRow kBuiltinConstantRows[];
extern const int32_t kBuiltinConstantRowCount;
