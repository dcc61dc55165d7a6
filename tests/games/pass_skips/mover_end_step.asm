; Each end step: prints the frame, position, previous position and image
; index the passes left. Frame 1 gives the mover an hspeed, frame 3 gravity,
; frame 5 a sprite of one frame (its index then wraps each frame); frame 6
; moves the wall by setting its x and asks where it is at once. Ends after
; frame 7.
push.s "f"
conv.s.v
push.v global.frames
call.i string, 1
add.v.v
push.s " x "
conv.s.v
add.v.v
push.v self.x
call.i string, 1
add.v.v
push.s " y "
conv.s.v
add.v.v
push.v self.y
call.i string, 1
add.v.v
push.s " xprevious "
conv.s.v
add.v.v
push.v self.xprevious
call.i string, 1
add.v.v
push.s " yprevious "
conv.s.v
add.v.v
push.v self.yprevious
call.i string, 1
add.v.v
push.s " image_index "
conv.s.v
add.v.v
push.v self.image_index
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.frames
push.i 1
set.i.v eq
bf not1
push.i 3
pop.v.i self.hspeed
not1:
push.v global.frames
push.i 3
set.i.v eq
bf not3
push.i 1
pop.v.i self.gravity
not3:
push.v global.frames
push.i 5
set.i.v eq
bf not5
push.i 0
pop.v.i self.sprite_index
push.d 0.5
pop.v.d self.image_index
not5:
push.v global.frames
push.i 6
set.i.v eq
bf not6
; with (obj_wall) { x = 300; scr_say("wall bbox_left ", bbox_left) }
push.i 1
pushenv done6
body6:
push.i 300
pop.v.i self.x
push.v self.bbox_left
push.s "wall bbox_left "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
done6:
popenv body6
push.i 1
conv.i.v
push.i 105
conv.i.v
push.i 305
conv.i.v
call.i position_meeting, 3
push.s "wall met where it went "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
push.i 1
conv.i.v
push.i 105
conv.i.v
push.i 205
conv.i.v
call.i position_meeting, 3
push.s "wall met where it was "
conv.s.v
call.i zsl_Script_scr_say, 2
popz.v
not6:
push.v global.frames
push.i 1
add.i.v
pop.v.v global.frames
push.v global.frames
push.i 8
set.i.v lt
bt carry_on
call.i game_end, 0
popz.v
carry_on:
