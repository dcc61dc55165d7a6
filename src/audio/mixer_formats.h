// Sample formats: bytes per sample and channels per frame of a format enum.
// An unknown format gives 0 for both.
#pragma once

#include <cstdint>

int32_t FormatBytesPerSample(int32_t format);
int32_t FormatChannels(int32_t format);
