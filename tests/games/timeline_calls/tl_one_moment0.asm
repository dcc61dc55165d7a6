; Never run: the timeline is only counted.
exit.i
