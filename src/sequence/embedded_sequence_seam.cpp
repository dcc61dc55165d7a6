/*
 * Reads nothing and gives each caller a null sequence.
 */
#include "sequence/embedded_sequence_seam.h"

CSequence* Sequence_LoadEmbedded(const uint8_t*, size_t, size_t) { return nullptr; }
