/*
 * Both functions are empty, so calling them has no effect.
 */
#include "debug/debug_service_thread_seam.h"

void Debug_StartThread() {}
void Debug_StopThread() {}
