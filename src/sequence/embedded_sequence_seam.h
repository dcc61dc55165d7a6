// Minimal until sequences are built: the sequence record a sprite embeds is
// not read, so no sprite gets a sequence and its record origin stands.
#pragma once

#include <cstddef>
#include <cstdint>

class CSequence;

// The sequence read from the record at `offset` of the image, or null.
CSequence* Sequence_LoadEmbedded(const uint8_t* image, size_t imageSize, size_t offset);
