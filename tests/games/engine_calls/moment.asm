; Never run: the timeline is only listed.
