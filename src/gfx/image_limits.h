// The largest image any decoder here accepts, checked before a pixel block is
// allocated: image bytes come from data files, save areas and the network,
// so a header may claim any size. Each side is at most kImageMaxSide (the
// largest texture the GPU layer makes) and width x height at most the pixel
// budget, computed in 64 bits so it cannot wrap.
#pragma once

#include <cstdint>

inline constexpr int64_t kImageMaxSide = 16384;
inline constexpr int64_t kImageDefaultMaxPixels = kImageMaxSide * kImageMaxSide;

// Both sides at least 1 and within the limits above.
bool Image_SizeAllowed(int64_t width, int64_t height);

// Test and fuzzing hook: lowers (or restores) the pixel budget; values below
// 1 restore the default.
void Image_SetMaxPixels(int64_t pixels);
int64_t Image_MaxPixels();
