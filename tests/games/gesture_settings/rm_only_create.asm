; The gesture thresholds set and read back, then the game ends.
; the defaults
push.s "gesture_get_double_tap_time "
conv.s.v
call.i gesture_get_double_tap_time, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "gesture_get_drag_time "
conv.s.v
call.i gesture_get_drag_time, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "gesture_get_flick_speed "
conv.s.v
call.i gesture_get_flick_speed, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "gesture_get_tap_count "
conv.s.v
call.i gesture_get_tap_count, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
; gesture_double_tap_time(0.25), gesture_drag_time(1.5), gesture_flick_speed(3), gesture_tap_count(0)
push.d 0.25
conv.d.v
call.i gesture_double_tap_time, 1
popz.v
push.d 1.5
conv.d.v
call.i gesture_drag_time, 1
popz.v
push.i 3
conv.i.v
call.i gesture_flick_speed, 1
popz.v
push.i 0
conv.i.v
call.i gesture_tap_count, 1
popz.v
push.s "gesture_get_double_tap_time "
conv.s.v
call.i gesture_get_double_tap_time, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "gesture_get_drag_time "
conv.s.v
call.i gesture_get_drag_time, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "gesture_get_flick_speed "
conv.s.v
call.i gesture_get_flick_speed, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
push.s "gesture_get_tap_count "
conv.s.v
call.i gesture_get_tap_count, 0
call.i string, 1
add.v.v
call.i show_debug_message, 1
popz.v
call.i game_end, 0
popz.v
