// The animation-curve built-ins: create, destroy, exists, get, the channel
// lookups, channel evaluation and the channel and point constructors.
// Registered in layer mode only.
#pragma once

void InitAnimCurveFunctions();
