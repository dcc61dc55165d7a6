; Does nothing: the game runs until the test ends it.
exit.i
