// Minimal stand-in for the script table's name lookup, until scripts are built.
// Tests fill it with names; an empty name is an empty script slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Index of the script with exactly that name, searching from the last index
// to the first and skipping empty slots; -1 when absent.
int32_t Script_Find(const char* name);

// Minimal: replaces the names the stand-in table holds (index = position).
void Script_SetNamesMinimal(std::vector<std::string> names);
