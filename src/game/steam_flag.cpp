/*
 * Holds the storage for one global flag, false until set.
 */
#include "game/steam_flag.h"

bool SteamFlag = false;
