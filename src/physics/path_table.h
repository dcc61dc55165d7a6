// The game's paths by index, with their names: those of the PATH chunk in
// chunk order, then those added at run time. Slots are never reused; a
// deleted path leaves its slot empty for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "physics/path.h"

void Path_InitTable();
// Frees every path and name; the table becomes empty.
void Path_Clear();
void Path_FreeAll();

// Reads the PATH chunk at `data` (size bytes) of the image; false with
// `error` set when a count or an offset does not fit the chunk or the file.
bool PATH_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

int32_t Path_Add();
int32_t Path_Duplicate(int32_t index);
bool Path_Assign(int32_t target, int32_t source);
bool Path_Delete(int32_t index);

// Null outside the table or for an empty slot.
CPath* Path_Data(int32_t index);
bool Path_Exists(int32_t index);
int32_t Path_Find(const char* name);
// "<undefined>" outside the table or for an empty slot.
const char* Path_GetName(int32_t index);
int32_t Path_GetCount();
int32_t Path_CountUsed();
