// Flags taken from the game data file's header when it is scanned: the game
// layer sets them, the console and the collector read them.
#pragma once

// The header names major version 2 or later.
extern bool GameVersion2Flag;
// Bit 15 of the header's info flags: the object-model behaviours are on.
extern bool InfoFlag15;
