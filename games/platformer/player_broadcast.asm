; The run sprite's frame events: its sequence sends "footstep" when a foot
; comes down.
;   if (async_load[? "message"] == "footstep") footsteps += 1
push.s "message"
conv.s.v
push.v builtin.async_load
call.i ds_map_find_value, 2
push.s "footstep"
conv.s.v
set.v.v eq
bf done
push.v self.footsteps
push.i 1
add.i.v
pop.v.v self.footsteps
done:
