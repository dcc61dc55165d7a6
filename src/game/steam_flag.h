// The run-state flag set by the "-steam" option or the game header's Steam
// bit.
#pragma once

extern bool SteamFlag;
