#include "game/object_definitions.h"

// Minimal until the OBJT reader is built: the chunk is accepted and nothing is read.
bool OBJT_Load(uint8_t*, size_t, size_t, uint32_t, std::string*) { return true; }
