/*
 * Defines IO_Clear as an empty function, so callers can link.
 */
#include "input/io_clear_seam.h"

void IO_Clear() {}
