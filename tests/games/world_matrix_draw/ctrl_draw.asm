; Under a world matrix moved 40 pixels right, a block drawn at x -30 shows at
; x 10 (it must not be culled as lying left of the view), and one drawn at
; x 60 lands outside the view at 100.
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 1
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
push.i 40
conv.i.v
call.i matrix_build, 9
push.i 2
conv.i.v
call.i matrix_set, 2
popz.v
push.i 16
conv.i.v
push.i -30
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_sprite, 4
popz.v
push.i 16
conv.i.v
push.i 60
conv.i.v
push.i 0
conv.i.v
push.i 0
conv.i.v
call.i draw_sprite, 4
popz.v
call.i matrix_build_identity, 0
push.i 2
conv.i.v
call.i matrix_set, 2
popz.v
