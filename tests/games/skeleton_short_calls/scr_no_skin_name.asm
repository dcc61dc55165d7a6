call.i skeleton_skin_set, 0
ret.v
