/*
 * Storage for the two run flags, both false at start-up.
 */
#include "vm/run_flags.h"

bool GameRunning = false;
bool QuitRequested = false;
