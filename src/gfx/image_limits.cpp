/*
 * Checks image sizes against fixed side limits and one adjustable pixel budget, so a changed
 * budget applies to later checks only.
 */
#include "gfx/image_limits.h"

namespace {
int64_t s_maxPixels = kImageDefaultMaxPixels;
}

bool Image_SizeAllowed(int64_t width, int64_t height)
{
    if (width < 1 || height < 1 || width > kImageMaxSide || height > kImageMaxSide) return false;
    return width * height <= s_maxPixels;
}

void Image_SetMaxPixels(int64_t pixels)
{
    s_maxPixels = pixels < 1 ? kImageDefaultMaxPixels : pixels;
}

int64_t Image_MaxPixels()
{
    return s_maxPixels;
}
