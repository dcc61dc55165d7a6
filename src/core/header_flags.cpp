/*
 * Gives the three flags their storage; each starts out false.
 */
#include "core/header_flags.h"

bool GameVersion2Flag = false;
bool InfoFlag15 = false;
bool SteamFlag = false;
