#include "gfx/view_bounds_seam.h"

bool ViewBoundsInvalid = false;
uint32_t ViewBoundsInvalidations = 0;
int32_t SupportedAAMask = 0;

void Graphics_InvalidateBounds()
{
    ViewBoundsInvalid = true;
    ++ViewBoundsInvalidations;
}
