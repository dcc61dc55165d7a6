; A setting of this run (speed, shot1 .. shot3, end, trace).
;   return ds_map_find_value(global.settings, argument0)
push.v builtin.argument0
push.v global.settings
call.i ds_map_find_value, 2
ret.v
