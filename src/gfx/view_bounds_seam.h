// Stand-in until the device is made: no multisampling level is supported.
// (The view bounds mark, Graphics_InvalidateBounds, is the transform code's;
// included here for the view variables that call it.)
#pragma once

#include <cstdint>

#include "gfx/transform.h"

// One bit per supported multisampling level; 0 without a device.
extern int32_t SupportedAAMask;
