/*
 * Reports no background image and leaves both size outputs untouched.
 */
#include "room/background_seam.h"

bool Background_ImageSize(int32_t, int32_t*, int32_t*) { return false; }
