; A mover without a sprite or any motion; its step gives it some as it runs.
push.i 0
pop.v.i global.frames
