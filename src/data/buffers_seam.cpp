/*
 * Lets shutdown code link and call the function with no effect.
 */
#include "data/buffers_seam.h"

void Buffers_Shutdown() {}
