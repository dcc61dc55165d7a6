#include "game/options.h"

// Minimal until the OPTN reader is built: the chunk is accepted and nothing is read.
bool OPTN_Load(uint8_t*, size_t, size_t, uint32_t, std::string*) { return true; }
