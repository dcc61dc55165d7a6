// The game-end codes: the code indices the data file's KVEN chunk lists, run
// once, in order, when the game ends through GameEnd.
//
// The list counts as spent from the moment its run begins, so a game_end
// called from one of the codes (or any later GameEnd) runs none of them
// again. A new run of the game (StartGame without a restart) has them all.
#pragma once

#include <cstdint>

// Set while the codes run: game_end called from one of them changes nothing.
extern uint8_t GameEndRunning;

// Runs every code of the list with the global object as self and other;
// nothing once the list is spent.
void GameEndCode_Run();
// The list's count; -1 once it has run.
int32_t GameEndCode_Count();
// Makes the list whole again (a new run of the game).
void GameEndCode_Reset();
