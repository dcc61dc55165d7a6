/*
 * Defines the global multisample mask, which starts at 0, meaning no bit is set.
 */
#include "gfx/view_bounds_seam.h"

int32_t SupportedAAMask = 0;
