exit.i
