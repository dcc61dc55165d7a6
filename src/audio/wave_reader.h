// The RIFF/WAVE reader for uncompressed sounds of the data file: one mixer
// buffer over the file's samples, which are referenced where they lie (the
// bytes must outlive the buffer). The bytes are untrusted: every bound is
// checked and nothing outside [bytes, bytes + length) is read.
#pragma once

#include <cstdint>

// The buffer's name, or 0 when the data is not a WAVE file of 8- or 16-bit
// integer PCM with one or two channels (or the mixer refuses it).
uint32_t Wave_CreateBuffer(const void* bytes, int64_t length);
