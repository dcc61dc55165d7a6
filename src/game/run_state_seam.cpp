/*
 * Holds the storage for the game-running flag, which starts out false.
 */
#include "game/run_state_seam.h"

bool GameRunning = false;
