// Stand-in until views are drawn and the device is made: the bounds mark is kept
// for the view drawing, and no multisampling level is supported.
#pragma once

#include <cstdint>

// Set by Graphics_InvalidateBounds: the world-transformed view bounds must be
// recomputed before they are next used. Counted so callers can see each mark.
extern bool ViewBoundsInvalid;
extern uint32_t ViewBoundsInvalidations;
void Graphics_InvalidateBounds();

// One bit per supported multisampling level; 0 without a device.
extern int32_t SupportedAAMask;
