; A gamepad plugged in or pulled out: the asynchronous system event names
; it. The controls read the pad whenever gamepad_is_connected says so.
;   var what = async_load[? "event_type"]
;   if (what == "gamepad discovered" || what == "gamepad lost") report(what + " " + string(async_load[? "pad_index"]), "")
push.s "event_type"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
pop.v.v local.what
push.v local.what
push.s "gamepad discovered"
conv.s.v
set.v.v eq
bt pad
push.v local.what
push.s "gamepad lost"
conv.s.v
set.v.v eq
bf done
pad:
push.s ""
conv.s.v
push.v local.what
push.s " "
conv.s.v
add.v.v
push.s "pad_index"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
call.i string, 1
add.v.v
call.i report, 2
popz.v
done:
