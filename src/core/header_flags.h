// Flags taken from the game data file's header when it is scanned: the game
// layer sets them, the console, the collector and the script engine read them.
#pragma once

// The header names major version 2 or later.
extern bool GameVersion2Flag;
// Bit 15 of the header's info flags: the object-model behaviours are on.
extern bool InfoFlag15;
// The run is a Steam build: set by the "-steam" option or the header's Steam
// bit.
extern bool SteamFlag;
