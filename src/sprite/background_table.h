// The background table: every background (and tileset) by index from 0 and
// the names of the slots. There is no name map: names are found by a linear
// search. A slot may be empty (a record offset of 0); lookups outside the
// table or on an empty slot give null, false, -1 or "<undefined>" and never
// raise an error. Slots are filled only by the BGND reader.
//
// Main thread only; nothing here takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CBackground;

// Reads the BGND chunk (a count, then one record offset per slot) of the
// loaded image into the table. A malformed record stops the load with
// *error "BGND chunk at offset N: ..." and leaves the table empty; the image
// is only read.
[[nodiscard]] bool Background_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size,
                                   std::string* error);
// Empties the table before a data file is read.
void Background_Init();
// Texture slots (from images; none for data-file backgrounds) and entries,
// once the graphics device exists; before the sprites' step.
void Background_InitTextures();
// Frees every background, its texture slot and every name.
void Background_Free();
// The shutdown step: Background_Free.
void Backgrounds_Shutdown();

CBackground* Background_Data(int32_t index);
bool Background_Exists(int32_t index);
// The first filled slot whose name equals the text exactly, or -1.
int32_t Background_Find(const char* name);
const char* Background_GetName(int32_t index);
int32_t Background_Count();
// The name of a filled slot, null otherwise (the "resource" object's names).
const char* Background_NameOrNull(int32_t index);
// The image size of an existing background; false when the slot is empty or
// outside the table (stretched room backgrounds, background_width/height).
bool Background_ImageSize(int32_t index, int32_t* width, int32_t* height);
