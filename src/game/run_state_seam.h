// Minimal stand-in for the game loop's run-state flags, until the frame loop
// is built: GameRunning is set when the main loop first starts the game and
// cleared by the game end and restart.
#pragma once

extern bool GameRunning;
