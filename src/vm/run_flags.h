// The flags of the run that the script engine reads, as plain variables (no
// call on the paths that test them): the game layer writes them, and they
// stay false without a game.
#pragma once

// Set when the main loop first starts the game; cleared by WM_QUIT, the
// room-change codes that end the game, the game end and the end of a run.
// While it is false no game code runs from the main loop.
extern bool GameRunning;
// WM_QUIT was seen (the debugger link and the script runner read it).
extern bool QuitRequested;
