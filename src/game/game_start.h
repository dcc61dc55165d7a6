// Game start and game end: entering the first room of the room order and
// leaving the last one.
//
// StartGame runs when the frame loop is entered and again for a restart
// (kRoomChangeRestart, after EndGame). EndGame runs for the end, abort and
// restart requests and at process end; it acts only on a game that
// StartGame started, so the room end, clean-up and game end events and the
// extensions' final functions run once however many of those paths call it.
#pragma once

// Enters the first room of the room order (or the room already requested):
// the extensions' init functions, the kept-room table, StartRoom as the first
// room, and a switch when the first room's events requested another room.
void StartGame();
// Leaves the current room with the game end events, frees every kept room,
// runs the extensions' final functions and resets the game-wide state.
void EndGame();
// A game was started and not yet ended.
bool GameStarted();
