; Never reached: the timeline is only held, at a position of its own.
exit.i
