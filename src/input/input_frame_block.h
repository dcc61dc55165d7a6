// The "-record" / "-playback" file: one fixed-size block of the frame's
// keyboard and mouse state per frame, no header. Every field is a
// little-endian value at a fixed offset, written and read one by one, so the
// file is the same whatever the host.
//
//   0     last character (int32)
//   4     the typed text: 1,025 uint32 code points, the tail after the 0 too
//   4104  last key, 4108 current key (int32)
//   4112  key held, 4368 released, 4624 pressed (256 bytes each)
//   4880  last button, 4920 button (10 int32 each)
//   4960  button held, 5010 released, 5060 pressed (10 devices x 5)
//   5110  wheel up, 5120 wheel down (10 bytes each)
//   5130  cursor screen position (2 int32), 5138 frame mouse x, 5142 y
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int32_t kInputFrameBlockSize = 5146;

// The frame tables into the block's bytes, and back.
void InputFrameBlock_Encode(uint8_t* block);
void InputFrameBlock_Decode(const uint8_t* block);

// Writes one block (the caller flushes).
void IO_WriteFrameBlock(std::FILE* file);
// Reads one block into the frame tables. A short block at the end of the file
// (a run cut off mid-write) is not applied: the frame keeps what it has.
// False when no whole block was read.
bool IO_ReadFrameBlock(std::FILE* file);
