#include "game/asset_tags.h"

// Minimal until the TAGS reader is built: the chunk is accepted and nothing is read.
bool TAGS_Load(uint8_t*, size_t, size_t, uint32_t, std::string*) { return true; }
