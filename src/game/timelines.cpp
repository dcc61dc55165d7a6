#include "game/timelines.h"

// Minimal until the TMLN reader is built: the chunk is accepted and nothing is read.
bool TMLN_Load(uint8_t*, size_t, size_t, uint32_t, std::string*) { return true; }
