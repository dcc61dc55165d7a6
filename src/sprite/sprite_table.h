// The sprite table: every sprite by index from 0, the names of the slots and
// a name map from name to index. A slot may be empty (a record offset of 0,
// or a deleted sprite); lookups outside the table or on an empty slot give
// null, false, -1 or "<undefined>" and never raise an error.
//
// Main thread only; nothing here takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CSprite;

// Reads the SPRT chunk (a count, then one record offset per slot) of the
// loaded image into the table. A malformed record stops the load with
// *error "SPRT chunk at offset N: ..." and leaves the table empty; the image
// is only read.
[[nodiscard]] bool Sprite_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);
// Empties the table and the name map before a data file is read, and
// answers the instance and animation questions from the table from now on.
void Sprite_Init();
// Texture slots and entries of sprites with frame images (none from the
// data file), once the graphics device exists.
void Sprite_InitTextures();
// Frees every sprite and name; the table is empty afterwards.
void Sprite_Free();
void SpriteShutdownHook();
// The shutdown step: Sprite_Free, then SpriteShutdownHook.
void Sprites_Shutdown();

CSprite* Sprite_Lookup(int32_t index);
bool Sprite_IsValid(int32_t index);
int32_t Sprite_Find(const char* name);
const char* Sprite_GetName(int32_t index);
int32_t Sprite_Count();
int32_t Sprite_CountUsed();
// Byte-wise equality of two texts: the key test of the text-keyed maps.
bool String_Equal(const char* a, const char* b);
// The name of a filled slot, null otherwise (the "resource" object's names).
const char* Sprite_NameOrNull(int32_t index);

// ---- run-time slots (the table operations build on these) ----
// Appends a slot holding the sprite, named "__newsprite%d" after its index
// (the name is not in the map yet); gives the index.
int32_t Sprite_AppendSlot(std::unique_ptr<CSprite> sprite);
// Removes the last slot again (a failed addition), with its name.
void Sprite_DropLastSlot();
// The slot's sprite, a new empty one when the slot is empty; null outside
// the table.
CSprite* Sprite_EnsureSlot(int32_t index);
// Puts the slot's name (named "__newsprite%d" when it has none) in the map.
void Sprite_InsertName(int32_t index);
// The sprite's index and name fields from its slot.
void Sprite_SetIndexAndName(int32_t index);
// Clears and frees the slot's sprite and takes its name out of the map;
// false for an index outside the table or an empty slot. Slots are never
// reused.
bool Sprite_Delete(int32_t index);
