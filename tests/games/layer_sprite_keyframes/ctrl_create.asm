; The sprite element of the asset layer, and the frame counter; then
; image index 1: keyframe 1 of the sprite's frame track, which shows frame 2
; (the track's keyframes show the frames backwards).
push.s "el"
conv.s.v
push.s "Assets"
conv.s.v
call.i layer_get_id, 1
call.i layer_sprite_get_id, 2
pop.v.v global.el
push.i 0
pop.v.i self.frames
push.i 1
conv.i.v
push.v global.el
call.i layer_sprite_index, 2
popz.v
