; Does nothing: the debugger test pauses here and ends the game.
exit.i
