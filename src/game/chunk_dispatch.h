// The chunk walk of the game data file: every chunk, in file order, goes to
// the reader of the subsystem that owns its asset kind (the tag table in
// chunk_dispatch.cpp). Chunks read elsewhere (the pre-scan's strings and
// variables) or carrying nothing this runtime uses have rows that accept them
// and read nothing.
//
// The walk's own outcome: an unknown tag is logged and fails the load while
// the walk goes on; a malformed chunk stops the walk with an error naming the
// chunk and the offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Walks the chunks; false when the image is null, a tag was unknown or a
// chunk was malformed. A FORM size mismatch reads nothing and succeeds.
[[nodiscard]] bool ProcessChunks(uint8_t* image, size_t size);

// TXTR: creates a texture slot per entry and remaps the texture-page entries
// of TPAG (seen earlier in the walk) and the texture groups through them.
[[nodiscard]] bool TXTR_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// The GLOB chunk's global-initialiser code indices, run by the script
// preparation, and the KVEN chunk's game-end code indices.
const std::vector<int32_t>& GLOB_CodeIndices();
const std::vector<int32_t>& KVEN_CodeIndices();
// TXTR's slot for each texture index of the file.
const std::vector<int32_t>& TXTR_Remap();

// Forgets what the walk kept (FreeGameData).
void ChunkDispatch_Reset();
