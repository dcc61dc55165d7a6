; Prints the table (score, name, place) as loaded from hiscore.dat, adds scores (0 is not
; entered; equal scores keep the older above) and prints it again.
push.s "loaded"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
pop.v.i global.i
loaded_loop:
push.v global.i
call.i highscore_value, 1
call.i string, 1
push.s " "
conv.s.v
add.v.v
push.v global.i
call.i highscore_name, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v global.i
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.i
push.i 1
add.i.v
pop.v.v global.i
push.v global.i
push.i 11
set.i.v lt
bt loaded_loop
push.i 0
conv.i.v
push.s "zero"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 10
conv.i.v
push.s "abcde"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 50
conv.i.v
push.s "fifty"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 70
conv.i.v
push.s "seventy"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 60
conv.i.v
push.s "sixty"
conv.s.v
call.i highscore_add, 2
popz.v
push.i 60
conv.i.v
push.s "sixty again"
conv.s.v
call.i highscore_add, 2
popz.v
push.s "added"
conv.s.v
call.i show_debug_message, 1
popz.v
push.i 1
pop.v.i global.i
added_loop:
push.v global.i
call.i highscore_value, 1
call.i string, 1
push.s " "
conv.s.v
add.v.v
push.v global.i
call.i highscore_name, 1
add.v.v
push.s " "
conv.s.v
add.v.v
push.v global.i
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.v global.i
push.i 1
add.i.v
pop.v.v global.i
push.v global.i
push.i 11
set.i.v lt
bt added_loop
push.i 0
pop.v.i self.frames
