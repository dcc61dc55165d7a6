; 40 times: try { event_perform_object(obj_thrower, ev_other, ev_user0) }
; catch { global.caught += 1 }. Every exception leaves the event it was
; thrown in, so afterwards events still nest from the start.
; The number after each line is its byte offset (the catch offset is one).
push.i 0                          ; 0
pop.v.i global.caught             ; 4
loop:
push.v global.caught              ; 12
push.i 40                         ; 20
set.i.v lt                        ; 24
bf done                           ; 28
push.i -1                         ; 32 no finally
conv.i.v                          ; 36
push.i 112                        ; 40 the catch block's offset
conv.i.v                          ; 44
call.i @@try_hook@@, 2            ; 48
popz.v                            ; 56
push.i 10                         ; 60 ev_user0
conv.i.v                          ; 64
push.i 7                          ; 68 ev_other
conv.i.v                          ; 72
push.i 0                          ; 76 obj_thrower
conv.i.v                          ; 80
call.i event_perform_object, 3    ; 84
popz.v                            ; 92
call.i @@try_unhook@@, 0          ; 96
popz.v                            ; 104
b loop                            ; 108
catch:
call.i @@try_unhook@@, 0          ; 112
popz.v
call.i @@finish_catch@@, 0
popz.v
popz.v                            ; the exception
push.v global.caught
push.i 1
add.i.v
pop.v.v global.caught
b loop
done:
push.s "caught "
conv.s.v
push.v global.caught
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.i 1
conv.i.v
call.i event_user, 1
popz.v
call.i game_end, 0
popz.v
