#include "game/language_table.h"

// Minimal until the LANG reader is built: the chunk is accepted and nothing is read.
bool LANG_Load(uint8_t*, size_t, size_t, uint32_t, std::string*) { return true; }
