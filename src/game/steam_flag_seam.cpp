#include "game/steam_flag_seam.h"

// Minimal: nothing sets it yet.
bool SteamFlag = false;
