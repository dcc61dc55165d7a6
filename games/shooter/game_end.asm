; The game's end (after the room's end): what is left in play.
;   show_debug_message("shooter: the game ends with " + string(instance_number(obj_enemy)) + " enemies, " + string(instance_number(obj_bullet)) + " bullets and " + string(array_length(global.shots)) + " shots left")
push.s "shooter: the game ends with "
conv.s.v
push.i 2          ; obj_enemy
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s " enemies, "
conv.s.v
add.v.v
push.i 3          ; obj_bullet
conv.i.v
call.i instance_number, 1
call.i string, 1
add.v.v
push.s " bullets and "
conv.s.v
add.v.v
push.v global.shots
call.i array_length, 1
call.i string, 1
add.v.v
push.s " shots left"
conv.s.v
add.v.v
call.i show_debug_message, 1
popz.v
